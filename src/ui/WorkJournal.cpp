// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkJournal.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "AmountItem.h"
#include "ErrorDisplay.h"
#include "FecSession.h"
#include "LetteredMemo.h"
#include "LetteringCommands.h"
#include "ListItemIds.h"
#include "MessageDialogs.h"
#include "UMain.h"

namespace tallivo {

namespace {

// Turns list, lettering and file-opening signals into JSON records and writes them to one journal
// file per window. A record goes through Gather, which stamps it and adds its line to FPending;
// Flush then moves FPending to the file, either rewriting it behind a new head record or
// appending. Letterings come in two halves: the "-ing" handler builds FPrepared, and the "-ed"
// handler writes it once the lettering is done. The free functions turn list items into records
// and back. Flushes come from the handler-end hook, a zero timer, WriteNow and Hold(false).
constexpr qint64 FingerprintBytes = 64 * 1024;

// Every journal of the process, flushed as each handler ends.
std::vector<TWorkJournal*>& Journals() {
  // Built on first use and holds plain pointers, not ownership: a journal adds itself once its
  // lock is taken and takes itself out in its destructor.
  static std::vector<TWorkJournal*> All;
  return All;
}

void FlushAll() {
  // Flush puts off its warning dialog to the event loop, so no nested loop can open or close a
  // window and change the vector during this walk.
  for (TWorkJournal* Journal : Journals()) Journal->Flush();
}

QString NewJournalName() {
  // The counter separates two journals made by one process within the same millisecond; the
  // process id separates processes running side by side.
  static int Count = 0;
  return QStringLiteral("session-%1-%2-%3")
      .arg(QCoreApplication::applicationPid())
      .arg(QDateTime::currentMSecsSinceEpoch())
      .arg(++Count);
}

// Records are stamped when gathered but the head when flushed, so a head can bear a later "at"
// than the lines below it.
QJsonObject Stamped(QJsonObject Record) {
  Record.insert(QStringLiteral("at"), QDateTime::currentMSecsSinceEpoch());
  return Record;
}

QJsonObject Typed(const char* Type) {
  QJsonObject Record;
  Record.insert(QStringLiteral("t"), QString::fromLatin1(Type));
  return Record;
}

}  // namespace

QString JournalFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
         QStringLiteral("/journal");
}

// Optional keys are left out rather than written empty, and ItemFromRecord reads a missing key as
// false, zero or no exact value. A key added here needs its counterpart there.
QJsonObject ItemRecord(const QListWidgetItem& Item) {
  QJsonObject Record;
  Record.insert(QStringLiteral("x"), Item.text());
  // The sign is taken from the item's colour, not parsed from its text.
  if (Item.foreground().color().rgba() == AmountColourNegative)
    Record.insert(QStringLiteral("n"), true);
  const QVariant Exact = Item.data(AmountExactRole);
  if (Exact.isValid()) Record.insert(QStringLiteral("e"), Exact.toString());
  // An item without the role reads as 0, so 0 means "not from a FEC" and the four file keys are
  // written together or not at all.
  const qulonglong Line = Item.data(FecLineRole).toULongLong();
  if (Line != 0) {
    // JSON integers are signed here, hence the cast; ItemFromRecord casts back.
    Record.insert(QStringLiteral("f"), static_cast<qint64>(Line));
    Record.insert(QStringLiteral("d"), Item.data(FecDateRole).toString());
    Record.insert(QStringLiteral("p"), Item.data(FecPieceRole).toString());
    Record.insert(QStringLiteral("l"), Item.data(FecLabelRole).toString());
  }
  return Record;
}

