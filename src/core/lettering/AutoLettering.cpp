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
constexpr std::size_t SolutionCap = 256;
// Lines of one sign in an equal-amount cluster, at most: a few
// subscriptions' years, or a price many documents share.
constexpr std::size_t ClusterSide = 40;
// Other lines of one sign and one amount that a group with its twins takes
// in, at most.
constexpr std::size_t TwinsAtMost = 2;
// An account's unique pairs show its usual order (invoices, then payments)
// when at least ReversedPairsFrom of them follow it, ReversedPairsRatio times
// as many as go the other way.
constexpr std::size_t ReversedPairsFrom = 8;
constexpr std::size_t ReversedPairsRatio = 4;
// Open lines of whole tens on each side from which an account is crowded
// with round prices, and no group all of whole tens is sure there.
constexpr std::size_t RoundCrowd = 10;
// Competitors counted per group to review; past it the count shows the cap.
constexpr std::size_t RivalCap = 99;
// Steps between two looks at the stop flag.
constexpr uint64_t StopEvery = 4096;
constexpr std::size_t NoSet = std::numeric_limits<std::size_t>::max();

struct TPivotState {
  bool Done = false;      // solutions computed for the present open lines
  bool Cut = false;       // the count stopped at a budget: uncounted
  bool Overflow = false;  // more than SolutionCap groups
  // The pivot's window: positions [WindowFirst, WindowLast) of the other
  // sign's lines by date (only the open ones count).
  std::size_t WindowFirst = 0, WindowLast = 0;
  std::vector<std::vector<std::size_t>> Solutions;  // members other than the pivot, ascending
};

// What one count looks for around a pivot.
struct TCountShape {
  int64_t Low = 0, High = 0;  // the magnitude of the others' sum
  int64_t Skip = -1;          // a sum left out (the exact one, when counting near groups)
  std::size_t Slots = 0;      // lines besides the pivot
  bool KeepPairs = false;     // pairs on a negative pivot too (normally kept on the positive side)
  bool Store = true;          // charged to the store budget (kept past the count)
  int Days = 0;               // the date window of the count
};

std::string Grouped(std::size_t N) {
  std::string digits = std::to_string(N), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return out;
}

