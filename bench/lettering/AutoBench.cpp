// SPDX-License-Identifier: GPL-3.0-or-later
// Automatic lettering's cost beside reading the file it letters:
// - a 100 000-line FEC read and its accounts listed, against the same read
//   followed by the automatic lettering of every third-party account (on the
//   machine's cores, and on one);
// - one account of 20 000 open lines.
// Compare the rows' ratios, measured in one run.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AutoAccounts.h"
#include "ledger/FecFile.h"
#include "lettering/AutoLettering.h"

namespace {

using namespace tallivo;

const std::string& Fec() {
  static const std::string bytes = bench::GenerateFec(100000, 2026);
  return bytes;
}

std::vector<std::size_t> ThirdParties(const TFecFile& File) {
  std::vector<std::size_t> out;
  for (std::size_t a = 0; a < File.Accounts().size(); ++a) {
    const auto& account = File.Accounts()[a];
    if (account.UnletteredCount > 0 && !account.Key.empty() &&
        (account.Key[0] == u'C' || account.Key[0] == u'F'))
      out.push_back(a);
  }
  return out;
}

void BM_ReadAndList(benchmark::State& State) {
  for (auto _ : State) {
    const TFecFile file = TFecFile::Parse(Fec());
    benchmark::DoNotOptimize(file.Accounts().size());
  }
}
BENCHMARK(BM_ReadAndList)->Unit(benchmark::kMillisecond);

void BM_ReadAndLetterAll(benchmark::State& State) {
  const auto threads = static_cast<unsigned>(State.range(0));
  std::size_t groups = 0;
  for (auto _ : State) {
    const TFecFile file = TFecFile::Parse(Fec());
    const auto results = LettrerComptes(file, ThirdParties(file), TAutoOptions{}, nullptr, threads);
    groups = 0;
    for (const auto& r : results) groups += r.Groups.size();
    benchmark::DoNotOptimize(groups);
  }
  State.counters["groups"] = static_cast<double>(groups);
}
BENCHMARK(BM_ReadAndLetterAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One customer billed daily for years: 20 000 open lines.
const std::vector<TAutoLine>& Big() {
  static const std::vector<TAutoLine> lines = [] {
    bench::TAccountGenerator generator(20000);
    bench::TAccountShape shape;
    shape.Groups = 7400;
    return bench::OpenLines(generator.Account("C00001", "Grand client", shape));
  }();
  return lines;
}

void BM_OneAccountOf20000Lines(benchmark::State& State) {
  std::size_t sure = 0;
  for (auto _ : State) {
    const TAutoResult result = LettrerAutomatiquement(Big(), TAutoOptions{});
    sure = 0;
    for (const auto& g : result.Groups) sure += g.Sure;
    benchmark::DoNotOptimize(sure);
  }
  State.counters["lines"] = static_cast<double>(Big().size());
  State.counters["sure"] = static_cast<double>(sure);
}
BENCHMARK(BM_OneAccountOf20000Lines)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
