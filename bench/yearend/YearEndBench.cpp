// SPDX-License-Identifier: GPL-3.0-or-later
// The year-end work's cost beside reading the file it works on, on a
// 100 000-line FEC: the file read and its accounts listed; the same read
// followed by the aged balance of every third-party account; and the sure
// groups of every account (found beforehand) lettered in one step of a
// whole-file lettering, then its letterings gathered for the copy. Compare
// the rows' ratios, measured in one run.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AutoAccounts.h"
#include "ledger/FecFile.h"
#include "lettering/AutoLettering.h"
#include "lettering/ThirdPartyAccounts.h"
#include "yearend/AgedBalance.h"
#include "yearend/FileLettering.h"

namespace {

using namespace tallivo;

const std::string& Fec() {
  static const std::string bytes = bench::GenerateFec(100000, 2026);
  return bytes;
}

void BM_ReadAndList(benchmark::State& State) {
  for (auto _ : State) {
    const TFecFile file = TFecFile::Parse(Fec());
    benchmark::DoNotOptimize(file.Accounts().size());
  }
}
BENCHMARK(BM_ReadAndList)->Unit(benchmark::kMillisecond);

void BM_ReadAndAgedBalance(benchmark::State& State) {
  std::size_t accounts = 0;
  for (auto _ : State) {
    const TFecFile file = TFecFile::Parse(Fec());
    const TAgedBalance balance = AgedBalance(file, ThirdPartyAccounts(file), LastEntryDate(file));
    accounts = balance.Accounts.size();
    benchmark::DoNotOptimize(balance.Totals.Balance.data());
  }
  State.counters["accounts"] = static_cast<double>(accounts);
}
BENCHMARK(BM_ReadAndAgedBalance)->Unit(benchmark::kMillisecond);

void BM_LetterEverySureGroupInOneStep(benchmark::State& State) {
  const TFecFile file = TFecFile::Parse(Fec());
  const std::vector<std::size_t> accounts = ThirdPartyAccounts(file);
  const auto results = LettrerComptes(file, accounts, TAutoOptions{}, nullptr, 1);
  std::vector<TFileGroup> groups;
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    const auto lines = AutoLinesOf(file, accounts[i]);
    for (const TAutoGroup& group : results[i].Groups) {
      if (!group.Sure) continue;
      TFileGroup g{accounts[i], {}};
      for (std::size_t m : group.Members) g.Lines.push_back(lines[m].Line);
      groups.push_back(std::move(g));
    }
  }
  for (auto _ : State) {
    TFileLettering lettering(file);
    lettering.LetterStep(groups);
    benchmark::DoNotOptimize(lettering.Letterings().size());
  }
  State.counters["groups"] = static_cast<double>(groups.size());
}
BENCHMARK(BM_LetterEverySureGroupInOneStep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
