// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/LongSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <optional>
#include <string_view>
#include <utility>

#include "search/CombinationMask.h"
#include "search/SearchClock.h"
#include "search/SearchPlan.h"
#include "search/SubsetMethod.h"

namespace tallivo {

namespace {

boost::multiprecision::cpp_int Wide(unsigned __int128 Value) {
  boost::multiprecision::cpp_int out = static_cast<uint64_t>(Value >> 64);
  out <<= 64;
  out += static_cast<uint64_t>(Value);
  return out;
}

int64_t FloorDiv(int64_t A, int64_t B) {
  const int64_t q = A / B;
  return (A % B != 0 && A < 0) ? q - 1 : q;
}

int64_t CeilDiv(int64_t A, int64_t B) {
  return -FloorDiv(-A, B);
}

int64_t MaskSum(const std::vector<int64_t>& Values, TMask Mask) {
  int64_t sum = 0;
  for (int p : MaskPositions(Mask)) sum += Values[static_cast<size_t>(p)];
  return sum;
}

// The near combinations of a search: the sums (in units) within the window
// around the target, apart from the target itself, by distance.
class TNearSearch {
 public:
  TNearSearch(TSubsetMethod& Method, const std::vector<int64_t>& Values, int64_t Unit,
              int64_t Target, TSearchClock& Clock)
      : FMethod(Method), FValues(Values), FUnit(Unit), FTarget(Target), FClock(Clock) {}

  // Counts the sums of [Lo, Hi] (units) and keeps those off the target.
  unsigned __int128 Count(int64_t Lo, int64_t Hi) {
    const std::vector<unsigned __int128> counts = FMethod.CountWithin(Lo, Hi);
    unsigned __int128 total = 0;
    for (int64_t s = Lo; s <= Hi; ++s) {
      const unsigned __int128 c = counts[static_cast<size_t>(s - Lo)];
      if (c == 0 || s * FUnit == FTarget) continue;
      FSums.push_back({Distance(s), s, c});
      total += c;
    }
    std::sort(FSums.begin(), FSums.end(), [](const TSum& A, const TSum& B) {
      return A.Distance != B.Distance ? A.Distance < B.Distance : A.Sum < B.Sum;
    });
    return total;
  }

  // The first Limit near combinations: by distance, then in size order (or
  // the order Solve falls back to, reported in Order).
  std::vector<TMask> List(std::size_t Limit, std::size_t SortAllUpTo, TMatchOrder& Order) {
    Order = TMatchOrder::Size;
    std::vector<TMask> out;
    if (Limit == 0 || FSums.empty()) return out;
    // The distances before the one that fills Limit hold fewer than Limit
    // combinations; the one that fills it may hold any number.
    size_t end = 0;  // past the last sum of the filling distance
    unsigned __int128 before = 0, through = 0;
    while (end < FSums.size()) {
      const int64_t distance = FSums[end].Distance;
      before = through;
      while (end < FSums.size() && FSums[end].Distance == distance) through += FSums[end++].Count;
      if (through >= Limit) break;
    }
    const int64_t last = FSums[end - 1].Distance;
    if (through <= std::max<unsigned __int128>(Limit, SortAllUpTo)) {
      out = Within(last);
    } else {
      // A few sums with very many combinations: those before them listed
      // whole, theirs by Solve, each in its own order.
      out = before > 0 ? Within(FSums[end - 1].Distance - 1) : std::vector<TMask>{};
      std::vector<TMask> tail;
      for (size_t i = 0; i < end; ++i) {
        if (FSums[i].Distance != last) continue;
        const TSolved solved = FMethod.Solve(FSums[i].Sum, Limit - out.size());
        if (solved.Order == TMatchOrder::Positions) Order = TMatchOrder::Positions;
        tail.insert(tail.end(), solved.Matches.begin(), solved.Matches.end());
      }
      if (Order == TMatchOrder::Size) std::sort(tail.begin(), tail.end(), SizeOrderLess);
      out.insert(out.end(), tail.begin(), tail.end());
    }
    if (out.size() > Limit) out.resize(Limit);
    return out;
  }

  int64_t Distance(int64_t Sum) const {
    const int64_t d = Sum * FUnit - FTarget;
    return d < 0 ? -d : d;
  }

