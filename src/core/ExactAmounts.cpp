/*
 * Converts decimal texts to integers at one common number of decimals, so that sums can be
 * compared exactly, and writes such integers back as text. The constructor first splits every
 * text, because the scale is the largest number of decimals among them, and only then scales the
 * values. A text that is malformed or too large is refused with ELongSearchRefused.
 */
#include "ExactAmounts.h"

#include <algorithm>
#include <cstdlib>

#include "LongSearchResult.h"

namespace tallivo {

namespace {

// A decimal text split into its significant digits and decimals.
struct TDecimalText {
  bool Negative = false;
  std::string Digits;  // integer then fraction digits, no leading zero
  int Decimals = 0;    // digits after the point, trailing zeros dropped
};

std::string Quoted(std::string_view Text) {
  return "« " + std::string(Text) + " »";
}

// Accepts an optional minus, digits and at most one point, with a digit on at least one side:
// "-0.050" gives Negative, Digits "5" and Decimals 2.
TDecimalText Split(std::string_view Text) {
  TDecimalText out;
  std::string_view rest = Text;
  if (!rest.empty() && rest.front() == '-') {
    out.Negative = true;
    rest.remove_prefix(1);
  }
  // A second point stays in the fraction, where the digit test refuses it.
  const auto point = rest.find('.');
  std::string_view whole = rest.substr(0, point);
  std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : rest.substr(point + 1);
  const auto isDigits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (whole.size() + fraction.size() == 0 || !isDigits(whole) || !isDigits(fraction))
    throw ELongSearchRefused(Quoted(Text) + " n'est pas un montant.");
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  out.Decimals = static_cast<int>(fraction.size());
  out.Digits = std::string(whole) + std::string(fraction);
  // When there are only zeros, the search gives npos and the whole string is erased, so zero is
  // held as empty Digits.
  out.Digits.erase(0, std::min(out.Digits.find_first_not_of('0'), out.Digits.size()));
  return out;
}

// Digits * 10^Shift when it is at most Limit.
bool Scaled(const std::string& Digits, int Shift, int64_t Limit, int64_t& Out) {
  // Zero fits at any shift, so it skips the length test.
  if (Digits.empty()) {
    Out = 0;
    return true;
  }
  // At most 19 digits after shifting keeps the value below 10^19, which uint64_t can hold; the
  // comparison with Limit then decides. Shift must not be negative.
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

TExactAmounts::TExactAmounts(const std::vector<std::string>& Amounts, std::string_view Target,
                             std::optional<std::string_view> Tolerance) {
  std::vector<TDecimalText> split;
  split.reserve(Amounts.size() + 2);
  for (const auto& a : Amounts) split.push_back(Split(a));
  split.push_back(Split(Target));
  if (Tolerance) {
    split.push_back(Split(*Tolerance));
    // "-0" passes, as its Digits are empty.
    if (split.back().Negative && !split.back().Digits.empty())
      throw ELongSearchRefused("L'écart toléré " + Quoted(*Tolerance) +
                               " ne peut pas être négatif.");
  }
  // For "12.5" and "3" the scale is 1, and the values become 125 and 30.
  for (const auto& s : split) FScale = std::max(FScale, s.Decimals);

  int64_t total = 0;
  FValues.reserve(Amounts.size());
  for (size_t i = 0; i < split.size(); ++i) {
    const std::string_view text = i < Amounts.size()    ? std::string_view(Amounts[i])
                                  : i == Amounts.size() ? Target
                                                        : *Tolerance;
    int64_t magnitude = 0;
    if (!Scaled(split[i].Digits, FScale - split[i].Decimals, MaxTotal, magnitude))
      throw ELongSearchRefused("Le montant " + Quoted(text) + " n'a pas de forme exacte à " +
                               ScaleName(FScale) + " : il a trop de chiffres.");
    // Magnitudes are added, the target and tolerance included, so that no sum of chosen amounts,
    // nor its distance from the target, exceeds MaxTotal whatever the signs.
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

// Shows at least two decimals. At scale 1, 125 is padded to "1250" and gives "12.50"; at scale 3,
// -7 is filled to "0007" and gives "-0.007".
std::string TExactAmounts::Text(int64_t Scaled) const {
  const int decimals = std::max(FScale, 2);
  const bool negative = Scaled < 0;
  // The magnitude of int64's minimum does not fit int64; sums stay far from it.
  std::string digits =
      std::to_string(negative ? -static_cast<uint64_t>(Scaled) : static_cast<uint64_t>(Scaled));
  digits.append(static_cast<size_t>(decimals - FScale), '0');
  if (digits.size() <= static_cast<size_t>(decimals))
    digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
  digits.insert(digits.size() - static_cast<size_t>(decimals), 1, '.');
  return negative ? "-" + digits : digits;
}

}  // namespace tallivo
