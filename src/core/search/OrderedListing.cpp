// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/OrderedListing.h"

#include <algorithm>

namespace tallivo {

// Lists combinations by choosing positions in ascending order, so each comes up once, and leaves a
// branch when the oracle says the rest cannot be made. BySize and ByPositions set the output, goal
// and deadline that the recursive walks and Tick share, so one listing runs at a time. Values,
// oracle and clock are held by reference.
TOrderedListing::TOrderedListing(const std::vector<int64_t>& Values, int64_t Sum, int MaxSize,
                                 TSuffixOracle& Oracle, TSearchClock& Clock)
    : FValues(Values),
      FCount(static_cast<int>(Values.size())),
      FSum(Sum),
      FMaxSize(std::min(MaxSize, static_cast<int>(Values.size()))),
      FOracle(Oracle),
      FClock(Clock) {}

// The deadline is looked at on every 1024th call only, so a walk may run a little past it.
void TOrderedListing::Tick() {
  if (++FTicks % 1024 != 0) return;
  FClock.Step(FWanted == 0 ? 1.0
                           : static_cast<double>(FOut->size()) / static_cast<double>(FWanted));
  if (FClock.Now() > FDeadline) FLate = true;
}

bool TOrderedListing::BySize(std::size_t Limit, unsigned __int128 Known,
                             std::chrono::steady_clock::time_point Deadline,
                             std::vector<TMask>& Out) {
  const size_t start = Out.size();
  FOut = &Out;
  FDeadline = Deadline;
  FLate = false;
  // Known may exceed 64 bits, but the minimum fits since Limit does. With 2 masks already in Out,
  // Limit = 10 and Known = 3, FWanted is 5.
  const unsigned __int128 wanted = std::min<unsigned __int128>(Limit, Known);
  FWanted = start + static_cast<size_t>(wanted);
  for (int size = 1; size <= FMaxSize && Out.size() < FWanted; ++size) {
    // The walk for a size asks only about the sizes below it. Until matches
    // turn up, each size prepared counts for a little.
    FClock.Step(1.0 - 4.0 / (size + 4));
    if (!FOracle.PrepareSize(size - 1) || FClock.Now() > Deadline) {
      Out.resize(start);
      return false;
    }
    Exactly(0, size, FSum, 0);
    if (FLate) {
      Out.resize(start);
      return false;
    }
  }
  return true;
}

void TOrderedListing::Exactly(int From, int Size, int64_t Rest, TMask Mask) {
  if (Size == 0) {
    // The remainder is tested here as well, so an oracle that answers yes too often costs time,
    // not correctness.
    if (Rest == 0) FOut->push_back(Mask);
    return;
  }
  Tick();
  // Leaves room for the positions still to choose: with 5 values and Size = 3, the last start is
  // 2.
  for (int q = From; q <= FCount - Size && FOut->size() < FWanted && !FLate; ++q) {
    const int64_t rest = Rest - FValues[static_cast<size_t>(q)];
    if (FOracle.ReachExactly(q + 1, Size - 1, rest))
      Exactly(q + 1, Size - 1, rest, Mask | MaskBit(q));
  }
}

void TOrderedListing::ByPositions(std::size_t Limit, std::vector<TMask>& Out) {
  FOut = &Out;
  FDeadline = std::chrono::steady_clock::time_point::max();
  FLate = false;
  FWanted = Out.size() + Limit;
  FOracle.PrepareAnySize();  // loose answers when it cannot: slower, still right
  if (Limit == 0 || FMaxSize == 0 || !FOracle.ReachAtMost(0, FMaxSize, FSum)) return;
  AtMost(0, 0, FSum, 0);
}

void TOrderedListing::AtMost(int From, int Depth, int64_t Rest, TMask Mask) {
  // The walk goes on after a match, since later values may add up to zero: {5, 0} with sum 5 gives
  // the first alone, then both. The mask test keeps out the empty combination.
  if (Rest == 0 && Mask != 0) FOut->push_back(Mask);
  if (Depth == FMaxSize) return;
  Tick();
  for (int q = From; q < FCount && FOut->size() < FWanted; ++q) {
    const int64_t rest = Rest - FValues[static_cast<size_t>(q)];
    if (FOracle.ReachAtMost(q + 1, FMaxSize - Depth - 1, rest))
      AtMost(q + 1, Depth + 1, rest, Mask | MaskBit(q));
  }
}

}  // namespace tallivo
