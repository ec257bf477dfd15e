// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/MaskSearch.h"

#include <algorithm>
#include <limits>
#include <type_traits>

#include "amounts/AmountTextWrite.h"
#include "amounts/FormatSettings.h"

namespace tallivo {

namespace {

std::u16string AmountText(float Value) {
  return FloatToStrF(Value, ffNumber, 8, 2, FormatSettings);
}

// Sums of every subset of Values[From, To), indexed by the subset's bits.
template <class T>
std::vector<T> PartialSums(const std::vector<T>& Values, int From, int To) {
  std::vector<T> sums(size_t{1} << (To - From), T{0});
  for (int j = From; j < To; ++j) {
    const size_t half = size_t{1} << (j - From);
    for (size_t k = 0; k < half; ++k) sums[half + k] = sums[k] + Values[static_cast<size_t>(j)];
  }
  return sums;
}

// Value * 10^Decimals in T (int64_t or __int128), or std::nullopt when that
// is not an integer or leaves T. Never overflows; the result is never T's
// lowest value, so its magnitude fits T as well.
template <class T>
std::optional<T> ScaleFixed(const TDecimalAmount& Value, int32_t Decimals) {
  if (Value.Mantissa == 0) return T{0};
  const int64_t shift = static_cast<int64_t>(Value.Exponent) + Decimals;
  constexpr int Bits = static_cast<int>(sizeof(T)) * 8 - 1;
  // 10^shift past 2^Bits leaves T whatever the mantissa.
  if (shift < 0 || shift > Bits / 3 || boost::multiprecision::msb(abs(Value.Mantissa)) >= Bits)
    return std::nullopt;
  const TBigInt magnitude = abs(Value.Mantissa);
  const auto low = static_cast<uint64_t>(magnitude & std::numeric_limits<uint64_t>::max());
  T result = static_cast<T>(low);
  if constexpr (sizeof(T) > sizeof(uint64_t))
    result |= static_cast<T>(static_cast<uint64_t>(magnitude >> 64)) << 64;
  if (Value.Mantissa < 0) result = -result;
  for (int64_t k = 0; k < shift; ++k)
    if (__builtin_mul_overflow(result, T{10}, &result)) return std::nullopt;
  return result;
}

// Scales every amount (0 for one without an exact value) and the target into
// T; false when one of them, or the sum of all their magnitudes, leaves T.
template <class T>
bool ScaleAll(const std::vector<TAmount>& Amounts, const TDecimalAmount& Target, int32_t Decimals,
              std::vector<T>& Scaled, T& ScaledTarget) {
  const auto target = ScaleFixed<T>(Target, Decimals);
  if (!target) return false;
  ScaledTarget = *target;
  T magnitudes = ScaledTarget < 0 ? -ScaledTarget : ScaledTarget;
  for (size_t j = 0; j < Scaled.size(); ++j) {
    if (!Amounts[j].Exact) continue;
    const auto s = ScaleFixed<T>(*Amounts[j].Exact, Decimals);
    if (!s || __builtin_add_overflow(magnitudes, *s < 0 ? -*s : *s, &magnitudes)) return false;
    Scaled[j] = *s;
  }
  return true;
}

}  // namespace

TMaskSearch::TMaskSearch(const std::vector<TAmount>& Amounts, const TAmount& TargetAmount)
    : Bits(static_cast<int>(std::min<size_t>(Amounts.size(), MaxBits))),
      Low(std::min(Bits, LowBits)),
      BitsMask((uint32_t{1} << Bits) - 1),
      LowMask((uint32_t{1} << Low) - 1) {
  for (int j = 0; j < Bits; ++j) Texts.push_back(AmountText(Amounts[static_cast<size_t>(j)].Value));
  TargetText = AmountText(TargetAmount.Value);
  BuildIndex(Amounts, TargetAmount);
}

void TMaskSearch::BuildIndex(const std::vector<TAmount>& Amounts, const TAmount& TargetAmount) {
  const auto bits = static_cast<size_t>(Bits);
  if (!TargetAmount.Exact) {
    Excluded = ~uint32_t{0};
    Build<int64_t>(std::vector<int64_t>(bits, 0), 0);
    return;
  }
  // Exponents lie within +-INT32_MAX, so the count of decimals fits.
  int32_t decimals = std::max(0, -TargetAmount.Exact->Exponent);
  for (size_t j = 0; j < bits; ++j) {
    if (const auto& exact = Amounts[j].Exact)
      decimals = std::max(decimals, -exact->Exponent);
    else
      Excluded |= uint32_t{1} << j;
  }
  // Ordinary lists in int64, then 128 bits: the narrowest width that holds
  // every scaled value and the sum of all their magnitudes.
  std::vector<int64_t> small(bits, 0);
  int64_t smallTarget = 0;
  if (ScaleAll(Amounts, *TargetAmount.Exact, decimals, small, smallTarget)) {
    Build(small, smallTarget);
    return;
  }
  std::vector<__int128> wide(bits, 0);
  __int128 wideTarget = 0;
  if (ScaleAll(Amounts, *TargetAmount.Exact, decimals, wide, wideTarget)) {
    Build(wide, wideTarget);
    return;
  }

  std::vector<TBigInt> big(bits);
  for (size_t j = 0; j < bits; ++j)
    if (const auto& exact = Amounts[j].Exact) big[j] = *ScaleDecimal(*exact, decimals);
  Build(big, *ScaleDecimal(*TargetAmount.Exact, decimals));
}

template <class T>
void TMaskSearch::Build(const std::vector<T>& Scaled, T ScaledTarget) {
  TSumIndex<T> sums;
  sums.Target = std::move(ScaledTarget);
  sums.HighSum = PartialSums(Scaled, Low, Bits);
  std::vector<T> lowSum = PartialSums(Scaled, 0, Low);
  sums.LowIndex.reserve(lowSum.size());
  if constexpr (std::is_same_v<T, TBigInt>) {
    // Big integers are sorted through their positions: moving them about
    // costs more than comparing them.
    std::vector<uint32_t> order;
    for (uint32_t l = 0; l < lowSum.size(); ++l)
      if (!(l & Excluded)) order.push_back(l);
    std::sort(order.begin(), order.end(), [&](uint32_t A, uint32_t B) {
      return lowSum[A] < lowSum[B] || (lowSum[A] == lowSum[B] && A < B);
    });
    for (uint32_t l : order) sums.LowIndex.emplace_back(std::move(lowSum[l]), l);
  } else {
    for (uint32_t l = 0; l < lowSum.size(); ++l)
      if (!(l & Excluded)) sums.LowIndex.emplace_back(lowSum[l], l);
    std::sort(sums.LowIndex.begin(), sums.LowIndex.end());
  }
  Index = std::move(sums);
}

template <class T>
void TMaskSearch::Find(const TSumIndex<T>& Sums, uint32_t High, uint32_t LowFirst, uint32_t LowLast,
                       std::vector<uint32_t>& Found) const {
  // The low blocks that complete this high part, in increasing order of bits.
  const T wanted = Sums.Target - Sums.HighSum[High >> Low];
  auto it = std::lower_bound(Sums.LowIndex.begin(), Sums.LowIndex.end(), LowFirst,
                             [&](const std::pair<T, uint32_t>& Entry, uint32_t Position) {
                               return Entry.first < wanted ||
                                      (Entry.first == wanted && Entry.second < Position);
                             });
  for (; it != Sums.LowIndex.end() && it->first == wanted && it->second <= LowLast; ++it)
    if ((High | it->second) != 0) Found.push_back(High | it->second);
}

void TMaskSearch::FindMatches(uint32_t First, uint32_t Last, std::vector<uint32_t>& Found) const {
  const uint32_t selectedFirst = First & BitsMask;
  const uint32_t high = selectedFirst & ~LowMask;
  if (high & Excluded) return;
  const uint32_t lowFirst = selectedFirst & LowMask;
  const uint32_t lowLast = lowFirst + (Last - First);
  if (const auto* sums = std::get_if<TSumIndex<int64_t>>(&Index))
    Find(*sums, high, lowFirst, lowLast, Found);
  else if (const auto* wide = std::get_if<TSumIndex<__int128>>(&Index))
    Find(*wide, high, lowFirst, lowLast, Found);
  else
    Find(std::get<TSumIndex<TBigInt>>(Index), high, lowFirst, lowLast, Found);
}

std::u16string TMaskSearch::Line(uint32_t Selected) const {
  // Sized first: a run may keep a million lines, and growing by doubling
  // would leave up to half of each allocation unused.
  size_t length = TargetText.size();
  for (int j = 0; j < Bits; ++j)
    if (Selected & (uint32_t{1} << j)) length += Texts[static_cast<size_t>(j)].size() + 3;
  if ((Selected & BitsMask) == 0) length += 3;
  std::u16string line;
  line.reserve(length);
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
