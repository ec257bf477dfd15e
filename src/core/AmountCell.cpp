#include "AmountCell.h"

#include <algorithm>
#include <optional>

#include "CanonicalDecimal.h"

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
  size_t Commas = 0, Dots = 0, LastComma = 0, LastDot = 0;
  char16_t Group = u'\0';
  for (size_t I = 0; I < S.size(); ++I) {
    const char16_t C = S[I];
    if (IsDigit(C)) continue;
    if (C == u',') {
      ++Commas;
      LastComma = I;
    } else if (C == u'.') {
      ++Dots;
      LastDot = I;
    } else if (IsGroupCharacter(C) && (Group == u'\0' || Group == C)) {
      Group = C;
    } else {
      return std::nullopt;
    }
  }

  size_t DecimalAt = std::u16string_view::npos;
  if (Commas > 0 && Dots > 0) {
    // The later one separates the decimals, once; the other groups, and then
    // no other group character may be in the amount as well.
    const bool CommaLast = LastComma > LastDot;
    if ((CommaLast ? Commas : Dots) != 1 || Group != u'\0') return std::nullopt;
    DecimalAt = CommaLast ? LastComma : LastDot;
    Group = CommaLast ? u'.' : u',';
  } else if (Commas + Dots > 1) {
    return std::nullopt;
  } else if (Commas + Dots == 1) {
    DecimalAt = Commas == 1 ? LastComma : LastDot;
  }

  const std::u16string_view Integer = S.substr(0, DecimalAt);
  std::u16string_view Fraction;
  if (DecimalAt != std::u16string_view::npos) {
    Fraction = S.substr(DecimalAt + 1);
    if (Fraction.empty()) return std::nullopt;
    for (const char16_t C : Fraction) {
      if (!IsDigit(C)) return std::nullopt;
    }
  } else if (Integer.empty()) {
    return std::nullopt;
  }

  TScannedNumber Number;
  Number.Digits.reserve(S.size());
  if (Group != u'\0') {
    // Groups: the first of one to three digits, every other of three.
    size_t Start = 0;
    bool First = true;
    while (true) {
      const size_t End = std::min(Integer.find(Group, Start), Integer.size());
      const size_t Length = End - Start;
      if (Length == 0 || Length > 3 || (!First && Length != 3)) return std::nullopt;
      for (size_t I = Start; I < End; ++I) Number.Digits.push_back(static_cast<char>(Integer[I]));
      if (End == Integer.size()) break;
      Start = End + 1;
      First = false;
    }
  } else {
    for (const char16_t C : Integer) Number.Digits.push_back(static_cast<char>(C));
  }
  for (const char16_t C : Fraction) Number.Digits.push_back(static_cast<char>(C));
  Number.Exponent = -static_cast<int32_t>(Fraction.size());
  return Number;
}

// Takes the sign and currency marks off the ends of S, one at a time, with
// blanks between them. Returns false when more than one sign or currency
// mark is there.
bool StripMarks(std::u16string_view& S, bool& Negative, int& Signs) {
  constexpr std::u16string_view Euro = u"€";
  constexpr std::u16string_view Eur = u"EUR";
  int Currencies = 0;
  while (!S.empty()) {
    if (S.front() == u'+' || IsMinus(S.front())) {
      ++Signs;
      Negative = S.front() != u'+';
      S = TrimFront(S.substr(1));
    } else if (S.starts_with(Euro) || S.starts_with(Eur)) {
      ++Currencies;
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
      ++Currencies;
      S = TrimBack(S.substr(0, S.size() - (S.ends_with(Euro) ? Euro.size() : Eur.size())));
    } else {
      break;
    }
  }
  return Signs <= 1 && Currencies <= 1;
}

bool AllZeros(std::string_view Digits) {
  return Digits.find_first_not_of('0') == std::string_view::npos;
}

}  // namespace

TCellReading ReadAmountCell(std::u16string_view Cell, const TFormatSettings& Settings) {
  TCellReading Reading;
  std::u16string_view S = TrimBack(TrimFront(Cell));
  if (S.empty()) return Reading;
  Reading.Status = TCellStatus::NotAnAmount;

  bool Negative = false;
  int Signs = 0;
  if (S.front() == u'(' || S.back() == u')') {
    if (S.size() < 2 || S.front() != u'(' || S.back() != u')') return Reading;
    S = TrimBack(TrimFront(S.substr(1, S.size() - 2)));
    Negative = true;
    Signs = 1;
  }
  if (!StripMarks(S, Negative, Signs)) return Reading;
  std::optional<TScannedNumber> Number = ScanDigits(S);
  if (!Number) return Reading;
  Number->Negative = Negative && !AllZeros(Number->Digits);

  // The value is the one the amount list will read from Shown: the same
  // digits and exponent, so the same roundings.
  const std::optional<long double> Wide = ScannedToWide(*Number);
  try {
    if (!Wide) throw EOverflow();
    Reading.Amount.Value = NarrowToAmount(*Wide);
  } catch (const EOverflow&) {
    Reading.Status = TCellStatus::TooLarge;
    return Reading;
  }

  Reading.Amount.Exact = CanonicalDecimal(*Number);
  const char16_t Decimal = Settings.DecimalSeparator == u'\0' ? u'.' : Settings.DecimalSeparator;
  Reading.Amount.Shown.reserve(Reading.Amount.Exact.size());
  for (const char C : Reading.Amount.Exact) {
    Reading.Amount.Shown.push_back(C == '.' ? Decimal : static_cast<char16_t>(C));
  }
  Reading.Status = TCellStatus::Amount;
  return Reading;
}

bool IsBlankCell(std::u16string_view Cell) {
  return TrimFront(Cell).empty();
}

bool IsZeroAmount(const TCellAmount& Amount) {
  return Amount.Exact.find_first_not_of("-0.") == std::string::npos;
}

TCellAmount NegatedAmount(const TCellAmount& Amount) {
  if (IsZeroAmount(Amount)) return Amount;
  TCellAmount Negated = Amount;
  if (Negated.Exact.front() == '-') {
    Negated.Exact.erase(0, 1);
    Negated.Shown.erase(0, 1);
  } else {
    Negated.Exact.insert(0, 1, '-');
    Negated.Shown.insert(0, 1, u'-');
  }
  Negated.Value = -Amount.Value;
  return Negated;
}

}  // namespace tallivo
