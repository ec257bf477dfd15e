// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TRunControl: what every kind of search run in the window shares, whether
// it runs on the window's thread (the 20-amount engine, inside the progress
// panel's arrival) or on a thread of its own (the long-list search): the
// running flag, the quit question asked during a run, the focus given back
// when the run is over, and the diagnostics of category tallivo.search.
//
// One run at a time: Begin() while a run is on is a fault of the caller.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace tallivo {

class TRunControl : public QObject {
  Q_OBJECT

 public:
  // Window is the window the runs belong to: it is closed once a run that a
  // confirmed close has stopped is over.
  explicit TRunControl(QWidget& Window);

  bool IsRunning() const { return FRunning; }

  // A run is about to start. Returns false, and the run must not start,
  // while the quit question is open: Retry is then called from the event
  // loop once the answer keeps the window open, and never if it closes.
  // Otherwise the run is on: RunningChanged(true) has been emitted, and Stop
  // is what a confirmed close calls to end the run early.
  bool Begin(std::function<void()> Stop, std::function<void()> Retry);

  // The run reported how far it is; Final for its last report, when it ran
  // to its end.
  void Notified(bool Final);

  // The run is over: RunningChanged(false), the focus that the commands
  // disabled for the run moved on goes back where it was (unless the user
  // moved it meanwhile), and Summary ("262144 combinations") is logged with
  // the timings. Returns true when a close confirmed during the run has now
  // closed the window: the caller must leave the window alone then.
  bool End(const QString& Summary);

  // The run ended by an error: the flag goes down, nothing else.
  void Abandon();

  // What the window's close request does: asks with Ask unless a question is
  // open already or a close was confirmed during the run, and returns
  // whether the window may close now. A close confirmed during a run stops
  // the run and returns false: End() closes the window later.
  bool CloseRequested(const std::function<bool()>& Ask);

 signals:
  // The flag changed: the window enables or disables the commands a run
  // refuses.
  void RunningChanged(bool Running);
  // The user answered "Oui" to the quit question: commands waiting for the
  // slides and memo fills under way have no more reason to go on.
  void CloseConfirmed();

 private:
  QWidget& FWindow;
  bool FRunning = false;
  std::function<void()> FStop;
  // The quit question is open: a run that comes meanwhile waits for the
  // answer, and does not start at all if the window closes.
  bool FCloseQuestionOpen = false;
  std::function<void()> FWaitingRun;
  // "Oui" was answered during a run: the window closes, without asking
  // again, once the run is over.
  bool FCloseAfterRun = false;
  QPointer<QWidget> FFocusBefore;
  QPointer<QWidget> FFocusDuringRun;
  QElapsedTimer FClock;
  qint64 FFinalNotificationNs = -1;
  int FNotifications = 0;
};

}  // namespace tallivo
