// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Progress reports and stop requests for a long-list search, checked from its
// inner loops.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <stop_token>
#include <vector>

namespace tallivo {

// Thrown from Step() when a stop was asked; TLongSearch::Run catches it.
struct TSearchStopped {};

class TSearchClock {
 public:
  using TClock = std::chrono::steady_clock;
  using TProgress = std::function<void(double Done)>;

  // A report goes out when this much time has passed since the last one.
  static constexpr std::chrono::milliseconds ReportEvery{20};

  // Progress may be empty. Neither StopFlag nor Token may be destroyed before
  // the clock.
  TSearchClock(const TProgress& Progress, const std::atomic<bool>& StopFlag, std::stop_token Token);

  // The next Step() values, 0..1, cover [From, To] of the whole run.
  void Phase(double From, double To);

  // Narrows the current phase to its share [From, To] until the part ends.
  class TPart {
   public:
    TPart(const TPart&) = delete;
    TPart& operator=(const TPart&) = delete;
    ~TPart() {
      FClock.FFrom = FFrom;
      FClock.FTo = FTo;
    }

   private:
    friend class TSearchClock;
    TPart(TSearchClock& Clock, double From, double To) : FClock(Clock), FFrom(From), FTo(To) {}
    TSearchClock& FClock;
    double FFrom, FTo;
  };
  [[nodiscard]] TPart Part(double From, double To);

  // Callers call this every few milliseconds of work at most. Reports the
  // share done (the most any call gave so far) when ReportEvery has passed,
  // and throws TSearchStopped when a stop was asked.
  void Step(double PhaseDone);

  // Cells becomes Count zeros, filled a part at a time between checks: first
  // touches of memory are slow on some systems.
  template <typename T>
  void Zeroed(std::vector<T>& Cells, std::size_t Count) {
    constexpr std::size_t Part = (std::size_t{1} << 21) / sizeof(T);  // 2 MiB
    Cells.clear();
    Cells.reserve(Count);
    while (Cells.size() < Count) {
      Cells.resize(std::min(Count, Cells.size() + Part));
      Step(0.0);
    }
  }

  // Reports 1 once, at the end of a complete run.
  void Finish();

  TClock::time_point Now() const { return TClock::now(); }

 private:
  void Report(double Done);

  const TProgress& FProgress;
  const std::atomic<bool>& FStopFlag;
  std::stop_token FToken;
  double FFrom = 0.0;
  double FTo = 1.0;
  double FReported = 0.0;
  double FLatest = 0.0;  // the most any Step() asked since the start
  TClock::time_point FLastReport;
};

}  // namespace tallivo
