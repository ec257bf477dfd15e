// SPDX-License-Identifier: GPL-3.0-or-later
// The work journal under kill -9: the window, driven by a seed
// (JournalKillDriver.cpp), is killed with SIGKILL at a random point of a
// random sequence of steps, then started again answering "Reprendre". The
// state it comes back with must be the state after a step it had reported
// done, the last one reported or the one under way when it died (its record
// may be on the disk before its report is), never an earlier one and never
// a mix. When nothing was offered, the last step reported must have left
// nothing to lose (a saved FEC, an empty list).
//
// Then the user's own try: ten groups lettered, kill -9, Reprendre, and the
// lettered copy compared with one from a session never killed.
//
// TALLIVO_KILLS sets the number of kills (100 by default) and
// TALLIVO_KILL_SEED the first seed (printed; random by default).

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <map>

namespace {

struct TReport {
  QString Digest;
  bool Work = false;
};

// "done N DIGEST WORK" and "start DIGEST WORK" lines, by step number (0 for
// the start).
std::map<int, TReport> ParseReports(const QByteArray& Output) {
  std::map<int, TReport> Reports;
  for (const QByteArray& Line : Output.split('\n')) {
    const QList<QByteArray> Words = Line.split(' ');
    if (Words.size() == 3 && Words[0] == "start")
      Reports[0] = {QString::fromLatin1(Words[1]), Words[2] == "1"};
    else if (Words.size() == 4 && Words[0] == "done")
      Reports[Words[1].toInt()] = {QString::fromLatin1(Words[2]), Words[3] == "1"};
  }
  return Reports;
}

}  // namespace

class TJournalKillTest : public QObject {
  Q_OBJECT

  QString Driver;
  QTemporaryDir Folder;

  // Runs the driver to its end; its standard output.
  QByteArray RunToEnd(const QStringList& Arguments) {
    QProcess Process;
    Process.start(Driver, Arguments);
    if (!Process.waitForFinished(120000)) {
      Process.kill();
      Process.waitForFinished();
    }
    return Process.readAllStandardOutput();
  }

 private slots:
  void initTestCase() {
    Driver = qEnvironmentVariable("TALLIVO_JOURNAL_DRIVER");
    QVERIFY2(!Driver.isEmpty(), "TALLIVO_JOURNAL_DRIVER names the driver");
    QVERIFY(Folder.isValid());
  }

