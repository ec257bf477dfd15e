// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/ReachableSums.h"

#include <algorithm>
#include <limits>

#include "search/OrderedListing.h"
#include "search/SuffixTables.h"
#include "search/SumBitset.h"
#include "search/WindowListing.h"

namespace tallivo {

namespace {

constexpr double CellSeconds = 0.6e-9;

// Counts of the combinations of one half of the list (in 64 bits), or of the
// whole list (in 128), by sum (within a window that covers every step) and,
// when sized, by number of amounts.
template <typename TCell>
class TCountTable {
 public:
  // Sized: by number of amounts, Layers of them (sizes 0 to Layers - 1).
  TCountTable(TSumWindow Cover, bool Sized, int Layers, TSearchClock& Clock)
      : FLo(Cover.Lo), FWidth(Cover.Width()), FSized(Sized), FLayers(Layers) {
    Clock.Zeroed(FCells, static_cast<size_t>(FWidth) * static_cast<size_t>(Layers));
  }

  TCell* Layer(int K) {
    return FCells.data() + static_cast<size_t>(K) * static_cast<size_t>(FWidth);
  }
  TCell At(int K, int64_t Sum) const {
    const int64_t i = Sum - FLo;
    return i < 0 || i >= FWidth ? 0
                                : FCells[static_cast<size_t>(K) * static_cast<size_t>(FWidth) +
                                         static_cast<size_t>(i)];
  }
  int Layers() const { return FLayers; }

  // Adds Value to the combinations counted so far, for sums within Window
  // (which lies within the cover). Cells outside the windows of the steps so
  // far are never read for a sum within this one: a sum that can still reach
  // the target came from one that could.
  void Add(int64_t Value, TSumWindow Window, int Done, TSearchClock& Clock) {
    // Sums S of Window whose S - Value lies in the cover.
    const int64_t lo = std::max(Window.Lo, FLo + Value) - FLo;
    const int64_t hi = std::min(Window.Hi, FLo + FWidth - 1 + Value) - FLo;
    constexpr int64_t Chunk = int64_t{1} << 18;
    if (!FSized) {
      TCell* c = Layer(0);
      if (Value > 0) {
        for (int64_t top = hi; top >= lo; top -= Chunk) {
          const int64_t bottom = std::max(lo, top - Chunk + 1);
          for (int64_t s = top; s >= bottom; --s) c[s] += c[s - Value];
          Clock.Step(0.0);
        }
      } else {
        for (int64_t bottom = lo; bottom <= hi; bottom += Chunk) {
          const int64_t top = std::min(hi, bottom + Chunk - 1);
          for (int64_t s = bottom; s <= top; ++s) c[s] += c[s - Value];
          Clock.Step(0.0);
        }
      }
      return;
    }
    // By number of amounts: layer K takes layer K - 1 shifted, highest first
    // so that each reads the counts before this amount.
    for (int k = std::min(Done + 1, FLayers - 1); k >= 1; --k) {
      TCell* to = Layer(k);
      const TCell* from = Layer(k - 1);
      for (int64_t bottom = lo; bottom <= hi; bottom += Chunk) {
        const int64_t top = std::min(hi, bottom + Chunk - 1);
        for (int64_t s = bottom; s <= top; ++s) to[s] += from[s - Value];
        Clock.Step(0.0);
      }
    }
  }

