// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TAutoLetteringRun: one automatic lettering (LettrerAutomatiquement) on a
// thread of its own, reporting to the window's thread through queued
// signals, so that the window stays live however long the account takes.
//
// Destroying the object stops the run and waits for its thread: no signal
// comes after that.

#include <QObject>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lettering/AutoLettering.h"

namespace tallivo {

class TAutoLetteringRun : public QObject {
  Q_OBJECT

 public:
  TAutoLetteringRun(std::vector<TAutoLine> Lines, TAutoOptions Options, TAutoHistory History = {},
                    QObject* Parent = nullptr);
  ~TAutoLetteringRun() override;

  // Starts the run; once only.
  void Start();
  // Asks the run to stop; Finished() follows with Result().Stopped set (or
  // the whole result, when the run was about to end anyway).
  void Stop();

  const std::vector<TAutoLine>& Lines() const { return FLines; }
  const TAutoOptions& Options() const { return FOptions; }
  // Read once Finished() has come: the result, or why the run failed (a
  // French sentence, UTF-8) with no result.
  const TAutoResult& Result() const { return FResult; }
  const std::optional<std::string>& Failure() const { return FFailure; }

 signals:
  // Share of the run done, 0 to 1; queued to the window's thread.
  void Progressed(double Done);
  // The thread is over; Result() or Failure() holds what it gave.
  void Finished();

 private:
  void Work();

  std::vector<TAutoLine> FLines;
  TAutoOptions FOptions;
  TAutoHistory FHistory;
  TAutoControl FControl;
  TAutoResult FResult;
  std::optional<std::string> FFailure;
  // Last, so that it is joined before the fields it writes go.
  std::jthread FThread;
};

}  // namespace tallivo
