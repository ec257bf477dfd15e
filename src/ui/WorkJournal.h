// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TWorkJournal: the window's work written through to a journal, step by
// step, so that a crash, a kill or a power cut costs no step shown as done.
// Every change to the amount list (rows added, removed, the list cleared), a
// FEC account opened (its file's path, size, time and the hashes of its
// first and last bytes; never its content), a line lettered (with the search
// it came from, the first time one of its lines is), a step of automatic
// lettering, an undo and a save are appended, one record each (JournalFile.h).
// List changes are gathered while a handler runs and written when it ends
// (HandlerEnded()); a lettering, an undo or a save is written at once. Either
// way the record is synced before the event loop shows the step.
//
// When the lettering restarts (a new list, a FEC opened), the journal starts
// again from a record of the list as it then stands, so that it never holds
// more than the current list's work. The journal is locked (QLockFile) for
// the session's life; the window going away (a clean quit) removes both.
// Journals go in JournalFolder(), each under a name of its own, so that two
// windows, in one process or two, each keep their own.

#include <QJsonArray>
#include <QJsonObject>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "JournalFile.h"
#include "lettering/LetteringBook.h"

class QListWidget;
class QListWidgetItem;
class QModelIndex;
class QPlainTextEdit;

namespace tallivo {

class TFormMain;
class TListItemIds;

// AppDataLocation's "journal" folder.
QString JournalFolder();

// The suffixes of a journal and of its lock: "NAME.jnl" and "NAME.jnl.lock".
inline constexpr const char* JournalSuffix = ".jnl";
inline constexpr const char* LockSuffix = ".lock";

// A list item as a record holds it, and the item rebuilt from one.
QJsonObject ItemRecord(const QListWidgetItem& Item);
QListWidgetItem* ItemFromRecord(const QJsonObject& Record);

// The size, modification time and hashes of the first and last 64 KiB of the
// file at Path, as the journal records a FEC.
QJsonObject FileFingerprint(const QString& Path);

class TWorkJournal : public QObject {
  Q_OBJECT

 public:
  // Journals Window's work in Folder (made if need be). Lives as a child of
  // Window. Locked() is false when the lock could not be taken (the journal
  // then writes nothing).
  TWorkJournal(TFormMain& Window, const QString& Folder);
  // A clean end: the journal and its lock are removed.
  ~TWorkJournal() override;

  bool Locked() const { return FLocked; }
  const QString& Path() const { return FFile.Path(); }
  // Writes the list changes gathered so far through to the disk.
  void Flush();
  // While held, nothing reaches the disk: the steps wait in memory. The
  // replay of another journal is held, so that a kill during it leaves no
  // journal of half the work; Hold(false) writes them all at once.
  void Hold(bool Held);

 private:
  void Gather(QJsonObject Record);
  void WriteNow(QJsonObject Record);
  void RowsInserted(int First, int Last);
  void RowsRemoved(int First, int Last);
  void ListCleared();
  void Restarted();
  void FecOpening(const QString& Path, std::size_t Account);
  void LineLettering(int Line);
  void LineLettered();
  void StepLettering(const std::vector<std::vector<TItemId>>& Groups,
                     const std::vector<std::string>& Adjustments);
  void StepLettered();
  bool Recording() const;
  void WarnFailure();
  QJsonArray ListRecord() const;
  QJsonArray RowsOf(const std::vector<TItemId>& Ids) const;
  QJsonObject SearchRecord() const;

  TFormMain& FWindow;
  QListWidget& FList;
  QPlainTextEdit& FMemo;
  const TListItemIds* FIds;
  TJournalFile FFile;
  std::unique_ptr<QLockFile> FLock;
  bool FLocked = false;
  qint64 FStarted;
  // The records not yet written, and whether the file is to start again
  // with them.
  QByteArray FPending;
  bool FPendingRestart = false;
  // The file holds its head record.
  bool FWritten = false;
  bool FFlushQueued = false;
  bool FHeld = false;
  // The user was told once that the journal cannot be written.
  bool FFailureShown = false;
  // True while a FEC account fills the list: its "fec" record stands for it.
  bool FFilling = false;
  // The record of the lettering under way, written once it is done.
  QJsonObject FPrepared;
  // The search whose items and lines the journal holds: the book's restart
  // count and search number; -1 for none.
  std::size_t FRestarts = 0;
  long long FJournaledRestart = -1;
  long long FJournaledSearch = -1;
};

}  // namespace tallivo
