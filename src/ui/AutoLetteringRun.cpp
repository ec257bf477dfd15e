// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoLetteringRun.h"

#include <exception>
#include <new>
#include <stdexcept>
#include <utility>

namespace tallivo {

TAutoLetteringRun::TAutoLetteringRun(std::vector<TAutoLine> Lines, TAutoOptions Options,
                                     TAutoHistory History, QObject* Parent)
    : QObject(Parent),
      FLines(std::move(Lines)),
      FOptions(std::move(Options)),
      FHistory(std::move(History)) {
  FControl.OnProgress = [this](double Done) { emit Progressed(Done); };
}

TAutoLetteringRun::~TAutoLetteringRun() {
  // Before the QObject part goes: the thread may still be emitting.
  FControl.Stop = true;
  if (FThread.joinable()) FThread.join();
}

void TAutoLetteringRun::Start() {
  FThread = std::jthread([this] { Work(); });
}

void TAutoLetteringRun::Stop() {
  FControl.Stop = true;
}

void TAutoLetteringRun::Work() {
  // The fields are written here and read on the window's thread only after
  // Finished(), which the queued signal orders after these writes.
  try {
    FResult = LettrerAutomatiquement(FLines, FOptions, &FControl, FHistory);
  } catch (const std::bad_alloc&) {
    FFailure = "La mémoire manque pour ce lettrage automatique.";
  } catch (const std::exception& Error) {
    // Nothing may leave the thread: the program would end.
    FFailure = std::string("Le lettrage automatique a échoué : ") + Error.what();
  }
  emit Finished();
}

}  // namespace tallivo
