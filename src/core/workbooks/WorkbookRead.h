// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A workbook's form found from its content, whatever its name says, and the
// reader of that form.

#include <string_view>

#include "workbooks/Workbook.h"

namespace tallivo {

enum class TWorkbookForm {
  None,  // not a workbook (a text file, say)
  Xlsx,  // a zip with xl/workbook.xml
  Ods,   // a zip whose "mimetype" entry is the OpenDocument spreadsheet's
  Xls,   // an OLE2 compound file (D0 CF 11 E0 A1 B1 1A E1)
};

// The form of the bytes. A zip that is neither .xlsx nor .ods is None, as is
// a zip that does not open. Never throws but bad_alloc.
TWorkbookForm WorkbookFormOf(std::string_view Bytes);

// Whether the bytes start like a zip or an OLE2 file: a file that is no text,
// so that a workbook whose zip is broken is refused as a broken workbook
// rather than read as text.
bool LooksLikeWorkbook(std::string_view Bytes);

// Reads the bytes with the reader of their form. Throws EWorkbookError when
// the form is None or the reader refuses the file.
TWorkbook ReadWorkbook(std::string_view Bytes, const TWorkbookLimits& Limits = {});

}  // namespace tallivo
