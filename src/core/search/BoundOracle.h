// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A TSuffixOracle from bounds alone: the least and the most that Size amounts
// from a position on can sum to, and an exact look-up for a single amount.
// Small (N^2 sums) but loose: the listing walks more for it.

#include <cstdint>
#include <utility>
#include <vector>

#include "search/SuffixOracle.h"

namespace tallivo {

class TBoundOracle final : public TSuffixOracle {
 public:
  explicit TBoundOracle(const std::vector<int64_t>& Values);

  bool ReachExactly(int From, int Size, int64_t Sum) const override;
  bool ReachAtMost(int From, int Size, int64_t Sum) const override;
  bool PrepareSize(int) override { return true; }
  bool PrepareAnySize() override { return true; }

 private:
  bool HasValueFrom(int From, int64_t Value) const;

  int FCount;
  // [From][Size]: the sum of the Size smallest / largest values from From on.
  std::vector<std::vector<int64_t>> FLeast, FMost;
  // The number of negative / positive values from From on.
  std::vector<int> FNegatives, FPositives;
  // (value, position), sorted.
  std::vector<std::pair<int64_t, int>> FByValue;
};

}  // namespace tallivo
