// SPDX-License-Identifier: GPL-3.0-or-later
// The work journal: step sequences replayed from their journal into a fresh
// window give the live window's state (list, codes, memo, undo steps); a
// torn or damaged last record is left out; a FEC changed on disk is not
// replayed onto; a live session's journal is never offered, a dead one is
// asked about with its date and count, and Ignorer sets it aside; a clean
// end removes the journal.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "DialogAnswers.h"
#include "FormDriver.h"
#include "JournalFile.h"
#include "JournalRecovery.h"
#include "JournalSteps.h"
#include "PanelAnimation.h"
#include "TestFolder.h"
#include "WorkJournal.h"

using namespace tallivo;
using tallivo::test::TJournalSteps;
using tallivo::test::WindowState;

class TWorkJournalTest : public QObject, protected TFormFixture {
  Q_OBJECT

  TTestFolder Folder;
  QString FecPath;
  TWorkJournal* Journal = nullptr;

  QString JournalsIn() const { return Folder.filePath(QStringLiteral("journal")); }

  // Runs the steps of Script, separated by ";": "add A", "delete ROW",
  // "paste", "search SUM", "counterpart ROW", "extended SUM", "letter LINE",
  // "undo", "fec", "auto", "save", "clear".
  void Run(TFormMain& Window, const QString& Script) {
    TJournalSteps Steps(Window);
    for (const QString& Step : Script.split(u';', Qt::SkipEmptyParts)) {
      const QStringList Words = Step.trimmed().split(u' ');
      const QString& Verb = Words.front();
      const QString Argument = Words.size() > 1 ? Words.at(1) : QString();
      if (Verb == u"add") Steps.Add(Argument);
      if (Verb == u"delete") Steps.Delete(Argument.toInt());
      if (Verb == u"paste") Steps.Paste(QStringLiteral("12,50\n-7,25\n5,75\n"));
      if (Verb == u"search") QVERIFY(Steps.Search(Argument));
      if (Verb == u"letter") Steps.Letter(Argument.toInt());
      if (Verb == u"undo") Steps.Undo();
      if (Verb == u"fec") Steps.OpenFec(FecPath);
      if (Verb == u"auto") QVERIFY(Steps.AutoLetter());
      if (Verb == u"save") Steps.Save(Folder.filePath(QStringLiteral("lettre.txt")));
      if (Verb == u"clear") QVERIFY(Steps.ClearAll());
      if (Verb == u"counterpart") {
        Steps.List().setCurrentRow(Argument.toInt(), QItemSelectionModel::ClearAndSelect);
        Steps.Action("ActContrepartie").trigger();
        QVERIFY(WaitForResults(Window));
      }
      if (Verb == u"extended") {
        FindIn<QLineEdit>(Window, "Ed_Cible")->setText(Argument);
        QTest::mouseClick(FindIn<QPushButton>(Window, "Btn_RechercheEtendue"), Qt::LeftButton);
        QVERIFY(WaitForResults(Window));
        QTRY_VERIFY(MemoLines(Window).size() > 1);
      }
    }
  }

  QList<QJsonObject> Records() { return ReadJournalFile(Journal->Path()); }

  // A window as the program starts one, with no journal of its own.
  std::unique_ptr<TFormMain> FreshWindow() {
    auto Window = std::make_unique<TFormMain>();
    Window->show();
    return Window;
  }

 private slots:
  void initTestCase() {
    QVERIFY(Folder.isValid());
    TPanelAnimation::SetTimeScale(0.01);
    FecPath = Folder.Write(QStringLiteral("grand-livre.txt"), test::JournalFecBytes());
  }
  void cleanupTestCase() { TPanelAnimation::SetTimeScale(1.0); }
  void init() {
    QVERIFY(OpenForm());
    test::AnswerDialogsGoingOn();
    Journal = new TWorkJournal(*Form, JournalsIn());
    QVERIFY(Journal->Locked());
  }
  void cleanup() {
    CloseForm();
    SetDialogAnswerer({});
  }

