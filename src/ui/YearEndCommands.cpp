// SPDX-License-Identifier: GPL-3.0-or-later
#include "YearEndCommands.h"

#include <QAction>
#include <QFileInfo>
#include <QListWidget>

#include "AgedBalanceDialog.h"
#include "ContextMenus.h"
#include "ErrorDisplay.h"
#include "FecLetteringDialog.h"
#include "FecSession.h"
#include "LetteringCommands.h"
#include "ledger/FecFile.h"
#include "yearend/FileLettering.h"

namespace tallivo {

// Adds two actions to the amount list's menu and ties their dialogs to the FEC held by the
// session. FFileLettering follows that file: FileAboutToChange closes the dialogs and drops it,
// then FileChanged builds a new one if a file is open. Both click handlers go through HasFec
// first, which may open a file and so run that same path. The session reaches the whole-file
// lettering through three callbacks, to save it with the list's own. Dialogs are held by QPointer,
// which turns null when they close.
TYearEndCommands::TYearEndCommands(QListWidget& List, TLetteringCommands& Lettering,
                                   TFecSession& Fec, QWidget& Window)
    : QObject(&Window), FLettering(Lettering), FFec(Fec), FWindow(Window) {
  setObjectName(QStringLiteral("YearEndCommands"));
  TContextMenu::Of(List);
  FLettrageFec = new QAction(QStringLiteral("Lettrage automatique du FEC…"), &List);
  FLettrageFec->setObjectName(QStringLiteral("ActLettrageFec"));
  List.addAction(FLettrageFec);
  connect(FLettrageFec, &QAction::triggered, this,
          [this] { RunHandler(&FWindow, [this] { LettrageFecClick(); }); });
  FBalanceAgee = new QAction(QStringLiteral("Balance âgée…"), &List);
  FBalanceAgee->setObjectName(QStringLiteral("ActBalanceAgee"));
  List.addAction(FBalanceAgee);
  connect(FBalanceAgee, &QAction::triggered, this,
          [this] { RunHandler(&FWindow, [this] { BalanceAgeeClick(); }); });
  connect(&Fec, &TFecSession::FileAboutToChange, this, &TYearEndCommands::FileAboutToChange);
  connect(&Fec, &TFecSession::FileChanged, this, &TYearEndCommands::FileChanged);
  // The callbacks look at FFileLettering at each call instead of capturing the object, since it is
  // replaced with every file. With none, they give an empty list, false, and no action.
  Fec.SetOtherLetterings({.Letterings =
                              [this] {
                                return FFileLettering ? FFileLettering->Letterings()
                                                      : std::vector<TFecLettering>{};
                              },
                          .Unsaved = [this] { return FFileLettering && FFileLettering->Unsaved(); },
                          .Saved =
                              [this] {
                                if (FFileLettering) FFileLettering->MarkSaved();
                              }});
}

TYearEndCommands::~TYearEndCommands() {
  // The dialogs hold the lettering: they go first.
  delete FFecDialog;
  delete FAgedBalance;
}

TAgedBalanceDialog* TYearEndCommands::AgedBalance() const {
  return FAgedBalance;
}

TFecLetteringDialog* TYearEndCommands::FecLettering() const {
  return FFecDialog;
}

void TYearEndCommands::FileAboutToChange() {
  // The dialogs and the lettering hold the file (the run's threads read
  // it): they go before it does.
  delete FFecDialog;
  delete FAgedBalance;
  // Last, because an open lettering dialog works on this object by reference.
  FFileLettering.reset();
}

void TYearEndCommands::FileChanged() {
  FFileLettering.reset();
  if (const TFecFile* File = FFec.File()) FFileLettering = std::make_unique<TFileLettering>(*File);
}

// Counts on the action running to its end inside trigger(): a file opened there has already come
// through FileChanged, so FFileLettering exists. If the user gives up, File() is still null and
// the click ends quietly.
bool TYearEndCommands::HasFec() {
  if (FFec.File() == nullptr)
    if (auto* Open = FWindow.findChild<QAction*>(QStringLiteral("ActOuvrirFichier")))
      Open->trigger();
  return FFec.File() != nullptr && FFileLettering != nullptr;
}

// Joins both sources as they come, neither sorted nor freed of duplicates.
std::vector<std::size_t> TYearEndCommands::LetteredLines() const {
  std::vector<std::size_t> lines;
  for (const TFecLettering& Lettering : FLettering.Book().FecLetterings())
    lines.push_back(Lettering.Line);
  if (FFileLettering)
    for (const TFecLettering& Lettering : FFileLettering->Letterings())
      lines.push_back(Lettering.Line);
  return lines;
}

void TYearEndCommands::LettrageFecClick() {
  if (!HasFec()) return;
  // An open dialog is brought forward rather than replaced, which keeps the run it may have under
  // way.
  if (FFecDialog) {
    FFecDialog->raise();
    FFecDialog->activateWindow();
    return;
  }
  auto* Dialog = new TFecLetteringDialog(
      *FFec.File(), *FFileLettering, FFec.Account(),
      [this] { return FLettering.Book().FecLetterings(); }, FFec.Path(), &FWindow);
  Dialog->setAttribute(Qt::WA_DeleteOnClose);
  FFecDialog = Dialog;
  Dialog->show();
}

void TYearEndCommands::BalanceAgeeClick() {
  if (!HasFec()) return;
  // Rebuilt at each click, unlike the lettering dialog: it is given the lettered lines as they are
  // now, so an old one would miss later letterings. Deleting a null pointer is harmless.
  delete FAgedBalance;
  const QFileInfo Source(FFec.Path());
  auto* Dialog = new TAgedBalanceDialog(*FFec.File(), LetteredLines(), Source.fileName(),
                                        Source.absolutePath(), &FWindow);
  Dialog->setAttribute(Qt::WA_DeleteOnClose);
  FAgedBalance = Dialog;
  Dialog->show();
}

}  // namespace tallivo
