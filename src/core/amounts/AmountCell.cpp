// SPDX-License-Identifier: GPL-3.0-or-later
#include "amounts/AmountCell.h"

#include <algorithm>
#include <optional>

#include "amounts/AmountTextRead.h"
#include "amounts/CanonicalDecimal.h"

namespace tallivo {

namespace {

bool IsBlank(char16_t C) {
  return C == u' ' || C == u'\t' || C == u'\u00A0' || C == u'\u202F' || C == u'\u2007';
}

bool IsDigit(char16_t C) {
  return C >= u'0' && C <= u'9';
}

// Characters that group digits by three; "," and "." group too, when the
// other one is the decimal separator.
bool IsGroupCharacter(char16_t C) {
  return C == u' ' || C == u'\u00A0' || C == u'\u202F' || C == u'\u2007' || C == u'\'' ||
         C == u'\u2019';
}

bool IsMinus(char16_t C) {
  return C == u'-' || C == u'\u2212';
}

std::u16string_view TrimFront(std::u16string_view S) {
  while (!S.empty() && IsBlank(S.front())) S.remove_prefix(1);
  return S;
}

std::u16string_view TrimBack(std::u16string_view S) {
  while (!S.empty() && IsBlank(S.back())) S.remove_suffix(1);
  return S;
}

// The digits of an amount without its sign and currency, "1 234,56" or
// "1.234,56", as a scanned number; std::nullopt when it is not one.
std::optional<TScannedNumber> ScanDigits(std::u16string_view S) {
  size_t commas = 0, dots = 0, lastComma = 0, lastDot = 0;
  char16_t group = u'\0';
  for (size_t i = 0; i < S.size(); ++i) {
    const char16_t c = S[i];
    if (IsDigit(c)) continue;
    if (c == u',') {
      ++commas;
      lastComma = i;
    } else if (c == u'.') {
      ++dots;
      lastDot = i;
    } else if (IsGroupCharacter(c) && (group == u'\0' || group == c)) {
      group = c;
    } else {
      return std::nullopt;
    }
  }

  size_t decimalAt = std::u16string_view::npos;
  if (commas > 0 && dots > 0) {
    // The later one separates the decimals, once; the other groups, and then
    // no other group character may be in the amount as well.
    const bool commaLast = lastComma > lastDot;
    if ((commaLast ? commas : dots) != 1 || group != u'\0') return std::nullopt;
    decimalAt = commaLast ? lastComma : lastDot;
    group = commaLast ? u'.' : u',';
  } else if (commas + dots > 1) {
    return std::nullopt;
  } else if (commas + dots == 1) {
    decimalAt = commas == 1 ? lastComma : lastDot;
  }

  const std::u16string_view integer = S.substr(0, decimalAt);
  std::u16string_view fraction;
  if (decimalAt != std::u16string_view::npos) {
    fraction = S.substr(decimalAt + 1);
    if (fraction.empty()) return std::nullopt;
    for (const char16_t c : fraction) {
      if (!IsDigit(c)) return std::nullopt;
    }
  } else if (integer.empty()) {
    return std::nullopt;
  }

  TScannedNumber number;
  number.Digits.reserve(S.size());
  if (group != u'\0') {
    // Groups: the first of one to three digits, every other of three.
    size_t start = 0;
    bool first = true;
    while (true) {
      const size_t end = std::min(integer.find(group, start), integer.size());
      const size_t length = end - start;
      if (length == 0 || length > 3 || (!first && length != 3)) return std::nullopt;
      for (size_t i = start; i < end; ++i) number.Digits.push_back(static_cast<char>(integer[i]));
      if (end == integer.size()) break;
      start = end + 1;
      first = false;
    }
  } else {
    for (const char16_t c : integer) number.Digits.push_back(static_cast<char>(c));
  }
  for (const char16_t c : fraction) number.Digits.push_back(static_cast<char>(c));
  number.Exponent = -static_cast<int32_t>(fraction.size());
  return number;
}

// Takes the sign and currency marks off the ends of S, one at a time, with
// blanks between them. Returns false when more than one sign or currency
// mark is there.
bool StripMarks(std::u16string_view& S, bool& Negative, int& Signs) {
  constexpr std::u16string_view Euro = u"€";
  constexpr std::u16string_view Eur = u"EUR";
  int currencies = 0;
  while (!S.empty()) {
    if (S.front() == u'+' || IsMinus(S.front())) {
      ++Signs;
      Negative = S.front() != u'+';
      S = TrimFront(S.substr(1));
    } else if (S.starts_with(Euro) || S.starts_with(Eur)) {
      ++currencies;
      S = TrimFront(S.substr(S.starts_with(Euro) ? Euro.size() : Eur.size()));
    } else {
      break;
    }
  }
  while (!S.empty()) {
    if (IsMinus(S.back())) {
      ++Signs;
      Negative = true;
      S = TrimBack(S.substr(0, S.size() - 1));
    } else if (S.ends_with(Euro) || S.ends_with(Eur)) {
      ++currencies;
      S = TrimBack(S.substr(0, S.size() - (S.ends_with(Euro) ? Euro.size() : Eur.size())));
    } else {
      break;
    }
  }
  return Signs <= 1 && currencies <= 1;
}

bool AllZeros(std::string_view Digits) {
  return Digits.find_first_not_of('0') == std::string_view::npos;
}

// Whether a number that could not be read is of ordinary size all the same:
// its first significant digits, placed where they stand, give an amount.
// Then what overflowed is the length of its decimals, not its magnitude.
bool OrdinarySize(const TScannedNumber& Number) {
  constexpr size_t Kept = 40;
  TScannedNumber head = Number;
  head.Digits.erase(0, std::min(head.Digits.find_first_not_of('0'), head.Digits.size()));
  if (head.Digits.size() <= Kept) return false;
  const auto dropped = static_cast<int64_t>(head.Digits.size() - Kept);
  const int64_t exponent = int64_t{head.Exponent} + dropped;
  if (exponent > 0) return false;
  head.Digits.resize(Kept);
  head.Exponent = static_cast<int32_t>(exponent);
  const std::optional<long double> wide = ScannedToWide(head);
  if (!wide) return false;
  try {
    NarrowToAmount(*wide);
    return true;
  } catch (const EOverflow&) {
    return false;
  }
}

}  // namespace

TCellReading ReadAmountCell(std::u16string_view Cell, const TFormatSettings& Settings) {
  TCellReading reading;
  std::u16string_view s = TrimBack(TrimFront(Cell));
  if (s.empty()) return reading;
  reading.Status = TCellStatus::NotAnAmount;

  bool negative = false;
  int signs = 0;
  if (s.front() == u'(' || s.back() == u')') {
    if (s.size() < 2 || s.front() != u'(' || s.back() != u')') return reading;
    s = TrimBack(TrimFront(s.substr(1, s.size() - 2)));
    negative = true;
    signs = 1;
  }
  if (!StripMarks(s, negative, signs)) return reading;
  std::optional<TScannedNumber> number = ScanDigits(s);
  if (!number) return reading;
  number->Negative = negative && !AllZeros(number->Digits);

  // The value is the one the amount list will read from Shown: the same
  // digits and exponent, so the same roundings.
  const std::optional<long double> wide = ScannedToWide(*number);
  try {
    if (!wide) throw EOverflow();
    reading.Amount.Value = NarrowToAmount(*wide);
  } catch (const EOverflow&) {
    reading.Status = OrdinarySize(*number) ? TCellStatus::TooManyDecimals : TCellStatus::TooLarge;
    return reading;
  }

  reading.Amount.Exact = CanonicalDecimal(*number);
  const char16_t decimal = Settings.DecimalSeparator == u'\0' ? u'.' : Settings.DecimalSeparator;
  reading.Amount.Shown.reserve(reading.Amount.Exact.size());
  for (const char c : reading.Amount.Exact) {
    reading.Amount.Shown.push_back(c == '.' ? decimal : static_cast<char16_t>(c));
  }
  reading.Status = TCellStatus::Amount;
  return reading;
}

bool IsBlankCell(std::u16string_view Cell) {
  return TrimFront(Cell).empty();
}

bool IsZeroAmount(const TCellAmount& Amount) {
  return Amount.Exact.find_first_not_of("-0.") == std::string::npos;
}

TCellAmount NegatedAmount(const TCellAmount& Amount) {
  if (IsZeroAmount(Amount)) return Amount;
  TCellAmount negated = Amount;
  if (negated.Exact.front() == '-') {
    negated.Exact.erase(0, 1);
    negated.Shown.erase(0, 1);
  } else {
    negated.Exact.insert(0, 1, '-');
    negated.Shown.insert(0, 1, u'-');
  }
  negated.Value = -Amount.Value;
  return negated;
}

}  // namespace tallivo