// The item is made without a list, so the caller owns it until it is inserted in one.
QListWidgetItem* ItemFromRecord(const QJsonObject& Record) {
  auto* Item = new QListWidgetItem(Record.value(QStringLiteral("x")).toString());
  DressAmountItem(*Item, Record.value(QStringLiteral("n")).toBool(),
                  Record.value(QStringLiteral("e")).toString());
  // A typed amount has no exact decimal of its own: it is read again from
  // its text, as when it was typed.
  if (!Record.contains(QStringLiteral("e"))) Item->setData(AmountExactRole, QVariant());
  if (const qint64 Line = Record.value(QStringLiteral("f")).toInteger(); Line != 0) {
    Item->setData(FecLineRole, QVariant::fromValue<qulonglong>(static_cast<qulonglong>(Line)));
    Item->setData(FecDateRole, Record.value(QStringLiteral("d")).toString());
    Item->setData(FecPieceRole, Record.value(QStringLiteral("p")).toString());
    Item->setData(FecLabelRole, Record.value(QStringLiteral("l")).toString());
  }
  return Item;
}

// A file that cannot be opened still gives a record with "size" and "mtime", but without "head"
// and "tail".
QJsonObject FileFingerprint(const QString& Path) {
  QJsonObject Print;
  const QFileInfo Info(Path);
  Print.insert(QStringLiteral("size"), Info.size());
  Print.insert(QStringLiteral("mtime"), Info.lastModified().toMSecsSinceEpoch());
  QFile File(Path);
  if (File.open(QIODevice::ReadOnly)) {
    const QByteArray Head = File.read(FingerprintBytes);
    // The lower bound keeps the seek valid for short files. A 10 KiB file gives max(0, 10 - 64) =
    // 0, so both hashes cover all of it; a 100 KiB file starts its tail at 36 KiB, overlapping the
    // head by 28 KiB. In a larger file, a change between the two blocks shows only in the size or
    // time.
    File.seek(std::max<qint64>(0, File.size() - FingerprintBytes));
    const QByteArray Tail = File.read(FingerprintBytes);
    Print.insert(
        QStringLiteral("head"),
        QString::fromLatin1(QCryptographicHash::hash(Head, QCryptographicHash::Sha256).toHex()));
    Print.insert(
        QStringLiteral("tail"),
        QString::fromLatin1(QCryptographicHash::hash(Tail, QCryptographicHash::Sha256).toHex()));
  }
  return Print;
}

// The window must already hold the amount list and the memo, since both are dereferenced in the
// initialisers, and its lettering and FEC session must be ready to connect to. The ids object may
// be absent.
TWorkJournal::TWorkJournal(TFormMain& Window, const QString& Folder)
    : QObject(&Window),
      FWindow(Window),
      FList(*Window.findChild<QListWidget*>(QStringLiteral("TheListeMontants"))),
      FMemo(*Window.findChild<QPlainTextEdit*>(QStringLiteral("memoResultat"))),
      FIds(FList.findChild<TListItemIds*>(QStringLiteral("ListItemIds"))),
      FFile(Folder + u'/' + NewJournalName() + QString::fromLatin1(JournalSuffix)),
      FStarted(QDateTime::currentMSecsSinceEpoch()) {
  setObjectName(QStringLiteral("WorkJournal"));
  // The folder has to exist before the lock file can be created in it.
  QDir().mkpath(Folder);
  FLock = std::make_unique<QLockFile>(FFile.Path() + QString::fromLatin1(LockSuffix));
  // A live session's lock never goes stale by age, however long it works.
  FLock->setStaleLockTime(0);
  FLocked = FLock->tryLock(0);
  // Without the lock the object stays inert: no signal is connected, the hook does not know it,
  // and the other methods test FLocked.
  if (!FLocked) {
    WarnFailure();
    return;
  }
  Journals().push_back(this);
  // One hook serves every journal, so just the first installs it; the destructor of the last one
  // clears it.
  if (Journals().size() == 1) SetHandlerEndHook(FlushAll);

  // The model's signals are used so that changes made by code count like those made by the user.
  // The rows are already in place when rowsInserted arrives, so their items can be read.
  const QAbstractItemModel* Model = FList.model();
  connect(Model, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int First, int Last) { RowsInserted(First, Last); });
  connect(Model, &QAbstractItemModel::rowsRemoved, this,
          [this](const QModelIndex&, int First, int Last) { RowsRemoved(First, Last); });
  connect(Model, &QAbstractItemModel::modelReset, this, [this] { ListCleared(); });

  TLetteringCommands& Lettering = Window.Lettering();
  connect(&Lettering, &TLetteringCommands::Restarted, this, &TWorkJournal::Restarted);
  connect(&Lettering, &TLetteringCommands::LineLettering, this, &TWorkJournal::LineLettering);
  connect(&Lettering, &TLetteringCommands::LineLettered, this, [this] { LineLettered(); });
  connect(&Lettering, &TLetteringCommands::StepLettering, this, &TWorkJournal::StepLettering);
  connect(&Lettering, &TLetteringCommands::StepLettered, this, &TWorkJournal::StepLettered);
  // An undo carries no data: its place among the other records tells which step it takes back.
  connect(&Lettering, &TLetteringCommands::StepUndone, this, [this] { WriteNow(Typed("undo")); });
  connect(&Lettering, &TLetteringCommands::Saved, this, [this] { WriteNow(Typed("save")); });
  TFecSession& Fec = Window.Fec();
  connect(&Fec, &TFecSession::Opening, this, &TWorkJournal::FecOpening);
  connect(&Fec, &TFecSession::Opened, this, [this] { FFilling = false; });

  // A list filled before the journal began is its first state.
  if (FList.count() > 0) {
    QJsonObject Record = Typed("base");
    Record.insert(QStringLiteral("items"), ListRecord());
    Gather(std::move(Record));
  }
}

