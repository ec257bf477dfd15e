// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelAnimation.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace tallivo {

namespace {
// Start() turns the delay and duration into scaled run times and starts the clock and timer. Each
// Tick() converts the elapsed real time back to unscaled seconds, asks ValueAt() for the x and
// moves the panel, until the last value is applied and Finished() goes out. The time scale is
// shared by all animations and must not change during a run, since Tick() divides by its current
// value.
double GTimeScale = 1.0;
}

TPanelAnimation::TPanelAnimation(QWidget* Panel) : QObject(Panel), FPanel(Panel) {
  FTimer.setInterval(TickInterval);
  FTimer.setTimerType(Qt::PreciseTimer);
  connect(&FTimer, &QTimer::timeout, this, &TPanelAnimation::Tick);
}

void TPanelAnimation::SetTimeScale(double Scale) {
  GTimeScale = Scale > 0.0 ? Scale : 1.0;
}

double TPanelAnimation::TimeScale() {
  return GTimeScale;
}

double TPanelAnimation::Ease(double U) {
  if (U <= 0.0) return 0.0;
  return std::exp2(10.0 * (U - 1.0));
}

double TPanelAnimation::ValueAt(double Elapsed) const {
  // An inverse run reads the same curve backwards: with a duration of 1.5, Elapsed 0 gives T =
  // 1.5, hence the stop value.
  const double T = std::clamp(FInverse ? FDuration - Elapsed : Elapsed, 0.0, FDuration);
  const double U = FDuration > 0.0 ? T / FDuration : (FInverse ? 0.0 : 1.0);
  return FStartValue + (FStopValue - FStartValue) * Ease(U);
}

void TPanelAnimation::Start() {
  FRunDelay = std::max(0.0, FDelay) * GTimeScale;
  FRunDuration = std::max(0.0, FDuration) * GTimeScale;
  FClock.start();
  FTimer.start();
  if (FRunDelay <= 0.0) Apply(ValueAt(0.0));
}

void TPanelAnimation::Tick() {
  const double Since = static_cast<double>(FClock.nsecsElapsed()) / 1e9 - FRunDelay;
  if (Since < 0.0) return;
  if (Since < FRunDuration) {
    // Run time in unscaled seconds, so that the curve keeps its shape.
    Apply(ValueAt(Since / GTimeScale));
    return;
  }
  FTimer.stop();
  Apply(ValueAt(FDuration));
  // Last: a handler may start this animation again or run a long job.
  emit Finished();
}

void TPanelAnimation::Apply(double X) {
  FPanel->move(static_cast<int>(std::lround(X)), FPanel->y());
}

}  // namespace tallivo
