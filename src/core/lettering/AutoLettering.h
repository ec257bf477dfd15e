// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Automatic lettering of an account's open lines: the groups that balance,
// each either sure (nothing else in the account could compete with it) or to
// review (proposed, never lettered without the user).
//
// The rules, in this order, each on the lines not yet in a group:
// 1. Reference: lines linked by a document reference — a line whose PieceRef
//    holds a digit, quoted as a whole word in another line's PieceRef or
//    label — form a set; a set whose amounts sum to zero is a sure group. A
//    set that does not balance is left to the next rules.
// 2. Combination: one line (the pivot) balanced by one or more lines of the
//    other sign, all dated within Days of each other (the group's first and
//    last dates at most Days apart), at most MaxLines lines in all. Every
//    such group is counted exactly; a group is sure only when none of its
//    lines belongs to any other group of that form — near groups included
//    when Tolerance > 0, since the user accepts those as balancing. Where a
//    pivot's candidates are too many to count within the budget, the groups
//    touching them are never sure (Uncounted). Lettering the sure groups can
//    make others unique: the rule is repeated until nothing changes.
// 3. Review: of what is left, groups of the same form chosen by fewest lines,
//    then closest dates (chance sums need more lines than true groups), each
//    with the number of other groups that compete for its lines; then, when
//    Tolerance > 0, near groups (sum within Tolerance of zero, not zero):
//    first the reference sets of rule 1 that balance within Tolerance (lines
//    of both signs; rule Reference, to review), then combinations by fewest
//    lines, then smallest gap. An exact group always wins over a near one:
//    near groups are sought among the lines no exact group took.
//
// Lines of amount zero join no combination (they would make any group
// ambiguous). Everything is counted in steps, never timed: the same lines and
// options give the same result on any machine.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ledger/FecFile.h"

namespace tallivo {

// One open (unlettered) line of an account.
struct TAutoLine {
  std::size_t Line = 0;  // 1-based file line; for a plain list, the 1-based position
  std::string Amount;  // Debit − Credit, canonical exact decimal ("-1200.00", CanonicalDecimal.h)
  std::string Date;    // AAAAMMJJ; "" for a plain list (no date window then)
  std::u16string PieceRef;  // "" for a plain list
  std::u16string Label;     // EcritureLib; "" for a plain list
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
  // uncounted). Deterministic bounds on time, whatever the account.
  std::uint64_t PivotBudget = 20000;
  std::uint64_t RunBudget = 50000000;
};

struct TAutoGroup {
  std::vector<std::size_t> Members;  // indices into the input lines, ascending
  bool Sure = false;
  TAutoRule Rule = TAutoRule::Review;
  std::size_t Competitors = 0;  // other balancing groups that compete for its lines
  bool Uncounted = false;       // too many candidates to count within the budget: never sure
  std::string Gap = "0";        // the members' sum, canonical; non-zero only for a near group
};

struct TAutoResult {
  std::vector<TAutoGroup> Groups;      // disjoint; sure groups first in date order, then to review
  std::vector<std::size_t> Unmatched;  // indices of the lines in no group, ascending
  bool Stopped = false;                // the run was stopped: Groups hold what was found so far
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
                                   TAutoControl* Control = nullptr);

// The account's open lines of a FEC as TAutoLine (file lines, canonical amounts, dates, PieceRef,
// EcritureLib), from TFecFile::UnletteredEntries.
std::vector<TAutoLine> AutoLinesOf(const TFecFile& File, std::size_t Account);

// Several accounts of one FEC, each lettered on its own (accounts are
// independent), on up to Threads worker threads (0: the machine's cores).
// Results come in the order of Accounts whatever the threads did. Control's
// progress is the share of accounts done, weighted by open lines, reported
// from the worker threads one call at a time; Stop stops every account (those
// not started come back empty and Stopped). Rethrows the first exception of
// an account, in the order of Accounts, once every thread has ended.
std::vector<TAutoResult> LettrerComptes(const TFecFile& File,
                                        const std::vector<std::size_t>& Accounts,
                                        const TAutoOptions& Options,
                                        TAutoControl* Control = nullptr, unsigned Threads = 0);

}  // namespace tallivo
