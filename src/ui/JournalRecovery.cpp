// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalRecovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QListWidget>
#include <QLockFile>
#include <QPlainTextEdit>
#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "FecSession.h"
#include "LetteringCommands.h"
#include "ListItemIds.h"
#include "MessageDialogs.h"
#include "PanelAnimation.h"
#include "UMain.h"
#include "WorkJournal.h"

namespace tallivo {

namespace {

// Finds the journals that ended sessions left in a folder, offers one that holds work and rebuilds
// that work in the window. Control enters at StartWorkJournal(), which reads a journal into
// records, lets SummariseJournal() decide whether they are worth a question and hands them to
// ReplayJournal(), where ReplayRecord() runs them one by one in file order. Records name list
// items by row, so each depends on the list its predecessors left. A record that does not fit
// throws EReplay, which ReplayJournal() turns into a message; the journal is then renamed aside,
// not removed.
constexpr const char* AsideSuffix = ".ignored";
constexpr qint64 AsideDays = 7;

// A record whose "t" is missing or not a string gives an empty string, which matches no branch
// below: it is passed over, not refused.
QString TypeOf(const QJsonObject& Record) {
  return Record.value(QStringLiteral("t")).toString();
}

// A replay that cannot go on: the journal does not fit the window.
class EReplay : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The default of -1 makes a missing or non-integer row fail like a negative one, and item() gives
// null past the end. Either way the replay stops before a wrong item is used.
QListWidgetItem& ItemAt(QListWidget& List, const QJsonValue& Row) {
  const int At = Row.toInt(-1);
  QListWidgetItem* Item = At >= 0 ? List.item(At) : nullptr;
  if (Item == nullptr) throw EReplay("row");
  return *Item;
}

// Replays one record. When it throws, the changes made by the records before it, and by its own
// earlier steps, stay in the window.
void ReplayRecord(TFormMain& Window, QListWidget& List, QPlainTextEdit& Memo,
                  const QJsonObject& Record) {
  TLetteringCommands& Lettering = Window.Lettering();
  const QString Type = TypeOf(Record);
  if (Type == u"base") {
    Window.Fec().Close();
    Lettering.Restart({}, false);
    List.clear();
    for (const QJsonValue& Item : Record.value(QStringLiteral("items")).toArray())
      List.addItem(ItemFromRecord(Item.toObject()));
  } else if (Type == u"fec") {
    const QString Path = Record.value(QStringLiteral("path")).toString();
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly)) throw EReplay("fec");
    const auto Account =
        static_cast<std::size_t>(Record.value(QStringLiteral("account")).toInteger());
    if (!Window.Fec().Reopen(Path, File.readAll(), Account)) throw EReplay("fec");
  } else if (Type == u"ins") {
    // Row may equal the count, which appends. Row++ keeps the recorded order: two items at row 3
    // land at 3 and 4.
    int Row = Record.value(QStringLiteral("row")).toInt();
    if (Row < 0 || Row > List.count()) throw EReplay("row");
    for (const QJsonValue& Item : Record.value(QStringLiteral("items")).toArray())
      List.insertItem(Row++, ItemFromRecord(Item.toObject()));
  } else if (Type == u"del") {
    const int Row = Record.value(QStringLiteral("row")).toInt();
    const int Count = Record.value(QStringLiteral("n")).toInt();
    if (Row < 0 || Count < 0 || Row + Count > List.count()) throw EReplay("row");
    // Each removal moves the next item up to Row, so taking the same row again removes the run:
    // row 2 with n 3 removes what stood at 2, 3 and 4. takeItem() gives up ownership, hence the
    // delete.
    for (int I = 0; I < Count; ++I) delete List.takeItem(Row);
  } else if (Type == u"clear") {
    List.clear();
  } else if (Type == u"letter") {
    // Without a "search", the line is lettered in the search that an earlier record set up.
    if (Record.contains(QStringLiteral("search"))) {
      const QJsonObject Search = Record.value(QStringLiteral("search")).toObject();
      TSearchItems Items;
      for (const QJsonValue& Row : Search.value(QStringLiteral("rows")).toArray())
        Items.Items.push_back(&ItemAt(List, Row));
      if (Search.value(QStringLiteral("cp")).toInt(-1) >= 0)
        Items.Counterpart = &ItemAt(List, Search.value(QStringLiteral("cp")));
      // One entry per memo line: nullopt where the recorded line is not an array, otherwise its
      // positions. The lambda below holds a share of the table, so it outlives this block.
      auto Table = std::make_shared<std::vector<std::optional<std::vector<int>>>>();
      for (const QJsonValue& Line : Search.value(QStringLiteral("lines")).toArray()) {
        if (!Line.isArray()) {
          Table->emplace_back();
          continue;
        }
        std::vector<int>& Positions = Table->emplace_back().emplace();
        for (const QJsonValue& Position : Line.toArray()) Positions.push_back(Position.toInt());
      }
      // The memo is filled before LetterLine(), which ignores a line past the memo's end and
      // writes the code into its text.
      Memo.setPlainText(Search.value(QStringLiteral("memo")).toString());
      Lettering.SearchStarted(Items, [Table](std::size_t Line) -> std::optional<std::vector<int>> {
        if (Line >= Table->size()) return std::nullopt;
        return (*Table)[Line];
      });
      Lettering.RefreshLines();
    }
    // LetterLine() returns nothing and may refuse the line, so success is read from the book: it
    // must hold exactly one group more than before.
    const std::size_t Before = Lettering.Book().Groups().size();
    Lettering.LetterLine(Record.value(QStringLiteral("line")).toInt());
    if (Lettering.Book().Groups().size() != Before + 1) throw EReplay("letter");
  } else if (Type == u"auto") {
    // Rows are turned into ids before anything is lettered, because lettering takes items out and
    // shifts the rows below them.
    std::vector<std::vector<TItemId>> Groups;
    for (const QJsonValue& Group : Record.value(QStringLiteral("groups")).toArray()) {
      std::vector<TItemId>& Ids = Groups.emplace_back();
      for (const QJsonValue& Row : Group.toArray())
        Ids.push_back(TListItemIds::EnsureId(ItemAt(List, Row)));
    }
    std::vector<std::string> Adjustments;
    for (const QJsonValue& Gap : Record.value(QStringLiteral("adj")).toArray())
      Adjustments.push_back(Gap.toString().toStdString());
    Memo.setPlainText(Record.value(QStringLiteral("memo")).toString());
    if (!Lettering.LetterStep(Groups, std::move(Adjustments))) throw EReplay("auto");
  } else if (Type == u"undo") {
    Lettering.AnnulerLettrageClick();
  } else if (Type == u"save") {
    Lettering.MarkSaved();
  }
}

