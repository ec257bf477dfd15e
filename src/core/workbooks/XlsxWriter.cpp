// SPDX-License-Identifier: GPL-3.0-or-later
#include "workbooks/XlsxWriter.h"

#include <locale.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "amounts/TextEncoding.h"
#include "workbooks/Workbook.h"

namespace tallivo {

namespace {

// "# ##0,00" in a French Calc, "#,##0.00" in an English one, negatives red.
constexpr const char* AmountFormat = "#,##0.00;[Red]-#,##0.00";
constexpr const char* DateFormat = "dd/mm/yyyy";

// Why is a fragment without capital or full stop, set inside the French sentence.
std::string Failure(const std::string& Why) {
  return "Le classeur .xlsx n'a pas pu être écrit : " + Why + ".";
}

// The width a column needs for a cell, in characters.
double CellWidth(const TTableCell& Cell) {
  // XlsxBytes adds a margin of 2 to this. The amount "-1234.56" has 8 characters, so it asks for 8
  // + 2 + 3 = 13.
  switch (Cell.Kind) {
    case TTableCellKind::Text:
      return static_cast<double>(Cell.Text.size());
    case TTableCellKind::Amount:
      // Group separators, two decimals and a sign.
      return static_cast<double>(Cell.Exact.size() + Cell.Exact.size() / 3 + 3);
    case TTableCellKind::Integer:
      return static_cast<double>(Cell.Exact.size());
    case TTableCellKind::Date:
      return 10.0;
    case TTableCellKind::Empty:
      break;
  }
  return 0.0;
}

// Takes exactly "AAAA-MM-JJ". False tells the caller to write the characters as they are.
bool ParseDate(const std::string& Text, lxw_datetime& Date) {
  if (Text.size() != 10 || Text[4] != '-' || Text[7] != '-') return false;
  // Cleared first, so that a field from_chars cannot read stays 0 instead of holding an undefined
  // value.
  Date = {};
  std::from_chars(Text.data(), Text.data() + 4, Date.year);
  std::from_chars(Text.data() + 5, Text.data() + 7, Date.month);
  std::from_chars(Text.data() + 8, Text.data() + 10, Date.day);
  // DateSerial returns 0 for what it does not accept as a date, the same sign the reader relies
  // on.
  return DateSerial(Date.year, Date.month, Date.day) != 0.0;
}

// The nearest double; from_chars, unlike strtod, ignores the locale (a
// window runs under the user's, whose decimal comma would cut "12.5" to 12).
double Number(const std::string& Exact) {
  double value = 0.0;
  std::from_chars(Exact.data(), Exact.data() + Exact.size(), value);
  return value;
}

// Owns one file on disk for as long as the object lives. The destructor removes it on every way
// out of the scope, exceptions included; a copy would remove the same path twice, so copying is
// disabled.
class TTemporaryPath {
 public:
  TTemporaryPath() {
    const char* folder = std::getenv("TMPDIR");
    FPath = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
            "/tallivo-xlsx-XXXXXX";
    // mkstemp creates the file under a name not yet in use and writes that name over the X's,
    // directly in FPath.
    const int descriptor = mkstemp(FPath.data());
    if (descriptor < 0) throw EWorkbookError(Failure("pas de fichier temporaire"));
    // Only the path is needed from here on: libxlsxwriter opens it by name.
    close(descriptor);
  }
  ~TTemporaryPath() { unlink(FPath.c_str()); }
  TTemporaryPath(const TTemporaryPath&) = delete;
  TTemporaryPath& operator=(const TTemporaryPath&) = delete;
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

// libxlsxwriter prints its numbers with printf, which writes the decimal
// comma of a French locale into the XML ("1234,56" is then no number to a
// spreadsheet). The "C" numbers for this thread while it writes.
class TCNumbers {
 public:
  TCNumbers() : FC(newlocale(LC_NUMERIC_MASK, "C", nullptr)) {
    // uselocale changes the calling thread only and returns the locale it replaces, kept for the
    // destructor. If newlocale failed, the thread keeps its locale and the destructor has nothing
    // to undo.
    if (FC != nullptr) FBefore = uselocale(FC);
  }
  ~TCNumbers() {
    if (FC == nullptr) return;
    // The former locale goes back first, because a locale still in use by the thread must not be
    // freed.
    uselocale(FBefore);
    freelocale(FC);
  }
  TCNumbers(const TCNumbers&) = delete;
  TCNumbers& operator=(const TCNumbers&) = delete;

