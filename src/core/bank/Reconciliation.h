// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bank reconciliation: a statement's transactions against the open lines of
// the bank account of a FEC (512…). Amounts are exact (cents as integers,
// never floating point), both sides signed the same way: money into the
// account is positive (a credit on the statement, a debit in the books).
//
// The rules, each on what the ones before left:
// 1. reference: the statement line's cheque number, bank id or end-to-end id
//    (or "CHQ 1234567" in its label) is a word of exactly one open ledger
//    line's PieceRef or EcritureLib, amounts equal, and no other statement
//    line quotes that ledger line: sure.
// 2. combination: one statement line against one ledger line of its amount,
//    or against 2..MaxLedgerParts ledger lines of its sign booked on one day
//    under one PieceRef (a deposit slip, a day's card takings), or
//    2..MaxStatementParts statement lines of one label against one ledger
//    line (a payment in parts; bank charges are never parts); dates within
//    the window (weeks for cheques, days otherwise). Every such group is
//    counted exactly; a group is sure only when none of its lines belongs to
//    another, and a bank charge only against a line the books call one. A
//    line whose count ran past its step budget makes every line it could go
//    with contested, so that a cut count never yields a sure group. The same
//    search over any lines of one day and any parts then proposes groups for
//    review only.
// 3. review: the contested groups chosen one line at most once, best dates
//    and names first; then near pairs (a bank fee taken out, two digits
//    swapped: a gap that is a multiple of 9) with their gap; then ledger
//    pairs that cancel each other. Nothing of rule 3 is ever sure.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bank/BankStatement.h"
#include "ledger/FecFile.h"

namespace tallivo {

enum class TReconRule { Reference, Combination, Review };

// "reference", "combination", "review": the rule's name in tallivo-cli's JSON.
const char* ReconRuleName(TReconRule Rule);

struct TReconOptions {
  // Days the bank may book after the books: cheques take weeks, transfers,
  // cards and direct debits a few days (a weekend, the month's turn); and
  // days it may book before them.
  int MaxLagDays = 30;
  int ShortLagDays = 6;
  int MaxLeadDays = 4;
  // A group of several lines is closer in time: a batch is paid in within
  // days of its lines, a split payment's parts within days of the ledger line.
  int GroupLagDays = 4;
  int GroupLeadDays = 1;
  std::size_t MaxLedgerParts = 5;
  std::size_t MaxStatementParts = 3;
  // Steps of the exact count spent per line at most.
  std::uint64_t StepBudget = 200000;
  // The largest gap of a near pair taken for a bank fee, in cents.
  std::int64_t MaxFeeCents = 1500;
  // Days apart at most for two ledger lines that cancel each other.
  int OffsetDays = 62;
};

// A group: indices into the statement's Transactions and into the ledger
// lines given, each ascending.
struct TReconMatch {
  std::vector<std::size_t> Statement;
  std::vector<std::size_t> Ledger;
  bool Sure = false;
  TReconRule Rule = TReconRule::Review;
  // Statement total − ledger total, in cents: 0 but for near pairs.
  std::int64_t GapCents = 0;
};

struct TReconciliation {
  std::vector<TReconMatch> Matches;               // sure groups first, then by first statement line
  std::vector<std::vector<std::size_t>> Offsets;  // ledger pairs summing to zero
  std::vector<std::size_t> UnmatchedStatement;    // to book
  std::vector<std::size_t> UnmatchedLedger;       // outstanding
  // Lines left out because an amount has a non-zero part below the cent
  // (never matched, listed unmatched).
  std::size_t SubCentLines = 0;
  // The run was stopped before its end: the groups are those found so far,
  // the lists on one side only are empty. Nothing of it is to be used.
  bool Stopped = false;
};

// What a caller on another thread sees of a run and how it stops it.
struct TReconControl {
  // Seen between lines and every 4096 steps of a count: once set, the run
  // returns within a fraction of a second, Stopped set.
  const std::atomic<bool>* Stop = nullptr;
  // Called with the share done, from 0 to 1, on the run's thread, at most a
  // few hundred times; 1 only when the run has ended (not when stopped).
  std::function<void(double)> Progress;
};

// Reconciles Statement against Ledger (the open lines of one account, as
// TFecFile::UnletteredEntries gives them). Every line ends in exactly one of
// Matches, Offsets or the unmatched lists. Deterministic: the same input gives
// the same groups in the same order. Never throws but bad_alloc.
TReconciliation Reconcile(const TBankStatement& Statement, const std::vector<TFecEntry>& Ledger,
                          const TReconOptions& Options = {});
TReconciliation Reconcile(const TBankStatement& Statement, const std::vector<TFecEntry>& Ledger,
                          const TReconOptions& Options, const TReconControl& Control);

// The reconciliation statement at the statement's closing date.
struct TReconStatement {
  std::optional<TFecDecimal> BankBalance;  // the closing balance; none when unknown
  TFecDecimal OutstandingLedger;           // unmatched ledger lines and offsets, signed
  TFecDecimal UnbookedStatement;           // unmatched statement lines and near gaps, signed
  TFecDecimal BooksBalance;                // every line of the account up to the date
  // Books − (bank − unbooked + outstanding): 0 when everything is explained;
  // none when the bank balance is unknown.
  std::optional<TFecDecimal> Difference;
};

// The day the reconciliation statement is drawn up: the closing balance's,
// else the last transaction's; none for a statement without either.
std::optional<TBankDate> ReconDate(const TBankStatement& Statement);

// The day of Date counted from 1970-01-01 (negative before). Never throws.
std::int64_t DayNumber(const TBankDate& Date);

// Debit − Credit of every line (lettered or not) of the account Key dated on
// or before Until (AAAAMMJJ; every line when empty). Throws EFecError for an
// unknown account, std::overflow_error past 10^37.
TFecDecimal BooksBalance(const TFecFile& Fec, std::u16string_view Key, const std::string& Until);

// The statement of Result at ReconDate: ledger lines dated after it are not
// outstanding yet. BankBalance overrides the statement's closing
// balance when given. Throws std::overflow_error past 10^37 only.
TReconStatement ReconStatementOf(const TBankStatement& Statement,
                                 const std::vector<TFecEntry>& Ledger,
                                 const TReconciliation& Result, const TFecDecimal& BooksBalance,
                                 const std::optional<TFecDecimal>& BankBalance = {});

}  // namespace tallivo
