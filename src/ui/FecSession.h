// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TFecSession: a FEC in the window. The open-file command hands it every file
// first: a FEC (recognised by its header line) is read whole, the user picks
// an account, and that account's unlettered lines replace the amount list
// (Debit − Credit, each item knowing its line). Lettering then goes on in FEC
// mode: codes after the account's highest, groups that balance. ActEnregistrerFec
// "Enregistrer le FEC lettré…" writes a copy where only EcritureLet and
// DateLet of the lettered lines change. The source file is never written,
// and nothing is written without the user asking.

#include <QObject>
#include <QString>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QByteArray;
class QListWidget;
class QPlainTextEdit;

namespace tallivo {

class TFecFile;
class TLetteringCommands;

class TFecSession : public QObject {
  Q_OBJECT

 public:
  // Adds ActEnregistrerFec to the context menus of List and Memo. Lives as a
  // child of Window.
  TFecSession(QListWidget& List, QPlainTextEdit& Memo, TLetteringCommands& Lettering,
              QWidget& Window);
  ~TFecSession() override;

  // std::nullopt when Bytes are no FEC (the caller reads them as amounts);
  // otherwise true once the chosen account fills the list, false when the
  // file is refused (a message names the faulty line) or the user gave up
  // (Annuler while it was read, or at a question): the list and the session
  // are then as they were. The file is read on a thread of its own
  // (FecReading.h); the window stays live meanwhile.
  std::optional<bool> OpenFile(const QString& Path, const QByteArray& Bytes);

  void EnregistrerFecClick();
  // Ends the session: the file is let go and ActEnregistrerFec turns off.
  // The list and the lettering are the caller's.
  void Close();

  bool HasFile() const { return FFile != nullptr; }
  const QString& Path() const { return FPath; }
  // The file open and the account whose lines fill the list; null when none.
  const TFecFile* File() const { return FFile.get(); }
  std::size_t Account() const { return FAccount; }
  // Where the lettered copy was last written; empty before.
  const QString& CopyPath() const { return FCopyPath; }

 private:
  bool Confirm(const QString& Text);
  void Warn(const QString& Text);

  QListWidget& FList;
  TLetteringCommands& FLettering;
  QWidget& FWindow;
  std::unique_ptr<TFecFile> FFile;
  QString FPath;
  std::size_t FAccount = 0;
  QString FCopyPath;
  QAction* FEnregistrer;
};

// Today as a FEC date, AAAAMMJJ.
std::string FecToday();

}  // namespace tallivo
