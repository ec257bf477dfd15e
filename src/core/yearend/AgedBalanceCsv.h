// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The aged balance as a CSV file a spreadsheet opens with its amounts as
// numbers.

#include <string>

#include "amounts/FormatSettings.h"
#include "yearend/AgedBalance.h"

namespace tallivo {

// UTF-8 with a BOM, CRLF line ends, ";" between cells when Settings'
// decimal separator is "," (else ","). A heading row "Compte;Libellé;Solde;
// 0-30 j;31-60 j;61-90 j;91-180 j;> 180 j", then for each side that has
// accounts its accounts and a total row ("Total clients", "Total
// fournisseurs", "Total autres comptes"), and "Total général" last. Amounts
// exact, with Settings' decimal separator and no grouping; keys and labels
// guarded as text cells (GuardedTextCell) and quoted when they hold the
// separator, a quote or a line end. Never throws but bad_alloc.
std::string AgedBalanceCsv(const TAgedBalance& Balance, const TFormatSettings& Settings);

// "Clients", "Fournisseurs", "Autres comptes", and the totals' names.
std::u16string AgedSideName(TAgedSide Side);
std::u16string AgedSideTotalName(TAgedSide Side);

// The buckets as people read them: "0-30 j", "31-60 j", "61-90 j", "91-180 j",
// "> 180 j".
std::u16string AgedBucketTitle(std::size_t Bucket);

}  // namespace tallivo
