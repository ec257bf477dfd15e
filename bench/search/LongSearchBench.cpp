// SPDX-License-Identifier: GPL-3.0-or-later
// The long-list search on random accounts: amounts from 0,01 to 5 000,00,
// the target the sum of five of them. Side by side in one run: the 20-amount
// engine at N = 20 and a plain meet-in-the-middle at N = 40 on the same
// amounts, and each method with and without a tolerance. Compare the ratios
// of the rows, not their absolute times.

#include <benchmark/benchmark.h>

#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "PlainMeetInTheMiddle.h"
#include "amounts/AmountText.h"
#include "search/Class_Lettrage.h"
#include "search/LongSearch.h"

namespace {

using namespace tallivo;

struct TAccount {
  std::vector<int64_t> Cents;
  std::vector<std::string> Amounts;  // "1234.56"
  int64_t TargetCents = 0;
  std::string Target;
};

std::string CentsText(int64_t Cents) {
  const std::string digits = std::to_string(Cents / 100);
  const int64_t c = Cents % 100;
  return digits + "." + static_cast<char>('0' + c / 10) + static_cast<char>('0' + c % 10);
}

// N amounts from 0,01 to MaxCents / 100; the target is five of them.
TAccount MakeAccount(int N, int64_t MaxCents, unsigned Seed) {
  std::mt19937_64 rng(Seed);
  std::uniform_int_distribution<int64_t> cents(1, MaxCents);
  TAccount a;
  for (int i = 0; i < N; ++i) {
    a.Cents.push_back(cents(rng));
    a.Amounts.push_back(CentsText(a.Cents.back()));
  }
  std::vector<size_t> order(a.Cents.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), rng);
  for (size_t i = 0; i < 5; ++i) a.TargetCents += a.Cents[order[i]];
  a.Target = CentsText(a.TargetCents);
  return a;
}

// The process's peak resident memory since the last reset, in MiB (Linux).
void ResetPeakMemory() {
  std::ofstream("/proc/self/clear_refs") << "5";
}
double PeakMemoryMiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

void RunLongSearch(benchmark::State& state, const TAccount& Account, size_t Limit,
                   std::optional<std::string> Tolerance = {},
                   TLongSearchMethod Method = TLongSearchMethod::Auto) {
  TLongSearchOptions options;
  options.Limit = Limit;
  options.Tolerance = Tolerance;
  options.Method = Method;
  TLongSearchResult result;
  std::string refusal;
  ResetPeakMemory();
  for (auto _ : state) {
    try {
      result = TLongSearch(Account.Amounts, Account.Target, options).Run();
    } catch (const ELongSearchRefused& e) {
      refusal = e.what();
    }
    benchmark::DoNotOptimize(result.Exact.Matches.data());
  }
  state.counters["peak_MiB"] = PeakMemoryMiB();
  state.counters["count"] = static_cast<double>(result.Exact.Count);
  state.counters["listed"] = static_cast<double>(result.Exact.Matches.size());
  state.counters["method"] = static_cast<double>(result.Method);
  if (result.NearSearched) {
    state.counters["near_count"] = static_cast<double>(result.NearCount);
    state.counters["near_listed"] = static_cast<double>(result.Near.size());
  }
  if (!refusal.empty())
    state.SetLabel("refused: " + refusal);
  else
    state.SetLabel(result.Exact.Order == TMatchOrder::Size ? "size order" : "positions order");
}

// 40 amounts: every match.
void BM_LongSearch40EveryMatch(benchmark::State& state) {
  RunLongSearch(state, MakeAccount(40, 500000, 40), std::numeric_limits<size_t>::max());
}
BENCHMARK(BM_LongSearch40EveryMatch)->Unit(benchmark::kMillisecond);

// 100 amounts: the exact count and the first 1000 matches.
void BM_LongSearch100First1000(benchmark::State& state) {
  RunLongSearch(state, MakeAccount(100, 500000, static_cast<unsigned>(state.range(0))), 1000);
}
BENCHMARK(BM_LongSearch100First1000)->Arg(100)->Arg(101)->Arg(102)->Unit(benchmark::kMillisecond);

// 60 amounts of up to 10 000 000,00: a result or a refusal.
void BM_LongSearch60Large(benchmark::State& state) {
  RunLongSearch(state, MakeAccount(60, 1'000'000'000, 60), 1000);
}
BENCHMARK(BM_LongSearch60Large)->Unit(benchmark::kMillisecond);

// The same account searched exactly (tolerance -1: none) and within a
// tolerance in cents, by each long-list method: the rows side by side give
// what the near combinations cost.
void BM_LongSearchTolerance(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto method = static_cast<TLongSearchMethod>(state.range(1));
  const int64_t cents = state.range(2);
  RunLongSearch(state, MakeAccount(n, 500000, static_cast<unsigned>(n)), 1000,
                cents < 0 ? std::nullopt : std::optional<std::string>(CentsText(cents)), method);
}
BENCHMARK(BM_LongSearchTolerance)
    ->ArgNames({"n", "method", "tolerance_cents"})
    ->Args({40, static_cast<int>(TLongSearchMethod::ReachableSums), -1})
    ->Args({40, static_cast<int>(TLongSearchMethod::ReachableSums), 500})
    ->Args({40, static_cast<int>(TLongSearchMethod::MeetInTheMiddle), -1})
    ->Args({40, static_cast<int>(TLongSearchMethod::MeetInTheMiddle), 500})
    ->Args({100, static_cast<int>(TLongSearchMethod::ReachableSums), -1})
    ->Args({100, static_cast<int>(TLongSearchMethod::ReachableSums), 500})
    ->Unit(benchmark::kMillisecond);

// The same 20 amounts: the 20-amount engine, then the long-list search.
void BM_Lettrage20(benchmark::State& state) {
  FormatSettings = TFormatSettings{u'.', u'\0'};
  const TAccount account = MakeAccount(20, 500000, 20);
  TLettrage engine;
  engine.SetOnChange([](TLettrage&, int32_t) {});
  engine.SetTarget(std::u16string(account.Target.begin(), account.Target.end()));
  for (const auto& a : account.Amounts) engine.Add(std::u16string(a.begin(), a.end()));
  for (auto _ : state) {
    engine.Start();
    benchmark::DoNotOptimize(engine.Soluce());
  }
  state.counters["count"] = engine.Soluce();
}
BENCHMARK(BM_Lettrage20)->Unit(benchmark::kMillisecond);

void BM_LongSearch20(benchmark::State& state) {
  RunLongSearch(state, MakeAccount(20, 500000, 20), std::numeric_limits<size_t>::max());
}
BENCHMARK(BM_LongSearch20)->Unit(benchmark::kMillisecond);

// The same 40 amounts as BM_LongSearch40EveryMatch, by the plain halves.
void BM_PlainMeetInTheMiddle40(benchmark::State& state) {
  const TAccount account = MakeAccount(40, 500000, 40);
  reference::TPlainHalvesResult result;
  ResetPeakMemory();
  for (auto _ : state) {
    result = reference::PlainMeetInTheMiddle(account.Cents, account.TargetCents,
                                             std::numeric_limits<size_t>::max());
    benchmark::DoNotOptimize(result.Matches.data());
  }
  state.counters["peak_MiB"] = PeakMemoryMiB();
  state.counters["count"] = static_cast<double>(result.Count);
}
BENCHMARK(BM_PlainMeetInTheMiddle40)->Unit(benchmark::kMillisecond);

}  // namespace
