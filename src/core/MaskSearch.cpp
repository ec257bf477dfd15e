#include "MaskSearch.h"

#include <algorithm>
#include <limits>
#include <type_traits>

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

// X must lie within +-(2^127 - 1).
__int128 ToInt128(const TBigInt& X) {
  const TBigInt magnitude = abs(X);
  const auto low = static_cast<uint64_t>(magnitude & std::numeric_limits<uint64_t>::max());
  const auto high = static_cast<uint64_t>(magnitude >> 64);
  const auto m = static_cast<__int128>((static_cast<unsigned __int128>(high) << 64) | low);
  return X < 0 ? -m : m;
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
  const TDecimalAmount zero{};
  auto exactOf = [&](size_t J) -> const TDecimalAmount& {
    return Amounts[J].Exact ? *Amounts[J].Exact : zero;
  };

  // Ordinary lists: every scaled value and every sum of their magnitudes in int64.
  constexpr int64_t Int64Max = std::numeric_limits<int64_t>::max();
  std::vector<int64_t> small(bits, 0);
  std::optional<int64_t> target = ScaleDecimal(*TargetAmount.Exact, decimals, Int64Max);
  bool fits = target.has_value();
  int64_t magnitudes = fits ? (*target < 0 ? -*target : *target) : 0;
  for (size_t j = 0; fits && j < bits; ++j) {
    const auto s = ScaleDecimal(exactOf(j), decimals, Int64Max);
    fits = s && !__builtin_add_overflow(magnitudes, *s < 0 ? -*s : *s, &magnitudes);
    if (fits) small[j] = *s;
  }
  if (fits) {
    Build(small, *target);
    return;
  }

  std::vector<TBigInt> big(bits);
  const TBigInt bigTarget = *ScaleDecimal(*TargetAmount.Exact, decimals);
  TBigInt bound = abs(bigTarget);
  for (size_t j = 0; j < bits; ++j) {
    big[j] = *ScaleDecimal(exactOf(j), decimals);
    bound += abs(big[j]);
  }
  if (bound <= (TBigInt{1} << 127) - 1) {
    std::vector<__int128> wide(bits);
    for (size_t j = 0; j < bits; ++j) wide[j] = ToInt128(big[j]);
    Build(wide, ToInt128(bigTarget));
    return;
  }
  Build(big, bigTarget);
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
