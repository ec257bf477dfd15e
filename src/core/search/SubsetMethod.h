// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The common face of the long-list search methods: each counts and lists the
// combinations that make a sum, and finds the nearest sums made.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "search/CombinationMask.h"
#include "search/LongSearchResult.h"
#include "search/SearchClock.h"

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

  // For each sum of [Lo, Hi] in turn (Lo <= Hi, within the least and the most
  // of all the sums), the count Solve would give. The caller keeps the window
  // narrow enough for its counts to fit memory. Throws as Solve.
  virtual std::vector<unsigned __int128> CountWithin(int64_t Lo, int64_t Hi) = 0;

  // Every combination Solve would count for a sum of [Lo, Hi], in no
  // particular order; the caller has counted them and keeps them few (a few
  // hundred thousand). Throws as Solve.
  virtual std::vector<TMask> ListWithin(int64_t Lo, int64_t Hi) = 0;
};

// Nearest sums through windows widened around AtMost and AtLeast: from 64,
// times Growth each time up to the whole range [Least, Most] of the sums
// (reach kept within 2^62), until each side has found its sum or its window
// holds every sum on its side. Within(lo, hi) gives the nearest sums that lie
// in [lo, hi].
template <typename TWithin>
TNearestSums NearestByWidening(int64_t Least, int64_t Most, int64_t AtMost, int64_t AtLeast,
                               int64_t Growth, TWithin Within) {
  TNearestSums out;
  bool wantBelow = AtMost >= Least, wantAbove = AtLeast <= Most;
  const int64_t widest = (int64_t{1} << 62) / Growth;
  for (int64_t reach = 64; wantBelow || wantAbove;
       reach = reach > widest ? reach : reach * Growth) {
    const int64_t lo = wantBelow ? std::max(Least, AtMost - reach) : AtLeast;
    const int64_t hi = wantAbove ? std::min(Most, AtLeast + reach) : AtMost;
    const TNearestSums found = Within(lo, hi);
    if (wantBelow && (found.Below || lo == Least)) {
      out.Below = found.Below;
      wantBelow = false;
    }
    if (wantAbove && (found.Above || hi == Most)) {
      out.Above = found.Above;
      wantAbove = false;
    }
  }
  return out;
}

}  // namespace tallivo
