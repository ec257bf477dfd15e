// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/ExactAmounts.h"

#include <algorithm>
#include <cstdlib>

#include "search/LongSearchResult.h"

namespace tallivo {

namespace {

// A decimal text split into its significant digits and decimals.
struct TDecimalText {
  bool Negative = false;
  std::string Digits;  // integer then fraction digits, no leading zero
  int Decimals = 0;    // digits after the point, trailing zeros dropped
};

// The value in quotes, cut to 40 bytes and "…" when longer (not inside a
// UTF-8 character).
std::string Quoted(std::string_view Text) {
  constexpr size_t Longest = 40;
  if (Text.size() <= Longest) return "« " + std::string(Text) + " »";
  size_t cut = Longest;
  while (cut > 0 && (static_cast<unsigned char>(Text[cut]) & 0xC0) == 0x80) --cut;
  return "« " + std::string(Text.substr(0, cut)) + "… »";
}

// Works on the characters, so no binary rounding enters. "-012.50" gives Negative, Digits "125"
// and Decimals 1.
TDecimalText Split(std::string_view Text, std::size_t Position) {
  TDecimalText out;
  std::string_view rest = Text;
  if (!rest.empty() && rest.front() == '-') {
    out.Negative = true;
    rest.remove_prefix(1);
  }
  const auto point = rest.find('.');
  std::string_view whole = rest.substr(0, point);
  std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : rest.substr(point + 1);
  const auto isDigits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // Refuses "", "-" and "." for want of a digit, and "1.2.3" because the second point stays in the
  // fraction. "5." and ".5" pass.
  if (whole.size() + fraction.size() == 0 || !isDigits(whole) || !isDigits(fraction))
    throw EAmountRefused(Quoted(Text) + " n'est pas un montant.", Position);
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  out.Decimals = static_cast<int>(fraction.size());
  out.Digits = std::string(whole) + std::string(fraction);
  // For a zero the search returns npos, which min turns into the full length, so Digits ends up
  // empty. Scaled and the tolerance check rely on that form of zero.
  out.Digits.erase(0, std::min(out.Digits.find_first_not_of('0'), out.Digits.size()));
  return out;
}

// Digits * 10^Shift when it is at most Limit.
bool Scaled(const std::string& Digits, int Shift, int64_t Limit, int64_t& Out) {
  if (Digits.empty()) {
    Out = 0;
    return true;
  }
  // Nineteen digits stay below 10^19, which fits uint64_t, so neither loop below can wrap. Shift
  // must not be negative; the constructor ensures it by scaling to the largest number of decimals.
  if (Digits.size() + static_cast<size_t>(Shift) > 19) return false;
  uint64_t value = 0;
  for (char c : Digits) value = value * 10 + static_cast<uint64_t>(c - '0');
  for (int i = 0; i < Shift; ++i) value *= 10;
  if (value > static_cast<uint64_t>(Limit)) return false;
  Out = static_cast<int64_t>(value);
  return true;
}

std::string ScaleName(int Scale) {
  // French keeps the singular below two.
  return std::to_string(Scale) + (Scale < 2 ? " décimale" : " décimales");
}

}  // namespace

TExactAmounts::TExactAmounts(const std::vector<std::string>& Amounts, std::string_view Target)
    : TExactAmounts(Amounts, Target, std::nullopt) {}

// Works in two passes, because the scale is known only once every text is split. The split list
// holds the amounts, then the target, then the tolerance if given; position and textOf turn an
// index of that list back into an error position and the original text.
TExactAmounts::TExactAmounts(const std::vector<std::string>& Amounts, std::string_view Target,
                             std::optional<std::string_view> Tolerance) {
  const auto position = [&](size_t I) {
    return I < Amounts.size()    ? I
           : I == Amounts.size() ? EAmountRefused::TargetPosition
                                 : EAmountRefused::TolerancePosition;
  };
  const auto textOf = [&](size_t I) {
    return I < Amounts.size()    ? std::string_view(Amounts[I])
           : I == Amounts.size() ? Target
                                 : *Tolerance;
  };
  std::vector<TDecimalText> split;
  split.reserve(Amounts.size() + 2);
  for (size_t i = 0; i < Amounts.size(); ++i) split.push_back(Split(Amounts[i], i));
  split.push_back(Split(Target, EAmountRefused::TargetPosition));
  if (Tolerance) {
    split.push_back(Split(*Tolerance, EAmountRefused::TolerancePosition));
    // "-0" is accepted as a tolerance, since its Digits are empty.
    if (split.back().Negative && !split.back().Digits.empty())
      throw EAmountRefused("L'écart toléré " + Quoted(*Tolerance) + " ne peut pas être négatif.",
                           EAmountRefused::TolerancePosition);
  }
  // The first value with the most decimals sets the scale.
  size_t finest = 0;
  for (size_t i = 0; i < split.size(); ++i)
    if (split[i].Decimals > split[finest].Decimals) finest = i;
  // Amounts "12" and "0.5" with target "3.125" give scale 3 and the integers 12000, 500 and 3125.
  FScale = split[finest].Decimals;

  int64_t total = 0;
  FValues.reserve(Amounts.size());
  for (size_t i = 0; i < split.size(); ++i) {
    int64_t magnitude = 0;
    if (!Scaled(split[i].Digits, FScale - split[i].Decimals, MaxTotal, magnitude)) {
      // Exact at its own scale, the value is made too large by the finest
      // one's decimals; otherwise its own digits are at fault: its decimals
      // when its whole part fits, its size when not.
      const TDecimalText& own = split[i];
      // With "5000000000" and "0.1234567891", the first would need 20 digits at scale 10 but fits
      // at its own scale, so the second is named.
      if (Scaled(own.Digits, 0, MaxTotal, magnitude))
        throw EAmountRefused("Le montant " + Quoted(textOf(finest)) + " a trop de décimales (" +
                                 std::to_string(FScale) + ") : à " + ScaleName(FScale) +
                                 ", le montant " + Quoted(textOf(i)) + " n'a plus de forme exacte.",
                             position(finest));
      // Digits has lost its leading zeros and may be shorter than Decimals; min then makes the
      // whole part empty, which Scaled reads as zero.
      const size_t whole =
          own.Digits.size() - std::min(own.Digits.size(), static_cast<size_t>(own.Decimals));
      if (Scaled(own.Digits.substr(0, whole), 0, MaxTotal, magnitude))
        throw EAmountRefused("Le montant " + Quoted(textOf(i)) + " a trop de décimales (" +
                                 std::to_string(own.Decimals) + ") pour une somme exacte.",
                             position(i));
      throw EAmountRefused(
          "Le montant " + Quoted(textOf(i)) + " est trop grand pour une somme exacte.",
          position(i));
    }
    // Magnitudes are added without their signs, so the total bounds every subset sum, whatever
    // cancels. Both terms are at most MaxTotal, so the addition reaches 2^62 at most and cannot
    // overflow before the check.
    total += magnitude;
    if (total > MaxTotal)
      throw ELongSearchRefused("Les montants n'ont pas de somme exacte à " + ScaleName(FScale) +
                               " : leur total a trop de chiffres.");
    const int64_t value = split[i].Negative ? -magnitude : magnitude;
    if (i < Amounts.size())
      FValues.push_back(value);
    else if (i == Amounts.size())
      FTarget = value;
    else
      FTolerance = magnitude;
  }
}

// Works on the digit string alone, so no precision is lost. At scale 0, 7 is padded to "700" and
// becomes "7.00".
std::string TExactAmounts::Text(int64_t Scaled) const {
  const int decimals = std::max(FScale, 2);
  const bool negative = Scaled < 0;
  // The magnitude of int64's minimum does not fit int64; sums stay far from it.
  std::string digits =
      std::to_string(negative ? -static_cast<uint64_t>(Scaled) : static_cast<uint64_t>(Scaled));
  digits.append(static_cast<size_t>(decimals - FScale), '0');
  // Leaves at least one digit before the point: -5 at scale 2 goes from "5" to "005", then
  // "-0.05".
  if (digits.size() <= static_cast<size_t>(decimals))
    digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
  digits.insert(digits.size() - static_cast<size_t>(decimals), 1, '.');
  return negative ? "-" + digits : digits;
}

}  // namespace tallivo
