/*
 * Turns the text of FEC amount fields into exact decimals, adds and subtracts them, writes them
 * back as text, and checks dates. A value is an integer mantissa with a count of decimals, so no
 * binary rounding enters a balance. Addition first brings both operands to the larger scale, and
 * subtraction is addition of the negated right side. Unreadable text gives an empty result,
 * whereas arithmetic overflow throws.
 */
#include "FecValues.h"

#include <algorithm>
#include <stdexcept>

namespace tallivo {

namespace {

// Together the two limits keep a read amount inside 128 bits: 27 digits raised by 9 more decimals
// stay below 10^36, and the type holds about 1.7 × 10^38.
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

// Only scales up: 12.5 (125, scale 1) at scale 3 becomes 12500. A Scale below the value's own
// leaves the mantissa unchanged, so callers pass the larger of the two.
TFecInt Rescaled(const TFecDecimal& Value, int Scale) {
  TFecInt m = Value.Mantissa;
  for (int s = Value.Scale; s < Scale; ++s) CheckOverflow(__builtin_mul_overflow(m, 10, &m));
  return m;
}

}  // namespace

std::optional<TFecDecimal> ReadFecAmount(std::string_view Text) {
  Text = TrimBlanks(Text);
  TFecDecimal value;
  if (Text.empty()) return value;
  bool negative = false;
  if (Text.front() == '+' || Text.front() == '-') {
    negative = Text.front() == '-';
    Text.remove_prefix(1);
  }
  std::size_t i = 0;
  int significant = 0;
  bool fraction = false;
  bool digitsBefore = false;
  bool digitsAfter = false;
  for (; i < Text.size(); ++i) {
    const char c = Text[i];
    if (IsDigit(c)) {
      (fraction ? digitsAfter : digitsBefore) = true;
      if (fraction && ++value.Scale > MaxScale) return std::nullopt;
      // Leading zeros do not use up the digit limit: "0,05" counts one significant digit but two
      // decimals.
      if (significant > 0 || c != '0') {
        if (++significant > MaxDigits) return std::nullopt;
      }
      value.Mantissa = value.Mantissa * 10 + (c - '0');
    } else if ((c == ',' || c == '.') && !fraction) {
      fraction = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digitsBefore || (fraction && !digitsAfter)) return std::nullopt;
  if (negative) value.Mantissa = -value.Mantissa;
  return value;
}

TFecDecimal AddFec(const TFecDecimal& A, const TFecDecimal& B) {
  const int scale = std::max(A.Scale, B.Scale);
  TFecInt sum = 0;
  CheckOverflow(__builtin_add_overflow(Rescaled(A, scale), Rescaled(B, scale), &sum));
  return {sum, scale};
}

TFecDecimal SubtractFec(const TFecDecimal& A, const TFecDecimal& B) {
  return AddFec(A, TFecDecimal{-B.Mantissa, B.Scale});
}

std::string CanonicalText(const TFecDecimal& Value) {
  TFecInt m = Value.Mantissa;
  const bool negative = m < 0;
  std::string digits;  // least significant first
  // The loop runs at least once so that zero yields a digit. The remainder of a negative mantissa
  // is negative, so each digit is flipped alone. Mantissa -5 at scale 2 gives "5", padded to
  // "500", then read backwards as "-0.05".
  do {
    const int d = static_cast<int>(m % 10);
    digits.push_back(static_cast<char>('0' + (d < 0 ? -d : d)));
    m /= 10;
  } while (m != 0);
  while (static_cast<int>(digits.size()) <= Value.Scale) digits.push_back('0');
  std::string text;
  if (negative) text.push_back('-');
  for (std::size_t i = digits.size(); i-- > 0;) {
    text.push_back(digits[i]);
    if (i == static_cast<std::size_t>(Value.Scale) && i > 0) text.push_back('.');
  }
  return text;
}

bool IsFecDate(std::string_view Text) {
  if (Text.size() != 8 || !std::all_of(Text.begin(), Text.end(), IsDigit)) return false;
  const auto number = [&](std::size_t From, std::size_t Count) {
    int n = 0;
    for (std::size_t i = From; i < From + Count; ++i) n = n * 10 + (Text[i] - '0');
    return n;
  };
  const int year = number(0, 4);
  const int month = number(4, 2);
  const int day = number(6, 2);
  if (year < 1 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2000 is a leap year and 1900 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= Days[month - 1] + (month == 2 && leap ? 1 : 0);
}

}  // namespace tallivo
