#pragma once
// Tests runs of combination masks against a target without summing each mask
// anew: what TLettrage needs to enumerate 2^20 combinations quickly.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "DecimalAmount.h"

namespace tallivo {

// Built from the amounts and the target as they stand. Bit J of a mask
// selects amount J; only the first MaxBits amounts can ever be selected.
//
// A mask splits into a low block (bits below LowBits) and a high part. When
// every value has an exact decimal form, both are integer sums at a common
// number of decimals, and the low blocks whose sum completes a given high part
// are found in a sorted index. Otherwise the 32-bit sum is taken in list order,
// amount by amount, as a plain loop would: the low part's ordered sums are
// shared, and the high amounts are added after them.
class TMaskSearch {
 public:
  static constexpr int MaxBits = 21;
  static constexpr int LowBits = 10;

  TMaskSearch(const std::vector<TAmount>& Amounts, const TAmount& Target);

  // Masks [First, Last] are tested together; they must lie in one block.
  uint32_t BlockSize() const { return uint32_t{1} << Low; }

  // Appends to Found, in increasing order, the selected bits (Mask restricted
  // to the amounts) of every mask in [First, Last] that selects at least one
  // amount and whose sum equals the target. Last - First < BlockSize(), and
  // both lie in the same block.
  void FindMatches(uint32_t First, uint32_t Last, std::vector<uint32_t>& Found) const;

  // "a + b + c = t" with every value in the amount text format.
  std::u16string Line(uint32_t Selected) const;

 private:
  bool BuildExact(const std::vector<TAmount>& Amounts, const TAmount& Target);
  void BuildFloat();
  bool FloatMatches(uint32_t Selected) const;

  int Bits = 0;
  int Low = 0;
  uint32_t BitsMask = 0;
  uint32_t LowMask = 0;
  std::vector<float> Values;
  float Target = 0.0f;
  std::vector<std::u16string> Texts;
  std::u16string TargetText;

  bool Exact = false;
  int64_t ExactTarget = 0;
  std::vector<int64_t> HighSum;
  // (sum of a low block, its bits), sorted.
  std::vector<std::pair<int64_t, uint32_t>> LowIndex;
  std::vector<float> LowFloat;
};

}  // namespace tallivo