class TSolver {
 public:
  TSolver(const TAutoValues& Values, const TAutoOptions& Options, TAutoControl* Control,
          const std::atomic<bool>* OuterStop, const TAutoHistory& History)
      : FValues(Values),
        FOptions(Options),
        FHistory(History),
        FControl(Control),
        FOuterStop(OuterStop),
        FOpen(Values.Amounts.size(), 1),
        FLinkSet(Values.Amounts.size(), NoSet),
        FRunLeft(Options.RunBudget),
        FStoreLeft(Options.StoreBudget) {
    const std::size_t n = Values.Amounts.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (Values.Amounts[i] > 0) FPositive.push_back(i);
      if (Values.Amounts[i] < 0) FNegative.push_back(i);
      if (Values.Amounts[i] != 0) ++FAmountCount[Values.Amounts[i]];
    }
    const auto byDate = [&](std::size_t A, std::size_t B) {
      return Values.Days[A] != Values.Days[B] ? Values.Days[A] < Values.Days[B] : A < B;
    };
    std::sort(FPositive.begin(), FPositive.end(), byDate);
    std::sort(FNegative.begin(), FNegative.end(), byDate);
    std::size_t roundPositive = 0, roundNegative = 0, unitsPositive = 0, unitsNegative = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const int64_t a = Values.Amounts[i];
      if (a != 0 && Round(a)) ++(a > 0 ? roundPositive : roundNegative);
      if (a != 0 && WholeUnits(a)) ++(a > 0 ? unitsPositive : unitsNegative);
    }
    // The account's lines lettered already count too: lettering it changes
    // nothing to how crowded it is.
    FRoundCrowded = std::min(roundPositive + History.RoundPositive,
                             roundNegative + History.RoundNegative) >= RoundCrowd;
    FUnitsCrowded = std::min(unitsPositive + History.UnitsPositive,
                             unitsNegative + History.UnitsNegative) >= RoundCrowd;
    FPivots.resize(n);
  }

  TAutoResult Run() {
    TAutoResult result;
    const std::size_t n = FValues.Amounts.size();
    if (n > FOptions.MaxOpenLines) {
      result.GivenUp = "trop de lignes pour un lettrage sûr : " + Grouped(n) + " lignes ouvertes";
      for (std::size_t i = 0; i < n; ++i) result.Unmatched.push_back(i);
      Progress(1.0);
      return result;
    }
    References(result);
    Combinations(result);
    if (!Stopping()) Review(result);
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
  // Work outside the counts (covers, reviews), charged to the run budget.
  bool Spend(uint64_t Steps) {
    if (Steps > FRunLeft) {
      FRunLeft = 0;
      FBudgetOut = true;
      return false;
    }
    FRunLeft -= Steps;
    return !Stopping();
  }

  void Take(TAutoResult& Result, std::vector<std::size_t> Members, bool Sure, TAutoRule Rule,
            std::size_t Competitors, bool Uncounted, int64_t Gap, bool Acceptable = false) {
    std::sort(Members.begin(), Members.end());
    for (std::size_t m : Members) {
      FOpen[m] = 0;
      if (FValues.Amounts[m] != 0) --FAmountCount[FValues.Amounts[m]];
      // Equal amounts no longer whole break nothing.
      if (m < FEqualOf.size() && FEqualOf[m] != NoSet)
        for (std::size_t o : FEquals[FEqualOf[m]]) FEqualOf[o] = NoSet;
    }
    TAutoGroup group;
    group.Members = std::move(Members);
    group.Sure = Sure;
    group.Rule = Rule;
    group.Competitors = Competitors;
    group.Uncounted = Uncounted;
    group.Gap = AutoAmountText(Gap, FValues.Scale);
    group.Acceptable = Acceptable;
    Result.Groups.push_back(std::move(group));
  }

  // Rule 1. Sets that do not balance bind their lines (rule 2 d).
  void References(TAutoResult& Result) {
    const auto sets = ReferenceSets(FValues.PieceRefs, FValues.Labels, FValues.Journals);
    Spend(FValues.Amounts.size() + sets.size());
    for (const auto& set : sets) {
      int64_t sum = 0;
      bool anyNonZero = false;
      for (std::size_t m : set) {
        sum += FValues.Amounts[m];
        anyNonZero = anyNonZero || FValues.Amounts[m] != 0;
      }
      if (sum == 0 && anyNonZero) {
        Take(Result, set, true, TAutoRule::Reference, 0, false, 0);
        continue;
      }
      for (std::size_t m : set) FLinkSet[m] = FLinkMembers.size();
      FLinkMembers.push_back(set);
      if (FValues.Tolerance > 0 && sum != 0 && std::abs(sum) <= FValues.Tolerance && BothSigns(set))
        FNearReferences.push_back(set);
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
  const std::vector<std::size_t>& SameSide(std::size_t Pivot) const {
    return FValues.Amounts[Pivot] > 0 ? FPositive : FNegative;
  }

  // Positions [First, Last) of Side's lines (by date) within Days of Day
  // (the options' window unless told), or all of them without dates.
  std::pair<std::size_t, std::size_t> Around(const std::vector<std::size_t>& Side, int32_t Day,
                                             int Days = -1) const {
    if (!FValues.HasDates) return {0, Side.size()};
    if (Days < 0) Days = FOptions.Days;
    const int64_t first = int64_t{Day} - Days, last = int64_t{Day} + Days;
    const auto before = [&](std::size_t J, int64_t D) { return FValues.Days[J] < D; };
    const auto upTo = [&](int64_t D, std::size_t J) { return D < FValues.Days[J]; };
    return {static_cast<std::size_t>(std::lower_bound(Side.begin(), Side.end(), first, before) -
                                     Side.begin()),
            static_cast<std::size_t>(std::upper_bound(Side.begin(), Side.end(), last, upTo) -
                                     Side.begin())};
  }

  // The open lines of Side within Days of Pivot, largest magnitude first.
  std::vector<std::size_t> OpenAround(const std::vector<std::size_t>& Side, std::size_t Pivot,
                                      int Days = -1) const {
    const auto [first, last] = Around(Side, FValues.Days[Pivot], Days);
    std::vector<std::size_t> order;
    for (std::size_t k = first; k < last; ++k)
      if (FOpen[Side[k]] && Side[k] != Pivot) order.push_back(Side[k]);
    std::sort(order.begin(), order.end(), [&](std::size_t A, std::size_t B) {
      const int64_t a = Magnitude(A), b = Magnitude(B);
      return a != b ? a > b : A < B;
    });
    return order;
  }

  // Counts the groups of one pivot whose others' sum has a magnitude in
  // [Shape.Low, Shape.High], leaving out a sum of exactly Shape.Skip. Pairs are
  // kept on the positive pivot's side only (unless Shape.KeepPairs), so that
  // each group is counted once.
  void Count(std::size_t Pivot, TPivotState& State, const TCountShape& Shape) {
    if (Shape.Store)
      for (const auto& s : State.Solutions) FStoreLeft += s.size();
    State = TPivotState{};
    State.Done = true;
    uint64_t budget = std::min(FOptions.PivotBudget, FRunLeft);
    {
      // Gathering and ordering the window is paid for first: a window past
      // the budget is not even gathered.
      const auto [first, last] = Around(OtherSide(Pivot), FValues.Days[Pivot], Shape.Days);
      State.WindowFirst = first;
      State.WindowLast = last;
      const uint64_t gather = 2 * static_cast<uint64_t>(last - first) + 1;
      if (gather > budget) {
        State.Cut = true;
        FRunLeft -= std::min(FRunLeft, budget);
        if (FRunLeft == 0) FBudgetOut = true;
        return;
      }
      budget -= gather;
      FRunLeft -= gather;
    }
    const std::vector<std::size_t> order = OpenAround(OtherSide(Pivot), Pivot, Shape.Days);
    const std::size_t n = order.size();
    TSearchSteps steps{budget, budget};
    bool stop = false;
    const auto spend = [&](uint64_t Steps) { return SpendSearch(steps, Steps); };
    const auto charge = [&] { RunCharged(steps, false); };
    if (!spend(n + 1)) {
      State.Cut = true;
      charge();
      return;
    }
    std::vector<int64_t> values(n);
    for (std::size_t i = 0; i < n; ++i) values[i] = Magnitude(order[i]);
    std::vector<int64_t> prefix(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + values[i];

    const std::size_t slots = Shape.Slots;
    const bool pairsHere = Shape.KeepPairs || FValues.Amounts[Pivot] > 0;
    std::vector<std::size_t> chosen;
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
      if (Shape.Store) {
        if (FStoreLeft < members.size()) {
          FBudgetOut = true;
          State.Cut = stop = true;
          return;
        }
        FStoreLeft -= members.size();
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
    const int64_t days = Shape.Days;
    const auto fits = [&](std::size_t J, int32_t Lo, int32_t Hi) {
      const int32_t d = FValues.Days[order[J]];
      return !dated || (int64_t{std::max(Hi, d)} - std::min(Lo, d) <= days);
    };
    const int64_t low = Shape.Low, high = Shape.High, skip = Shape.Skip;
    std::function<void(std::size_t, int64_t, int32_t, int32_t)> walk = [&](std::size_t From,
                                                                           int64_t Sum, int32_t Lo,
                                                                           int32_t Hi) {
      const std::size_t left = slots - chosen.size();
      if (left == 0 || stop) return;
      if (left == 1) {
        // The last member: every value in [Low - Sum, High - Sum].
        for (std::size_t j = firstAtMost(From, high - Sum); j < n && values[j] >= low - Sum; ++j) {
          if (!spend(1)) {
            stop = State.Cut = true;
            return;
          }
          if (Sum + values[j] != skip && fits(j, Lo, Hi)) record(j, true);
          if (stop) return;
        }
        return;
      }
      for (std::size_t j = firstAtMost(From, high - Sum); j < n; ++j) {
        if (!spend(1)) {
          stop = State.Cut = true;
          return;
        }
        // The largest sum still reachable from here falls short: so will
        // every later start, whose values are smaller.
        const std::size_t end = std::min(n, j + left);
        if (Sum + prefix[end] - prefix[j] < low) return;
        if (!fits(j, Lo, Hi)) continue;
        const int64_t next = Sum + values[j];
        if (next >= low && next != skip) {
          record(j, true);
          if (stop) return;
        }
        if (next < high) {
          const int32_t d = FValues.Days[order[j]];
          chosen.push_back(j);
          walk(j + 1, next, std::min(Lo, d), std::max(Hi, d));
          chosen.pop_back();
          if (stop) return;
        }
      }
    };
    walk(0, 0, FValues.Days[Pivot], FValues.Days[Pivot]);
    charge();
  }

  int64_t Magnitude(std::size_t I) const {
    const int64_t v = FValues.Amounts[I];
    return v < 0 ? -v : v;
  }

  std::size_t Slots() const { return FOptions.MaxLines > 1 ? FOptions.MaxLines - 1 : 0; }

  // The groups that compete reach at least as far as the default options'
  // do, in lines and in days: a true group of six lines, or of ten weeks,
  // does not stop being one because the accountant asked for smaller
  // groups or a narrower window, and its lines must stay contested.
  std::size_t CompeteSlots() const {
    const TAutoOptions defaults;
    return std::max(Slots() + FOptions.ExtraLines, defaults.MaxLines - 1 + defaults.ExtraLines);
  }
  int CompeteDays() const { return std::max(FOptions.Days, TAutoOptions{}.Days); }
  // Lines of a settlement besides its two lines of one sign: MaxLines in
  // all, and at least the defaults' MaxLines, for the same reason. A
  // settlement only ever competes, so the wider reach proposes nothing.
  std::size_t SettlementSlots() const {
    const std::size_t lines = std::max(FOptions.MaxLines, TAutoOptions{}.MaxLines);
    return lines > 2 ? lines - 2 : 0;
  }

  // A counted group that may be proposed: MaxLines lines at most, within
  // Days; the others only compete.
  bool Proposable(const std::vector<std::size_t>& Members) const {
    if (Members.size() > FOptions.MaxLines) return false;
    return !FValues.HasDates || Spread(Members) <= FOptions.Days;
  }
  bool Proposable(std::size_t Pivot, const std::vector<std::size_t>& Solution) const {
    if (Solution.size() > Slots()) return false;
    std::vector<std::size_t> members(Solution);
    members.push_back(Pivot);
    return Proposable(members);
  }
  // A group alone in every count may pass MaxLines by the options'
  // ExtraLines, as it always could; never the lines that only the defaults'
  // reach adds, nor the window.
  bool AloneSure(std::size_t Pivot, const std::vector<std::size_t>& Solution) const {
    if (Solution.size() > Slots() + FOptions.ExtraLines) return false;
    std::vector<std::size_t> members(Solution);
    members.push_back(Pivot);
    return !FValues.HasDates || Spread(members) <= FOptions.Days;
  }
  int64_t Spread(const std::vector<std::size_t>& Members) const {
    int32_t lo = std::numeric_limits<int32_t>::max(), hi = std::numeric_limits<int32_t>::min();
    for (std::size_t m : Members) {
      lo = std::min(lo, FValues.Days[m]);
      hi = std::max(hi, FValues.Days[m]);
    }
    return int64_t{hi} - lo;
  }

  // Rule 2 f: three lines or more whose amounts are all whole tens (Round)
  // and whose sides interleave in time (not SidesApart), or any group all of
  // whole tens in an account crowded with them (RoundCrowded). Round prices
  // meet other round prices by chance far more often than amounts in cents
  // do, and a payment dated between the invoices it would settle adds no
  // evidence; in an account of many round lines, an open invoice of
  // 1 950,00 meets an unapplied payment of 1 950,00, and 260,00 and
  // 3 650,00 meet a payment of 3 910,00. Such a group is never sure.
  bool RoundByChance(const std::vector<std::size_t>& Members) const {
    const bool round = std::all_of(Members.begin(), Members.end(),
                                   [&](std::size_t M) { return Round(FValues.Amounts[M]); });
    return round && (FRoundCrowded || (Members.size() >= 3 && !SidesApart(Members)));
  }

  void CountExact(std::size_t Pivot) {
    const int64_t target = Magnitude(Pivot);
    Count(Pivot, FPivots[Pivot],
          TCountShape{target, target, -1, CompeteSlots(), false, true, CompeteDays()});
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
        if (Stopping()) return;
        CountExact(i);
        dirty[i] = 0;
        if (firstRound && initial > 0)
          Progress(0.8 * static_cast<double>(++counted) / static_cast<double>(initial));
      }
      firstRound = false;
      if (!Cover()) return;
      FindUniquePairs();
      const TLinesOf openOf = OpenLinesOf();
      const std::vector<std::vector<std::size_t>>& clusters = EqualAmountClusters(openOf);
      std::vector<std::size_t> lettered;
      const auto letter = [&](const std::vector<std::size_t>& Group) {
        lettered.insert(lettered.end(), Group.begin(), Group.end());
        Take(Result, Group, true, TAutoRule::Combination, 0, false, 0);
      };
      for (std::size_t p = 0; p < n; ++p) {
        if (!FOpen[p] || FValues.Amounts[p] == 0) continue;
        if (const std::size_t q = Partner(p); q != NoSet && FValues.Amounts[p] > 0 && FOpen[q] &&
                                              Anchored(FAnchors[FAnchorOf[p]], true)) {
          letter(FAnchors[FAnchorOf[p]]);
          continue;
        }
        const TPivotState& state = FPivots[p];
        std::vector<std::size_t> anchored;
        const auto anchoredOne = std::find_if(
            state.Solutions.begin(), state.Solutions.end(),
            [&](const auto& Solution) { return AnchoredGroup(p, Solution, anchored); });
        if (anchoredOne != state.Solutions.end()) {
          letter(anchored);
          if (Stopping() || FBudgetOut) return;
          continue;
        }
        for (const auto& solution : state.Solutions) {
          if (!Alone(p, solution)) continue;
          if (!AloneSure(p, solution) || !Provable(p, solution)) break;
          std::vector<std::size_t> members(solution);
          members.push_back(p);
          lettered.insert(lettered.end(), members.begin(), members.end());
          Take(Result, std::move(members), true, TAutoRule::Combination, 0, false, 0);
          break;
        }
        if (Stopping() || FBudgetOut) return;
      }
      // The document anchors (the unique pairs were decided above), the
      // equal amounts read as a whole, then the groups with their twins.
      for (const auto& anchor : FAnchors) {
        if (anchor.size() == 2 || !AllOpen(anchor)) continue;
        if (SidesApart(anchor) && Anchored(anchor, true)) letter(anchor);
        if (Stopping() || FBudgetOut) return;
      }
      for (const auto& cluster : clusters) {
        if (cluster.size() < 4 || !AllOpen(cluster)) continue;
        if (Anchored(cluster, true)) letter(cluster);
        if (Stopping() || FBudgetOut) return;
      }
      GroupsWithTwins(openOf, letter);
      if (Stopping() || FBudgetOut) return;
      if (lettered.empty()) return;
      MarkDirty(lettered, dirty);
    }
  }

  // How many counted groups hold each open line (2 meaning two or more), and
  // the lines near a cut count. False when the budget or a stop ended it.
  bool Cover() {
    const std::size_t n = FValues.Amounts.size();
    FCover.assign(n, 0);
    FUncertain.assign(n, 0);
    FCrowded.assign(n, 0);
    const auto bump = [&](std::size_t I) {
      if (FCover[I] < 2) ++FCover[I];
    };
    for (std::size_t p = 0; p < n; ++p) {
      if (!FOpen[p] || FValues.Amounts[p] == 0) continue;
      const TPivotState& state = FPivots[p];
      if (!Spend(1 + state.Solutions.size() * FOptions.MaxLines)) return false;
      if (state.Cut || state.Overflow) {
        // Only the lines no larger than the pivot can be among its others.
        const auto& other = OtherSide(p);
        for (std::size_t k = state.WindowFirst; k < state.WindowLast; ++k)
          if (FOpen[other[k]] && Magnitude(other[k]) <= Magnitude(p)) {
            (state.Cut ? FUncertain[other[k]] : FCover[other[k]]) = 2;
            FCrowded[other[k]] = 1;
          }
        (state.Cut ? FUncertain[p] : FCover[p]) = 2;
        FCrowded[p] = 1;
      }
      for (const auto& solution : state.Solutions) {
        bump(p);
        for (std::size_t m : solution) bump(m);
      }
    }
    return true;
  }

  // Whole tens of the currency (50,00, 1 200,00): the prices that many
  // documents share, so that two lines agreeing on one are no evidence.
  bool Round(int64_t Amount) const { return Amount % (10 * Unit()) == 0; }
  // One unit of the currency (1,00) in its smallest parts.
  int64_t Unit() const {
    int64_t unit = 1;
    for (int k = 0; k < FValues.Scale; ++k) unit *= 10;
    return unit;
  }

  // Whole units of the currency that are no whole tens (48,00, 1 217,00).
  bool WholeUnits(int64_t Amount) const { return Amount % Unit() == 0 && !Round(Amount); }
  // Whole units with fewer than four significant digits (48,00, 218,00):
  // in an account of prices in whole units, few enough values that an
  // invoice and an unrelated payment meet on one by chance.
  bool Coarse(int64_t Amount) const {
    if (!WholeUnits(Amount)) return false;
    int64_t m = Amount < 0 ? -Amount : Amount;
    while (m != 0 && m % 10 == 0) m /= 10;
    return m < 1000;
  }

  // A pair of equal amounts whose lines have no other line of their amount
  // anywhere in the account, within Days of each other, that are not Round
  // and that no reference set binds: the partner of each such line, NoSet
  // for the others.
  void FindUniquePairs() {
    const std::size_t n = FValues.Amounts.size();
    FAnchorOf.assign(n, NoSet);
    FAnchors.clear();
    std::unordered_map<int64_t, std::size_t> lineOf;
    for (std::size_t i = 0; i < n; ++i) {
      const int64_t a = FValues.Amounts[i];
      // A line its documents bind to others (rule 2 d) is read with them,
      // never as one line of a pair.
      if (!FOpen[i] || a == 0 || FLinkSet[i] != NoSet) continue;
      if (OpenCount(a) == 1 && !Round(a) && !(FUnitsCrowded && Coarse(a))) lineOf[a] = i;
    }
    // The pairs within Days, and how many of them have their positive line
    // dated first, or their negative line.
    std::vector<std::pair<std::size_t, std::size_t>> pairs;  // positive, negative
    std::size_t positiveFirst = 0, negativeFirst = 0;
    for (const auto& [amount, line] : lineOf) {
      if (amount < 0) continue;
      const auto other = lineOf.find(-amount);
      if (other == lineOf.end()) continue;
      const int64_t apart = int64_t{FValues.Days[line]} - FValues.Days[other->second];
      if (FValues.HasDates && std::abs(apart) > FOptions.Days) continue;
      pairs.emplace_back(line, other->second);
      positiveFirst += FValues.HasDates && apart < 0;
      negativeFirst += FValues.HasDates && apart > 0;
    }
    // Its pairs lettered already show it as well.
    for (const int32_t apart : FHistory.PairsApart) {
      if (FValues.HasDates && std::abs(int64_t{apart}) > FOptions.Days) continue;
      positiveFirst += apart < 0;
      negativeFirst += apart > 0;
    }
    // An account settles its documents one way: invoices, then payments.
    // When its pairs show that order clearly, a pair the other way round
    // (a payment ahead of the invoice it would settle, with no document to
    // say so) is no simple reading: it is left to review.
    const std::size_t pairsInOrder = std::max(positiveFirst, negativeFirst);
    const std::size_t pairsReversed = std::min(positiveFirst, negativeFirst);
    const bool usualOrder =
        pairsInOrder >= ReversedPairsFrom && pairsInOrder >= ReversedPairsRatio * pairsReversed;
    // Read once, on the account's first pairs: lettering them leaves fewer.
    if (!FOrderRead) FUsualOrder = !usualOrder ? 0 : positiveFirst > negativeFirst ? 1 : -1;
    FOrderRead = true;
    std::sort(pairs.begin(), pairs.end());
    for (const auto& [positive, negative] : pairs) {
      if (Reversed({positive, negative})) continue;
      AddAnchor({std::min(positive, negative), std::max(positive, negative)});
    }
    FindDocumentAnchors(lineOf);
  }

  // Two lines of opposite signs dated the other way round from the
  // account's usual order (FindUniquePairs).
  bool Reversed(const std::vector<std::size_t>& Pair) const {
    if (FUsualOrder == 0 || Pair.size() != 2) return false;
    const std::size_t positive = FValues.Amounts[Pair[0]] > 0 ? Pair[0] : Pair[1];
    const std::size_t negative = positive == Pair[0] ? Pair[1] : Pair[0];
    const int32_t p = FValues.Days[positive], n = FValues.Days[negative];
    return FUsualOrder > 0 ? n < p : p < n;
  }

  void AddAnchor(std::vector<std::size_t> Members) {
    for (std::size_t m : Members) FAnchorOf[m] = FAnchors.size();
    FAnchors.push_back(std::move(Members));
  }

  // A reference set that does not balance, whose remainder one line pays
  // exactly: that line's amount, and the amount the set lacks, no other
  // open line has (LineOf: the lines alone of their amount, not Round and
  // bound by no reference), nor another set lacks it; and the whole lies
  // within Days. The documents say the set's lines belong together and
  // what they lack; one line alone holds it: as simple a reading as a
  // unique pair, and an anchor like one.
  void FindDocumentAnchors(const std::unordered_map<int64_t, std::size_t>& LineOf) {
    std::unordered_map<int64_t, std::size_t> lacking;  // a set's sum, how many sets
    std::vector<int64_t> sums(FLinkMembers.size(), 0);
    std::vector<char> whole(FLinkMembers.size(), 0);
    for (std::size_t k = 0; k < FLinkMembers.size(); ++k) {
      const auto& set = FLinkMembers[k];
      Spend(set.size() + 1);
      whole[k] = AllOpen(set);
      if (!whole[k]) continue;
      for (std::size_t m : set) sums[k] += FValues.Amounts[m];
      if (sums[k] != 0) ++lacking[sums[k]];
    }
    for (std::size_t k = 0; k < FLinkMembers.size(); ++k) {
      const int64_t sum = sums[k];
      if (!whole[k] || sum == 0 || Round(sum) || lacking[sum] != 1) continue;
      const auto payer = LineOf.find(-sum);
      if (payer == LineOf.end() || FAnchorOf[payer->second] != NoSet) continue;
      if (OpenCount(sum) != 0) continue;
      std::vector<std::size_t> members(FLinkMembers[k]);
      members.push_back(payer->second);
      std::sort(members.begin(), members.end());
      if (FValues.HasDates && Spread(members) > FOptions.Days) continue;
      AddAnchor(std::move(members));
    }
  }

  // The open lines of each amount (not zero), in index order, read once a
  // round: the lines lettered later in the round stay listed, and its users
  // skip them (FOpen).
  using TLinesOf = std::unordered_map<int64_t, std::vector<std::size_t>>;
  TLinesOf OpenLinesOf() {
    const std::size_t n = FValues.Amounts.size();
    Spend(n + 1);
    TLinesOf out;
    for (std::size_t i = 0; i < n; ++i)
      if (FOpen[i] && FValues.Amounts[i] != 0) out[FValues.Amounts[i]].push_back(i);
    return out;
  }

  // Every open line of an amount and of its opposite, when there are as
  // many of each, one to ClusterSide, none bound by a reference set, and
  // the two sides taken in date order pair off within Days (PairOff: whole
  // tens only in the account's usual order, and so one line of each sign):
  // each line of one sign may be the partner of any of the other, but the
  // whole is a union of pairs whichever they are. Those of two lines of each sign or more are read
  // as a whole; all of them, one line of each sign too, are broken by a reading that takes some of
  // their lines and not a union of pairs (FEqualOf, Breaks). Ascending, each.
  const std::vector<std::vector<std::size_t>>& EqualAmountClusters(const TLinesOf& OpenOf) {
    FEquals.clear();
    for (const auto& [amount, positive] : OpenOf) {
      if (amount < 0 || positive.size() > ClusterSide) continue;
      const auto other = OpenOf.find(-amount);
      if (other == OpenOf.end() || !PairOff(positive, other->second)) continue;
      // One line of each sign the other way round is no simple reading.
      if (positive.size() == 1 && Reversed({positive.front(), other->second.front()})) continue;
      std::vector<std::size_t> cluster(positive);
      cluster.insert(cluster.end(), other->second.begin(), other->second.end());
      std::sort(cluster.begin(), cluster.end());
      FEquals.push_back(std::move(cluster));
    }
    std::sort(FEquals.begin(), FEquals.end());
    FEqualOf.assign(FValues.Amounts.size(), NoSet);
    for (std::size_t k = 0; k < FEquals.size(); ++k)
      for (std::size_t m : FEquals[k]) FEqualOf[m] = k;
    return FEquals;
  }

  // Lines of one amount (Positive) and of its opposite (Negative), as many
  // of each, none bound by a reference set, that taken in date order pair
  // off within Days. Of whole tens, a price many documents share, the
  // account must have a usual order and every pair follow it: an open
  // invoice and an unapplied payment of 3 290,00 meet by chance, the
  // payment as often ahead of the invoice as after it.
  bool PairOff(std::vector<std::size_t> Positive, std::vector<std::size_t> Negative) const {
    if (Positive.empty() || Positive.size() != Negative.size()) return false;
    const bool round = Round(FValues.Amounts[Positive.front()]);
    if (round && FUsualOrder == 0) return false;
    const auto bound = [&](std::size_t M) { return FLinkSet[M] != NoSet; };
    if (std::any_of(Positive.begin(), Positive.end(), bound) ||
        std::any_of(Negative.begin(), Negative.end(), bound))
      return false;
    if (!FValues.HasDates) return true;
    const auto byDate = [&](std::size_t A, std::size_t B) {
      return FValues.Days[A] != FValues.Days[B] ? FValues.Days[A] < FValues.Days[B] : A < B;
    };
    std::sort(Positive.begin(), Positive.end(), byDate);
    std::sort(Negative.begin(), Negative.end(), byDate);
    for (std::size_t k = 0; k < Positive.size(); ++k) {
      if (std::abs(int64_t{FValues.Days[Positive[k]]} - FValues.Days[Negative[k]]) > FOptions.Days)
        return false;
      if (round && Reversed({Positive[k], Negative[k]})) return false;
    }
    return true;
  }

  // A counted group of three lines or more around Pivot (within Days, up to
  // MaxLines + ExtraLines lines, its sides apart, its reference sets
  // inside, not round by chance) whose amounts other open lines share, with
  // those lines: for each of its amounts, every other open line of it and
  // of its opposite, as many of each sign and TwinsAtMost at most, not whole
  // tens, that pair off like equal amounts (PairOff). A credit note of 175,80
  // and a payment of 175,80 beside an invoice of 175,80: either may belong
  // to the group, but the whole is the group and a pair whichever it is.
  // False when the group has no such lines. Group: ascending.
  bool WithTwins(std::size_t Pivot, const std::vector<std::size_t>& Solution,
                 const TLinesOf& OpenOf, std::vector<std::size_t>& Group) const {
    if (Solution.size() < 2 || !AloneSure(Pivot, Solution) || !AllOpen(Solution)) return false;
    std::vector<std::size_t> members(Solution);
    members.push_back(Pivot);
    std::sort(members.begin(), members.end());
    if (NoTwin(members) || !SidesApart(members) || RoundByChance(members) || !LinksInside(members))
      return false;
    std::vector<int64_t> magnitudes;
    for (std::size_t m : members) magnitudes.push_back(Magnitude(m));
    std::sort(magnitudes.begin(), magnitudes.end());
    magnitudes.erase(std::unique(magnitudes.begin(), magnitudes.end()), magnitudes.end());
    Group = members;
    for (const int64_t magnitude : magnitudes) {
      // Too many lines of the amount to take in: none is looked at.
      const auto inside = static_cast<std::size_t>(
          std::count_if(members.begin(), members.end(),
                        [&](std::size_t M) { return Magnitude(M) == magnitude; }));
      if (OpenCount(magnitude) + OpenCount(-magnitude) > inside + 2 * TwinsAtMost) return false;
      std::vector<std::size_t> positive, negative;
      for (const int64_t amount : {magnitude, -magnitude}) {
        const auto it = OpenOf.find(amount);
        if (it == OpenOf.end()) continue;
        for (std::size_t l : it->second)
          if (FOpen[l] && !std::binary_search(members.begin(), members.end(), l))
            (amount > 0 ? positive : negative).push_back(l);
      }
      if (positive.empty() && negative.empty()) continue;
      if (positive.size() > TwinsAtMost || !PairOff(positive, negative)) return false;
      Group.insert(Group.end(), positive.begin(), positive.end());
      Group.insert(Group.end(), negative.begin(), negative.end());
    }
    std::sort(Group.begin(), Group.end());
    return true;
  }

  // Open lines of Amount.
  std::size_t OpenCount(int64_t Amount) const {
    const auto it = FAmountCount.find(Amount);
    return it == FAmountCount.end() ? 0 : it->second;
  }

  // Rule 2, the groups with their twins (WithTwins), each sure when no
  // plausible reading takes one of its lines with a line outside it, and
  // when Pivot's groups that have twins all give the same whole.
  void GroupsWithTwins(const TLinesOf& OpenOf,
                       const std::function<void(const std::vector<std::size_t>&)>& Letter) {
    const std::size_t n = FValues.Amounts.size();
    for (std::size_t p = 0; p < n; ++p) {
      if (!FOpen[p] || FValues.Amounts[p] == 0) continue;
      const uint64_t each = 2 * (CompeteSlots() + 1 + 2 * TwinsAtMost);
      if (!Spend(1 + FPivots[p].Solutions.size() * each)) return;
      std::vector<std::size_t> whole, group;
      bool alike = true;
      for (const auto& solution : FPivots[p].Solutions) {
        if (!WithTwins(p, solution, OpenOf, group)) continue;
        alike = alike && (whole.empty() || whole == group);
        whole = group;
      }
      if (whole.empty() || !alike || Breaks(whole, {})) continue;
      if (Anchored(whole, false)) Letter(whole);
      if (Stopping() || FBudgetOut) return;
    }
  }

  // The other line of I's unique pair, NoSet when I is in none.
  std::size_t Partner(std::size_t I) const {
    if (FAnchorOf[I] == NoSet) return NoSet;
    const auto& anchor = FAnchors[FAnchorOf[I]];
    if (anchor.size() != 2) return NoSet;  // a document anchor
    return anchor[0] == I ? anchor[1] : anchor[0];
  }

  bool AllOpen(const std::vector<std::size_t>& Members) const {
    return std::all_of(Members.begin(), Members.end(),
                       [&](std::size_t M) { return FOpen[M] != 0; });
  }

  // Rule 2, the readings anchored by the unique pairs: Group (ascending)
  // against every other reading that takes one of its lines with a line
  // outside it, each of which must be implausible: it breaks a unique pair
  // outside Group, or its sides interleave in time, or it splits a reference
  // set. Those readings are the counted groups holding a line of Group (the
  // larger ones included, seen from every pivot) and the settlements that
  // take one, counted only when their sides lie apart in time; a count cut
  // short, or past SolutionCap, makes Group contested. A reading inside
  // Group leaves the rest of Group balanced: lettering Group whole stays
  // right whichever of them is true.
  // Against the simplest readings (Simple: a unique pair, a document
  // anchor, equal amounts read as a whole) only a reading an accountant
  // would set up by hand competes (HandSized), or a larger counted group
  // whose pivot lies outside Group and makes nothing else in its window
  // (LoneCount): a payment of five invoices that is the payment's one
  // reading is as plausible as a pair one of its invoices happens to make.
  bool Anchored(const std::vector<std::size_t>& Group, bool Simple) {
    for (std::size_t m : Group)
      if (FUncertain[m] || FCrowded[m]) return false;
    if (!LinksInside(Group)) return false;
    // The lines a reading takes from Group balance: it is a reading inside
    // Group beside one outside it, and leaves the rest of Group balanced.
    const auto inside = [&](const std::vector<std::size_t>& Reading) {
      int64_t sum = 0;
      for (std::size_t m : Reading)
        if (std::binary_search(Group.begin(), Group.end(), m)) sum += FValues.Amounts[m];
      return sum == 0;
    };
    // A counted group competes when it breaks no unique pair, its sides lie
    // apart in time and it splits no reference set, whatever its size: a
    // payment of six invoices comes after them as a payment of two does.
    const auto plausibleAnySize = [&](const std::vector<std::size_t>& Reading) {
      return !inside(Reading) && !Breaks(Reading, Group) && SidesApart(Reading) &&
             LinksInside(Reading);
    };
    const auto plausibleGroup = [&](const std::vector<std::size_t>& Reading) {
      return (!Simple || HandSized(Reading)) && plausibleAnySize(Reading);
    };
    // A counted group (Solution around Pivot) that is still possible and
    // competes with Group.
    const auto competes = [&](std::size_t Pivot, const std::vector<std::size_t>& Solution) {
      if (!AllOpen(Solution)) return false;
      std::vector<std::size_t> group(Solution);
      group.push_back(Pivot);
      std::sort(group.begin(), group.end());
      const bool lone = !std::binary_search(Group.begin(), Group.end(), Pivot) && LoneCount(Pivot);
      return lone ? plausibleAnySize(group) : plausibleGroup(group);
    };
    // Whether a plausible reading takes Line with lines outside Group: its
    // own groups, the settlements that take it, and the counted groups
    // holding it seen from other pivots. A budget spent counts as one.
    const auto contested = [&](std::size_t Line) {
      if (!Spend(1 + FPivots[Line].Solutions.size())) return true;
      for (const auto& solution : FPivots[Line].Solutions)
        if (competes(Line, solution)) return true;
      // A settlement (apart in time, as SettlementApart seeks them) likewise.
      if (SettlementApart(Line, Group, plausibleGroup)) return true;
      const auto& other = OtherSide(Line);
      const auto [first, last] = Around(other, FValues.Days[Line], CompeteDays());
      if (!Spend(last - first + 1)) return true;
      for (std::size_t k = first; k < last; ++k) {
        const std::size_t q = other[k];
        if (!FOpen[q]) continue;
        // Each solution looked at is a step: every group of the account may
        // be looked at from each of its lines.
        if (!Spend(FPivots[q].Solutions.size())) return true;
        for (const auto& solution : FPivots[q].Solutions)
          if (std::binary_search(solution.begin(), solution.end(), Line) && competes(q, solution))
            return true;
      }
      return false;
    };
    return std::none_of(Group.begin(), Group.end(), contested);
  }

  // A group of three lines or more around Pivot, within Days and of hand
  // size (HandSized: a chance sum of six lines is found in any busy window,
  // whatever anchors its competitors), that the unique pairs and equal
  // amounts anchor: it breaks none of them, no other open line has one of
  // its amounts (rule 2 b), and Anchored holds. At most one of Pivot's
  // groups can be (each would break a unique pair that the other needs).
  bool AnchoredGroup(std::size_t Pivot, const std::vector<std::size_t>& Solution,
                     std::vector<std::size_t>& Members) {
    if (Solution.size() < 2 || !AloneSure(Pivot, Solution)) return false;
    if (!AllOpen(Solution)) return false;
    Members = Solution;
    Members.push_back(Pivot);
    std::sort(Members.begin(), Members.end());
    return SidesApart(Members) && HandSized(Members) && NoTwin(Members) &&
           !RoundByChance(Members) && !Breaks(Members, {}) && Anchored(Members, false);
  }

  bool Alone(std::size_t Pivot, const std::vector<std::size_t>& Solution) const {
    if (FCover[Pivot] != 1 || FUncertain[Pivot]) return false;
    return std::all_of(Solution.begin(), Solution.end(),
                       [&](std::size_t M) { return FCover[M] == 1 && !FUncertain[M]; });
  }

  // Rule 2 b: no open line outside the group has the amount of one of its
  // lines.
  bool NoTwin(const std::vector<std::size_t>& Members) const {
    for (std::size_t m : Members) {
      const int64_t a = FValues.Amounts[m];
      const auto inside = std::count_if(Members.begin(), Members.end(),
                                        [&](std::size_t O) { return FValues.Amounts[O] == a; });
      if (OpenCount(a) > static_cast<std::size_t>(inside)) return false;
    }
    return true;
  }

  // Pivot's count, neither cut short nor past SolutionCap, holds one group
  // whose lines are all open, the pairs a credit's count leaves to the
  // debits included: nothing else in its window makes its amount.
  bool LoneCount(std::size_t Pivot) {
    const TPivotState& state = FPivots[Pivot];
    if (state.Cut || state.Overflow) return false;
    std::size_t open = 0;
    for (const auto& solution : state.Solutions)
      if (AllOpen(solution) && ++open > 1) return false;
    if (FValues.Amounts[Pivot] < 0) {
      const auto& other = OtherSide(Pivot);
      // A budget spent counts as a lone count: the reading competes.
      if (!Spend(state.WindowLast - state.WindowFirst + 1)) return true;
      for (std::size_t k = state.WindowFirst; k < state.WindowLast; ++k)
        if (FOpen[other[k]] && FValues.Amounts[other[k]] == -FValues.Amounts[Pivot] && ++open > 1)
          return false;
    }
    return open == 1;
  }

  // A reading of at most the largest group's lines (MaxLines, and at least
  // the defaults' five), and no settlement of more than two lines against
  // two: what an accountant reads by hand beside a unique pair. Chance sums
  // of six lines, or of two lines against three, turn up in any busy
  // ten-week window; a true group that large seldom takes a line whose
  // amount is alone in the account and meets its opposite.
  bool HandSized(const std::vector<std::size_t>& Reading) const {
    if (Reading.size() > std::max(FOptions.MaxLines, TAutoOptions{}.MaxLines)) return false;
    const auto positive = static_cast<std::size_t>(std::count_if(
        Reading.begin(), Reading.end(), [&](std::size_t M) { return FValues.Amounts[M] > 0; }));
    return Reading.size() <= 4 || positive < 2 || Reading.size() - positive < 2;
  }

  // Rule 2 d: every reference set touched lies wholly inside.
  bool LinksInside(const std::vector<std::size_t>& Members) const {
    for (std::size_t m : Members) {
      const std::size_t set = FLinkSet[m];
      if (set == NoSet) continue;
      const auto inside = std::count_if(Members.begin(), Members.end(),
                                        [&](std::size_t O) { return FLinkSet[O] == set; });
      if (static_cast<std::size_t>(inside) != FLinkMembers[set].size()) return false;
    }
    return true;
  }

  // A reading's two sides do not interleave in time: the lines of one sign
  // all dated on or before every line of the other (invoices, then what
  // pays them; or a payment ahead of what it settles). Always true without
  // dates.
  bool SidesApart(const std::vector<std::size_t>& Reading) const {
    if (!FValues.HasDates) return true;
    int32_t posLo = std::numeric_limits<int32_t>::max(),
            posHi = std::numeric_limits<int32_t>::min();
    int32_t negLo = posLo, negHi = posHi;
    for (std::size_t m : Reading) {
      const int32_t d = FValues.Days[m];
      if (FValues.Amounts[m] > 0) {
        posLo = std::min(posLo, d);
        posHi = std::max(posHi, d);
      } else if (FValues.Amounts[m] < 0) {
        negLo = std::min(negLo, d);
        negHi = std::max(negHi, d);
      }
    }
    return posHi <= negLo || negHi <= posLo;
  }

  // The settlements of ManyToMany whose sides lie apart in time (SidesApart),
  // for at most three lines of the other side: each sought by its sums of
  // pairs rather than by walking every set of three, which a busy window does
  // not allow within the budget. Line's and Q's dates bound the other side's
  // lines from below (all on or after both) or from above (all on or before
  // both). True when one is found that Plausible accepts, or when the search
  // was cut short.
  bool SettlementApart(std::size_t Line, const std::vector<std::size_t>& Group,
                       const std::function<bool(const std::vector<std::size_t>&)>& Plausible) {
    const std::size_t slots = SettlementSlots();
    if (slots == 0) return false;
    if (slots > 3)
      return ManyToMany(Line, Group, [&](const std::vector<std::size_t>& Settlement) {
        return SidesApart(Settlement) && Plausible(Settlement);
      });
    if (!SpendSettlementWindows(Line)) return true;
    const std::vector<std::size_t> sames = OpenAround(SameSide(Line), Line, CompeteDays());
    if (sames.empty()) return false;
    const std::vector<std::size_t> others = OpenAround(OtherSide(Line), Line, CompeteDays());
    const int32_t day = FValues.Days[Line];
    const uint64_t budget = std::min(FOptions.PivotBudget, FRunLeft);
    TSearchSteps steps{budget, budget};
    const auto spend = [&](uint64_t Steps) { return SpendSearch(steps, Steps); };
    bool found = false, cut = false;
    std::vector<std::size_t> settlement;
    const auto judge = [&](std::size_t Q, std::initializer_list<std::size_t> Parts) {
      if (!spend(1)) {
        cut = true;
        return;
      }
      settlement.assign(Parts);
      settlement.push_back(Line);
      settlement.push_back(Q);
      std::sort(settlement.begin(), settlement.end());
      if (std::includes(settlement.begin(), settlement.end(), Group.begin(), Group.end())) return;
      found = Plausible(settlement);
    };
    // After: the other side's lines on or after Line; before: on or before.
    for (const bool after : {true, false}) {
      std::vector<std::size_t> side;
      for (std::size_t o : others)
        if (after ? FValues.Days[o] >= day : FValues.Days[o] <= day) side.push_back(o);
      const std::size_t n = side.size();
      if (n == 0) continue;
      // Sums of two lines of the side, each pair once (i < j).
      std::unordered_map<int64_t, std::vector<std::pair<uint32_t, uint32_t>>> pairs;
      if (slots >= 2)
        for (std::size_t i = 0; i < n; ++i) {
          if (!spend(n - i)) return RunCharged(steps, true);
          for (std::size_t j = i + 1; j < n; ++j)
            pairs[Magnitude(side[i]) + Magnitude(side[j])].emplace_back(static_cast<uint32_t>(i),
                                                                        static_cast<uint32_t>(j));
        }
      std::unordered_map<int64_t, std::vector<uint32_t>> singles;
      if (!spend(n)) return RunCharged(steps, true);
      for (std::size_t i = 0; i < n; ++i)
        singles[Magnitude(side[i])].push_back(static_cast<uint32_t>(i));
      for (std::size_t q : sames) {
        const int32_t dq = FValues.Days[q];
        // Every line of the other side on or after (before) both Line and Q.
        const auto fits = [&](std::size_t I) {
          return after ? FValues.Days[side[I]] >= dq : FValues.Days[side[I]] <= dq;
        };
        const int64_t target = Magnitude(Line) + Magnitude(q);
        if (!spend(3)) return RunCharged(steps, true);
        if (const auto it = singles.find(target); it != singles.end())
          for (uint32_t i : it->second) {
            if (fits(i)) judge(q, {side[i]});
            if (found || cut) return RunCharged(steps, found || cut);
          }
        if (slots < 2) continue;
        if (const auto it = pairs.find(target); it != pairs.end())
          for (const auto& [i, j] : it->second) {
            if (fits(i) && fits(j)) judge(q, {side[i], side[j]});
            if (found || cut) return RunCharged(steps, found || cut);
          }
        if (slots < 3) continue;
        for (std::size_t l = 0; l < n; ++l) {
          if (!spend(1)) return RunCharged(steps, true);
          if (!fits(l)) continue;
          const auto it = pairs.find(target - Magnitude(side[l]));
          if (it == pairs.end()) continue;
          for (const auto& [i, j] : it->second) {
            if (i <= l || !fits(i) || !fits(j)) continue;
            judge(q, {side[l], side[i], side[j]});
            if (found || cut) return RunCharged(steps, found || cut);
          }
        }
      }
    }
    return RunCharged(steps, false);
  }

  // Gathering and ordering both sides' lines around Line, paid for before a
  // settlement search: false when the run budget cannot (or a stop).
  bool SpendSettlementWindows(std::size_t Line) {
    const auto [sameFirst, sameLast] = Around(SameSide(Line), FValues.Days[Line], CompeteDays());
    const auto [otherFirst, otherLast] = Around(OtherSide(Line), FValues.Days[Line], CompeteDays());
    return Spend(2 * static_cast<uint64_t>(sameLast - sameFirst + otherLast - otherFirst) + 1);
  }

  // One search's share of the run budget: its steps spent as it goes, the
  // stop flag seen every StopEvery of them, what it used charged to the run
  // once it ends.
  struct TSearchSteps {
    uint64_t Start = 0;
    uint64_t Left = 0;
    uint64_t SinceLook = 0;
  };

  // False once the search's budget is spent or a stop is seen.
  bool SpendSearch(TSearchSteps& Search, uint64_t Steps) {
    if (Steps > Search.Left) {
      Search.Left = 0;
      return false;
    }
    Search.Left -= Steps;
    Search.SinceLook += Steps;
    if (Search.SinceLook >= StopEvery) {
      Search.SinceLook = 0;
      if (Stopping()) return false;
    }
    return true;
  }

  // Charges a search's steps (Start - Left) to the run, and returns Result.
  bool RunCharged(const TSearchSteps& Search, bool Result) {
    FRunLeft -= std::min(FRunLeft, Search.Start - Search.Left);
    if (FRunLeft == 0) FBudgetOut = true;
    return Result;
  }

  // A many-to-many settlement that takes Line: Line and another open line Q
  // of its sign balanced by open lines of the other side, all within
  // CompeteDays of Line, SettlementSlots + 2 lines in all at most, that does not hold the whole of
  // Group (Group, pivot included, ascending; else it is the group and
  // another one). True when one is found that Plausible accepts (given its
  // lines, ascending), or when the search was cut short.
  bool ManyToMany(std::size_t Line, const std::vector<std::size_t>& Group,
                  const std::function<bool(const std::vector<std::size_t>&)>& Plausible) {
    const bool positive = FValues.Amounts[Line] > 0;
    std::vector<std::size_t> sameInGroup;
    std::size_t otherInGroup = 0;
    for (std::size_t m : Group) {
      if (m == Line) continue;
      if ((FValues.Amounts[m] > 0) == positive)
        sameInGroup.push_back(m);
      else
        ++otherInGroup;
    }
    if (!SpendSettlementWindows(Line)) return true;
    std::vector<std::pair<int64_t, std::size_t>> targets;  // |Line| + |Q|, Q
    for (std::size_t q : OpenAround(SameSide(Line), Line, CompeteDays()))
      targets.emplace_back(Magnitude(Line) + Magnitude(q), q);
    if (targets.empty()) return false;
    std::sort(targets.begin(), targets.end());
    const std::vector<std::size_t> others = OpenAround(OtherSide(Line), Line, CompeteDays());
    const std::size_t n = others.size();
    std::vector<int64_t> values(n);
    for (std::size_t i = 0; i < n; ++i) values[i] = Magnitude(others[i]);
    std::vector<char> inGroup(n, 0);
    for (std::size_t i = 0; i < n; ++i)
      inGroup[i] = std::binary_search(Group.begin(), Group.end(), others[i]);
    std::vector<int64_t> prefix(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + values[i];
    const int64_t lowest = targets.front().first, highest = targets.back().first;
    uint64_t budget = std::min(FOptions.PivotBudget, FRunLeft);
    const uint64_t start = budget;
    bool cut = false, found = false;
    // Settlements as far as SettlementSlots reaches, as combinations.
    const std::size_t slots = SettlementSlots();
    std::vector<std::size_t> chosen;
    std::size_t takenInGroup = 0;
    const auto holdsGroup = [&](std::size_t Q) {
      const bool same = sameInGroup.empty() || (sameInGroup.size() == 1 && sameInGroup[0] == Q);
      return same && takenInGroup == otherInGroup;
    };
    std::function<void(std::size_t, int64_t)> walk = [&](std::size_t From, int64_t Sum) {
      const std::size_t left = slots - chosen.size();
      // Values are largest first: skip those that pass the highest target.
      const auto first = static_cast<std::size_t>(
          std::lower_bound(values.begin() + static_cast<std::ptrdiff_t>(From), values.end(),
                           highest - Sum, std::greater<int64_t>()) -
          values.begin());
      for (std::size_t j = first; j < n && !found && !cut; ++j) {
        if (budget == 0) {
          cut = true;
          return;
        }
        --budget;
        // The largest sum still reachable falls short of every target.
        if (Sum + prefix[std::min(n, j + left)] - prefix[j] < lowest) return;
        const int64_t next = Sum + values[j];
        chosen.push_back(others[j]);
        takenInGroup += inGroup[j];
        if (next >= lowest) {
          auto it = std::lower_bound(targets.begin(), targets.end(),
                                     std::pair<int64_t, std::size_t>{next, 0});
          for (; it != targets.end() && it->first == next && !found; ++it) {
            if (holdsGroup(it->second)) continue;
            std::vector<std::size_t> settlement(chosen);
            settlement.push_back(Line);
            settlement.push_back(it->second);
            std::sort(settlement.begin(), settlement.end());
            found = Plausible(settlement);
          }
        }
        if (!found && chosen.size() < slots) walk(j + 1, next);
        chosen.pop_back();
        takenInGroup -= inGroup[j];
      }
    };
    walk(0, 0);
    FRunLeft -= std::min(FRunLeft, start - budget);
    return found || cut;
  }

  // A reading that takes a line of a unique pair or of a document anchor
  // (outside Kept) without the rest of it: less plausible than the reading
  // it breaks.
  bool Breaks(const std::vector<std::size_t>& Reading, const std::vector<std::size_t>& Kept) const {
    for (std::size_t m : Reading) {
      if (std::binary_search(Kept.begin(), Kept.end(), m)) continue;
      if (FAnchorOf[m] != NoSet) {
        const auto& anchor = FAnchors[FAnchorOf[m]];
        if (!std::includes(Reading.begin(), Reading.end(), anchor.begin(), anchor.end()))
          return true;
      }
      if (m < FEqualOf.size() && FEqualOf[m] != NoSet) {
        int64_t sum = 0;
        for (std::size_t r : Reading)
          if (FEqualOf[r] == FEqualOf[m]) sum += FValues.Amounts[r];
        if (sum != 0) return true;
      }
    }
    return false;
  }

  // Rule 2 c. The larger groups are counted with the others (Alone sees
  // them); the many-to-many settlements are sought here, around each line.
  bool NoSettlement(const std::vector<std::size_t>& Group) {
    for (std::size_t line : Group)
      if (ManyToMany(line, Group, [&](const std::vector<std::size_t>& Settlement) {
            return !Breaks(Settlement, Group);
          }))
        return false;
    return true;
  }

  bool Provable(std::size_t Pivot, const std::vector<std::size_t>& Solution) {
    std::vector<std::size_t> members(Solution);
    members.push_back(Pivot);
    std::sort(members.begin(), members.end());
    return NoTwin(members) && !RoundByChance(members) && !Reversed(members) &&
           SidesApart(members) && LinksInside(members) && NoSettlement(members);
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
      auto it = std::lower_bound(days.begin(), days.end(), day - CompeteDays());
      if (it != days.end() && *it <= day + CompeteDays()) Dirty[i] = 1;
    }
  }

  struct TCandidate {
    std::vector<std::size_t> Members;  // pivot included, ascending
    int64_t Gap = 0;
    bool Uncounted = false;
    int32_t Spread = 0;
    int32_t First = 0;
    std::size_t Rivals = 0;  // other candidates sharing a line, up to RivalCap
    std::size_t Id = 0;      // its place among the candidates
    std::size_t Pivot = 0;
    TAutoRule Rule = TAutoRule::Review;
  };

  TCandidate MakeCandidate(std::size_t Pivot, const std::vector<std::size_t>& Solution) const {
    std::vector<std::size_t> members(Solution);
    members.push_back(Pivot);
    TCandidate c = MakeCandidate(std::move(members));
    c.Pivot = Pivot;
    return c;
  }

  TCandidate MakeCandidate(std::vector<std::size_t> Members) const {
    TCandidate c;
    c.Members = std::move(Members);
    std::sort(c.Members.begin(), c.Members.end());
    c.Pivot = c.Members.front();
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

  // Each candidate's competitors among them all (the candidates sharing one
  // of its lines), counted up to RivalCap.
  bool CountRivals(std::vector<TCandidate>& Candidates) {
    const std::size_t n = FValues.Amounts.size();
    std::vector<std::vector<std::size_t>> holding(n);
    for (std::size_t g = 0; g < Candidates.size(); ++g) {
      Candidates[g].Id = g;
      for (std::size_t m : Candidates[g].Members) holding[m].push_back(g);
    }
    std::vector<std::size_t> seen(Candidates.size(), std::numeric_limits<std::size_t>::max());
    for (TCandidate& c : Candidates) {
      c.Rivals = 0;
      uint64_t steps = 0;
      for (std::size_t m : c.Members) {
        for (std::size_t g : holding[m]) {
          ++steps;
          if (g == c.Id || seen[g] == c.Id) continue;
          seen[g] = c.Id;
          if (++c.Rivals == RivalCap) break;
        }
        if (c.Rivals == RivalCap) break;
      }
      if (!Spend(steps + 1)) return false;
    }
    return true;
  }

  // Picks disjoint groups among Candidates in the given order.
  void Pick(TAutoResult& Result, std::vector<TCandidate>& Candidates,
            const std::function<bool(const TCandidate&, const TCandidate&)>& Before,
            const std::function<bool(const TCandidate&)>& Acceptable) {
    if (!Spend(Candidates.size() * 8)) return;
    std::sort(Candidates.begin(), Candidates.end(), Before);
    for (const TCandidate& c : Candidates) {
      if (!AllOpen(c.Members)) continue;
      if (!Spend(c.Members.size())) return;
      Take(Result, c.Members, false, c.Rule, c.Rivals, c.Uncounted, c.Gap,
           Acceptable && Acceptable(c));
    }
  }

  // Rule 3: exact groups, fewest lines then closest dates first; then near
  // ones among the lines left: the reference sets within the tolerance first
  // (the documents say which lines belong together, whatever their number
  // or dates), then combinations by fewest lines, then smallest gap.
  void Review(TAutoResult& Result) {
    const std::size_t n = FValues.Amounts.size();
    if (!Cover()) return;
    std::vector<TCandidate> exact;
    for (std::size_t p = 0; p < n; ++p) {
      if (!FOpen[p] || FValues.Amounts[p] == 0) continue;
      for (const auto& solution : FPivots[p].Solutions)
        if (Proposable(p, solution)) exact.push_back(MakeCandidate(p, solution));
    }
    const auto byDates = [](const TCandidate& A, const TCandidate& B) {
      if (A.Members.size() != B.Members.size()) return A.Members.size() < B.Members.size();
      if (A.Spread != B.Spread) return A.Spread < B.Spread;
      if (A.First != B.First) return A.First < B.First;
      return A.Members < B.Members;
    };
    if (!CountRivals(exact)) return;
    Pick(Result, exact, byDates, nullptr);
    Progress(0.9);
    if (FValues.Tolerance <= 0 || Stopping() || FBudgetOut) return;

    // Near groups, among the lines left only. Lines in the window of a near
    // count that was cut or overflowed are contested for acceptance.
    std::vector<char> nearUncertain(n, 0);
    std::vector<TCandidate> near;
    for (const auto& set : FNearReferences) {
      if (!AllOpen(set)) continue;
      near.push_back(MakeCandidate(set));
      near.back().Rule = TAutoRule::Reference;
    }
    for (std::size_t p = 0; p < n; ++p) {
      if (!FOpen[p] || FValues.Amounts[p] == 0) continue;
      if (Stopping()) return;
      TPivotState state;
      const int64_t target = Magnitude(p);
      Count(p, state,
            TCountShape{std::max<int64_t>(1, target - FValues.Tolerance),
                        target + FValues.Tolerance, target, Slots(), false, false, FOptions.Days});
      if (state.Cut || state.Overflow) {
        nearUncertain[p] = 1;
        const auto& other = OtherSide(p);
        for (std::size_t k = state.WindowFirst; k < state.WindowLast; ++k)
          nearUncertain[other[k]] = 1;
      }
      for (const auto& solution : state.Solutions) {
        TCandidate c = MakeCandidate(p, solution);
        // A reference set that is also a combination is one candidate.
        if (std::binary_search(FNearReferences.begin(), FNearReferences.end(), c.Members)) continue;
        c.Uncounted = c.Uncounted || state.Cut;
        near.push_back(std::move(c));
      }
      if (FBudgetOut) break;
    }
    if (!CountRivals(near)) return;
    const auto acceptable = [&](const TCandidate& C) {
      if (C.Rule == TAutoRule::Reference) return true;
      if (C.Rivals != 0 || C.Uncounted) return false;
      // A line of a counted exact group (one past the largest size or the
      // window included) has a competitor: the group would not be sure.
      if (std::any_of(C.Members.begin(), C.Members.end(), [&](std::size_t M) {
            return nearUncertain[M] != 0 || FCover[M] != 0 || FUncertain[M] != 0;
          }))
        return false;
      return NoTwin(C.Members) && LinksInside(C.Members);
    };
    // References first; then fewest lines (chance sums within the tolerance
    // need more lines), smallest gap, closest dates.
    Pick(
        Result, near,
        [&](const TCandidate& A, const TCandidate& B) {
          const bool aReference = A.Rule == TAutoRule::Reference;
          const bool bReference = B.Rule == TAutoRule::Reference;
          if (aReference != bReference) return aReference;
          if (A.Members.size() != B.Members.size()) return A.Members.size() < B.Members.size();
          const int64_t a = A.Gap < 0 ? -A.Gap : A.Gap, b = B.Gap < 0 ? -B.Gap : B.Gap;
          if (a != b) return a < b;
          return byDates(A, B);
        },
        acceptable);
  }

  void Finish(TAutoResult& Result) {
    Result.Stopped = Result.Stopped || FStopped;
    if (FBudgetOut && !Result.Stopped)
      Result.GivenUp =
          "limite de calcul atteinte : les lignes restantes n'ont pas toutes été examinées";
    const auto key = [&](const TAutoGroup& G) {
      int32_t first = std::numeric_limits<int32_t>::max();
      for (std::size_t m : G.Members) first = std::min(first, FValues.Days[m]);
      return std::tuple(!G.Sure, first, G.Members.front());
    };
    std::stable_sort(Result.Groups.begin(), Result.Groups.end(),
                     [&](const TAutoGroup& A, const TAutoGroup& B) { return key(A) < key(B); });
    for (std::size_t i = 0; i < FOpen.size(); ++i)
      if (FOpen[i]) Result.Unmatched.push_back(i);
    if (!Result.Stopped) Progress(1.0);
  }

  const TAutoValues& FValues;
  const TAutoOptions& FOptions;
  const TAutoHistory& FHistory;
  TAutoControl* FControl;
  const std::atomic<bool>* FOuterStop;
  std::vector<char> FOpen;
  std::vector<std::size_t> FPositive, FNegative;  // by date, then index
  std::vector<TPivotState> FPivots;
  // Open lines per amount (rule 2 b).
  std::unordered_map<int64_t, std::size_t> FAmountCount;
  // The reference set that binds each line (rule 2 d), NoSet when none, and
  // the sets' members.
  std::vector<std::size_t> FLinkSet;
  std::vector<std::vector<std::size_t>> FLinkMembers;
  // Reference sets that balance within the tolerance, not exactly: proposed
  // to review after the exact groups.
  std::vector<std::vector<std::size_t>> FNearReferences;
  std::vector<unsigned char> FCover, FUncertain;
  // Lines in the window of a pivot whose groups passed SolutionCap.
  std::vector<unsigned char> FCrowded;
  // The unique pairs and the document anchors, each ascending, and the one
  // each line belongs to (NoSet when none).
  std::vector<std::vector<std::size_t>> FAnchors;
  // The equal amounts of the round (EqualAmountClusters) and, per line,
  // the one it is in (NoSet when none, or once one of its lines is taken).
  std::vector<std::vector<std::size_t>> FEquals;
  std::vector<std::size_t> FEqualOf;
  std::vector<std::size_t> FAnchorOf;
  // The order of the account's unique pairs: 1 when their positive line
  // comes first, -1 when their negative one does, 0 when neither shows.
  int FUsualOrder = 0;
  bool FOrderRead = false;
  // The account holds RoundCrowd open lines of whole tens on each side.
  bool FRoundCrowded = false;
  // The account holds RoundCrowd lines of whole units (no whole tens) on
  // each side, open or lettered: its prices are in whole units, and a pair
  // of a Coarse amount is no evidence there.
  bool FUnitsCrowded = false;
  uint64_t FRunLeft;
  uint64_t FStoreLeft;
  bool FBudgetOut = false;
  bool FStopped = false;
  double FLastProgress = 0.0;
};

TAutoResult Solve(const std::vector<TAutoLine>& Lines, const TAutoOptions& Options,
                  TAutoControl* Control, const std::atomic<bool>* OuterStop,
                  const TAutoHistory& History) {
  const TAutoValues values = ReadAutoValues(Lines, Options.Tolerance);
  return TSolver(values, Options, Control, OuterStop, History).Run();
}

// A canonical amount in whole units of the currency ("48.00", "-1217").
bool WholeUnits(const std::string& Amount) {
  const std::size_t point = Amount.find('.');
  return point == std::string::npos ||
         Amount.find_first_not_of('0', point + 1) == std::string::npos;
}

// A canonical amount in whole tens of the currency ("1950.00", "-260").
bool WholeTens(const std::string& Amount) {
  const std::size_t units = std::min(Amount.find('.'), Amount.size());
  return units != 0 && Amount[units - 1] == '0' && WholeUnits(Amount);
}

}  // namespace

TAutoResult LettrerAutomatiquement(const std::vector<TAutoLine>& Lines, const TAutoOptions& Options,
                                   TAutoControl* Control, const TAutoHistory& History) {
  return Solve(Lines, Options, Control, nullptr, History);
}

TAutoHistory AutoHistoryOf(const TFecFile& File, std::size_t Account,
                           const std::vector<TFecLettering>& Also) {
  TAutoHistory history;
  std::vector<std::string> codes;
  std::vector<TFecEntry> entries = File.LetteredEntries(Account, codes);
  if (!Also.empty()) {
    // The account's open lines that Also letters, under codes of their own.
    std::unordered_map<std::size_t, const std::string*> codeOf;
    for (const TFecLettering& l : Also) codeOf.emplace(l.Line, &l.Code);
    for (TFecEntry& entry : File.UnletteredEntries(Account)) {
      const auto it = codeOf.find(entry.Line);
      if (it == codeOf.end()) continue;
      codes.push_back("\n" + *it->second);
      entries.push_back(std::move(entry));
    }
  }
  std::unordered_map<std::string, std::vector<std::size_t>> byCode;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& amount = entries[i].Amount;
    if (amount != "0" && WholeTens(amount))
      ++(amount[0] == '-' ? history.RoundNegative : history.RoundPositive);
    else if (amount != "0" && WholeUnits(amount))
      ++(amount[0] == '-' ? history.UnitsNegative : history.UnitsPositive);
    byCode[codes[i]].push_back(i);
  }
  for (const auto& [code, members] : byCode) {
    if (members.size() != 2) continue;
    const TFecEntry& a = entries[members[0]];
    const TFecEntry& b = entries[members[1]];
    const bool aNegative = a.Amount[0] == '-';
    if (aNegative == (b.Amount[0] == '-') || a.Amount == "0" || b.Amount == "0") continue;
    if ((aNegative ? a.Amount.substr(1) : a.Amount) != (aNegative ? b.Amount : b.Amount.substr(1)))
      continue;
    // The FEC's dates are read already: "" only where there was none.
    if (a.Date.empty() || b.Date.empty()) continue;
    const int32_t dayA = AutoDayOf(a.Date), dayB = AutoDayOf(b.Date);
    history.PairsApart.push_back(aNegative ? dayB - dayA : dayA - dayB);
  }
  std::sort(history.PairsApart.begin(), history.PairsApart.end());
  return history;
}

std::vector<TAutoLine> AutoLinesOf(const TFecFile& File, std::size_t Account) {
  std::vector<TAutoLine> out;
  for (TFecEntry& entry : File.UnletteredEntries(Account))
    out.push_back(TAutoLine{entry.Line, std::move(entry.Amount), std::move(entry.Date),
                            std::move(entry.PieceRef), std::move(entry.Label),
                            std::move(entry.Journal)});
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
        results[i] =
            Solve(AutoLinesOf(File, Accounts[i]), Options, nullptr,
                  Control != nullptr ? &Control->Stop : nullptr, AutoHistoryOf(File, Accounts[i]));
      } catch (...) {
        errors[i] = std::current_exception();
      }
      // An account cut short by a stop is not done: the share never
      // reaches 1 then.
      if (Control != nullptr && !results[i].Stopped) {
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