// Nothing pending is flushed, since the file goes away. It is removed while the lock is still
// held, so the journal does not stand unlocked on the disk even for a moment.
TWorkJournal::~TWorkJournal() {
  if (!FLocked) return;
  auto& All = Journals();
  All.erase(std::remove(All.begin(), All.end(), this), All.end());
  if (All.empty()) SetHandlerEndHook({});
  FFile.Remove();
  FLock->unlock();
}

// Guards the list handlers alone. Letterings test FLocked by themselves, so they are recorded even
// while the ids object is quiet.
bool TWorkJournal::Recording() const {
  return FLocked && !FFilling && (FIds == nullptr || !FIds->IsQuiet());
}

void TWorkJournal::Gather(QJsonObject Record) {
  FPending += JournalLine(Stamped(std::move(Record)));
  // A change made outside any handler (a drop, a timer) is written on the
  // next turn of the event loop at the latest.
  if (!FFlushQueued) {
    // One timer covers a burst: three changes in a row add three lines but queue one flush. The
    // flag drops before Flush so that a later change can queue again.
    FFlushQueued = true;
    QTimer::singleShot(0, this, [this] {
      FFlushQueued = false;
      Flush();
    });
  }
}

void TWorkJournal::WriteNow(QJsonObject Record) {
  if (!FLocked) return;
  // Going through Gather puts the record after the list changes still waiting, so the file keeps
  // the order of events and a replay finds the rows it names. While held, the Flush below does
  // nothing and the record waits too.
  Gather(std::move(Record));
  Flush();
}

void TWorkJournal::Hold(bool Held) {
  FHeld = Held;
  if (!FHeld) Flush();
}

void TWorkJournal::WarnFailure() {
  if (FFailureShown) return;
  FFailureShown = true;
  // Not from inside the handler that is ending: the message waits for the
  // event loop.
  QTimer::singleShot(0, this, [this] {
    ShowMessageDialog(&FWindow,
                      QStringLiteral("Le journal du travail ne peut pas être écrit dans « %1 » : "
                                     "un arrêt brutal de Tallivo perdrait le travail non "
                                     "enregistré.")
                          .arg(QFileInfo(FFile.Path()).absolutePath()),
                      TDialogKind::Warning, TDialogButton::Ok);
  });
}

void TWorkJournal::Flush() {
  if (FHeld || (FPending.isEmpty() && !FPendingRestart)) return;
  bool Written = false;
  // A file that has no head yet is always written whole, so appended lines have a head above them.
  if (FPendingRestart || !FWritten) {
    QJsonObject Head = Typed("head");
    Head.insert(QStringLiteral("v"), 1);
    Head.insert(QStringLiteral("started"), FStarted);
    Written = FFile.Replace(JournalLine(Stamped(Head)) + FPending);
  } else {
    Written = FFile.Append(FPending);
  }
  if (!Written) {
    // Kept for the next try: a disk that was full may have room again.
    WarnFailure();
    // FPending is kept on failure. A failed rewrite is tried again as a rewrite, since the old
    // content must still be dropped; a failed append leaves the flag false and is tried again as
    // an append, together with whatever was gathered since.
    FPendingRestart = FPendingRestart || !FWritten;
    return;
  }
  FPending.clear();
  FPendingRestart = false;
  FWritten = true;
}

