// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TSheetColumnDialog (DlgFeuilleColonne): which sheet of a workbook, and
// which of its columns, hold the amounts, when the workbook leaves the
// choice (WorkbookAmounts.h). CmbFeuille lists the sheets with amounts;
// CmbColonne the amount columns of the chosen sheet, each with its header,
// enabled only when that sheet has columns to choose from.

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

#include "workbooks/WorkbookAmounts.h"

class QComboBox;
class QLabel;

namespace tallivo {

class TSheetColumnDialog : public QDialog {
  Q_OBJECT

 public:
  // FileName is shown in the caption; Choices is not empty.
  TSheetColumnDialog(QWidget* Parent, const QString& FileName,
                     const std::vector<TSheetChoice>& Choices);

  // The sheet and column selected.
  TWorkbookPick Chosen() const;

 private:
  void FollowSheet();

  const std::vector<TSheetChoice>& FChoices;
  QComboBox* FSheets;
  QComboBox* FColumns;
  QLabel* FColumnLabel;
};

// Asks the user, in a TSheetColumnDialog, for a sheet and a column among
// Choices; std::nullopt when the dialog was cancelled. With an answerer set,
// asks it instead.
std::optional<TWorkbookPick> AskSheetColumn(QWidget* Parent, const QString& FileName,
                                            const std::vector<TSheetChoice>& Choices);

// Test seam: while set, AskSheetColumn() hands the choices to Answerer and
// returns its answer. An empty function brings the dialog back.
using TSheetColumnAnswerer =
    std::function<std::optional<TWorkbookPick>(const std::vector<TSheetChoice>& Choices)>;
void SetSheetColumnAnswerer(TSheetColumnAnswerer Answerer);

}  // namespace tallivo
