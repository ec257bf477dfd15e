// SPDX-License-Identifier: GPL-3.0-or-later
// Reading amounts in bulk: a pasted column and exported CSV files, each beside
// a baseline measured in the same run (reading the same amounts one by one as
// typed, decoding the file alone).
//   make bench
// Compare the ratios of the rows, not their absolute times.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "amounts/AmountReader.h"
#include "amounts/AmountText.h"
#include "amounts/TextDecoding.h"

namespace {

using namespace tallivo;

const TFormatSettings Settings{u',', u' '};

// Amounts in cents, as a French spreadsheet writes them: grouped with a
// no-break space, a decimal comma, sometimes a currency mark.
std::vector<std::u16string> MakeCells(int64_t N, bool Decorated) {
  std::mt19937 Rng(12345);
  std::uniform_int_distribution<int> Cents(-5000000, 20000000);
  std::vector<std::u16string> Cells;
  Cells.reserve(static_cast<size_t>(N));
  for (int64_t I = 0; I < N; ++I) {
    const int C = Cents(Rng);
    const int Magnitude = C < 0 ? -C : C;
    std::string Units = std::to_string(Magnitude / 100);
    std::string Fraction = std::to_string(Magnitude % 100);
    if (Fraction.size() < 2) Fraction.insert(0, 1, '0');
    std::u16string Cell = C < 0 ? u"-" : u"";
    for (size_t J = 0; J < Units.size(); ++J) {
      if (Decorated && J > 0 && (Units.size() - J) % 3 == 0) Cell.push_back(u'\u00A0');
      Cell.push_back(static_cast<char16_t>(Units[J]));
    }
    Cell.push_back(u',');
    for (char D : Fraction) Cell.push_back(static_cast<char16_t>(D));
    if (Decorated && I % 3 == 0) Cell += u"\u00A0€";
    Cells.push_back(std::move(Cell));
  }
  return Cells;
}

void BM_PastedColumn(benchmark::State& State) {
  std::u16string Text;
  for (const std::u16string& Cell : MakeCells(State.range(0), true)) {
    Text += Cell;
    Text += u"\r\n";
  }
  for (auto _ : State) {
    TAmountReading Reading = ReadPastedAmounts(Text, Settings);
    benchmark::DoNotOptimize(Reading);
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_PastedColumn)->Arg(10000)->Unit(benchmark::kMillisecond);

// Baseline: the same amounts, undecorated, read one by one as the amount
// field reads a typed one.
void BM_TypedOneByOne(benchmark::State& State) {
  const std::vector<std::u16string> Cells = MakeCells(State.range(0), false);
  for (auto _ : State) {
    float Sum = 0.0f;
    for (const std::u16string& Cell : Cells) Sum += StrToAmount(Cell, Settings);
    benchmark::DoNotOptimize(Sum);
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_TypedOneByOne)->Arg(10000)->Unit(benchmark::kMillisecond);

// An accounting export: UTF-8 with a BOM, ";" separated, a header, a date and
// a label before the Débit and Crédit columns.
std::string MakeDebitCreditFile(int64_t N) {
  std::string File =
      "\xEF\xBB\xBF"
      "Date;Libell\xC3\xA9;D\xC3\xA9"
      "bit;Cr\xC3\xA9"
      "dit\r\n";
  const std::vector<std::u16string> Cells = MakeCells(N, true);
  for (int64_t I = 0; I < N; ++I) {
    std::u16string Cell = Cells[static_cast<size_t>(I)];
    const bool Credit = Cell.front() == u'-';
    if (Credit) Cell.erase(0, 1);
    // Appended piece by piece: g++ 12 at -O3 gives a false -Wrestrict for
    // chains of string "+".
    File += "2024-03-";
    File += std::to_string(1 + I % 28);
    File += ";Facture n\xC2\xB0 ";
    File += std::to_string(I);
    File += Credit ? ";;" : ";";
    File += ToUtf8(Cell);
    File += Credit ? "\r\n" : ";\r\n";
  }
  return File;
}

// A comma CSV whose amounts are quoted, as RFC 4180 needs for decimal commas.
std::string MakeQuotedCommaFile(int64_t N) {
  std::string File = "Libell\xC3\xA9,Montant\n";
  for (const std::u16string& Cell : MakeCells(N, true)) {
    File += "\"Achat, divers\",\"";
    File += ToUtf8(Cell);
    File += "\"\n";
  }
  return File;
}

void ReadFile(benchmark::State& State, const std::string& File) {
  for (auto _ : State) {
    TAmountReading Reading = ReadAmountFile(File, Settings);
    if (!Reading.Errors.empty() || Reading.Amounts.size() != static_cast<size_t>(State.range(0)))
      State.SkipWithError("the file did not read");
    benchmark::DoNotOptimize(Reading);
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(File.size()));
}

void BM_FileDebitCredit(benchmark::State& State) {
  ReadFile(State, MakeDebitCreditFile(State.range(0)));
}
BENCHMARK(BM_FileDebitCredit)->Arg(100000)->Unit(benchmark::kMillisecond);

// The comma is the last separator tried: this file is read three times.
void BM_FileQuotedComma(benchmark::State& State) {
  ReadFile(State, MakeQuotedCommaFile(State.range(0)));
}
BENCHMARK(BM_FileQuotedComma)->Arg(100000)->Unit(benchmark::kMillisecond);

// Baseline: decoding the Débit / Crédit file alone.
void BM_DecodeOnly(benchmark::State& State) {
  const std::string File = MakeDebitCreditFile(State.range(0));
  for (auto _ : State) {
    TDecodedText Decoded = DecodeTextFile(File);
    benchmark::DoNotOptimize(Decoded);
  }
  State.SetBytesProcessed(State.iterations() * static_cast<int64_t>(File.size()));
}
BENCHMARK(BM_DecodeOnly)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
