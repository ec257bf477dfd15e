/*
 * Bounds the useful sums of a run of amounts, using running totals of the negative and positive
 * values.
 */
#include "SumWindows.h"

namespace tallivo {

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
  // For {3, -2, 5}, positions 1 to 2 and a total of 4, the other amount adds 0 to 3, which leaves
  // 1 to 4.
  return {std::max(Lo - othersMost, Least(From, To)), std::min(Hi - othersLeast, Most(From, To))};
}

}  // namespace tallivo
