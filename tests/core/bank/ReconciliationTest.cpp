// SPDX-License-Identifier: GPL-3.0-or-later
// Reconciliation of a statement against a bank account's open lines: each
// rule on small cases where one wrong choice shows, the reconciliation
// statement's difference, and generated months where no sure pair is wrong.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "ReconMonths.h"
#include "bank/Reconciliation.h"
#include "bank/StatementEntries.h"
#include "ledger/FecFile.h"

namespace tallivo {
namespace {

// A statement line: day of March 2026, amount, label, cheque number.
struct TBankRow {
  int Day;
  const char* Amount;
  const char* Label;
  const char* Cheque = "";
};
// A ledger line: day, amount (Debit − Credit), PieceRef, EcritureLib.
struct TBookRow {
  int Day;
  const char* Amount;
  const char* Piece;
  const char* Label;
};

TBankDate March(int Day) {
  return {2026, 3, Day};
}

TBankStatement StatementOf(const std::vector<TBankRow>& Rows) {
  TBankStatement statement;
  for (std::size_t i = 0; i < Rows.size(); ++i) {
    TBankTransaction t;
    t.Line = i + 2;
    t.Rank = i + 1;
    t.Date = March(Rows[i].Day);
    t.Amount = *ReadFecAmount(Rows[i].Amount);
    t.Label = Rows[i].Label;
    t.Cheque = Rows[i].Cheque;
    statement.Transactions.push_back(t);
  }
  return statement;
}

std::u16string Wide(const char* Text) {
  return {Text, Text + std::char_traits<char>::length(Text)};
}

std::vector<TFecEntry> LedgerOf(const std::vector<TBookRow>& Rows) {
  std::vector<TFecEntry> ledger;
  for (std::size_t i = 0; i < Rows.size(); ++i) {
    const std::string date = "202603" + std::string(1, static_cast<char>('0' + Rows[i].Day / 10)) +
                             static_cast<char>('0' + Rows[i].Day % 10);
    ledger.push_back({i + 2, CanonicalText(*ReadFecAmount(Rows[i].Amount)), date,
                      Wide(Rows[i].Piece), Wide(Rows[i].Label), u"BQ"});
  }
  return ledger;
}

// One expected group: statement and ledger indices, sure, rule, gap in cents.
struct TGroup {
  std::vector<std::size_t> Statement, Ledger;
  bool Sure;
  TReconRule Rule;
  std::int64_t Gap = 0;
};

struct TRuleCase {
  const char* Name;
  std::vector<TBankRow> Bank;
  std::vector<TBookRow> Books;
  std::vector<TGroup> Groups;  // in the result's order: sure first, then by statement line
  std::vector<std::vector<std::size_t>> Offsets = {};
  std::vector<std::size_t> UnmatchedStatement = {};
  std::vector<std::size_t> UnmatchedLedger = {};
};

void PrintTo(const TRuleCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class ReconRules : public ::testing::TestWithParam<TRuleCase> {};

TEST_P(ReconRules, GiveTheirGroups) {
  const TRuleCase& c = GetParam();
  const TReconciliation r = Reconcile(StatementOf(c.Bank), LedgerOf(c.Books));
  ASSERT_EQ(r.Matches.size(), c.Groups.size());
  for (std::size_t i = 0; i < c.Groups.size(); ++i) {
    SCOPED_TRACE("group " + std::to_string(i));
    EXPECT_EQ(r.Matches[i].Statement, c.Groups[i].Statement);
    EXPECT_EQ(r.Matches[i].Ledger, c.Groups[i].Ledger);
    EXPECT_EQ(r.Matches[i].Sure, c.Groups[i].Sure);
    EXPECT_EQ(r.Matches[i].Rule, c.Groups[i].Rule);
    EXPECT_EQ(r.Matches[i].GapCents, c.Groups[i].Gap);
  }
  EXPECT_EQ(r.Offsets, c.Offsets);
  EXPECT_EQ(r.UnmatchedStatement, c.UnmatchedStatement);
  EXPECT_EQ(r.UnmatchedLedger, c.UnmatchedLedger);
}

const TReconRule Ref = TReconRule::Reference, Comb = TReconRule::Combination,
                 Rev = TReconRule::Review;

INSTANTIATE_TEST_SUITE_P(
    Cases, ReconRules,
    ::testing::ValuesIn(std::vector<TRuleCase>{
        // Two cheques of one amount: only the number tells them apart.
        {"cheque_number_decides_between_equal_amounts",
         {{20, "-150.00", "CHEQUE 0001235", "0001235"}},
         {{2, "-150.00", "1234", "Fournisseur A"}, {3, "-150.00", "1235", "Fournisseur B"}},
         {{{0}, {1}, true, Ref}},
         {},
         {},
         {0}},
        // The number read from the label when the file has no cheque field.
        {"cheque_number_from_the_label",
         {{12, "-80.00", "CHQ 7654321"}},
         {{1, "-80.00", "F12", "Cheque 7654321 Dupont"}, {2, "-80.00", "F13", "Martin"}},
         {{{0}, {0}, true, Ref}},
         {},
         {},
         {1}},
        // A quoted number with another amount is not a match by reference.
        {"reference_needs_equal_amounts",
         {{12, "-80.00", "CHQ 7654321"}},
         {{1, "-81.00", "7654321", "Dupont"}},
         {{{0}, {0}, false, Rev, 100}}},
        {"one_to_one_alone_is_sure",
         {{5, "1200.00", "VIR DUPONT J"}},
         {{3, "1200.00", "F1", "Client Dupont"}},
         {{{0}, {0}, true, Comb}}},
        // A card batch: one statement line for three sales.
        {"batch_of_three_is_sure",
         {{6, "175.30", "REMISE CB 123456"}},
         {{5, "100.00", "CB", "Ventes"},
          {5, "50.10", "CB", "Ventes"},
          {5, "25.20", "CB", "Ventes"}},
         {{{0}, {0, 1, 2}, true, Comb}}},
        // A supplier paid in two transfers.
        {"payment_in_parts_is_sure",
         {{4, "-300.00", "VIR SEPA GARNIER"}, {5, "-200.55", "VIR SEPA GARNIER"}},
         {{3, "-500.55", "FAC9", "Garnier"}},
         {{{0, 1}, {0}, true, Comb}}},
        // Two equal amounts in the window: neither pairing may be sure; the
        // nearer date is proposed.
        {"equal_amounts_in_the_window_compete",
         {{10, "-45.00", "PRLV NACRE"}},
         {{8, "-45.00", "A", "Nacre"}, {9, "-45.00", "B", "Nacre"}},
         {{{0}, {1}, false, Comb}},
         {},
         {},
         {0}},
        // The slip's 60 + 40 competes with the single line of 100.
        {"a_batch_competing_with_a_single_line",
         {{10, "100.00", "REMISE"}},
         {{9, "100.00", "A", "x"}, {9, "60.00", "B", "y"}, {9, "40.00", "B", "z"}},
         {{{0}, {0}, false, Comb}},
         {},
         {},
         {1, 2}},
        // Lines of one day but of different pieces are no deposit slip: the
        // group is only proposed.
        {"a_batch_of_separate_pieces_is_only_proposed",
         {{10, "150.00", "REMISE"}},
         {{9, "100.00", "P1", "x"}, {9, "50.00", "P2", "y"}},
         {{{0}, {0, 1}, false, Comb}}},
        // The bank's line two weeks before the books: outside the window.
        {"outside_the_window_nothing_matches",
         {{5, "-99.00", "PRLV X"}},
         {{20, "-99.00", "A", "x"}},
         {},
         {},
         {0},
         {0}},
        // Money in on one side, out on the other never go together.
        {"signs_must_agree", {{5, "70.00", "VIR"}}, {{4, "-70.00", "A", "x"}}, {}, {}, {0}, {0}},
        // The bank's fee and a supplier's cheque of the same amount: proposed, never sure.
        {"a_bank_charge_against_a_supplier_is_not_sure",
         {{20, "-40.00", "FRAIS TENUE DE COMPTE"}},
         {{18, "-40.00", "1234567", "Fournisseur Guerin"}},
         {{{0}, {0}, false, Comb}}},
        {"a_bank_charge_booked_as_one_is_sure",
         {{20, "-40.00", "FRAIS TENUE DE COMPTE"}},
         {{20, "-40.00", "FR03", "Frais bancaires mars"}},
         {{{0}, {0}, true, Comb}}},
        {"bank_fee_taken_out_is_a_near_pair",
         {{7, "987.50", "VIR INTL SMITH"}},
         {{5, "1000.00", "F7", "Client Smith"}},
         {{{0}, {0}, false, Rev, -1250}}},
        // 1 254,00 keyed as 1 524,00: the gap is 270,00, a multiple of 9.
        {"swapped_digits_are_a_near_pair",
         {{7, "-1254.00", "PRLV SEPA LEROY"}},
         {{6, "-1524.00", "F8", "Leroy"}},
         {{{0}, {0}, false, Rev, 27000}}},
        {"a_payment_and_its_reversal_cancel",
         {{9, "-12.00", "FRAIS TENUE DE COMPTE"}},
         {{2, "-500.00", "P", "Paiement"}, {4, "500.00", "P", "Annulation"}},
         {},
         {{0, 1}},
         {0}},
    }),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A line whose count runs past its budget makes its neighbours contested:
// with a budget of one step, the lone one-to-one pair is not sure.
TEST(ReconBudget, ACutCountIsNeverSure) {
  TReconOptions options;
  options.StepBudget = 1;
  const auto statement = StatementOf({{6, "175.30", "REMISE CB"}});
  const auto ledger =
      LedgerOf({{5, "100.00", "", "a"}, {5, "50.10", "", "b"}, {5, "25.20", "", "c"}});
  const TReconciliation r = Reconcile(statement, ledger, options);
  for (const TReconMatch& m : r.Matches) EXPECT_FALSE(m.Sure);
}

TEST(ReconStatement, DifferenceIsZeroWhenEverythingIsExplained) {
  // Opening 1000,00; the books hold a cheque not cashed (−200) and lack the
  // bank's fee (−12,00) and part of a transfer taken as a fee (−2,50).
  TBankStatement statement = StatementOf(
      {{5, "497.50", "VIR INTL"}, {9, "-12.00", "FRAIS"}, {10, "-300.00", "PRLV SEPA NACRE"}});
  statement.Closing = TBankBalance{March(31), *ReadFecAmount("1185.50")};
  const auto ledger = LedgerOf({{3, "500.00", "F", "Client"},
                                {8, "-300.00", "N", "Nacre"},
                                {20, "-200.00", "1234567", "Fournisseur"}});
  const TReconciliation r = Reconcile(statement, ledger);
  // Books: 1000 + 500 − 300 − 200 = 1000.
  const TReconStatement etat = ReconStatementOf(statement, ledger, r, *ReadFecAmount("1000.00"));
  ASSERT_TRUE(etat.Difference);
  EXPECT_EQ(CanonicalText(*etat.Difference), "0.00");
  EXPECT_EQ(CanonicalText(etat.OutstandingLedger), "-200.00");
  EXPECT_EQ(CanonicalText(etat.UnbookedStatement), "-14.50");
  // Without a closing balance nothing is invented.
  statement.Closing.reset();
  EXPECT_FALSE(ReconStatementOf(statement, ledger, r, *ReadFecAmount("1000.00")).Difference);
}

TEST(ReconDays, CountAcrossMonthsAndLeapYears) {
  EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
  EXPECT_EQ(DayNumber({2024, 3, 1}) - DayNumber({2024, 2, 28}), 2);
  EXPECT_EQ(DayNumber({2026, 3, 1}) - DayNumber({2026, 2, 28}), 1);
}

// The entries of the lines the books lack read back as a balanced FEC: the
// fee on 627000, the unknown transfer in on 471000, the bank's side signed
// as the bank booked it.
TEST(StatementEntries, ReadBackBalancedOnTheirAccounts) {
  const TBankStatement statement = StatementOf(
      {{31, "-12.50", "FRAIS TENUE DE COMPTE"}, {12, "300.00", "VIR INCONNU"}, {5, "1.00", "x"}});
  const std::string bytes = WriteStatementEntries(statement, {0, 1});
  const TFecFile fec = TFecFile::Parse(bytes);
  EXPECT_TRUE(fec.Unbalanced().empty());
  ASSERT_EQ(fec.EntryCount(), 4u);
  EXPECT_EQ(fec.Field(0, TFecField::CompteNum), "512000");
  EXPECT_EQ(fec.Field(0, TFecField::Credit), "12,50");
  EXPECT_EQ(fec.Field(1, TFecField::CompteNum), "627000");
  EXPECT_EQ(fec.Field(1, TFecField::Debit), "12,50");
  EXPECT_EQ(fec.Field(2, TFecField::Debit), "300,00");
  EXPECT_EQ(fec.Field(3, TFecField::CompteNum), "471000");
  EXPECT_EQ(fec.Field(3, TFecField::EcritureDate), "20260312");
  EXPECT_EQ(CanonicalText(BooksBalance(fec, u"512000", "")), "287.50");
  TStatementEntryOptions bad;
  bad.ChargeAccount = "627\t000";
  EXPECT_THROW(WriteStatementEntries(statement, {0}, bad), std::invalid_argument);
}

// Generated months: no sure pair is wrong, and every line ends in one place.
class ReconMonths : public ::testing::TestWithParam<unsigned> {};

TEST_P(ReconMonths, NoSurePairIsWrong) {
  bench::TReconMonthMaker maker(GetParam());
  const bench::TReconMonth month = maker.Make(300);
  const TReconciliation r = Reconcile(month.Statement, month.Ledger);
  const bench::TReconScore score = bench::ScoreOf(month, r);
  EXPECT_EQ(score.SureRight, score.SureFound);
  EXPECT_GT(score.SureFound, 0u);
  std::vector<int> statementSeen(month.Statement.Transactions.size(), 0);
  std::vector<int> ledgerSeen(month.Ledger.size(), 0);
  for (const TReconMatch& m : r.Matches) {
    for (std::size_t s : m.Statement) ++statementSeen[s];
    for (std::size_t l : m.Ledger) ++ledgerSeen[l];
  }
  for (const auto& o : r.Offsets)
    for (std::size_t l : o) ++ledgerSeen[l];
  for (std::size_t s : r.UnmatchedStatement) ++statementSeen[s];
  for (std::size_t l : r.UnmatchedLedger) ++ledgerSeen[l];
  for (int n : statementSeen) EXPECT_EQ(n, 1);
  for (int n : ledgerSeen) EXPECT_EQ(n, 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReconMonths, ::testing::Values(1u, 2u, 3u, 7u, 42u));

}  // namespace
}  // namespace tallivo

namespace tallivo {
namespace {

// A stop asked for at some share of the run: the run returns at once,
// marked stopped; left alone, the run reports a share that only grows and
// ends at 1, and the same groups as a run with no control.
class ReconControlTest : public ::testing::TestWithParam<double> {};

TEST_P(ReconControlTest, StopsWhereAskedAndOtherwiseEndsAtOne) {
  bench::TReconMonthMaker maker(5);
  const bench::TReconMonth month = maker.Make(400);
  std::atomic<bool> stop{false};
  std::vector<double> shares;
  TReconControl control;
  control.Stop = &stop;
  control.Progress = [&](double Share) {
    shares.push_back(Share);
    if (Share >= GetParam()) stop = true;
  };
  const TReconciliation r = Reconcile(month.Statement, month.Ledger, {}, control);
  ASSERT_FALSE(shares.empty());
  EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
  if (GetParam() > 1.0) {
    EXPECT_FALSE(r.Stopped);
    EXPECT_EQ(shares.back(), 1.0);
    const TReconciliation plain = Reconcile(month.Statement, month.Ledger);
    ASSERT_EQ(r.Matches.size(), plain.Matches.size());
    for (std::size_t i = 0; i < r.Matches.size(); ++i) {
      EXPECT_EQ(r.Matches[i].Statement, plain.Matches[i].Statement);
      EXPECT_EQ(r.Matches[i].Ledger, plain.Matches[i].Ledger);
    }
    EXPECT_EQ(r.UnmatchedLedger, plain.UnmatchedLedger);
  } else {
    EXPECT_TRUE(r.Stopped);
    EXPECT_LT(shares.back(), 1.0);
    EXPECT_TRUE(r.UnmatchedStatement.empty());
    EXPECT_TRUE(r.UnmatchedLedger.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Shares, ReconControlTest, ::testing::Values(0.0, 0.3, 0.8, 0.95, 2.0));

}  // namespace
}  // namespace tallivo
