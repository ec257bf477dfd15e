// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TYearEndCommands: the year-end work on the FEC open in the window, in the
// amount list's context menu. ActBalanceAgee "Balance âgée…" opens
// DlgBalanceAgee on the FEC's third-party accounts, counting as lettered
// what was lettered in the window and not yet written.

#include <QObject>
#include <QPointer>
#include <cstddef>
#include <vector>

class QAction;
class QListWidget;

namespace tallivo {

class TAgedBalanceDialog;
class TFecSession;
class TLetteringCommands;

class TYearEndCommands : public QObject {
  Q_OBJECT

 public:
  // Lives as a child of Window.
  TYearEndCommands(QListWidget& List, TLetteringCommands& Lettering, TFecSession& Fec,
                   QWidget& Window);

  void BalanceAgeeClick();
  // The dialog open, null when none.
  TAgedBalanceDialog* AgedBalance() const;

 private:
  // The file lines lettered in the window and not in the file.
  std::vector<std::size_t> LetteredLines() const;

  TLetteringCommands& FLettering;
  TFecSession& FFec;
  QWidget& FWindow;
  QAction* FBalanceAgee;
  QPointer<TAgedBalanceDialog> FAgedBalance;
};

}  // namespace tallivo
