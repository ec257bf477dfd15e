// SPDX-License-Identifier: GPL-3.0-or-later
#include "FecAccountDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

#include "amounts/FormatSettings.h"

namespace tallivo {

namespace {

// Lets the user pick one account of a FEC from a table and gives back its index in the caller's
// vector. AskFecAccount() either passes the question to the function held in this static or runs
// the dialog modally. The constructor adds one row per account in vector order, so a row number is
// also an account index. Chosen() turns the selection into that index and is the single test
// behind the OK button, a double click and the final answer.
TFecAccountAnswerer& Answerer() {
  static TFecAccountAnswerer Instance;
  return Instance;
}

// The flags leave out Qt::ItemIsEditable, so a double click picks the account instead of opening
// an editor in the cell.
QTableWidgetItem* Cell(const QString& Text, bool Number) {
  auto* Item = new QTableWidgetItem(Text);
  Item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  if (Number) Item->setTextAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
  return Item;
}

}  // namespace

// FAccounts is a reference to the caller's vector, not a copy: Accounts must outlive the dialog
// and keep its order while it is open.
TFecAccountDialog::TFecAccountDialog(QWidget* Parent, const QString& FileName,
                                     const std::vector<TFecAccount>& Accounts,
                                     const QString& Warning)
    : QDialog(Parent), FAccounts(Accounts) {
  setObjectName(QStringLiteral("FecAccountDialog"));
  setWindowTitle(QStringLiteral("Choisir un compte"));
  auto* Layout = new QVBoxLayout(this);
  auto* Caption =
      new QLabel(QStringLiteral("Compte du FEC « %1 » à lettrer :").arg(FileName), this);
  Layout->addWidget(Caption);
  if (!Warning.isEmpty()) {
    auto* Notice = new QLabel(Warning, this);
    Notice->setObjectName(QStringLiteral("LblAvertissementFec"));
    Notice->setWordWrap(true);
    Notice->setStyleSheet(QStringLiteral("color: #9a3b00;"));
    Layout->addWidget(Notice);
  }

  FTable = new QTableWidget(static_cast<int>(Accounts.size()), 4, this);
  FTable->setObjectName(QStringLiteral("TableComptes"));
  FTable->setHorizontalHeaderLabels({QStringLiteral("Compte"), QStringLiteral("Libellé"),
                                     QStringLiteral("Lignes non lettrées"),
                                     QStringLiteral("Solde")});
  FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  FTable->setSelectionMode(QAbstractItemView::SingleSelection);
  FTable->verticalHeader()->hide();
  // Stays empty when no account has an unlettered line; no row is then selected at opening.
  std::optional<int> First;
  for (std::size_t I = 0; I < Accounts.size(); ++I) {
    const TFecAccount& Account = Accounts[I];
    const int Row = static_cast<int>(I);
    QString Balance = QString::fromStdString(Account.UnletteredBalance);
    Balance.replace(u'.', QChar(FormatSettings.DecimalSeparator));
    FTable->setItem(Row, 0, Cell(QString::fromStdU16String(Account.Key), false));
    FTable->setItem(Row, 1, Cell(QString::fromStdU16String(Account.Label), false));
    FTable->setItem(Row, 2, Cell(QString::number(Account.UnletteredCount), true));
    FTable->setItem(Row, 3, Cell(Balance, true));
    if (!First && Account.UnletteredCount > 0) First = Row;
  }
  FTable->resizeColumnsToContents();
  FTable->horizontalHeader()->setStretchLastSection(true);
  FTable->setMinimumWidth(520);
  Layout->addWidget(FTable);

  FButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  FButtons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  Layout->addWidget(FButtons);
  connect(FButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(FButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FTable, &QTableWidget::itemSelectionChanged, this, &TFecAccountDialog::FollowSelection);
  // An account with no unlettered line can be highlighted, but a double click on it does nothing
  // because Chosen() is empty.
  connect(FTable, &QTableWidget::cellDoubleClicked, this, [this] {
    if (Chosen()) accept();
  });
  if (First) FTable->selectRow(*First);
  // Selecting a row above already triggers this through the signal. The direct call is for an
  // empty First: no signal comes then, and OK would stay enabled.
  FollowSelection();
}

std::optional<std::size_t> TFecAccountDialog::Chosen() const {
  const QList<QTableWidgetItem*> Selected = FTable->selectedItems();
  if (Selected.isEmpty()) return std::nullopt;
  // Whole rows are selected, one at a time, so all the selected items share a row and the first
  // one is enough.
  const auto Index = static_cast<std::size_t>(Selected.front()->row());
  if (Index >= FAccounts.size() || FAccounts[Index].UnletteredCount == 0) return std::nullopt;
  return Index;
}

void TFecAccountDialog::FollowSelection() {
  FButtons->button(QDialogButtonBox::Ok)->setEnabled(Chosen().has_value());
}

std::optional<std::size_t> AskFecAccount(QWidget* Parent, const QString& FileName,
                                         const std::vector<TFecAccount>& Accounts,
                                         const QString& Warning) {
  if (Answerer()) return Answerer()(Accounts, Warning);
  TFecAccountDialog Dialog(Parent, FileName, Accounts, Warning);
  if (Dialog.exec() != QDialog::Accepted) return std::nullopt;
  // The dialog is closed but not destroyed here, so its table still holds the selection.
  return Dialog.Chosen();
}

void SetFecAccountAnswerer(TFecAccountAnswerer NewAnswerer) {
  Answerer() = std::move(NewAnswerer);
}

}  // namespace tallivo
