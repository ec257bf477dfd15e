/*
 * Finds which masks in a block select amounts that add up to the target. The constructor formats
 * the texts, then tries to build integer tables with BuildExact and falls back to BuildFloat when
 * a value cannot be scaled. FindMatches then either looks up the missing low sum in the sorted
 * index or tests the masks one by one with 32-bit sums. Nothing changes after construction; Line
 * turns a found mask into text.
 */
#include "MaskSearch.h"

#include <algorithm>
#include <limits>

#include "AmountTextWrite.h"
#include "FormatSettings.h"

namespace tallivo {

namespace {

// Up to 21 scaled amounts and a target stay far from int64 overflow.
constexpr int64_t ExactLimit = std::numeric_limits<int64_t>::max() / 64;

std::u16string AmountText(float Value) {
  return FloatToStrF(Value, ffNumber, 8, 2, FormatSettings);
}

// Sums of every subset of Values[From, To), indexed by the subset's bits.
std::vector<int64_t> PartialSums(const std::vector<int64_t>& Values, int From, int To) {
  std::vector<int64_t> sums(size_t{1} << (To - From), 0);
  for (int j = From; j < To; ++j) {
    const size_t half = size_t{1} << (j - From);
    // Each value doubles the filled part: {3, 5} gives {0, 3}, then {0, 3, 5, 8}.
    for (size_t k = 0; k < half; ++k) sums[half + k] = sums[k] + Values[static_cast<size_t>(j)];
  }
  return sums;
}

}  // namespace

TMaskSearch::TMaskSearch(const std::vector<TAmount>& Amounts, const TAmount& TargetAmount)
    : Bits(static_cast<int>(std::min<size_t>(Amounts.size(), MaxBits))),
      Low(std::min(Bits, LowBits)),
      BitsMask((uint32_t{1} << Bits) - 1),
      LowMask((uint32_t{1} << Low) - 1),
      Target(TargetAmount.Value) {
  for (int j = 0; j < Bits; ++j) {
    Values.push_back(Amounts[static_cast<size_t>(j)].Value);
    Texts.push_back(AmountText(Values.back()));
  }
  TargetText = AmountText(Target);
  Exact = BuildExact(Amounts, TargetAmount);
  if (!Exact) BuildFloat();
}

// Members are written after the last check that can fail, so a false return leaves nothing half
// built for BuildFloat.
bool TMaskSearch::BuildExact(const std::vector<TAmount>& Amounts, const TAmount& TargetAmount) {
  if (!TargetAmount.Exact) return false;
  // An exponent of -2 means two decimals, and positive exponents count as none. The largest need
  // wins: beside 12.50, an amount of 3 is scaled to 300.
  int32_t decimals = std::max(0, -TargetAmount.Exact->Exponent);
  for (int j = 0; j < Bits; ++j) {
    const auto& exact = Amounts[static_cast<size_t>(j)].Exact;
    if (!exact) return false;
    decimals = std::max(decimals, -exact->Exponent);
  }
  std::vector<int64_t> scaled;
  for (int j = 0; j < Bits; ++j) {
    const auto s = ScaleDecimal(*Amounts[static_cast<size_t>(j)].Exact, decimals, ExactLimit);
    if (!s) return false;
    scaled.push_back(*s);
  }
  const auto target = ScaleDecimal(*TargetAmount.Exact, decimals, ExactLimit);
  if (!target) return false;
  ExactTarget = *target;

  HighSum = PartialSums(scaled, Low, Bits);
  const std::vector<int64_t> lowSum = PartialSums(scaled, 0, Low);
  LowIndex.reserve(lowSum.size());
  for (uint32_t l = 0; l < lowSum.size(); ++l) LowIndex.emplace_back(lowSum[l], l);
  // Pairs sort by sum, then by bits, so blocks with equal sums stay in the increasing order
  // FindMatches relies on.
  std::sort(LowIndex.begin(), LowIndex.end());
  return true;
}

void TMaskSearch::BuildFloat() {
  // The sum of a subset of the low amounts, added in list order from 0.
  LowFloat.assign(size_t{1} << Low, 0.0f);
  for (size_t mask = 1; mask < LowFloat.size(); ++mask) {
    float sum = 0.0f;
    for (int j = 0; j < Low; ++j)
      if (mask & (size_t{1} << j)) sum += Values[static_cast<size_t>(j)];
    LowFloat[mask] = sum;
  }
}

bool TMaskSearch::FloatMatches(uint32_t Selected) const {
  float sum = LowFloat[Selected & LowMask];
  for (int j = Low; j < Bits; ++j)
    if (Selected & (uint32_t{1} << j)) sum += Values[static_cast<size_t>(j)];
  // The comparison has no tolerance, so the order of the additions can decide whether a mask
  // matches.
  return sum == Target;
}

void TMaskSearch::FindMatches(uint32_t First, uint32_t Last, std::vector<uint32_t>& Found) const {
  const uint32_t selectedFirst = First & BitsMask;
  const uint32_t high = selectedFirst & ~LowMask;
  const uint32_t lowFirst = selectedFirst & LowMask;
  // Stays within the low bits because both ends share a block. With Low at 10 and enough amounts,
  // 2050 to 2060 gives high 2048 and low blocks 2 to 12.
  const uint32_t lowLast = lowFirst + (Last - First);
  if (!Exact) {
    for (uint32_t l = lowFirst; l <= lowLast; ++l)
      if ((high | l) != 0 && FloatMatches(high | l)) Found.push_back(high | l);
    return;
  }
  // The low blocks that complete this high part, in increasing order of bits.
  const int64_t wanted = ExactTarget - HighSum[high >> Low];
  // Searching for the pair skips blocks that have the wanted sum but lie before lowFirst.
  auto it = std::lower_bound(LowIndex.begin(), LowIndex.end(), std::pair{wanted, lowFirst});
  // The empty selection is dropped even when the target is 0.
  for (; it != LowIndex.end() && it->first == wanted && it->second <= lowLast; ++it)
    if ((high | it->second) != 0) Found.push_back(high | it->second);
}

std::u16string TMaskSearch::Line(uint32_t Selected) const {
  std::u16string line;
  for (int j = 0; j < Bits; ++j) {
    if (!(Selected & (uint32_t{1} << j))) continue;
    if (!line.empty()) line += u" + ";
    line += Texts[static_cast<size_t>(j)];
  }
  line += u" = ";
  line += TargetText;
  return line;
}

}  // namespace tallivo