  void replaysToTheLiveState_data() {
    QTest::addColumn<QString>("Script");
    QTest::addColumn<int>("Groups");
    // 1 to 6 for 7: "1 + 2 + 4", "3 + 4", "2 + 5", "1 + 6".
    const QString Six = QStringLiteral("add 1;add 2;add 3;add 4;add 5;add 6;");
    QTest::newRow("three groups of one search, the last undone")
        << Six + "search 7;letter 1;letter 2;letter 3;undo" << 2;
    QTest::newRow("a second search over what the first left")
        << Six + "search 7;letter 3;search 7;letter 0;letter 1" << 3;
    QTest::newRow("rows deleted and pasted between two searches")
        << Six + "search 7;letter 1;delete 0;paste;add 8;search 8;letter 0" << 2;
    QTest::newRow("a refused line (shares an amount) journals nothing")
        << Six + "search 7;letter 1;letter 0" << 1;
    QTest::newRow("undo back to none, then lettered again")
        << Six + "search 7;letter 1;undo;letter 2" << 1;
    QTest::newRow("a FEC's sure groups, one step undone and made again")
        << QStringLiteral("fec;auto;undo;auto") << 3;
    QTest::newRow("a FEC lettered by hand after the automatic step")
        << QStringLiteral("fec;auto;undo;search 0,00;letter 2") << 1;
    QTest::newRow("a FEC saved, then lettered on") << QStringLiteral("fec;auto;save;undo") << 0;
    QTest::newRow("the list cleared, then a new one lettered")
        << Six + "search 7;letter 1;clear;add 5;add -5;add 9;search 0;letter 1" << 1;
    QTest::newRow("a counterpart lettered with its match")
        << Six + "add -9;counterpart 6;letter 0;undo;letter 1" << 1;
    QString TwentyTwo;
    for (int Amount = 1; Amount <= 22; ++Amount) TwentyTwo += QStringLiteral("add %1;").arg(Amount);
    QTest::newRow("lines of the long-list search")
        << TwentyTwo + "extended 43;letter 1;undo;letter 5;add 7" << 1;
    QTest::newRow("a plain list lettered automatically")
        << QStringLiteral("add 10;add -10;add 3,33;auto") << 1;
  }
  void replaysToTheLiveState() {
    QFETCH(QString, Script);
    QFETCH(int, Groups);
    Run(*Form, Script);
    QCOMPARE(static_cast<int>(Form->Lettering().Book().Groups().size()), Groups);

    const auto Window = FreshWindow();
    QCOMPARE(ReplayJournal(*Window, Records()), QString());
    QCOMPARE(WindowState(*Window), WindowState(*Form));
    QCOMPARE(MemoLines(*Window), MemoLines(*Form));
    // The lettered copy is the one the live window writes, byte for byte.
    if (Form->Fec().HasFile()) {
      const QString LiveCopy = Folder.filePath(QStringLiteral("live-copy.txt"));
      const QString ReplayedCopy = Folder.filePath(QStringLiteral("replayed-copy.txt"));
      TJournalSteps(*Form).Save(LiveCopy);
      TJournalSteps(*Window).Save(ReplayedCopy);
      QCOMPARE(TTestFolder::Read(ReplayedCopy), TTestFolder::Read(LiveCopy));
      QVERIFY(!TTestFolder::Read(LiveCopy).isEmpty());
    }
    // The undo steps are the same ones: each takes the same groups back.
    TJournalSteps Live(*Form);
    TJournalSteps Replayed(*Window);
    while (!Form->Lettering().Book().Groups().empty()) {
      Live.Undo();
      Replayed.Undo();
      QCOMPARE(WindowState(*Window), WindowState(*Form));
      QCOMPARE(MemoLines(*Window), MemoLines(*Form));
    }
  }

  // What the question counts: the groups standing at the journal's end (an
  // undo takes back a whole automatic step), and whether anything would be
  // lost (a FEC on disk is not; its unsaved lettering and a typed list are).
  void summaryCountsStandingGroups_data() {
    QTest::addColumn<QString>("Types");  // "auto3" is a step of three groups
    QTest::addColumn<int>("Letterings");
    QTest::addColumn<bool>("HasWork");
    QTest::newRow("typed amounts alone") << "ins" << 0 << true;
    QTest::newRow("typed amounts cleared") << "ins clear" << 0 << false;
    QTest::newRow("a FEC opened, nothing lettered") << "fec" << 0 << false;
    QTest::newRow("an automatic step undone whole") << "fec letter auto3 undo" << 1 << true;
    QTest::newRow("saved, then nothing") << "fec auto3 letter save" << 4 << false;
    QTest::newRow("saved, then undone") << "fec auto3 save undo" << 0 << true;
    QTest::newRow("a new list forgets the old groups") << "ins letter base" << 0 << false;
  }
  void summaryCountsStandingGroups() {
    QFETCH(QString, Types);
    QFETCH(int, Letterings);
    QFETCH(bool, HasWork);
    QList<QJsonObject> Records;
    for (const QString& Type : Types.split(u' ')) {
      QJsonObject Record;
      Record.insert(QStringLiteral("t"), Type.startsWith(u"auto") ? QStringLiteral("auto") : Type);
      if (Type == u"ins") Record.insert(QStringLiteral("items"), QJsonArray{QJsonObject{}});
      if (Type == u"auto3")
        Record.insert(QStringLiteral("groups"),
                      QJsonArray{QJsonArray{}, QJsonArray{}, QJsonArray{}});
      Records << Record;
    }
    const TJournalSummary Summary = SummariseJournal(Records);
    QCOMPARE(Summary.Letterings, Letterings);
    QCOMPARE(Summary.HasWork, HasWork);
  }

