// SPDX-License-Identifier: GPL-3.0-or-later
#include "amounts/ExactAmountText.h"

#include <algorithm>

namespace tallivo {

// Formats exact decimal strings for display by copying characters and never converting them to a
// number, so nothing is rounded. ExactAmountText splits the text at the point, trims zeros on both
// sides and groups the integer part; MatchLine joins several of its results into one sum line.
std::u16string ExactAmountText(std::string_view Exact, const TFormatSettings& Settings) {
  bool negative = false;
  if (!Exact.empty() && Exact.front() == '-') {
    negative = true;
    Exact.remove_prefix(1);
  }
  const auto point = Exact.find('.');
  std::string_view whole = Exact.substr(0, point);
  std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : Exact.substr(point + 1);
  while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
  while (fraction.size() > 2 && fraction.back() == '0') fraction.remove_suffix(1);
  if (whole.empty()) whole = "0";
  const bool zero = whole == "0" &&
                    std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; });

  std::u16string out;
  if (negative && !zero) out += u'-';
  for (size_t i = 0; i < whole.size(); ++i) {
    // whole.size() - i is the number of digits still to write: for "1234" it is 3 at i = 1, so the
    // separator goes before the 2.
    if (i > 0 && (whole.size() - i) % 3 == 0 && Settings.ThousandSeparator != u'\0')
      out += Settings.ThousandSeparator;
    out += static_cast<char16_t>(whole[i]);
  }
  out += Settings.DecimalSeparator;
  for (char c : fraction) out += static_cast<char16_t>(c);
  // Pads to two decimals: "5" gets one zero, an empty fraction two.
  out.append(fraction.size() < 2 ? 2 - fraction.size() : 0, u'0');
  return out;
}

// Each position has to be a valid index into Amounts.
std::u16string MatchLine(const std::vector<std::string>& Amounts, const std::vector<int>& Positions,
                         std::string_view Sum, const TFormatSettings& Settings) {
  std::u16string line;
  for (size_t i = 0; i < Positions.size(); ++i) {
    if (i > 0) line += u" + ";
    line += ExactAmountText(Amounts[static_cast<size_t>(Positions[i])], Settings);
  }
  line += u" = ";
  line += ExactAmountText(Sum, Settings);
  return line;
}

}  // namespace tallivo
