// SPDX-License-Identifier: GPL-3.0-or-later
#include "XlsReader.h"

#include <freexl.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <string>

#include "SheetCells.h"
#include "XmlPart.h"

namespace tallivo {

namespace {

const char* const Broken = "Le classeur .xls est abîmé ou d'une forme qui ne se lit pas.";

// The bytes in a file of their own, for as long as the object lives.
class TTemporaryFile {
 public:
  explicit TTemporaryFile(std::string_view Bytes) {
    const char* folder = std::getenv("TMPDIR");
    FPath =
        std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/tallivo-xls-XXXXXX";
    const int descriptor = mkstemp(FPath.data());
    if (descriptor < 0)
      throw EWorkbookError("Le classeur .xls n'a pas pu être lu : pas de fichier temporaire.");
    size_t written = 0;
    while (written < Bytes.size()) {
      const ssize_t count = write(descriptor, Bytes.data() + written, Bytes.size() - written);
      if (count <= 0) break;
      written += static_cast<size_t>(count);
    }
    close(descriptor);
    if (written != Bytes.size()) {
      unlink(FPath.c_str());
      throw EWorkbookError("Le classeur .xls n'a pas pu être lu : pas de fichier temporaire.");
    }
  }
  ~TTemporaryFile() { unlink(FPath.c_str()); }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

class THandle {
 public:
  ~THandle() {
    if (FHandle != nullptr) freexl_close(FHandle);
  }
  const void* FHandle = nullptr;
};

double IsoDateSerial(std::string_view Text) {
  if (Text.size() < 10 || Text[4] != '-' || Text[7] != '-') return 0.0;
  int year = 0, month = 0, day = 0;
  std::from_chars(Text.data(), Text.data() + 4, year);
  std::from_chars(Text.data() + 5, Text.data() + 7, month);
  std::from_chars(Text.data() + 8, Text.data() + 10, day);
  return DateSerial(year, month, day);
}

bool ReadCell(const FreeXL_CellValue& Value, TWorkbookCell& Cell) {
  Cell.Text.clear();
  Cell.Number = 0.0;
  switch (Value.type) {
    case FREEXL_CELL_INT:
      Cell.Kind = TWorkbookCellKind::Number;
      Cell.Number = Value.value.int_value;
      return true;
    case FREEXL_CELL_DOUBLE:
      Cell.Kind = TWorkbookCellKind::Number;
      Cell.Number = Value.value.double_value;
      return true;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
      Cell.Number = IsoDateSerial(Value.value.text_value != nullptr ? Value.value.text_value : "");
      if (Cell.Number != 0.0) {
        Cell.Kind = TWorkbookCellKind::Date;
        return true;
      }
      [[fallthrough]];
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_TIME:
      if (Value.value.text_value == nullptr || *Value.value.text_value == '\0') return false;
      Cell.Kind = TWorkbookCellKind::Text;
      Cell.Text = Utf16(Value.value.text_value);
      return true;
    default:
      return false;
  }
}

}  // namespace

TWorkbook ReadXls(std::string_view Bytes, const TWorkbookLimits& Limits) {
  const TTemporaryFile file(Bytes);
  THandle handle;
  if (freexl_open(file.Path().c_str(), &handle.FHandle) != FREEXL_OK) throw EWorkbookError(Broken);
  unsigned int info = 0;
  if (freexl_get_info(handle.FHandle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
      info != FREEXL_BIFF_PLAIN)
    throw EWorkbookError("Le classeur .xls est protégé par un mot de passe : il ne se lit pas.");
  unsigned int sheets = 0;
  if (freexl_get_info(handle.FHandle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
    throw EWorkbookError(Broken);

  TWorkbook book;
  std::size_t counted = 0;
  for (unsigned int index = 0; index < sheets && index <= 0xFFFF; ++index) {
    const auto sheet = static_cast<unsigned short>(index);
    const char* name = nullptr;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_get_worksheet_name(handle.FHandle, sheet, &name) != FREEXL_OK ||
        freexl_select_active_worksheet(handle.FHandle, sheet) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle.FHandle, &rows, &columns) != FREEXL_OK)
      throw EWorkbookError(Broken);
    TSheetCells cells(Limits, counted);
    if (rows > 0 && columns > 0) cells.CheckPlace(rows - 1, columns - 1u);
    for (unsigned int row = 0; row < rows; ++row) {
      for (unsigned short column = 0; column < columns; ++column) {
        FreeXL_CellValue value;
        if (freexl_get_cell_value(handle.FHandle, row, column, &value) != FREEXL_OK) continue;
        TWorkbookCell cell;
        cell.Column = column;
        if (ReadCell(value, cell)) cells.Add(row, std::move(cell));
      }
    }
    book.Sheets.push_back(cells.Finish(Utf16(name != nullptr ? name : "")));
  }
  return book;
}

}  // namespace tallivo
