/*
 * Builds, for each position, bitsets of the sums that the amounts from there on can make, and
 * answers reachability questions from them. The constructor fills the any-size tables from the
 * last position back to the first. PrepareSize adds one layer per exact size while the budget
 * allows, and the two Reach methods use those layers where they exist and the any-size tables
 * otherwise.
 */
#include "SuffixTables.h"

#include "SearchClock.h"

namespace tallivo {

namespace {

// Gives one window more than there are values; the last belongs to the empty suffix.
std::vector<TSumWindow> Windows(const std::vector<int64_t>& Values, int64_t Sum) {
  const TSumWindows windows(Values);
  const int n = static_cast<int>(Values.size());
  std::vector<TSumWindow> out;
  for (int from = 0; from <= n; ++from) out.push_back(windows.Useful(from, n, Sum, Sum));
  return out;
}

}  // namespace

double TSuffixTables::BaseBytes(const std::vector<int64_t>& Values, int64_t Sum) {
  double bytes = 0;
  for (const auto& w : Windows(Values, Sum)) bytes += TSumBitset::BytesFor(w.Lo, w.Hi);
  return bytes;
}

// Values and Clock are kept by reference and must outlive the tables.
TSuffixTables::TSuffixTables(const std::vector<int64_t>& Values, int64_t Sum, double MemoryBudget,
                             TSearchClock& Clock)
    : FValues(Values),
      FCount(static_cast<int>(Values.size())),
      FBudget(MemoryBudget),
      FClock(Clock),
      FWindows(Windows(Values, Sum)) {
  for (const auto& w : FWindows) FLayerBytes += TSumBitset::BytesFor(w.Lo, w.Hi);
  FBytes = FLayerBytes;
  FAny.resize(FWindows.size());
  auto& last = FAny.back();
  last = TSumBitset(FWindows.back().Lo, FWindows.back().Hi);
  last.Set(0);
  for (int from = FCount - 1; from >= 0; --from) {
    const auto f = static_cast<size_t>(from);
    FAny[f] = TSumBitset(FWindows[f].Lo, FWindows[f].Hi);
    FAny[f].OrShifted(FAny[f + 1], 0);
    // A suffix either leaves out its first amount (the line above) or takes it: before the windows
    // cut them, {3, 5} gives {0, 5} from position 1 and {0, 3, 5, 8} from 0.
    FAny[f].OrShifted(FAny[f + 1], FValues[f]);
    FClock.Step(static_cast<double>(FCount - from) / static_cast<double>(FCount));
  }
}

bool TSuffixTables::PrepareSize(int Size) {
  while (static_cast<int>(FExactly.size()) < Size) {
    // Checked before a layer is built; on false, the smaller layers stay usable.
    if (FBytes + FLayerBytes > FBudget) return false;
    FBytes += FLayerBytes;
    const size_t size = FExactly.size() + 1;
    std::vector<TSumBitset> layer(FWindows.size());
    layer.back() = TSumBitset(FWindows.back().Lo, FWindows.back().Hi);  // no amount left
    for (int from = FCount - 1; from >= 0; --from) {
      const auto f = static_cast<size_t>(from);
      layer[f] = TSumBitset(FWindows[f].Lo, FWindows[f].Hi);
      layer[f].OrShifted(layer[f + 1], 0);
      // Size 0 has no layer, so a single amount is set directly. Larger sizes add the amount to
      // the layer one size smaller.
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

bool TSuffixTables::ReachExactly(int From, int Size, int64_t Sum) const {
  if (Size == 0) return Sum == 0;
  if (Size > FCount - From) return false;
  if (Size <= static_cast<int>(FExactly.size()))
    return FExactly[static_cast<size_t>(Size - 1)][static_cast<size_t>(From)].Test(Sum);
  // Without a layer for this size the answer is looser: true may come from another number of
  // amounts.
  return FAny[static_cast<size_t>(From)].Test(Sum);
}

bool TSuffixTables::ReachAtMost(int From, int Size, int64_t Sum) const {
  if (Sum == 0) return true;
  if (Size <= 0) return false;
  // A cap that covers all the remaining amounts excludes nothing, so the any-size table is exact
  // there.
  if (Size >= FCount - From || Size > static_cast<int>(FExactly.size()))
    return FAny[static_cast<size_t>(From)].Test(Sum);
  for (int k = 1; k <= Size; ++k)
    if (FExactly[static_cast<size_t>(k - 1)][static_cast<size_t>(From)].Test(Sum)) return true;
  return false;
}

}  // namespace tallivo
