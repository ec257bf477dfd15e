// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Chooses the long-list search method by its estimated cost, and refuses at
// once where none fits.

#include <cstdint>
#include <memory>
#include <vector>

#include "search/LongSearchResult.h"
#include "search/SearchClock.h"
#include "search/SubsetMethod.h"

namespace tallivo {

class TSearchPlan {
 public:
  // Values reduced by their common divisor, the sum that will be searched
  // first. Forced: Auto or the method the caller wants. Throws
  // ELongSearchRefused (French, saying why) when no method, or not the forced
  // one, fits MemoryBudget.
  TSearchPlan(const std::vector<int64_t>& Values, int MaxSize, int64_t Sum,
              TLongSearchMethod Forced, double MemoryBudget);

  TLongSearchMethod Method() const { return FMethod; }
  std::unique_ptr<TSubsetMethod> Make(TSearchSetup Setup, TSearchClock& Clock) const;

 private:
  TLongSearchMethod FMethod = TLongSearchMethod::Enumeration;
};

}  // namespace tallivo
