// SPDX-License-Identifier: GPL-3.0-or-later
// A 100 000-line FEC opened in the window: read, its 50 000-line sales
// account chosen and put in the amount list, shown; beside the paste of the
// same 50 000 amounts as a column, in one run. Runs on the offscreen
// platform, no display needed.
//   make bench
// Compare the rows: BM_OpenFecAccount is the whole open (the file read on
// its own thread, the account's lines listed); BM_FillFecAccount the list
// filled from a file already read, beside BM_PasteSameAmounts. A 580 000-line
// FEC: its lines counted (the disk cache's pace), read and its account dialog
// shown on the window's thread, opened as the user opens it up to its
// account dialog, with the longest stand-still of the event loop, and its
// 290 000-line account put in the list.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "AmountImport.h"
#include "FecAccountDialog.h"
#include "FecAmountItem.h"
#include "FecSession.h"
#include "MessageDialogs.h"
#include "UMain.h"
#include "amounts/AmountText.h"
#include "ledger/FecFile.h"
#include "ledger/FileBytes.h"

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
  SetFecAccountAnswerer([](const std::vector<TFecAccount>& Accounts, const QString&) {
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

// The list of a shown window filled with an account's open lines and drawn,
// then emptied outside the timing, as many times as the benchmark asks.
void FillAccount(benchmark::State& State, const TFecFile& File, std::size_t Account,
                 std::int64_t Items) {
  TFormMain Form;
  Form.show();
  auto* List = Form.findChild<QListWidget*>(QStringLiteral("TheListeMontants"));
  for (auto _ : State) {
    List->setUpdatesEnabled(false);
    AddFecAmountItems(*List, File.UnletteredEntries(Account));
    List->setUpdatesEnabled(true);
    QCoreApplication::processEvents();
    List->repaint();
    State.PauseTiming();
    List->clear();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * Items);
}

// The list filled with the account's 50 000 lines, from a file already read:
// what the open adds to the paste's work once the user has chosen.
void BM_FillFecAccount(benchmark::State& State) {
  FormatSettings = Settings;
  const TFecFile File = TFecFile::Parse(Sample().Fec);
  const std::optional<std::size_t> Account = File.FindAccount(u"706000");
  FillAccount(State, File, Account.value(), Lines / 2);
}
BENCHMARK(BM_FillFecAccount)->Unit(benchmark::kMillisecond);

// A 580 000-line FEC of 3 000 customers (78 MB or so). BM_LargeFecAccountDialog
// reads it from its bytes and shows its account dialog, all on the window's
// thread: the work the open does before the dialog, without the thread.
const QByteArray& LargeFec() {
  static const QByteArray Bytes = [] {
    std::mt19937 Rng(2025);
    std::uniform_int_distribution<int> Cents(1, 500000);
    std::uniform_int_distribution<int> Customer(1, 3000);
    std::string Fec =
        "JournalCode\tJournalLib\tEcritureNum\tEcritureDate\tCompteNum\tCompteLib\tCompAuxNum\t"
        "CompAuxLib\tPieceRef\tPieceDate\tEcritureLib\tDebit\tCredit\tEcritureLet\tDateLet\t"
        "ValidDate\tMontantdevise\tIdevise\r\n";
    for (int I = 0; I < 290000; ++I) {
      const std::string Value = Amount(Cents(Rng));
      const std::string Number = std::to_string(I);
      const std::string Aux = "C" + std::to_string(10000 + Customer(Rng));
      Fec.append("VE\tVentes\t").append(Number).append("\t20240115\t411000\tClients\t");
      Fec.append(Aux).append("\tClient ").append(Aux).append("\tF").append(Number);
      Fec.append("\t20240115\tFacture de prestations\t").append(Value);
      Fec.append("\t0,00\t\t\t20240115\t\t\r\n");
      Fec.append("VE\tVentes\t").append(Number).append("\t20240115\t706000\tVentes\t\t\tF");
      Fec.append(Number).append("\t20240115\tFacture de prestations\t0,00\t").append(Value);
      Fec.append("\t\t\t20240115\t\t\r\n");
    }
    return QByteArray::fromStdString(Fec);
  }();
  return Bytes;
}

void BM_LargeFecCountLines(benchmark::State& State) {
  const QByteArray& Bytes = LargeFec();
  for (auto _ : State) benchmark::DoNotOptimize(Bytes.count('\n'));
  State.counters["MB"] = static_cast<double>(Bytes.size()) / 1e6;
}
BENCHMARK(BM_LargeFecCountLines)->Unit(benchmark::kMillisecond);

void BM_LargeFecAccountDialog(benchmark::State& State) {
  FormatSettings = Settings;
  const QByteArray& Bytes = LargeFec();
  for (auto _ : State) {
    const auto Owner = std::make_shared<const QByteArray>(Bytes);
    const TFecFile File = TFecFile::Parse(TFileBytes(
        std::string_view(Owner->constData(), static_cast<std::size_t>(Owner->size())), Owner));
    TFecAccountDialog Dialog(nullptr, QStringLiteral("FEC.txt"), File.Accounts());
    Dialog.show();
    QCoreApplication::processEvents();
    State.counters["accounts"] = static_cast<double>(File.Accounts().size());
  }
}
BENCHMARK(BM_LargeFecAccountDialog)->Unit(benchmark::kMillisecond);

// The large FEC's sales account, 290 000 lines, put in the list from the file
// already read: how long the window's thread is busy once the user has
// chosen an account of that size.
void BM_FillLargeFecAccount(benchmark::State& State) {
  FormatSettings = Settings;
  const auto Owner = std::make_shared<const QByteArray>(LargeFec());
  const TFecFile File = TFecFile::Parse(TFileBytes(
      std::string_view(Owner->constData(), static_cast<std::size_t>(Owner->size())), Owner));
  const std::optional<std::size_t> Account = File.FindAccount(u"706000");
  FillAccount(State, File, Account.value(), 290000);
}
BENCHMARK(BM_FillLargeFecAccount)->Unit(benchmark::kMillisecond);

// The longest time the window's event loop went without serving a timer
// that ticks every 10 ms, from construction to Stop().
class TStallWatch {
 public:
  TStallWatch() {
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
    FTimer.start(10);
    FSince.start();
  }
  qint64 Stop() {
    Tick();
    FTimer.stop();
    return FLongest;
  }

 private:
  void Tick() { FLongest = std::max(FLongest, FSince.restart()); }

  QTimer FTimer;
  QElapsedTimer FSince;
  qint64 FLongest = 0;
};

// The same file opened as the user opens it ("Ouvrir un fichier de
// montants…": read from the disk, then read as a FEC on its own thread) up
// to its account dialog shown; the dialog is then cancelled. to_dialog_ms is
// the time until the dialog is up, stall_ms the longest stand-still of the
// event loop meanwhile (10 ms ticks), the worst of all iterations.
void BM_LargeFecOpenToDialog(benchmark::State& State) {
  FormatSettings = Settings;
  static QTemporaryDir Folder;
  const QString Path = QDir(Folder.path()).filePath(QStringLiteral("FEC-large.txt"));
  if (!QFile::exists(Path)) {
    QFile Out(Path);
    if (!Out.open(QIODevice::WriteOnly) || Out.write(LargeFec()) != LargeFec().size())
      State.SkipWithError("cannot write the file");
  }
  TFormMain Form;
  Form.show();
  auto* Import = Form.findChild<TAmountImport*>(QStringLiteral("AmountImport"));
  QElapsedTimer Since;
  qint64 ToDialog = 0;
  qint64 Stall = 0;
  SetFecAccountAnswerer([&](const std::vector<TFecAccount>& Accounts, const QString& Warning) {
    TFecAccountDialog Dialog(&Form, QStringLiteral("FEC-large.txt"), Accounts, Warning);
    Dialog.show();
    QCoreApplication::processEvents();
    ToDialog += Since.elapsed();
    return std::optional<std::size_t>();
  });
  for (auto _ : State) {
    Since.start();
    TStallWatch Watch;
    Import->AddAmountsFromFile(Path);
    Stall = std::max(Stall, Watch.Stop());
  }
  SetFecAccountAnswerer({});
  State.counters["to_dialog_ms"] =
      static_cast<double>(ToDialog) / static_cast<double>(State.iterations());
  State.counters["stall_ms"] = static_cast<double>(Stall);
}
BENCHMARK(BM_LargeFecOpenToDialog)->Unit(benchmark::kMillisecond);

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
