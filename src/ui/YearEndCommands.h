// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TYearEndCommands: the year-end work on the FEC open in the window, in the
// amount list's context menu. ActLettrageFec "Lettrage automatique du FEC…"
// opens DlgLettrageFec, which letters every third-party account at once;
// ActBalanceAgee "Balance âgée…" opens DlgBalanceAgee on those accounts.
// Without a FEC open, both ask for one first. The whole-file lettering is
// kept here while the file stays open: the window's "Enregistrer le FEC
// lettré…" writes it too, and the aged balance counts it, with the list's own
// letterings, as lettered.

#include <QObject>
#include <QPointer>
#include <cstddef>
#include <memory>
#include <vector>

class QAction;
class QListWidget;

namespace tallivo {

class TAgedBalanceDialog;
class TFecLetteringDialog;
class TFecSession;
class TFileLettering;
class TLetteringCommands;

class TYearEndCommands : public QObject {
  Q_OBJECT

 public:
  // Lives as a child of Window.
  TYearEndCommands(QListWidget& List, TLetteringCommands& Lettering, TFecSession& Fec,
                   QWidget& Window);
  ~TYearEndCommands() override;

  void LettrageFecClick();
  void BalanceAgeeClick();
  // The dialogs open, null when none.
  TAgedBalanceDialog* AgedBalance() const;
  TFecLetteringDialog* FecLettering() const;
  // The whole-file lettering of the FEC open; null when none is.
  TFileLettering* FileLettering() const { return FFileLettering.get(); }

 private:
  // Asks for a FEC when none is open; false when there still is none.
  bool HasFec();
  // The file lines lettered in the window or by the whole-file pass.
  std::vector<std::size_t> LetteredLines() const;
  void FileAboutToChange();
  void FileChanged();

  TLetteringCommands& FLettering;
  TFecSession& FFec;
  QWidget& FWindow;
  QAction* FLettrageFec;
  QAction* FBalanceAgee;
  std::unique_ptr<TFileLettering> FFileLettering;
  QPointer<TAgedBalanceDialog> FAgedBalance;
  QPointer<TFecLetteringDialog> FFecDialog;
};

}  // namespace tallivo
