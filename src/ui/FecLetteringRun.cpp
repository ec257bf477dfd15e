// SPDX-License-Identifier: GPL-3.0-or-later
#include "FecLetteringRun.h"

#include <atomic>
#include <exception>
#include <new>
#include <thread>
#include <utility>

namespace tallivo {

namespace {

std::atomic<unsigned> WorkerThreads{0};

}  // namespace

TFecLetteringRun::TFecLetteringRun(const TFecFile& File, std::vector<std::size_t> Accounts,
                                   TAutoOptions Options, QObject* Parent)
    : QObject(Parent), FFile(File), FAccounts(std::move(Accounts)), FOptions(std::move(Options)) {
  FControl.OnProgress = [this](double Done) { emit Progressed(Done); };
}

TFecLetteringRun::~TFecLetteringRun() {
  // Before the QObject part goes: the threads may still be emitting.
  FControl.Stop = true;
  if (FThread.joinable()) FThread.join();
}

void TFecLetteringRun::SetWorkerThreads(unsigned Threads) {
  WorkerThreads = Threads;
}

void TFecLetteringRun::Start() {
  FThread = std::jthread([this] { Work(); });
}

void TFecLetteringRun::Stop() {
  FControl.Stop = true;
}

void TFecLetteringRun::Work() {
  // Read on the window's thread only after Finished(), which the queued
  // signal orders after these writes. One core is left to the window.
  const unsigned Cores = std::thread::hardware_concurrency();
  const unsigned Set = WorkerThreads.load();
  const unsigned Threads = Set > 0 ? Set : Cores > 1 ? Cores - 1 : 1;
  try {
    FResults = LettrerComptes(FFile, FAccounts, FOptions, &FControl, Threads);
  } catch (const std::bad_alloc&) {
    FFailure = "La mémoire manque pour ce lettrage automatique.";
  } catch (const std::exception& Error) {
    FFailure = std::string("Le lettrage automatique a échoué : ") + Error.what();
  }
  emit Finished();
}

}  // namespace tallivo
