// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TFecAccountDialog: which account of a FEC to work on. One row per account:
// its key (CompAuxNum, else CompteNum), its label, its number of unlettered
// lines and their balance (Debit − Credit). Only an account with unlettered
// lines can be chosen; the first such account is selected at opening. What
// the file still says to check (entries that do not balance) shows above the
// table, LblAvertissementFec; the user may go on.

#include <QDialog>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "ledger/FecFile.h"

class QDialogButtonBox;
class QTableWidget;

namespace tallivo {

class TFecAccountDialog : public QDialog {
  Q_OBJECT

 public:
  // FileName is shown in the caption. The table is TableComptes. Warning,
  // when not empty, is shown above it.
  TFecAccountDialog(QWidget* Parent, const QString& FileName,
                    const std::vector<TFecAccount>& Accounts, const QString& Warning = {});

  // The account of the selected row, std::nullopt when none can be chosen.
  std::optional<std::size_t> Chosen() const;

 private:
  void FollowSelection();

  const std::vector<TFecAccount>& FAccounts;
  QTableWidget* FTable;
  QDialogButtonBox* FButtons;
};

// Asks the user, in a TFecAccountDialog, for an account of Accounts; returns
// its index, std::nullopt when the dialog was cancelled. With an answerer
// set, asks it instead.
std::optional<std::size_t> AskFecAccount(QWidget* Parent, const QString& FileName,
                                         const std::vector<TFecAccount>& Accounts,
                                         const QString& Warning = {});

// Test seam: while set, AskFecAccount() hands the accounts and the warning
// the dialog would show to Answerer and returns its answer. An empty function
// brings the dialog back.
using TFecAccountAnswerer = std::function<std::optional<std::size_t>(
    const std::vector<TFecAccount>& Accounts, const QString& Warning)>;
void SetFecAccountAnswerer(TFecAccountAnswerer Answerer);

}  // namespace tallivo
