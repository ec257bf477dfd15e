// SPDX-License-Identifier: GPL-3.0-or-later
#include "lettering/AutoLineValues.h"

#include <chrono>
#include <stdexcept>

namespace tallivo {

namespace {

// Bounds the sum of all magnitudes, not just one amount, so any subset of the lines, of either
// sign, adds up within int64_t.
constexpr int64_t MaxMagnitudes = int64_t{1} << 62;

// "-1200.5" is held as Negative, Digits "12005" and Decimals 1; the digits stay text until the
// common scale is known.
struct TParts {
  bool Negative = false;
  std::string Digits;  // integer digits then fraction digits
  int Decimals = 0;
};

// Accepts an optional minus, an integer part and an optional fraction, and nothing else: no plus
// sign, space, comma or exponent. What opens the error message.
TParts Split(const std::string& Text, const char* What) {
  const auto refuse = [&] {
    throw std::invalid_argument(std::string(What) + " « " + Text +
                                " » n'est pas un montant décimal exact (« -1200.00 »).");
  };
  TParts parts;
  std::size_t i = 0;
  if (i < Text.size() && Text[i] == '-') {
    parts.Negative = true;
    ++i;
  }
  const std::size_t intStart = i;
  while (i < Text.size() && Text[i] >= '0' && Text[i] <= '9') ++i;
  const std::size_t intDigits = i - intStart;
  // An integer part is required and takes no leading zero: "0.50" passes, ".50" and "007" are
  // refused.
  if (intDigits == 0 || (intDigits > 1 && Text[intStart] == '0')) refuse();
  parts.Digits = Text.substr(intStart, intDigits);
  if (i < Text.size()) {
    if (Text[i] != '.') refuse();
    const std::size_t fracStart = ++i;
    while (i < Text.size() && Text[i] >= '0' && Text[i] <= '9') ++i;
    // Refuses a point with no digit after it ("12.") and anything that follows the fraction
    // ("12.50 ").
    if (i == fracStart || i != Text.size()) refuse();
    parts.Digits += Text.substr(fracStart);
    parts.Decimals = static_cast<int>(i - fracStart);
  }
  return parts;
}

// Parts * 10^(Scale - Decimals), or throws when beyond Limit.
int64_t Scaled(const TParts& Parts, int Scale, const std::string& Text) {
  // Wider than the result because a step may pass the bound before it is tested. Testing after
  // every digit keeps even a very long text from overflowing this type too.
  __int128 value = 0;
  const auto tooLarge = [&] {
    throw std::invalid_argument("Le montant « " + Text +
                                " » est trop grand pour être additionné exactement.");
  };
  for (char c : Parts.Digits) {
    value = value * 10 + (c - '0');
    if (value > MaxMagnitudes) tooLarge();
  }
  // Pads up to the common scale: "12.5" at scale 2 goes from 125 to 1250. Scale must be at least
  // Parts.Decimals, as nothing here drops digits.
  for (int k = Parts.Decimals; k < Scale; ++k) {
    value *= 10;
    if (value > MaxMagnitudes) tooLarge();
  }
  const auto magnitude = static_cast<int64_t>(value);
  return Parts.Negative ? -magnitude : magnitude;
}

}  // namespace

TAutoValues ReadAutoValues(const std::vector<TAutoLine>& Lines, const std::string& Tolerance) {
  TAutoValues values;
  std::vector<TParts> parts;
  parts.reserve(Lines.size());
  for (const TAutoLine& line : Lines) {
    // Every amount is parsed before any is scaled, since the last line or the tolerance may still
    // raise the scale.
    parts.push_back(Split(line.Amount, "Le montant"));
    values.Scale = std::max(values.Scale, parts.back().Decimals);
  }
  const TParts tolerance = Split(Tolerance, "L'écart toléré");
  // A minus sign before zeros only ("-0.00") is accepted as zero.
  if (tolerance.Negative && tolerance.Digits.find_first_not_of('0') != std::string::npos)
    throw std::invalid_argument("L'écart toléré « " + Tolerance + " » est négatif.");
  values.Scale = std::max(values.Scale, tolerance.Decimals);
  __int128 total = 0;
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    try {
      values.Amounts.push_back(Scaled(parts[i], values.Scale, Lines[i].Amount));
    } catch (const std::invalid_argument& e) {
      // Adds the line number that Scaled does not know. An amount that fits with its own decimals
      // can still fail here when another line's longer fraction raises the scale.
      throw EAutoAmountRefused(e.what(), Lines[i].Line);
    }
    // Magnitudes are added, not signed amounts, so that opposite signs cannot hide a large total.
    // The sum needs the wider type: two amounts of 2^62 already make 2^63, one past int64_t.
    total += values.Amounts.back() < 0 ? -values.Amounts.back() : values.Amounts.back();
    if (total > MaxMagnitudes)
      throw EAutoAmountRefused("Les montants sont trop grands pour être additionnés exactement.",
                               Lines[i].Line);
  }
  values.Tolerance = Scaled(tolerance, values.Scale, Tolerance);
  if (values.Tolerance < 0) values.Tolerance = -values.Tolerance;

