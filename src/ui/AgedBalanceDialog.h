// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TAgedBalanceDialog (DlgBalanceAgee): the aged balance of a FEC's
// third-party accounts at a date (the file's last entry date at first): one
// row per account with its open balance and the five age buckets, customers
// and suppliers apart, each with its total, and the grand total; a stacked
// bar chart of the buckets for the largest balances; "Enregistrer…" saves
// the table as CSV or as an .xlsx workbook, by the name's suffix. The lines lettered in the window
// but not yet written are counted as lettered. The numbers are the core's (AgedBalance.h); the
// dialog only shows them.

#include <QDialog>
#include <QString>
#include <cstddef>
#include <vector>

#include "yearend/AgedBalance.h"

class QChart;
class QDateEdit;
class QTableWidget;

namespace tallivo {

class TFecFile;

class TAgedBalanceDialog : public QDialog {
  Q_OBJECT

 public:
  // The chart's categories: the accounts with the largest balances (by
  // magnitude), at most this many.
  static constexpr std::size_t ChartAccounts = 12;

  // File must outlive the dialog. LetteredLines: 1-based file lines lettered
  // in the window. Folder: where "Enregistrer…" starts.
  TAgedBalanceDialog(const TFecFile& File, std::vector<std::size_t> LetteredLines,
                     const QString& Title, const QString& Folder, QWidget* Parent);

  const TAgedBalance& Balance() const { return FBalance; }
  QChart* Chart() const { return FChart; }
  // Computes the balance again at Date (AAAAMMJJ) and shows it.
  void Recompute(const std::string& Date);
  void EnregistrerClick();

 private:
  void FillTable();
  void FillChart();

  const TFecFile& FFile;
  std::vector<std::size_t> FAccounts;
  std::vector<std::size_t> FLettered;
  QString FFolder;
  TAgedBalance FBalance;
  QDateEdit* FDate;
  QTableWidget* FTable;
  QChart* FChart;
};

}  // namespace tallivo
