// SPDX-License-Identifier: GPL-3.0-or-later
// Reconciliation measured on generated months (ReconMonths.h): precision,
// recall and F1 over (statement line, ledger line) pairs, the sure pairs'
// precision and their coverage of the true pairs, and the cost of a month
// beside the cost of making it, measured side by side in one run.
// Usage: tallivo_recon_measure [LINES [SEEDS]]

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "ReconMonths.h"
#include "bank/Reconciliation.h"

int main(int argc, char** argv) {
  using namespace tallivo;
  const std::size_t lines = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000;
  const unsigned seeds = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 10;
  bench::TReconScore total;
  double makeSeconds = 0, reconcileSeconds = 0;
  for (unsigned seed = 1; seed <= seeds; ++seed) {
    const auto t0 = std::chrono::steady_clock::now();
    bench::TReconMonthMaker maker(seed);
    const bench::TReconMonth month = maker.Make(lines);
    const auto t1 = std::chrono::steady_clock::now();
    const TReconciliation r = Reconcile(month.Statement, month.Ledger);
    const auto t2 = std::chrono::steady_clock::now();
    makeSeconds += std::chrono::duration<double>(t1 - t0).count();
    reconcileSeconds += std::chrono::duration<double>(t2 - t1).count();
    const bench::TReconScore s = bench::ScoreOf(month, r);
    std::printf(
        "seed %u: %zu statement lines, %zu ledger lines, P %.4f R %.4f F1 %.4f, sure P %.4f "
        "coverage %.4f\n",
        seed, month.Statement.Transactions.size(), month.Ledger.size(), s.Precision(), s.Recall(),
        s.F1(), s.SurePrecision(), s.SureCoverage());
    total.TruePairs += s.TruePairs;
    total.Found += s.Found;
    total.Right += s.Right;
    total.SureFound += s.SureFound;
    total.SureRight += s.SureRight;
  }
  std::printf("all: P %.4f R %.4f F1 %.4f, sure P %.4f (%zu of %zu) coverage %.4f\n",
              total.Precision(), total.Recall(), total.F1(), total.SurePrecision(), total.SureRight,
              total.SureFound, total.SureCoverage());
  std::printf("reconcile / make the month: %.2f\n", reconcileSeconds / makeSeconds);
  return 0;
}
