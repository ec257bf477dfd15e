// SPDX-License-Identifier: GPL-3.0-or-later
#include "bank/StatementWorkbook.h"

#include <cstdint>
#include <optional>

#include "amounts/TextEncoding.h"
#include "bank/StatementCsv.h"
#include "workbooks/WorkbookRead.h"

namespace tallivo {

namespace {

// Cells a sheet's rows make once the blank cells between filled ones are
// counted: the bound on the work of reading a sheet spread very wide, as the
// workbook's amounts reader has it.
constexpr std::size_t MostSpreadCells = 16'000'000;

std::string QuotedList(const std::vector<std::string>& Names) {
  std::string list;
  for (const auto& name : Names) list += (list.empty() ? "« " : ", « ") + name + " »";
  return list;
}

std::string ChoiceText(const std::vector<std::string>& Sheets) {
  return "plusieurs feuilles du classeur ressemblent à un relevé : " + QuotedList(Sheets) +
         " ; choisissez-en une.";
}

// A workbook reader's sentence ("Le classeur est abîmé : …") as it reads
// after a file's name.
std::string AfterColon(std::string Message) {
  if (!Message.empty() && Message[0] >= 'A' && Message[0] <= 'Z')
    Message[0] = static_cast<char>(Message[0] - 'A' + 'a');
  return Message;
}

const char* FormName(TWorkbookForm Form) {
  switch (Form) {
    case TWorkbookForm::Xlsx:
      return "xlsx";
    case TWorkbookForm::Ods:
      return "ods";
    case TWorkbookForm::Xls:
      return "xls";
    case TWorkbookForm::None:
      break;
  }
  return "";
}

// The sheet's rows as CSV records: every cell up to the row's last filled
// one, blanks between; Line the row's number. Rows past LastLine end the pass.
TNextTableRecord RowsOf(const TWorkbookSheet& Sheet, std::size_t LastLine, bool& TooWide) {
  return [&Sheet, LastLine, &TooWide, at = std::size_t{0},
          spread = std::size_t{0}](TCsvRecord& Record) mutable {
    if (at == Sheet.Rows.size() || Sheet.Rows[at].Row >= LastLine) return false;
    const TWorkbookRow& row = Sheet.Rows[at++];
    const std::size_t width = static_cast<std::size_t>(row.Cells.back().Column) + 1;
    spread += width;
    if (spread > MostSpreadCells) {
      TooWide = true;
      return false;
    }
    for (std::u16string& cell : Record.Cells) cell.clear();
    Record.Cells.resize(width);
    for (const TWorkbookCell& cell : row.Cells) Record.Cells[cell.Column] = CellText(cell);
    Record.Line = static_cast<std::size_t>(row.Row) + 1;
    Record.UnclosedQuote = false;
    return true;
  };
}

bool LooksLikeStatement(const TWorkbookSheet& Sheet) {
  bool tooWide = false;
  return HasStatementHeader([&](std::size_t LastLine) { return RowsOf(Sheet, LastLine, tooWide); });
}

// A number cell in the General format shows "25000" where the bank's CSV
// writes "25000,00": the same money, given to the cent as the CSV gives it.
void ToCents(TFecDecimal& Value) {
  for (; Value.Scale < 2; ++Value.Scale) Value.Mantissa *= 10;
}

void ToCents(TBankStatement& Statement) {
  for (auto* balance : {&Statement.Opening, &Statement.Closing})
    if (*balance) ToCents((*balance)->Amount);
  for (TBankTransaction& transaction : Statement.Transactions) {
    ToCents(transaction.Amount);
    for (TFecDecimal& detail : transaction.Details) ToCents(detail);
  }
}

TBankStatement ReadSheet(const TWorkbookSheet& Sheet, const std::string& Name) {
  bool tooWide = false;
  TBankStatement statement;
  try {
    statement =
        ReadStatementTable([&](std::size_t LastLine) { return RowsOf(Sheet, LastLine, tooWide); });
  } catch (const EBankStatementError& e) {
    if (tooWide)
      throw EBankStatementError(0, "", "la feuille est trop étendue pour être lue.", Name);
    throw EBankStatementError(e.Line(), e.Field(), e.Message(), Name);
  }
  if (tooWide) throw EBankStatementError(0, "", "la feuille est trop étendue pour être lue.", Name);
  ToCents(statement);
  return statement;
}

}  // namespace

EStatementSheetChoice::EStatementSheetChoice(std::vector<std::string> Sheets)
    : EBankStatementError(0, "", ChoiceText(Sheets)), FSheets(std::move(Sheets)) {}

bool LooksLikeWorkbookStatement(std::string_view Bytes) {
  return LooksLikeWorkbook(Bytes);
}

TBankStatement ReadWorkbookStatement(std::string_view Bytes, const std::string& Sheet) {
  TWorkbook book;
  try {
    book = ReadWorkbook(Bytes);
  } catch (const EWorkbookError& e) {
    throw EBankStatementError(0, "", AfterColon(e.what()));
  }
  std::vector<std::string> names, filled, statements;
  std::optional<std::size_t> chosen;
  for (std::size_t i = 0; i < book.Sheets.size(); ++i) {
    const TWorkbookSheet& sheet = book.Sheets[i];
    names.push_back(ToUtf8(sheet.Name));
    if (!Sheet.empty()) {
      if (names.back() == Sheet && !chosen) chosen = i;
      continue;
    }
    if (sheet.Rows.empty()) continue;
    filled.push_back(names.back());
    if (LooksLikeStatement(sheet)) {
      statements.push_back(names.back());
      chosen = i;
    }
  }
  if (!Sheet.empty() && !chosen)
    throw EBankStatementError(
        0, "",
        "le classeur n'a pas de feuille « " + Sheet + " » (feuilles : " + QuotedList(names) + ").");
  if (Sheet.empty()) {
    if (statements.size() > 1) throw EStatementSheetChoice(statements);
    if (statements.empty()) {
      if (filled.size() > 1)
        throw EBankStatementError(
            0, "",
            "aucune feuille du classeur ne ressemble à un relevé (une ligne d'en-tête « Date » "
            "avec « Montant », ou « Débit » et « Crédit », dans ses 30 premières lignes) : "
            "feuilles " +
                QuotedList(filled) + ".");
      if (filled.empty()) throw EBankStatementError(0, "", "le classeur est vide.");
      for (std::size_t i = 0; i < book.Sheets.size(); ++i)
        if (!book.Sheets[i].Rows.empty()) chosen = i;
    }
  }
  TBankStatement statement = ReadSheet(book.Sheets[*chosen], names[*chosen]);
  statement.Workbook = FormName(WorkbookFormOf(Bytes));
  statement.Sheet = names[*chosen];
  return statement;
}

}  // namespace tallivo