// An earlier file of that name goes first, since QFile::rename() does not overwrite. If the rename
// fails, the journal keeps its name and its time.
void SetAside(const QString& Path) {
  const QString Aside = Path + QString::fromLatin1(AsideSuffix);
  QFile::remove(Aside);
  if (!QFile::rename(Path, Aside)) return;
  // Kept a week from now, not from the journal's last step.
  QFile File(Aside);
  // setFileTime() needs an open file; ReadWrite opens it without emptying it.
  if (File.open(QIODevice::ReadWrite))
    File.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
}

// Age is counted from the modification time that SetAside() sets: a file put aside 8 days ago
// goes, one of 6 days stays.
void RemoveOldAside(const QDir& Folder) {
  const QDateTime Limit = QDateTime::currentDateTime().addDays(-AsideDays);
  for (const QFileInfo& Info :
       Folder.entryInfoList({QStringLiteral("*") + QString::fromLatin1(AsideSuffix)}, QDir::Files))
    if (Info.lastModified() < Limit) QFile::remove(Info.absoluteFilePath());
}

// The locks of sessions gone before they wrote a step: no journal of theirs
// is left, and their lock would stay for ever.
void RemoveLonelyLocks(const QDir& Folder) {
  const QString Suffix = QString::fromLatin1(JournalSuffix) + QString::fromLatin1(LockSuffix);
  for (const QFileInfo& Info :
       Folder.entryInfoList({QStringLiteral("*") + Suffix}, QDir::Files | QDir::Hidden)) {
    const QString Path = Info.absoluteFilePath();
    // Without the lock suffix the path is the journal's own. A lock whose journal still exists is
    // left for StartWorkJournal() to try.
    if (QFile::exists(Path.chopped(static_cast<qsizetype>(std::strlen(LockSuffix))))) continue;
    QLockFile Lock(Path);
    // 0 turns off staleness by age, so the lock of a long-running session is not taken for an
    // abandoned one; a lock whose process is gone still counts as stale.
    Lock.setStaleLockTime(0);
    // Taken only when stale; unlocking removes it.
    if (Lock.tryLock(0)) Lock.unlock();
  }
}

}  // namespace

