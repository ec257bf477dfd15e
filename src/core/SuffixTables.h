#pragma once
// The exact TSuffixOracle of the reachable-sums method: for each position,
// the set of sums that the amounts from there on can make, kept to the window
// of sums that can still complete the target; by number of amounts on demand.

#include <cstdint>
#include <vector>

#include "SuffixOracle.h"
#include "SumBitset.h"
#include "SumWindows.h"

namespace tallivo {

class TSearchClock;

class TSuffixTables final : public TSuffixOracle {
 public:
  // Memory needed for the any-size tables, and for each size layer.
  static double BaseBytes(const std::vector<int64_t>& Values, int64_t Sum);

  // Builds the any-size tables for Sum. MemoryBudget bounds these and the
  // size layers that PrepareSize adds.
  TSuffixTables(const std::vector<int64_t>& Values, int64_t Sum, double MemoryBudget,
                TSearchClock& Clock);

  bool ReachExactly(int From, int Size, int64_t Sum) const override;
  bool ReachAtMost(int From, int Size, int64_t Sum) const override;
  bool PrepareSize(int Size) override;

 private:
  const std::vector<int64_t>& FValues;
  int FCount;
  double FBudget;
  double FBytes = 0;
  double FLayerBytes = 0;
  TSearchClock& FClock;
  std::vector<TSumWindow> FWindows;  // [From]
  // [From]: sums of any subset of positions From.. (the empty one included).
  std::vector<TSumBitset> FAny;
  // [Size - 1][From]: sums of exactly Size amounts from From on.
  std::vector<std::vector<TSumBitset>> FExactly;
};

}  // namespace tallivo