  void recoveredStateIsALastReportedStep() {
    const int Kills = qEnvironmentVariableIsSet("TALLIVO_KILLS")
                          ? qEnvironmentVariableIntValue("TALLIVO_KILLS")
                          : 100;
    const quint32 FirstSeed =
        qEnvironmentVariableIsSet("TALLIVO_KILL_SEED")
            ? static_cast<quint32>(qEnvironmentVariableIntValue("TALLIVO_KILL_SEED"))
            : QRandomGenerator::global()->bounded(1000000u);
    qInfo("first seed %u, %d kills (TALLIVO_KILL_SEED=%u reruns them)", FirstSeed, Kills,
          FirstSeed);
    QRandomGenerator When(FirstSeed);
    int Resumed = 0;
    int Pending = 0;
    for (int Round = 0; Round < Kills; ++Round) {
      const quint32 Seed = FirstSeed + static_cast<quint32>(Round);
      const QString Data = Folder.filePath(QStringLiteral("round-%1").arg(Round));
      const int KillAfter = static_cast<int>(When.bounded(16u));
      const int Delay = static_cast<int>(When.bounded(40u));

      QProcess Process;
      Process.start(Driver, {Data, QString::number(Seed), QStringLiteral("60")});
      QVERIFY(Process.waitForStarted());
      QByteArray Output;
      // Waits for KillAfter steps reported (after "start"), then a little
      // more, so that the kill lands anywhere in a step.
      while (ParseReports(Output).size() < static_cast<std::size_t>(KillAfter + 1)) {
        QVERIFY2(Process.state() == QProcess::Running,
                 qPrintable(QStringLiteral("seed %1: the driver ended").arg(Seed)));
        Process.waitForReadyRead(100);
        Output += Process.readAllStandardOutput();
      }
      QThread::msleep(static_cast<unsigned long>(Delay));
      Process.kill();
      Process.waitForFinished();
      Output += Process.readAllStandardOutput();
      QVERIFY2(!Output.contains("finished"), "the sequence ended before the kill");
      const std::map<int, TReport> Reports = ParseReports(Output);
      const int Last = Reports.rbegin()->first;
      const TReport& Reported = Reports.rbegin()->second;

      const QByteArray Recovery = RunToEnd({Data, QStringLiteral("recover")});
      const QList<QByteArray> Words = Recovery.trimmed().split(' ');
      QVERIFY2(Words.size() == 3 && Words[0] == "recovered",
               qPrintable(QStringLiteral("seed %1: no recovery line: %2")
                              .arg(Seed)
                              .arg(QString::fromLatin1(Recovery))));
      const QString Recovered = QString::fromLatin1(Words[1]);
      const bool Asked = Words[2] == "1";
      if (Asked) ++Resumed;

      const auto Matches = [&](const TReport& Report) {
        return Asked ? Recovered == Report.Digest : !Report.Work;
      };
      if (Matches(Reported)) continue;
      // The step under way may have been written through before its report:
      // the same seed, run to that step, gives its state.
      ++Pending;
      const std::map<int, TReport> Reference = ParseReports(RunToEnd(
          {Data + QStringLiteral("-reference"), QString::number(Seed), QString::number(Last + 1)}));
      const auto Next = Reference.find(Last + 1);
      QVERIFY2(Next != Reference.end() && Matches(Next->second),
               qPrintable(QStringLiteral("seed %1, killed after step %2: recovered %3 (asked: "
                                         "%4), reported %5")
                              .arg(Seed)
                              .arg(Last)
                              .arg(Recovered)
                              .arg(Asked)
                              .arg(Reported.Digest)));
    }
    qInfo("%d kills, %d resumed with Reprendre, %d states of the step under way", Kills, Resumed,
          Pending);
    QVERIFY(Resumed > Kills / 5);
  }

  // As a new user would try it: a FEC opened, ten groups lettered by hand
  // and automatically, kill -9, Reprendre; the ten groups are back and the
  // lettered copy is the one a session never killed writes.
  void tenGroupsComeBackAfterKill() {
    const QString Data = Folder.filePath(QStringLiteral("ten"));
    QProcess Process;
    Process.start(Driver,
                  {Data, QStringLiteral("tengroups"), QStringLiteral("-"), QStringLiteral("hold")});
    QVERIFY(Process.waitForStarted());
    QByteArray Output;
    while (!Output.contains("ready")) {
      QVERIFY2(Process.state() == QProcess::Running,
               qPrintable(QStringLiteral("the driver ended with %1").arg(Process.exitCode())));
      Process.waitForReadyRead(100);
      Output += Process.readAllStandardOutput();
    }
    Process.kill();
    Process.waitForFinished();
    const QList<QByteArray> Ready = Output.trimmed().split('\n').back().split(' ');
    QCOMPARE(Ready.size(), 3);
    QCOMPARE(Ready[2], QByteArray("10"));

    const QString Copy = Folder.filePath(QStringLiteral("recovered-copy.txt"));
    const QList<QByteArray> Recovered =
        RunToEnd({Data, QStringLiteral("recover"), Copy}).trimmed().split(' ');
    QCOMPARE(Recovered.size(), 3);
    QCOMPARE(Recovered[1], Ready[1]);
    QCOMPARE(Recovered[2], QByteArray("1"));

    const QString Unkilled = Folder.filePath(QStringLiteral("unkilled-copy.txt"));
    RunToEnd(
        {Folder.filePath(QStringLiteral("ten-unkilled")), QStringLiteral("tengroups"), Unkilled});
    QFile Left(Copy);
    QFile Right(Unkilled);
    QVERIFY(Left.open(QIODevice::ReadOnly));
    QVERIFY(Right.open(QIODevice::ReadOnly));
    const QByteArray Lettered = Left.readAll();
    QVERIFY(Lettered.contains("AAJ"));
    QCOMPARE(Lettered, Right.readAll());
  }
};

QTEST_GUILESS_MAIN(TJournalKillTest)
#include "JournalKillTest.moc"
