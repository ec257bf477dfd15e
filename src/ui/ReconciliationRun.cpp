// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReconciliationRun.h"

#include <QMetaObject>
#include <atomic>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

namespace tallivo {

struct TReconciliationRun::TShared {
  TBankStatement Statement;
  std::vector<TFecEntry> Ledger;
  TReconOptions Options;
  std::atomic<bool> Stop = false;
  // Written by the thread, read on the window's thread only after
  // Finished(), which the queued call orders after these writes.
  TReconciliation Result;
  std::optional<std::string> Failure;
  // The object to tell, null once it is going; guarded by Mutex so that it
  // cannot go while a call to it is being queued.
  std::mutex Mutex;
  TReconciliationRun* Receiver = nullptr;
  int LastPermille = -1;

  template <typename TCall>
  void Tell(TCall&& Call) {
    const std::lock_guard<std::mutex> Lock(Mutex);
    if (Receiver != nullptr)
      QMetaObject::invokeMethod(Receiver, std::forward<TCall>(Call), Qt::QueuedConnection);
  }
};

TReconciliationRun::TReconciliationRun(TBankStatement Statement, std::vector<TFecEntry> Ledger,
                                       TReconOptions Options, QObject* Parent)
    : QObject(Parent), FShared(std::make_shared<TShared>()) {
  FShared->Statement = std::move(Statement);
  FShared->Ledger = std::move(Ledger);
  FShared->Options = std::move(Options);
  FShared->Receiver = this;
}

TReconciliationRun::~TReconciliationRun() {
  FShared->Stop = true;
  const std::lock_guard<std::mutex> Lock(FShared->Mutex);
  FShared->Receiver = nullptr;
}

void TReconciliationRun::Start() {
  if (FStarted) return;
  FStarted = true;
  std::thread([Shared = FShared] {
    TReconControl Control;
    Control.Stop = &Shared->Stop;
    Control.Progress = [&Shared = *Shared](double Done) {
      // A queued call per step of a thousandth at most.
      const int Permille = static_cast<int>(Done * 1000.0);
      if (Permille == Shared.LastPermille) return;
      Shared.LastPermille = Permille;
      Shared.Tell([&Shared, Done] {
        if (Shared.Receiver != nullptr) emit Shared.Receiver->Progressed(Done);
      });
    };
    try {
      Shared->Result = Reconcile(Shared->Statement, Shared->Ledger, Shared->Options, Control);
    } catch (const std::bad_alloc&) {
      Shared->Failure = "La mémoire manque pour ce rapprochement.";
    } catch (const std::exception& Error) {
      // Nothing may leave the thread: the program would end.
      Shared->Failure = std::string("Le rapprochement a échoué : ") + Error.what();
    }
    Shared->Tell([&Shared = *Shared] {
      if (Shared.Receiver != nullptr) emit Shared.Receiver->Finished();
    });
  }).detach();
}

void TReconciliationRun::Stop() {
  FShared->Stop = true;
}

const TReconciliation& TReconciliationRun::Result() const {
  return FShared->Result;
}

const std::optional<std::string>& TReconciliationRun::Failure() const {
  return FShared->Failure;
}

}  // namespace tallivo
