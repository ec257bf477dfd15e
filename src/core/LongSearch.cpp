/*
 * Runs one subset-sum search over a list of amounts and gathers the outcome. The exact amounts are
 * divided by their common divisor, a plan picks and builds a method, and that method solves for
 * the target. If nothing makes the target and nearest sums were asked for, the same method finds
 * the closest sum on each side and lists its combinations. Sums are multiplied back before they
 * become text. A stop travels up from the clock as an exception and ends in Run.
 */
#include "LongSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>

#include "CombinationMask.h"
#include "SearchClock.h"
#include "SearchPlan.h"
#include "SubsetMethod.h"

namespace tallivo {

namespace {

boost::multiprecision::cpp_int Wide(unsigned __int128 Value) {
  boost::multiprecision::cpp_int out = static_cast<uint64_t>(Value >> 64);
  out <<= 64;
  out += static_cast<uint64_t>(Value);
  return out;
}

// Rounds down where C++ division rounds toward zero, for a positive B: -7 / 2 gives -3, and the
// remainder lowers it to -4.
int64_t FloorDiv(int64_t A, int64_t B) {
  const int64_t q = A / B;
  return (A % B != 0 && A < 0) ? q - 1 : q;
}

// What one listed combination of Size amounts takes: its mask while it is
// found, then its positions in the result, in a block of the heap.
double ListedBytes(int Size) {
  constexpr double HeapBlock = 16;  // the allocator's header and rounding
  // With 4-byte ints, 5 positions take 20 + 8 = 28 bytes, rounded up to 32.
  const double positions = std::ceil((Size * sizeof(int) + HeapBlock / 2) / HeapBlock) * HeapBlock;
  return sizeof(TMask) + sizeof(TCombination) + positions;
}

}  // namespace

std::size_t TLongSearch::MostListed(int Count, int MaxSize, int Sides) {
  const int size = std::clamp(MaxSize, 0, Count);
  // Every combination of at most size amounts out of Count.
  double every = 0, choose = 1;
  for (int k = 1; k <= size; ++k) {
    // Steps from one binomial coefficient to the next: 5 amounts give 5, 10, 10.
    choose = choose * (Count - k + 1) / k;
    every += choose;
  }
  const double fits = std::floor(ListingBudget / std::max(Sides, 1) / ListedBytes(size));
  // When the whole set fits, the returned maximum lets whatever Limit was asked for pass the check
  // in Run.
  if (every <= fits) return std::numeric_limits<std::size_t>::max();
  return static_cast<std::size_t>(fits);
}

TLongSearch::TLongSearch(std::vector<std::string> Amounts, std::string Target,
                         TLongSearchOptions Options)
    : FAmounts(std::move(Amounts)),
      FTarget(std::move(Target)),
      FOptions(Options),
      FExact(FAmounts, FTarget) {}

TLongSearchResult TLongSearch::Run(const TProgress& Progress, std::stop_token Stop) {
  TLongSearchResult result;
  TSearchClock clock(Progress, FStop, std::move(Stop));
  const int n = static_cast<int>(FExact.Values().size());
  const int64_t target = FExact.Target();

  // Sums are counted in units of the values' common divisor: whole euros
  // written with cents need a hundredth of the room.
  int64_t unit = 0;
  for (int64_t v : FExact.Values()) unit = std::gcd(unit, std::abs(v));
  // All zeros, or no amounts, leave the divisor at 0, which the divisions below cannot take.
  if (unit == 0) unit = 1;
  TSearchSetup setup;
  for (int64_t v : FExact.Values()) setup.Values.push_back(v / unit);
  setup.MaxSize = FOptions.MaxSize ? std::clamp(*FOptions.MaxSize, 0, n) : n;
  setup.SizeOrderBudget = FOptions.SizeOrderBudget;
  setup.MemoryBudget = MemoryBudget;
  const size_t most = MostListed(n, setup.MaxSize, FOptions.Nearest ? 2 : 1);
  if (FOptions.Limit > most)
    throw ELongSearchRefused("Impossible de lister " + std::to_string(FOptions.Limit) +
                             " combinaisons : au plus " + std::to_string(most) +
                             " tiennent dans la mémoire permise pour cette liste.");
  const bool reachable = target % unit == 0;
  // Rounded down, an unreachable target lies strictly between sum and sum + 1: with unit 50, a
  // target of 120 gives 2, so the nearest search looks from 2 (100) down and from 3 (150) up.
  const int64_t sum = FloorDiv(target, unit);

  const TSearchPlan plan(setup.Values, setup.MaxSize, sum, FOptions.Method, MemoryBudget);
  result.Method = plan.Method();

  auto matches = [&](const TSolved& Solved, int64_t Sum) {
    TSumMatches out;
    out.Sum = FExact.Text(Sum);
    out.Difference = FExact.Text(Sum - target);
    out.Count = Wide(Solved.Count);
    out.Order = Solved.Order;
    for (TMask m : Solved.Matches) out.Matches.push_back(MaskPositions(m));
    return out;
  };

  try {
    const std::unique_ptr<TSubsetMethod> method = plan.Make(std::move(setup), clock);
    const double exactShare = FOptions.Nearest ? 0.4 : 1.0;
    clock.Phase(0.0, exactShare);
    // An unreachable target skips the search; its zero count still leads to the nearest sums
    // below.
    const TSolved exact = reachable ? method->Solve(sum, FOptions.Limit) : TSolved{};
    result.Exact = matches(exact, target);
    if (exact.Count == 0 && FOptions.Nearest) {
      result.NearestSearched = true;
      clock.Phase(exactShare, 0.6);
      const TNearestSums nearest = method->Nearest(reachable ? sum - 1 : sum, sum + 1);
      if (nearest.Below) {
        clock.Phase(0.6, 0.8);
        result.Below =
            matches(method->Solve(*nearest.Below, FOptions.Limit), *nearest.Below * unit);
      }
      if (nearest.Above) {
        clock.Phase(0.8, 1.0);
        result.Above =
            matches(method->Solve(*nearest.Above, FOptions.Limit), *nearest.Above * unit);
      }
    }
    clock.Finish();
  } catch (const TSearchStopped&) {
    // Whatever was stored before the stop stays in the result, so an empty side may then just be
    // unfinished.
    result.Stopped = true;
  }
  return result;
}

}  // namespace tallivo
