// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lists the combinations that make a sum, in size order or in position order,
// by a depth-first walk over positions that a TSuffixOracle prunes.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "search/CombinationMask.h"
#include "search/SearchClock.h"
#include "search/SuffixOracle.h"

namespace tallivo {

class TOrderedListing {
 public:
  // Values by position (at most 127), the sum to make, the largest size.
  TOrderedListing(const std::vector<int64_t>& Values, int64_t Sum, int MaxSize,
                  TSuffixOracle& Oracle, TSearchClock& Clock);

  // Appends to Out, in size order, the first Limit combinations (stopping
  // early once Known have been found). Returns false, with Out cleared, when
  // the oracle cannot prepare a size or Deadline passes first. Throws
  // TSearchStopped.
  bool BySize(std::size_t Limit, unsigned __int128 Known,
              std::chrono::steady_clock::time_point Deadline, std::vector<TMask>& Out);
  // Appends to Out the first Limit combinations in position order. Throws
  // TSearchStopped.
  void ByPositions(std::size_t Limit, std::vector<TMask>& Out);

 private:
  void Exactly(int From, int Size, int64_t Rest, TMask Mask);
  void AtMost(int From, int Depth, int64_t Rest, TMask Mask);
  void Tick();

  const std::vector<int64_t>& FValues;
  int FCount;
  int64_t FSum;
  int FMaxSize;
  TSuffixOracle& FOracle;
  TSearchClock& FClock;
  std::vector<TMask>* FOut = nullptr;
  std::size_t FWanted = 0;
  std::chrono::steady_clock::time_point FDeadline;
  bool FLate = false;
  uint32_t FTicks = 0;
};

}  // namespace tallivo