  // What a kill in the middle of writing the last record leaves: the record
  // is left out, every one before it stands.
  void tornLastRecordIsLeftOut_data() {
    QTest::addColumn<int>("Kept");  // bytes of the last line left, -1: one byte changed
    QTest::newRow("its first byte") << 1;
    QTest::newRow("half of it") << 0;
    QTest::newRow("all but its line end") << -2;
    QTest::newRow("whole but a byte changed") << -1;
  }
  void tornLastRecordIsLeftOut() {
    QFETCH(int, Kept);
    Run(*Form, QStringLiteral("add 1;add 2;add 3;add 4;add 5;add 6;search 7;letter 1"));
    const QString Before = WindowState(*Form);
    Run(*Form, QStringLiteral("letter 2"));
    QCOMPARE(Form->Lettering().Book().Groups().size(), std::size_t{2});

    QByteArray Bytes = TTestFolder::Read(Journal->Path());
    const qsizetype LastLine = Bytes.lastIndexOf('\n', Bytes.size() - 2) + 1;
    const qsizetype Length = Bytes.size() - LastLine;
    if (Kept == -1)
      Bytes[LastLine + Length / 2] = static_cast<char>(Bytes[LastLine + Length / 2] ^ 0x01);
    else
      Bytes.truncate(LastLine + (Kept == 0 ? Length / 2 : Kept == -2 ? Length - 1 : Kept));
    const QList<QJsonObject> Read = ReadJournalRecords(Bytes);
    QCOMPARE(Read.size(), Records().size() - 1);

    const auto Window = FreshWindow();
    QCOMPARE(ReplayJournal(*Window, Read), QString());
    QCOMPARE(WindowState(*Window), Before);
  }

  void changedFecIsNotReplayedOnto_data() {
    QTest::addColumn<QString>("Change");
    QTest::newRow("a line added") << "append";
    QTest::newRow("a byte changed, same size and time") << "byte";
    QTest::newRow("the time alone") << "time";
  }
  void changedFecIsNotReplayedOnto() {
    QFETCH(QString, Change);
    const QString Copy =
        Folder.Write(QStringLiteral("change-%1.txt").arg(Change), test::JournalFecBytes());
    FecPath = Copy;
    Run(*Form, QStringLiteral("fec;auto"));
    FecPath = Folder.filePath(QStringLiteral("grand-livre.txt"));
    QVERIFY(!Form->Lettering().Book().Groups().empty());

    QFile File(Copy);
    QVERIFY(File.open(QIODevice::ReadWrite));
    const QDateTime Time = File.fileTime(QFileDevice::FileModificationTime);
    if (Change == u"append") {
      File.seek(File.size());
      File.write("\n");
    } else if (Change == u"byte") {
      // "Client" in a label becomes "Clieot": same length.
      QByteArray Bytes = File.readAll();
      Bytes.replace("Client\t", "Clieot\t");
      File.seek(0);
      File.write(Bytes);
    }
    File.close();
    QVERIFY(File.open(QIODevice::ReadWrite));
    File.setFileTime(Change == u"time" ? Time.addSecs(60) : Time,
                     QFileDevice::FileModificationTime);
    File.close();

    const auto Window = FreshWindow();
    const QString Message = ReplayJournal(*Window, Records());
    QVERIFY2(Message.contains(QStringLiteral("a changé")), qPrintable(Message));
    QCOMPARE(FindIn<QListWidget>(*Window, "TheListeMontants")->count(), 0);
    QVERIFY(Window->Lettering().Book().Groups().empty());
  }

