// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sums of every combination of one half of the list (up to 32 amounts),
// generated in sorted order by merging, one amount at a time, and kept to the
// window of sums the other half can still complete.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tallivo {

class TSearchClock;

class THalfSums {
 public:
  static constexpr int MaxAmounts = 32;
  static constexpr double BytesPerEntry = sizeof(int64_t) + sizeof(uint32_t);

  // The combinations of at most MaxSize of Values (bit J of a mask: Values[J])
  // whose sums lie in [Lo, Hi], sorted by sum within each size. Returns false,
  // having kept nothing, as soon as more than Cap would be kept at once.
  // Throws TSearchStopped.
  bool Build(const std::vector<int64_t>& Values, int MaxSize, int64_t Lo, int64_t Hi,
             std::size_t Cap, TSearchClock& Clock);

  // The number of sizes (MaxSize + 1, or fewer when the half is shorter).
  int Sizes() const { return static_cast<int>(FSums.size()); }
  // [Size]: sums ascending, and the combination of each.
  const std::vector<int64_t>& Sums(int Size) const { return FSums[static_cast<size_t>(Size)]; }
  const std::vector<uint32_t>& Masks(int Size) const { return FMasks[static_cast<size_t>(Size)]; }
  std::size_t Entries() const { return FEntries; }
  // The least and the most of the sums kept; Least > Most when none is.
  int64_t Least() const;
  int64_t Most() const;

  // About how many combinations of Values sum within [Lo, Hi], from coarse
  // counts; for choosing a method, not for sizing memory.
  static double Estimate(const std::vector<int64_t>& Values, int64_t Lo, int64_t Hi);

 private:
  std::vector<std::vector<int64_t>> FSums;
  std::vector<std::vector<uint32_t>> FMasks;
  std::size_t FEntries = 0;
};

}  // namespace tallivo
