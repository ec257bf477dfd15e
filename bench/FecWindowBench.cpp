// A 100 000-line FEC opened in the window: read, its 50 000-line sales
// account chosen and put in the amount list, shown; beside the paste of the
// same 50 000 amounts as a column, in one run. Runs on the offscreen
// platform, no display needed.
//   make bench
// Compare the two rows: what the FEC adds to filling the list is the reading
// of the whole file and the line each item keeps.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <random>
#include <string>

#include "AmountImport.h"
#include "AmountText.h"
#include "FecAccountDialog.h"
#include "FecSession.h"
#include "MessageDialogs.h"
#include "UMain.h"

namespace {

using namespace tallivo;

constexpr int Lines = 100000;

std::string Amount(int Cents) {
  std::string Text = std::to_string(Cents / 100) + ",";
  if (Cents % 100 < 10) Text += "0";
  return Text + std::to_string(Cents % 100);
}

// Invoices to 2 000 customers against 706000, one line each.
struct TSample {
  std::string Fec;
  QString Column;  // 706000's amounts, one a line
};

const TSample& Sample() {
  static const TSample Built = [] {
    std::mt19937 Rng(2024);
    std::uniform_int_distribution<int> Cents(1, 500000);
    std::uniform_int_distribution<int> Customer(1, 2000);
    TSample S;
    S.Fec =
        "JournalCode\tJournalLib\tEcritureNum\tEcritureDate\tCompteNum\tCompteLib\tCompAuxNum\t"
        "CompAuxLib\tPieceRef\tPieceDate\tEcritureLib\tDebit\tCredit\tEcritureLet\tDateLet\t"
        "ValidDate\tMontantdevise\tIdevise\r\n";
    QStringList Column;
    for (int I = 0; I < Lines / 2; ++I) {
      const std::string Value = Amount(Cents(Rng));
      const std::string Number = std::to_string(I);
      const std::string Aux = "C" + std::to_string(10000 + Customer(Rng));
      S.Fec += "VE\tVentes\t" + Number + "\t20240115\t411000\tClients\t" + Aux + "\tClient " + Aux +
               "\tF" + Number + "\t20240115\tFacture\t" + Value + "\t0,00\t\t\t20240115\t\t\r\n";
      S.Fec += "VE\tVentes\t" + Number + "\t20240115\t706000\tVentes\t\t\tF" + Number +
               "\t20240115\tFacture\t0,00\t" + Value + "\t\t\t20240115\t\t\r\n";
      Column << QStringLiteral("-") + QString::fromStdString(Value);
    }
    S.Column = Column.join(u'\n');
    return S;
  }();
  return Built;
}

const TFormatSettings Settings{u',', u' '};

void BM_OpenFecAccount(benchmark::State& State) {
  FormatSettings = Settings;
  const QByteArray Bytes = QByteArray::fromStdString(Sample().Fec);
  TFormMain Form;
  Form.show();
  auto* List = Form.findChild<QListWidget*>(QStringLiteral("TheListeMontants"));
  auto* Session = Form.findChild<TFecSession*>(QStringLiteral("FecSession"));
  SetDialogAnswerer([](const TDialogRequest&) { return TDialogResult::Yes; });
  SetFecAccountAnswerer([](const std::vector<TFecAccount>& Accounts) {
    for (std::size_t I = 0; I < Accounts.size(); ++I)
      if (Accounts[I].Key == u"706000") return std::optional<std::size_t>(I);
    return std::optional<std::size_t>();
  });
  for (auto _ : State) {
    if (Session->OpenFile(QStringLiteral("FEC.txt"), Bytes) != true)
      State.SkipWithError("the FEC was refused");
    QCoreApplication::processEvents();
    List->repaint();
    State.PauseTiming();
    List->clear();
    State.ResumeTiming();
  }
  SetFecAccountAnswerer({});
  SetDialogAnswerer({});
  State.SetItemsProcessed(State.iterations() * (Lines / 2));
}
BENCHMARK(BM_OpenFecAccount)->Unit(benchmark::kMillisecond);

// The same amounts pasted as a column.
void BM_PasteSameAmounts(benchmark::State& State) {
  FormatSettings = Settings;
  TFormMain Form;
  Form.show();
  auto* List = Form.findChild<QListWidget*>(QStringLiteral("TheListeMontants"));
  auto* Import = Form.findChild<TAmountImport*>(QStringLiteral("AmountImport"));
  SetDialogAnswerer([](const TDialogRequest&) { return TDialogResult::Ok; });
  for (auto _ : State) {
    if (!Import->AddAmountsFromText(Sample().Column)) State.SkipWithError("refused");
    QCoreApplication::processEvents();
    List->repaint();
    State.PauseTiming();
    List->clear();
    State.ResumeTiming();
  }
  SetDialogAnswerer({});
  State.SetItemsProcessed(State.iterations() * (Lines / 2));
}
BENCHMARK(BM_PasteSameAmounts)->Unit(benchmark::kMillisecond);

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
