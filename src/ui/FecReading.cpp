// SPDX-License-Identifier: GPL-3.0-or-later
#include "FecReading.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <utility>

#include "ledger/FecFile.h"

namespace tallivo {

namespace {

std::chrono::milliseconds ProgressDelay{400};
std::function<void()> StartHook;

// What the reading thread shares with the window's: Done and Stop while it
// reads, File or Error once it has ended.
struct TReadState {
  std::atomic<bool> Stop{false};
  std::atomic<std::size_t> Done{0};
  std::size_t Total = 0;
  std::unique_ptr<TFecFile> File;
  std::exception_ptr Error;
};

// Why the waiting loop returned.
enum TLoopExit : int { ReadEnded = 1, ShowProgress = 2, Cancelled = 3 };

constexpr int ProgressSteps = 1000;

}  // namespace

void SetFecProgressDelay(std::chrono::milliseconds Delay) {
  ProgressDelay = Delay;
}

void SetFecReadStartHook(std::function<void()> Hook) {
  StartHook = std::move(Hook);
}

std::unique_ptr<TFecFile> ReadFecInBackground(QWidget* Parent, const QString& FileName,
                                              TFileBytes Bytes) {
  TReadState State;
  State.Total = Bytes.View().size();
  QEventLoop Loop;
  // Receives the thread's last word; destroyed after the thread is joined,
  // which drops that word if no loop took it (the application quitting).
  QObject Receiver;
  bool Ended = false;
  std::jthread Reader(
      [&State, &Receiver, &Loop, &Ended, Hook = StartHook, Bytes = std::move(Bytes)]() mutable {
        try {
          if (Hook) Hook();
          State.File = std::make_unique<TFecFile>(
              TFecFile::Parse(std::move(Bytes), [&State](std::size_t Done, std::size_t) {
                State.Done.store(Done, std::memory_order_relaxed);
                return !State.Stop.load(std::memory_order_relaxed);
              }));
        } catch (...) {
          // Nothing may leave the thread: the program would end.
          State.Error = std::current_exception();
        }
        // Queued: Ended is the window thread's, and the writes above come before
        // it is read there.
        QMetaObject::invokeMethod(
            &Receiver,
            [&Ended, &Loop] {
              Ended = true;
              Loop.exit(ReadEnded);
            },
            Qt::QueuedConnection);
      });

  std::unique_ptr<QProgressDialog> Dialog;
  bool WasCancelled = false;
  QTimer Tick;
  Tick.setInterval(100);
  QObject::connect(&Tick, &QTimer::timeout, &Receiver, [&] {
    if (Dialog && State.Total > 0)
      Dialog->setValue(static_cast<int>(static_cast<double>(State.Done.load()) /
                                        static_cast<double>(State.Total) * ProgressSteps));
  });
  const auto Show = [&] {
    Dialog = std::make_unique<QProgressDialog>(QStringLiteral("Lecture de « %1 »…").arg(FileName),
                                               QStringLiteral("Annuler"), 0, ProgressSteps, Parent);
    Dialog->setObjectName(QStringLiteral("ProgressLectureFec"));
    Dialog->setWindowModality(Qt::ApplicationModal);
    Dialog->setAutoClose(false);
    Dialog->setAutoReset(false);
    Dialog->setMinimumDuration(0);
    // Wide enough for its bar to show the progress, whatever the name's length.
    Dialog->setMinimumWidth(Dialog->fontMetrics().averageCharWidth() * 50);
    QObject::connect(Dialog.get(), &QProgressDialog::canceled, &Receiver, [&] {
      WasCancelled = true;
      State.Stop = true;
      Loop.exit(Cancelled);
    });
    Dialog->show();
    Tick.start();
  };
  QTimer Delay;
  Delay.setSingleShot(true);
  QObject::connect(&Delay, &QTimer::timeout, &Receiver, [&Loop] { Loop.exit(ShowProgress); });
  if (ProgressDelay.count() <= 0)
    Show();
  else
    Delay.start(ProgressDelay);

  // Until the dialog shows, the user's input waits (it is served once the
  // dialog is up, which then holds it off the window); once cancelled, it
  // waits again until the thread has seen the stop.
  while (!Ended) {
    const bool TakeInput = Dialog && !WasCancelled;
    const int Exit =
        Loop.exec(TakeInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    if (Ended) break;
    if (Exit == ShowProgress) {
      if (!WasCancelled) Show();
    } else if (Exit == Cancelled) {
      Tick.stop();
      Dialog->hide();
    } else {
      // The application is quitting: every loop was told to end.
      State.Stop = true;
      WasCancelled = true;
      break;
    }
  }
  Reader.join();
  Dialog.reset();
  if (WasCancelled) return nullptr;
  if (State.Error) std::rethrow_exception(State.Error);
  return std::move(State.File);
}

}  // namespace tallivo
