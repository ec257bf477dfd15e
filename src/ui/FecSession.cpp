// SPDX-License-Identifier: GPL-3.0-or-later
#include "FecSession.h"

#include <QAction>
#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <memory>
#include <new>
#include <stdexcept>

#include "ContextMenus.h"
#include "ErrorDisplay.h"
#include "FecAccountDialog.h"
#include "FecAmountItem.h"
#include "FecReading.h"
#include "FileDialogs.h"
#include "LetteredFecCopy.h"
#include "LetteringCommands.h"
#include "ListItemIds.h"
#include "MessageDialogs.h"
#include "amounts/AmountTextRead.h"
#include "amounts/FormatSettings.h"
#include "files/WholeFile.h"
#include "ledger/FecDateText.h"
#include "ledger/FecFile.h"
#include "ledger/FecWarnings.h"
#include "ledger/FecWriter.h"
#include "ledger/SameFile.h"
#include "lettering/LetteringBook.h"

namespace tallivo {

namespace {

// Turns the bytes of a FEC into a filled amount list, and the lettering done on that list into a
// new file. OpenFile and Reopen parse the bytes, take the unlettered entries of one account and
// finish in Adopt, the one place that installs a file; their refusals come earlier and so leave
// list and session alone. FileAboutToChange goes out while the old file still exists, FileChanged
// once the new state is in place. EnregistrerFecClick combines the held file with the current
// letterings and marks them saved only after the write succeeds.
QString FromUtf8(const char* Text) {
  return QString::fromUtf8(Text);
}

}  // namespace

std::string FecToday() {
  return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdString();
}

TFecSession::TFecSession(QListWidget& List, QPlainTextEdit& Memo, TLetteringCommands& Lettering,
                         QWidget& Window)
    : QObject(&Window), FList(List), FLettering(Lettering), FWindow(Window) {
  setObjectName(QStringLiteral("FecSession"));
  FEnregistrer = new QAction(QStringLiteral("Enregistrer le FEC lettré…"), this);
  FEnregistrer->setObjectName(QStringLiteral("ActEnregistrerFec"));
  FEnregistrer->setEnabled(false);
  connect(FEnregistrer, &QAction::triggered, this,
          [this] { RunHandler(&FWindow, [this] { EnregistrerFecClick(); }); });
  TContextMenu::Of(List);
  TContextMenu::Of(Memo);
  List.addAction(FEnregistrer);
  Memo.addAction(FEnregistrer);
}

TFecSession::~TFecSession() {
  // The window's children go in the order they were made, this session
  // before the year-end commands: their dialogs, and the threads of a run
  // that reads the file, must let it go before it does.
  if (FFile) emit FileAboutToChange();
}

// The questions are put after the read and before Adopt, and the new file stays in a local until
// then, so returning false on the way simply drops it.
std::optional<bool> TFecSession::OpenFile(const QString& Path, const QByteArray& Bytes) {
  const std::string_view View(Bytes.constData(), static_cast<std::size_t>(Bytes.size()));
  if (!IsFecHeader(View)) return std::nullopt;
  std::unique_ptr<TFecFile> File;
  try {
    // The reader keeps views into the bytes: a shared copy keeps them alive.
    const auto Owner = std::make_shared<const QByteArray>(Bytes);
    File = ReadFecInBackground(
        &FWindow, QFileInfo(Path).fileName(),
        TFileBytes(std::string_view(Owner->constData(), static_cast<std::size_t>(Owner->size())),
                   Owner));
    // Cancelled: nothing has changed.
    if (!File) return false;
  } catch (const EFecError& Error) {
    Warn(QStringLiteral("Le fichier « %1 » n'est pas un FEC valable ; la liste n'a pas changé.\n%2")
             .arg(Path, FromUtf8(Error.what())));
    return false;
  } catch (const std::bad_alloc&) {
    Warn(QStringLiteral("Le fichier « %1 » est trop grand pour la mémoire disponible ; la liste "
                        "n'a pas changé.")
             .arg(Path));
    return false;
  }

  const std::optional<std::size_t> Account = AskFecAccount(
      &FWindow, QFileInfo(Path).fileName(), File->Accounts(),
      QString::fromStdU16String(UnbalancedWarning(File->Unbalanced(), FormatSettings)));
  if (!Account) return false;
  const TFecAccount& Chosen = File->Accounts().at(*Account);
  const QString Key = QString::fromStdU16String(Chosen.Key);
  // Taken before the questions below: an account with nothing to letter is refused without asking
  // the user to give anything up, and the count is ready for the second question.
  std::vector<TFecEntry> Entries = File->UnletteredEntries(*Account);
  if (Entries.empty()) {
    Warn(QStringLiteral("Le compte %1 n'a aucune ligne non lettrée.").arg(Key));
    return false;
  }
  // Asked only when some lettering is unsaved, in the book or where OtherUnsaved() reports it; a
  // refusal returns before Adopt restarts the lettering.
  if ((FLettering.Book().Unsaved() || OtherUnsaved()) &&
      !Confirm(QStringLiteral("Les lettrages ne sont pas enregistrés. Continuer quand même ?")))
    return false;
  if (FList.count() > 0 &&
      !Confirm(QStringLiteral("La liste des montants sera remplacée par les %1 lignes non "
                              "lettrées du compte %2. Continuer ?")
                   .arg(Entries.size())
                   .arg(Key)))
    return false;

  Adopt(std::move(File), Path, *Account, std::move(Entries));
  return true;
}

// Same path as OpenFile without warnings or questions of its own: a refusal is a plain false, and
// what the reader throws goes on to the caller.
bool TFecSession::Reopen(const QString& Path, const QByteArray& Bytes, std::size_t Account) {
  const std::string_view View(Bytes.constData(), static_cast<std::size_t>(Bytes.size()));
  if (!IsFecHeader(View)) return false;
  const auto Owner = std::make_shared<const QByteArray>(Bytes);
  std::unique_ptr<TFecFile> File = ReadFecInBackground(
      &FWindow, QFileInfo(Path).fileName(),
      TFileBytes(std::string_view(Owner->constData(), static_cast<std::size_t>(Owner->size())),
                 Owner));
  // Account comes from the caller, not from this reading of the file, so it is checked before it
  // serves as an index; a null File means the read was cancelled.
  if (!File || Account >= File->Accounts().size()) return false;
  std::vector<TFecEntry> Entries = File->UnletteredEntries(Account);
  if (Entries.empty()) return false;
  Adopt(std::move(File), Path, Account, std::move(Entries));
  return true;
}

// File must be non-null, Account a valid index into its accounts and Entries taken from that
// account; both callers establish this first.
void TFecSession::Adopt(std::unique_ptr<TFecFile> File, const QString& Path, std::size_t Account,
                        std::vector<TFecEntry> Entries) {
  emit Opening(Path, Account);
  // Must come before the move into FFile, after which File is null.
  FLettering.Restart(File->Accounts().at(Account).HighestCode, true);
  FList.setUpdatesEnabled(false);
  FList.clear();
  AddFecAmountItems(FList, std::move(Entries));
  FList.setUpdatesEnabled(true);
  // The assignment below destroys the previous file, so whoever holds references into it has to
  // let go at this signal.
  emit FileAboutToChange();
  FFile = std::move(File);
  FPath = Path;
  FAccount = Account;
  FEnregistrer->setEnabled(true);
  // The title says which file and which account the list holds.
  const TFecAccount& Chosen = FFile->Accounts().at(Account);
  // With file a.txt, key 411 and label Clients the title reads "a.txt — compte 411 (Clients) —
  // Tallivo"; without a label the parenthesis disappears. One arg() call fills the three places in
  // a single pass, so a percent sign in a name is not taken for a placeholder.
  FWindow.setWindowTitle(
      QStringLiteral("%1 — compte %2%3 — Tallivo")
          .arg(QFileInfo(Path).fileName(), QString::fromStdU16String(Chosen.Key),
               Chosen.Label.empty()
                   ? QString()
                   : QStringLiteral(" (%1)").arg(QString::fromStdU16String(Chosen.Label))));
  emit FileChanged();
  emit Opened();
}

void TFecSession::EnregistrerFecClick() {
  if (!FFile) return;
  const QString Path = AskSaveFileName(&FWindow, LetteredFecRequest(FPath));
  if (Path.isEmpty()) return;
  // Compares the files themselves: a link to the source, or another spelling
  // of its path, must not let the copy replace it.
  if (IsSameFile(Path.toStdU16String(), FPath.toStdU16String())) {
    Warn(
        QStringLiteral("Le FEC lettré est une copie : choisissez un autre fichier que "
                       "l'original."));
    return;
  }
  // The whole copy is built in memory first: letterings that the writer rejects end the save
  // before the disk is touched.
  std::string Bytes;
  try {
    std::vector<TFecLettering> All = FLettering.Book().FecLetterings();
    if (FOther.Letterings)
      for (TFecLettering& Other : FOther.Letterings()) All.push_back(std::move(Other));
    Bytes = WriteLetteredFec(*FFile, All, FecToday());
  } catch (const std::invalid_argument& Error) {
    Warn(QStringLiteral("Le FEC lettré n'a pas été enregistré : %1").arg(FromUtf8(Error.what())));
    return;
  }
  try {
    WriteFileWhole(QFile::encodeName(Path).toStdString(), Bytes);
  } catch (const EFileWriteError& Error) {
    Warn(QStringLiteral("Le FEC lettré n'a pas pu être enregistré dans « %1 » : %2.")
             .arg(Path, FromUtf8(Error.Reason().c_str())));
    return;
  }
  // Reached only after the write went through. A failed or abandoned save leaves the letterings
  // unsaved, so OpenFile still asks before dropping them.
  FCopyPath = Path;
  FLettering.MarkSaved();
  if (FOther.Saved) FOther.Saved();
}

void TFecSession::Close() {
  emit FileAboutToChange();
  FFile.reset();
  FPath.clear();
  FAccount = 0;
  FCopyPath.clear();
  FEnregistrer->setEnabled(false);
  FWindow.setWindowTitle(QStringLiteral("Tallivo"));
  emit FileChanged();
}

// An answer other than Yes counts as a refusal.
bool TFecSession::Confirm(const QString& Text) {
  return ShowMessageDialog(&FWindow, Text, TDialogKind::Confirmation,
                           TDialogButton::Yes | TDialogButton::No) == TDialogResult::Yes;
}

void TFecSession::Warn(const QString& Text) {
  ShowMessageDialog(&FWindow, Text, TDialogKind::Warning, TDialogButton::Ok);
}

}  // namespace tallivo
