// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TReconciliationDialog (DlgRapprochement): a bank statement against the
// open lines of one bank account (512…) of the FEC open in the window. The
// reconciliation runs on a thread of its own (TReconciliationRun) with a
// progress bar and "Arrêter"; closing the dialog stops it and returns at
// once. Then it shows the groups side by side, the statement's lines on the
// left and the books' on the right, with their gap, rule and whether they
// are sure (checked) or to review (unchecked); the lines found on one side
// only; and the reconciliation statement with its difference.
//
// "Pointer la sélection" letters the ledger lines of the checked groups in
// one step of the whole-file lettering (codes after the account's highest),
// which Ctrl+Z takes back and Ctrl+Maj+Z makes again; the groups pointed
// leave the table until undone. The lettered FEC (a copy, never over the
// source), the reconciliation statement (CSV or .xlsx) and the entries for
// the statement lines the books lack are saved from here.

#include <QDialog>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "bank/Reconciliation.h"
#include "ledger/FecWriter.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tallivo {

class TFileLettering;
class TReconciliationRun;
class TRunProgress;
class TStepActions;

class TReconciliationDialog : public QDialog {
  Q_OBJECT

 public:
  enum TColumn : int {
    ColPointer,
    ColDateReleve,
    ColLibelleReleve,
    ColMontantReleve,
    ColDateFec,
    ColPiece,
    ColLibelleFec,
    ColMontantFec,
    ColEcart,
    ColRegle,
    ColEtat,
    ColumnCount
  };

  struct TSource {
    const TFecFile& File;
    TFileLettering& Lettering;  // the whole-file lettering the window saves
    std::size_t Account;        // the bank account, index in File.Accounts()
    // The window's own letterings (the list's), left out and saved with the copy.
    std::function<std::vector<TFecLettering>()> WindowLetterings;
    // The list holds Account: its lines are lettered in the window, not here.
    bool AccountInList = false;
    QString FecPath;
    QString StatementPath;
  };

  // File and Lettering must outlive the dialog.
  TReconciliationDialog(TSource Source, TBankStatement Statement, QWidget* Parent);
  ~TReconciliationDialog() override;

  bool IsRunning() const { return FRun != nullptr; }
  const TBankStatement& Statement() const { return FStatement; }
  const std::vector<TFecEntry>& Ledger() const { return FLedger; }
  // Once the run has ended.
  const TReconciliation& Result() const { return FResult; }
  const TReconStatement& Etat() const { return FEtat; }
  // The table's row of a group (index in Result().Matches).
  int RowOf(std::size_t Match) const;
  // Whether the group's ledger lines are all lettered, here or in the
  // window's list (pointed).
  bool IsPointed(std::size_t Match) const;

  void ArreterClick();
  void PointerClick();
  void AnnulerClick();
  void RetablirClick();
  void EnregistrerFecClick();
  void EnregistrerEtatClick();
  void EnregistrerEcrituresClick();

 signals:
  // The run has ended and the tables are filled.
  void Filled();

 protected:
  void showEvent(QShowEvent* Event) override;
  void done(int Result) override;

 private:
  void RunFinished();
  void FillTables();
  void ComputeEtat();
  void ShowEtat();
  void Refresh();
  void SoldeEdited();
  // The file lines lettered in this session, here or in the window's list.
  std::unordered_set<std::size_t> LetteredLines() const;
  bool IsPointed(std::size_t Match, const std::unordered_set<std::size_t>& Lettered) const;
  QString ProposedPath(const QString& Stem, const QString& Suffix) const;
  bool Write(const QString& Path, const std::string& Bytes, const QString& What);
  void Warn(const QString& Text);

  TSource FSource;
  TBankStatement FStatement;
  std::vector<TFecEntry> FLedger;
  TFecDecimal FBooksBalance;
  std::optional<TFecDecimal> FBankBalance;
  TReconciliation FResult;
  TReconStatement FEtat;
  bool FHasResult = false;
  std::unique_ptr<TReconciliationRun> FRun;
  bool FStarted = false;
  QLabel* FState;
  TRunProgress* FRunProgress;
  QTableWidget* FGroups;
  QTableWidget* FSingles;
  QLabel* FEtatText;
  QLineEdit* FSolde;
  QPushButton* FPointer;
  QPushButton* FEnregistrerFec;
  QPushButton* FEnregistrerEtat;
  QPushButton* FEnregistrerEcritures;
  TStepActions* FSteps;
};

}  // namespace tallivo
