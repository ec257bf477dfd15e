// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/BoundOracle.h"

#include <algorithm>
#include <utility>

#include "search/SumWindows.h"

namespace tallivo {

// Tells whether amounts from a position on may reach a sum, by comparing it with least and most
// sums tabulated once in the constructor. For two or more amounts a yes is only possible, while a
// no is certain; a single amount is looked up exactly in a sorted list.
TBoundOracle::TBoundOracle(const std::vector<int64_t>& Values)
    : FCount(static_cast<int>(Values.size())),
      FNegatives(Values.size() + 1, 0),
      FPositives(Values.size() + 1, 0) {
  TSizeBounds bounds = SizeBounds(Values);
  FLeast = std::move(bounds.Least);
  FMost = std::move(bounds.Most);
  // Counted from the end, with a last entry of 0 so that from + 1 exists. For 5, -3, 2 FNegatives
  // becomes 1, 1, 0, 0.
  for (size_t from = Values.size(); from-- > 0;) {
    FNegatives[from] = FNegatives[from + 1] + (Values[from] < 0 ? 1 : 0);
    FPositives[from] = FPositives[from + 1] + (Values[from] > 0 ? 1 : 0);
  }
  for (int j = 0; j < FCount; ++j) FByValue.emplace_back(Values[static_cast<size_t>(j)], j);
  std::sort(FByValue.begin(), FByValue.end());
}

bool TBoundOracle::HasValueFrom(int From, int64_t Value) const {
  // Pairs sort by value, then position, so this lands on the first Value at From or later, or else
  // on a larger value.
  const auto it = std::lower_bound(FByValue.begin(), FByValue.end(), std::make_pair(Value, From));
  return it != FByValue.end() && it->first == Value;
}

bool TBoundOracle::ReachExactly(int From, int Size, int64_t Sum) const {
  if (Size == 0) return Sum == 0;
  if (Size > FCount - From) return false;
  if (Size == 1) return HasValueFrom(From, Sum);
  const auto s = static_cast<size_t>(Size);
  return FLeast[static_cast<size_t>(From)][s] <= Sum && Sum <= FMost[static_cast<size_t>(From)][s];
}

bool TBoundOracle::ReachAtMost(int From, int Size, int64_t Sum) const {
  if (Sum == 0) return true;
  if (Size <= 0 || From >= FCount) return false;
  if (Size == 1) return HasValueFrom(From, Sum);
  const auto f = static_cast<size_t>(From);
  // The least sum of at most Size amounts takes only negative ones.
  const auto low = static_cast<size_t>(std::min(Size, FNegatives[f]));
  // For 5, -3, 2 and Size 2 the bounds are -3 and 7, so 1 passes although no one or two amounts
  // make it.
  const auto high = static_cast<size_t>(std::min(Size, FPositives[f]));
  return FLeast[f][low] <= Sum && Sum <= FMost[f][high];
}

}  // namespace tallivo
