// SPDX-License-Identifier: GPL-3.0-or-later
#include "SheetColumnDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <utility>

#include "amounts/ExactAmountText.h"
#include "amounts/FormatSettings.h"

namespace tallivo {

namespace {

// Asks which sheet and column of a workbook hold the amounts. AskSheetColumn turns first to the
// function stored behind this accessor, and opens a modal dialog only when none is set. In the
// dialog, FollowSheet rebuilds the column box each time the sheet changes, and Chosen reads both
// boxes back into a pick. A position in the sheet box is also an index into FChoices, so the two
// must keep the same order.
TSheetColumnAnswerer& Answerer() {
  static TSheetColumnAnswerer Instance;
  return Instance;
}

}  // namespace

// FChoices refers to the caller's vector, without a copy: Choices must outlive the dialog and stay
// unchanged meanwhile.
TSheetColumnDialog::TSheetColumnDialog(QWidget* Parent, const QString& FileName,
                                       const std::vector<TSheetChoice>& Choices)
    : QDialog(Parent), FChoices(Choices) {
  setObjectName(QStringLiteral("DlgFeuilleColonne"));
  setWindowTitle(QStringLiteral("Choisir la feuille et la colonne"));
  auto* Layout = new QVBoxLayout(this);
  auto* Caption = new QLabel(
      // No-break spaces before ":" and "?", as French sets them: never a "?"
      // alone on its line.
      QStringLiteral("Le classeur « %1 » laisse le choix\u00A0: où sont les montants\u00A0?")
          .arg(FileName),
      this);
  Caption->setWordWrap(true);
  Layout->addWidget(Caption);

  auto* Form = new QFormLayout;
  FSheets = new QComboBox(this);
  FSheets->setObjectName(QStringLiteral("CmbFeuille"));
  for (const TSheetChoice& Choice : Choices)
    FSheets->addItem(QString::fromStdU16String(Choice.Sheet));
  Form->addRow(QStringLiteral("Feuille :"), FSheets);
  FColumns = new QComboBox(this);
  FColumns->setObjectName(QStringLiteral("CmbColonne"));
  FColumnLabel = new QLabel(QStringLiteral("Colonne :"), this);
  Form->addRow(FColumnLabel, FColumns);
  Layout->addLayout(Form);

  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  Layout->addWidget(Buttons);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Connected once the sheets are in, so filling the box does not call FollowSheet while FColumns
  // is still unset; the call below fills the columns for the first sheet.
  connect(FSheets, &QComboBox::currentIndexChanged, this, &TSheetColumnDialog::FollowSheet);
  FollowSheet();
  setMinimumWidth(420);
}

void TSheetColumnDialog::FollowSheet() {
  FColumns->clear();
  const int Index = FSheets->currentIndex();
  // The index is -1 when no sheet is selected. It is tested before the cast, which would turn it
  // into a huge unsigned number.
  if (Index < 0 || static_cast<std::size_t>(Index) >= FChoices.size()) return;
  const TSheetChoice& Choice = FChoices[static_cast<std::size_t>(Index)];
  for (const TColumnChoice& Column : Choice.Columns) {
    const QString Letters = QString::fromStdU16String(Column.Letters);
    // Without a header, its first amounts tell the column from the others.
    QStringList Firsts;
    for (const std::string& Exact : Column.Firsts)
      Firsts << QString::fromStdU16String(ExactAmountText(Exact, FormatSettings));
    // A column C headed Montant reads "C (Montant)"; without a header its first amounts follow the
    // letter, and with neither the letter stands alone. The bare letters are also stored as the
    // item's data, which Chosen returns in place of the label.
    FColumns->addItem(
        Column.Header.empty()
            ? (Firsts.isEmpty()
                   ? Letters
                   : QStringLiteral("%1 : %2…").arg(Letters, Firsts.join(QStringLiteral(" ; "))))
            : QStringLiteral("%1 (%2)").arg(Letters, QString::fromStdU16String(Column.Header)),
        Letters);
  }
  // A sheet that reads as it stands has no column to choose: the box says why.
  if (Choice.Columns.empty()) FColumns->addItem(QStringLiteral("la feuille se lit telle quelle"));
  // The enabled state doubles as the sign that there is a real column to pick: Chosen relies on it
  // to pass over the explanatory item, which carries no data.
  FColumns->setEnabled(!Choice.Columns.empty());
  FColumnLabel->setEnabled(!Choice.Columns.empty());
}

TWorkbookPick TSheetColumnDialog::Chosen() const {
  TWorkbookPick Pick;
  const int Index = FSheets->currentIndex();
  if (Index >= 0 && static_cast<std::size_t>(Index) < FChoices.size())
    Pick.Sheet = FChoices[static_cast<std::size_t>(Index)].Sheet;
  // Otherwise Column keeps its default, for a sheet that has no columns to choose from.
  if (FColumns->isEnabled() && FColumns->currentIndex() >= 0)
    Pick.Column = FColumns->currentData().toString().toStdU16String();
  return Pick;
}

std::optional<TWorkbookPick> AskSheetColumn(QWidget* Parent, const QString& FileName,
                                            const std::vector<TSheetChoice>& Choices) {
  // An empty std::function tests as false, which is how resetting the answerer brings the dialog
  // back.
  if (Answerer()) return Answerer()(Choices);
  TSheetColumnDialog Dialog(Parent, FileName, Choices);
  if (Dialog.exec() != QDialog::Accepted) return std::nullopt;
  return Dialog.Chosen();
}

void SetSheetColumnAnswerer(TSheetColumnAnswerer NewAnswerer) {
  Answerer() = std::move(NewAnswerer);
}

}  // namespace tallivo
