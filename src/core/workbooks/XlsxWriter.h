// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A table written as an .xlsx workbook by libxlsxwriter: one sheet, the
// header bold and frozen, amounts as numbers in the "# ##0,00" format with
// negatives in red, dates as dates, columns wide enough for their cells.

#include <string>
#include <vector>

namespace tallivo {

enum class TTableCellKind {
  Empty,
  Text,     // Text, always written as a string, never as a formula
  Integer,  // Exact holds its digits ("12")
  Amount,   // Exact holds the exact decimal ("-1234.56")
  Date,     // Exact holds "AAAA-MM-JJ"
};

struct TTableCell {
  TTableCellKind Kind = TTableCellKind::Empty;
  std::u16string Text;
  std::string Exact;
};

struct TTable {
  std::u16string Sheet;  // the sheet's name, 31 characters at most
  std::vector<std::u16string> Headers;
  std::vector<std::vector<TTableCell>> Rows;
};

// The .xlsx file's bytes. libxlsxwriter writes only to a path: the file is
// made in a private temporary file, read back and removed. A text that begins
// like a formula ("=…") is written as a string and stays one. Amounts whose
// exact decimal has more than 15 significant digits are rounded to the
// nearest double, as a spreadsheet holds them. Throws EWorkbookError (French)
// when the file cannot be made.
std::string XlsxBytes(const TTable& Table);

}  // namespace tallivo