// Follows the records by counts alone, without touching a window. Steps holds the number of groups
// of each step that can still be undone: a letter, an auto of 3 groups, then an undo go through
// {1}, {1, 3} and {1}, so Letterings is 1.
TJournalSummary SummariseJournal(const QList<QJsonObject>& Records) {
  TJournalSummary Summary;
  std::vector<int> Steps;
  bool Unsaved = false;
  bool FecList = false;
  qint64 Items = 0;
  for (const QJsonObject& Record : Records) {
    const QString Type = TypeOf(Record);
    if (Record.contains(QStringLiteral("at")))
      Summary.LastStep =
          QDateTime::fromMSecsSinceEpoch(Record.value(QStringLiteral("at")).toInteger());
    if (Type == u"base") {
      Steps.clear();
      Unsaved = false;
      FecList = false;
      Items = Record.value(QStringLiteral("items")).toArray().size();
    } else if (Type == u"fec") {
      // Opening a FEC starts the lettering afresh, and from here on the amounts in the list no
      // longer count as work by themselves.
      Steps.clear();
      Unsaved = false;
      FecList = true;
    } else if (Type == u"ins") {
      Items += Record.value(QStringLiteral("items")).toArray().size();
    } else if (Type == u"del") {
      Items -= Record.value(QStringLiteral("n")).toInt();
    } else if (Type == u"clear") {
      Items = 0;
    } else if (Type == u"letter") {
      Steps.push_back(1);
      Unsaved = true;
    } else if (Type == u"auto") {
      Steps.push_back(static_cast<int>(Record.value(QStringLiteral("groups")).toArray().size()));
      Unsaved = true;
    } else if (Type == u"undo") {
      // An undo with no step before it takes nothing away. Undoing after a save makes the work
      // unsaved again, since the state is no longer the one saved.
      if (!Steps.empty()) Steps.pop_back();
      Unsaved = true;
    } else if (Type == u"save") {
      Unsaved = false;
    }
  }
  Summary.Letterings = std::accumulate(Steps.begin(), Steps.end(), 0);
  // Ten typed amounts with no lettering are work to lose; in a FEC's list they are not, until a
  // lettering or an undo follows the last save.
  Summary.HasWork = Unsaved || (!FecList && Items > 0);
  return Summary;
}

QString RecoveryQuestion(const TJournalSummary& Summary) {
  const QDateTime Local = Summary.LastStep.toLocalTime();
  return QStringLiteral(
             "Tallivo s'est arrêté sans enregistrer votre travail du %1 à %2 (%3 lettrages). "
             "Le reprendre ?")
      .arg(Local.toString(QStringLiteral("dd/MM/yyyy")), Local.toString(QStringLiteral("HH:mm")))
      .arg(Summary.Letterings);
}

