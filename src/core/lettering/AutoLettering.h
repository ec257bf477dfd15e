// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Automatic lettering of an account's open lines: the groups that balance,
// each either sure (no reading of the account an accountant would accept
// competes with it) or to review (proposed, never lettered without the user).
//
// The rules, in this order, each on the lines not yet in a group:
// 1. Reference: lines linked by a document reference (AutoReferences.h: a
//    PieceRef that looks like a document number, "FA2026-00012", quoted as
//    a whole word in another line's PieceRef or label) form a set; a set
//    whose amounts sum to zero is a sure group. A set that does not balance
//    is left to the next rules, and binds its lines: a line that quotes
//    another open line, or is quoted by one, is never sure in a group
//    without that line (a payment naming an invoice it does not match is
//    the user's to read).
// 2. Combination: one line (the pivot) balanced by one or more lines of the
//    other sign, all dated within Days of each other, at most MaxLines lines
//    in all. Every such group is counted exactly, and so are those of up to
//    MaxLines + ExtraLines lines, which compete but are never proposed to
//    review. The competing counts reach at least as far as the default
//    options' (six lines, 70 days), so that a smaller MaxLines or a narrower
//    Days never hides a true group that shares a line. A group is sure only
//    when
//    a) none of its lines belongs to any other counted group;
//    b) no other open line of the account, whatever its date, has the
//       amount of one of its lines (that line could take its place: a
//       competitor of the same amount does not stop being one because it is
//       old);
//    c) around each of its lines there is no other group of up to
//       MaxLines + ExtraLines lines (a true group past the largest size
//       would share its lines), and no many-to-many settlement (two lines
//       of one sign against lines of the other, MaxLines lines in all at
//       most, all within Days of the line; like the counts, at least the
//       default options' five lines and 70 days, and never proposed) takes
//       the line without holding the whole group, unless that settlement
//       breaks a unique pair or equal amounts (see below); the search around each line
//       takes at most PivotBudget steps, charged to RunBudget, and one cut
//       short counts as a settlement found;
//    d) the reference sets of its lines lie wholly inside it;
//    e) nothing was left uncounted: a pivot whose candidates are too many
//       to count within the budget, or whose groups pass SolutionCap,
//       makes every line of its window no larger than itself contested;
//    f) it is not three lines or more, all whole tens, whose sides
//       interleave in time (both as for a unique pair, below): round prices
//       meet by chance; and in an account crowded with whole tens (ten
//       lines of them on each side or more, open or lettered: History) no
//       group all of whole tens is
//       sure: an open invoice of 1 950,00 meets an unapplied payment of
//       1 950,00 there, and 260,00 and 3 650,00 a payment of 3 910,00
//       (equal amounts read as a whole, below, are the one exception);
//    g) its two sides lie apart in time (as for a plausible reading,
//       below): a payment dated between the invoices it would settle is no
//       reading an accountant holds, however alone it is.
//    A group that a) to g) make sure may have up to MaxLines + ExtraLines
//    lines (it is alone in every count), all within Days.
//    A unique pair, two lines of opposite amounts within Days of each other
//    whose amounts no other open line of the account has, that are not
//    whole tens (50,00, 1 200,00: a price many documents share, so two lines
//    agreeing on it are no evidence), nor, in an account whose prices are
//    whole units (ten lines or more on each side of whole units that are no
//    whole tens, open or lettered: History), whole units of fewer than four
//    digits (48,00, 218,00: so few values that an invoice and an unrelated
//    payment meet on one; measured on busy accounts of whole euros, where
//    such pairs were 6 of the 7 wrong sure groups of 60 seeds), and that no
//    reference set binds (a line
//    its documents tie to others is read with them), is the simplest
//    reading: it is sure when b) and d) hold and no other reading that takes
//    one of its lines with a line outside it (the counted groups, the larger
//    groups and the settlements of c)) is plausible. A reading is plausible
//    when it breaks no other unique pair (takes one of its lines without the
//    other) nor other equal amounts (below: takes some of their lines, not
//    as many of each sign), its two sides lie apart in time (the lines of one sign all
//    dated on or before every line of the other: invoices, then the payments
//    that settle them, together or in parts; invoices and payments that
//    interleave are no reading an accountant would hold against the pair)
//    and its reference sets lie inside it (d), whatever its size or spread:
//    a payment of six invoices comes after them as a payment of two does. A
//    reading inside the group leaves the rest of it balanced, and lettering
//    the whole stays right whichever is true.
//    Against a unique pair (and what is as simple, below: a document anchor,
//    equal amounts read as a whole), only a reading an accountant would set
//    up by hand competes: at most MaxLines lines (and at least the defaults'
//    five), and no settlement of more than two lines against two; or a
//    larger counted group whose one line of its sign lies outside the pair
//    and makes no other group in its window (a transfer that only five
//    invoices make: then the pair may be the chance, an invoice of 21,48
//    meeting an unapplied transfer of 21,48). A chance sum of six lines, or
//    of two invoices against three payments, turns up in any busy ten-week
//    window; on generated busy accounts letting them all compete held back
//    4 % of the true groups and kept no wrong one out, letting those compete
//    that are their line's one reading held back 0,1 % and kept out the two
//    wrong pairs of 40 seeds (bench/AutoMeasure).
//    A pair is no simple reading when it goes against the account's usual
//    order: when at least eight of the account's first unique pairs and of
//    its pairs lettered already (History) have the line of one sign dated
//    before the other (invoices, then payments), four times as many as go
//    the other way, a pair the other way round (a payment ahead of the
//    invoice, with no document to say so) is never sure, by this rule or
//    by a).
//    A reference set that does not balance, whose remainder exactly one
//    open line pays (no other open line has that line's amount, nor the
//    amount the set lacks, no other set lacks it, the line is bound by no
//    reference, and the whole lies within Days), is as simple a reading:
//    a document anchor. Like a unique pair it is sure when no other reading
//    that takes one of its lines is plausible, its sides lying apart in
//    time; and a reading that takes some of its lines without the others
//    breaks it, as it would break a unique pair.
//    The unique pairs, the document anchors and equal amounts (below)
//    anchor the rest: a group of
//    three lines up to MaxLines (and at least the defaults' five: a chance
//    sum of six lines is found in any busy window, whatever anchors its
//    competitors), within Days, whose sides lie apart in time, that breaks
//    none of them, for which b), d), e) and f) hold, is sure likewise when no
//    other reading that takes one of its lines is plausible.
//    Equal amounts read as a whole: every open line of an amount and of its
//    opposite, as many of each, two to forty, none bound by a reference,
//    whose two sides taken in date order pair off within Days (a
//    subscription's invoices and the debits that pay them, a price many
//    invoices share) form one group. Of whole tens, only when the account
//    has a usual order (above) and every one of those pairs follows it: an
//    open invoice and an unapplied payment of one round price meet by
//    chance, the payment as often ahead of the invoice as after it. Which
//    line pays which is not provable, but the whole is a union of pairs
//    whichever they are: it is sure when no other reading that takes one of
//    its lines is plausible, as for a unique pair. Equal amounts of one line
//    of each sign that pair off so and do not go against the account's
//    usual order (whole tens included) are not read as a group by this rule, but a reading breaks
//    them as it would break those of more lines; like a unique pair they anchor the rest. A group
//    with its twins likewise: a counted group of three lines or more that a group alone in every
//    count could be (within Days, up to MaxLines
//    + ExtraLines lines, its sides apart, d) and f) holding) but for other
//    open lines of its amounts, taken with every other open line of each of
//    its amounts and of the opposite, as many of each sign (two at most),
//    that pair off like equal amounts (whole tens in the usual order). An invoice less a
//    credit note of 175,80, paid for the rest, beside an invoice of 175,80
//    paid alike: which of the credit note and the payment goes with which
//    invoice is not provable, but the whole is the group and a pair either
//    way. It is sure when every such group of its pivot gives the same
//    whole, the whole breaks no unique pair nor equal amounts, and no other reading that
//    takes one of its lines with a line outside it is plausible.
//    Lettering the sure groups can make others unique: the rule is
//    repeated until nothing changes.
// 3. Review: of what is left, groups of the same form chosen by fewest
//    lines, then closest dates (chance sums need more lines than true
//    groups), each with the number of other groups that compete for its
//    lines. Then, when Tolerance > 0, near groups (sum within Tolerance of
//    zero, not zero), sought only among the lines that no exact group took,
//    so that a tolerance never changes what the exact rules decide: first
//    the reference sets of rule 1 that balance within Tolerance, then
//    combinations by fewest lines, then smallest gap. A near group is
//    Acceptable (the caller may letter it with an adjusting entry) when it
//    is such a reference set, or when it would be sure by rule 2 if its gap
//    were zero (none of its lines in a counted exact group either, one past
//    the largest size or the window included).
//
// Lines of amount zero join no combination (they would make any group
// ambiguous). Everything is counted in steps, never timed: the same lines and
// options give the same result on any machine. Bounds: an account of more
// than MaxOpenLines open lines is given up at once (GivenUp says so); the
// whole run takes at most RunBudget counting steps and keeps at most
// StoreBudget members of counted groups (about 8 bytes each), after which
// nothing more is made sure, what was decided stays, and GivenUp says the
// bound was reached. A stop asked through TAutoControl is seen within a few
// thousand steps.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ledger/FecFile.h"
#include "ledger/FecWriter.h"

