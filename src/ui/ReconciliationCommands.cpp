// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReconciliationCommands.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <optional>
#include <string>
#include <vector>

#include "ContextMenus.h"
#include "ErrorDisplay.h"
#include "FecAccountDialog.h"
#include "FecSession.h"
#include "FileDialogs.h"
#include "LetteringCommands.h"
#include "MessageDialogs.h"
#include "ReconciliationDialog.h"
#include "SheetColumnDialog.h"
#include "YearEndCommands.h"
#include "amounts/TextDecoding.h"
#include "amounts/TextEncoding.h"
#include "bank/StatementRead.h"
#include "bank/StatementWorkbook.h"
#include "ledger/FecFile.h"
#include "yearend/FileLettering.h"

namespace tallivo {

// Runs the bank reconciliation command and keeps at most one dialog for it. RapprochementClick()
// reads the statement, makes sure a FEC is open, settles the account through BankAccount() and
// hands everything to a new dialog; giving up or failing at a step ends the command there. The
// dialog works on the session's file and lettering, so it is deleted when that file is about to
// change, when a new one replaces it and in the destructor. FDialog is a QPointer that turns null
// when the dialog deletes itself on closing, which makes these deletes harmless.
TReconciliationCommands::TReconciliationCommands(QListWidget& List, TLetteringCommands& Lettering,
                                                 TFecSession& Fec, TYearEndCommands& YearEnd,
                                                 QWidget& Window)
    : QObject(&Window), FLettering(Lettering), FFec(Fec), FYearEnd(YearEnd), FWindow(Window) {
  setObjectName(QStringLiteral("ReconciliationCommands"));
  FRapprochement = new QAction(QStringLiteral("Rapprochement bancaire…"), &Window);
  FRapprochement->setObjectName(QStringLiteral("ActRapprochement"));
  FRapprochement->setToolTip(
      QStringLiteral("Rapprocher un relevé bancaire du compte de banque du FEC ouvert."));
  TContextMenu::Of(List);
  List.addAction(FRapprochement);
  // The window's own menu, on a right click anywhere the controls leave free.
  TContextMenu::Of(Window);
  Window.addAction(FRapprochement);
  connect(FRapprochement, &QAction::triggered, this,
          [this] { RunHandler(&FWindow, [this] { RapprochementClick(); }); });
  // The dialog holds the file and its lettering: it goes before they do.
  connect(&Fec, &TFecSession::FileAboutToChange, this, [this] { delete FDialog; });
}

TReconciliationCommands::~TReconciliationCommands() {
  // The dialog is a child of the window, not of this object, and its WindowLetterings callback
  // captures this object: it must not outlive it.
  delete FDialog;
}

TReconciliationDialog* TReconciliationCommands::Dialog() const {
  return FDialog;
}

void TReconciliationCommands::Warn(const QString& Text) {
  ShowMessageDialog(&FWindow, Text, TDialogKind::Warning, TDialogButton::Ok);
}

// The caller must have checked that a file is open. The user picks from a filtered list, so Banks
// keeps each account's index in the file: with bank accounts at 3 and 7, choice 1 returns 7.
std::optional<std::size_t> TReconciliationCommands::BankAccount() {
  const TFecFile& File = *FFec.File();
  std::vector<std::size_t> Banks;
  std::vector<TFecAccount> Shown;
  for (std::size_t i = 0; i < File.Accounts().size(); ++i) {
    const TFecAccount& Account = File.Accounts()[i];
    if (!Account.Auxiliary && Account.Key.starts_with(u"512")) {
      Banks.push_back(i);
      Shown.push_back(Account);
    }
  }
  const QString Name = QFileInfo(FFec.Path()).fileName();
  if (Banks.empty()) {
    Warn(QStringLiteral("Le FEC « %1 » n'a aucun compte de banque (512…) : il n'y a rien à "
                        "rapprocher du relevé.")
             .arg(Name));
    return std::nullopt;
  }
  if (Banks.size() == 1) return Banks.front();
  const std::optional<std::size_t> Chosen =
      AskFecAccount(&FWindow, Name, Shown,
                    QStringLiteral("Choisissez le compte de banque à rapprocher du relevé."));
  if (!Chosen || *Chosen >= Banks.size()) return std::nullopt;
  return Banks[*Chosen];
}

void TReconciliationCommands::RapprochementClick() {
  const QString StatementPath = AskOpenFileName(
      &FWindow,
      {.Mode = TFileDialogMode::Open,
       .Caption = QStringLiteral("Choisir le relevé bancaire"),
       .Filter = QStringLiteral("Relevés bancaires (*.csv *.txt *.ofx *.qfx *.xml *.cfonb *.dat "
                                "*.120 *.xlsx *.ods *.xls);;Tous les fichiers (*)"),
       .DefaultSuffix = {},
       .ProposedName = {}});
  if (StatementPath.isEmpty()) return;
  QFile In(StatementPath);
  if (!In.open(QIODevice::ReadOnly)) {
    Warn(QStringLiteral("Le relevé « %1 » n'a pas pu être lu : %2.")
             .arg(StatementPath, In.errorString()));
    return;
  }
  const QByteArray Bytes = In.readAll();
  // View does not own its bytes: Bytes has to live until the last ReadStatement() below.
  const std::string_view View(Bytes.constData(), static_cast<std::size_t>(Bytes.size()));
  const QString StatementName = QFileInfo(StatementPath).fileName();
  TBankStatement Statement;
  // The second read happens inside the inner handler, and only an enclosing try can catch what a
  // handler throws. With both handlers on a single try, an error in the chosen sheet would escape.
  try {
    try {
      Statement = ReadStatement(View);
    } catch (const EStatementSheetChoice& Choice) {
      // A workbook of several statements: its sheet chosen as an amounts
      // workbook's is, each sheet reading as it stands.
      std::vector<TSheetChoice> Sheets;
      for (const std::string& Sheet : Choice.Sheets())
        Sheets.push_back({DecodeAs(Sheet, TTextEncoding::Utf8), {}});
      const std::optional<TWorkbookPick> Pick = AskSheetColumn(&FWindow, StatementName, Sheets);
      if (!Pick) return;
      // The name goes back to UTF-8, the form in which the reader listed its sheets.
      Statement = ReadStatement(View, {}, ToUtf8(Pick->Sheet));
    }
  } catch (const EBankStatementError& Error) {
    Warn(QStringLiteral("%1 : %2").arg(StatementName, QString::fromUtf8(Error.what())));
    return;
  }

  // The action is found by its object name; if that name changed, this step would silently do
  // nothing.
  if (FFec.File() == nullptr)
    if (auto* Open = FWindow.findChild<QAction*>(QStringLiteral("ActOuvrirFichier")))
      Open->trigger();
  // Tested again because the user may have given up opening a file, which the action does not
  // report here.
  if (FFec.File() == nullptr || FYearEnd.FileLettering() == nullptr) return;
  const std::optional<std::size_t> Account = BankAccount();
  if (!Account) return;

  // The previous dialog goes only now that every question is answered, so giving up earlier leaves
  // it open.
  delete FDialog;
  // The window's letterings are passed as a callback, so the dialog sees their current state at
  // each look-up, not the one at opening.
  auto* Dialog = new TReconciliationDialog(
      {.File = *FFec.File(),
       .Lettering = *FYearEnd.FileLettering(),
       .Account = *Account,
       .WindowLetterings = [this] { return FLettering.Book().FecLetterings(); },
       .AccountInList = FFec.Account() == *Account,
       .FecPath = FFec.Path(),
       .StatementPath = StatementPath},
      std::move(Statement), &FWindow);
  Dialog->setAttribute(Qt::WA_DeleteOnClose);
  FDialog = Dialog;
  Dialog->show();
}

}  // namespace tallivo
