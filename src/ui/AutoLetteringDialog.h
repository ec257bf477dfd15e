// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TAutoLetteringDialog (DlgLettrageAuto): the proposals of an automatic
// lettering, for the user to choose from. It runs the lettering itself, off
// the window's thread, with a progress bar and "Arrêter"; then one row per
// group: a check box (sure groups checked, groups to review unchecked), the
// rule, the lines, dates, references and labels, the amounts, the
// competitors and, for a near group, its gap; the counts above. "Écart
// toléré" proposes again when changed; the adjusting entries' accounts
// (FEC only) are kept in the settings. "Lettrer la sélection" accepts the
// dialog: the caller letters CheckedGroups(). Nothing is lettered here.
// "Enregistrer les propositions…" (Btn_EnregistrerPropositions) saves the
// groups proposed as .xlsx or CSV (ProposalsExport.h).

#include <QDialog>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "lettering/AutoLettering.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace tallivo {

class TAutoLetteringRun;

// The accounts the adjusting entries go to, as the settings keep them.
struct TAdjustingAccounts {
  QString Loss;  // a debit on it: the company lost the gap ("658000")
  QString Gain;  // a credit on it: the company gained it ("758000")
};
TAdjustingAccounts LoadAdjustingAccounts();
void SaveAdjustingAccounts(const TAdjustingAccounts& Accounts);

class TAutoLetteringDialog : public QDialog {
  Q_OBJECT

 public:
  // Lines are the open lines to letter; Fec says whether they have dates,
  // references and labels (a FEC account) or amounts only (a plain list).
  // Caption names what is lettered. The first proposal starts when the
  // dialog is shown.
  TAutoLetteringDialog(QWidget* Parent, std::vector<TAutoLine> Lines, bool Fec,
                       const QString& Caption);
  ~TAutoLetteringDialog() override;

  const std::vector<TAutoLine>& Lines() const { return FLines; }
  // What the account's lines lettered already say of it; set before the
  // dialog is shown.
  void SetHistory(TAutoHistory History) { FHistory = std::move(History); }
  bool IsFec() const { return FFec; }
  bool IsRunning() const { return FRun != nullptr; }
  // How many proposals have reached the table.
  int Proposals() const { return FProposals; }
  // The last proposal; empty before the first one ends.
  const TAutoResult& Result() const { return FResult; }
  // The tolerance of the last proposal, canonical ("0", "5.00").
  const std::string& Tolerance() const { return FTolerance; }
  // The groups of Result() whose box is checked, in the table's order.
  std::vector<TAutoGroup> CheckedGroups() const;
  TAdjustingAccounts AdjustingAccounts() const;

  // Runs the lettering again with the tolerance in the field, stopping the
  // run under way if any. A tolerance that does not read, or is negative, is
  // named in the dialog and proposes nothing.
  void Propose();

 signals:
  // A proposal is in the table (Result() holds it).
  void Proposed();

 protected:
  void showEvent(QShowEvent* Event) override;
  void done(int Result) override;

 private:
  void StartRun(std::string Tolerance);
  void RunFinished();
  void FillTable();
  void FillLeft();
  void ShowRivals(int Row);
  void FollowChecks();
  void ToleranceEdited();
  QTableWidgetItem* MembersCell(const TAutoGroup& Group, int Field) const;

  std::vector<TAutoLine> FLines;
  TAutoHistory FHistory;
  bool FFec;
  TAutoResult FResult;
  std::string FTolerance = "0";
  bool FStarted = false;
  int FProposals = 0;
  // A tolerance asked for while a run was on: it starts when that run ends.
  std::unique_ptr<std::string> FPending;
  std::unique_ptr<TAutoLetteringRun> FRun;

  QLabel* FCounts;
  QLabel* FNotice;
  QPushButton* FEnregistrer;
  QLineEdit* FEcart;
  QLineEdit* FLoss;
  QLineEdit* FGain;
  QProgressBar* FProgress;
  QPushButton* FArreter;
  QTableWidget* FTable;
  // The lines no group took, with what tells them apart.
  QWidget* FLeftPane;
  QTableWidget* FLeft;
  // The groups competing with the group to review selected.
  QWidget* FRivalsPane;
  QLabel* FRivalsTitle;
  QTableWidget* FRivals;
  QPushButton* FLettrer;
  bool FFilling = false;
};

}  // namespace tallivo
