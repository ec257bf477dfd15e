// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TFecLetteringRun: the automatic lettering of many accounts of one FEC
// (LettrerComptes) on worker threads, reporting to the window's thread
// through queued signals, so that the window stays live and Stop() answers at
// once.
//
// Destroying the object stops the run and waits for its threads: no signal
// comes after that.

#include <QObject>
#include <cstddef>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lettering/AutoLettering.h"

namespace tallivo {

class TFecLetteringRun : public QObject {
  Q_OBJECT

 public:
  // File must outlive the run.
  TFecLetteringRun(const TFecFile& File, std::vector<std::size_t> Accounts, TAutoOptions Options,
                   QObject* Parent = nullptr);
  ~TFecLetteringRun() override;

  // Test seam: the worker threads of the runs started after it, 0 for the
  // default (the machine's cores less one, kept for the window, at least
  // one). A test makes a run long on any machine with one thread.
  static void SetWorkerThreads(unsigned Threads);

  // Starts the run; once only.
  void Start();
  // Asks the run to stop; Finished() follows, the accounts not done empty
  // and Stopped.
  void Stop();

  const std::vector<std::size_t>& Accounts() const { return FAccounts; }
  // Read once Finished() has come: one result per account, in the order of
  // Accounts(), or why the run failed (French, UTF-8) with no result.
  const std::vector<TAutoResult>& Results() const { return FResults; }
  const std::optional<std::string>& Failure() const { return FFailure; }

 signals:
  // Share of the open lines done, 0 to 1; queued to the window's thread.
  void Progressed(double Done);
  void Finished();

 private:
  void Work();

  const TFecFile& FFile;
  std::vector<std::size_t> FAccounts;
  TAutoOptions FOptions;
  TAutoControl FControl;
  std::vector<TAutoResult> FResults;
  std::optional<std::string> FFailure;
  // Last, so that it is joined before the fields it writes go.
  std::jthread FThread;
};

}  // namespace tallivo
