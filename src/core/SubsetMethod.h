#pragma once
// The common face of the long-list search methods: each counts and lists the
// combinations that make a sum, and finds the nearest sums made.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "CombinationMask.h"
#include "LongSearchResult.h"
#include "SearchClock.h"

namespace tallivo {

// What every method is built from. Values are by position, at most 127 of
// them, reduced by their common divisor; every subset sum fits int64 with room
// to spare (TExactAmounts::MaxTotal).
struct TSearchSetup {
  std::vector<int64_t> Values;
  int MaxSize = 0;  // at most Values.size()
  std::chrono::milliseconds SizeOrderBudget{1000};
  double MemoryBudget = 0;  // bytes
  // Up to this many matches, the reachable-sums method lists them all and
  // sorts them; above, it searches the size order directly.
  std::size_t SortAllUpTo = 100'000;
  // Up to this many matches within the sizes that hold the first Limit, the
  // meet-in-the-middle method walks them all; above, it searches the size
  // order directly.
  std::size_t WalkAllUpTo = 4'000'000;
};

struct TSolved {
  unsigned __int128 Count = 0;
  std::vector<TMask> Matches;
  TMatchOrder Order = TMatchOrder::Size;
};

struct TNearestSums {
  std::optional<int64_t> Below;
  std::optional<int64_t> Above;
};

class TSubsetMethod {
 public:
  virtual ~TSubsetMethod() = default;

  // The number of non-empty combinations of at most MaxSize amounts whose sum
  // is Sum, and the first Limit of them: in size order, or in position order
  // when size order is not found within SizeOrderBudget. Throws
  // TSearchStopped, or ELongSearchRefused when memory does not allow it.
  virtual TSolved Solve(int64_t Sum, std::size_t Limit) = 0;

  // The largest sum at most AtMost and the smallest at least AtLeast that a
  // non-empty combination of at most MaxSize amounts makes. Throws as Solve.
  virtual TNearestSums Nearest(int64_t AtMost, int64_t AtLeast) = 0;
};

}  // namespace tallivo
