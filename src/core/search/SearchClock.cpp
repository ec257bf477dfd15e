// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SearchClock.h"

#include <algorithm>

namespace tallivo {

// Maps each step's local 0..1 share onto the current range of the run, and keeps reported progress
// from going backwards. The constructor reports at once, which also starts the interval timer.
TSearchClock::TSearchClock(const TProgress& Progress, const std::atomic<bool>& StopFlag,
                           std::stop_token Token)
    : FProgress(Progress), FStopFlag(StopFlag), FToken(std::move(Token)) {
  Report(0.0);
}

void TSearchClock::Phase(double From, double To) {
  FFrom = From;
  FTo = To;
  Step(0.0);
}

TSearchClock::TPart TSearchClock::Part(double From, double To) {
  // Ranges nest: inside [0.4, 1.0], Part(0.0, 0.5) gives [0.4, 0.7]. The returned guard restores
  // the outer range when destroyed, so it must be kept in a variable.
  const double from = FFrom, to = FTo;
  FFrom = from + (to - from) * From;
  FTo = from + (to - from) * To;
  return TPart(*this, from, to);
}

void TSearchClock::Step(double PhaseDone) {
  // The stop test precedes the time test, so a stop never waits for a report to be due.
  if (FStopFlag.load(std::memory_order_relaxed) || FToken.stop_requested()) throw TSearchStopped{};
  FLatest = std::max(FLatest, FFrom + (FTo - FFrom) * std::clamp(PhaseDone, 0.0, 1.0));
  if (TClock::now() - FLastReport < ReportEvery) return;
  Report(FLatest);
}

void TSearchClock::Finish() {
  Report(1.0);
}

void TSearchClock::Report(double Done) {
  FLastReport = TClock::now();
  FReported = std::max(FReported, Done);
  if (FProgress) FProgress(FReported);
}

}  // namespace tallivo
