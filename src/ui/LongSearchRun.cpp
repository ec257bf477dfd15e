// SPDX-License-Identifier: GPL-3.0-or-later
#include "LongSearchRun.h"

#include <exception>
#include <new>
#include <utility>

#include "search/LongSearch.h"

namespace tallivo {

namespace {

std::function<void(double)> ProgressHook;

}  // namespace

void TLongSearchRun::SetProgressHook(std::function<void(double)> Hook) {
  ProgressHook = std::move(Hook);
}

TLongSearchRun::TLongSearchRun(std::vector<std::string> Amounts, std::string Target,
                               TLongSearchOptions Options, QObject* Parent)
    : QObject(Parent),
      FAmounts(std::move(Amounts)),
      FTarget(std::move(Target)),
      FOptions(std::move(Options)) {}

TLongSearchRun::~TLongSearchRun() {
  // Before the QObject part goes: the thread may still be emitting.
  if (FThread.joinable()) {
    FThread.request_stop();
    FThread.join();
  }
}

void TLongSearchRun::Start() {
  FThread = std::jthread([this](std::stop_token Token) { Work(std::move(Token)); });
}

void TLongSearchRun::Stop() {
  FThread.request_stop();
}

void TLongSearchRun::Work(std::stop_token Token) {
  // The fields are written here and read on the window's thread only after
  // Finished(), which the queued signal orders after these writes.
  try {
    TLongSearch Search(FAmounts, FTarget, FOptions);
    FResult = Search.Run(
        [this](double Done) {
          if (ProgressHook) ProgressHook(Done);
          emit Progressed(Done);
        },
        Token);
  } catch (const ELongSearchRefused& Refused) {
    FRefusal = Refused.what();
  } catch (const std::bad_alloc&) {
    FRefusal = "La mémoire manque pour cette recherche.";
  } catch (const std::exception& Error) {
    // Nothing may leave the thread: the program would end.
    FRefusal = std::string("La recherche a échoué : ") + Error.what();
  }
  emit Finished();
}

}  // namespace tallivo
