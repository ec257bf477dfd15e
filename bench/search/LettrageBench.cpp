// SPDX-License-Identifier: GPL-3.0-or-later
// The engine against the plain per-mask loop, on the same amounts, in one run.
//   make bench
// Compare the ratios of the rows, not their absolute times.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <random>
#include <vector>

#include "LiteralLettrage.h"
#include "amounts/AmountText.h"
#include "search/Class_Lettrage.h"

namespace {

using namespace tallivo;

const TFormatSettings Settings{u',', u' '};

// N random amounts in cents; the target is the sum of three of them, so a run
// finds a few matches.
struct TInput {
  std::vector<std::u16string> Texts;
  std::vector<float> Values;
  std::u16string TargetText;
  float Target;
};

TInput MakeInput(int N) {
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> cents(-50000, 200000);
  TInput input;
  int targetCents = 0;
  for (int j = 0; j < N; ++j) {
    const int c = cents(rng);
    if (j % 4 == 1) targetCents += c;
    input.Values.push_back(static_cast<float>(c) / 100.0f);
    input.Texts.push_back(
        FloatToStrF(input.Values.back(), ffNumber, 8, 2, TFormatSettings{u',', 0}));
  }
  input.Target = static_cast<float>(targetCents) / 100.0f;
  input.TargetText = FloatToStrF(input.Target, ffNumber, 8, 2, TFormatSettings{u',', 0});
  return input;
}

void BM_Engine(benchmark::State& state) {
  FormatSettings = Settings;
  const TInput input = MakeInput(static_cast<int>(state.range(0)));
  TLettrage engine;
  engine.SetOnChange([](TLettrage&, int32_t) {});
  engine.SetTarget(input.TargetText);
  for (const auto& t : input.Texts) engine.Add(t);
  for (auto _ : state) {
    engine.Start();
    benchmark::DoNotOptimize(engine.Soluce());
  }
  state.counters["matches"] = engine.Soluce();
}
BENCHMARK(BM_Engine)->DenseRange(10, 20, 2)->Unit(benchmark::kMillisecond);

// The same lists with their last amount replaced by a value that widens the
// sums: 1E-20 (128-bit integers) or 1e-45 (arbitrary precision).
void BM_EngineWide(benchmark::State& state) {
  FormatSettings = Settings;
  const TInput input = MakeInput(static_cast<int>(state.range(0)) - 1);
  const std::u16string extra = state.range(1) == 128 ? u"1E-20" : u"1e-45";
  TLettrage engine;
  engine.SetOnChange([](TLettrage&, int32_t) {});
  engine.SetTarget(input.TargetText);
  for (const auto& t : input.Texts) engine.Add(t);
  engine.Add(extra);
  for (auto _ : state) {
    engine.Start();
    benchmark::DoNotOptimize(engine.Soluce());
  }
  state.counters["matches"] = engine.Soluce();
}
BENCHMARK(BM_EngineWide)
    ->ArgsProduct({benchmark::CreateDenseRange(10, 20, 2), {128, 0}})
    ->Unit(benchmark::kMillisecond);

void BM_Literal(benchmark::State& state) {
  const TInput input = MakeInput(static_cast<int>(state.range(0)));
  int32_t soluce = 0;
  for (auto _ : state) {
    const auto result = reference::LiteralSearch(input.Values, input.Target, Settings);
    soluce = result.Soluce;
    benchmark::DoNotOptimize(soluce);
  }
  state.counters["matches"] = soluce;
}
BENCHMARK(BM_Literal)->DenseRange(10, 20, 2)->Unit(benchmark::kMillisecond);

// Twenty zeros and the target 0: every non-empty combination is a line.
void BM_EngineEveryCombinationMatches(benchmark::State& state) {
  FormatSettings = Settings;
  TLettrage engine;
  engine.SetOnChange([](TLettrage&, int32_t) {});
  engine.SetTarget(0.0f);
  for (int j = 0; j < 20; ++j) engine.Add(u"0");
  for (auto _ : state) {
    engine.Start();
    benchmark::DoNotOptimize(engine.Resultat().data());
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["lines"] = static_cast<double>(engine.Resultat().size());
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_EngineEveryCombinationMatches)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
