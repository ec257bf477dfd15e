// SPDX-License-Identifier: GPL-3.0-or-later
// The window's worst case: 20 zeros and the sum 0, every combination a
// match. Measures the longest time the event loop went without turning
// (what the user feels as a freeze) from "Rechercher" until every line is in
// the memo, and the peak memory, over two runs in a row.
//   cmake -DTALLIVO_BUILD_BENCH=ON ... && QT_QPA_PLATFORM=offscreen bench/tallivo_window_bench

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "PanelAnimation.h"
#include "UMain.h"
#include "amounts/AmountText.h"

namespace {

using namespace tallivo;

double PeakRssMiB() {
  rusage Usage{};
  getrusage(RUSAGE_SELF, &Usage);
  return static_cast<double>(Usage.ru_maxrss) / 1024.0;
}

// Runs one search and returns the longest gap between two turns of the
// event loop, in milliseconds, until the memo holds every line.
double SearchAndMeasure(TFormMain& Form) {
  auto* Memo = Form.findChild<QPlainTextEdit*>(QStringLiteral("memoResultat"));
  QElapsedTimer Clock;
  qint64 Last = 0;
  qint64 Longest = 0;
  QTimer Beat;
  Beat.setInterval(5);
  QObject::connect(&Beat, &QTimer::timeout, [&] {
    const qint64 Now = Clock.elapsed();
    Longest = std::max(Longest, Now - Last);
    Last = Now;
  });
  Clock.start();
  Beat.start();
  QTest::mouseClick(Form.findChild<QPushButton*>(QStringLiteral("Btn_Rechercher")), Qt::LeftButton);
  // The zero-sum notice, then every combination but the empty one.
  const int Lines = 1 << 20;
  const bool Done = QTest::qWaitFor(
      [&] { return Memo->blockCount() == Lines && !Form.Lettrage().IsRunning(); }, 120000);
  Beat.stop();
  if (!Done) fprintf(stderr, "memo holds %d lines, not %d\n", Memo->blockCount(), Lines);
  return Done ? static_cast<double>(Longest) : -1.0;
}

void BM_WindowWorstCase(benchmark::State& State) {
  FormatSettings = TFormatSettings{u',', u' '};
  TPanelAnimation::SetTimeScale(0.01);
  for (auto _ : State) {
    TFormMain Form;
    Form.show();
    auto* List = Form.findChild<QListWidget*>(QStringLiteral("TheListeMontants"));
    auto* Field = Form.findChild<QLineEdit*>(QStringLiteral("Ed_AjoutMontant"));
    for (int I = 0; I < 20; ++I) {
      Field->setText(QStringLiteral("0"));
      QTest::mouseClick(Form.findChild<QPushButton*>(QStringLiteral("BtnAjouter")), Qt::LeftButton);
    }
    Form.findChild<QLineEdit*>(QStringLiteral("Ed_Cible"))->setText(QStringLiteral("0"));
    State.counters["items"] = List->count();
    State.counters["first_run_longest_freeze_ms"] = SearchAndMeasure(Form);
    State.counters["peak_rss_after_first_MiB"] = PeakRssMiB();
    // The second click must not be held back by the slides of the first.
    (void)QTest::qWaitFor(
        [&] {
          for (const auto* Animation : Form.findChildren<TPanelAnimation*>())
            if (Animation->IsRunning()) return false;
          return true;
        },
        60000);
    State.counters["second_run_longest_freeze_ms"] = SearchAndMeasure(Form);
    State.counters["peak_rss_after_second_MiB"] = PeakRssMiB();
  }
}
BENCHMARK(BM_WindowWorstCase)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
