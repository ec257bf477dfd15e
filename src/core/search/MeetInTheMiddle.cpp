// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/MeetInTheMiddle.h"

#include <algorithm>

#include "search/BoundOracle.h"
#include "search/LongSearchResult.h"
#include "search/OrderedListing.h"

namespace tallivo {

namespace {

// Finds the combinations of a long list that make a sum, fall within a range or come nearest to
// two bounds, working from the subset sums of the list's two halves. Build fills FLeft and FRight
// for one window of sums; the walks then pair each left size with each right size that fits and
// move through the sorted sums in step. Each search calls Build before it reads the halves, and so
// replaces those of the search before. Solve counts the matches by size first and lets the counts
// choose how they are listed.
const char* const TooLong =
    "La liste est trop longue pour une recherche exhaustive : chaque moitié de la liste donne "
    "trop de sommes partielles pour la mémoire permise.";

// Calls Visit(i, j) for each pair with A[i] + B[j] == Sum; both ascending.
template <typename TVisit>
void ForEachPair(const std::vector<int64_t>& A, const std::vector<int64_t>& B, int64_t Sum,
                 TVisit&& Visit) {
  // Starts at the smallest of A and the largest of B, so each step rules out one value: a sum too
  // small needs a larger A[i], one too large a smaller B[j - 1].
  size_t i = 0;
  size_t j = B.size();
  while (i < A.size() && j > 0) {
    const int64_t s = A[i] + B[j - 1];
    if (s < Sum) {
      ++i;
    } else if (s > Sum) {
      --j;
    } else {
      // Equal sums are taken as whole runs, and Visit gets the ranges [i, iEnd) and [jBegin, j),
      // in which every pairing matches. With A = {1, 3, 3}, B = {2, 2, 4} and Sum = 5 it is called
      // with (0, 1, 2, 3), then with (1, 3, 0, 2), which stands for four pairs.
      size_t iEnd = i;
      while (iEnd < A.size() && A[iEnd] == A[i]) ++iEnd;
      size_t jBegin = j - 1;
      while (jBegin > 0 && B[jBegin - 1] == B[j - 1]) --jBegin;
      if (!Visit(i, iEnd, jBegin, j)) return;
      i = iEnd;
      j = jBegin;
    }
  }
}

// Calls Visit(i, j0, j1) for each i with A[i] + B[j] within [Lo, Hi] for j
// in [j0, j1), not empty; both ascending.
template <typename TVisit>
void ForEachWithin(const std::vector<int64_t>& A, const std::vector<int64_t>& B, int64_t Lo,
                   int64_t Hi, TVisit&& Visit) {
  // As A[i] grows, both ends of B's range move down.
  size_t first = B.size(), end = B.size();
  // Neither end is reset between rows, so moving them costs at most one pass over B. With A = {1,
  // 4}, B = {2, 5, 7} and the range 6 to 8, row 0 gives [1, 3) and row 1 gives [0, 1).
  for (size_t i = 0; i < A.size(); ++i) {
    while (first > 0 && A[i] + B[first - 1] >= Lo) --first;
    while (end > 0 && A[i] + B[end - 1] > Hi) --end;
    if (first < end) Visit(i, first, end);
  }
}

// Sorted sums as their distinct values and how often each comes.
struct TRuns {
  // Parallel to Counts: Counts[k] is how often Values[k] occurs.
  std::vector<int64_t> Values;
  std::vector<uint64_t> Counts;
};

// Compares only with the last value stored, so Sums must be sorted. {3, 3, 7} gives the values {3,
// 7} with the counts {2, 1}.
TRuns Runs(const std::vector<int64_t>& Sums) {
  TRuns out;
  for (int64_t s : Sums) {
    if (out.Values.empty() || out.Values.back() != s) {
      out.Values.push_back(s);
      out.Counts.push_back(0);
    }
    ++out.Counts.back();
  }
  return out;
}

}  // namespace

// Splits the list as the constructor does, so that the estimate is for the same halves: 41 values
// give 20 and 21. A million entries with a split of 20 come to 1e6 * 30 * 1.5e-9 = 0.045 seconds.
TMeetInTheMiddle::TCost TMeetInTheMiddle::Estimate(const std::vector<int64_t>& Values, int,
                                                   int64_t Sum) {
  const int n = static_cast<int>(Values.size());
  const int split = n / 2;
  const TSumWindows windows(Values);
  const std::vector<int64_t> left(Values.begin(), Values.begin() + split);
  const std::vector<int64_t> right(Values.begin() + split, Values.end());
  const TSumWindow l = windows.Useful(0, split, Sum, Sum);
  const TSumWindow r = windows.Useful(split, n, Sum, Sum);
  TCost cost;
  // If either half has no useful sum, no pair can make Sum, and the cost stays zero.
  if (l.Empty() || r.Empty()) return cost;
  cost.Entries = THalfSums::Estimate(left, l.Lo, l.Hi) + THalfSums::Estimate(right, r.Lo, r.Hi);
  cost.Seconds = cost.Entries * (split + 10) * 1.5e-9;
  return cost;
}

// The cap holds for each half on its own. A budget with room for 2.5 million entries gives a cap
// of one million: two full halves and half a million entries to spare for merging.
std::size_t TMeetInTheMiddle::EntryCap(double MemoryBudget) {
  // Both halves kept, and one size of a half merged again while it builds.
  return static_cast<std::size_t>(MemoryBudget / (THalfSums::BytesPerEntry * 2.5));
}

// Setup is moved from first, so the later members must read FSetup, and FSetup must stay declared
// before them. The clock is kept by reference and has to outlive this object.
TMeetInTheMiddle::TMeetInTheMiddle(TSearchSetup Setup, TSearchClock& Clock)
    : FSetup(std::move(Setup)),
      FClock(Clock),
      FWindows(FSetup.Values),
      FSplit(static_cast<int>(FSetup.Values.size()) / 2),
      FLeftValues(FSetup.Values.begin(), FSetup.Values.begin() + FSplit),
      FRightValues(FSetup.Values.begin() + FSplit, FSetup.Values.end()) {}

// Bit j of Right stands for position FSplit + j. With FSplit = 3, Left = 0b101 and Right = 0b010
// give 0b010101. Right is widened before the shift, which could otherwise push its upper bits out
// of 32.
TMask TMeetInTheMiddle::Join(uint32_t Left, uint32_t Right) const {
  return TMask{Left} | (TMask{Right} << FSplit);
}

// The left half is built first because its smallest and largest sums narrow the window of the
// right one. For a target of 100 and left sums from 10 to 40, only right sums from 60 to 90 are of
// use.
void TMeetInTheMiddle::Build(int64_t Lo, int64_t Hi) {
  const int n = static_cast<int>(FSetup.Values.size());
  const size_t cap = EntryCap(FSetup.MemoryBudget);
  const TSumWindow l = FWindows.Useful(0, FSplit, Lo, Hi);
  {
    const auto part = FClock.Part(0.0, 0.5);
    if (!FLeft.Build(FLeftValues, FSetup.MaxSize, l.Lo, l.Hi, cap, FClock))
      throw ELongSearchRefused(TooLong);
  }
  // The right half need only complete the left sums actually found.
  const TSumWindow r = FWindows.Useful(FSplit, n, Lo, Hi);
  // Without left sums there is no least or greatest to subtract, so the right half gets the empty
  // window [1, 0].
  const bool none = FLeft.Entries() == 0;
  const int64_t lo = none ? 1 : std::max(r.Lo, Lo - FLeft.Most());
  const int64_t hi = none ? 0 : std::min(r.Hi, Hi - FLeft.Least());
  const auto part = FClock.Part(0.5, 1.0);
  if (!FRight.Build(FRightValues, FSetup.MaxSize, lo, hi, cap, FClock))
    throw ELongSearchRefused(TooLong);
}

// Element k counts the matches of k amounts, and element 0 stays zero. A run of 3 equal left sums
// against 4 equal right sums adds 12 at once; the cast comes before the product so that it is
// taken in 128 bits.
std::vector<unsigned __int128> TMeetInTheMiddle::CountBySize(int64_t Sum) {
  // Each size pair walked once.
  std::vector<unsigned __int128> bySize(static_cast<size_t>(FSetup.MaxSize) + 1, 0);
  for (int a = 0; a < FLeft.Sizes(); ++a) {
    for (int b = 0; b < FRight.Sizes() && a + b <= FSetup.MaxSize; ++b) {
      if (a + b == 0) continue;  // the empty combination
      ForEachPair(FLeft.Sums(a), FRight.Sums(b), Sum,
                  [&](size_t i0, size_t i1, size_t j0, size_t j1) {
                    bySize[static_cast<size_t>(a + b)] +=
                        static_cast<unsigned __int128>(i1 - i0) * (j1 - j0);
                    return true;
                  });
      FClock.Step(static_cast<double>(a) / FLeft.Sizes());
    }
  }
  return bySize;
}

// Count covers all matches within the size limit, whatever Limit is; Limit bounds only the masks
// returned. A Limit of 0 therefore asks for the count alone.
TSolved TMeetInTheMiddle::Solve(int64_t Sum, std::size_t Limit) {
  {
    const auto part = FClock.Part(0.0, 0.6);
    Build(Sum, Sum);
  }
  std::vector<unsigned __int128> bySize;
  {
    const auto part = FClock.Part(0.6, 0.7);
    bySize = CountBySize(Sum);
  }
  const auto part = FClock.Part(0.7, 1.0);
  TSolved out;
  const int maxSize = FSetup.MaxSize;
  for (auto c : bySize) out.Count += c;
  if (out.Count == 0 || Limit == 0) return out;

  // The sizes that hold the first Limit matches, and how many matches they hold.
  unsigned __int128 walked = 0;
  int lastSize = 0;
  // Whole sizes are added until Limit is covered. With 2, 5 and 40 matches of sizes 1, 2 and 3 and
  // a Limit of 6, the loop stops at lastSize = 2 with walked = 7.
  for (int k = 1; k <= maxSize && walked < Limit; ++k) {
    walked += bySize[static_cast<size_t>(k)];
    lastSize = k;
  }
  if (walked <= FSetup.WalkAllUpTo) {
    TFirstCombinations first(Limit);
    size_t offered = 0;
    // The pairs come by left size and by sum, not in listing order, so every match up to lastSize
    // is offered before the result is taken.
    for (int k = 1; k <= lastSize; ++k)
      for (int a = 0; a < FLeft.Sizes() && a <= k; ++a) {
        const int b = k - a;
        // Goes on rather than stopping: b shrinks as a grows, so a later a may still fit.
        if (b >= FRight.Sizes()) continue;
        const auto& leftMasks = FLeft.Masks(a);
        const auto& rightMasks = FRight.Masks(b);
        ForEachPair(FLeft.Sums(a), FRight.Sums(b), Sum,
                    [&](size_t i0, size_t i1, size_t j0, size_t j1) {
                      for (size_t i = i0; i < i1; ++i) {
                        for (size_t j = j0; j < j1; ++j)
                          first.Offer(Join(leftMasks[i], rightMasks[j]));
                        offered += j1 - j0;
                        // Turns to the clock after about 65536 offers, so that a long run of equal
                        // sums does not keep it waiting.
                        if (offered >= 0x10000) {
                          offered = 0;
                          FClock.Step(0.0);
                        }
                      }
                      return true;
                    });
      }
    out.Matches = first.Take();
    return out;
  }
  TBoundOracle oracle(FSetup.Values);
  TOrderedListing listing(FSetup.Values, Sum, maxSize, oracle, FClock);
  // Too many matches to walk: the listing searches the values themselves in size order, under a
  // time budget. The known count lets it stop once all matches are found.
  if (listing.BySize(Limit, out.Count, FClock.Now() + FSetup.SizeOrderBudget, out.Matches))
    return out;
  // Size order did not finish, and BySize has taken back its partial list. Order tells the caller
  // that the matches now come by position.
  out.Order = TMatchOrder::Positions;
  listing.ByPositions(Limit, out.Matches);
  return out;
}

// Looks for the greatest sum not above AtMost and the least sum not below AtLeast, one window at a
// time. The empty combination does not count as a sum.
TNearestSums TMeetInTheMiddle::Nearest(int64_t AtMost, int64_t AtLeast) {
  const int n = static_cast<int>(FSetup.Values.size());
  // Widens by sixteen each time: each window rebuilds both halves' sums.
  return NearestByWidening(
      FWindows.Least(0, n), FWindows.Most(0, n), AtMost, AtLeast, 16, [&](int64_t Lo, int64_t Hi) {
        Build(Lo, Hi);
        TNearestSums found;
        for (int a = 0; a < FLeft.Sizes(); ++a)
          for (int b = 0; b < FRight.Sizes() && a + b <= FSetup.MaxSize; ++b) {
            if (a + b == 0) continue;
            const auto& leftSums = FLeft.Sums(a);
            const auto& rightSums = FRight.Sums(b);
            // For leftSums ascending, the best partner below moves down and the
            // best partner above moves down too.
            size_t below = rightSums.size(), above = rightSums.size();
            // With left sums {1, 4}, right sums {2, 5, 7}, AtMost = 8 and AtLeast = 9, the first
            // row gives Below = 1 + 7 = 8 and the second Above = 4 + 5 = 9, given a window that
            // holds both.
            for (size_t i = 0; i < leftSums.size(); ++i) {
              while (below > 0 && leftSums[i] + rightSums[below - 1] > AtMost) --below;
              // A sum outside [Lo, Hi] is passed over: the halves were built for this window only,
              // so a nearer sum beyond it could be absent from them.
              if (below > 0 && leftSums[i] + rightSums[below - 1] >= Lo &&
                  (!found.Below || leftSums[i] + rightSums[below - 1] > *found.Below))
                found.Below = leftSums[i] + rightSums[below - 1];
              while (above > 0 && leftSums[i] + rightSums[above - 1] >= AtLeast) --above;
              if (above < rightSums.size() && leftSums[i] + rightSums[above] <= Hi &&
                  (!found.Above || leftSums[i] + rightSums[above] < *found.Above))
                found.Above = leftSums[i] + rightSums[above];
            }
            FClock.Step(0.0);
          }
        return found;
      });
}

// Element k counts the combinations whose sum is Lo + k: for Lo = 100, a sum of 103 goes to
// element 3. The array spans the whole window, so its memory grows with Hi - Lo, and Lo must not
// exceed Hi.
std::vector<unsigned __int128> TMeetInTheMiddle::CountWithin(int64_t Lo, int64_t Hi) {
  {
    const auto part = FClock.Part(0.0, 0.6);
    Build(Lo, Hi);
  }
  const auto part = FClock.Part(0.6, 1.0);
  std::vector<unsigned __int128> out(static_cast<size_t>(Hi - Lo + 1), 0);
  for (int a = 0; a < FLeft.Sizes(); ++a) {
    for (int b = 0; b < FRight.Sizes() && a + b <= FSetup.MaxSize; ++b) {
      if (a + b == 0) continue;  // the empty combination
      // Repeated sums are folded first, so a pair of distinct values costs one step however many
      // combinations share it; the product of their counts restores the number.
      const TRuns left = Runs(FLeft.Sums(a));
      const TRuns right = Runs(FRight.Sums(b));
      size_t visited = 0;
      ForEachWithin(left.Values, right.Values, Lo, Hi, [&](size_t i, size_t j0, size_t j1) {
        for (size_t j = j0; j < j1; ++j)
          out[static_cast<size_t>(left.Values[i] + right.Values[j] - Lo)] +=
              static_cast<unsigned __int128>(left.Counts[i]) * right.Counts[j];
        visited += j1 - j0;
        if (visited >= 0x10000) {
          visited = 0;
          FClock.Step(static_cast<double>(a) / FLeft.Sizes());
        }
      });
      FClock.Step(static_cast<double>(a) / FLeft.Sizes());
    }
  }
  return out;
}

// Returns one mask per match, grouped by left size, then right size, then left sum, which is not
// size order. Masks(a)[i] must belong to Sums(a)[i] for Join to give the right combination.
std::vector<TMask> TMeetInTheMiddle::ListWithin(int64_t Lo, int64_t Hi) {
  {
    const auto part = FClock.Part(0.0, 0.6);
    Build(Lo, Hi);
  }
  const auto part = FClock.Part(0.6, 1.0);
  std::vector<TMask> out;
  for (int a = 0; a < FLeft.Sizes(); ++a) {
    for (int b = 0; b < FRight.Sizes() && a + b <= FSetup.MaxSize; ++b) {
      if (a + b == 0) continue;
      const auto& leftMasks = FLeft.Masks(a);
      const auto& rightMasks = FRight.Masks(b);
      ForEachWithin(FLeft.Sums(a), FRight.Sums(b), Lo, Hi, [&](size_t i, size_t j0, size_t j1) {
        for (size_t j = j0; j < j1; ++j) out.push_back(Join(leftMasks[i], rightMasks[j]));
        FClock.Step(0.0);
      });
      FClock.Step(static_cast<double>(a) / FLeft.Sizes());
    }
  }
  return out;
}

}  // namespace tallivo
