// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The console's rows, then a benchmark's own ratios between them. On a
// shared machine the times of one run mean little alone; their ratios,
// measured side by side in the same run, are the figures. Each row's real
// and CPU time is kept by its function name ("BM_Read/month"): the median
// when the rows are repeated (--benchmark_repetitions), else its one run.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tallivo::bench {

struct TRowTimes {
  double Real = 0;
  double Cpu = 0;
  bool Median = false;  // the median of repetitions, not a single run
};

class TRatioReport : public benchmark::ConsoleReporter {
 public:
  // Prints the ratios after the rows, from the times the report kept.
  using TRatios = std::function<void(const TRatioReport& Report, std::ostream& Out)>;

  // Colours only on a terminal.
  explicit TRatioReport(TRatios Ratios)
      : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None), FRatios(std::move(Ratios)) {}

  void ReportRuns(const std::vector<Run>& Runs) override {
    ConsoleReporter::ReportRuns(Runs);
    for (const Run& run : Runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median)) continue;
      const std::string name = run.run_name.function_name;
      TRowTimes& times = FTimes[name];
      if (median || !times.Median) {
        times = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime(), median};
        if (std::find(FNames.begin(), FNames.end(), name) == FNames.end()) FNames.push_back(name);
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    FRatios(*this, GetOutputStream());
  }

  // The row's times; null when it did not run (left out by a filter, or
  // stopped by an error).
  const TRowTimes* Find(const std::string& Name) const {
    const auto found = FTimes.find(Name);
    return found == FTimes.end() ? nullptr : &found->second;
  }
  // The rows that ran, in their order.
  const std::vector<std::string>& Names() const { return FNames; }

 private:
  TRatios FRatios;
  std::map<std::string, TRowTimes> FTimes;
  std::vector<std::string> FNames;
};

// main()'s body: the benchmarks the command line asks for, reported with
// Ratios after the rows.
inline int RunWithRatios(int argc, char** argv, TRatioReport::TRatios Ratios) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRatioReport report(std::move(Ratios));
  benchmark::RunSpecifiedBenchmarks(&report);
  benchmark::Shutdown();
  return 0;
}

}  // namespace tallivo::bench
