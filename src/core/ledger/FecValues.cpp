// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/FecValues.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace tallivo {

namespace {

// Turns the text of amounts and dates into exact values and back. An amount is an integer mantissa
// with a count of decimals, so sums are done on integers after both sides are brought to one
// scale. ReadPlainAmount does the digit work for both amount readers: the lenient one tries it
// first, then a one-pass reader for space-grouped text, and last rebuilds the text without
// grouping and hands it back to ReadPlainAmount. Dates are rearranged into eight digits first and
// only then checked by IsFecDate. The readers answer bad text with nullopt, while arithmetic that
// overflows throws.
constexpr int MaxDigits = 27;
constexpr int MaxScale = 9;

bool IsDigit(char C) {
  return C >= '0' && C <= '9';
}

std::string_view TrimBlanks(std::string_view Text) {
  while (!Text.empty() && Text.front() == ' ') Text.remove_prefix(1);
  while (!Text.empty() && Text.back() == ' ') Text.remove_suffix(1);
  return Text;
}

void CheckOverflow(bool Overflowed) {
  if (Overflowed) throw std::overflow_error("FEC amount out of range");
}

// The mantissa Value would have with Scale decimals: 15 at scale 1 becomes 1500 at scale 3. Scale
// must not be below Value.Scale, since the loop then does nothing and the mantissa comes back
// unscaled.
TFecInt Rescaled(const TFecDecimal& Value, int Scale) {
  TFecInt m = Value.Mantissa;
  for (int s = Value.Scale; s < Scale; ++s) CheckOverflow(__builtin_mul_overflow(m, 10, &m));
  return m;
}

}  // namespace

namespace {

// ReadFecAmount on a trimmed text, into Value; false for what it refuses.
// The first 18 significant digits are gathered in 64 bits, the rest (rare) in
// 128.
__attribute__((always_inline)) inline bool ReadPlainAmount(std::string_view Text,
                                                           TFecDecimal& Value) {
  // Value is reset first and filled along the way, so after a false it may hold a partial scale
  // and must not be used.
  Value = {};
  if (Text.empty()) return true;
  bool negative = false;
  if (Text.front() == '+' || Text.front() == '-') {
    negative = Text.front() == '-';
    Text.remove_prefix(1);
  }
  std::uint64_t narrow = 0;
  TFecInt wide = 0;
  bool widened = false;
  int significant = 0;
  bool fraction = false;
  bool digitsBefore = false;
  bool digitsAfter = false;
  for (const char c : Text) {
    if (IsDigit(c)) {
      (fraction ? digitsAfter : digitsBefore) = true;
      if (fraction && ++Value.Scale > MaxScale) return false;
      // Leading zeros do not count as significant: "000123" uses three of the 27 digits. Zeros
      // after the first other digit do count.
      if (significant > 0 || c != '0') {
        if (++significant > MaxDigits) return false;
      }
      const auto digit = static_cast<unsigned>(c - '0');
      if (significant < 19) {
        narrow = narrow * 10 + digit;
      } else {
        // At the 19th significant digit the 18 gathered so far move to 128 bits once; from there
        // narrow is stale and only wide grows.
        if (!widened) wide = static_cast<TFecInt>(narrow);
        widened = true;
        wide = wide * 10 + digit;
      }
    } else if ((c == ',' || c == '.') && !fraction) {
      fraction = true;
    } else {
      return false;
    }
  }
  // Refuses a bare sign, ",5" (no digit before the separator) and "12," (none after it).
  if (!digitsBefore || (fraction && !digitsAfter)) return false;
  Value.Mantissa = widened ? wide : static_cast<TFecInt>(narrow);
  if (negative) Value.Mantissa = -Value.Mantissa;
  return true;
}

// "1 234 567,89" as spreadsheets write it: a first group of one to three
// digits, groups of three each after a plain space, then a decimal comma and
// digits or nothing; at most 18 digits in all. Reads such a text as
// ReadFecAmountAnyForm's general way does, in one pass; false for any other.
bool ReadSpaceGrouped(std::string_view Text, TFecDecimal& Value) {
  const std::size_t size = Text.size();
  // Tests the bound before the byte, so the lookahead below may ask for positions past the end.
  const auto digitAt = [&](std::size_t At) { return At < size && IsDigit(Text[At]); };
  std::uint64_t mantissa = 0;
  std::size_t i = 0;
  for (; i < 3 && digitAt(i); ++i) mantissa = mantissa * 10 + static_cast<unsigned>(Text[i] - '0');
  // No digit at all, which includes a leading sign, or a fourth digit in the first group. False
  // here only means "not this form": the caller goes on to its general way.
  if (i == 0 || digitAt(i)) return false;
  std::size_t digits = i;
  std::size_t groups = 0;
  // i stands on the space before a group, and each turn skips that space and three digits. "1 234
  // 567,89" leaves the loop with i = 9, two groups and 7 digits; the decimals then make mantissa
  // 123456789, scale 2.
  for (; i < size && Text[i] == ' '; i += 4, digits += 3, ++groups) {
    if (!digitAt(i + 1) || !digitAt(i + 2) || !digitAt(i + 3) || digitAt(i + 4)) return false;
    for (std::size_t k = i + 1; k <= i + 3; ++k)
      mantissa = mantissa * 10 + static_cast<unsigned>(Text[k] - '0');
  }
  if (groups == 0) return false;
  int scale = 0;
  if (i < size && Text[i] == ',') {
    for (++i; digitAt(i); ++i, ++scale, ++digits)
      mantissa = mantissa * 10 + static_cast<unsigned>(Text[i] - '0');
    if (scale == 0) return false;
  }
  // The digit count is checked only here. A longer text may have wrapped the unsigned mantissa by
  // now, but it is refused before that value is used.
  if (i != size || digits > 18 || scale > MaxScale) return false;
  Value = {static_cast<TFecInt>(mantissa), scale};
  return true;
}

}  // namespace