 private:
  struct TSum {
    int64_t Distance;
    int64_t Sum;  // units
    unsigned __int128 Count;
  };

  // Every near combination at most Reach from the target, sorted by
  // distance then size order.
  std::vector<TMask> Within(int64_t Reach) {
    std::vector<TMask> out;
    // Below the target, then above it; never the target itself.
    const int64_t belowLo = CeilDiv(FTarget - Reach, FUnit);
    const int64_t belowHi = CeilDiv(FTarget, FUnit) - 1;
    const int64_t aboveLo = FloorDiv(FTarget, FUnit) + 1;
    const int64_t aboveHi = FloorDiv(FTarget + Reach, FUnit);
    for (auto [lo, hi] : {std::pair{belowLo, belowHi}, std::pair{aboveLo, aboveHi}}) {
      // Only where the counts found some.
      bool any = false;
      for (const TSum& s : FSums) any = any || (s.Sum >= lo && s.Sum <= hi);
      if (!any) continue;
      const std::vector<TMask> found = FMethod.ListWithin(lo, hi);
      out.insert(out.end(), found.begin(), found.end());
    }
    std::vector<std::pair<int64_t, TMask>> keyed;
    keyed.reserve(out.size());
    for (TMask m : out) keyed.push_back({Distance(MaskSum(FValues, m)), m});
    std::sort(keyed.begin(), keyed.end(), [](const auto& A, const auto& B) {
      return A.first != B.first ? A.first < B.first : SizeOrderLess(A.second, B.second);
    });
    out.clear();
    for (const auto& k : keyed) out.push_back(k.second);
    FClock.Step(1.0);
    return out;
  }

