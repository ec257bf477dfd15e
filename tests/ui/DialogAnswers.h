// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test helpers for the window's message dialogs: answering them through the
// seam, or acting on a real one once it is open.

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "MessageDialogs.h"

// Answers every message dialog in place of the user, in the order queued, and
// records what each one asked. A dialog with no answer left gets None, as Esc
// would give. Installed for the object's lifetime.
class TDialogAnswers {
 public:
  TDialogAnswers() {
    tallivo::SetDialogAnswerer([this](const tallivo::TDialogRequest& Request) {
      Requests.push_back(Request);
      if (Answers.empty()) return tallivo::TDialogResult::None;
      const tallivo::TDialogResult Answer = Answers.front();
      Answers.pop_front();
      return Answer;
    });
  }
  ~TDialogAnswers() { tallivo::SetDialogAnswerer({}); }
  TDialogAnswers(const TDialogAnswers&) = delete;
  TDialogAnswers& operator=(const TDialogAnswers&) = delete;

  void Queue(tallivo::TDialogResult Answer) { Answers.push_back(Answer); }

  std::vector<tallivo::TDialogRequest> Requests;
  std::deque<tallivo::TDialogResult> Answers;
};

// Shown is not enough to act on a box: on a loaded machine the focus reaches
// its default button a few polls later, and a key typed before that goes to
// the box itself and is lost.
inline bool HasFocusInside(const QMessageBox& Box) {
  const QWidget* Focus = QApplication::focusWidget();
  return Focus != nullptr && Box.isAncestorOf(Focus);
}

// Runs Action on the next message box that opens modally. The dialog opens
// inside a call that blocks, so this polls from the dialog's own event loop;
// it gives up after a minute. Action answers the dialog synchronously (a key,
// a click, the close box); a dialog still open after it is closed here rather
// than left to block the test, and the flag returned is set.
inline std::shared_ptr<bool> WhenMessageBoxOpens(std::function<void(QMessageBox&)> Action) {
  auto LeftOpen = std::make_shared<bool>(false);
  auto* Poll = new QTimer(qApp);
  auto Clock = std::make_shared<QElapsedTimer>();
  Clock->start();
  QObject::connect(Poll, &QTimer::timeout, Poll,
                   [Poll, Clock, LeftOpen, Action = std::move(Action)] {
                     auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                     if (Box != nullptr && Box->isVisible() && HasFocusInside(*Box)) {
                       Poll->stop();
                       Poll->deleteLater();
                       Action(*Box);
                       if (Box->isVisible()) {
                         *LeftOpen = true;
                         Box->done(QDialog::Rejected);
                       }
                     } else if (Clock->elapsed() > 60000) {
                       Poll->stop();
                       Poll->deleteLater();
                     }
                   });
  Poll->start(10);
  return LeftOpen;
}

// The widget a key typed in Box goes to: its focused button, else the box.
inline QWidget* KeyTarget(QMessageBox& Box) {
  QWidget* Focus = QApplication::focusWidget();
  return Focus != nullptr && Box.isAncestorOf(Focus) ? Focus : &Box;
}
