// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunControl.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace tallivo {

namespace {

// Off unless asked for: QT_LOGGING_RULES="tallivo.search.debug=true".
Q_LOGGING_CATEGORY(SearchLog, "tallivo.search", QtInfoMsg)

}  // namespace

TRunControl::TRunControl(QWidget& Window) : QObject(&Window), FWindow(Window) {}

bool TRunControl::Begin(std::function<void()> Stop, std::function<void()> Retry) {
  if (FCloseQuestionOpen) {
    FWaitingRun = std::move(Retry);
    return false;
  }
  FStop = std::move(Stop);
  // Disabling the focused command ("Rechercher", as a rule) moves the focus
  // on; it goes back once the run is over.
  FFocusBefore = QApplication::focusWidget();
  FRunning = true;
  emit RunningChanged(true);
  FFocusDuringRun = QApplication::focusWidget();
  FClock.start();
  FFinalNotificationNs = -1;
  FNotifications = 0;
  return true;
}

void TRunControl::Notified(bool Final) {
  ++FNotifications;
  if (Final) FFinalNotificationNs = FClock.nsecsElapsed();
}

bool TRunControl::End(const QString& Summary) {
  FRunning = false;
  FStop = nullptr;
  emit RunningChanged(false);
  if (FFocusBefore != nullptr && FFocusBefore != FFocusDuringRun &&
      QApplication::focusWidget() == FFocusDuringRun && FFocusBefore->isEnabled())
    FFocusBefore->setFocus(Qt::OtherFocusReason);

  if (FFinalNotificationNs >= 0)
    qCDebug(SearchLog).nospace().noquote()
        << Summary << ", " << FNotifications << " notifications: final notification "
        << static_cast<double>(FFinalNotificationNs) / 1e6 << " ms after the run began";
  else
    qCDebug(SearchLog).nospace().noquote()
        << Summary << ": run stopped after " << FNotifications << " notifications, "
        << static_cast<double>(FClock.nsecsElapsed()) / 1e6 << " ms after it began";

  if (!FCloseAfterRun) return false;
  FWindow.close();
  return true;
}

void TRunControl::Abandon() {
  FRunning = false;
  FStop = nullptr;
  emit RunningChanged(false);
}

bool TRunControl::CloseRequested(const std::function<bool()>& Ask) {
  // Asked and answered during the run: the window closes once it is over,
  // and not before.
  if (FCloseAfterRun) return !FRunning;
  // Asked already: the open question answers for this request too.
  if (FCloseQuestionOpen) return false;

  FCloseQuestionOpen = true;
  const bool Confirmed = Ask();
  FCloseQuestionOpen = false;
  std::function<void()> Waiting = std::exchange(FWaitingRun, nullptr);
  if (!Confirmed) {
    // A run came while the question was open; it starts now, from the event
    // loop rather than inside this close request.
    if (Waiting) QTimer::singleShot(0, this, std::move(Waiting));
    return false;
  }
  emit CloseConfirmed();
  if (!FRunning) return true;
  // The run still uses the window (a run of the window's thread is below this
  // request on the stack): stop it, and close once it is over (End()).
  FCloseAfterRun = true;
  if (FStop) FStop();
  return false;
}

}  // namespace tallivo