void TWorkJournal::RowsInserted(int First, int Last) {
  if (!Recording()) return;
  QJsonArray Items;
  // Both ends are included: First 2 and Last 4 give one record with "row" 2 and three items.
  for (int Row = First; Row <= Last; ++Row)
    if (const QListWidgetItem* Item = FList.item(Row)) Items.push_back(ItemRecord(*Item));
  QJsonObject Record = Typed("ins");
  Record.insert(QStringLiteral("row"), First);
  Record.insert(QStringLiteral("items"), Items);
  Gather(std::move(Record));
}

void TWorkJournal::RowsRemoved(int First, int Last) {
  if (!Recording()) return;
  QJsonObject Record = Typed("del");
  Record.insert(QStringLiteral("row"), First);
  // Here "n" is a count, rows 2 to 4 giving 3; in an item's record the same key marks a negative
  // amount.
  Record.insert(QStringLiteral("n"), Last - First + 1);
  Gather(std::move(Record));
}

void TWorkJournal::ListCleared() {
  if (!Recording()) return;
  Gather(Typed("clear"));
}

QJsonArray TWorkJournal::ListRecord() const {
  QJsonArray Items;
  for (int Row = 0; Row < FList.count(); ++Row) Items.push_back(ItemRecord(*FList.item(Row)));
  return Items;
}

void TWorkJournal::Restarted() {
  // Counted before the guard: a restart during a FEC fill must also make the journaled search out
  // of date, or a later search with the same number would be taken for it.
  ++FRestarts;
  // While a FEC fills the list, its "fec" record has already restarted the journal, and a "base"
  // here would discard it.
  if (!FLocked || FFilling) return;
  // What came before is another list's work: the journal starts again from
  // this list, and the changes that follow in this handler go after it.
  FPending.clear();
  FPendingRestart = true;
  QJsonObject Record = Typed("base");
  Record.insert(QStringLiteral("items"), ListRecord());
  Gather(std::move(Record));
}

void TWorkJournal::FecOpening(const QString& Path, std::size_t Account) {
  if (!FLocked) return;
  // Same restart as in Restarted, but the record points to the file instead of listing the items.
  FPending.clear();
  FPendingRestart = true;
  QJsonObject Record = Typed("fec");
  // Made absolute so that the record does not depend on the process's working directory.
  Record.insert(QStringLiteral("path"), QFileInfo(Path).absoluteFilePath());
  Record.insert(QStringLiteral("account"), static_cast<qint64>(Account));
  Record.insert(QStringLiteral("file"), FileFingerprint(Path));
  Gather(std::move(Record));
  // The account's lines fill the list from the file on replay.
  FFilling = true;
}

// Gives one row per id, in the order asked, and -1 for an id no longer in the list. With ids 7, 9,
// 4 in the list, asking for {4, 8} gives [2, -1]. The map is built once per call to avoid scanning
// the list for each id.
QJsonArray TWorkJournal::RowsOf(const std::vector<TItemId>& Ids) const {
  std::unordered_map<TItemId, int> Rows;
  for (int Row = 0; Row < FList.count(); ++Row)
    Rows.emplace(TListItemIds::IdOf(*FList.item(Row)), Row);
  QJsonArray Result;
  for (const TItemId Id : Ids) {
    const auto Found = Rows.find(Id);
    Result.push_back(Found == Rows.end() ? -1 : Found->second);
  }
  return Result;
}

