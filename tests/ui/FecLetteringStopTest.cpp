// SPDX-License-Identifier: GPL-3.0-or-later
// The whole FEC's lettering stopped or left in the middle of a long run (a
// FEC of large accounts on one worker thread, whose run takes several
// seconds on any machine): "Arrêter", closing the dialog and quitting the
// window never hold the window's thread longer than a moment, and quitting
// with lettering not saved still asks.

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <cstdint>
#include <cstdio>
#include <string>

#include "AutoAccounts.h"
#include "AutoLetteringDialog.h"
#include "DialogAnswers.h"
#include "FecAccountAnswer.h"
#include "FecLetteringDialog.h"
#include "FecLetteringRun.h"
#include "FecSamples.h"
#include "FormDriver.h"
#include "StallMeter.h"
#include "TestFolder.h"

using namespace tallivo;

namespace {

// The window's thread may stand still this long at most (ms): far below
// what a wait for the run to end would take (each large account takes the
// worker about a second, the run several).
constexpr qint64 Bound = StallBound;

constexpr int LargeAccounts = 16;

std::int64_t CentsOf(const std::string& Canonical) {
  std::int64_t Cents = 0;
  for (const char C : Canonical)
    if (C >= '0' && C <= '9') Cents = Cents * 10 + (C - '0');
  return Canonical[0] == '-' ? -Cents : Cents;
}

std::string FecAmount(std::int64_t Cents) {
  char Text[32];
  std::snprintf(Text, sizeof Text, "%lld,%02lld", static_cast<long long>(Cents / 100),
                static_cast<long long>(Cents % 100));
  return Text;
}

// C00000, for the window's list: an invoice and its payment by reference.
// Then LargeAccounts customers billed daily for years (C00001…), some 20 000
// open lines each with planted groups, each account's lines one entry that a
// line on 471000 balances.
std::string LongFec() {
  test::TRows Rows{test::HeaderDebitCredit};
  test::AddEntry(Rows, "VE", "1", "20260105", "411000", "C00000", "F1", "Facture F1", "100,00",
                 "706000");
  test::AddEntry(Rows, "BQ", "2", "20260115", "411000", "C00000", "V1", "Règlement F1", "-100,00",
                 "512000");
  for (int A = 1; A <= LargeAccounts; ++A) {
    char Key[16];
    std::snprintf(Key, sizeof Key, "C%05d", A);
    bench::TAccountGenerator Generator(20000u + static_cast<unsigned>(A));
    bench::TAccountShape Shape;
    Shape.Groups = 7400;
    const bench::TPlantedAccount Account =
        Generator.Account(Key, std::string("Client ") + Key, Shape);
    const std::string Number = std::to_string(100 + A);
    std::int64_t Sum = 0;
    for (const bench::TPlantedLine& Planted : Account.Lines) {
      const TAutoLine& Line = Planted.Line;
      const std::int64_t Cents = CentsOf(Line.Amount);
      Sum += Cents;
      Rows.push_back({"VE", "Ventes", Number, Line.Date, "411000", "Clients", Key, Account.Label,
                      ToUtf8(Line.PieceRef), Line.Date, ToUtf8(Line.Label),
                      Cents > 0 ? FecAmount(Cents) : "0,00", Cents > 0 ? "0,00" : FecAmount(-Cents),
                      "", "", Line.Date, "", ""});
    }
    Rows.push_back({"VE", "Ventes", Number, "20261231", "471000", "Attente", "", "", "X",
                    "20261231", "Contrepartie", Sum < 0 ? FecAmount(-Sum) : "0,00",
                    Sum < 0 ? "0,00" : FecAmount(Sum), "", "", "20261231", "", ""});
  }
  return test::Render(Rows, {});
}

}  // namespace

class TFecLetteringStopTest : public QObject, protected TFormFixture {
  Q_OBJECT

  TTestFolder Folder;
  QString Source;

  TFecLetteringDialog* Dialog() { return Find<TFecLetteringDialog>("DlgLettrageFec"); }

