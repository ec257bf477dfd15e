// SPDX-License-Identifier: GPL-3.0-or-later
#include "lettering/AutoLettering.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <unordered_map>

#include "lettering/AutoLineValues.h"
#include "lettering/AutoReferences.h"

namespace tallivo {

namespace {

// Solutions kept per pivot; one more means the pivot and its candidates are
// contested (two groups at least), which is all the sure rule needs.
constexpr std::size_t SolutionCap = 64;

struct TPivotState {
  bool Done = false;      // solutions computed for the present open lines
  bool Cut = false;       // the count stopped at the budget: uncounted
  bool Overflow = false;  // more than SolutionCap groups
  // The pivot's window: positions [WindowFirst, WindowLast) of the other
  // sign's lines by date (only the open ones count).
  std::size_t WindowFirst = 0, WindowLast = 0;
  std::vector<std::vector<std::size_t>> Solutions;  // members other than the pivot, ascending
};

class TSolver {
 public:
  TSolver(const TAutoValues& Values, const TAutoOptions& Options, TAutoControl* Control,
          const std::atomic<bool>* OuterStop)
      : FValues(Values),
        FOptions(Options),
        FControl(Control),
        FOuterStop(OuterStop),
        FOpen(Values.Amounts.size(), 1),
        FRunLeft(Options.RunBudget) {
    const std::size_t n = Values.Amounts.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (Values.Amounts[i] > 0) FPositive.push_back(i);
      if (Values.Amounts[i] < 0) FNegative.push_back(i);
    }
    const auto byDate = [&](std::size_t A, std::size_t B) {
      return Values.Days[A] != Values.Days[B] ? Values.Days[A] < Values.Days[B] : A < B;
    };
    std::sort(FPositive.begin(), FPositive.end(), byDate);
    std::sort(FNegative.begin(), FNegative.end(), byDate);
    FPivots.resize(n);
    if (Values.Tolerance > 0) FNearPivots.resize(n);
  }

  TAutoResult Run() {
    TAutoResult result;
    References(result);
    Combinations(result);
    if (!result.Stopped) Review(result);
    Finish(result);
    return result;
  }

 private:
  bool Stopping() {
    if (FControl != nullptr && FControl->Stop.load(std::memory_order_relaxed)) FStopped = true;
    if (FOuterStop != nullptr && FOuterStop->load(std::memory_order_relaxed)) FStopped = true;
    return FStopped;
  }
  void Progress(double Share) {
    if (FControl == nullptr || !FControl->OnProgress) return;
    Share = std::clamp(Share, 0.0, 1.0);
    if (Share <= FLastProgress) return;
    FLastProgress = Share;
    FControl->OnProgress(Share);
  }

  void Take(TAutoResult& Result, std::vector<std::size_t> Members, bool Sure, TAutoRule Rule,
            std::size_t Competitors, bool Uncounted, int64_t Gap) {
    std::sort(Members.begin(), Members.end());
    for (std::size_t m : Members) FOpen[m] = 0;
    TAutoGroup group;
    group.Members = std::move(Members);
    group.Sure = Sure;
    group.Rule = Rule;
    group.Competitors = Competitors;
    group.Uncounted = Uncounted;
    group.Gap = AutoAmountText(Gap, FValues.Scale);
    Result.Groups.push_back(std::move(group));
  }

  // Rule 1.
  void References(TAutoResult& Result) {
    for (const auto& set : ReferenceSets(FValues.PieceRefs, FValues.Labels)) {
      int64_t sum = 0;
      bool anyNonZero = false;
      for (std::size_t m : set) {
        sum += FValues.Amounts[m];
        anyNonZero = anyNonZero || FValues.Amounts[m] != 0;
      }
      if (sum == 0 && anyNonZero) {
        Take(Result, set, true, TAutoRule::Reference, 0, false, 0);
      } else if (FValues.Tolerance > 0 && sum != 0 && std::abs(sum) <= FValues.Tolerance &&
                 BothSigns(set)) {
        FNearReferences.push_back(set);
      }
    }
    std::sort(FNearReferences.begin(), FNearReferences.end());
  }

