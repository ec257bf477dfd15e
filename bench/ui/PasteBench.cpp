// SPDX-License-Identifier: GPL-3.0-or-later
// Pasting a long column into the amount list: the reading alone (core) beside
// the whole paste into the window's list, items built, on the same 10 000
// lines, in one run. Runs on the offscreen platform, no display needed.
//   make bench
// Compare the rows with each other; the paste's own time is what the user
// waits for.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <random>

#include "AmountImport.h"
#include "MessageDialogs.h"
#include "UMain.h"
#include "amounts/AmountReader.h"
#include "amounts/AmountText.h"

namespace {

using namespace tallivo;

// Lines as French spreadsheets and exports write them: grouped thousands,
// currency, negatives in parentheses or with a trailing minus.
QString MakeColumn(int Lines) {
  std::mt19937 Rng(2024);
  std::uniform_int_distribution<int> Cents(-500000, 2000000);
  QStringList Column;
  for (int I = 0; I < Lines; ++I) {
    const int C = Cents(Rng);
    const int Abs = C < 0 ? -C : C;
    QString Digits = QString::number(Abs / 100);
    if (Digits.size() > 3) Digits.insert(Digits.size() - 3, QChar(0x202F));
    const QString Amount = Digits + u',' + QStringLiteral("%1").arg(Abs % 100, 2, 10, QChar(u'0'));
    const QString Minus = C < 0 ? QStringLiteral("-") : QString();
    switch (I % 4) {
      case 0:
        Column << Minus + Amount;
        break;
      case 1:
        Column << (C < 0 ? QStringLiteral("(") + Amount + QStringLiteral(" €)")
                         : Amount + QStringLiteral(" €"));
        break;
      case 2:
        Column << Amount + Minus;
        break;
      default:
        Column << QStringLiteral("EUR ") + Minus + Amount;
        break;
    }
  }
  return Column.join(QStringLiteral("\r\n"));
}

const TFormatSettings Settings{u',', 0x202F};

void BM_ReadPastedColumn(benchmark::State& State) {
  const std::u16string Text = MakeColumn(static_cast<int>(State.range(0))).toStdU16String();
  for (auto _ : State) {
    auto Reading = ReadPastedAmounts(Text, Settings);
    benchmark::DoNotOptimize(Reading);
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_ReadPastedColumn)->Arg(10000)->Unit(benchmark::kMillisecond);

// The paste as the window runs it: read, then one item per amount in the
// window's list, shown.
void BM_PasteIntoList(benchmark::State& State) {
  FormatSettings = Settings;
  const QString Text = MakeColumn(static_cast<int>(State.range(0)));
  TFormMain Form;
  Form.show();
  auto* List = Form.findChild<QListWidget*>(QStringLiteral("TheListeMontants"));
  auto* Import = Form.findChild<TAmountImport*>(QStringLiteral("AmountImport"));
  // A refused column would open a warning and wait for a user.
  SetDialogAnswerer([](const TDialogRequest&) { return TDialogResult::Ok; });
  for (auto _ : State) {
    if (!Import->AddAmountsFromText(Text)) State.SkipWithError("the column was refused");
    // Laid out and drawn, as the user sees them.
    QCoreApplication::processEvents();
    List->repaint();
    State.PauseTiming();
    List->clear();
    State.ResumeTiming();
  }
  SetDialogAnswerer({});
  State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_PasteIntoList)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication Application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
