// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tests runs of combination masks against a target without summing each mask
// anew: what TLettrage needs to enumerate 2^20 combinations quickly.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "amounts/DecimalAmount.h"

namespace tallivo {

// Built from the amounts and the target as they stand. Bit J of a mask
// selects amount J; only the first MaxBits amounts can ever be selected.
//
// Every value is matched by its exact decimal: all of them are scaled to
// integers at their common number of decimals, and a combination matches when
// its integer sum equals the target's. A mask splits into a low block (bits
// below LowBits) and a high part; the low blocks whose sum completes a given
// high part are found in a sorted index of the low partial sums.
//
// The sums are taken in int64 when the magnitudes of all the scaled amounts
// and of the target add up within int64, in 128-bit integers when they add up
// within 2^127 - 1, and in arbitrary precision beyond (a tiny amount beside a
// huge one, or many significant digits). Memory then grows with the number of
// digits: about 2^LowBits + 2^(MaxBits - LowBits) sums of that size.
//
// An amount without an exact value (an infinity or a NaN given as a float)
// matches nothing: no mask that selects it is a match; a target without one
// is matched by no mask.
class TMaskSearch {
 public:
  static constexpr int MaxBits = 21;
  static constexpr int LowBits = 10;

  // The integers the sums are taken in.
  enum class TWidth { Int64, Int128, Big };

  TMaskSearch(const std::vector<TAmount>& Amounts, const TAmount& Target);

  // Masks [First, Last] are tested together; they must lie in one block.
  uint32_t BlockSize() const { return uint32_t{1} << Low; }

  // Appends to Found, in increasing order, the selected bits (Mask restricted
  // to the amounts) of every mask in [First, Last] that selects at least one
  // amount and whose sum equals the target. Last - First < BlockSize(), and
  // both lie in the same block.
  void FindMatches(uint32_t First, uint32_t Last, std::vector<uint32_t>& Found) const;

  // "a + b + c = t" with every value in the amount text format (from its
  // 32-bit value), allocated to its exact length.
  std::u16string Line(uint32_t Selected) const;

  TWidth Width() const { return static_cast<TWidth>(Index.index()); }

 private:
  // The partial sums of one width: by high part, and (low sum, low bits)
  // sorted, leaving out the low blocks that select an amount without value.
  template <class T>
  struct TSumIndex {
    T Target;
    std::vector<T> HighSum;
    std::vector<std::pair<T, uint32_t>> LowIndex;
  };

  template <class T>
  void Build(const std::vector<T>& Scaled, T ScaledTarget);
  template <class T>
  void Find(const TSumIndex<T>& Sums, uint32_t High, uint32_t LowFirst, uint32_t LowLast,
            std::vector<uint32_t>& Found) const;
  void BuildIndex(const std::vector<TAmount>& Amounts, const TAmount& Target);

  int Bits = 0;
  int Low = 0;
  uint32_t BitsMask = 0;
  uint32_t LowMask = 0;
  std::vector<std::u16string> Texts;
  std::u16string TargetText;

  // Bits of the amounts without an exact value; all bits when the target has
  // none.
  uint32_t Excluded = 0;
  std::variant<TSumIndex<int64_t>, TSumIndex<__int128>, TSumIndex<TBigInt>> Index;
};

}  // namespace tallivo