  bool BothSigns(const std::vector<std::size_t>& Set) const {
    const auto debit = [&](std::size_t M) { return FValues.Amounts[M] > 0; };
    const auto credit = [&](std::size_t M) { return FValues.Amounts[M] < 0; };
    return std::any_of(Set.begin(), Set.end(), debit) &&
           std::any_of(Set.begin(), Set.end(), credit);
  }

  const std::vector<std::size_t>& OtherSide(std::size_t Pivot) const {
    return FValues.Amounts[Pivot] > 0 ? FNegative : FPositive;
  }

  // The pivot's window among the other sign's lines by date: within Days of
  // its date, or all of them without dates.
  void Window(std::size_t Pivot, TPivotState& State) const {
    const auto& other = OtherSide(Pivot);
    State.WindowFirst = 0;
    State.WindowLast = other.size();
    if (!FValues.HasDates) return;
    const int32_t day = FValues.Days[Pivot];
    const int64_t first = int64_t{day} - FOptions.Days, last = int64_t{day} + FOptions.Days;
    const auto before = [&](std::size_t J, int64_t D) { return FValues.Days[J] < D; };
    const auto upTo = [&](int64_t D, std::size_t J) { return D < FValues.Days[J]; };
    State.WindowFirst = static_cast<std::size_t>(
        std::lower_bound(other.begin(), other.end(), first, before) - other.begin());
    State.WindowLast = static_cast<std::size_t>(
        std::upper_bound(other.begin(), other.end(), last, upTo) - other.begin());
  }

