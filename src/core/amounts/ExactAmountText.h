// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exact amounts written for people: the result lines of the long-list search,
// shared by tallivo-cli and the window.

#include <string>
#include <string_view>
#include <vector>

#include "amounts/FormatSettings.h"

namespace tallivo {

// Writes an exact decimal text ("-1234.5", "007.125", as TExactAmounts reads
// them) as the amount text format does, but exactly: "-" when negative and not
// zero, the integer part without leading zeros and grouped by threes with
// Settings.ThousandSeparator (none when NUL), Settings.DecimalSeparator and
// every decimal written, trailing zeros dropped down to two ("1 234,50",
// "0,125"). Does not check the text; never throws but bad_alloc.
std::u16string ExactAmountText(std::string_view Exact, const TFormatSettings& Settings);

// "a + b + c = t": the amounts at Positions (0-based) and then Sum, each by
// ExactAmountText, as the window's result lines join them.
std::u16string MatchLine(const std::vector<std::string>& Amounts, const std::vector<int>& Positions,
                         std::string_view Sum, const TFormatSettings& Settings);

}  // namespace tallivo
