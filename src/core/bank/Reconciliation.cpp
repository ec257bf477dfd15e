// SPDX-License-Identifier: GPL-3.0-or-later
#include "bank/Reconciliation.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <numeric>
#include <set>
#include <string_view>
#include <tuple>

#include "bank/StatementEntries.h"
#include "ledger/FecValues.h"

namespace tallivo {

namespace {

// One line of either side, as the rules see it.
struct TSide {
  // Signed cents. Stays 0 whenever Usable is false, which OffsetPairs relies on.
  std::int64_t Cents = 0;
  std::int64_t Day = 0;
  bool Usable = false;          // an amount exact to the cent
  std::set<std::string> Words;  // upper-case words of its texts, for references and names
  std::set<std::string> Refs;   // a ledger line's references: PieceRef whole, its texts' words
  std::string Batch;            // what the lines of one batch share: PieceRef, or the bank's label
  bool Charge = false;          // a bank charge: never a part of a payment made in parts
  bool Cheque = false;          // a statement line for cheques: the bank may book it weeks later
};

// Brings the value to two decimals without rounding. Mantissa 12500 at scale 3 becomes 1250 cents,
// 12505 at scale 3 gives nothing, and 5 at scale 0 becomes 500.
std::optional<std::int64_t> CentsOf(const TFecDecimal& Value) {
  TFecInt m = Value.Mantissa;
  int scale = Value.Scale;
  while (scale > 2) {
    if (m % 10 != 0) return std::nullopt;
    m /= 10;
    --scale;
  }
  while (scale < 2) {
    m *= 10;
    ++scale;
  }
  // Keeping to a quarter of the range means that negating a value or subtracting two of them
  // cannot overflow later.
  if (m > INT64_MAX / 4 || m < -(INT64_MAX / 4)) return std::nullopt;
  return static_cast<std::int64_t>(m);
}

// Bytes from 0x80 up count as letters, so an accented UTF-8 name stays one word instead of
// breaking at each accent.
void AddWords(std::set<std::string>& Words, std::string_view Text) {
  std::string word;
  auto flush = [&] {
    if (!word.empty()) Words.insert(word);
    word.clear();
  };
  for (char c : Text) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) != 0 || u >= 0x80)
      word += static_cast<char>(std::toupper(u));
    else
      flush();
  }
  // The last word has no separator after it, so it is stored here.
  flush();
}

std::string Utf8Of(const std::u16string& Text) {
  // Only ASCII matters for references and names; other characters split words
  // or stay as one marker byte.
  std::string out;
  out.reserve(Text.size());
  for (char16_t c : Text) out += c < 0x80 ? static_cast<char>(c) : '\x80';
  return out;
}

// A reference as both sides write it: upper case, trailing punctuation off,
// leading zeros off a number.
std::string ReferenceForm(std::string_view Word) {
  std::string w;
  for (char c : Word) w += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  while (!w.empty() && std::ispunct(static_cast<unsigned char>(w.back())) != 0) w.pop_back();
  if (!w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // A number made of zeros only keeps its last one: "000" becomes "0", while "00123" becomes
    // "123".
    const std::size_t first = std::min(w.find_first_not_of('0'), w.size() - 1);
    w.erase(0, first);
  }
  return w;
}

// The blank-separated words of Text, each in ReferenceForm.
void AddReferences(std::set<std::string>& Refs, std::string_view Text) {
  std::size_t at = 0;
  while (at < Text.size()) {
    // With no further blank the word runs to the end of the text, and the step past it ends the
    // loop. Blanks in a row give end equal to at and add nothing.
    const std::size_t end = std::min(Text.find_first_of(" \t", at), Text.size());
    if (end > at) Refs.insert(ReferenceForm(Text.substr(at, end - at)));
    at = end + 1;
  }
}