std::optional<TFecDecimal> ReadFecAmount(std::string_view Text) {
  TFecDecimal value;
  if (!ReadPlainAmount(TrimBlanks(Text), value)) return std::nullopt;
  return value;
}

TFecDecimal AddFec(const TFecDecimal& A, const TFecDecimal& B) {
  const int scale = std::max(A.Scale, B.Scale);
  TFecInt sum = 0;
  // Both sides are brought to the larger scale before adding: 1.5 + 0.25 becomes 150 + 25 = 175 at
  // scale 2. Rescaling can overflow as well as the sum, and each is checked.
  CheckOverflow(__builtin_add_overflow(Rescaled(A, scale), Rescaled(B, scale), &sum));
  return {sum, scale};
}

TFecDecimal SubtractFec(const TFecDecimal& A, const TFecDecimal& B) {
  return AddFec(A, TFecDecimal{-B.Mantissa, B.Scale});
}

std::string CanonicalText(const TFecDecimal& Value) {
  const bool negative = Value.Mantissa < 0;
  // The magnitude, divided in 128 bits only while it does not fit in 64.
  __extension__ using TUnsigned = unsigned __int128;
  TUnsigned magnitude = static_cast<TUnsigned>(Value.Mantissa);
  // Negating in unsigned arithmetic is defined even for the lowest 128-bit value, whose magnitude
  // has no signed form.
  if (negative) magnitude = TUnsigned{0} - magnitude;
  std::string digits;  // least significant first
  while (magnitude > UINT64_MAX) {
    digits.push_back(static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  }
  auto narrow = static_cast<std::uint64_t>(magnitude);
  // A do-while, so that zero still yields one digit. The padding after it guarantees a digit
  // before the point: mantissa -5 at scale 2 becomes "-0.05".
  do {
    digits.push_back(static_cast<char>('0' + static_cast<int>(narrow % 10)));
    narrow /= 10;
  } while (narrow != 0);
  while (static_cast<int>(digits.size()) <= Value.Scale) digits.push_back('0');
  std::string text;
  if (negative) text.push_back('-');
  // Digits are stored least significant first, so index Scale is the units digit and the point
  // follows it. With Scale 0 no point is written.
  for (std::size_t i = digits.size(); i-- > 0;) {
    text.push_back(digits[i]);
    if (i == static_cast<std::size_t>(Value.Scale) && i > 0) text.push_back('.');
  }
  return text;
}

std::optional<TFecDecimal> ReadFecAmountAnyForm(std::string_view Text) {
  Text = TrimBlanks(Text);
  if (Text.empty()) return TFecDecimal{};
  // Fast path: the law's form.
  if (TFecDecimal plain; ReadPlainAmount(Text, plain)) return plain;
  // Only unsigned text can match here; "-1 234,50" goes through the runs below.
  if (TFecDecimal grouped; ReadSpaceGrouped(Text, grouped)) return grouped;
  bool negative = false;
  if (Text.front() == '+' || Text.front() == '-') {
    negative = Text.front() == '-';
    Text.remove_prefix(1);
  }
  // Runs of digits and the separators between them: ',' '.' ' ' and the two
  // no-break spaces, each a kind of its own.
  enum TKind : std::uint8_t { Comma, Point, Space, NoBreak, NarrowNoBreak };
  // Left unset until filled (no run past count is read).
  struct TRun {
    const char* At;
    std::size_t Size;
    TKind After;  // the separator that follows, when one does
    std::string_view Digits() const { return {At, Size}; }
  };
  std::array<TRun, 16> runs;
  std::size_t count = 0;
  std::size_t i = 0;
  while (true) {
    const std::size_t begin = i;
    while (i < Text.size() && IsDigit(Text[i])) ++i;
    // An empty run means a separator at the start or end, or two in a row. A seventeenth run is
    // refused before it could be written past the array.
    if (i == begin || count == runs.size()) return std::nullopt;
    runs[count].At = Text.data() + begin;
    runs[count].Size = i - begin;
    ++count;
    if (i == Text.size()) break;
    const std::string_view rest = Text.substr(i);
    TKind kind;
    std::size_t length = 1;
    if (rest[0] == ',') {
      kind = Comma;
    } else if (rest[0] == '.') {
      kind = Point;
    } else if (rest[0] == ' ') {
      kind = Space;
    } else if (rest.starts_with("\xC2\xA0")) {
      kind = NoBreak;
      length = 2;
    } else if (rest[0] == '\xA0') {
      kind = NoBreak;
    } else if (rest.starts_with("\xE2\x80\xAF")) {
      kind = NarrowNoBreak;
      length = 3;
    } else {
      return std::nullopt;
    }
    // Only runs followed by a separator get After set; the last run's stays unset, so the loops
    // below must not read it.
    runs[count - 1].After = kind;
    i += length;
  }
  // Which separator is the decimal one, if any.
  std::size_t whole = count;  // runs before the decimal part
  if (count > 1) {
    // The last separator decides. A comma there is decimal, a point only when it is the sole one:
    // "1 234.56" has whole = 2 of 3 runs, while "1.234.567" has whole = 3 and no decimals.
    const TKind last = runs[count - 2].After;
    std::size_t points = 0;
    for (std::size_t r = 0; r + 1 < count; ++r) points += runs[r].After == Point;
    if (last == Comma || (last == Point && points == 1)) whole = count - 1;
  }
  // The grouping: one kind, not ",", the first group 1 to 3 digits, the next
  // ones 3.
  if (whole > 1) {
    const TKind group = runs[0].After;
    // A comma never groups, so "1,234.56" is refused here.
    if (group == Comma || runs[0].Digits().size() > 3) return std::nullopt;
    for (std::size_t r = 1; r < whole; ++r) {
      if (runs[r].Digits().size() != 3) return std::nullopt;
      if (r + 1 < whole && runs[r].After != group) return std::nullopt;
    }
    if (whole < count && runs[whole - 1].After == group) return std::nullopt;
  }
  // The digits without their grouping, on the stack unless very long.
  std::size_t length = whole < count ? 1 + runs[whole].Digits().size() : 0;
  for (std::size_t r = 0; r < whole; ++r) length += runs[r].Digits().size();
  std::array<char, 64> buffer;
  std::string longer;
  char* digits = buffer.data();
  if (length > buffer.size()) {
    longer.resize(length);
    digits = longer.data();
  }
  // Byte by byte: the runs are a few digits each.
  char* out = digits;
  const auto append = [&out](const TRun& Run) {
    for (std::size_t k = 0; k < Run.Size; ++k) *out++ = Run.At[k];
  };
  for (std::size_t r = 0; r < whole; ++r) append(runs[r]);
  if (whole < count) {
    *out++ = ',';
    append(runs[whole]);
  }
  TFecDecimal value;
  // The rebuilt text is plain, "1.234,56" having become "1234,56", so the limits on digits and
  // decimals are applied in one place. The sign was cut off earlier and is put back after.
  if (!ReadPlainAmount({digits, length}, value)) return std::nullopt;
  if (negative) value.Mantissa = -value.Mantissa;
  return value;
}

bool IsFecDate(std::string_view Text) {
  // The digit test comes first because number() subtracts '0' without checking.
  if (Text.size() != 8 || !std::all_of(Text.begin(), Text.end(), IsDigit)) return false;
  const auto number = [&](std::size_t From, std::size_t Count) {
    int n = 0;
    for (std::size_t i = From; i < From + Count; ++i) n = n * 10 + (Text[i] - '0');
    return n;
  };
  const int year = number(0, 4);
  const int month = number(4, 2);
  const int day = number(6, 2);
  // The month must be known to be 1 to 12 before it indexes Days.
  if (year < 1 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2000 and 2024 are leap years, 1900 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= Days[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::optional<TFecDate> ReadFecDate(std::string_view Text) {
  TFecDate date;
  char* out = date.Compact.data();
  // Tested before the compact form, which has the same length of 8. "31/12/24" becomes "20241231".
  if (Text.size() == 8 && Text[2] == '/' && Text[5] == '/') {
    out[0] = '2';
    out[1] = '0';
    std::copy_n(Text.begin() + 6, 2, out + 2);
    std::copy_n(Text.begin() + 3, 2, out + 4);
    std::copy_n(Text.begin(), 2, out + 6);
    date.Form = TFecDateForm::DayMonthShortYear;
  } else if (Text.size() == 8) {
    std::copy(Text.begin(), Text.end(), out);
  } else if (Text.size() == 10 && Text[2] == '/' && Text[5] == '/') {
    std::copy_n(Text.begin() + 6, 4, out);
    std::copy_n(Text.begin() + 3, 2, out + 4);
    std::copy_n(Text.begin(), 2, out + 6);
    date.Form = TFecDateForm::DayMonthYear;
  } else if (Text.size() == 10 && Text[4] == '-' && Text[7] == '-') {
    std::copy_n(Text.begin(), 4, out);
    std::copy_n(Text.begin() + 5, 2, out + 4);
    std::copy_n(Text.begin() + 8, 2, out + 6);
    date.Form = TFecDateForm::YearMonthDay;
  } else {
    return std::nullopt;
  }
  // The branches above move characters without looking at them, so letters, stray separators and
  // impossible days are caught here.
  if (!IsFecDate(date.CompactText())) return std::nullopt;
  return date;
}

// Compact must hold its eight characters: substr throws std::out_of_range when its start lies past
// the end.
std::string WriteFecDate(std::string_view Compact, TFecDateForm Form) {
  const std::string c(Compact);
  switch (Form) {
    case TFecDateForm::DayMonthYear:
      return c.substr(6, 2) + "/" + c.substr(4, 2) + "/" + c.substr(0, 4);
    case TFecDateForm::YearMonthDay:
      return c.substr(0, 4) + "-" + c.substr(4, 2) + "-" + c.substr(6, 2);
    case TFecDateForm::DayMonthShortYear:
      return c.substr(6, 2) + "/" + c.substr(4, 2) + "/" + c.substr(2, 2);
    case TFecDateForm::Compact:
      break;
  }
  return c;
}

}  // namespace tallivo
