// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/PlainEnumeration.h"

#include <cmath>

#include "search/CombinationMask.h"

namespace tallivo {

// Goes once through the 2^n - 1 non-empty subsets, carrying only a mask and its running sum, and
// lets each query filter what the walk hands it. Queries differ just in the test applied and what
// they keep. A stop request leaves the walk as an exception from the clock, so no partial result
// is returned. The clock is held by reference and must outlive the object.
TPlainEnumeration::TPlainEnumeration(TSearchSetup Setup, TSearchClock& Clock)
    : FSetup(std::move(Setup)), FClock(Clock) {}

double TPlainEnumeration::PassSeconds(int Count) {
  return std::ldexp(2e-9, Count);
}

// Visits every non-empty combination of at most MaxSize amounts with its sum.
template <typename TVisit>
void TPlainEnumeration::Walk(TVisit&& Visit) {
  const int n = static_cast<int>(FSetup.Values.size());
  const uint64_t total = uint64_t{1} << n;
  int64_t sum = 0;
  uint64_t mask = 0;
  for (uint64_t k = 1; k < total; ++k) {
    // The Gray code of k differs from that of k - 1 in the lowest set bit of k.
    const int j = __builtin_ctzll(k);
    const uint64_t bit = uint64_t{1} << j;
    // Masks run 1, 3, 2, 6 for k = 1 to 4; a bit just set adds its amount, a bit just cleared
    // takes it back.
    mask ^= bit;
    sum += (mask & bit) != 0 ? FSetup.Values[static_cast<size_t>(j)]
                             : -FSetup.Values[static_cast<size_t>(j)];
    // Oversized masks are skipped only after the sum is updated, since the next step builds on it.
    if (__builtin_popcountll(mask) <= FSetup.MaxSize) Visit(mask, sum);
    // Checked every 65536 combinations, so lists of up to 16 amounts finish without a step.
    if ((k & 0xFFFF) == 0) FClock.Step(static_cast<double>(k) / static_cast<double>(total));
  }
}

TSolved TPlainEnumeration::Solve(int64_t Sum, std::size_t Limit) {
  TSolved out;
  TFirstCombinations first(Limit);
  Walk([&](uint64_t mask, int64_t sum) {
    if (sum != Sum) return;
    ++out.Count;
    first.Offer(mask);
  });
  out.Matches = first.Take();
  return out;
}

TNearestSums TPlainEnumeration::Nearest(int64_t AtMost, int64_t AtLeast) {
  TNearestSums out;
  Walk([&](uint64_t, int64_t sum) {
    if (sum <= AtMost && (!out.Below || sum > *out.Below)) out.Below = sum;
    if (sum >= AtLeast && (!out.Above || sum < *out.Above)) out.Above = sum;
  });
  return out;
}

std::vector<unsigned __int128> TPlainEnumeration::CountWithin(int64_t Lo, int64_t Hi) {
  std::vector<unsigned __int128> out(static_cast<size_t>(Hi - Lo + 1), 0);
  Walk([&](uint64_t, int64_t sum) {
    if (sum >= Lo && sum <= Hi) ++out[static_cast<size_t>(sum - Lo)];
  });
  return out;
}

std::vector<TMask> TPlainEnumeration::ListWithin(int64_t Lo, int64_t Hi) {
  std::vector<TMask> out;
  Walk([&](uint64_t mask, int64_t sum) {
    if (sum >= Lo && sum <= Hi) out.push_back(mask);
  });
  return out;
}

}  // namespace tallivo