// The references a statement line offers: its cheque number and ids whole
// (an end-to-end id holds names, never split), and the number after CHQ /
// CHEQUE in its label.
std::vector<std::string> StatementReferences(const TBankTransaction& T) {
  std::vector<std::string> refs;
  for (const std::string* id : {&T.Cheque, &T.BankId, &T.EndToEnd}) {
    const std::string r = ReferenceForm(TrimmedText(*id));
    // Short forms would match by chance, so the length is tested after normalising: "0012" shrinks
    // to "12" and is dropped.
    if (r.size() >= 4) refs.push_back(r);
  }
  std::vector<std::string> ordered;
  {
    std::string word;
    // The added blank closes a word that ends the label.
    for (char c : T.Label + " ") {
      if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      } else if (!word.empty()) {
        ordered.push_back(word);
        word.clear();
      }
    }
  }
  // Writing the bound as i + 1 keeps an empty list from wrapping around. "CHQ 0001234" yields the
  // reference "1234".
  for (std::size_t i = 0; i + 1 < ordered.size(); ++i)
    if ((ordered[i] == "CHQ" || ordered[i] == "CHEQUE" || ordered[i] == "CHE") &&
        ordered[i + 1].size() >= 4)
      refs.push_back(ReferenceForm(ordered[i + 1]));
  // The same number often stands in both the cheque field and the label; one copy is enough.
  std::sort(refs.begin(), refs.end());
  refs.erase(std::unique(refs.begin(), refs.end()), refs.end());
  return refs;
}

bool HasReference(const TSide& Ledger, const std::string& Ref) {
  return Ledger.Refs.count(Ref) != 0;
}

// Words of at least four letters shared, or one a prefix of the other (bank
// labels cut names short).
int NameScore(const TSide& A, const TSide& B) {
  // Each word of A scores at most once, because the inner loop stops at its first hit. "DUPO" and
  // "DUPONT" agree over four characters and add one. Words of A that begin with a digit are passed
  // over, so numbers do not count as names.
  int score = 0;
  for (const std::string& a : A.Words) {
    if (a.size() < 4 || std::isdigit(static_cast<unsigned char>(a[0])) != 0) continue;
    for (const std::string& b : B.Words) {
      if (b.size() < 4) continue;
      const std::size_t n = std::min(a.size(), b.size());
      if (a.compare(0, n, b, 0, n) == 0) {
        ++score;
        break;
      }
    }
  }
  return score;
}

// An unreadable date becomes day 0, which is 1 January 1970, so it normally falls outside any
// window around a present-day statement.
std::int64_t DayOfCompact(const std::string& Compact) {
  const auto d = BankDateFromCompact(Compact);
  return d ? DayNumber(*d) : 0;
}

// Indices into the two sides of a possible match. Combinations builds these with exactly one line
// on one side and one or more on the other.
struct TCandidate {
  std::vector<std::size_t> Statement, Ledger;
};

// Matches the two sides in phases, from the strongest evidence to the weakest, each phase working
// only on lines the earlier ones left unused. The constructor reduces both inputs to TSide records
// at the same indices, and the used flags are the state the phases share. It keeps references to
// the transactions, options and control, which must outlive it. Run moves the result out, so an
// object serves for one run.
class TReconciler {
 public:
  TReconciler(const TBankStatement& Statement, const std::vector<TFecEntry>& Ledger,
              const TReconOptions& Options, const TReconControl& Control)
      : FTx(Statement.Transactions), FOptions(Options), FControl(Control) {
    for (const TBankTransaction& t : FTx) {
      TSide side;
      if (const auto c = CentsOf(t.Amount)) {
        side.Cents = *c;
        // A zero amount is treated as unusable too: it could pair with any other zero, and it
        // would add nothing to a sum.
        side.Usable = *c != 0;
      }
      side.Day = DayNumber(t.Date);
      AddWords(side.Words, t.Label);
      // Built from a sorted set, so word order and punctuation do not matter: "VIR DUPONT" and
      // "Dupont, vir" share one batch.
      for (const std::string& w : side.Words) side.Batch += w + ' ';
      side.Charge = IsBankCharge(t.Label);
      // Any one of these signs is enough. It gives the line the longer MaxLagDays window when it
      // is compared with a single ledger line.
      side.Cheque = !t.Cheque.empty() || t.Type == "CHECK" || t.Type == "01" ||
                    side.Words.count("CHQ") != 0 || side.Words.count("CHEQUE") != 0 ||
                    side.Words.count("CHEQUES") != 0;
      FStatement.push_back(std::move(side));
    }
    for (const TFecEntry& e : Ledger) {
      TSide side;
      if (const auto value = ReadFecAmount(e.Amount))
        if (const auto c = CentsOf(*value)) {
          side.Cents = *c;
          side.Usable = *c != 0;
        }
      side.Day = DayOfCompact(e.Date);
      AddWords(side.Words, Utf8Of(e.PieceRef));
      side.Batch = Utf8Of(e.PieceRef);
      // The reference goes in whole and then word by word, so a bank id can equal either the full
      // text or one part. An empty PieceRef adds an empty entry, which no statement reference can
      // equal.
      side.Refs.insert(ReferenceForm(TrimmedText(side.Batch)));
      AddReferences(side.Refs, side.Batch);
      AddReferences(side.Refs, Utf8Of(e.Label));
      side.Charge = IsBankCharge(Utf8Of(e.Label));
      AddWords(side.Words, Utf8Of(e.Label));
      FLedger.push_back(std::move(side));
    }
    FStatementUsed.assign(FStatement.size(), false);
    FLedgerUsed.assign(FLedger.size(), false);
  }

