// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A set of sums confined to a window [Lo, Hi], one bit per sum.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tallivo {

class TSearchClock;

class TSumBitset {
 public:
  TSumBitset() = default;
  // The window [Lo, Hi], empty. Lo > Hi gives a window with no sum. With a
  // clock, the memory is cleared a part at a time between its checks.
  TSumBitset(int64_t Lo, int64_t Hi);
  TSumBitset(int64_t Lo, int64_t Hi, TSearchClock& Clock);

  int64_t Lo() const { return FLo; }
  int64_t Hi() const { return FLo + FBits - 1; }
  // Outside the window: false.
  bool Test(int64_t Sum) const;
  // Outside the window: ignored.
  void Set(int64_t Sum);
  // Adds every sum S + Shift of Source that falls within this window.
  // Source may not be this set.
  void OrShifted(const TSumBitset& Source, int64_t Shift);
  // The largest sum in the set at or below Sum, the smallest at or above.
  std::optional<int64_t> LastAtMost(int64_t Sum) const;
  std::optional<int64_t> FirstAtLeast(int64_t Sum) const;

  std::size_t Bytes() const { return FWords.size() * sizeof(uint64_t); }
  // Bytes a window [Lo, Hi] takes.
  static double BytesFor(int64_t Lo, int64_t Hi);

 private:
  // 64 bits of this set from bit Index on; bits outside the window read 0.
  uint64_t Read(int64_t Index) const;

  int64_t FLo = 0;
  int64_t FBits = 0;
  // Bits past FBits in the last word stay 0.
  std::vector<uint64_t> FWords;
};

}  // namespace tallivo