  // The long FEC open with C00000 in the list, and the whole-FEC run going
  // (still going a moment after it started).
  bool StartLongRun() {
    if (List()->count() == 0) {
      test::TAccountAnswer Account(u"C00000");
      Open(Source);
    }
    if (List()->count() != 2) return false;
    Action("ActLettrageFec")->trigger();
    if (!QTest::qWaitFor([this] { return Dialog() != nullptr && Dialog()->IsRunning(); }))
      return false;
    QTest::qWait(100);
    return Dialog()->IsRunning();
  }

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    TPanelAnimation::SetTimeScale(0.05);
    QVERIFY(Folder.isValid());
    TFecLetteringRun::SetWorkerThreads(1);
    Source = Folder.Write("FEC-long.txt", LongFec());
    QVERIFY(!Source.isEmpty());
  }
  void cleanupTestCase() {
    TFecLetteringRun::SetWorkerThreads(0);
    TPanelAnimation::SetTimeScale(1.0);
  }
  void init() { QVERIFY(OpenForm()); }
  void cleanup() { CloseForm(); }

  // Arrêter: the run ends at once, the accounts it did not finish without
  // proposals, and the dialog says so; the rows are there to work on.
  void stopDuringLongRun() {
    QVERIFY2(StartLongRun(), "the long FEC's run ended before it could be stopped");
    TStallMeter Meter;
    QTest::mouseClick(Dialog()->findChild<QPushButton*>("Btn_ArreterFec"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!Dialog()->IsRunning(), 5000);
    QTest::qWait(50);
    QVERIFY2(Meter.Longest() < Bound, qPrintable(QString::number(Meter.Longest())));
    QVERIFY(Dialog()->findChild<QLabel*>("LbEtatFec")->text().contains("arrêté"));
    QCOMPARE(Dialog()->findChild<QTableWidget*>("TabComptesFec")->rowCount(), LargeAccounts + 1);
    const auto& Results = Dialog()->Results();
    QVERIFY(std::any_of(Results.begin(), Results.end(),
                        [](const TAutoResult& R) { return R.Stopped; }));
  }

  // Closing the dialog in the middle of the run, by its button, by Échap or
  // by its title bar: it goes at once, and with it the run's threads.
  void closeDuringLongRun_data() {
    QTest::addColumn<int>("Way");
    QTest::newRow("Fermer") << 0;
    QTest::newRow("Échap") << 1;
    QTest::newRow("title bar (close())") << 2;
  }
  void closeDuringLongRun() {
    QFETCH(int, Way);
    QVERIFY2(StartLongRun(), "the long FEC's run ended before it could be closed");
    TStallMeter Meter;
    if (Way == 0)
      QTest::mouseClick(Dialog()->findChild<QPushButton*>("Btn_FermerFec"), Qt::LeftButton);
    else if (Way == 1)
      QTest::keyClick(Dialog(), Qt::Key_Escape);
    else
      Dialog()->close();
    QTRY_VERIFY(Dialog() == nullptr);
    QTest::qWait(50);
    QVERIFY2(Meter.Longest() < Bound, qPrintable(QString::number(Meter.Longest())));
    // Opened again, a new run starts.
    QVERIFY(StartLongRun());
  }

  // A lettering made in the window and not saved, then the whole FEC's run:
  // quitting asks first (No keeps the window and its run), and once it is
  // confirmed the window goes at once, its run's threads with it.
  void quitDuringLongRunWithUnsavedLettering() {
    {
      test::TAccountAnswer Account(u"C00000");
      Open(Source);
    }
    QCOMPARE(List()->count(), 2);
    TDialogAnswers Answers;
    Action("ActLettrageAuto")->trigger();
    const auto Auto = [this] { return Find<TAutoLetteringDialog>("DlgLettrageAuto"); };
    QVERIFY(QTest::qWaitFor([&] { return Auto() != nullptr && Auto()->Proposals() > 0; }, 60000));
    QTest::mouseClick(Auto()->findChild<QPushButton*>("Btn_LettrerSelection"), Qt::LeftButton);
    QTRY_COMPARE(List()->count(), 0);
    Action("ActLettrageFec")->trigger();
    QVERIFY(QTest::qWaitFor([this] { return Dialog() != nullptr && Dialog()->IsRunning(); }));

    Answers.Queue(TDialogResult::No);
    QVERIFY(!Form->close());
    QCOMPARE(Answers.Requests.back().Text,
             QString("Les lettrages ne sont pas enregistrés. Quitter quand même ?"));
    QVERIFY(Form->isVisible());
    QVERIFY2(Dialog() != nullptr && Dialog()->IsRunning(),
             "the long FEC's run ended before the window could be quit");

    TStallMeter Meter;
    Answers.Queue(TDialogResult::Yes);
    QVERIFY(Form->close());
    QTest::qWait(50);
    // What the program does once its last window is closed: the window goes,
    // and with it the dialog and its run.
    QElapsedTimer Clock;
    Clock.start();
    Form.reset();
    const qint64 Destroyed = Clock.elapsed();
    QVERIFY2(Meter.Longest() < Bound, qPrintable(QString::number(Meter.Longest())));
    QVERIFY2(Destroyed < Bound, qPrintable(QString::number(Destroyed)));
  }
};

QTEST_MAIN(TFecLetteringStopTest)
#include "FecLetteringStopTest.moc"
