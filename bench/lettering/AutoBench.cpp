// SPDX-License-Identifier: GPL-3.0-or-later
// Automatic lettering's cost beside reading the file it letters:
// - a 100 000-line FEC read and its accounts listed, against the same read
//   followed by the automatic lettering of every third-party account (on the
//   machine's cores, and on one);
// - one account of 20 000 open lines, a one-sided 20 000-line account (the
//   VAT collected over a year), 5 000 equal amounts and 6 000 lines in
//   groups of three of one shape: bounded, whatever their shape.
// Compare the rows' ratios, measured in one run.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "AutoAccounts.h"
#include "ledger/FecFile.h"
#include "lettering/AutoLettering.h"
#include "lettering/ThirdPartyAccounts.h"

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

void BM_ReadAndLetterAll(benchmark::State& State) {
  const auto threads = static_cast<unsigned>(State.range(0));
  std::size_t groups = 0;
  for (auto _ : State) {
    const TFecFile file = TFecFile::Parse(Fec());
    const auto results =
        LettrerComptes(file, ThirdPartyAccounts(file), TAutoOptions{}, nullptr, threads);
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

// Credits only but for twelve monthly payments, as VAT collected is booked;
// and 5 000 lines of one amount, half of each sign.
std::vector<TAutoLine> Shaped(bool OneSided) {
  std::vector<TAutoLine> lines;
  std::mt19937 rng(7);
  const std::size_t n = OneSided ? 20000 : 5000;
  for (std::size_t i = 0; i < n; ++i) {
    int64_t cents =
        OneSided ? -static_cast<int64_t>(100 + rng() % 200000) : (i % 2 ? -10000 : 10000);
    if (OneSided && i % (n / 12) == 0) cents = 1000000 + static_cast<int64_t>(rng() % 9000000);
    lines.push_back(TAutoLine{
        i + 1, bench::Cents(cents), bench::DateText(2026, static_cast<int>(rng() % 360)), {}, {}});
  }
  return lines;
}

// One run of Lines per iteration, its groups counted.
void LetterShaped(benchmark::State& State, const std::vector<TAutoLine>& Lines) {
  std::size_t groups = 0;
  for (auto _ : State) {
    const TAutoResult result = LettrerAutomatiquement(Lines, TAutoOptions{});
    groups = result.Groups.size();
    benchmark::DoNotOptimize(groups);
  }
  State.counters["lines"] = static_cast<double>(Lines.size());
  State.counters["groups"] = static_cast<double>(groups);
}

void BM_Shaped(benchmark::State& State) {
  LetterShaped(State, Shaped(State.range(0) == 1));
}
BENCHMARK(BM_Shaped)->Arg(1)->Arg(0)->ArgNames({"one_sided"})->Unit(benchmark::kMillisecond);

// 2 000 payments of 150,03 for two invoices of 100,01 and 50,02 each: every
// group has thousands of twins.
void BM_GroupsOfTwins(benchmark::State& State) {
  std::vector<TAutoLine> lines;
  std::mt19937 rng(9);
  for (std::size_t i = 0; i < 2000; ++i)
    for (const int64_t cents : {10001, 5002, -15003})
      lines.push_back(TAutoLine{lines.size() + 1,
                                bench::Cents(cents),
                                bench::DateText(2026, static_cast<int>(rng() % 360)),
                                {},
                                {}});
  LetterShaped(State, lines);
}
BENCHMARK(BM_GroupsOfTwins)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