  TReconciliation Run() {
    for (const TSide& s : FStatement)
      if (!s.Usable) ++FResult.SubCentLines;
    for (const TSide& s : FLedger)
      if (!s.Usable) ++FResult.SubCentLines;
    // The order matters: a quoted reference must claim its line before sums of amounts can, and
    // exact sums before pairs that differ. A stop request is looked at between phases.
    References();
    if (!Halted()) Combinations(false);
    if (!Halted()) Combinations(true);
    if (!Halted()) NearPairs();
    if (!Halted()) OffsetPairs();
    if (Halted()) {
      // A stopped run returns the matches taken so far, unsorted, and leaves both unmatched lists
      // empty.
      FResult.Stopped = true;
      return std::move(FResult);
    }
    // Lines without a usable amount were never taken, so they appear here as well as in
    // SubCentLines.
    for (std::size_t i = 0; i < FStatement.size(); ++i)
      if (!FStatementUsed[i]) FResult.UnmatchedStatement.push_back(i);
    for (std::size_t i = 0; i < FLedger.size(); ++i)
      if (!FLedgerUsed[i]) FResult.UnmatchedLedger.push_back(i);
    // Sure matches come first, then statement order. Take has sorted the indices, so front() is
    // the earliest line of the group.
    std::stable_sort(FResult.Matches.begin(), FResult.Matches.end(),
                     [](const TReconMatch& a, const TReconMatch& b) {
                       return std::make_tuple(!a.Sure, a.Statement.front()) <
                              std::make_tuple(!b.Sure, b.Statement.front());
                     });
    if (FControl.Progress) FControl.Progress(1.0);
    return std::move(FResult);
  }

 private:
  bool Halted() const {
    // Relaxed order is enough because the flag only asks for an end; no other data is handed over
    // through it.
    return FControl.Stop != nullptr && FControl.Stop->load(std::memory_order_relaxed);
  }

  // Phases share the bar by their weight: the two counts take most of it.
  // Reported per line of the phase, at most once per percent.
  void Advance(int Phase, std::size_t Done, std::size_t Total) {
    if (!FControl.Progress || Total == 0) return;
    // Phase n runs from entry n to entry n + 1, so five phases need six entries. Phase 1 half done
    // reports 0.05 + 0.35 * 0.5 = 0.225.
    static constexpr double Starts[] = {0.0, 0.05, 0.4, 0.75, 0.9, 0.99};
    const double share = Starts[Phase] + (Starts[Phase + 1] - Starts[Phase]) *
                                             static_cast<double>(Done) / static_cast<double>(Total);
    const int percent = static_cast<int>(share * 100.0);
    if (percent == FLastPercent) return;
    FLastPercent = percent;
    FControl.Progress(share);
  }

  // The lag is positive when the bank books after the ledger. Groups have their own limits on both
  // sides; a single line gets the long lag only if it is a cheque.
  bool InWindow(std::size_t S, std::size_t L, bool Group) const {
    const std::int64_t lag = FStatement[S].Day - FLedger[L].Day;
    if (Group) return lag <= FOptions.GroupLagDays && -lag <= FOptions.GroupLeadDays;
    return lag <= (FStatement[S].Cheque ? FOptions.MaxLagDays : FOptions.ShortLagDays) &&
           -lag <= FOptions.MaxLeadDays;
  }
  bool Free(std::size_t S, std::size_t L) const {
    return !FStatementUsed[S] && !FLedgerUsed[L] && FStatement[S].Usable && FLedger[L].Usable;
  }