 private:
  int64_t FLo;
  int64_t FWidth;
  bool FSized;
  int FLayers;
  std::vector<TCell> FCells;
};

struct THalfPlan {
  std::vector<TSumWindow> Steps;  // the window after each amount, the start first
  TSumWindow Cover;               // covers them all
  double Cells = 0;               // cells updated over the steps
};

// The windows of a half counted from its first position forwards (Forward)
// or from the end of the list backwards.
THalfPlan PlanHalf(const TSumWindows& Windows, int Count, int Split, bool Forward, int64_t Lo,
                   int64_t Hi) {
  THalfPlan plan;
  const int steps = Forward ? Split : Count - Split;
  for (int j = 0; j <= steps; ++j) {
    const TSumWindow w =
        Forward ? Windows.Useful(0, j, Lo, Hi) : Windows.Useful(Count - j, Count, Lo, Hi);
    plan.Steps.push_back(w);
    if (w.Empty()) continue;
    if (plan.Cover.Empty()) plan.Cover = w;
    plan.Cover.Lo = std::min(plan.Cover.Lo, w.Lo);
    plan.Cover.Hi = std::max(plan.Cover.Hi, w.Hi);
    plan.Cells += static_cast<double>(w.Width());
  }
  return plan;
}

int Layers(int MaxSize, int Amounts, bool Sized) {
  return Sized ? std::min(MaxSize, Amounts) + 1 : 1;
}

}  // namespace

TReachableSums::TCost TReachableSums::Estimate(const std::vector<int64_t>& Values, int MaxSize,
                                               int64_t Sum) {
  const TSumWindows windows(Values);
  const int n = static_cast<int>(Values.size());
  const int split = n / 2;
  const bool sized = MaxSize < n;
  const THalfPlan front = PlanHalf(windows, n, split, true, Sum, Sum);
  const THalfPlan back = PlanHalf(windows, n, split, false, Sum, Sum);
  const double frontLayers = Layers(MaxSize, split, sized);
  const double backLayers = Layers(MaxSize, n - split, sized);
  TCost cost;
  const double counts = 8.0 * (static_cast<double>(front.Cover.Width()) * frontLayers +
                               static_cast<double>(back.Cover.Width()) * backLayers);
  const double tables = TSuffixTables::AnySizeBytes(Values, Sum);
  cost.Bytes = std::max(counts, tables * 2);  // the count is freed before the tables are built
  cost.Seconds = CellSeconds * (front.Cells * frontLayers + back.Cells * backLayers) +
                 tables * 8 / 64 * 2e-9 * 4;
  return cost;
}

TReachableSums::TReachableSums(TSearchSetup Setup, TSearchClock& Clock)
    : FSetup(std::move(Setup)),
      FClock(Clock),
      FWindows(FSetup.Values),
      FSized(FSetup.MaxSize < static_cast<int>(FSetup.Values.size())) {}

unsigned __int128 TReachableSums::Count(int64_t Sum) {
  const auto& v = FSetup.Values;
  const int n = static_cast<int>(v.size());
  const int split = n / 2;
  const THalfPlan front = PlanHalf(FWindows, n, split, true, Sum, Sum);
  const THalfPlan back = PlanHalf(FWindows, n, split, false, Sum, Sum);
  for (const auto* plan : {&front, &back})
    for (const auto& w : plan->Steps)
      if (w.Empty()) return 0;

  const double total = front.Cells + back.Cells;
  double done = 0;
  auto count = [&](const THalfPlan& plan, bool forward, int amounts) {
    TCountTable<uint64_t> table(plan.Cover, FSized, Layers(FSetup.MaxSize, amounts, FSized),
                                FClock);
    table.Layer(0)[0 - plan.Cover.Lo] = 1;
    for (int j = 0; j < amounts; ++j) {
      const int64_t value = v[static_cast<size_t>(forward ? j : n - 1 - j)];
      const TSumWindow w = plan.Steps[static_cast<size_t>(j + 1)];
      table.Add(value, w, j, FClock);
      done += static_cast<double>(w.Width());
      FClock.Step(done / total);
    }
    return table;
  };
  TCountTable<uint64_t> a = count(front, true, split);
  TCountTable<uint64_t> b = count(back, false, n - split);

  // At most MaxSize amounts in all: a's K with b's up to MaxSize - K.
  if (FSized)
    for (int k = 1; k < b.Layers(); ++k) {
      uint64_t* to = b.Layer(k);
      const uint64_t* from = b.Layer(k - 1);
      for (int64_t s = 0, width = back.Cover.Width(); s < width; ++s) to[s] += from[s];
      FClock.Step(1.0);
    }
  unsigned __int128 result = 0;
  const TSumWindow meet = front.Steps.back();
  for (int64_t s = meet.Lo; s <= meet.Hi; ++s) {
    if ((s & 0xFFFF) == 0) FClock.Step(1.0);
    for (int k = 0; k < a.Layers(); ++k) {
      const uint64_t left = a.At(k, s);
      if (left == 0) continue;
      const int rest = FSized ? std::min(FSetup.MaxSize - k, b.Layers() - 1) : 0;
      if (rest < 0) break;
      result += static_cast<unsigned __int128>(left) * b.At(rest, Sum - s);
    }
  }
  if (Sum == 0) --result;  // the empty combination
  return result;
}

std::vector<TMask> TReachableSums::List(int64_t Sum, std::size_t Limit, unsigned __int128 Count,
                                        TMatchOrder& Order) {
  Order = TMatchOrder::Size;
  std::vector<TMask> out;
  if (Count == 0 || Limit == 0) return out;
  TSuffixTables tables(FSetup.Values, Sum, FSetup.MemoryBudget, FClock);
  TOrderedListing listing(FSetup.Values, Sum, FSetup.MaxSize, tables, FClock);
  if (Count <= std::max<unsigned __int128>(Limit, FSetup.SortAllUpTo)) {
    listing.ByPositions(std::numeric_limits<size_t>::max(), out);
    std::sort(out.begin(), out.end(), SizeOrderLess);
    if (out.size() > Limit) out.resize(Limit);
    return out;
  }
  if (listing.BySize(Limit, Count, FClock.Now() + FSetup.SizeOrderBudget, out)) return out;
  Order = TMatchOrder::Positions;
  listing.ByPositions(Limit, out);
  return out;
}

TSolved TReachableSums::Solve(int64_t Sum, std::size_t Limit) {
  TSolved out;
  {
    const auto part = FClock.Part(0.0, 0.4);
    out.Count = Count(Sum);
  }
  const auto part = FClock.Part(0.4, 1.0);
  out.Matches = List(Sum, Limit, out.Count, out.Order);
  return out;
}

TNearestSums TReachableSums::NearestWithin(int64_t Lo, int64_t Hi, int64_t AtMost,
                                           int64_t AtLeast) {
  const auto& v = FSetup.Values;
  const int n = static_cast<int>(v.size());
  const THalfPlan plan = PlanHalf(FWindows, n, n, true, Lo, Hi);
  TNearestSums out;
  if (plan.Cover.Empty() || FSetup.MaxSize == 0) return out;
  const int layers = FSized ? FSetup.MaxSize : 1;
  if (TSumBitset::BytesFor(plan.Cover.Lo, plan.Cover.Hi) * (layers + 1) > FSetup.MemoryBudget)
    throw ELongSearchRefused(
        "La liste est trop longue pour une recherche exhaustive : les sommes proches de la "
        "cible demandent plus de mémoire que permis.");
  // Sums of non-empty combinations: by number of amounts (layer K - 1 holds
  // K amounts) when sized, else in one set rebuilt for each amount.
  std::vector<TSumBitset> sets;
  for (int k = 0; k < layers; ++k) sets.emplace_back(plan.Cover.Lo, plan.Cover.Hi, FClock);
  TSumBitset next;
  if (!FSized) next = TSumBitset(plan.Cover.Lo, plan.Cover.Hi, FClock);
  for (int j = 0; j < n; ++j) {
    const int64_t value = v[static_cast<size_t>(j)];
    if (FSized) {
      for (int k = std::min(j, layers - 1); k >= 1; --k) {
        sets[static_cast<size_t>(k)].OrShifted(sets[static_cast<size_t>(k - 1)], value);
        FClock.Step(static_cast<double>(j) / n);
      }
      sets[0].Set(value);
    } else {
      next = sets[0];
      next.OrShifted(sets[0], value);
      next.Set(value);
      std::swap(next, sets[0]);
    }
    FClock.Step(static_cast<double>(j + 1) / n);
  }
  for (const auto& set : sets) {
    if (const auto below = set.LastAtMost(AtMost); below && *below >= Lo)
      if (!out.Below || *below > *out.Below) out.Below = below;
    if (const auto above = set.FirstAtLeast(AtLeast); above && *above <= Hi)
      if (!out.Above || *above < *out.Above) out.Above = above;
  }
  return out;
}

TNearestSums TReachableSums::Nearest(int64_t AtMost, int64_t AtLeast) {
  const int n = static_cast<int>(FSetup.Values.size());
  // Widens by four each time.
  return NearestByWidening(
      FWindows.Least(0, n), FWindows.Most(0, n), AtMost, AtLeast, 4,
      [&](int64_t Lo, int64_t Hi) { return NearestWithin(Lo, Hi, AtMost, AtLeast); });
}

std::vector<unsigned __int128> TReachableSums::CountWithin(int64_t Lo, int64_t Hi) {
  const auto& v = FSetup.Values;
  const int n = static_cast<int>(v.size());
  std::vector<unsigned __int128> out(static_cast<size_t>(Hi - Lo + 1), 0);
  // The whole list at once, in 128-bit counts: the halves' 64-bit counts would
  // have to meet at every sum of the window.
  const THalfPlan plan = PlanHalf(FWindows, n, n, true, Lo, Hi);
  for (const auto& w : plan.Steps)
    if (w.Empty()) return out;
  const int layers = Layers(FSetup.MaxSize, n, FSized);
  const double bytes = static_cast<double>(plan.Cover.Width()) * layers * 16.0;
  if (bytes > FSetup.MemoryBudget) {
    // Within memory, one sum at a time.
    for (int64_t s = Lo; s <= Hi; ++s) {
      const auto part =
          FClock.Part(static_cast<double>(s - Lo) / static_cast<double>(Hi - Lo + 1),
                      static_cast<double>(s - Lo + 1) / static_cast<double>(Hi - Lo + 1));
      out[static_cast<size_t>(s - Lo)] = Count(s);
    }
    return out;
  }
  TCountTable<unsigned __int128> table(plan.Cover, FSized, layers, FClock);
  table.Layer(0)[0 - plan.Cover.Lo] = 1;
  double done = 0;
  for (int j = 0; j < n; ++j) {
    const TSumWindow w = plan.Steps[static_cast<size_t>(j + 1)];
    table.Add(v[static_cast<size_t>(j)], w, j, FClock);
    done += static_cast<double>(w.Width());
    FClock.Step(done / plan.Cells);
  }
  for (int64_t s = Lo; s <= Hi; ++s) {
    unsigned __int128& count = out[static_cast<size_t>(s - Lo)];
    for (int k = FSized ? 1 : 0; k < layers; ++k) count += table.At(k, s);
    if (s == 0 && !FSized) --count;  // the empty combination
  }
  return out;
}

std::vector<TMask> TReachableSums::ListWithin(int64_t Lo, int64_t Hi) {
  TSuffixTables tables(FSetup.Values, Lo, Hi, FSetup.MemoryBudget, FClock);
  return ListAllWithin(FSetup.Values, Lo, Hi, FSetup.MaxSize, tables, FClock);
}

}  // namespace tallivo
