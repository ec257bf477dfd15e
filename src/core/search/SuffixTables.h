// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exact TSuffixOracle of the reachable-sums method: for each position,
// the sums that the amounts from there on can make, kept to the window of
// sums that can still complete the target. Built on demand: by number of
// amounts (each size within the least and the most that many amounts can
// make), and for any number of amounts.

#include <cstdint>
#include <vector>

#include "search/SuffixOracle.h"
#include "search/SumBitset.h"
#include "search/SumWindows.h"

namespace tallivo {

class TSearchClock;

class TSuffixTables final : public TSuffixOracle {
 public:
  // Memory the any-size tables take.
  static double AnySizeBytes(const std::vector<int64_t>& Values, int64_t Sum);

  // Builds nothing yet. MemoryBudget bounds every table PrepareSize and
  // PrepareAnySize add.
  TSuffixTables(const std::vector<int64_t>& Values, int64_t Sum, double MemoryBudget,
                TSearchClock& Clock);
  // The same for any sum of [Lo, Hi]: the Reach questions are then asked of
  // every sum in such a window, the Sum ones only of the sums the window
  // keeps.
  TSuffixTables(const std::vector<int64_t>& Values, int64_t Lo, int64_t Hi, double MemoryBudget,
                TSearchClock& Clock);

  // Until a size is prepared, it is answered from the any-size tables, or
  // from the bounds when those are not built either.
  bool ReachExactly(int From, int Size, int64_t Sum) const override;
  bool ReachAtMost(int From, int Size, int64_t Sum) const override;
  bool PrepareSize(int Size) override;
  bool PrepareAnySize() override;

  // Whether at most Size amounts from From on (the empty combination
  // included) may make some sum of [Lo, Hi]: never false when they can; exact
  // once PrepareAnySize has succeeded and Size covers every amount left.
  bool ReachAtMostWithin(int From, int Size, int64_t Lo, int64_t Hi) const;

 private:
  bool WithinBounds(int From, int Size, int64_t Sum) const;

  const std::vector<int64_t>& FValues;
  int FCount;
  double FBudget;
  double FBytes = 0;
  TSearchClock& FClock;
  std::vector<TSumWindow> FWindows;  // [From]
  // [From][Size]: the sum of the Size smallest / largest amounts from From on.
  std::vector<std::vector<int64_t>> FLeast, FMost;
  // [From]: sums of any subset of positions From.. (the empty one included);
  // empty until PrepareAnySize.
  std::vector<TSumBitset> FAny;
  // [Size - 1][From]: sums of exactly Size amounts from From on.
  std::vector<std::vector<TSumBitset>> FExactly;
};

}  // namespace tallivo
