// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results memo's lines for the long-list search: what the window writes
// after "Rechercher parmi les N montants" and "Afficher les sommes les plus
// proches". Each combination line is the one tallivo-cli writes (MatchLine);
// nothing here reads a number.

#include <QStringList>
#include <string>
#include <vector>

#include "amounts/FormatSettings.h"
#include "search/LongSearchResult.h"

namespace tallivo {

// "N combinaison(s) sur M montants", with " (les K premières)" when only K
// of them are listed, then one line per listed combination. Then
// the no-solution notice when none matches, or a notice when they are listed by
// positions rather than fewest amounts first. Amounts are the texts
// searched. A stopped search gives "Information - Recherche interrompue"
// alone.
QStringList ExtendedSearchLines(const std::vector<std::string>& Amounts,
                                const TLongSearchResult& Result, const TFormatSettings& Settings);

// What "Afficher les sommes les plus proches" appends: "Plus proche en
// dessous : S (écart -x)" with its combinations and their count, then
// "Plus proche au-dessus : S (écart +x)" likewise, as tallivo-cli writes them.
// When the exact search finds combinations after all (the 20-amount run
// matches in 32-bit arithmetic), those instead, with their count. Empty for
// a stopped search.
QStringList NearestSumsLines(const std::vector<std::string>& Amounts,
                             const TLongSearchResult& Result, const TFormatSettings& Settings);

// What "Avec un écart toléré…" appends: "Écart toléré : T", then each
// combination within Tolerance of the sum but not on it, by distance, its
// line ending with its gap as tallivo-cli writes it, and "M combinaison(s)
// proche(s)". When the exact search finds combinations after all (the
// 20-amount run matches in 32-bit arithmetic), those first, with their count.
// Tolerance is an exact decimal text. Empty for a stopped search.
QStringList NearMatchesLines(const std::vector<std::string>& Amounts, const std::string& Tolerance,
                             const TLongSearchResult& Result, const TFormatSettings& Settings);

}  // namespace tallivo
