// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A workbook given to tallivo-cli (.xlsx, .ods, .xls, found from its bytes):
// its amounts read as its sheet's CSV would be, the sheet and the column
// chosen by --feuille and --colonne when the workbook leaves the choice.

#include <optional>
#include <string>

#include "amounts/AmountReader.h"

namespace tallivo::cli {

// std::nullopt when Bytes is no workbook (a text file then): Sheet and
// Column must then be empty, else TUsageError. Otherwise the reading, whose
// faults name the cells ("Feuil1!C12 : …"). Throws TUsageError, exit 2, for
// a workbook refused (broken, hostile, past the bounds), a pick that names
// no sheet or column, or a choice left open: the message lists the choices
// and the option that picks one.
std::optional<TAmountReading> ReadWorkbookInput(const std::string& Bytes, const std::string& Sheet,
                                                const std::string& Column);

}  // namespace tallivo::cli
