// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Office Open XML workbooks (.xlsx, as Excel and LibreOffice save them).

#include <string_view>

#include "workbooks/Workbook.h"

namespace tallivo {

// Reads every worksheet of the .xlsx held in Bytes, in the workbook's order.
// Numbers are the values stored (a formula's cached value; none cached, the
// cell is empty), cells whose number format shows a date are dates (the 1904
// system converted to the 1900 one), shared and inline strings are texts,
// booleans "VRAI" / "FAUX", errors their code ("#DIV/0!"). Throws
// EWorkbookError for a broken or hostile file or one past Limits.
TWorkbook ReadXlsx(std::string_view Bytes, const TWorkbookLimits& Limits = {});

}  // namespace tallivo
