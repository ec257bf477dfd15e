// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Combinations of up to 127 amounts as bit masks (bit J: position J), their
// two orders, and the first few of a stream of them.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tallivo {

using TMask = unsigned __int128;

inline TMask MaskBit(int Position) {
  return TMask{1} << Position;
}
int MaskSize(TMask Mask);
// The lowest position in Mask, which must not be empty.
int MaskLowest(TMask Mask);
std::vector<int> MaskPositions(TMask Mask);

// Fewer amounts first, then positions in lexicographic order.
bool SizeOrderLess(TMask A, TMask B);
// Positions in lexicographic order; a combination precedes those it begins.
bool PositionOrderLess(TMask A, TMask B);

// Keeps the first Limit combinations, in size order, of those offered.
class TFirstCombinations {
 public:
  explicit TFirstCombinations(std::size_t Limit) : FLimit(Limit) {}

  void Offer(TMask Mask);
  // Limit combinations are kept: a larger size can no longer get in.
  bool Full() const { return FHeap.size() >= FLimit; }
  // The largest kept; only when some are kept.
  TMask Last() const { return FHeap.front(); }
  // The kept combinations in size order; leaves the keeper empty.
  std::vector<TMask> Take();

 private:
  std::size_t FLimit;
  std::vector<TMask> FHeap;  // a max-heap in size order
};

}  // namespace tallivo
