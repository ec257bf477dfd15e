// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// OpenDocument spreadsheets (.ods, as LibreOffice Calc saves them).

#include <string_view>

#include "workbooks/Workbook.h"

namespace tallivo {

// Reads every table of the .ods held in Bytes, in the document's order.
// Float, currency and percentage cells are numbers (a formula's value as the
// file stores it), date cells dates, booleans "VRAI" / "FAUX", other cells
// their paragraphs' text (lines joined by "\n"). Repeated rows and cells are
// spread out, those that hold nothing at no cost. Throws EWorkbookError for a
// broken or hostile file or one past Limits.
TWorkbook ReadOds(std::string_view Bytes, const TWorkbookLimits& Limits = {});

}  // namespace tallivo