  std::size_t dated = 0;
  for (const TAutoLine& line : Lines) dated += !line.Date.empty();
  // Dates are all or none: an undated line among dated ones would otherwise stand at day 0,
  // 1970-01-01.
  if (dated != 0 && dated != Lines.size())
    throw std::invalid_argument("Certaines lignes ont une date et d'autres non.");
  values.HasDates = dated != 0;
  values.Days.reserve(Lines.size());
  for (const TAutoLine& line : Lines)
    values.Days.push_back(values.HasDates ? AutoDayOf(line.Date) : 0);
  values.PieceRefs.reserve(Lines.size());
  values.Labels.reserve(Lines.size());
  for (const TAutoLine& line : Lines) {
    values.PieceRefs.push_back(line.PieceRef);
    values.Labels.push_back(line.Label);
    values.Journals.push_back(line.Journal);
  }
  return values;
}

int32_t AutoDayOf(const std::string& Date) {
  const auto refuse = [&] {
    throw std::invalid_argument("La date « " + Date + " » n'est pas une date AAAAMMJJ.");
  };
  // Exactly eight ASCII digits, so the conversions below cannot throw an error of their own.
  if (Date.size() != 8 || Date.find_first_not_of("0123456789") != std::string::npos) refuse();
  const int y = std::stoi(Date.substr(0, 4));
  const auto m = static_cast<unsigned>(std::stoi(Date.substr(4, 2)));
  const auto d = static_cast<unsigned>(std::stoi(Date.substr(6, 2)));
  const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{m},
                                        std::chrono::day{d}};
  // The calendar check refuses dates such as 20230229 or month 13, which the digit test lets
  // through.
  if (!ymd.ok()) refuse();
  return static_cast<int32_t>(std::chrono::sys_days(ymd).time_since_epoch().count());
}

std::string AutoAmountText(int64_t Scaled, int Scale) {
  const bool negative = Scaled < 0;
  // Negated as unsigned because the lowest int64_t has no positive counterpart.
  const uint64_t magnitude =
      negative ? uint64_t{0} - static_cast<uint64_t>(Scaled) : static_cast<uint64_t>(Scaled);
  std::string digits = std::to_string(magnitude);
  const auto scale = static_cast<std::size_t>(Scale);
  // Pads so that at least one digit stands before the point: 5 at scale 2 becomes "005", then
  // "0.05".
  if (digits.size() <= scale) digits.insert(0, scale + 1 - digits.size(), '0');
  std::string out = negative ? "-" : "";
  out += digits.substr(0, digits.size() - scale);
  if (scale > 0) out += "." + digits.substr(digits.size() - scale);
  return out;
}

}  // namespace tallivo
