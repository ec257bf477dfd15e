// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The windows of partial sums that can still end within a wanted interval:
// what keeps the reachable-sums tables and the half-sum lists small.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tallivo {

struct TSumWindow {
  int64_t Lo = 0;
  int64_t Hi = -1;
  bool Empty() const { return Lo > Hi; }
  int64_t Width() const { return Empty() ? 0 : Hi - Lo + 1; }
  bool Holds(int64_t Sum) const { return Lo <= Sum && Sum <= Hi; }
};

class TSumWindows {
 public:
  explicit TSumWindows(const std::vector<int64_t>& Values);

  // The least and the most a subset of positions [From, To) sums to.
  int64_t Least(int From, int To) const {
    return FNeg[static_cast<size_t>(To)] - FNeg[static_cast<size_t>(From)];
  }
  int64_t Most(int From, int To) const {
    return FPos[static_cast<size_t>(To)] - FPos[static_cast<size_t>(From)];
  }

  // The sums of subsets of positions [From, To) that the other positions can
  // still bring into [Lo, Hi].
  TSumWindow Useful(int From, int To, int64_t Lo, int64_t Hi) const;

 private:
  int FCount;
  std::vector<int64_t> FNeg, FPos;  // prefix sums of the negative / positive values
};

// [From][Size], From in [0, N] and Size in [0, N - From]: the sum of the Size
// smallest / largest values from position From on.
struct TSizeBounds {
  std::vector<std::vector<int64_t>> Least, Most;
};
TSizeBounds SizeBounds(const std::vector<int64_t>& Values);

}  // namespace tallivo
