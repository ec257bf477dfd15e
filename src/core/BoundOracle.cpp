/*
 * Precomputes, for each starting index, the smallest and largest sums that a given number of
 * amounts from there on can have, then uses these tables to tell whether a sum might still be
 * reached. The constructor does all the sorting and adding; the two Reach methods only look up. A
 * false answer is certain, while a true one for two or more amounts says only that the sum lies
 * within the bounds.
 */
#include "BoundOracle.h"

#include <algorithm>

namespace tallivo {

TBoundOracle::TBoundOracle(const std::vector<int64_t>& Values)
    : FCount(static_cast<int>(Values.size())),
      FLeast(Values.size() + 1),
      FMost(Values.size() + 1),
      FNegatives(Values.size() + 1, 0),
      FPositives(Values.size() + 1, 0) {
  // For {5, -2, 3} and from = 0, rest is {-2, 3, 5}: least becomes 0, -2, 1, 6 and most 0, 5, 8,
  // 6. At from = FCount rest is empty and only the sum 0 remains.
  for (int from = FCount; from >= 0; --from) {
    std::vector<int64_t> rest(Values.begin() + from, Values.end());
    std::sort(rest.begin(), rest.end());
    auto& least = FLeast[static_cast<size_t>(from)];
    auto& most = FMost[static_cast<size_t>(from)];
    least.assign(rest.size() + 1, 0);
    most.assign(rest.size() + 1, 0);
    for (size_t k = 0; k < rest.size(); ++k) {
      least[k + 1] = least[k] + rest[k];
      most[k + 1] = most[k] + rest[rest.size() - 1 - k];
    }
    FNegatives[static_cast<size_t>(from)] =
        static_cast<int>(std::count_if(rest.begin(), rest.end(), [](int64_t v) { return v < 0; }));
    FPositives[static_cast<size_t>(from)] =
        static_cast<int>(std::count_if(rest.begin(), rest.end(), [](int64_t v) { return v > 0; }));
  }
  for (int j = 0; j < FCount; ++j) FByValue.emplace_back(Values[static_cast<size_t>(j)], j);
  std::sort(FByValue.begin(), FByValue.end());
}

bool TBoundOracle::HasValueFrom(int From, int64_t Value) const {
  // Pairs sort by value, then index, so this finds the first equal value at From or later.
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
  // Taking no amount gives zero.
  if (Sum == 0) return true;
  if (Size <= 0 || From >= FCount) return false;
  if (Size == 1) return HasValueFrom(From, Sum);
  const auto f = static_cast<size_t>(From);
  // The least sum of at most Size amounts takes only negative ones.
  const auto low = static_cast<size_t>(std::min(Size, FNegatives[f]));
  const auto high = static_cast<size_t>(std::min(Size, FPositives[f]));
  return FLeast[f][low] <= Sum && Sum <= FMost[f][high];
}

}  // namespace tallivo
