// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TFecLetteringDialog (DlgLettrageFec): the automatic lettering of every
// third-party account of the FEC open in the window. It runs on worker
// threads (TFecLetteringRun) with a progress bar and "Arrêter", then shows
// one row per account: account, third party, open lines, sure groups, groups
// to review, lines left without a group, open balance before and after what
// is lettered here, lines lettered here; sortable, with the totals below.
// "Lettrer tous les groupes sûrs" letters every sure group in one step
// (Ctrl+Z takes it back, Ctrl+Maj+Z makes it again); opening a row shows
// that account's proposals in DlgLettrageAuto, whose checked groups are
// lettered in one step too. "Enregistrer le FEC lettré…" writes one copy with
// every lettering. The account the window's list holds is lettered in the
// window, never here, so that its codes are given once.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "ledger/FecWriter.h"
#include "lettering/AutoLettering.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace tallivo {

class TAutoLetteringDialog;
class TFecLetteringRun;
class TFileLettering;
class TRunProgress;
class TStepActions;

class TFecLetteringDialog : public QDialog {
  Q_OBJECT

 public:
  enum TColumn : int {
    ColCompte,
    ColTiers,
    ColOuvertes,
    ColSurs,
    ColAVerifier,
    ColRestantes,
    ColSoldeAvant,
    ColSoldeApres,
    ColLettrees,
    ColumnCount
  };

  // File and Lettering must outlive the dialog. ListAccount: the account the
  // window's list holds (left out of the one-step lettering), or npos.
  // WindowLetterings: the window's own letterings, written with the copy.
  // SavePath: the path the copy was written to, once it was.
  TFecLetteringDialog(const TFecFile& File, TFileLettering& Lettering, std::size_t ListAccount,
                      std::function<std::vector<TFecLettering>()> WindowLetterings,
                      const QString& SourcePath, QWidget* Parent);
  ~TFecLetteringDialog() override;

  bool IsRunning() const { return FRun != nullptr; }
  // The accounts, in the order of the run (not of the table's sorting), and
  // their results once the run has ended.
  const std::vector<std::size_t>& Accounts() const { return FAccounts; }
  const std::vector<TAutoResult>& Results() const { return FResults; }
  // The table's row of an account (index in File.Accounts()), -1 when none.
  int RowOf(std::size_t Account) const;
  // The per-account dialog open, null when none.
  TAutoLetteringDialog* AccountDialog() const;

  void ArreterClick();
  void LettrerSursClick();
  void AnnulerClick();
  void RetablirClick();
  void EnregistrerClick();
  // Shows the proposals of the account on Row.
  void OpenRow(int Row);

 signals:
  // The run has ended and the table is filled.
  void Filled();

 protected:
  void showEvent(QShowEvent* Event) override;
  void done(int Result) override;

 private:
  void RunFinished();
  void FillTable();
  void Refresh();
  void LetterAccountGroups(std::size_t Account, const std::vector<TAutoLine>& Lines,
                           const std::vector<TAutoGroup>& Groups);
  void Warn(const QString& Text);

  const TFecFile& FFile;
  TFileLettering& FLettering;
  std::size_t FListAccount;
  std::function<std::vector<TFecLettering>()> FWindowLetterings;
  QString FSourcePath;
  std::vector<std::size_t> FAccounts;
  std::vector<TAutoResult> FResults;
  std::unique_ptr<TFecLetteringRun> FRun;
  bool FStarted = false;
  QLabel* FState;
  TRunProgress* FRunProgress;
  QTableWidget* FTable;
  QLabel* FTotals;
  QPushButton* FLettrerSurs;
  QPushButton* FEnregistrer;
  TStepActions* FSteps;
  QPointer<QDialog> FAccountDialog;
};

}  // namespace tallivo
