// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TLongSearchRun: one long-list search (TLongSearch) on a thread of its own,
// reporting to the window's thread through queued signals, so that the
// window stays live however long the search takes.
//
// The search's own stop check answers a stop request within about 20 ms.
// Destroying the object stops the search and waits for its thread: no signal
// comes after that.

#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "search/LongSearchResult.h"

namespace tallivo {

class TLongSearchRun : public QObject {
  Q_OBJECT

 public:
  // Amounts and Target are exact decimal texts, as TLongSearch takes them.
  TLongSearchRun(std::vector<std::string> Amounts, std::string Target, TLongSearchOptions Options,
                 QObject* Parent = nullptr);
  ~TLongSearchRun() override;

  // Starts the search; once only.
  void Start();
  // Asks the search to stop; Finished() follows with Result().Stopped set
  // (or the complete result, when the search was about to end anyway).
  void Stop();

  const std::vector<std::string>& Amounts() const { return FAmounts; }
  // Read once Finished() has come: the result, or why the search was
  // refused (a French sentence, UTF-8) with no result.
  const TLongSearchResult& Result() const { return FResult; }
  const std::optional<std::string>& Refusal() const { return FRefusal; }

  // Tests only: called on the search's thread with each share done, before
  // Progressed() is emitted, so that a test can hold a search in the middle
  // of its work. Set it while no search runs.
  static void SetProgressHook(std::function<void(double Done)> Hook);

 signals:
  // Share of the search done, 0 to 1, at least every 50 ms; queued to the
  // receivers of the window's thread.
  void Progressed(double Done);
  // The thread is over; Result() or Refusal() holds what it found.
  void Finished();

 private:
  void Work(std::stop_token Stop);

  std::vector<std::string> FAmounts;
  std::string FTarget;
  TLongSearchOptions FOptions;
  TLongSearchResult FResult;
  std::optional<std::string> FRefusal;
  // Last, so that it is stopped and joined before the fields it writes go.
  std::jthread FThread;
};

}  // namespace tallivo
