// SPDX-License-Identifier: GPL-3.0-or-later
// Automatic lettering: the rules on small accounts, and random accounts
// against a brute force that enumerates every group of the combination form.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "FecSamples.h"
#include "lettering/AutoLettering.h"

namespace tallivo {
namespace {

std::u16string U(const std::string& Ascii) {
  return {Ascii.begin(), Ascii.end()};
}

TAutoLine L(const std::string& Amount, const std::string& Date = "20260115",
            const std::string& PieceRef = "", const std::string& Label = "") {
  return TAutoLine{0, Amount, Date, U(PieceRef), U(Label)};
}

struct TExpected {
  std::vector<std::size_t> Members;
  bool Sure = false;
  TAutoRule Rule = TAutoRule::Review;
  std::size_t Competitors = 0;
  std::string Gap = "0.00";
};

struct TRuleCase {
  const char* Name;
  std::vector<TAutoLine> Lines;
  std::vector<TExpected> Groups;
  std::vector<std::size_t> Unmatched;
  std::string Tolerance = "0";
};

void PrintTo(const TRuleCase& C, std::ostream* Out) {
  *Out << C.Name;
}

const TAutoRule Ref = TAutoRule::Reference, Comb = TAutoRule::Combination, Rev = TAutoRule::Review;

const std::vector<TRuleCase> RuleCases = {
    // The two invoices have the same amount: only the reference tells them apart.
    {"reference tells two equal invoices apart",
     {L("1200.00", "20260110", "FA2026-00012", "Facture"),
      L("1200.00", "20260110", "FA2026-00013", "Facture"),
      L("-1200.00", "20260205", "VIR-881", "Règlement FA2026-00013")},
     {{{1, 2}, true, Ref}},
     {0}},
    // A payment quoting two invoices, one of them with a credit note.
    {"reference set of four lines",
     {L("500.00", "20260110", "FA2026-00012"), L("300.00", "20260111", "FA2026-00015"),
      L("-100.00", "20260112", "AV2026-00003", "Avoir AV2026-00003 sur FA2026-00012"),
      L("-700.00", "20260301", "BQ7", "Règlement FA2026-00012 FA2026-00015.")},
     {{{0, 1, 2, 3}, true, Ref}},
     {}},
    // "FA2026-000123" and "FA2026-00012-2" do not quote FA2026-00012. The
    // window keeps the January invoice from the pair, not from competing:
    // either invoice of 80,00 could be the one paid.
    {"reference quoted only as a whole word",
     {L("80.00", "20260110", "FA2026-00012"), L("-80.00", "20260801", "X", "FA2026-000123"),
      L("80.00", "20260802", "Y", "FA2026-00012-2")},
     {{{1, 2}, false, Rev, 0}},
     {0}},
    {"unique pair",
     {L("100.00"), L("250.00"), L("-100.00", "20260120")},
     {{{0, 2}, true, Comb}},
     {1}},
    {"payment for three invoices",
     {L("100.00"), L("200.00"), L("300.50"), L("-600.50", "20260301")},
     {{{0, 1, 2, 3}, true, Comb}},
     {}},
    {"invoice paid in two parts",
     {L("1000.00"), L("-400.00", "20260201"), L("-600.00", "20260301")},
     {{{0, 1, 2}, true, Comb}},
     {}},
    // Either invoice could be the one paid: closest dates proposed, never sure.
    {"the same amount twice",
     {L("100.00", "20260101"), L("100.00", "20260201"), L("-100.00", "20260205")},
     {{{1, 2}, false, Rev, 1}},
     {0}},
    // The referenced set leaves 100 open: the combination rule finds all three.
    {"reference that does not balance",
     {L("1000.00", "20260101", "FA1"), L("-900.00", "20260201", "B1", "Règlement FA1"),
      L("-100.00", "20260202", "B2", "Virement")},
     {{{0, 1, 2}, true, Comb}},
     {}},
    {"zero amount and a line outside the window",
     {L("0.00"), L("45.00", "20260101"), L("-45.00", "20260601"), L("12.00"),
      L("-12.00", "20260301")},
     {{{3, 4}, true, Comb}},
     {0, 1, 2}},
    {"plain list without dates",
     {L("10", ""), L("20", ""), L("-30", ""), L("5", "")},
     {{{0, 1, 2}, true, Comb, 0, "0"}},
     {3}},
    {"near pair only with a tolerance", {L("1234.56"), L("-1230.00", "20260201")}, {}, {0, 1}},
    {"near pair within the tolerance",
     {L("1234.56"), L("-1230.00", "20260201")},
     {{{0, 1}, false, Rev, 0, "4.56"}},
     {},
     "5.00"},
    // The exact pairs compete with each other; the closest wins, then the
    // near group takes what is left, with no exact group left to compete.
    {"exact group before a near one",
     {L("100.00", "20260101"), L("100.00", "20260110"), L("-100.00", "20260111"),
      L("-98.00", "20260120")},
     {{{0, 3}, false, Rev, 0, "2.00"}, {{1, 2}, false, Rev, 1, "0.00"}},
     {},
     "5.00"},
    // Six lines over four months: too many lines and too far apart for a
    // combination, but the payment quotes every invoice.
    {"reference set within the tolerance",
     {L("100.00", "20260105", "FA1"), L("200.00", "20260201", "FA2"),
      L("300.00", "20260301", "FA3"), L("400.00", "20260401", "FA4"),
      L("500.00", "20260501", "FA5"),
      L("-1497.00", "20260520", "VIR1", "Règlement FA1 FA2 FA3 FA4 FA5")},
     {{{0, 1, 2, 3, 4, 5}, false, Ref, 0, "3.00"}},
     {},
     "5.00"},
    // Two invoices of one sign quoting each other are not a payment.
    {"reference set of one sign is no near group",
     {L("1.00", "20260105", "FA1"), L("2.00", "20260106", "FA2", "Complément FA1")},
     {},
     {0, 1},
     "5.00"},
    // The invoice balances exactly with the unquoting payment: the exact
    // group wins over the quoted near one, which keeps it from being sure.
    {"exact group before a near reference set",
     {L("100.00", "20260105", "FA1"), L("-98.00", "20260110", "VIR1", "Règlement FA1"),
      L("-100.00", "20260112", "VIR2", "Virement")},
     {{{0, 2}, false, Rev, 0, "0.00"}},
     {1},
     "5.00"},
};

class AutoRules : public ::testing::TestWithParam<TRuleCase> {};

TEST_P(AutoRules, GroupsAndUnmatched) {
  const TRuleCase& c = GetParam();
  std::vector<TAutoLine> lines = c.Lines;
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i].Line = i + 2;
  TAutoOptions options;
  options.Tolerance = c.Tolerance;
  const TAutoResult result = LettrerAutomatiquement(lines, options);
  ASSERT_EQ(result.Groups.size(), c.Groups.size());
  for (std::size_t g = 0; g < c.Groups.size(); ++g) {
    SCOPED_TRACE("group " + std::to_string(g));
    EXPECT_EQ(result.Groups[g].Members, c.Groups[g].Members);
    EXPECT_EQ(result.Groups[g].Sure, c.Groups[g].Sure);
    EXPECT_EQ(result.Groups[g].Rule, c.Groups[g].Rule);
    EXPECT_EQ(result.Groups[g].Competitors, c.Groups[g].Competitors);
    EXPECT_EQ(result.Groups[g].Gap, c.Groups[g].Gap);
    EXPECT_FALSE(result.Groups[g].Uncounted);
  }
  EXPECT_EQ(result.Unmatched, c.Unmatched);
  EXPECT_FALSE(result.Stopped);
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoRules, ::testing::ValuesIn(RuleCases));

struct TBadCase {
  const char* Name;
  std::vector<TAutoLine> Lines;
  std::string Tolerance;
};
void PrintTo(const TBadCase& C, std::ostream* Out) {
  *Out << C.Name;
}

class AutoRefuses : public ::testing::TestWithParam<TBadCase> {};

TEST_P(AutoRefuses, InvalidArgument) {
  TAutoOptions options;
  options.Tolerance = GetParam().Tolerance;
  EXPECT_THROW(LettrerAutomatiquement(GetParam().Lines, options), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoRefuses,
    ::testing::ValuesIn(std::vector<TBadCase>{
        {"decimal comma", {L("12,50")}, "0"},
        {"leading zero", {L("012.50")}, "0"},
        {"no digit after the point", {L("12.")}, "0"},
        {"grouping blank", {L("1 200.00")}, "0"},
        {"negative tolerance", {L("1.00")}, "-0.01"},
        {"bad date", {L("1.00", "20260230")}, "0"},
        {"some lines without a date", {L("1.00"), L("-1.00", "")}, "0"},
        {"amounts too large to add", {L("3000000000000000000"), L("-3000000000000000000")}, "0"},
    }));

// An account past the bound is given up at once, saying why; a stop asked
// before the run ends it with what was found and never reports the run done.
TEST(AutoBounds, GivenUpPastTheBound) {
  TAutoOptions options;
  options.MaxOpenLines = 3;
  const std::vector<TAutoLine> lines = {L("1.00"), L("-1.00"), L("2.00"), L("-2.00")};
  const TAutoResult result = LettrerAutomatiquement(lines, options);
  EXPECT_EQ(result.GivenUp, "trop de lignes pour un lettrage sûr : 4 lignes ouvertes");
  EXPECT_TRUE(result.Groups.empty());
  EXPECT_EQ(result.Unmatched, (std::vector<std::size_t>{0, 1, 2, 3}));
  options.MaxOpenLines = 4;
  EXPECT_EQ(LettrerAutomatiquement(lines, options).GivenUp, "");
}

TEST(AutoBounds, StopBeforeTheEnd) {
  std::vector<TAutoLine> lines;
  for (int i = 0; i < 400; ++i) lines.push_back(L(i % 2 ? "-100.00" : "100.00"));
  TAutoControl control;
  double last = 0;
  control.OnProgress = [&](double Share) {
    last = Share;
    control.Stop = true;
  };
  const TAutoResult result = LettrerAutomatiquement(lines, TAutoOptions{}, &control);
  EXPECT_TRUE(result.Stopped);
  EXPECT_LT(last, 1.0);
}

// A whole-file run stopped after its first account: the accounts left come
// back stopped, and the progress never says the work is done.
TEST(AutoBounds, StoppedFileNeverReportsTheWorkDone) {
  test::TRows rows = {test::HeaderDebitCredit};
  for (int a = 0; a < 6; ++a) {
    const std::string aux = "C00" + std::to_string(a), n = std::to_string(a + 1);
    for (const char* amount : {"100,00", "-100,00"})
      test::AddEntry(rows, "VE", n, "20260105", "411000", aux, "P" + n, "Ligne", amount, "706000");
  }
  const TFecFile file = TFecFile::Parse(test::Render(rows, {}));
  std::vector<std::size_t> accounts;
  for (std::size_t a = 0; a < file.Accounts().size(); ++a)
    if (file.Accounts()[a].Auxiliary) accounts.push_back(a);
  ASSERT_EQ(accounts.size(), 6u);
  TAutoControl control;
  double last = 0;
  control.OnProgress = [&](double Share) {
    last = Share;
    control.Stop = true;
  };
  const auto results = LettrerComptes(file, accounts, TAutoOptions{}, &control, 1);
  EXPECT_TRUE(
      std::any_of(results.begin(), results.end(), [](const TAutoResult& R) { return R.Stopped; }));
  EXPECT_LT(last, 1.0);
}

// ---- Brute force -----------------------------------------------------------

struct TBruteLine {
  int64_t Cents;
  int Day;
};

using TSet = std::vector<std::size_t>;

// Every group of the combination form among Open lines: one line balanced
// (within Tolerance) by 1..MaxLines-1 lines of the other sign, its first and
// last dates at most Days apart. Exact (sum zero) or near (0 < |sum| <= Tolerance).
std::set<TSet> FormGroups(const std::vector<TBruteLine>& Lines, const std::vector<char>& Open,
                          int Days, std::size_t MaxLines, int64_t Tolerance, bool Exact) {
  std::set<TSet> out;
  const std::size_t n = Lines.size();
  for (std::size_t p = 0; p < n; ++p) {
    if (!Open[p] || Lines[p].Cents == 0) continue;
    std::vector<std::size_t> other;
    for (std::size_t j = 0; j < n; ++j)
      if (Open[j] && j != p && (Lines[j].Cents > 0) != (Lines[p].Cents > 0) &&
          Lines[j].Cents != 0 && std::abs(Lines[j].Day - Lines[p].Day) <= Days)
        other.push_back(j);
    for (uint32_t mask = 1; mask < (1u << other.size()); ++mask) {
      if (static_cast<std::size_t>(__builtin_popcount(mask)) + 1 > MaxLines) continue;
      int64_t sum = Lines[p].Cents;
      TSet set{p};
      int first = Lines[p].Day, last = Lines[p].Day;
      for (std::size_t k = 0; k < other.size(); ++k)
        if (mask >> k & 1) {
          sum += Lines[other[k]].Cents;
          set.push_back(other[k]);
          first = std::min(first, Lines[other[k]].Day);
          last = std::max(last, Lines[other[k]].Day);
        }
      if (last - first > Days) continue;
      const int64_t gap = sum < 0 ? -sum : sum;
      if (Exact ? gap != 0 : (gap == 0 || gap > Tolerance)) continue;
      std::sort(set.begin(), set.end());
      out.insert(set);
    }
  }
  return out;
}

// The groups whose single line of its sign is P (its other lines open and
// within Days of P, the group's dates at most Days apart), of at most
// MaxLines lines; pairs only on a positive P unless KeepPairs.
std::set<TSet> PivotGroups(const std::vector<TBruteLine>& Lines, const std::vector<char>& Open,
                           std::size_t P, int Days, std::size_t MaxLines, bool KeepPairs) {
  std::set<TSet> out;
  std::vector<std::size_t> other;
  for (std::size_t j = 0; j < Lines.size(); ++j)
    if (Open[j] && j != P && Lines[j].Cents != 0 && (Lines[j].Cents > 0) != (Lines[P].Cents > 0) &&
        std::abs(Lines[j].Day - Lines[P].Day) <= Days)
      other.push_back(j);
  for (uint32_t mask = 1; mask < (1u << other.size()); ++mask) {
    const auto size = static_cast<std::size_t>(__builtin_popcount(mask)) + 1;
    if (size > MaxLines || (size == 2 && !KeepPairs && Lines[P].Cents < 0)) continue;
    int64_t sum = Lines[P].Cents;
    TSet set{P};
    int first = Lines[P].Day, last = Lines[P].Day;
    for (std::size_t k = 0; k < other.size(); ++k)
      if (mask >> k & 1) {
        sum += Lines[other[k]].Cents;
        set.push_back(other[k]);
        first = std::min(first, Lines[other[k]].Day);
        last = std::max(last, Lines[other[k]].Day);
      }
    if (sum != 0 || last - first > Days) continue;
    std::sort(set.begin(), set.end());
    out.insert(set);
  }
  return out;
}

// A settlement of P and another open line Q of its sign (within Days of P)
// against open lines (MaxLines lines in all at most) of the other side within Days of P, that
// does not hold the whole of Group, and that Plausible accepts.
bool HasManyToMany(const std::vector<TBruteLine>& Lines, const std::vector<char>& Open,
                   std::size_t P, const TSet& Group, int Days, std::size_t MaxLines,
                   const std::function<bool(const TSet&)>& Plausible) {
  const bool positive = Lines[P].Cents > 0;
  std::vector<std::size_t> same, other;
  for (std::size_t j = 0; j < Lines.size(); ++j) {
    if (!Open[j] || j == P || Lines[j].Cents == 0 || std::abs(Lines[j].Day - Lines[P].Day) > Days)
      continue;
    ((Lines[j].Cents > 0) == positive ? same : other).push_back(j);
  }
  for (std::size_t q : same)
    for (uint32_t mask = 1; mask < (1u << other.size()); ++mask) {
      if (static_cast<std::size_t>(__builtin_popcount(mask)) + 2 > MaxLines) continue;
      int64_t sum = Lines[P].Cents + Lines[q].Cents;
      TSet set{P, q};
      for (std::size_t k = 0; k < other.size(); ++k)
        if (mask >> k & 1) {
          sum += Lines[other[k]].Cents;
          set.push_back(other[k]);
        }
      if (sum != 0) continue;
      std::sort(set.begin(), set.end());
      if (std::includes(set.begin(), set.end(), Group.begin(), Group.end())) continue;
      if (Plausible(set)) return true;
    }
  return false;
}

// P is in G, and G's one line of its sign.
bool PivotOf(const std::vector<TBruteLine>& Lines, const TSet& G, std::size_t P) {
  const auto sameSign = std::count_if(G.begin(), G.end(), [&](std::size_t M) {
    return (Lines[M].Cents > 0) == (Lines[P].Cents > 0);
  });
  return std::count(G.begin(), G.end(), P) && sameSign == 1;
}

// The sure groups as the rules define them, round after round, in the
// order of the pivots.
std::set<TSet> ExpectedSure(const std::vector<TBruteLine>& Lines, int Days, std::size_t MaxLines,
                            std::size_t ExtraLines) {
  const std::size_t n = Lines.size();
  constexpr std::size_t None = SIZE_MAX;
  std::vector<char> open(n, 1);
  std::set<TSet> sure;
  std::map<int64_t, std::size_t> count;
  for (const auto& l : Lines)
    if (l.Cents != 0) ++count[l.Cents];
  for (;;) {
    const std::vector<char> start = open;
    // Counted up to MaxLines + ExtraLines, and at least as far as the
    // defaults count (six lines, 70 days): a true group past the largest
    // size or the window competes, though it is never proposed.
    const TAutoOptions defaults;
    const std::size_t competeLines =
        std::max(MaxLines + ExtraLines, defaults.MaxLines + defaults.ExtraLines);
    const int competeDays = std::max(Days, defaults.Days);
    // Settlements reach as far: MaxLines lines, at least the defaults'.
    const std::size_t settleLines = std::max(MaxLines, defaults.MaxLines);
    const auto groups = FormGroups(Lines, start, competeDays, competeLines, 0, true);
    std::map<std::size_t, int> cover;
    for (const auto& g : groups)
      for (std::size_t m : g) ++cover[m];
    // Unique pairs: no other line of either amount, within Days, and not
    // whole tens (10,00: a round price).
    std::vector<std::size_t> partner(n, None);
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j)
        if (start[i] && start[j] && Lines[i].Cents > 0 && Lines[j].Cents == -Lines[i].Cents &&
            count[Lines[i].Cents] == 1 && count[Lines[j].Cents] == 1 &&
            std::abs(Lines[i].Day - Lines[j].Day) <= Days && Lines[i].Cents % 1000 != 0) {
          partner[i] = j;
          partner[j] = i;
        }
    // As many lines of each sign, that taken in date order pair off within
    // Days.
    const auto pairOff = [&](std::vector<std::size_t> Pos, std::vector<std::size_t> Neg) {
      if (Pos.size() != Neg.size()) return false;
      const auto byDate = [&](std::size_t A, std::size_t B) {
        return Lines[A].Day != Lines[B].Day ? Lines[A].Day < Lines[B].Day : A < B;
      };
      std::sort(Pos.begin(), Pos.end(), byDate);
      std::sort(Neg.begin(), Neg.end(), byDate);
      for (std::size_t k = 0; k < Pos.size(); ++k)
        if (std::abs(Lines[Pos[k]].Day - Lines[Neg[k]].Day) > Days) return false;
      return true;
    };
    // Equal amounts: every line of an amount and of its opposite, as many
    // of each, one to forty, paired off in date order within Days; not whole
    // tens (these accounts are too small to show a usual order). Those of
    // two lines of each sign or more are read as a whole (clusters).
    std::vector<TSet> equals, clusters;
    for (const auto& [cents, lines] : count) {
      if (cents <= 0 || lines < 1 || lines > 40 || cents % 1000 == 0) continue;
      const auto other = count.find(-cents);
      if (other == count.end() || other->second != lines) continue;
      std::vector<std::size_t> pos, neg;
      for (std::size_t i = 0; i < n; ++i) {
        if (!start[i]) continue;
        if (Lines[i].Cents == cents) pos.push_back(i);
        if (Lines[i].Cents == -cents) neg.push_back(i);
      }
      if (!pairOff(pos, neg)) continue;
      TSet cluster(pos);
      cluster.insert(cluster.end(), neg.begin(), neg.end());
      std::sort(cluster.begin(), cluster.end());
      equals.push_back(cluster);
      if (lines >= 2) clusters.push_back(cluster);
    }
    std::sort(clusters.begin(), clusters.end());
    bool took = false;
    const auto take = [&](const TSet& G) {
      sure.insert(G);
      for (std::size_t m : G) {
        open[m] = 0;
        --count[Lines[m].Cents];
      }
      took = true;
    };
    const auto noTwin = [&](const TSet& G) {
      for (std::size_t m : G) {
        const auto inside = static_cast<std::size_t>(std::count_if(
            G.begin(), G.end(), [&](std::size_t O) { return Lines[O].Cents == Lines[m].Cents; }));
        if (count[Lines[m].Cents] > inside) return false;
      }
      return true;
    };
    const auto allOpen = [&](const TSet& G) {
      return std::all_of(G.begin(), G.end(), [&](std::size_t M) { return open[M] != 0; });
    };
    // Takes a line of a unique pair, outside Kept, without its partner; or
    // lines of equal amounts still whole that are no union of pairs.
    const auto breaksPair = [&](const TSet& H, const TSet& Kept) {
      for (std::size_t m : H) {
        if (std::count(Kept.begin(), Kept.end(), m)) continue;
        if (partner[m] != None && !std::count(H.begin(), H.end(), partner[m])) return true;
        for (const auto& e : equals) {
          if (!std::count(e.begin(), e.end(), m) || !allOpen(e)) continue;
          int64_t sum = 0;
          for (std::size_t h : H)
            if (std::count(e.begin(), e.end(), h)) sum += Lines[h].Cents;
          if (sum != 0) return true;
        }
      }
      return false;
    };
    // Both sides of a reading apart in time: one sign's lines all on or
    // before the other's.
    const auto apart = [&](const TSet& H) {
      int posLo = INT_MAX, posHi = INT_MIN, negLo = INT_MAX, negHi = INT_MIN;
      for (std::size_t m : H) {
        int& lo = Lines[m].Cents > 0 ? posLo : negLo;
        int& hi = Lines[m].Cents > 0 ? posHi : negHi;
        lo = std::min(lo, Lines[m].Day);
        hi = std::max(hi, Lines[m].Day);
      }
      return posHi <= negLo || negHi <= posLo;
    };
    const auto spread = [&](const TSet& H) {
      int lo = INT_MAX, hi = INT_MIN;
      for (std::size_t m : H) {
        lo = std::min(lo, Lines[m].Day);
        hi = std::max(hi, Lines[m].Day);
      }
      return hi - lo;
    };
    // Three lines or more, all whole tens, their sides interleaved (these
    // accounts are too small to be crowded with round prices).
    const auto roundByChance = [&](const TSet& H) {
      return H.size() >= 3 && !apart(H) && std::all_of(H.begin(), H.end(), [&](std::size_t M) {
               return Lines[M].Cents % 1000 == 0;
             });
    };
    // At most five lines, and no settlement of more than two lines against
    // two: the readings that compete with a unique pair or equal amounts.
    const auto handSized = [&](const TSet& H) {
      const auto positive = static_cast<std::size_t>(
          std::count_if(H.begin(), H.end(), [&](std::size_t M) { return Lines[M].Cents > 0; }));
      return H.size() <= settleLines && (H.size() <= 4 || positive < 2 || H.size() - positive < 2);
    };
    // Every other reading that takes one of G's lines with a line outside G
    // breaks a unique pair outside G, or its sides interleave in time,
    // whatever its size: the counted groups and the settlements; against
    // the simplest readings (Simple), it is also no larger than handSized,
    // unless it is its pivot's only group.
    const auto anchored = [&](const TSet& G, bool Simple) {
      // The lines H takes from G balance: H leaves the rest of G balanced.
      const auto inside = [&](const TSet& H) {
        int64_t sum = 0;
        for (std::size_t m : H)
          if (std::count(G.begin(), G.end(), m)) sum += Lines[m].Cents;
        return sum == 0;
      };
      // A larger counted group competes too when its pivot (its one line of
      // that sign) lies outside G and makes no other group.
      const auto loneCount = [&](const TSet& H) {
        for (std::size_t q : H)
          if (PivotOf(Lines, H, q))
            return !std::count(G.begin(), G.end(), q) &&
                   PivotGroups(Lines, open, q, competeDays, competeLines, true).size() == 1;
        return false;
      };
      const auto plausible = [&](const TSet& H) {
        return (!Simple || handSized(H) || loneCount(H)) && !inside(H) && !breaksPair(H, G) &&
               apart(H);
      };
      for (std::size_t line : G) {
        for (const auto& h : PivotGroups(Lines, open, line, competeDays, competeLines, true))
          if (plausible(h)) return false;
        if (HasManyToMany(Lines, open, line, G, competeDays, settleLines, plausible)) return false;
        for (const auto& h : groups)
          if (std::count(h.begin(), h.end(), line) &&
              std::all_of(h.begin(), h.end(), [&](std::size_t M) { return open[M] != 0; }) &&
              plausible(h))
            return false;
      }
      return true;
    };
    for (std::size_t p = 0; p < n; ++p) {
      if (!open[p] || Lines[p].Cents == 0) continue;
      const std::size_t b = partner[p];
      if (b != None && Lines[p].Cents > 0 && open[b] &&
          anchored({std::min(p, b), std::max(p, b)}, true)) {
        take({std::min(p, b), std::max(p, b)});
        continue;
      }
      // A group of three lines or more, of hand size (MaxLines, at least
      // five), that the unique pairs and equal amounts anchor.
      bool tookAnchored = false;
      for (const auto& g : groups)
        if (PivotOf(Lines, g, p) && g.size() >= 3 && g.size() <= MaxLines + ExtraLines &&
            g.size() <= std::max<std::size_t>(MaxLines, 5) && spread(g) <= Days &&
            std::all_of(g.begin(), g.end(), [&](std::size_t M) { return open[M] != 0; }) &&
            apart(g) && noTwin(g) && !roundByChance(g) && !breaksPair(g, {}) &&
            anchored(g, false)) {
          take(g);
          tookAnchored = true;
          break;
        }
      if (tookAnchored) continue;
      for (const auto& g : groups) {
        // p's own group: p alone of its sign (a pair on its positive line).
        if (!PivotOf(Lines, g, p) || (g.size() == 2 && Lines[p].Cents < 0)) continue;
        if (!std::all_of(g.begin(), g.end(), [&](std::size_t M) { return cover[M] == 1; }))
          continue;
        // Past MaxLines by ExtraLines at most, never past the window, its
        // sides apart in time.
        bool provable = noTwin(g) && !roundByChance(g) && g.size() <= MaxLines + ExtraLines &&
                        spread(g) <= Days && apart(g);
        for (std::size_t line : g) {
          for (const auto& h : PivotGroups(Lines, open, line, competeDays, competeLines, true))
            if (h != g) provable = false;
          if (HasManyToMany(Lines, open, line, g, competeDays, settleLines,
                            [&](const TSet& H) { return !breaksPair(H, g); }))
            provable = false;
        }
        if (provable) take(g);
        break;
      }
    }
    for (const auto& c : clusters)
      if (std::all_of(c.begin(), c.end(), [&](std::size_t M) { return open[M] != 0; }) &&
          anchored(c, true))
        take(c);
    // A group of three lines or more whose amounts other open lines share,
    // with every other line of its amounts and their opposites: as many of
    // each sign, two at most, not whole tens, paired off in date order
    // within Days. Sure when every such group of the pivot gives the same
    // whole and nothing takes one of its lines from outside.
    for (std::size_t p = 0; p < n; ++p) {
      if (!open[p] || Lines[p].Cents == 0) continue;
      std::set<TSet> wholes;
      for (const auto& g : groups) {
        if (!PivotOf(Lines, g, p) || g.size() < 3 || g.size() > MaxLines + ExtraLines ||
            spread(g) > Days || !allOpen(g) || noTwin(g) || !apart(g) || roundByChance(g))
          continue;
        TSet whole = g;
        bool ok = true;
        std::set<int64_t> magnitudes;
        for (std::size_t m : g) magnitudes.insert(std::abs(Lines[m].Cents));
        for (const int64_t magnitude : magnitudes) {
          std::vector<std::size_t> pos, neg;
          for (std::size_t i = 0; i < n; ++i)
            if (open[i] && !std::count(g.begin(), g.end(), i) &&
                std::abs(Lines[i].Cents) == magnitude)
              (Lines[i].Cents > 0 ? pos : neg).push_back(i);
          if (pos.empty() && neg.empty()) continue;
          ok = ok && pos.size() <= 2 && magnitude % 1000 != 0 && pairOff(pos, neg);
          whole.insert(whole.end(), pos.begin(), pos.end());
          whole.insert(whole.end(), neg.begin(), neg.end());
        }
        if (!ok) continue;
        std::sort(whole.begin(), whole.end());
        wholes.insert(whole);
      }
      if (wholes.size() == 1 && !breaksPair(*wholes.begin(), {}) &&
          anchored(*wholes.begin(), false))
        take(*wholes.begin());
    }
    if (!took) break;
  }
  return sure;
}

class AutoBruteForce : public ::testing::TestWithParam<int> {};

// Small accounts with few distinct amounts, so that groups compete often;
// from seed 5 on, each also holds an invoice less a credit note paid for the
// rest, the credit note's amount that of another invoice and its payment.
TEST_P(AutoBruteForce, SureGroupsAreExactlyTheProvableOnes) {
  std::mt19937 rng(static_cast<unsigned>(GetParam()));
  const std::vector<int64_t> amounts = {100, 200, 300, 500, 150, 250, 1000};
  const bool twins = GetParam() >= 5;
  for (int round = 0; round < 60; ++round) {
    const std::size_t drawn = 3 + rng() % 10;
    std::vector<TBruteLine> lines;
    std::vector<TAutoLine> autoLines;
    std::vector<int> planted;  // the planted lines' days, from the first line
    if (twins) {
      const int64_t invoice = 2001 + static_cast<int64_t>(rng() % 4000);
      const int64_t credit = invoice / 4 + (invoice / 4 % 10 == 0 ? 1 : 0);
      for (const int64_t cents : {invoice, -credit, credit - invoice, credit, -credit})
        lines.push_back({cents, 0});
      const int first = static_cast<int>(rng() % 100);
      planted = {first, first + 5, first + 25 + static_cast<int>(rng() % 20),
                 first + static_cast<int>(rng() % 20), first + 10 + static_cast<int>(rng() % 30)};
    }
    for (std::size_t i = 0; i < drawn; ++i) {
      int64_t cents = amounts[rng() % amounts.size()] + (rng() % 4 == 0 ? 1 : 0);
      if (rng() % 2) cents = -cents;
      if (rng() % 25 == 0) cents = 0;
      lines.push_back({cents, 0});
    }
    const std::size_t n = lines.size();
    for (std::size_t i = 0; i < n; ++i) {
      const int64_t cents = lines[i].Cents;
      const int64_t mag = cents < 0 ? -cents : cents;
      const std::string amount = (cents < 0 ? "-" : "") + std::to_string(mag / 100) + "." +
                                 std::to_string(mag % 100 / 10) + std::to_string(mag % 10);
      autoLines.push_back(TAutoLine{i + 1, amount, "", {}, {}});
    }
    // Real dates: day d of 2026 from January 1st.
    for (std::size_t i = 0; i < n; ++i) {
      const int day = i < planted.size() ? planted[i] : static_cast<int>(rng() % 200);
      lines[i].Day = day;
      const std::chrono::sys_days d =
          std::chrono::sys_days{std::chrono::year{2026} / 1 / 1} + std::chrono::days{day};
      const std::chrono::year_month_day ymd{d};
      char date[16];
      std::snprintf(date, sizeof date, "%04d%02u%02u", static_cast<int>(ymd.year()),
                    static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
      autoLines[i].Date = date;
    }
    TAutoOptions options;
    options.Days = 30 + static_cast<int>(rng() % 60);
    options.MaxLines = 2 + rng() % 4;
    const int64_t tolerance = rng() % 2 ? 0 : 5;
    options.Tolerance = tolerance ? "0.05" : "0";
    SCOPED_TRACE("round " + std::to_string(round));
    const TAutoResult result = LettrerAutomatiquement(autoLines, options);

    // The sure groups, round after round, as the rules define them; a
    // tolerance changes none of them.
    const std::set<TSet> expectedSure =
        ExpectedSure(lines, options.Days, options.MaxLines, options.ExtraLines);
    std::vector<char> open(n, 1);
    for (const auto& g : expectedSure)
      for (std::size_t m : g) open[m] = 0;
    std::set<TSet> gotSure;
    std::vector<char> seen(n, 0);
    for (const TAutoGroup& g : result.Groups) {
      EXPECT_TRUE(std::is_sorted(g.Members.begin(), g.Members.end()));
      int64_t sum = 0;
      for (std::size_t m : g.Members) {
        ASSERT_LT(m, n);
        EXPECT_FALSE(seen[m]) << "line " << m << " in two groups";
        seen[m] = 1;
        sum += lines[m].Cents;
      }
      EXPECT_LE(std::abs(sum), tolerance);
      if (g.Sure) {
        EXPECT_EQ(sum, 0);
        EXPECT_EQ(g.Rule, TAutoRule::Combination);
        gotSure.insert(g.Members);
      } else {
        // A group to review is one of the form among the lines left.
        const auto form =
            FormGroups(lines, open, options.Days, options.MaxLines, tolerance, sum == 0);
        EXPECT_TRUE(form.count(g.Members)) << "review group not of the form";
        if (sum != 0) {
          EXPECT_NE(g.Gap, "0.00");
        }
      }
    }
    for (std::size_t u : result.Unmatched) {
      EXPECT_FALSE(seen[u]);
      seen[u] = 1;
    }
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](char S) { return S != 0; }));
    EXPECT_EQ(gotSure, expectedSure);

    // Exact review groups: the competitors are the other exact groups of the
    // lines left after the sure ones that share a line.
    if (tolerance == 0) {
      const auto left = FormGroups(lines, open, options.Days, options.MaxLines, 0, true);
      for (const TAutoGroup& g : result.Groups) {
        if (g.Sure) continue;
        std::size_t others = 0;
        for (const auto& h : left)
          if (h != g.Members && std::any_of(h.begin(), h.end(), [&](std::size_t M) {
                return std::binary_search(g.Members.begin(), g.Members.end(), M);
              }))
            ++others;
        EXPECT_EQ(g.Competitors, others);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoBruteForce, ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8));

}  // namespace
}  // namespace tallivo
