// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A bank statement exported as a workbook (.xlsx, .ods or .xls, found from its
// content): one sheet read as its CSV would be (StatementCsv.h), with the same
// header rules and the same refusals. Each row is a line numbered as the sheet
// numbers it; a numeric cell reads as the number it shows at 15 significant
// digits (NumberText, never the binary value's artefacts), a date cell as its
// day, a text cell as its text ("1 234,56 €", "02/10/2025"). Amounts are
// given to the cent at least ("25000" in a General cell is 25000.00).
//
// The sheet read: the one asked for; else the workbook's only sheet holding
// something; else the only one with a header line among its first 30 rows.

#include <string>
#include <string_view>
#include <vector>

#include "bank/BankStatement.h"

namespace tallivo {

// Several sheets look like statements and none was asked for. what():
// "plusieurs feuilles du classeur ressemblent à un relevé : « Octobre »,
// « Novembre » ; choisissez-en une."
class EStatementSheetChoice : public EBankStatementError {
 public:
  explicit EStatementSheetChoice(std::vector<std::string> Sheets);
  const std::vector<std::string>& Sheets() const { return FSheets; }  // UTF-8, in order

 private:
  std::vector<std::string> FSheets;
};

// Whether the bytes start like a workbook (a zip or an OLE2 file), so that a
// broken one is refused as a workbook rather than read as text. Never throws.
bool LooksLikeWorkbookStatement(std::string_view Bytes);

// The statement of the sheet Sheet (UTF-8, as the workbook names it), or of
// the sheet found as above when Sheet is empty. Its Workbook and Sheet say
// what was read. Throws EBankStatementError: the workbook reader's refusal (a
// broken or hostile file, within TWorkbookLimits), no such sheet, no sheet
// like a statement (naming the sheets), a sheet too wide to read (more than
// 16 million cells once the blank ones between are counted), or the CSV
// reader's refusals, what() naming the sheet; EStatementSheetChoice.
TBankStatement ReadWorkbookStatement(std::string_view Bytes, const std::string& Sheet = {});

}  // namespace tallivo
