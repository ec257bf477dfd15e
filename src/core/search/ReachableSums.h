// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The long-list search by counting over reachable sums. Each half of the list
// counts, for every sum it makes that can still reach the target, how many of
// its combinations make it (by number of amounts when a largest size is set);
// the halves then meet at the target. Combinations are listed through exact
// per-position tables of reachable sums (TSuffixTables). Cost grows with the
// number of amounts times the width of the window of sums, not with 2^N.

#include "search/CombinationMask.h"
#include "search/LongSearchResult.h"
#include "search/SearchClock.h"
#include "search/SubsetMethod.h"
#include "search/SumWindows.h"

namespace tallivo {

class TReachableSums final : public TSubsetMethod {
 public:
  // Counts per half fit 64 bits: at most 63 amounts each.
  static constexpr int MaxAmounts = 126;

  struct TCost {
    double Bytes = 0;
    double Seconds = 0;
  };
  // What Solve(Sum) should take, tables for listing included.
  static TCost Estimate(const std::vector<int64_t>& Values, int MaxSize, int64_t Sum);

  TReachableSums(TSearchSetup Setup, TSearchClock& Clock);

  TSolved Solve(int64_t Sum, std::size_t Limit) override;
  TNearestSums Nearest(int64_t AtMost, int64_t AtLeast) override;
  std::vector<unsigned __int128> CountWithin(int64_t Lo, int64_t Hi) override;
  std::vector<TMask> ListWithin(int64_t Lo, int64_t Hi) override;

 private:
  unsigned __int128 Count(int64_t Sum);
  std::vector<TMask> List(int64_t Sum, std::size_t Limit, unsigned __int128 Count,
                          TMatchOrder& Order);
  // One pass of Nearest over sums within [Lo, Hi].
  TNearestSums NearestWithin(int64_t Lo, int64_t Hi, int64_t AtMost, int64_t AtLeast);

  TSearchSetup FSetup;
  TSearchClock& FClock;
  TSumWindows FWindows;
  bool FSized;  // MaxSize below the number of amounts
};

}  // namespace tallivo