  // Marks the lines used and records the match. It does not test whether they are free, so callers
  // must have done so.
  void Take(TReconMatch Match) {
    for (std::size_t s : Match.Statement) FStatementUsed[s] = true;
    for (std::size_t l : Match.Ledger) FLedgerUsed[l] = true;
    std::sort(Match.Statement.begin(), Match.Statement.end());
    std::sort(Match.Ledger.begin(), Match.Ledger.end());
    FResult.Matches.push_back(std::move(Match));
  }

  void References() {
    // statement line -> ledger lines it quotes with its amount
    std::vector<std::vector<std::size_t>> quoted(FStatement.size());
    // Counts the statement lines that quote each ledger line, so that ambiguity is seen from both
    // sides.
    std::vector<std::size_t> quotedBy(FLedger.size(), 0);
    for (std::size_t s = 0; s < FStatement.size(); ++s) {
      if (Halted()) return;
      Advance(0, s, FStatement.size());
      if (!FStatement[s].Usable) continue;
      const auto refs = StatementReferences(FTx[s]);
      if (refs.empty()) continue;
      for (std::size_t l = 0; l < FLedger.size(); ++l) {
        // The amount must agree to the cent, but no date window applies: a quoted reference holds
        // however late the bank books.
        if (!FLedger[l].Usable || FLedger[l].Cents != FStatement[s].Cents) continue;
        for (const std::string& r : refs)
          if (HasReference(FLedger[l], r)) {
            quoted[s].push_back(l);
            ++quotedBy[l];
            break;
          }
      }
    }
    // Only a one-to-one quotation is taken. If two ledger lines carry the quoted number and the
    // same amount, neither is chosen here and all stay open for the next phases.
    for (std::size_t s = 0; s < FStatement.size(); ++s)
      if (quoted[s].size() == 1 && quotedBy[quoted[s][0]] == 1)
        Take({{s}, {quoted[s][0]}, true, TReconRule::Reference, 0});
  }

  // Subsets of Pool (indices on the other side, with their cents) of 1..Max
  // items summing to Target, each added to Out; false when the budget ran out.
  bool Subsets(const std::vector<std::pair<std::int64_t, std::size_t>>& Pool, std::int64_t Target,
               std::size_t Min, std::size_t Max, std::vector<std::vector<std::size_t>>& Out) {
    // The budget is counted afresh for each pool, not over the whole run.
    std::uint64_t steps = 0;
    std::vector<std::size_t> chosen;
    // Pool sorted by magnitude, descending; suffix sums bound what is left.
    std::vector<std::int64_t> suffix(Pool.size() + 1, 0);
    // Amounts 70, 50, 30 give suffix sums 150, 80, 30, 0. For a target of 80, taking 70 leaves 10,
    // which nothing fits; starting at 50 adds 30 and succeeds; starting at 30 is given up since 30
    // is below 80.
    for (std::size_t i = Pool.size(); i-- > 0;) suffix[i] = suffix[i + 1] + Pool[i].first;
    bool complete = true;
    auto walk = [&](auto&& self, std::size_t From, std::int64_t Left) -> void {
      if (!complete) return;
      // All amounts in a pool are positive, so once nothing is left a longer choice could only
      // overshoot.
      if (Left == 0 && chosen.size() >= Min) {
        Out.push_back(chosen);
        return;
      }
      if (chosen.size() == Max) return;
      for (std::size_t i = From; i < Pool.size(); ++i) {
        // The stop flag is read once in 4096 steps to keep the loop cheap. Stopping and running
        // out of budget both mark the search incomplete.
        if (++steps > FOptions.StepBudget || ((steps & 4095U) == 0 && Halted())) {
          complete = false;
          return;
        }
        if (suffix[i] < Left) return;  // what is left cannot reach it
        if (Pool[i].first > Left) continue;
        chosen.push_back(Pool[i].second);
        self(self, i + 1, Left - Pool[i].first);
        chosen.pop_back();
        if (!complete) return;
      }
    };
    walk(walk, 0, Target);
    return complete;
  }

