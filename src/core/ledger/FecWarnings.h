// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a FEC that was read still says to check: its entries that do not
// balance, written for people.

#include <string>
#include <vector>

#include "amounts/FormatSettings.h"
#include "ledger/FecFile.h"

namespace tallivo {

// "3 écritures ne s'équilibrent pas : VT00012 (écart 1 234,56), VT00013
// (écart -80,00), VT00020 (écart 5,00). Le fichier est peut-être incomplet."
// Each entry is named by its EcritureNum, with its Debit − Credit written as
// the results write amounts (ExactAmountText with Settings); past the tenth,
// "…" stands for the rest. "" when every entry balances. Never throws but
// bad_alloc.
std::u16string UnbalancedWarning(const std::vector<TFecUnbalanced>& Unbalanced,
                                 const TFormatSettings& Settings);

// The file's warnings (none, or the one above), in UTF-8, for a command line
// and its JSON.
std::vector<std::string> FecWarnings(const TFecFile& File, const TFormatSettings& Settings);

}  // namespace tallivo
