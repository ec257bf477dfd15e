// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/CombinationMask.h"

#include <algorithm>

namespace tallivo {

namespace {

uint64_t Low(TMask Mask) {
  return static_cast<uint64_t>(Mask);
}
uint64_t High(TMask Mask) {
  return static_cast<uint64_t>(Mask >> 64);
}

}  // namespace

int MaskSize(TMask Mask) {
  return __builtin_popcountll(Low(Mask)) + __builtin_popcountll(High(Mask));
}

int MaskLowest(TMask Mask) {
  return Low(Mask) != 0 ? __builtin_ctzll(Low(Mask)) : 64 + __builtin_ctzll(High(Mask));
}

std::vector<int> MaskPositions(TMask Mask) {
  std::vector<int> out;
  out.reserve(static_cast<size_t>(MaskSize(Mask)));
  while (Mask != 0) {
    out.push_back(MaskLowest(Mask));
    Mask &= Mask - 1;
  }
  return out;
}

bool SizeOrderLess(TMask A, TMask B) {
  const int a = MaskSize(A), b = MaskSize(B);
  if (a != b) return a < b;
  if (A == B) return false;
  // Same size: the first position where they part is in one of them only,
  // and the other goes on with a higher one.
  return ((A >> MaskLowest(A ^ B)) & 1) != 0;
}

bool PositionOrderLess(TMask A, TMask B) {
  if (A == B) return false;
  const int d = MaskLowest(A ^ B);
  // Below d they agree. The one holding d is first unless the other stops
  // there, being a beginning of it.
  if (((A >> d) & 1) != 0) return (B >> d) != 0;
  return (A >> d) == 0;
}

void TFirstCombinations::Offer(TMask Mask) {
  if (FLimit == 0) return;
  if (!Full()) {
    FHeap.push_back(Mask);
    std::push_heap(FHeap.begin(), FHeap.end(), SizeOrderLess);
    return;
  }
  if (!SizeOrderLess(Mask, FHeap.front())) return;
  std::pop_heap(FHeap.begin(), FHeap.end(), SizeOrderLess);
  FHeap.back() = Mask;
  std::push_heap(FHeap.begin(), FHeap.end(), SizeOrderLess);
}

std::vector<TMask> TFirstCombinations::Take() {
  std::sort_heap(FHeap.begin(), FHeap.end(), SizeOrderLess);
  std::vector<TMask> out = std::move(FHeap);
  FHeap.clear();
  return out;
}

}  // namespace tallivo
