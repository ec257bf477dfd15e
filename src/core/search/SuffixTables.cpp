// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SuffixTables.h"

#include <algorithm>
#include <utility>

#include "search/SearchClock.h"

namespace tallivo {

namespace {

// Answers whether the amounts from a position on can still make a sum, using bitsets built
// backwards from the end of the list. The constructor fixes one window of useful sums per position
// and the least and most per size; PrepareAnySize and PrepareSize then add tables while the shared
// byte budget allows. The Reach methods use the sharpest table present and fall back on those
// bounds, so they can be asked before anything is prepared.
std::vector<TSumWindow> Windows(const std::vector<int64_t>& Values, int64_t Lo, int64_t Hi) {
  const TSumWindows windows(Values);
  const int n = static_cast<int>(Values.size());
  std::vector<TSumWindow> out;
  for (int from = 0; from <= n; ++from) out.push_back(windows.Useful(from, n, Lo, Hi));
  return out;
}

}  // namespace

// Adds up the same windows that PrepareAnySize would charge for, without building a table.
double TSuffixTables::AnySizeBytes(const std::vector<int64_t>& Values, int64_t Sum) {
  double bytes = 0;
  for (const auto& w : Windows(Values, Sum, Sum)) bytes += TSumBitset::BytesFor(w.Lo, w.Hi);
  return bytes;
}

TSuffixTables::TSuffixTables(const std::vector<int64_t>& Values, int64_t Sum, double MemoryBudget,
                             TSearchClock& Clock)
    : TSuffixTables(Values, Sum, Sum, MemoryBudget, Clock) {}

// Keeps a reference to Values, so the list must outlive the tables and stay unchanged.
TSuffixTables::TSuffixTables(const std::vector<int64_t>& Values, int64_t Lo, int64_t Hi,
                             double MemoryBudget, TSearchClock& Clock)
    : FValues(Values),
      FCount(static_cast<int>(Values.size())),
      FBudget(MemoryBudget),
      FClock(Clock),
      FWindows(Windows(Values, Lo, Hi)) {
  TSizeBounds bounds = SizeBounds(Values);
  FLeast = std::move(bounds.Least);
  FMost = std::move(bounds.Most);
}

bool TSuffixTables::PrepareAnySize() {
  if (!FAny.empty()) return true;
  double bytes = 0;
  for (const auto& w : FWindows) bytes += TSumBitset::BytesFor(w.Lo, w.Hi);
  if (FBytes + bytes > FBudget) return false;
  FBytes += bytes;
  std::vector<TSumBitset> any(FWindows.size());
  any.back() = TSumBitset(FWindows.back().Lo, FWindows.back().Hi);
  any.back().Set(0);
  // Each position takes the next one's sums twice, without and with its own amount, hence the
  // backward order. For {3, 5} and sum 8 the windows are [8, 8], [5, 5] and [0, 0]: 0 gives 5 at
  // position 1, then 8 at position 0.
  for (int from = FCount - 1; from >= 0; --from) {
    const auto f = static_cast<size_t>(from);
    any[f] = TSumBitset(FWindows[f].Lo, FWindows[f].Hi, FClock);
    any[f].OrShifted(any[f + 1], 0);
    any[f].OrShifted(any[f + 1], FValues[f]);
    FClock.Step(0.0);
  }
  FAny = std::move(any);
  return true;
}

bool TSuffixTables::PrepareSize(int Size) {
  // Layers are added in size order, as each is built from the one before; those finished stay when
  // a larger one exceeds the budget.
  while (static_cast<int>(FExactly.size()) < Size) {
    const size_t size = FExactly.size() + 1;
    // Size amounts from From on sum within their least and most.
    std::vector<TSumWindow> windows(FWindows.size());
    double bytes = 0;
    for (size_t f = 0; f < FWindows.size(); ++f) {
      if (size > FLeast[f].size() - 1) continue;  // fewer amounts left: nothing
      windows[f] = {std::max(FWindows[f].Lo, FLeast[f][size]),
                    std::min(FWindows[f].Hi, FMost[f][size])};
      bytes += TSumBitset::BytesFor(windows[f].Lo, windows[f].Hi);
    }
    if (FBytes + bytes > FBudget) return false;
    FBytes += bytes;
    std::vector<TSumBitset> layer(FWindows.size());
    for (int from = FCount - 1; from >= 0; --from) {
      const auto f = static_cast<size_t>(from);
      layer[f] = TSumBitset(windows[f].Lo, windows[f].Hi, FClock);
      // The amounts either skip position f, or take it along with size - 1 later ones from the
      // previous layer.
      layer[f].OrShifted(layer[f + 1], 0);
      if (size == 1)
        layer[f].Set(FValues[f]);
      else
        layer[f].OrShifted(FExactly[size - 2][f + 1], FValues[f]);
      FClock.Step(0.0);
    }
    FExactly.push_back(std::move(layer));
  }
  return true;
}

bool TSuffixTables::WithinBounds(int From, int Size, int64_t Sum) const {
  const auto f = static_cast<size_t>(From);
  const auto s = static_cast<size_t>(Size);
  return FWindows[f].Holds(Sum) && FLeast[f][s] <= Sum && Sum <= FMost[f][s];
}

bool TSuffixTables::ReachExactly(int From, int Size, int64_t Sum) const {
  if (Size == 0) return Sum == 0;
  if (Size > FCount - From) return false;
  if (Size <= static_cast<int>(FExactly.size()))
    return FExactly[static_cast<size_t>(Size - 1)][static_cast<size_t>(From)].Test(Sum);
  // The any-size table can only rule a sum out here: a sum it holds may need another number of
  // amounts.
  if (!FAny.empty() && !FAny[static_cast<size_t>(From)].Test(Sum)) return false;
  return WithinBounds(From, Size, Sum);
}

bool TSuffixTables::ReachAtMost(int From, int Size, int64_t Sum) const {
  if (Sum == 0) return true;
  if (Size <= 0) return false;
  const int left = FCount - From;
  // With Size >= left the limit no longer binds, so the any-size table below answers in one lookup
  // if it exists.
  if (Size <= static_cast<int>(FExactly.size()) && Size < left) {
    for (int k = 1; k <= Size; ++k)
      if (FExactly[static_cast<size_t>(k - 1)][static_cast<size_t>(From)].Test(Sum)) return true;
    return false;
  }
  if (!FAny.empty()) return FAny[static_cast<size_t>(From)].Test(Sum);
  for (int k = 1; k <= std::min(Size, left); ++k)
    if (WithinBounds(From, k, Sum)) return true;
  return false;
}

bool TSuffixTables::ReachAtMostWithin(int From, int Size, int64_t Lo, int64_t Hi) const {
  if (Lo > Hi) return false;
  if (Lo <= 0 && 0 <= Hi) return true;
  if (Size <= 0) return false;
  const auto f = static_cast<size_t>(From);
  const int64_t lo = std::max(Lo, FWindows[f].Lo);
  const int64_t hi = std::min(Hi, FWindows[f].Hi);
  if (lo > hi) return false;
  if (!FAny.empty()) {
    // One lookup covers the whole interval: the smallest reachable sum from lo on is past hi
    // exactly when none lies between.
    const auto first = FAny[f].FirstAtLeast(lo);
    if (!first || *first > hi) return false;
  }
  for (int k = 1; k <= std::min(Size, FCount - From); ++k)
    if (FLeast[f][static_cast<size_t>(k)] <= hi && lo <= FMost[f][static_cast<size_t>(k)])
      return true;
  return false;
}

}  // namespace tallivo
