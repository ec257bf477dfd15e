// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/WindowListing.h"

#include <algorithm>

namespace tallivo {

namespace {

// Walks depth-first over positions, adding later positions to a combination and shifting the
// window by each amount taken. ListAllWithin prepares the tables, checks that the window may be
// met at all, starts Walk at the root and takes the list. Walk asks the tables before each step
// down, so a loose answer costs a dead end but loses no combination.
class TWindowWalk {
 public:
  TWindowWalk(const std::vector<int64_t>& Values, int MaxSize, TSuffixTables& Tables,
              TSearchClock& Clock)
      : FValues(Values),
        FCount(static_cast<int>(Values.size())),
        FMaxSize(std::min(MaxSize, static_cast<int>(Values.size()))),
        FTables(Tables),
        FClock(Clock) {}

  // Rest is the window less the sum of Mask.
  void Walk(int From, int Depth, int64_t RestLo, int64_t RestHi, TMask Mask) {
    // Recorded before the size check so that full-size combinations count; the walk then goes on,
    // since further amounts may keep the sum in the window or bring it back.
    if (Mask != 0 && RestLo <= 0 && 0 <= RestHi) FOut.push_back(Mask);
    if (Depth == FMaxSize) return;
    if (++FTicks % 1024 == 0) FClock.Step(0.0);
    for (int q = From; q < FCount; ++q) {
      const int64_t value = FValues[static_cast<size_t>(q)];
      if (FTables.ReachAtMostWithin(q + 1, FMaxSize - Depth - 1, RestLo - value, RestHi - value))
        Walk(q + 1, Depth + 1, RestLo - value, RestHi - value, Mask | MaskBit(q));
    }
  }

  std::vector<TMask> Take() { return std::move(FOut); }

 private:
  const std::vector<int64_t>& FValues;
  int FCount;
  int FMaxSize;
  TSuffixTables& FTables;
  TSearchClock& FClock;
  std::vector<TMask> FOut;
  uint32_t FTicks = 0;
};

}  // namespace

std::vector<TMask> ListAllWithin(const std::vector<int64_t>& Values, int64_t Lo, int64_t Hi,
                                 int MaxSize, TSuffixTables& Tables, TSearchClock& Clock) {
  Tables.PrepareAnySize();  // loose answers when it cannot: slower, still right
  TWindowWalk walk(Values, MaxSize, Tables, Clock);
  // A negative MaxSize would never equal Depth in Walk, hence the first test.
  if (MaxSize > 0 && Tables.ReachAtMostWithin(0, MaxSize, Lo, Hi)) walk.Walk(0, 0, Lo, Hi, 0);
  return walk.Take();
}

}  // namespace tallivo
