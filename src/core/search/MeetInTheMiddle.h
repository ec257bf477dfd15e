// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The long-list search by meeting in the middle: the sorted sums of each half
// of the list (THalfSums), by number of amounts, are walked against each other
// from both ends. Cost grows with the number of half-sums that can still
// reach the target, at most 2^(N/2) per half.

#include <array>

#include "search/CombinationMask.h"
#include "search/HalfSums.h"
#include "search/SearchClock.h"
#include "search/SubsetMethod.h"
#include "search/SumWindows.h"

namespace tallivo {

class TMeetInTheMiddle final : public TSubsetMethod {
 public:
  static constexpr int MaxAmounts = 2 * THalfSums::MaxAmounts;

  struct TCost {
    double Entries = 0;  // half-sums in both halves
    double Seconds = 0;
  };
  static TCost Estimate(const std::vector<int64_t>& Values, int MaxSize, int64_t Sum);
  // The most half-sums one half may hold within a memory budget.
  static std::size_t EntryCap(double MemoryBudget);

  TMeetInTheMiddle(TSearchSetup Setup, TSearchClock& Clock);

  TSolved Solve(int64_t Sum, std::size_t Limit) override;
  TNearestSums Nearest(int64_t AtMost, int64_t AtLeast) override;
  std::vector<unsigned __int128> CountWithin(int64_t Lo, int64_t Hi) override;
  std::vector<TMask> ListWithin(int64_t Lo, int64_t Hi) override;

 private:
  // Builds both halves' sums that can end within [Lo, Hi]; throws
  // ELongSearchRefused when they do not fit.
  void Build(int64_t Lo, int64_t Hi);
  // The matches of Sum by number of amounts, once built.
  std::vector<unsigned __int128> CountBySize(int64_t Sum);
  TMask Join(uint32_t Left, uint32_t Right) const;

  TSearchSetup FSetup;
  TSearchClock& FClock;
  TSumWindows FWindows;
  int FSplit;
  std::vector<int64_t> FLeftValues, FRightValues;
  THalfSums FLeft, FRight;
};

}  // namespace tallivo
