// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TPanelAnimation: slides a panel horizontally between two x positions with an
// exponential ease-in, after an optional delay.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

namespace tallivo {

class TPanelAnimation : public QObject {
  Q_OBJECT

 public:
  // Moves Panel, which also owns the animation.
  explicit TPanelAnimation(QWidget* Panel);

  // Which way the next run goes: false from StartValue() to StopValue(),
  // true from StopValue() back to StartValue(). Start() never changes it; the
  // owner flips it when a run has finished.
  bool Inverse() const { return FInverse; }
  void SetInverse(bool Value) { FInverse = Value; }

  // Seconds between Start() and the first move; the panel stays where it is
  // meanwhile. Read when Start() is called.
  double Delay() const { return FDelay; }
  void SetDelay(double Seconds) { FDelay = Seconds; }

  double Duration() const { return FDuration; }
  void SetDuration(double Seconds) { FDuration = Seconds; }
  double StartValue() const { return FStartValue; }
  void SetStartValue(double X) { FStartValue = X; }
  double StopValue() const { return FStopValue; }
  void SetStopValue(double X) { FStopValue = X; }

  // True from Start() (delay included) until the run has finished.
  bool IsRunning() const { return FTimer.isActive(); }

  // (Re)starts the run from its first value, also while a run is under way.
  // With no delay the first value is applied at once. Finished() is emitted
  // once, after the last value has been applied.
  void Start();

  // The x of the panel after Elapsed seconds of motion (not counting the
  // delay): StartValue + (StopValue - StartValue) * Ease(T / Duration), with
  // T = Elapsed for a run that is not inverse and Duration - Elapsed for an
  // inverse one; T is kept within [0, Duration].
  double ValueAt(double Elapsed) const;

  // The exponential ease-in: 0 at 0, 2^(10 (U - 1)) above 0. Not continuous
  // at 0 (it jumps to 2^-10), which the slide's first tick hides.
  static double Ease(double U);

  // Every duration and delay is multiplied by Scale while a run is timed, so
  // that tests can shorten the slides. 1 by default; must be above 0.
  static void SetTimeScale(double Scale);
  static double TimeScale();

  // The tick of every run, in milliseconds.
  static constexpr int TickInterval = 30;

 signals:
  void Finished();

 private:
  void Tick();
  void Apply(double X);

  QWidget* FPanel;
  QTimer FTimer;
  QElapsedTimer FClock;
  bool FInverse = false;
  double FDelay = 0.0;
  double FDuration = 1.0;
  double FStartValue = 0.0;
  double FStopValue = 0.0;
  // Delay and duration of the current run, in real seconds (time scale applied).
  double FRunDelay = 0.0;
  double FRunDuration = 1.0;
};

}  // namespace tallivo
