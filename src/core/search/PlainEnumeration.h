// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The long-list search by trying every combination in Gray-code order: one
// addition per combination. For short lists, and as the reference of the
// other methods.

#include <cstdint>
#include <vector>

#include "search/CombinationMask.h"
#include "search/SearchClock.h"
#include "search/SubsetMethod.h"

namespace tallivo {

class TPlainEnumeration final : public TSubsetMethod {
 public:
  static constexpr int MaxAmounts = 30;

  // Setup.Values has at most MaxAmounts values.
  TPlainEnumeration(TSearchSetup Setup, TSearchClock& Clock);

  TSolved Solve(int64_t Sum, std::size_t Limit) override;
  TNearestSums Nearest(int64_t AtMost, int64_t AtLeast) override;
  std::vector<unsigned __int128> CountWithin(int64_t Lo, int64_t Hi) override;
  std::vector<TMask> ListWithin(int64_t Lo, int64_t Hi) override;

  // Estimated seconds for one pass over the 2^N combinations.
  static double PassSeconds(int Count);

 private:
  template <typename TVisit>
  void Walk(TVisit&& Visit);

  TSearchSetup FSetup;
  TSearchClock& FClock;
};

}  // namespace tallivo
