// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TReconciliationRun: one bank reconciliation (Reconcile) on a thread of its
// own, reporting to the window's thread through queued calls, so that the
// window stays live however long the statement is.
//
// The thread works on its own copy of the statement and the ledger lines,
// shared with this object: destroying the object never waits for it. The
// thread is told to stop and left to end on its own; nothing it does after
// that reaches the object.

#include <QObject>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bank/Reconciliation.h"

namespace tallivo {

class TReconciliationRun : public QObject {
  Q_OBJECT

 public:
  TReconciliationRun(TBankStatement Statement, std::vector<TFecEntry> Ledger,
                     TReconOptions Options = {}, QObject* Parent = nullptr);
  ~TReconciliationRun() override;

  // Starts the run; once only.
  void Start();
  // Asks the run to stop; Finished() follows with Result().Stopped set, or
  // with the whole result when the run was about to end anyway.
  void Stop();

  // Read once Finished() has come: the result, or why the run failed (a
  // French sentence, UTF-8) with no result.
  const TReconciliation& Result() const;
  const std::optional<std::string>& Failure() const;

  struct TShared;

 signals:
  // Share of the run done, 0 to 1.
  void Progressed(double Done);
  // The thread is over; Result() or Failure() holds what it gave.
  void Finished();

 private:
  std::shared_ptr<TShared> FShared;
  bool FStarted = false;
};

}  // namespace tallivo