  // Narrow: the lines of a batch share their booking day and their PieceRef
  // (a deposit slip, a day's card takings), the parts of a payment their
  // label; its groups may be sure. Broad: any lines of one day, any parts,
  // for review only, the count cut by its budget without harm.
  void Combinations(bool Broad) {
    std::vector<TCandidate> groups;
    // Set for lines of a pool whose search was cut short. Groups found there may not be the only
    // ones, so they cannot be called sure.
    std::vector<bool> statementContested(FStatement.size(), false);
    std::vector<bool> ledgerContested(FLedger.size(), false);
    const int phase = Broad ? 2 : 1;
    const std::size_t work = FStatement.size() + FLedger.size();
    // One statement line against 1..k ledger lines.
    for (std::size_t s = 0; s < FStatement.size(); ++s) {
      if (Halted()) return;
      Advance(phase, s, work);
      if (FStatementUsed[s] || !FStatement[s].Usable) continue;
      // Lines of the other sign are skipped below, so the search can work on magnitudes, as
      // Subsets requires.
      const std::int64_t target = std::llabs(FStatement[s].Cents);
      const bool positive = FStatement[s].Cents > 0;
      // Single lines of the amount over the whole window; the lines of a
      // batch share their booking day (a deposit slip, a day's card takings).
      std::vector<std::vector<std::size_t>> found;
      // The narrow pass keys on day and batch, the broad pass on the day alone.
      std::map<std::pair<std::int64_t, std::string>,
               std::vector<std::pair<std::int64_t, std::size_t>>>
          byDay;
      for (std::size_t l = 0; l < FLedger.size(); ++l) {
        if (!Free(s, l) || (FLedger[l].Cents > 0) != positive) continue;
        const std::int64_t a = std::llabs(FLedger[l].Cents);
        if (a == target && InWindow(s, l, false))
          found.push_back({l});
        else if (a < target && InWindow(s, l, true) && (Broad || !FLedger[l].Batch.empty()))
          byDay[{FLedger[l].Day, Broad ? std::string() : FLedger[l].Batch}].emplace_back(a, l);
      }
      for (auto& [day, pool] : byDay) {
        // Subsets reads the pool in descending order, so it must be sorted first.
        std::sort(pool.begin(), pool.end(), std::greater<>());
        if (!Subsets(pool, target, 2, FOptions.MaxLedgerParts, found)) {
          statementContested[s] = true;
          for (const auto& p : pool) ledgerContested[p.second] = true;
        }
      }
      for (auto& f : found) groups.push_back({{s}, std::move(f)});
    }
    // Several statement lines against one ledger line.
    for (std::size_t l = 0; l < FLedger.size(); ++l) {
      if (Halted()) return;
      Advance(phase, FStatement.size() + l, work);
      // Single lines of equal amount were already found from the statement side; this half needs
      // at least two parts, or it would list those pairs twice.
      if (FLedgerUsed[l] || !FLedger[l].Usable || FOptions.MaxStatementParts < 2) continue;
      const std::int64_t target = std::llabs(FLedger[l].Cents);
      const bool positive = FLedger[l].Cents > 0;
      // Parts are grouped by label and not by day, so instalments booked on different days can
      // still add up to one ledger line.
      std::map<std::string, std::vector<std::pair<std::int64_t, std::size_t>>> byLabel;
      for (std::size_t s = 0; s < FStatement.size(); ++s) {
        if (!Free(s, l) || (FStatement[s].Cents > 0) != positive) continue;
        const std::int64_t a = std::llabs(FStatement[s].Cents);
        // A charge may join a group only in the broad pass, whose groups are left for review.
        if (a < target && InWindow(s, l, true) && (Broad || !FStatement[s].Charge))
          byLabel[Broad ? std::string() : FStatement[s].Batch].emplace_back(a, s);
      }
      std::vector<std::vector<std::size_t>> found;
      for (auto& [label, pool] : byLabel) {
        std::sort(pool.begin(), pool.end(), std::greater<>());
        if (!Subsets(pool, target, 2, FOptions.MaxStatementParts, found)) {
          ledgerContested[l] = true;
          for (const auto& p : pool) statementContested[p.second] = true;
        }
      }
      for (auto& f : found) groups.push_back({std::move(f), {l}});
    }
    // A line that occurs in more than one candidate has rival explanations. One bank line of 40.00
    // against two ledger lines of 40.00 has count 2, so neither pair is sure.
    std::vector<std::size_t> statementCount(FStatement.size(), 0);
    std::vector<std::size_t> ledgerCount(FLedger.size(), 0);
    for (const TCandidate& g : groups) {
      for (std::size_t s : g.Statement) ++statementCount[s];
      for (std::size_t l : g.Ledger) ++ledgerCount[l];
    }
    // These point into groups, which must not grow from here on.
    std::vector<const TCandidate*> review;
    for (const TCandidate& g : groups) {
      bool alone = true;
      for (std::size_t s : g.Statement)
        alone = alone && statementCount[s] == 1 && !statementContested[s];
      for (std::size_t l : g.Ledger) alone = alone && ledgerCount[l] == 1 && !ledgerContested[l];
      // A bank charge against a line the books do not call one is a
      // coincidence of amounts until someone looks (an uncashed cheque of 40,00).
      for (std::size_t st : g.Statement)
        for (std::size_t l : g.Ledger) alone = alone && FStatement[st].Charge == FLedger[l].Charge;
      // Taking at once is harmless to the other candidates, because no line of a lone group
      // appears in any of them.
      if (alone && !Broad)
        Take({g.Statement, g.Ledger, true, TReconRule::Combination, 0});
      else
        review.push_back(&g);
    }
    // The contested groups, each line once: fewest lines, nearest dates and
    // names first; ties kept in the order found.
    auto cost = [&](const TCandidate& g) {
      std::int64_t days = 0;
      int names = 0;
      for (std::size_t s : g.Statement)
        for (std::size_t l : g.Ledger) {
          days += std::llabs(FStatement[s].Day - FLedger[l].Day);
          names += NameScore(FStatement[s], FLedger[l]);
        }
      const auto size = static_cast<std::int64_t>(g.Statement.size() + g.Ledger.size());
      // Compared from left to right: a pair, size 2, goes before a group of four lines whatever
      // their names. The name score is negated so that more shared words sort first, and days
      // decide last.
      return std::make_tuple(size, -names, days);
    };
    std::vector<std::tuple<std::int64_t, int, std::int64_t>> costs;
    // Positions are sorted rather than groups, so each cost is worked out once and not at every
    // comparison.
    std::vector<std::size_t> order(review.size());
    for (const TCandidate* g : review) costs.push_back(cost(*g));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return costs[a] < costs[b]; });
    for (std::size_t i : order) {
      const TCandidate& g = *review[i];
      // A cheaper group may have used one of these lines since the list was made. The whole group
      // is then dropped, never taken in part.
      bool free = true;
      for (std::size_t s : g.Statement) free = free && !FStatementUsed[s];
      for (std::size_t l : g.Ledger) free = free && !FLedgerUsed[l];
      if (free) Take({g.Statement, g.Ledger, false, TReconRule::Combination, 0});
    }
  }

  // Two digits swapped: the same digits, two of them exchanged.
  static bool Swapped(std::int64_t A, std::int64_t B) {
    std::string a = std::to_string(std::llabs(A)), b = std::to_string(std::llabs(B));
    // Numbers of different length cannot be compared digit by digit, and equal ones have nothing
    // swapped.
    if (a.size() != b.size() || a == b) return false;
    std::vector<std::size_t> diff;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i]) diff.push_back(i);
    // 5400 and 4500 differ in two places and each holds the other's digit, so they count as
    // swapped; 5400 and 4600 do not.
    return diff.size() == 2 && a[diff[0]] == b[diff[1]] && a[diff[1]] == b[diff[0]];
  }

  void NearPairs() {
    struct TNear {
      std::tuple<int, std::int64_t, std::int64_t> Cost;
      std::size_t S, L;
    };
    std::vector<TNear> near;
    for (std::size_t s = 0; s < FStatement.size(); ++s) {
      if (Halted()) return;
      Advance(3, s, FStatement.size());
      if (FStatementUsed[s] || !FStatement[s].Usable) continue;
      for (std::size_t l = 0; l < FLedger.size(); ++l) {
        if (!Free(s, l) || !InWindow(s, l, false)) continue;
        const std::int64_t a = FStatement[s].Cents, b = FLedger[l].Cents;
        if ((a > 0) != (b > 0)) continue;
        // Bank minus books, the same sign as the GapCents recorded below.
        const std::int64_t gap = a - b;
        // A fee makes the bank's line smaller in magnitude than the books'.
        const bool fee = std::llabs(a) < std::llabs(b) && std::llabs(gap) <= FOptions.MaxFeeCents;
        // Exchanging two digits always changes a number by a multiple of 9, as 5400 - 4500 = 900
        // shows. The cheap test spares most pairs the comparison of texts.
        const bool swapped = gap % 9 == 0 && Swapped(a, b);
        if (!fee && !swapped) continue;
        const int names = NameScore(FStatement[s], FLedger[l]);
        near.push_back(
            {{-names, std::llabs(gap), std::llabs(FStatement[s].Day - FLedger[l].Day)}, s, l});
      }
    }
    // Best names first, then smallest gap, then nearest date. Each line is used once, so this
    // order decides which of several near pairs is kept.
    std::stable_sort(near.begin(), near.end(),
                     [](const TNear& a, const TNear& b) { return a.Cost < b.Cost; });
    for (const TNear& n : near)
      if (!FStatementUsed[n.S] && !FLedgerUsed[n.L])
        Take({{n.S}, {n.L}, false, TReconRule::Review, FStatement[n.S].Cents - FLedger[n.L].Cents});
  }

  // Pairs ledger lines that cancel each other, such as an entry and its reversal. Only later lines
  // are tried for b, since earlier ones have had their turn as a.
  void OffsetPairs() {
    for (std::size_t a = 0; a < FLedger.size(); ++a) {
      if (Halted()) return;
      Advance(4, a, FLedger.size());
      if (FLedgerUsed[a] || !FLedger[a].Usable) continue;
      std::optional<std::size_t> best;
      for (std::size_t b = a + 1; b < FLedger.size(); ++b) {
        // No test of Usable is needed for b: an unusable line has 0 cents, and the amount of a is
        // never zero here.
        if (FLedgerUsed[b] || FLedger[b].Cents != -FLedger[a].Cents) continue;
        const std::int64_t days = std::llabs(FLedger[a].Day - FLedger[b].Day);
        if (days > FOptions.OffsetDays) continue;
        // The nearest date wins; on a tie the earlier line stays, because the comparison is
        // strict.
        if (!best || days < std::llabs(FLedger[a].Day - FLedger[*best].Day)) best = b;
      }
      if (best) {
        // Set directly and not through Take, as there is no statement line and the pair goes to
        // Offsets rather than Matches.
        FLedgerUsed[a] = FLedgerUsed[*best] = true;
        FResult.Offsets.push_back({a, *best});
      }
    }
  }

  const std::vector<TBankTransaction>& FTx;
  const TReconOptions& FOptions;
  const TReconControl& FControl;
  // Starts below any real percentage, so that 0 is reported too.
  int FLastPercent = -1;
  std::vector<TSide> FStatement, FLedger;
  std::vector<bool> FStatementUsed, FLedgerUsed;
  TReconciliation FResult;
};

