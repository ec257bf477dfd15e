// SPDX-License-Identifier: GPL-3.0-or-later
// The window driven by a seed, for the kill test (JournalKillTest.cpp):
//   tallivo_journal_driver DATA SEED STEPS        makes STEPS random steps
//   tallivo_journal_driver DATA recover [COPY]    answers "Reprendre" at start
//   tallivo_journal_driver DATA tengroups COPY [hold]
// with DATA as the user's data folder. After each step, once the window has
// handled it, it writes "done N DIGEST WORK" on standard output (WORK: 1 when
// the state holds work a restart would lose); "start DIGEST WORK" before the
// first. In recover mode it writes "recovered DIGEST ASKED", saves the
// lettered copy in COPY when given, and ends cleanly. "tengroups" opens a FEC
// of ten invoices and their payments, letters three pairs by hand and the
// rest automatically, writes "ready DIGEST GROUPS", then saves the lettered
// copy in COPY and ends, or with "hold" waits to be killed.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <cstdio>
#include <random>

#include "FormDriver.h"
#include "JournalRecovery.h"
#include "JournalSteps.h"
#include "MessageDialogs.h"
#include "PanelAnimation.h"
#include "UMain.h"

using namespace tallivo;

namespace {

bool HasWork(const TFormMain& Form) {
  const auto* List = FindIn<QListWidget>(Form, "TheListeMontants");
  return Form.Lettering().Book().Unsaved() || (!Form.Fec().HasFile() && List->count() > 0);
}

void Report(const char* What, const QString& Number, const TFormMain& Form, int Last) {
  std::printf("%s%s %s %d\n", What, qPrintable(Number), qPrintable(test::StateDigest(Form)), Last);
  std::fflush(stdout);
  if (qEnvironmentVariableIsSet("TALLIVO_DRIVER_STATES"))
    std::fprintf(stderr, "%s\n", qPrintable(test::WindowState(Form)));
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s DATA SEED STEPS | DATA recover\n", argv[0]);
    return 2;
  }
  const QString Data = QString::fromLocal8Bit(argv[1]);
  qputenv("XDG_DATA_HOME", QFile::encodeName(Data));
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication Application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tallivo"));
  const TFormatSettingsScope Settings(DecimalComma);
  TPanelAnimation::SetTimeScale(0.01);

  QDir().mkpath(Data);
  const QString FecPath = Data + QStringLiteral("/grand-livre.txt");
  if (!QFile::exists(FecPath)) {
    QFile File(FecPath);
    if (!File.open(QIODevice::WriteOnly)) return 2;
    const std::string Bytes = test::JournalFecBytes();
    File.write(Bytes.data(), static_cast<qint64>(Bytes.size()));
  }

  bool Asked = false;
  SetDialogAnswerer([&Asked](const TDialogRequest& Request) {
    if (Request.Buttons.testFlag(TDialogButton::Resume)) {
      Asked = true;
      return TDialogResult::Resume;
    }
    if (Request.Buttons.testFlag(TDialogButton::Yes)) return TDialogResult::Yes;
    if (Request.Buttons.testFlag(TDialogButton::Replace)) return TDialogResult::Replace;
    return TDialogResult::Ok;
  });

  TFormMain Form;
  Form.show();
  Form.activateWindow();
  if (!QTest::qWaitForWindowExposed(&Form)) return 2;
  // Under Xvfb with no window manager the window may never be active; the
  // steps do not need it.
  static_cast<void>(QTest::qWaitForWindowActive(&Form, 2000));
  StartWorkJournal(Form);

  const QString Mode = QString::fromLatin1(argv[2]);
  test::TJournalSteps Driver(Form);
  if (Mode == u"recover") {
    Report("recovered", {}, Form, Asked ? 1 : 0);
    if (argc > 3 && Form.Fec().HasFile()) Driver.Save(QString::fromLocal8Bit(argv[3]));
    return 0;
  }
  if (Mode == u"tengroups" && argc > 3) {
    const QString TenPath = Data + QStringLiteral("/dix-groupes.txt");
    QFile File(TenPath);
    if (!File.open(QIODevice::WriteOnly)) return 2;
    const std::string Bytes = test::Render(test::TenGroupsFecRows(), test::TFecForm{});
    File.write(Bytes.data(), static_cast<qint64>(Bytes.size()));
    File.close();
    Driver.OpenFec(TenPath);
    for (int Pair = 0; Pair < 3; ++Pair)
      if (!Driver.LetterAPair()) return 3;
    if (!Driver.AutoLetter()) return 3;
    QCoreApplication::processEvents();
    Report("ready", {}, Form, static_cast<int>(Form.Lettering().Book().Groups().size()));
    if (argc > 4) return QApplication::exec();
    Driver.Save(QString::fromLocal8Bit(argv[3]));
    return 0;
  }
  if (argc < 4) return 2;
  std::mt19937 Random(static_cast<std::mt19937::result_type>(std::strtoul(argv[2], nullptr, 10)));
  const int Steps = std::atoi(argv[3]);
  Report("start", {}, Form, HasWork(Form) ? 1 : 0);
  for (int Step = 1; Step <= Steps; ++Step) {
    const QString Done = Driver.RandomStep(Random, FecPath, Data);
    // What the step posted (the repaint that shows it done) is handled.
    QCoreApplication::processEvents();
    Report("done ", QString::number(Step), Form, HasWork(Form) ? 1 : 0);
    if (qEnvironmentVariableIsSet("TALLIVO_DRIVER_STATES"))
      std::fprintf(stderr, "  after %s\n", qPrintable(Done));
  }
  std::printf("finished\n");
  std::fflush(stdout);
  return 0;
}