QJsonObject TWorkJournal::SearchRecord() const {
  const TLetteringBook& Book = FWindow.Lettering().Book();
  std::vector<TItemId> Ids;
  for (const TBookItem& Item : Book.SearchItems()) Ids.push_back(Item.Id);
  QJsonObject Search;
  Search.insert(QStringLiteral("rows"), RowsOf(Ids));
  // -1 stands both for no counterpart and for one that is not in the list.
  Search.insert(QStringLiteral("cp"),
                Book.Counterpart() ? RowsOf({Book.Counterpart()->Id}).at(0) : QJsonValue(-1));
  QJsonArray Lines;
  QStringList Memo = FMemo.toPlainText().split(u'\n');
  // "lines" and "memo" share their index: each memo line gets an entry, null when the book has no
  // positions for it. Skipping such a line would shift all that follow.
  for (int Line = 0; Line < Memo.size(); ++Line) {
    // The text is stored without letter codes, unlike the memo of an "auto" record, which is kept
    // as it stands.
    Memo[Line] = WithoutLetterCode(Memo[Line]);
    const std::optional<std::vector<int>> Positions =
        Book.LinePositions(static_cast<std::size_t>(Line));
    if (!Positions) {
      Lines.push_back(QJsonValue::Null);
      continue;
    }
    QJsonArray Members;
    for (const int Position : *Positions) Members.push_back(Position);
    Lines.push_back(Members);
  }
  Search.insert(QStringLiteral("lines"), Lines);
  Search.insert(QStringLiteral("memo"), Memo.join(u'\n'));
  return Search;
}

void TWorkJournal::LineLettering(int Line) {
  if (!FLocked) return;
  // Nothing is written yet. Starting from a new object also drops what an earlier lettering
  // prepared but did not finish.
  FPrepared = Typed("letter");
  FPrepared.insert(QStringLiteral("line"), Line);
  const TLetteringBook& Book = FWindow.Lettering().Book();
  const auto Search = static_cast<long long>(Book.SearchNumber());
  // A search's items and lines go in once, with its first lettering: the
  // list then is the one it searched.
  if (FJournaledRestart != static_cast<long long>(FRestarts) || FJournaledSearch != Search) {
    FPrepared.insert(QStringLiteral("search"), SearchRecord());
    FPrepared.insert(QStringLiteral("number"), Search);
  }
}

void TWorkJournal::LineLettered() {
  if (!FLocked || FPrepared.isEmpty()) return;
  // The search counts as journaled only now, so a lettering that was begun but not completed
  // leaves the next one to carry it. "number" merely passes between the two halves: take() removes
  // it before the record is written.
  if (FPrepared.contains(QStringLiteral("number"))) {
    FJournaledRestart = static_cast<long long>(FRestarts);
    FJournaledSearch = FPrepared.take(QStringLiteral("number")).toInteger();
  }
  // Emptying FPrepared makes a second "-ed" signal without its "-ing" write nothing.
  WriteNow(std::exchange(FPrepared, {}));
}

void TWorkJournal::StepLettering(const std::vector<std::vector<TItemId>>& Groups,
                                 const std::vector<std::string>& Adjustments) {
  if (!FLocked) return;
  FPrepared = Typed("auto");
  QJsonArray AllRows;
  // Ids are turned into rows here, before the step is done, because they mean nothing to another
  // session while rows can be found again on replay.
  for (const std::vector<TItemId>& Group : Groups) AllRows.push_back(RowsOf(Group));
  QJsonArray Gaps;
  for (const std::string& Adjustment : Adjustments)
    Gaps.push_back(QString::fromStdString(Adjustment));
  FPrepared.insert(QStringLiteral("groups"), AllRows);
  FPrepared.insert(QStringLiteral("adj"), Gaps);
  FPrepared.insert(QStringLiteral("memo"), FMemo.toPlainText());
}

void TWorkJournal::StepLettered() {
  if (!FLocked || FPrepared.isEmpty()) return;
  // The step's groups are a search of their own, replayed as such.
  FJournaledRestart = static_cast<long long>(FRestarts);
  // Read after the step, so this is the number the book has now; lettering a line of that same
  // search later adds no "search" of its own.
  FJournaledSearch = static_cast<long long>(FWindow.Lettering().Book().SearchNumber());
  WriteNow(std::exchange(FPrepared, {}));
}

}  // namespace tallivo
