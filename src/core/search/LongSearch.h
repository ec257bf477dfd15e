// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TLongSearch: the exact search of a long list of amounts (up to 126) for the
// combinations whose sum is a target, beside TLettrage's 20-amount run.
//
// - Sums are exact integers at the common scale of the values (TExactAmounts);
//   never floats.
// - The count is exact, however large (up to 2^N - 1); the empty combination
//   never counts. Equal amounts at different positions make different
//   combinations.
// - At most Options.Limit combinations are listed: in size order, or by
//   positions when the first Limit in size order are not found within
//   Options.SizeOrderBudget (the result's Order says which).
// - When nothing matches and Options.Nearest is set, the nearest reachable
//   sums below and above the target, each with its count and combinations.
// - The method is chosen by estimated cost (TLongSearchMethod); memory stays
//   within MemoryBudget. Where no method fits, Run refuses at once.
// - The combinations listed stay within ListingBudget: a Limit whose listing
//   might not fit is refused at once, never cut silently.
// - Run works on the calling thread; RequestStop() may come from any thread
//   and is honoured within about 20 ms, as is a stop_token.

#include <atomic>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "search/ExactAmounts.h"
#include "search/LongSearchResult.h"

namespace tallivo {

class TLongSearch {
 public:
  // Share of the run done, 0 to 1, never decreasing: called on the thread of
  // Run, at its start, at least every 50 ms while it works, and with 1 at the
  // end of a complete run.
  using TProgress = std::function<void(double Done)>;

  // Bytes the search's own tables may take.
  static constexpr double MemoryBudget = 400.0 * 1024 * 1024;
  // Bytes the combinations listed may take, all sums together.
  static constexpr double ListingBudget = 256.0 * 1024 * 1024;

  // The most combinations of at most MaxSize amounts out of Count that one
  // sum may list within ListingBudget, Sides sums listed at once (2 for the
  // nearest sums). The largest size_t when every combination there is fits,
  // so that any Limit is honoured.
  static std::size_t MostListed(int Count, int MaxSize, int Sides);

  // Amounts and Target are exact decimal texts ("-1234.56"; see
  // TExactAmounts). Throws ELongSearchRefused when a text is not one, or a
  // value has no exact form at the common scale.
  TLongSearch(std::vector<std::string> Amounts, std::string Target,
              TLongSearchOptions Options = {});

  TLongSearch(const TLongSearch&) = delete;
  TLongSearch& operator=(const TLongSearch&) = delete;

  // Searches. Throws ELongSearchRefused, before any long work, when the list
  // is too long for every method ("La liste est trop longue pour une
  // recherche exhaustive : ..." with the reason), when a forced method
  // cannot take it, or when Options.Limit is above MostListed ("Impossible de
  // lister N combinaisons : ...", with the most that can be). A stop request (RequestStop or Stop)
  // ends it early with Stopped set. May be called again; a stop request holds until ClearStop().
  TLongSearchResult Run(const TProgress& Progress = {}, std::stop_token Stop = {});

  void RequestStop() noexcept { FStop.store(true, std::memory_order_relaxed); }
  void ClearStop() noexcept { FStop.store(false, std::memory_order_relaxed); }

  const std::vector<std::string>& Amounts() const { return FAmounts; }
  const std::string& Target() const { return FTarget; }
  const TExactAmounts& Exact() const { return FExact; }

 private:
  std::vector<std::string> FAmounts;
  std::string FTarget;
  TLongSearchOptions FOptions;
  TExactAmounts FExact;
  std::atomic<bool> FStop{false};
};

}  // namespace tallivo
