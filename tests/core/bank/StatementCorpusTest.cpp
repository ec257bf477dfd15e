// SPDX-License-Identifier: GPL-3.0-or-later
// The same month of one account in every form a bank hands it out: each file
// is found to be its form from its content and read to the same transactions
// and balances, to the cent.

#include <gtest/gtest.h>

#include "BankCorpus.h"
#include "bank/StatementRead.h"

namespace tallivo {
namespace {

struct CorpusCase {
  const char* file;
  TStatementForm form;
  const char* account;
  const char* currency;
  bool valueDates;  // the layout has a value date column
  bool opening;     // the file gives the opening balance
  bool closingDate;
  friend void PrintTo(const CorpusCase& c, std::ostream* out) { *out << c.file; }
};

const CorpusCase CorpusCases[] = {
    {"month-debit-credit.csv", TStatementForm::Csv, "FR7630004008230001234567890", "", false, true,
     true},
    {"month-montant.csv", TStatementForm::Csv, "00012345678", "EUR", true, true, true},
    {"month-euros.csv", TStatementForm::Csv, "", "EUR", false, false, true},
    {"month-v1.ofx", TStatementForm::Ofx, "30004 00823 00012345678", "EUR", true, false, true},
    {"month-v2.ofx", TStatementForm::Ofx, "30004 00823 00012345678", "EUR", true, false, true},
    {"month.camt053.xml", TStatementForm::Camt053, "FR7630004008230001234567890", "EUR", true, true,
     true},
    {"month.cfonb", TStatementForm::Cfonb120, "30004 00823 00012345678", "EUR", true, true, true},
    {"month-no-line-ends.cfonb", TStatementForm::Cfonb120, "30004 00823 00012345678", "EUR", true,
     true, true},
};

class StatementCorpusTest : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(StatementCorpusTest, ReadsTheMonth) {
  const CorpusCase& c = GetParam();
  const std::string bytes = test::CorpusFile(c.file);
  ASSERT_FALSE(bytes.empty());
  ASSERT_EQ(StatementFormOf(bytes), c.form);
  const TBankStatement statement = ReadStatement(bytes);
  EXPECT_EQ(statement.Form, c.form);
  EXPECT_EQ(statement.Account, c.account);
  EXPECT_EQ(statement.Currency, c.currency);
  EXPECT_TRUE(statement.Warnings.empty()) << statement.Warnings.front();
  ASSERT_EQ(statement.Transactions.size(), test::CorpusMonth().size());
  for (std::size_t i = 0; i < statement.Transactions.size(); ++i) {
    const TBankTransaction& t = statement.Transactions[i];
    const test::TExpectedLine& expected = test::CorpusMonth()[i];
    EXPECT_EQ(BankDateIso(t.Date), expected.Date) << "transaction " << i + 1;
    EXPECT_EQ(CanonicalText(t.Amount), expected.Amount) << "transaction " << i + 1;
    EXPECT_EQ(test::Iso(t.ValueDate), c.valueDates ? expected.ValueDate : "none");
    EXPECT_EQ(t.Rank, i + 1);
    EXPECT_FALSE(t.Label.empty());
  }
  ASSERT_EQ(statement.Opening.has_value(), c.opening);
  if (c.opening) {
    EXPECT_EQ(CanonicalText(statement.Opening->Amount), "1234.56");
    EXPECT_EQ(test::Iso(statement.Opening->Date), "2025-09-30");
  }
  ASSERT_TRUE(statement.Closing.has_value());
  EXPECT_EQ(CanonicalText(statement.Closing->Amount), "5962.67");
  EXPECT_EQ(test::Iso(statement.Closing->Date), c.closingDate ? "2025-10-31" : "none");
}

INSTANTIATE_TEST_SUITE_P(Corpus, StatementCorpusTest, ::testing::ValuesIn(CorpusCases));

// Labels and references where each form gives them: continuation records
// joined (CFONB 05), NAME and MEMO (OFX), names and remittance (CAMT), an
// accented label decoded from Windows-1252 (CSV).
TEST(StatementCorpusDetails, LabelsAndReferences) {
  const TBankStatement cfonb = ReadStatement(test::CorpusFile("month.cfonb"));
  EXPECT_EQ(cfonb.Transactions[0].Label, "VIR SEPA RECU CLIENT MARTIN");
  EXPECT_EQ(cfonb.Transactions[0].Line, 2u);
  EXPECT_EQ(cfonb.Transactions[1].Line, 4u);  // the 05 took line 3
  EXPECT_EQ(cfonb.Transactions[2].Cheque, "1234567");
  EXPECT_EQ(cfonb.Transactions[1].BankId, "TX0002");
  EXPECT_EQ(cfonb.Transactions[2].Type, "01");

  const TBankStatement csv = ReadStatement(test::CorpusFile("month-debit-credit.csv"));
  EXPECT_EQ(csv.Transactions[3].Label, "PRLV SEPA EDF ÉLECTRICITÉ");
  EXPECT_EQ(csv.Transactions[0].Line, 6u);
  const TBankStatement montant = ReadStatement(test::CorpusFile("month-montant.csv"));
  EXPECT_EQ(montant.Transactions[2].Cheque, "1234567");

  const TBankStatement ofx = ReadStatement(test::CorpusFile("month-v1.ofx"));
  EXPECT_EQ(ofx.Transactions[3].Label, "PRLV SEPA EDF ELECTRICITE");
  EXPECT_EQ(ofx.Transactions[2].Cheque, "1234567");
  EXPECT_EQ(ofx.Transactions[0].BankId, "TX0001");
  EXPECT_EQ(ofx.Transactions[2].Type, "CHECK");
  EXPECT_EQ(ofx.Transactions[0].Line, 36u);

  const TBankStatement camt = ReadStatement(test::CorpusFile("month.camt053.xml"));
  EXPECT_EQ(camt.Transactions[1].EndToEnd, "E2E-DUPONT-1003");
  EXPECT_EQ(camt.Transactions[2].EndToEnd, "");  // NOTPROVIDED
  EXPECT_EQ(camt.Transactions[2].Cheque, "1234567");
  EXPECT_EQ(camt.Transactions[1].BankId, "TX0002");
  EXPECT_EQ(camt.Transactions[1].Label, "VIR SEPA FOURNISSEUR DUPONT");
  // The card batch booked as one entry keeps its two amounts.
  ASSERT_EQ(camt.Transactions[4].Details.size(), 2u);
  EXPECT_EQ(CanonicalText(camt.Transactions[4].Details[0]), "700.00");
  EXPECT_EQ(CanonicalText(camt.Transactions[4].Details[1]), "500.00");
  EXPECT_EQ(camt.Transactions[4].BatchCount, 2u);
  EXPECT_TRUE(camt.Transactions[0].Details.empty());
  EXPECT_EQ(camt.Transactions[0].BatchCount, 0u);
}

// Several accounts in one CFONB file: each its own statement, the caller
// chooses; without a choice the read is refused naming both.
TEST(StatementCorpusDetails, CfonbAccountsAreListedAndChosen) {
  const std::string bytes = test::CorpusFile("two-accounts.cfonb");
  const auto statements = ReadStatements(bytes);
  ASSERT_EQ(statements.size(), 2u);
  EXPECT_EQ(statements[1].Account, "30004 00823 00098765432");
  EXPECT_EQ(CanonicalText(statements[1].Closing->Amount), "11925.34");
  try {
    ReadStatement(bytes);
    FAIL() << "two accounts read as one";
  } catch (const EBankStatementError& e) {
    EXPECT_NE(std::string(e.what()).find("30004 00823 00012345678, 30004 00823 00098765432"),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(ReadStatement(bytes, "00098765432").Account, "30004 00823 00098765432");
  EXPECT_EQ(ReadStatement(bytes, "3000400823 00012345678").Transactions.size(), 6u);
  EXPECT_THROW(ReadStatement(bytes, "00011111111"), EBankStatementError);
  EXPECT_EQ(ReadStatement(test::CorpusFile("month-v1.ofx"), "00012345678").Transactions.size(), 6u);
  EXPECT_THROW(ReadStatement(test::CorpusFile("month-v1.ofx"), "00823"), EBankStatementError);
}

// A file cut short (the last transaction lost) is still read, with a warning
// naming what the transactions lead to and the closing balance given.
TEST(StatementCorpusDetails, BalanceGapIsWarned) {
  std::string bytes = test::CorpusFile("month-montant.csv");
  const std::size_t cut = bytes.find("2025-10-31;");
  bytes.erase(cut, bytes.find('\n', cut) + 1 - cut);
  const TBankStatement statement = ReadStatement(bytes);
  ASSERT_EQ(statement.Warnings.size(), 1u);
  EXPECT_NE(statement.Warnings[0].find("5975,17"), std::string::npos) << statement.Warnings[0];
  EXPECT_NE(statement.Warnings[0].find("5962,67"), std::string::npos) << statement.Warnings[0];
}

}  // namespace
}  // namespace tallivo