namespace tallivo {

// One open (unlettered) line of an account.
struct TAutoLine {
  std::size_t Line = 0;  // 1-based file line; for a plain list, the 1-based position
  std::string Amount;  // Debit − Credit, canonical exact decimal ("-1200.00", CanonicalDecimal.h)
  std::string Date;    // AAAAMMJJ; "" for a plain list (no date window then)
  std::u16string PieceRef;   // "" for a plain list
  std::u16string Label;      // EcritureLib; "" for a plain list
  std::u16string Journal{};  // JournalCode; "" for a plain list
};

enum class TAutoRule : std::uint8_t { Reference, Combination, Review };

struct TAutoOptions {
  // Date window of a combination: its first and last dates at most Days
  // apart. Invoices are paid at 30 to 60 days, parts and credit notes within
  // two months: ten weeks hold nearly every true group, and a wider window
  // only adds competitors (measured on generated accounts: bench/AutoMeasure).
  // Ignored when a line has no date (a plain list).
  int Days = 70;
  // Largest group of a combination, pivot included: a payment for up to four
  // invoices, or an invoice paid in up to four parts. Every line more lets
  // chance sums of unrelated lines compete with the true groups of a busy
  // account, so fewer groups are sure.
  std::size_t MaxLines = 5;
  std::string Tolerance = "0";  // canonical, >= 0; near groups only when > 0
  // Counting steps a pivot may take before its candidates are declared
  // uncounted, and steps for the whole run (then every pivot left is
  // uncounted). Deterministic bounds on time, whatever the account. A busy
  // account's largest pivots need up to 100 000 steps to count their
  // groups of six lines; 20 000 left a tenth of its lines contested.
  std::uint64_t PivotBudget = 100000;
  std::uint64_t RunBudget = 20000000;
  std::uint64_t StoreBudget = 1000000;
  // Lines past MaxLines that the counts still look for (rule 2): groups of
  // six lines compete, which held a unique pair inside a true group of six
  // from being sure on generated accounts; a seventh line doubles the count
  // and, every line more letting chance sums compete, cut the sure share of
  // busy accounts from 49 % to 46 % with no wrong group found either way.
  std::size_t ExtraLines = 1;
  // Accounts with more open lines are given up: no group is sure there, and
  // the few seconds a bound allows would not count them.
  std::size_t MaxOpenLines = 20000;
};

struct TAutoGroup {
  std::vector<std::size_t> Members;  // indices into the input lines, ascending
  bool Sure = false;
  TAutoRule Rule = TAutoRule::Review;
  std::size_t Competitors = 0;  // other balancing groups that compete for its lines
  bool Uncounted = false;       // too many candidates to count within the budget: never sure
  std::string Gap = "0";        // the members' sum, canonical; non-zero only for a near group
  bool Acceptable = false;      // a near group that may be lettered with an adjusting entry
};

struct TAutoResult {
  std::vector<TAutoGroup> Groups;      // disjoint; sure groups first in date order, then to review
  std::vector<std::size_t> Unmatched;  // indices of the lines in no group, ascending
  bool Stopped = false;                // the run was stopped: Groups hold what was found so far
  // Why the account was given up or left part-counted (French, UTF-8), "" when the run was whole:
  // "trop de lignes pour un lettrage sûr : 16 320 lignes ouvertes".
  std::string GivenUp;
};

// What the account's lines lettered already say of it, for the rules that
// judge the account as a whole: how crowded it is with whole tens (rule 2
// f) and its usual order (rule 2). Counted with its open lines, so that
// lettering the account changes neither, and lettering a lettered copy
// again finds nothing more.
struct TAutoHistory {
  std::size_t RoundPositive = 0, RoundNegative = 0;  // lettered lines of whole tens, each sign
  std::size_t UnitsPositive = 0, UnitsNegative = 0;  // of whole units, no whole tens
  // Per lettered group of two lines of opposite amounts, the days from its
  // negative line's date to its positive line's (negative: the positive
  // line first), ascending.
  std::vector<int32_t> PairsApart;
};

// Stop flag and progress (0..1, never decreasing); may be omitted.
struct TAutoControl {
  std::atomic<bool> Stop{false};
  std::function<void(double)> OnProgress;
};

// Automatic lettering of one account's open lines. Never letters anything
// itself: the caller letters the groups it chooses. Deterministic: the same
// lines give the same groups in the same order. Gap is written with the
// decimals of the longest amount (at least those of Tolerance). Throws
// std::invalid_argument (French what()) for an amount or a tolerance that is
// not canonical, a negative tolerance, a date that is not AAAAMMJJ, or
// amounts too large to add exactly. A group's date order is its earliest
// date, then its first member.
TAutoResult LettrerAutomatiquement(const std::vector<TAutoLine>& Lines, const TAutoOptions& Options,
                                   TAutoControl* Control = nullptr,
                                   const TAutoHistory& History = {});

// The account's open lines of a FEC as TAutoLine (file lines, canonical amounts, dates, PieceRef,
// EcritureLib), from TFecFile::UnletteredEntries.
std::vector<TAutoLine> AutoLinesOf(const TFecFile& File, std::size_t Account);

// What the account's lettered lines of a FEC say of it (a group: the lines
// of one EcritureLet), with its open lines that Also letters (the window's
// lettering, not yet written: a group, the lines of one code there).
TAutoHistory AutoHistoryOf(const TFecFile& File, std::size_t Account,
                           const std::vector<TFecLettering>& Also = {});

// Several accounts of one FEC, each lettered on its own (accounts are
// independent), on up to Threads worker threads (0: the machine's cores).
// Results come in the order of Accounts whatever the threads did. Control's
// progress is the share of accounts done, weighted by open lines, reported
// from the worker threads one call at a time, and reaches 1 only when every
// account was lettered to its end; Stop stops every account (those not
// started come back empty and Stopped) within a few thousand steps. Rethrows the first exception of
// an account, in the order of Accounts, once every thread has ended.
std::vector<TAutoResult> LettrerComptes(const TFecFile& File,
                                        const std::vector<std::size_t>& Accounts,
                                        const TAutoOptions& Options,
                                        TAutoControl* Control = nullptr, unsigned Threads = 0);

}  // namespace tallivo