  // The journal of a live window is locked: a second start offers nothing.
  // One left by a session that is gone is asked about and comes back whole.
  void liveJournalIsNeverOfferedDeadOneIs() {
    Run(*Form, QStringLiteral("add 1;add 2;add 3;add 4;add 5;add 6;search 7;letter 1;letter 2"));
    TDialogAnswers Answers;
    {
      const auto Second = FreshWindow();
      StartWorkJournal(*Second, JournalsIn());
      QVERIFY(Answers.Requests.empty());
      QVERIFY(QFile::exists(Journal->Path()));
    }
    // A copy without its lock stands for a session that was killed.
    const QString Dead = JournalsIn() + QStringLiteral("/dead.jnl");
    QVERIFY(QFile::copy(Journal->Path(), Dead));
    const QDateTime Last =
        QDateTime::fromMSecsSinceEpoch(Records().back().value(QStringLiteral("at")).toInteger());
    Answers.Queue(TDialogResult::Resume);
    const auto Third = FreshWindow();
    StartWorkJournal(*Third, JournalsIn());
    QCOMPARE(Answers.Requests.size(), std::size_t{1});
    QCOMPARE(Answers.Requests.front().Text,
             QStringLiteral("Tallivo s'est arrêté sans enregistrer votre travail du %1 à %2 (2 "
                            "lettrages). Le reprendre ?")
                 .arg(Last.toString(QStringLiteral("dd/MM/yyyy")),
                      Last.toString(QStringLiteral("HH:mm"))));
    QVERIFY(Answers.Requests.front().Buttons == (TDialogButton::Resume | TDialogButton::Ignore));
    QCOMPARE(WindowState(*Third), WindowState(*Form));
    QVERIFY(!QFile::exists(Dead));
    QVERIFY(QFile::exists(Journal->Path()));
  }

  void ignorerSetsTheJournalAside() {
    Run(*Form, QStringLiteral("add 1;add 2;add 3;add 4;search 7;letter 0"));
    const QString Dead = JournalsIn() + QStringLiteral("/ignored.jnl");
    QVERIFY(QFile::copy(Journal->Path(), Dead));
    TDialogAnswers Answers;
    Answers.Queue(TDialogResult::Ignore);
    {
      const auto Second = FreshWindow();
      StartWorkJournal(*Second, JournalsIn());
      QCOMPARE(Answers.Requests.size(), std::size_t{1});
      QCOMPARE(FindIn<QListWidget>(*Second, "TheListeMontants")->count(), 0);
    }
    QVERIFY(!QFile::exists(Dead));
    QVERIFY(QFile::exists(Dead + QStringLiteral(".ignored")));
    // Not asked again.
    const auto Third = FreshWindow();
    StartWorkJournal(*Third, JournalsIn());
    QCOMPARE(Answers.Requests.size(), std::size_t{1});
    QFile::remove(Dead + QStringLiteral(".ignored"));
  }

  // A journal with nothing a restart would lose (a saved FEC) is removed
  // without a question.
  void savedWorkIsNotAskedAbout() {
    Run(*Form, QStringLiteral("fec;auto;save"));
    const QString Dead = JournalsIn() + QStringLiteral("/saved.jnl");
    QVERIFY(QFile::copy(Journal->Path(), Dead));
    TDialogAnswers Answers;
    const auto Second = FreshWindow();
    StartWorkJournal(*Second, JournalsIn());
    QVERIFY(Answers.Requests.empty());
    QVERIFY(!QFile::exists(Dead));
  }

  // A folder the journal cannot go in: the user is told, once.
  void unwritableFolderIsSaid() {
    TDialogAnswers Answers;
    const QString NotAFolder = Folder.Write(QStringLiteral("not-a-folder"), "x");
    auto* Failed = new TWorkJournal(*Form, NotAFolder + QStringLiteral("/journal"));
    QVERIFY(!Failed->Locked());
    QTRY_COMPARE(Answers.Requests.size(), std::size_t{1});
    QVERIFY(Answers.Requests.front().Text.contains(QStringLiteral("ne peut pas être écrit")));
  }

  // A session killed before its first step leaves a lock and no journal:
  // the next start removes the lock, never a live one.
  void lonelyStaleLockIsRemoved() {
    const QString Live = Journal->Path() + QStringLiteral(".lock");
    QVERIFY(QFile::exists(Live));
    QVERIFY(!QFile::exists(Journal->Path()));
    const QString Stale = JournalsIn() + QStringLiteral("/gone.jnl.lock");
    // A lock file whose process is gone (no pid reaches 2147483646).
    QVERIFY(!Folder
                 .Write(QStringLiteral("journal/gone.jnl.lock"),
                        "2147483646\ntallivo_ui_work_journal_test\n\n")
                 .isEmpty());
    QVERIFY(QFile::exists(Stale));
    const auto Second = FreshWindow();
    StartWorkJournal(*Second, JournalsIn());
    QVERIFY(!QFile::exists(Stale));
    QVERIFY(QFile::exists(Live));
  }

  void cleanEndRemovesTheJournal() {
    Run(*Form, QStringLiteral("add 1"));
    const QString Path = Journal->Path();
    QVERIFY(QFile::exists(Path));
    QVERIFY(QFile::exists(Path + QStringLiteral(".lock")));
    CloseForm();
    QVERIFY(!QFile::exists(Path));
    QVERIFY(!QFile::exists(Path + QStringLiteral(".lock")));
  }
};

QTEST_MAIN(TWorkJournalTest)
#include "WorkJournalTest.moc"
