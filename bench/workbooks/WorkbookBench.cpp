// SPDX-License-Identifier: GPL-3.0-or-later
// A column of amounts under a "Montant" header read from an .xlsx (inflated,
// parsed, its cells through the CSV line rules) beside the same column read
// from a CSV, in one run: the ratio is what a workbook costs over its CSV.

#include <benchmark/benchmark.h>

#include <string>

#include "amounts/AmountReader.h"
#include "workbooks/WorkbookAmounts.h"
#include "workbooks/WorkbookRead.h"
#include "workbooks/XlsxWriter.h"

namespace {

using namespace tallivo;

constexpr TFormatSettings Comma{u',', u' '};

// Amounts with cents that vary, some negative.
std::string AmountOf(int64_t I) {
  const int64_t cents = (I * 7919) % 1'000'000 - 200'000;
  const int64_t whole = cents / 100;
  const int64_t rest = (cents < 0 ? -cents : cents) % 100;
  std::string text = (cents < 0 && whole == 0 ? "-" : "") + std::to_string(whole) + ".";
  if (rest < 10) text += '0';
  return text + std::to_string(rest);
}

std::string Xlsx(int64_t Count) {
  TTable table{u"Feuil1", {u"Montant"}, {}};
  for (int64_t i = 0; i < Count; ++i)
    table.Rows.push_back({{TTableCellKind::Amount, {}, AmountOf(i)}});
  return XlsxBytes(table);
}

std::string Csv(int64_t Count) {
  std::string text = "Montant\n";
  for (int64_t i = 0; i < Count; ++i) {
    std::string amount = AmountOf(i);
    for (char& c : amount)
      if (c == '.') c = ',';
    text += amount + "\n";
  }
  return text;
}

void BM_ReadCsv(benchmark::State& State) {
  const std::string bytes = Csv(State.range(0));
  for (auto _ : State) {
    TAmountReading reading = ReadAmountFile(bytes, Comma);
    benchmark::DoNotOptimize(reading);
    if (reading.Amounts.size() != static_cast<size_t>(State.range(0))) State.SkipWithError("csv");
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
}

void BM_ReadXlsx(benchmark::State& State) {
  const std::string bytes = Xlsx(State.range(0));
  for (auto _ : State) {
    TWorkbookAmounts read = ReadWorkbookAmounts(ReadWorkbook(bytes), {}, Comma);
    benchmark::DoNotOptimize(read);
    if (read.Reading.Amounts.size() != static_cast<size_t>(State.range(0)))
      State.SkipWithError("xlsx");
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
}

BENCHMARK(BM_ReadCsv)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadXlsx)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
