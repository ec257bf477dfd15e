// SPDX-License-Identifier: GPL-3.0-or-later
// The window driven by a seed, for the kill test (JournalKillTest.cpp):
//   tallivo_journal_driver DATA SEED STEPS     makes STEPS random steps
//   tallivo_journal_driver DATA recover        answers "Reprendre" at start
// with DATA as the user's data folder. After each step, once the window has
// handled it, it writes "done N DIGEST WORK" on standard output (WORK: 1 when
// the state holds work a restart would lose); "start DIGEST WORK" before the
// first. In recover mode it writes "recovered DIGEST ASKED" and ends cleanly.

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
  if (!QTest::qWaitForWindowActive(&Form)) return 2;
  StartWorkJournal(Form);

  if (QString::fromLatin1(argv[2]) == u"recover") {
    Report("recovered", {}, Form, Asked ? 1 : 0);
    return 0;
  }
  if (argc < 4) return 2;
  std::mt19937 Random(static_cast<std::mt19937::result_type>(std::strtoul(argv[2], nullptr, 10)));
  const int Steps = std::atoi(argv[3]);
  test::TJournalSteps Driver(Form);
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