// Works in two passes: the check of every FEC can return while the window is still untouched,
// whereas the replay can stop midway and leave part of the work in place.
QString ReplayJournal(TFormMain& Window, const QList<QJsonObject>& Records) {
  auto* List = Window.findChild<QListWidget*>(QStringLiteral("TheListeMontants"));
  auto* Memo = Window.findChild<QPlainTextEdit*>(QStringLiteral("memoResultat"));
  // The files first: the work is not replayed onto a FEC that has changed.
  for (const QJsonObject& Record : Records) {
    if (TypeOf(Record) != u"fec") continue;
    const QString Path = Record.value(QStringLiteral("path")).toString();
    if (!QFileInfo::exists(Path))
      return QStringLiteral("Le FEC « %1 » n'existe plus : le travail n'a pas été repris.")
          .arg(Path);
    if (FileFingerprint(Path) != Record.value(QStringLiteral("file")).toObject())
      return QStringLiteral(
                 "Le FEC « %1 » a changé depuis ce travail : il n'a pas été repris sur un fichier "
                 "différent.")
          .arg(Path);
  }
  // Catches what the window's commands throw as well as EReplay, so the caller gets a message for
  // either.
  try {
    for (const QJsonObject& Record : Records) ReplayRecord(Window, *List, *Memo, Record);
  } catch (const std::exception&) {
    return QStringLiteral("Le travail n'a pu être repris qu'en partie : son journal est gardé.");
  }
  if (!Memo->toPlainText().isEmpty())
    if (auto* Results = Window.findChild<TPanelAnimation*>(QStringLiteral("FA_Resultat")))
      Window.AfficherPanneau(*Results);
  return {};
}

TWorkJournal* StartWorkJournal(TFormMain& Window) {
  return StartWorkJournal(Window, JournalFolder());
}

TWorkJournal* StartWorkJournal(TFormMain& Window, const QString& Folder) {
  auto* Journal = new TWorkJournal(Window, Folder);
  const QDir Dir(Folder);
  RemoveOldAside(Dir);
  RemoveLonelyLocks(Dir);
  bool Offered = false;
  for (const QFileInfo& Info : Dir.entryInfoList(
           {QStringLiteral("*") + QString::fromLatin1(JournalSuffix)}, QDir::Files, QDir::Time)) {
    const QString Path = Info.absoluteFilePath();
    // The folder may already hold the window's own journal, which must not be offered back to it.
    if (Path == QFileInfo(Journal->Path()).absoluteFilePath()) continue;
    // Taken only when its session is gone: a live one holds it.
    QLockFile Lock(Path + QString::fromLatin1(LockSuffix));
    Lock.setStaleLockTime(0);
    // Once taken, the lock is held to the end of this turn of the loop, through question, replay
    // and removal, so that another session starting meanwhile cannot take up the same journal.
    if (!Lock.tryLock(0)) continue;
    const QList<QJsonObject> Records = ReadJournalFile(Path);
    const TJournalSummary Summary = SummariseJournal(Records);
    if (!Summary.HasWork) {
      QFile::remove(Path);
      continue;
    }
    if (Offered) {
      SetAside(Path);
      continue;
    }
    // Set before the question is asked, so an ignored journal uses up the single offer too.
    Offered = true;
    if (ShowMessageDialog(&Window, RecoveryQuestion(Summary), TDialogKind::Confirmation,
                          TDialogButton::Resume | TDialogButton::Ignore) != TDialogResult::Resume) {
      SetAside(Path);
      continue;
    }
    // The hold is let go whether the replay succeeded or returned a message, and in both cases
    // before the old journal is removed or renamed.
    Journal->Hold(true);
    const QString Failure = ReplayJournal(Window, Records);
    // The rebuilt state is in the window's own journal, whole, before the
    // old one goes.
    Journal->Hold(false);
    if (Failure.isEmpty()) {
      QFile::remove(Path);
    } else {
      SetAside(Path);
      ShowMessageDialog(&Window, Failure, TDialogKind::Warning, TDialogButton::Ok);
    }
  }
  return Journal;
}

}  // namespace tallivo
