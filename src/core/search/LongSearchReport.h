// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A long-list search's result written out as tallivo-cli writes it: result
// lines for people, or one JSON object for programs.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "amounts/FormatSettings.h"
#include "search/LongSearchResult.h"

namespace tallivo {

// UTF-8 lines, each ended by "\n": one per listed match, by MatchLine
// (ExactAmountText.h) with Settings, then "N combinaison(s)" with the exact
// count. When the nearest sums were searched, for each side in turn
// "Plus proche en dessous : S (écart -x)" / "Plus proche au-dessus : S
// (écart +x)" followed by its lines and count the same way, or
// "Plus proche en dessous : aucune somme" when none is reachable. When the
// near combinations were searched, every match line (the exact ones, then
// the near ones) ends with " ; écart : d", d its sum minus the target with
// "+" when above ("écart : -4,56", "écart : 0,00"), and the count line is
// followed by "M combinaison(s) proche(s)". Amounts are the texts searched,
// by position. Never throws but bad_alloc.
std::string LongSearchText(const std::vector<std::string>& Amounts, const TLongSearchResult& Result,
                           const TFormatSettings& Settings);
// The same written to Out as it goes, never held whole.
void WriteLongSearchText(std::ostream& Out, const std::vector<std::string>& Amounts,
                         const TLongSearchResult& Result, const TFormatSettings& Settings);

// One JSON object on one line, ended by "\n", its members in this order:
// "amounts" (the texts searched), "target" (Target as given), "count" (a
// decimal string), "matches" (arrays of 1-based positions), "order" ("size"
// or "positions"), "truncated" (the count is larger than the matches
// listed), and, when the nearest sums were searched, "nearest" with "below"
// and "above", each {"sum", "count", "matches"} or null. When the near
// combinations were searched: "near_count" after "count", "matches" holds
// the exact matches then the near ones, "gaps" after it gives each one's sum
// minus the target ("-4.56", "0.00"), "order" is "positions" when either
// list is, and "truncated" counts both. Never throws but bad_alloc.
std::string LongSearchJson(const std::vector<std::string>& Amounts, const std::string& Target,
                           const TLongSearchResult& Result);
// The same written to Out as it goes, never held whole. AfterAmounts, when
// not empty, is written right after "amounts": the caller's own members as
// JSON text, each after a comma (",\"lines\":[2,4]").
void WriteLongSearchJson(std::ostream& Out, const std::vector<std::string>& Amounts,
                         const std::string& Target, const TLongSearchResult& Result,
                         std::string_view AfterAmounts = {});

// What a reader of the text should also know, as French sentences (UTF-8):
// that only the first matches (or near matches) are listed, that they are
// listed by positions.
// Empty when neither applies.
std::vector<std::string> LongSearchNotes(const TLongSearchResult& Result);

}  // namespace tallivo