TFecDecimal FromCents(std::int64_t Cents) {
  return {Cents, 2};
}

}  // namespace

const char* ReconRuleName(TReconRule Rule) {
  switch (Rule) {
    case TReconRule::Reference:
      return "reference";
    case TReconRule::Combination:
      return "combination";
    case TReconRule::Review:
      break;
  }
  return "review";
}

// Days from 1 January 1970, which gives 0; earlier dates are negative. Only differences and order
// matter to the callers.
std::int64_t DayNumber(const TBankDate& Date) {
  // Howard Hinnant's days_from_civil.
  const std::int64_t y = Date.Year - (Date.Month <= 2 ? 1 : 0);
  // Division truncates towards zero, so negative years are shifted first to land in the right
  // 400-year era.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t m = Date.Month;
  // The year is counted from March, which puts the leap day last and lets one formula serve all
  // months.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + Date.Day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The closing balance's own date is preferred. Otherwise the latest transaction gives the date,
// and a statement with neither has none.
std::optional<TBankDate> ReconDate(const TBankStatement& Statement) {
  if (Statement.Closing && Statement.Closing->Date) return Statement.Closing->Date;
  std::optional<TBankDate> last;
  for (const TBankTransaction& t : Statement.Transactions)
    if (!last || DayNumber(t.Date) > DayNumber(*last)) last = t.Date;
  return last;
}

TReconciliation Reconcile(const TBankStatement& Statement, const std::vector<TFecEntry>& Ledger,
                          const TReconOptions& Options) {
  return Reconcile(Statement, Ledger, Options, TReconControl{});
}

TReconciliation Reconcile(const TBankStatement& Statement, const std::vector<TFecEntry>& Ledger,
                          const TReconOptions& Options, const TReconControl& Control) {
  return TReconciler(Statement, Ledger, Options, Control).Run();
}

// Sums the account as debit minus credit, so a positive total is a debit balance. Until is an
// AAAAMMJJ text and that day is included; left empty, it sets no limit.
TFecDecimal BooksBalance(const TFecFile& Fec, std::u16string_view Key, const std::string& Until) {
  if (!Fec.FindAccount(Key)) {
    // The same refusal as UnletteredEntries gives.
    (void)Fec.UnletteredEntries(Key);
  }
  TFecDecimal total;
  const bool montant = Fec.AmountForm() == TFecAmountForm::MontantSens;
  for (std::size_t e = 0; e < Fec.EntryCount(); ++e) {
    std::u16string key = Fec.FieldText(e, TFecField::CompAuxNum);
    // An entry with an auxiliary number is known by that number alone, so it does not count
    // towards its general account here.
    if (key.empty()) key = Fec.FieldText(e, TFecField::CompteNum);
    if (key != Key) continue;
    if (!Until.empty()) {
      const auto date = ReadFecDate(Fec.Field(e, TFecField::EcritureDate));
      // For AAAAMMJJ, text order is calendar order. An entry whose date cannot be read is kept.
      if (date && date->CompactText() > Until) continue;
    }
    if (montant) {
      const auto amount = ReadFecAmountAnyForm(Fec.Field(e, TFecField::Montant));
      const std::string_view sens = Fec.Field(e, TFecField::Sens);
      // A "C" in either case or a minus sign means credit; anything else, even an empty field, is
      // taken as debit.
      const bool credit = sens.find_first_of("Cc") != std::string_view::npos ||
                          sens.find('-') != std::string_view::npos;
      if (amount) total = credit ? SubtractFec(total, *amount) : AddFec(total, *amount);
    } else {
      const auto debit = ReadFecAmountAnyForm(Fec.Field(e, TFecField::Debit));
      const auto credit = ReadFecAmountAnyForm(Fec.Field(e, TFecField::Credit));
      if (debit) total = AddFec(total, *debit);
      if (credit) total = SubtractFec(total, *credit);
    }
  }
  return total;
}

// Explains the books from the bank side. With a bank balance of 1000, a fee of -10 not yet booked
// and a cheque of -200 not yet debited, the explained figure is 1000 + 10 - 200 = 810. Books of
// 810 leave a difference of 0.
TReconStatement ReconStatementOf(const TBankStatement& Statement,
                                 const std::vector<TFecEntry>& Ledger,
                                 const TReconciliation& Result, const TFecDecimal& Books,
                                 const std::optional<TFecDecimal>& BankBalance) {
  TReconStatement out;
  out.BooksBalance = Books;
  // A balance given by the caller takes precedence over the one the statement closes with.
  if (BankBalance)
    out.BankBalance = BankBalance;
  else if (Statement.Closing)
    out.BankBalance = Statement.Closing->Amount;
  const auto date = ReconDate(Statement);
  // Without a date no ledger line is too late, so all of them count.
  const std::int64_t until = date ? DayNumber(*date) : INT64_MAX;
  auto ledgerAmount = [&](std::size_t L) {
    // A later entry explains nothing at the statement's date and counts as zero. An unreadable
    // date is day 0 and still counts, in line with BooksBalance, which keeps such entries.
    if (DayOfCompact(Ledger[L].Date) > until) return TFecDecimal{};
    return ReadFecAmount(Ledger[L].Amount).value_or(TFecDecimal{});
  };
  for (std::size_t l : Result.UnmatchedLedger)
    out.OutstandingLedger = AddFec(out.OutstandingLedger, ledgerAmount(l));
  // A pair usually adds up to zero, but not when the statement's date falls between its two lines:
  // then only the earlier one counts.
  for (const auto& pair : Result.Offsets)
    for (std::size_t l : pair)
      out.OutstandingLedger = AddFec(out.OutstandingLedger, ledgerAmount(l));
  for (std::size_t s : Result.UnmatchedStatement)
    out.UnbookedStatement = AddFec(out.UnbookedStatement, Statement.Transactions[s].Amount);
  // The bank's side of a gap is not in the books: 98.50 against 100.00 adds -1.50. Exact matches
  // add zero.
  for (const TReconMatch& m : Result.Matches)
    out.UnbookedStatement = AddFec(out.UnbookedStatement, FromCents(m.GapCents));
  // With no bank balance from either source, Difference stays unset instead of being measured
  // against zero.
  if (out.BankBalance) {
    const TFecDecimal explained =
        AddFec(SubtractFec(*out.BankBalance, out.UnbookedStatement), out.OutstandingLedger);
    out.Difference = SubtractFec(Books, explained);
  }
  return out;
}

}  // namespace tallivo
