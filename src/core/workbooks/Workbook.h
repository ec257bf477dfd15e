// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A workbook as its readers hand it over: named sheets of cells, each cell a
// text, a number, a date or nothing. Only the cells that hold something are
// kept, so a sheet of a million empty rows costs nothing.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tallivo {

// A workbook that cannot be read: a broken or hostile file, or one past the
// bounds below. what() is French, in UTF-8.
class EWorkbookError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a reader accepts at most. Past any of them the whole workbook is
// refused with EWorkbookError; nothing is read from it.
struct TWorkbookLimits {
  // Bytes inflated from a zip, every entry read counted: the entries are
  // read through a buffer of this size, whatever size they declare.
  std::size_t InflatedBytes = 200u << 20;
  // XML tags (each "<", closing ones too) in one part, which bounds the
  // memory its tree takes: a million cells of inline text need six million.
  std::size_t XmlElements = 6'000'000;
  // Cells that hold something, over all sheets.
  std::size_t Cells = 1'000'000;
  // The largest sheet spreadsheets make (1-based row and column numbers).
  std::uint32_t Rows = 1'048'576;
  std::uint32_t Columns = 16'384;
};

enum class TWorkbookCellKind { Text, Number, Date };

struct TWorkbookCell {
  std::uint32_t Column = 0;  // 0-based
  TWorkbookCellKind Kind = TWorkbookCellKind::Text;
  std::u16string Text;  // Text: the cell's text
  double Number = 0.0;  // Number: the value; Date: the day as a serial (1 is 1900-01-01)
  // Number: the decimals its number format always shows ("0.00", "# ##0,00 €":
  // 2), so that 0,1 + 0,2 in such a cell reads "0.30" as the sheet shows it.
  std::uint8_t Decimals = 0;
  friend bool operator==(const TWorkbookCell&, const TWorkbookCell&) = default;
};

struct TWorkbookRow {
  std::uint32_t Row = 0;             // 0-based
  std::vector<TWorkbookCell> Cells;  // by column, none empty
};

struct TWorkbookSheet {
  std::u16string Name;
  std::vector<TWorkbookRow> Rows;  // by row, none empty
};

struct TWorkbook {
  std::vector<TWorkbookSheet> Sheets;  // in the workbook's order
};

// "A", "Z", "AA", … for a 0-based column.
std::u16string ColumnLetters(std::uint32_t Column);

// The 0-based column of letters such as "C" or "ab"; -1 when Letters is no
// column name.
std::int64_t ColumnOfLetters(std::u16string_view Letters);

// A cell's name as a spreadsheet writes it: "Feuil1!C12"; a sheet name with
// anything but letters, digits and "_" in quotes ("'Mes comptes'!C12").
std::u16string CellName(std::u16string_view Sheet, std::uint32_t Row, std::uint32_t Column);

// A number as a spreadsheet shows it at full precision: rounded to 15
// significant digits, in plain decimal notation with "." and without
// trailing zeros ("0.3" for 0.1 + 0.2, "1234.5", "-0.000001", "1e20" as
// "100000000000000000000"). A zero is "0"; NaN and infinities give "".
std::string NumberText(double Value);

// A serial day as "JJ/MM/AAAA" in the 1900 system spreadsheets use (serial
// 1 is 01/01/1900, 60 the 29/02/1900 the system counts; the time of day is
// dropped). "" for a serial below 1 or past 31/12/9999.
std::u16string SerialDateText(double Serial);

// A day as its serial; 0 for a day out of the range above.
double DateSerial(int Year, int Month, int Day);

// The text a cell shows when its sheet is written as CSV: Text as it is,
// Number by NumberText with zeros added up to its Decimals (never a digit
// taken off: "1234.5678" stays so under "0.00"), Date by SerialDateText.
std::u16string CellText(const TWorkbookCell& Cell);

}  // namespace tallivo
