#pragma once
// Progress reports and stop requests for a long-list search, checked from its
// inner loops.

#include <atomic>
#include <chrono>
#include <functional>
#include <stop_token>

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

  // Callers call this every few milliseconds of work at most. Reports the
  // share done (never less than the last one reported) when ReportEvery has
  // passed, and throws TSearchStopped when a stop was asked.
  void Step(double PhaseDone);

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
  TClock::time_point FLastReport;
};

}  // namespace tallivo
