// SPDX-License-Identifier: GPL-3.0-or-later
// Reconciliation measured on generated months (ReconMonths.h): precision,
// recall and F1 over (statement line, ledger line) pairs, the sure pairs'
// precision and their coverage of the true pairs, and the cost of a month
// beside the cost of making it, measured side by side in one run.
// Usage: tallivo_recon_measure [--year] [--wrong] [--stop] [LINES [SEEDS]]
//   --year   twelve months of LINES statement lines each, end to end
//   --wrong  every sure group holding a wrong pair, line by line
//   --stop   the first input run again nine times, stopped from another
//            thread at a tenth, two tenths… of its time: how long the run
//            took to return once asked, beside the whole run
// Each seed's line ends with a digest of the whole result (groups, their
// sureness, rules and gaps, offsets, lines left), so that two builds can be
// compared on the same seeds.

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "ReconMonths.h"
#include "bank/Reconciliation.h"

namespace {

using namespace tallivo;

struct TDigest {
  std::uint64_t Value = 1469598103934665603ull;
  void Add(std::uint64_t X) {
    for (int i = 0; i < 8; ++i) {
      Value ^= (X >> (8 * i)) & 0xff;
      Value *= 1099511628211ull;
    }
  }
  void Add(const std::vector<std::size_t>& Lines) {
    Add(Lines.size());
    for (std::size_t l : Lines) Add(l);
  }
};

std::uint64_t DigestOf(const TReconciliation& R) {
  TDigest d;
  for (const TReconMatch& m : R.Matches) {
    d.Add(m.Statement);
    d.Add(m.Ledger);
    d.Add(m.Sure ? 1 : 0);
    d.Add(static_cast<std::uint64_t>(m.Rule));
    d.Add(static_cast<std::uint64_t>(m.GapCents));
  }
  for (const auto& o : R.Offsets) d.Add(o);
  d.Add(R.UnmatchedStatement);
  d.Add(R.UnmatchedLedger);
  return d.Value;
}

void PrintLedger(const bench::TReconMonth& Month, const char* Lead, std::size_t L) {
  const TFecEntry& e = Month.Ledger[L];
  std::printf("%sledger %zu  %s %12s  %s  %s\n", Lead, L, e.Date.c_str(), e.Amount.c_str(),
              std::string(e.PieceRef.begin(), e.PieceRef.end()).c_str(),
              std::string(e.Label.begin(), e.Label.end()).c_str());
}

void PrintStatement(const bench::TReconMonth& Month, const char* Lead, std::size_t S) {
  const TBankTransaction& t = Month.Statement.Transactions[S];
  std::printf("%sstatement %zu  %s %12s  %s  cheque %s\n", Lead, S, BankDateIso(t.Date).c_str(),
              CanonicalText(t.Amount).c_str(), t.Label.c_str(), t.Cheque.c_str());
}

void PrintWrongSure(const bench::TReconMonth& Month, const TReconciliation& R) {
  for (const TReconMatch& m : R.Matches) {
    if (!m.Sure) continue;
    bool wrong = false;
    for (std::size_t s : m.Statement)
      for (std::size_t l : m.Ledger) wrong = wrong || Month.TruePairs.count({s, l}) == 0;
    if (!wrong) continue;
    std::printf("  wrong sure group (%s):\n", ReconRuleName(m.Rule));
    for (std::size_t s : m.Statement) {
      PrintStatement(Month, "    ", s);
      for (const auto& [ts, tl] : Month.TruePairs)
        if (ts == s) PrintLedger(Month, "      truly with ", tl);
    }
    for (std::size_t l : m.Ledger) {
      PrintLedger(Month, "    ", l);
      for (const auto& [ts, tl] : Month.TruePairs)
        if (tl == l) PrintStatement(Month, "      truly with ", ts);
    }
  }
}

// The longest wait between a stop asked from another thread and the run's
// return, and the whole run's time, in seconds, measured side by side.
std::pair<double, double> StopLatency(const bench::TReconMonth& Month) {
  using TClock = std::chrono::steady_clock;
  const auto t0 = TClock::now();
  (void)Reconcile(Month.Statement, Month.Ledger);
  const double whole = std::chrono::duration<double>(TClock::now() - t0).count();
  double longest = 0;
  for (int tenth = 1; tenth <= 9; ++tenth) {
    std::atomic<bool> stop{false};
    std::atomic<TClock::rep> asked{0};
    TReconControl control;
    control.Stop = &stop;
    std::jthread asker([&] {
      std::this_thread::sleep_for(std::chrono::duration<double>(whole * tenth / 10));
      asked = TClock::now().time_since_epoch().count();
      stop = true;
    });
    const TReconciliation r = Reconcile(Month.Statement, Month.Ledger, {}, control);
    const auto returned = TClock::now().time_since_epoch().count();
    asker.join();
    if (!r.Stopped) continue;  // it ended before the stop was seen
    longest = std::max(longest,
                       std::chrono::duration<double>(TClock::duration(returned - asked)).count());
  }
  return {longest, whole};
}

double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  bool year = false, wrong = false, stop = false;
  int arg = 1;
  for (; arg < argc && argv[arg][0] == '-'; ++arg) {
    if (std::strcmp(argv[arg], "--year") == 0)
      year = true;
    else if (std::strcmp(argv[arg], "--wrong") == 0)
      wrong = true;
    else if (std::strcmp(argv[arg], "--stop") == 0)
      stop = true;
    else {
      std::fprintf(stderr,
                   "usage: tallivo_recon_measure [--year] [--wrong] [--stop] [LINES [SEEDS]]\n");
      return 2;
    }
  }
  const std::size_t lines = arg < argc ? std::strtoul(argv[arg], nullptr, 10) : 1000;
  const unsigned seeds =
      arg + 1 < argc ? static_cast<unsigned>(std::strtoul(argv[arg + 1], nullptr, 10)) : 10;
  bench::TReconScore total;
  double makeSeconds = 0, reconcileSeconds = 0, madeMiB = 0;
  for (unsigned seed = 1; seed <= seeds; ++seed) {
    const auto t0 = std::chrono::steady_clock::now();
    bench::TReconMonthMaker maker(seed);
    const bench::TReconMonth month = year ? maker.MakeYear(lines) : maker.Make(lines);
    const auto t1 = std::chrono::steady_clock::now();
    if (seed == 1) madeMiB = PeakMiB();
    const TReconciliation r = Reconcile(month.Statement, month.Ledger);
    const auto t2 = std::chrono::steady_clock::now();
    makeSeconds += std::chrono::duration<double>(t1 - t0).count();
    reconcileSeconds += std::chrono::duration<double>(t2 - t1).count();
    const bench::TReconScore s = bench::ScoreOf(month, r);
    std::printf(
        "seed %u: %zu statement lines, %zu ledger lines, P %.4f R %.4f F1 %.4f, sure P %.4f "
        "coverage %.4f, digest %016llx\n",
        seed, month.Statement.Transactions.size(), month.Ledger.size(), s.Precision(), s.Recall(),
        s.F1(), s.SurePrecision(), s.SureCoverage(), static_cast<unsigned long long>(DigestOf(r)));
    if (wrong) PrintWrongSure(month, r);
    if (stop && seed == 1) {
      const auto [longest, whole] = StopLatency(month);
      std::printf("  stopped: returned at most %.4f s after asked, a whole run %.4f s (%.3f)\n",
                  longest, whole, longest / whole);
    }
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
  std::printf("peak memory: %.1f MiB with the first input made, %.1f MiB at the end\n", madeMiB,
              PeakMiB());
  return 0;
}