  TSubsetMethod& FMethod;
  const std::vector<int64_t>& FValues;
  int64_t FUnit;
  int64_t FTarget;
  TSearchClock& FClock;
  std::vector<TSum> FSums;  // by distance, then sum
};

// What one listed combination of Size amounts takes: its mask while it is
// found, then its positions in the result, in a block of the heap.
double ListedBytes(int Size) {
  constexpr double HeapBlock = 16;  // the allocator's header and rounding
  const double positions =
      std::ceil(
          (static_cast<double>(static_cast<std::size_t>(Size) * sizeof(int)) + HeapBlock / 2) /
          HeapBlock) *
      HeapBlock;
  return sizeof(TMask) + sizeof(TCombination) + positions;
}

}  // namespace

std::size_t TLongSearch::MostListed(int Count, int MaxSize, int Sides) {
  const int size = std::clamp(MaxSize, 0, Count);
  // Every combination of at most size amounts out of Count.
  double every = 0, choose = 1;
  for (int k = 1; k <= size; ++k) {
    choose = choose * (Count - k + 1) / k;
    every += choose;
  }
  const double fits = std::floor(ListingBudget / std::max(Sides, 1) / ListedBytes(size));
  if (every <= fits) return std::numeric_limits<std::size_t>::max();
  return static_cast<std::size_t>(fits);
}

TLongSearch::TLongSearch(std::vector<std::string> Amounts, std::string Target,
                         TLongSearchOptions Options)
    : FAmounts(std::move(Amounts)),
      FTarget(std::move(Target)),
      FOptions(std::move(Options)),
      FExact(FAmounts, FTarget,
             FOptions.Tolerance ? std::optional<std::string_view>(*FOptions.Tolerance)
                                : std::nullopt) {}

TLongSearchResult TLongSearch::Run(const TProgress& Progress, std::stop_token Stop) {
  TLongSearchResult result;
  TSearchClock clock(Progress, FStop, std::move(Stop));
  const int n = static_cast<int>(FExact.Values().size());
  const int64_t target = FExact.Target();

  // Sums are counted in units of the values' common divisor: whole euros
  // written with cents need a hundredth of the room.
  int64_t unit = 0;
  for (int64_t v : FExact.Values()) unit = std::gcd(unit, std::abs(v));
  if (unit == 0) unit = 1;
  TSearchSetup setup;
  for (int64_t v : FExact.Values()) setup.Values.push_back(v / unit);
  setup.MaxSize = FOptions.MaxSize ? std::clamp(*FOptions.MaxSize, 0, n) : n;
  setup.SizeOrderBudget = FOptions.SizeOrderBudget;
  setup.MemoryBudget = MemoryBudget;
  // The near combinations share the target's Limit; the nearest sums come
  // only when nothing matches exactly, beside the near ones.
  const int sides = FOptions.Nearest ? (FOptions.Tolerance ? 3 : 2) : 1;
  const size_t most = MostListed(n, setup.MaxSize, sides);
  if (FOptions.Limit > most)
    throw ELongSearchRefused("Impossible de lister " + std::to_string(FOptions.Limit) +
                             " combinaisons : au plus " + std::to_string(most) +
                             " tiennent dans la mémoire permise pour cette liste.");
  const bool reachable = target % unit == 0;
  const int64_t sum = FloorDiv(target, unit);

  const std::size_t sortAllUpTo = setup.SortAllUpTo;
  const std::vector<int64_t> reduced = setup.Values;
  const int64_t sumLeast =
      std::accumulate(reduced.begin(), reduced.end(), int64_t{0},
                      [](int64_t A, int64_t V) { return A + std::min(V, int64_t{0}); });
  const int64_t sumMost =
      std::accumulate(reduced.begin(), reduced.end(), int64_t{0},
                      [](int64_t A, int64_t V) { return A + std::max(V, int64_t{0}); });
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
    // Shares of the run: the exact sum, the near ones, the nearest sums.
    const bool near = FOptions.Tolerance.has_value();
    const double exactShare = near ? (FOptions.Nearest ? 0.3 : 0.4) : FOptions.Nearest ? 0.4 : 1.0;
    const double nearShare = near ? (FOptions.Nearest ? 0.4 : 0.6) : 0.0;
    const double nearestStart = exactShare + nearShare;
    const double nearestStep = (1.0 - nearestStart) / 3;
    clock.Phase(0.0, exactShare);
    const TSolved exact = reachable ? method->Solve(sum, FOptions.Limit) : TSolved{};
    result.Exact = matches(exact, target);
    if (near) {
      result.NearSearched = true;
      const int64_t tolerance = FExact.Tolerance();
      const int64_t lo = std::max(sumLeast, CeilDiv(target - tolerance, unit));
      const int64_t hi = std::min(sumMost, FloorDiv(target + tolerance, unit));
      if (lo <= hi) {
        if (static_cast<double>(hi - lo + 1) * 16.0 > MemoryBudget / 4)
          throw ELongSearchRefused(
              "La liste est trop longue pour une recherche exhaustive : l'écart toléré couvre "
              "trop de sommes pour la mémoire permise.");
        TNearSearch nearSearch(*method, reduced, unit, target, clock);
        clock.Phase(exactShare, exactShare + nearShare / 2);
        result.NearCount = Wide(nearSearch.Count(lo, hi));
        clock.Phase(exactShare + nearShare / 2, nearestStart);
        const std::size_t listed = result.Exact.Matches.size();
        const std::vector<TMask> found = nearSearch.List(
            FOptions.Limit - std::min(FOptions.Limit, listed), sortAllUpTo, result.NearOrder);
        for (TMask m : found) {
          const int64_t s = MaskSum(reduced, m) * unit;
          result.Near.push_back({MaskPositions(m), FExact.Text(s), FExact.Text(s - target)});
        }
      }
    }
    if (exact.Count == 0 && FOptions.Nearest) {
      result.NearestSearched = true;
      clock.Phase(nearestStart, nearestStart + nearestStep);
      const TNearestSums nearest = method->Nearest(reachable ? sum - 1 : sum, sum + 1);
      if (nearest.Below) {
        clock.Phase(nearestStart + nearestStep, nearestStart + 2 * nearestStep);
        result.Below =
            matches(method->Solve(*nearest.Below, FOptions.Limit), *nearest.Below * unit);
      }
      if (nearest.Above) {
        clock.Phase(nearestStart + 2 * nearestStep, 1.0);
        result.Above =
            matches(method->Solve(*nearest.Above, FOptions.Limit), *nearest.Above * unit);
      }
    }
    clock.Finish();
  } catch (const TSearchStopped&) {
    result.Stopped = true;
  }
  return result;
}

}  // namespace tallivo
