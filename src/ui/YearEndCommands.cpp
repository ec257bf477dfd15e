// SPDX-License-Identifier: GPL-3.0-or-later
#include "YearEndCommands.h"

#include <QAction>
#include <QFileInfo>
#include <QListWidget>

#include "AgedBalanceDialog.h"
#include "ContextMenus.h"
#include "ErrorDisplay.h"
#include "FecFile.h"
#include "FecSession.h"
#include "LetteringCommands.h"
#include "MessageDialogs.h"

namespace tallivo {

TYearEndCommands::TYearEndCommands(QListWidget& List, TLetteringCommands& Lettering,
                                   TFecSession& Fec, QWidget& Window)
    : QObject(&Window), FLettering(Lettering), FFec(Fec), FWindow(Window) {
  setObjectName(QStringLiteral("YearEndCommands"));
  TContextMenu::Of(List);
  FBalanceAgee = new QAction(QStringLiteral("Balance âgée…"), &List);
  FBalanceAgee->setObjectName(QStringLiteral("ActBalanceAgee"));
  List.addAction(FBalanceAgee);
  connect(FBalanceAgee, &QAction::triggered, this,
          [this] { RunHandler(&FWindow, [this] { BalanceAgeeClick(); }); });
}

TAgedBalanceDialog* TYearEndCommands::AgedBalance() const {
  return FAgedBalance;
}

std::vector<std::size_t> TYearEndCommands::LetteredLines() const {
  std::vector<std::size_t> lines;
  for (const TFecLettering& Lettering : FLettering.Book().FecLetterings())
    lines.push_back(Lettering.Line);
  return lines;
}

void TYearEndCommands::BalanceAgeeClick() {
  const TFecFile* File = FFec.File();
  if (File == nullptr) {
    ShowMessageDialog(&FWindow,
                      QStringLiteral("La balance âgée se calcule sur un FEC : ouvrez d'abord un "
                                     "FEC avec « Ouvrir un fichier de montants… » (Ctrl+O)."),
                      TDialogKind::Information, TDialogButton::Ok);
    return;
  }
  if (FAgedBalance) FAgedBalance->close();
  const QFileInfo Source(FFec.Path());
  auto* Dialog = new TAgedBalanceDialog(*File, LetteredLines(), Source.fileName(),
                                        Source.absolutePath(), &FWindow);
  Dialog->setAttribute(Qt::WA_DeleteOnClose);
  FAgedBalance = Dialog;
  Dialog->show();
}

}  // namespace tallivo
