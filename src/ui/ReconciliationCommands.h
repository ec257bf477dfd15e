// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TReconciliationCommands: ActRapprochement "Rapprochement bancaire…", in the
// amount list's context menu and in the window's own. It asks for the bank
// statement (CSV, OFX, CAMT.053, CFONB 120; a file refused says why), takes
// the FEC open in the window (or has one opened), the bank account (512…)
// at once when the FEC has one and asks which when it has several, then
// opens DlgRapprochement on them. What is pointed there joins the
// whole-file lettering the window saves with its lettered copy.

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

class QAction;
class QListWidget;

namespace tallivo {

class TFecSession;
class TLetteringCommands;
class TReconciliationDialog;
class TYearEndCommands;

class TReconciliationCommands : public QObject {
  Q_OBJECT

 public:
  // Lives as a child of Window.
  TReconciliationCommands(QListWidget& List, TLetteringCommands& Lettering, TFecSession& Fec,
                          TYearEndCommands& YearEnd, QWidget& Window);
  ~TReconciliationCommands() override;

  void RapprochementClick();
  // The dialog open, null when none.
  TReconciliationDialog* Dialog() const;

 private:
  // The bank account to reconcile, asked for when there are several;
  // std::nullopt (said why) when there is none or the user gave up.
  std::optional<std::size_t> BankAccount();
  void Warn(const QString& Text);

  TLetteringCommands& FLettering;
  TFecSession& FFec;
  TYearEndCommands& FYearEnd;
  QWidget& FWindow;
  QAction* FRapprochement;
  QPointer<TReconciliationDialog> FDialog;
};

}  // namespace tallivo
