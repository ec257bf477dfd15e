// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Excel 97-2003 workbooks (.xls, BIFF in an OLE2 compound file), through
// libfreexl.

#include <string_view>

#include "workbooks/Workbook.h"

namespace tallivo {

// Reads every worksheet of the .xls held in Bytes. Numbers are the values
// stored (a formula's cached value), cells in a date format are dates, texts
// as the file's code page gives them. libfreexl reads only from a path: the
// bytes go through a private temporary file, removed before returning.
// Throws EWorkbookError for a file libfreexl refuses, one protected by a
// password, or one past Limits.
TWorkbook ReadXls(std::string_view Bytes, const TWorkbookLimits& Limits = {});

}  // namespace tallivo