 private:
  locale_t FC;
  locale_t FBefore = nullptr;
};

// Turns a libxlsxwriter error code into the exception callers expect. Inside the try block of
// XlsxBytes, that exception also leads to the workbook being closed.
void Check(lxw_error Error) {
  if (Error != LXW_NO_ERROR) throw EWorkbookError(Failure(lxw_strerror(Error)));
}

}  // namespace

std::string XlsxBytes(const TTable& Table) {
  // Declared before the locale guard and the workbook, so it is destroyed last, after the file has
  // been written and read back.
  const TTemporaryPath file;
  const TCNumbers numbers;
  lxw_workbook* workbook = workbook_new(file.Path().c_str());
  // Thrown outside the try block, since there is no workbook to close yet.
  if (workbook == nullptr) throw EWorkbookError(Failure("libxlsxwriter refuse le fichier"));
  // workbook_close frees the workbook whatever happens: on a fault, close it
  // before throwing.
  try {
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, ToUtf8(Table.Sheet).c_str());
    if (sheet == nullptr) throw EWorkbookError(Failure("nom de feuille refusé"));
    lxw_format* header = workbook_add_format(workbook);
    format_set_bold(header);
    lxw_format* amount = workbook_add_format(workbook);
    format_set_num_format(amount, AmountFormat);
    lxw_format* date = workbook_add_format(workbook);
    format_set_num_format(date, DateFormat);

    // Holds the widest need seen per column, starting with one entry per header and growing when a
    // row has more cells than there are headers.
    std::vector<double> widths(Table.Headers.size(), 0.0);
    for (size_t column = 0; column < Table.Headers.size(); ++column) {
      Check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(column),
                                   ToUtf8(Table.Headers[column]).c_str(), header));
      widths[column] = static_cast<double>(Table.Headers[column].size()) + 2.0;
    }
    for (size_t row = 0; row < Table.Rows.size(); ++row) {
      // Sheet row 0 holds the headers, so Table.Rows[0] goes to row 1.
      const auto at = static_cast<lxw_row_t>(row + 1);
      const std::vector<TTableCell>& cells = Table.Rows[row];
      if (widths.size() < cells.size()) widths.resize(cells.size(), 0.0);
      for (size_t column = 0; column < cells.size(); ++column) {
        const TTableCell& cell = cells[column];
        const auto col = static_cast<lxw_col_t>(column);
        // Under the header "Montant" (7 + 2 = 9), the amount "-1234.56" raises the width to 13 + 2
        // = 15.
        widths[column] = std::max(widths[column], CellWidth(cell) + 2.0);
        lxw_datetime day;
        switch (cell.Kind) {
          case TTableCellKind::Empty:
            break;
          case TTableCellKind::Text:
            if (!cell.Text.empty())
              Check(worksheet_write_string(sheet, at, col, ToUtf8(cell.Text).c_str(), nullptr));
            break;
          case TTableCellKind::Integer:
          case TTableCellKind::Amount:
            Check(worksheet_write_number(sheet, at, col, Number(cell.Exact),
                                         cell.Kind == TTableCellKind::Amount ? amount : nullptr));
            break;
          case TTableCellKind::Date:
            // A date that does not parse is written as its own characters, so the value still
            // shows in the sheet.
            if (ParseDate(cell.Exact, day))
              Check(worksheet_write_datetime(sheet, at, col, &day, date));
            else
              Check(worksheet_write_string(sheet, at, col, cell.Exact.c_str(), nullptr));
            break;
        }
      }
    }
    // Set once all rows are known, and capped at 60 so that one long text does not stretch its
    // column without end.
    for (size_t column = 0; column < widths.size(); ++column)
      Check(worksheet_set_column(sheet, static_cast<lxw_col_t>(column),
                                 static_cast<lxw_col_t>(column), std::min(widths[column], 60.0),
                                 nullptr));
    worksheet_freeze_panes(sheet, 1, 0);
  } catch (...) {
    // The result is not checked here: the exception already under way is the one to report.
    workbook_close(workbook);
    throw;
  }
  // Closing is what writes the file, so it comes before the reading and while the "C" numbers
  // still hold. It stays outside the try block because the catch would close the workbook, already
  // freed, a second time.
  Check(workbook_close(workbook));
  std::ifstream in(file.Path(), std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A file that does not open sets the fail bit without the end-of-file one, and throws here.
  if (!in && !in.eof()) throw EWorkbookError(Failure("le fichier temporaire ne se relit pas"));
  return bytes;
}

}  // namespace tallivo