  // Counts the groups of one pivot whose sum's magnitude lies in [Low, High]
  // (the others' magnitudes against the pivot's), leaving out a sum of
  // exactly Skip (the exact groups, when counting near ones). Pairs are
  // kept on the positive pivot's side only, so that each group is counted
  // once.
  void Count(std::size_t Pivot, TPivotState& State, int64_t Low, int64_t High, int64_t Skip) {
    State = TPivotState{};
    State.Done = true;
    Window(Pivot, State);
    std::vector<std::size_t> order;
    const auto& other = OtherSide(Pivot);
    for (std::size_t k = State.WindowFirst; k < State.WindowLast; ++k)
      if (FOpen[other[k]]) order.push_back(other[k]);
    const std::size_t n = order.size();
    uint64_t budget = std::min(FOptions.PivotBudget, FRunLeft);
    const auto spend = [&](uint64_t Steps) {
      if (Steps > budget) {
        budget = 0;
        return false;
      }
      budget -= Steps;
      return true;
    };
    const uint64_t start = budget;
    if (!spend(n + 1)) {
      State.Cut = true;
      FRunLeft -= std::min(FRunLeft, start);
      return;
    }
    std::vector<int64_t> values(n);
    std::sort(order.begin(), order.end(), [&](std::size_t A, std::size_t B) {
      const int64_t a = Magnitude(A), b = Magnitude(B);
      return a != b ? a > b : A < B;
    });
    for (std::size_t i = 0; i < n; ++i) values[i] = Magnitude(order[i]);
    std::vector<int64_t> prefix(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + values[i];

    const std::size_t slots = FOptions.MaxLines > 1 ? FOptions.MaxLines - 1 : 0;
    const bool pairsHere = FValues.Amounts[Pivot] > 0;
    std::vector<std::size_t> chosen;
    bool stop = false;
    const auto record = [&](std::size_t Extra, bool WithExtra) {
      std::vector<std::size_t> members;
      for (std::size_t p : chosen) members.push_back(order[p]);
      if (WithExtra) members.push_back(order[Extra]);
      if (members.size() == 1 && !pairsHere) return;
      if (State.Solutions.size() == SolutionCap) {
        State.Overflow = true;
        stop = true;
        return;
      }
      std::sort(members.begin(), members.end());
      State.Solutions.push_back(std::move(members));
    };
    // First position at or after From whose value is at most Most.
    const auto firstAtMost = [&](std::size_t From, int64_t Most) {
      return static_cast<std::size_t>(
          std::lower_bound(values.begin() + static_cast<std::ptrdiff_t>(From), values.end(), Most,
                           std::greater<int64_t>()) -
          values.begin());
    };
    // Dates of the group so far: every line within Days of every other.
    const bool dated = FValues.HasDates;
    const int64_t days = FOptions.Days;
    const auto fits = [&](std::size_t J, int32_t Lo, int32_t Hi) {
      const int32_t d = FValues.Days[order[J]];
      return !dated || (int64_t{std::max(Hi, d)} - std::min(Lo, d) <= days);
    };
    std::function<void(std::size_t, int64_t, int32_t, int32_t)> walk = [&](std::size_t From,
                                                                           int64_t Sum, int32_t Lo,
                                                                           int32_t Hi) {
      const std::size_t left = slots - chosen.size();
      if (left == 0 || stop) return;
      if (left == 1) {
        // The last member: every value in [Low - Sum, High - Sum].
        for (std::size_t j = firstAtMost(From, High - Sum); j < n && values[j] >= Low - Sum; ++j) {
          if (!spend(1)) {
            stop = State.Cut = true;
            return;
          }
          if (Sum + values[j] != Skip && fits(j, Lo, Hi)) record(j, true);
          if (stop) return;
        }
        return;
      }
      for (std::size_t j = firstAtMost(From, High - Sum); j < n; ++j) {
        if (!spend(1)) {
          stop = State.Cut = true;
          return;
        }
        // The largest sum still reachable from here falls short: so will
        // every later start, whose values are smaller.
        const std::size_t end = std::min(n, j + left);
        if (Sum + prefix[end] - prefix[j] < Low) return;
        if (!fits(j, Lo, Hi)) continue;
        const int64_t next = Sum + values[j];
        if (next >= Low && next != Skip) {
          record(j, true);
          if (stop) return;
        }
        if (next < High) {
          const int32_t d = FValues.Days[order[j]];
          chosen.push_back(j);
          walk(j + 1, next, std::min(Lo, d), std::max(Hi, d));
          chosen.pop_back();
          if (stop) return;
        }
      }
    };
    walk(0, 0, FValues.Days[Pivot], FValues.Days[Pivot]);
    FRunLeft -= std::min(FRunLeft, start - budget);
  }

  int64_t Magnitude(std::size_t I) const {
    const int64_t v = FValues.Amounts[I];
    return v < 0 ? -v : v;
  }

  void CountExact(std::size_t Pivot) {
    const int64_t target = Magnitude(Pivot);
    Count(Pivot, FPivots[Pivot], target, target, -1);
  }

  // With a tolerance, near groups compete too: a line in one is not alone.
  void CountNear(std::size_t Pivot, TPivotState& State) {
    const int64_t target = Magnitude(Pivot);
    Count(Pivot, State, std::max<int64_t>(1, target - FValues.Tolerance),
          target + FValues.Tolerance, target);
  }

  // Rule 2, repeated until it letters nothing more.
  void Combinations(TAutoResult& Result) {
    const std::size_t n = FValues.Amounts.size();
    std::vector<char> dirty(n, 1);
    std::size_t initial = 0;
    for (std::size_t i = 0; i < n; ++i) initial += FOpen[i] && FValues.Amounts[i] != 0;
    std::size_t counted = 0;
    bool firstRound = true;
    for (;;) {
      for (std::size_t i = 0; i < n; ++i) {
        if (!FOpen[i] || FValues.Amounts[i] == 0 || !dirty[i]) continue;
        if (Stopping()) return Stopped(Result);
        CountExact(i);
        if (!FNearPivots.empty()) CountNear(i, FNearPivots[i]);
        dirty[i] = 0;
        if (firstRound && initial > 0)
          Progress(0.9 * static_cast<double>(++counted) / static_cast<double>(initial));
      }
      firstRound = false;
      Cover();
      std::vector<std::size_t> lettered;
      for (std::size_t p = 0; p < n; ++p) {
        if (!FOpen[p] || FValues.Amounts[p] == 0) continue;
        const TPivotState& state = FPivots[p];
        for (const auto& solution : state.Solutions) {
          if (!Alone(p, solution)) continue;
          std::vector<std::size_t> members(solution);
          members.push_back(p);
          lettered.insert(lettered.end(), members.begin(), members.end());
          Take(Result, std::move(members), true, TAutoRule::Combination, 0, false, 0);
          break;
        }
      }
      if (lettered.empty()) return;
      MarkDirty(lettered, dirty);
    }
  }

  void Stopped(TAutoResult& Result) { Result.Stopped = true; }

  // How many counted groups hold each open line (2 meaning two or more), and
  // the lines near a cut count.
  void Cover() {
    const std::size_t n = FValues.Amounts.size();
    FCover.assign(n, 0);
    FUncertain.assign(n, 0);
    const auto bump = [&](std::size_t I) {
      if (FCover[I] < 2) ++FCover[I];
    };
    for (const auto* pivots : {&FPivots, &FNearPivots}) {
      if (pivots->empty()) continue;
      for (std::size_t p = 0; p < n; ++p) {
        if (!FOpen[p] || FValues.Amounts[p] == 0) continue;
        const TPivotState& state = (*pivots)[p];
        if (state.Cut || state.Overflow) {
          const auto& other = OtherSide(p);
          for (std::size_t k = state.WindowFirst; k < state.WindowLast; ++k)
            if (FOpen[other[k]]) (state.Cut ? FUncertain[other[k]] : FCover[other[k]]) = 2;
          (state.Cut ? FUncertain[p] : FCover[p]) = 2;
        }
        for (const auto& solution : state.Solutions) {
          bump(p);
          for (std::size_t m : solution) bump(m);
        }
      }
    }
  }

  bool Alone(std::size_t Pivot, const std::vector<std::size_t>& Solution) const {
    if (FCover[Pivot] != 1 || FUncertain[Pivot]) return false;
    return std::all_of(Solution.begin(), Solution.end(),
                       [&](std::size_t M) { return FCover[M] == 1 && !FUncertain[M]; });
  }

  // The pivots whose window held a line just lettered.
  void MarkDirty(std::vector<std::size_t> Lettered, std::vector<char>& Dirty) const {
    const std::size_t n = FValues.Amounts.size();
    if (!FValues.HasDates) {
      std::fill(Dirty.begin(), Dirty.end(), 1);
      return;
    }
    std::vector<int32_t> days;
    for (std::size_t i : Lettered) days.push_back(FValues.Days[i]);
    std::sort(days.begin(), days.end());
    for (std::size_t i = 0; i < n; ++i) {
      if (!FOpen[i]) continue;
      const int64_t day = FValues.Days[i];
      auto it = std::lower_bound(days.begin(), days.end(), day - FOptions.Days);
      if (it != days.end() && *it <= day + FOptions.Days) Dirty[i] = 1;
    }
  }

  struct TCandidate {
    std::vector<std::size_t> Members;  // pivot included, ascending
    int64_t Gap = 0;
    bool Uncounted = false;
    int32_t Spread = 0;
    int32_t First = 0;
    std::size_t Rivals = 0;  // other candidates sharing a line
    TAutoRule Rule = TAutoRule::Review;
  };

  TCandidate MakeCandidate(std::size_t Pivot, const std::vector<std::size_t>& Solution) const {
    std::vector<std::size_t> members(Solution);
    members.push_back(Pivot);
    return MakeCandidate(std::move(members));
  }

  TCandidate MakeCandidate(std::vector<std::size_t> Members) const {
    TCandidate c;
    c.Members = std::move(Members);
    std::sort(c.Members.begin(), c.Members.end());
    int32_t lo = std::numeric_limits<int32_t>::max(), hi = std::numeric_limits<int32_t>::min();
    for (std::size_t m : c.Members) {
      c.Gap += FValues.Amounts[m];
      lo = std::min(lo, FValues.Days[m]);
      hi = std::max(hi, FValues.Days[m]);
      c.Uncounted = c.Uncounted || FUncertain[m];
    }
    c.Spread = hi - lo;
    c.First = lo;
    return c;
  }

  // Picks disjoint groups among Candidates in the given order, with their
  // competitors among All.
  void Pick(TAutoResult& Result, std::vector<TCandidate>& Candidates,
            const std::vector<const TCandidate*>& All,
            const std::function<bool(const TCandidate&, const TCandidate&)>& Before) {
    const std::size_t n = FValues.Amounts.size();
    std::vector<std::vector<std::size_t>> holding(n);
    for (std::size_t g = 0; g < All.size(); ++g)
      for (std::size_t m : All[g]->Members) holding[m].push_back(g);
    std::vector<std::size_t> seen(All.size(), std::numeric_limits<std::size_t>::max());
    std::size_t stamp = 0;
    for (TCandidate& c : Candidates) {
      ++stamp;
      c.Rivals = 0;
      for (std::size_t m : c.Members)
        for (std::size_t g : holding[m])
          if (seen[g] != stamp && All[g]->Members != c.Members) {
            seen[g] = stamp;
            ++c.Rivals;
          }
    }
    std::sort(Candidates.begin(), Candidates.end(), Before);
    for (const TCandidate& c : Candidates) {
      if (!std::all_of(c.Members.begin(), c.Members.end(), [&](std::size_t M) { return FOpen[M]; }))
        continue;
      Take(Result, c.Members, false, c.Rule, c.Rivals, c.Uncounted, c.Gap);
    }
  }

  // Rule 3: exact groups, fewest lines then closest dates first; then near
  // ones: the reference sets within the tolerance first (the documents say
  // which lines belong together, whatever their number or dates), then
  // combinations by fewest lines, then smallest gap.
  void Review(TAutoResult& Result) {
    const std::size_t n = FValues.Amounts.size();
    Cover();
    std::vector<TCandidate> exact;
    for (std::size_t p = 0; p < n; ++p) {
      if (!FOpen[p] || FValues.Amounts[p] == 0) continue;
      for (const auto& solution : FPivots[p].Solutions) exact.push_back(MakeCandidate(p, solution));
    }
    const auto byDates = [](const TCandidate& A, const TCandidate& B) {
      if (A.Members.size() != B.Members.size()) return A.Members.size() < B.Members.size();
      if (A.Spread != B.Spread) return A.Spread < B.Spread;
      if (A.First != B.First) return A.First < B.First;
      return A.Members < B.Members;
    };
    std::vector<const TCandidate*> all;
    for (const auto& c : exact) all.push_back(&c);
    // Pick sorts its candidates: keep the pointers on a copy.
    std::vector<TCandidate> exactCopy(exact);
    Pick(Result, exactCopy, all, byDates);
    Progress(0.95);
    if (FValues.Tolerance <= 0 || Stopping()) return;

    std::vector<TCandidate> near;
    for (const auto& set : FNearReferences) {
      near.push_back(MakeCandidate(set));
      near.back().Rule = TAutoRule::Reference;
    }
    for (std::size_t p = 0; p < n; ++p) {
      if (!FOpen[p] || FValues.Amounts[p] == 0) continue;
      if (Stopping()) return Stopped(Result);
      TPivotState state;
      const int64_t target = Magnitude(p);
      Count(p, state, std::max<int64_t>(1, target - FValues.Tolerance), target + FValues.Tolerance,
            target);
      for (const auto& solution : state.Solutions) {
        TCandidate c = MakeCandidate(p, solution);
        // A reference set that is also a combination is one candidate.
        if (std::binary_search(FNearReferences.begin(), FNearReferences.end(), c.Members)) continue;
        c.Uncounted = c.Uncounted || state.Cut;
        near.push_back(std::move(c));
      }
    }
    std::vector<const TCandidate*> both(all);
    for (const auto& c : near) both.push_back(&c);
    std::vector<TCandidate> nearCopy(near);
    // References first; then fewest lines (chance sums within the tolerance
    // need more lines), smallest gap, closest dates.
    Pick(Result, nearCopy, both, [&](const TCandidate& A, const TCandidate& B) {
      const bool aReference = A.Rule == TAutoRule::Reference;
      const bool bReference = B.Rule == TAutoRule::Reference;
      if (aReference != bReference) return aReference;
      if (A.Members.size() != B.Members.size()) return A.Members.size() < B.Members.size();
      const int64_t a = A.Gap < 0 ? -A.Gap : A.Gap, b = B.Gap < 0 ? -B.Gap : B.Gap;
      if (a != b) return a < b;
      return byDates(A, B);
    });
  }

  void Finish(TAutoResult& Result) {
    Result.Stopped = Result.Stopped || FStopped;
    const auto key = [&](const TAutoGroup& G) {
      int32_t first = std::numeric_limits<int32_t>::max();
      for (std::size_t m : G.Members) first = std::min(first, FValues.Days[m]);
      return std::tuple(!G.Sure, first, G.Members.front());
    };
    std::stable_sort(Result.Groups.begin(), Result.Groups.end(),
                     [&](const TAutoGroup& A, const TAutoGroup& B) { return key(A) < key(B); });
    for (std::size_t i = 0; i < FOpen.size(); ++i)
      if (FOpen[i]) Result.Unmatched.push_back(i);
    Progress(1.0);
  }

  const TAutoValues& FValues;
  const TAutoOptions& FOptions;
  TAutoControl* FControl;
  const std::atomic<bool>* FOuterStop;
  std::vector<char> FOpen;
  std::vector<std::size_t> FPositive, FNegative;  // by date, then index
  std::vector<TPivotState> FPivots;
  std::vector<TPivotState> FNearPivots;  // with a tolerance only
  // Reference sets that balance within the tolerance, not exactly: proposed
  // to review after the exact groups.
  std::vector<std::vector<std::size_t>> FNearReferences;
  std::vector<unsigned char> FCover, FUncertain;
  uint64_t FRunLeft;
  bool FStopped = false;
  double FLastProgress = 0.0;
};

TAutoResult Solve(const std::vector<TAutoLine>& Lines, const TAutoOptions& Options,
                  TAutoControl* Control, const std::atomic<bool>* OuterStop) {
  const TAutoValues values = ReadAutoValues(Lines, Options.Tolerance);
  return TSolver(values, Options, Control, OuterStop).Run();
}

}  // namespace

TAutoResult LettrerAutomatiquement(const std::vector<TAutoLine>& Lines, const TAutoOptions& Options,
                                   TAutoControl* Control) {
  return Solve(Lines, Options, Control, nullptr);
}

std::vector<TAutoLine> AutoLinesOf(const TFecFile& File, std::size_t Account) {
  std::vector<TAutoLine> out;
  for (TFecEntry& entry : File.UnletteredEntries(Account))
    out.push_back(TAutoLine{entry.Line, std::move(entry.Amount), std::move(entry.Date),
                            std::move(entry.PieceRef), std::move(entry.Label)});
  return out;
}

std::vector<TAutoResult> LettrerComptes(const TFecFile& File,
                                        const std::vector<std::size_t>& Accounts,
                                        const TAutoOptions& Options, TAutoControl* Control,
                                        unsigned Threads) {
  const std::size_t count = Accounts.size();
  std::vector<TAutoResult> results(count);
  std::vector<std::exception_ptr> errors(count);
  std::vector<double> weight(count);
  double total = 0;
  for (std::size_t i = 0; i < count; ++i) {
    weight[i] = 1.0 + static_cast<double>(File.Accounts().at(Accounts[i]).UnletteredCount);
    total += weight[i];
  }
  // Largest accounts first, so that one long account does not start last.
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t A, std::size_t B) { return weight[A] > weight[B]; });
  std::atomic<std::size_t> next{0};
  std::mutex progressLock;
  double done = 0;
  const auto work = [&] {
    for (std::size_t k; (k = next.fetch_add(1)) < count;) {
      const std::size_t i = order[k];
      if (Control != nullptr && Control->Stop.load()) {
        results[i].Stopped = true;
        continue;
      }
      try {
        results[i] = Solve(AutoLinesOf(File, Accounts[i]), Options, nullptr,
                           Control != nullptr ? &Control->Stop : nullptr);
      } catch (...) {
        errors[i] = std::current_exception();
      }
      if (Control != nullptr) {
        std::lock_guard lock(progressLock);
        done += weight[i];
        if (Control->OnProgress) Control->OnProgress(total > 0 ? done / total : 1.0);
      }
    }
  };
  unsigned threads = Threads != 0 ? Threads : std::max(1u, std::thread::hardware_concurrency());
  threads = static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(count, 1)));
  {
    std::vector<std::jthread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
  }
  for (const auto& e : errors)
    if (e) std::rethrow_exception(e);
  return results;
}

}  // namespace tallivo
