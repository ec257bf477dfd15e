// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SumWindows.h"

#include <cstddef>

namespace tallivo {

// Works out bounds on the sums that parts of a list can make. The constructor keeps running totals
// of the negative and of the positive values, so that Least and Most take one subtraction each,
// and Useful combines them into a window. SizeBounds stands apart and bounds sums by number of
// values.
TSumWindows::TSumWindows(const std::vector<int64_t>& Values)
    : FCount(static_cast<int>(Values.size())),
      FNeg(Values.size() + 1, 0),
      FPos(Values.size() + 1, 0) {
  for (size_t j = 0; j < Values.size(); ++j) {
    FNeg[j + 1] = FNeg[j] + std::min<int64_t>(Values[j], 0);
    FPos[j + 1] = FPos[j] + std::max<int64_t>(Values[j], 0);
  }
}

TSumWindow TSumWindows::Useful(int From, int To, int64_t Lo, int64_t Hi) const {
  const int64_t othersLeast = Least(0, From) + Least(To, FCount);
  const int64_t othersMost = Most(0, From) + Most(To, FCount);
  // Cuts sums too low even with the most the others add, or too high even with their least; Lo >
  // Hi means that none is left.
  return {std::max(Lo - othersMost, Least(From, To)), std::min(Hi - othersLeast, Most(From, To))};
}

TSizeBounds SizeBounds(const std::vector<int64_t>& Values) {
  TSizeBounds bounds{std::vector<std::vector<int64_t>>(Values.size() + 1),
                     std::vector<std::vector<int64_t>>(Values.size() + 1)};
  for (size_t from = 0; from <= Values.size(); ++from) {
    std::vector<int64_t> rest(Values.begin() + static_cast<std::ptrdiff_t>(from), Values.end());
    // For {4, -1, 2} the sorted rest is -1, 2, 4: least becomes 0, -1, 1, 5 and most 0, 4, 6, 5.
    std::sort(rest.begin(), rest.end());
    auto& least = bounds.Least[from];
    auto& most = bounds.Most[from];
    least.assign(rest.size() + 1, 0);
    most.assign(rest.size() + 1, 0);
    for (size_t k = 0; k < rest.size(); ++k) {
      least[k + 1] = least[k] + rest[k];
      most[k + 1] = most[k] + rest[rest.size() - 1 - k];
    }
  }
  return bounds;
}

}  // namespace tallivo
