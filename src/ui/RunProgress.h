// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TRunProgress: a dialog's run on other threads shown as a progress bar (0 to
// 1000) beside an "Arrêter" button, both visible only while the run lasts.
// The run is any QObject with Start(), Progressed(double Done, 0 to 1) and
// Finished(); the dialog holds it in a std::unique_ptr, empty once the run is
// over or let go.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

#include "ErrorDisplay.h"

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace tallivo {

class TRunProgress : public QObject {
 public:
  // The bar and the button, children of Dialog with the given object names;
  // a click on the button calls Arreter through RunHandler().
  TRunProgress(QWidget& Dialog, const QString& BarName, const QString& ArreterName,
               std::function<void()> Arreter);

  // The bar and the button side by side, for the dialog's layout to take.
  QHBoxLayout* Row() const { return FRow; }

  // Shows the bar and the button while Running, hides them otherwise.
  void ShowRunning(bool Running);
  // A stop asked of the run: the button disabled, State saying so.
  void StopAsked(QLabel& State);

  // Starts the run Current holds. Its progress moves the bar only while
  // Current still holds it (a run let go may still report); as it ends,
  // Finished runs through RunHandler().
  template <class TRun>
  void Start(const std::unique_ptr<TRun>& Current, std::function<void()> Finished) {
    TRun* const Run = Current.get();
    connect(Run, &TRun::Progressed, this, [this, Run, &Current](double Done) {
      if (Current.get() == Run) ShowDone(Done);
    });
    connect(Run, &TRun::Finished, this,
            [this, Finished = std::move(Finished)] { RunHandler(&FDialog, Finished); });
    Run->Start();
  }

 private:
  void ShowDone(double Done);

  QWidget& FDialog;
  QProgressBar* FBar;
  QPushButton* FArreter;
  QHBoxLayout* FRow;
};

// The run whose Finished() is being handled, taken out of Current and
// deleted once the handler is over: its signal is still being delivered.
template <class TRun>
TRun& TakeFinishedRun(std::unique_ptr<TRun>& Current) {
  TRun& Run = *Current;
  Current.release()->deleteLater();
  return Run;
}

}  // namespace tallivo
