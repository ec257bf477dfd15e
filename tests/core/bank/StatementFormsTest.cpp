// SPDX-License-Identifier: GPL-3.0-or-later
// What each form's writers vary on: OFX 1's tags (entities, closed
// elements, lines), CAMT.053's versions (namespaces, Pty/Nm, DtTm), the CSV
// header names and separators banks use, CFONB lines with their trailing
// blanks cut; and XML entities declared in the file, never expanded.

#include <gtest/gtest.h>

#include <algorithm>

#include "BankCorpus.h"
#include "bank/OfxTags.h"
#include "bank/StatementRead.h"

namespace tallivo {
namespace {

std::string Replaced(std::string Text, const std::string& From, const std::string& To) {
  for (std::size_t at = 0; (at = Text.find(From, at)) != std::string::npos; at += To.size())
    Text.replace(at, From.size(), To);
  return Text;
}

TEST(OfxTagsTest, ElementsAggregatesAndLines) {
  const auto tags = ReadOfxTags("<OFX>\r\n<NAME>A &amp; B &#201;T&#xE9;\r\n<X>1</X>\r\n</OFX>", 5);
  const std::vector<TOfxTag> expected = {
      {TOfxTagKind::Open, "OFX", "", 5},
      {TOfxTagKind::Element, "NAME", "A & B ÉT&#xE9;", 6},
      {TOfxTagKind::Element, "X", "1", 7},
      {TOfxTagKind::Close, "OFX", "", 8},
  };
  EXPECT_EQ(tags, expected);
}

// A Windows-1252 value (CHARSET:1252) comes out in UTF-8.
TEST(OfxTagsTest, Windows1252Values) {
  const auto tags = ReadOfxTags("<NAME>PR\xC9L\xC8VEMENT");
  ASSERT_EQ(tags.size(), 1u);
  EXPECT_EQ(tags[0].Value, "PRÉLÈVEMENT");
}

struct TagFaultCase {
  const char* name;
  const char* body;
  std::size_t line;
};

class OfxTagFaultTest : public ::testing::TestWithParam<TagFaultCase> {};

TEST_P(OfxTagFaultTest, Refused) {
  try {
    ReadOfxTags(GetParam().body);
    FAIL() << "read";
  } catch (const EBankStatementError& e) {
    EXPECT_EQ(e.Line(), GetParam().line) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, OfxTagFaultTest,
                         ::testing::Values(TagFaultCase{"unclosed", "<OFX>\n<NAME", 2},
                                           TagFaultCase{"empty", "<OFX>\n\n<>", 3},
                                           TagFaultCase{"space", "<A B>x", 1},
                                           TagFaultCase{"text", "<OFX>\n</OFX>\nreste", 3},
                                           TagFaultCase{"close", "<A>\n<B>\n</A>", 3},
                                           TagFaultCase{"none", "</A>", 1}),
                         [](const auto& Info) { return std::string(Info.param.name); });

// Version 001.08: another namespace and prefix, names under Pty, dates as DtTm.
TEST(CamtVersionsTest, LaterVersionReadsTheSame) {
  std::string bytes = test::CorpusFile("month.camt053.xml");
  bytes = Replaced(bytes, "camt.053.001.02\">", "camt.053.001.08\" xmlns:c=\"x\">");
  bytes = Replaced(bytes, "<Dt>2025-10-03</Dt></BookgDt>",
                   "<DtTm>2025-10-03T10:15:00+02:00</DtTm></BookgDt>");
  bytes = Replaced(bytes, "<TxDtls><Refs><EndToEndId>E2E-DUPONT-1003</EndToEndId></Refs>",
                   "<TxDtls><Refs><EndToEndId>E2E-DUPONT-1003</EndToEndId></Refs>"
                   "<RltdPties><Cdtr><Pty><Nm>Dupont SA</Nm></Pty></Cdtr>"
                   "<Dbtr><Nm>Nous</Nm></Dbtr></RltdPties>");
  const TBankStatement statement = ReadStatement(bytes);
  ASSERT_EQ(statement.Transactions.size(), 6u);
  EXPECT_EQ(BankDateIso(statement.Transactions[1].Date), "2025-10-03");
  EXPECT_EQ(statement.Transactions[1].Label, "Dupont SA VIR SEPA FOURNISSEUR DUPONT");
  EXPECT_TRUE(statement.Warnings.empty());
}

// An entity declared in the DOCTYPE (the billion laughs) is never expanded:
// the amount holding it is refused, not read as a huge text.
TEST(CamtVersionsTest, DeclaredEntitiesStayUnexpanded) {
  std::string bytes = test::CorpusFile("month.camt053.xml");
  bytes = Replaced(bytes, "<Document",
                   "<!DOCTYPE Document [<!ENTITY a \"1\"><!ENTITY b \"&a;&a;&a;\">]>\n<Document");
  bytes = Replaced(bytes, ">21263.49<", ">&b;<");
  EXPECT_THROW(ReadStatement(bytes), EBankStatementError);
}

// Several Stmt in one file: one statement per account, the Stmt of one
// account joined (the second copy of the month then breaks the balances).
TEST(CamtVersionsTest, StatementsByAccount) {
  const std::string month = test::CorpusFile("month.camt053.xml");
  const std::size_t begin = month.find("    <Stmt>"), end = month.find("</Stmt>") + 8;
  const std::string block = month.substr(begin, end - begin);
  const std::string other =
      month.substr(0, end) +
      Replaced(block, "FR7630004008230001234567890", "FR7611111111110000000000099") +
      month.substr(end);
  const auto two = ReadStatements(other);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1].Account, "FR7611111111110000000000099");
  EXPECT_EQ(two[1].Transactions.size(), 6u);
  EXPECT_THROW(ReadStatement(other), EBankStatementError);
  EXPECT_EQ(ReadStatement(other, "FR76 1111 1111 1100 0000 0000 099").Transactions.size(), 6u);

  const auto joined = ReadStatements(month.substr(0, end) + block + month.substr(end));
  ASSERT_EQ(joined.size(), 1u);
  ASSERT_EQ(joined[0].Transactions.size(), 12u);
  EXPECT_EQ(joined[0].Transactions[11].Rank, 12u);
  EXPECT_EQ(joined[0].Warnings.size(), 1u);
}

// Two accounts in one OFX file are refused rather than read as one.
TEST(OfxAccountsTest, SecondAccountRefused) {
  const std::string month = test::CorpusFile("month-v2.ofx");
  const std::string bytes = Replaced(
      month, "</BANKACCTFROM>", "</BANKACCTFROM><BANKACCTFROM><ACCTID>999</ACCTID></BANKACCTFROM>");
  try {
    ReadStatement(bytes);
    FAIL() << "read";
  } catch (const EBankStatementError& e) {
    EXPECT_EQ(e.Field(), "ACCTID");
    EXPECT_NE(std::string(e.what()).find("00012345678"), std::string::npos) << e.what();
  }
}

// A STMTTRN opened inside another (a cut and pasted file) ends the first;
// each closing tag then ends one transaction, never the same twice.
TEST(OfxAccountsTest, NestedTransactions) {
  const std::string bytes =
      "OFXHEADER:100\n\n<OFX>\n<STMTTRN>\n<DTPOSTED>20251001\n<TRNAMT>1.00\n<STMTTRN>\n"
      "<DTPOSTED>20251002\n<TRNAMT>2.00\n</STMTTRN>\n</STMTTRN>\n</OFX>\n";
  const TBankStatement statement = ReadStatement(bytes);
  ASSERT_EQ(statement.Transactions.size(), 2u);
  EXPECT_EQ(statement.Transactions[1].Rank, 2u);
  EXPECT_EQ(CanonicalText(statement.Transactions[1].Amount), "2.00");
}

// An OFX 2 file nested a hundred thousand levels deep is refused, not walked
// until the stack runs out.
TEST(OfxAccountsTest, DeepNestingRefused) {
  std::string bytes = "<?xml version=\"1.0\"?>\n<?OFX OFXHEADER=\"200\"?>\n<OFX>";
  for (int i = 0; i < 100000; ++i) bytes += "<A>";
  for (int i = 0; i < 100000; ++i) bytes += "</A>";
  bytes += "</OFX>\n";
  EXPECT_THROW(ReadStatement(bytes), EBankStatementError);
}

struct CsvCase {
  const char* name;
  std::string bytes;
  const char* amounts;  // the transactions' amounts, joined by spaces
  friend void PrintTo(const CsvCase& c, std::ostream* out) { *out << c.name; }
};

std::string Amounts(const TBankStatement& Statement) {
  std::string out;
  for (const auto& t : Statement.Transactions)
    out += (out.empty() ? "" : " ") + CanonicalText(t.Amount);
  return out;
}

class CsvLayoutTest : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvLayoutTest, ReadsAmounts) {
  const TBankStatement statement = ReadStatement(GetParam().bytes);
  EXPECT_EQ(Amounts(statement), GetParam().amounts);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, CsvLayoutTest,
    ::testing::Values(
        // Quoted amounts with decimal commas under a comma separator.
        CsvCase{
            "comma",
            "Date,Libellé,Montant\r\n01/10/2025,\"A, B\",\"-1 234,56\"\r\n02/10/25,C,\"7,00\"\r\n",
            "-1234.56 7.00"},
        // Upper case, underscores, accents missing, a euro sign in the cell.
        CsvCase{"names",
                "DATE_OPERATION;LIBELLE;DEBIT EUR;CREDIT EUR\n2025-10-01;X;12,50 "
                "€;\n2025-10-02;Y;;0,10\n",
                "-12.50 0.10"},
        // A debit written negative in its Débit column is still a debit.
        CsvCase{"negative debit", "Date;Libellé;Débit;Crédit\n01/10/2025;X;-12,50;\n", "-12.50"},
        // A label over two lines inside its quotes, and blank lines.
        CsvCase{"multiline", "Date;Libellé;Montant\n\n01/10/2025;\"CARTE\nMAGASIN\";-3,00\n\n",
                "-3.00"}),
    [](const auto& Info) {
      std::string name = Info.param.name;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

// The lines before the table: an account after a colon, the currency, a
// plain "Solde au" (the closing one), and a balance in the Débit column,
// which is overdrawn.
TEST(CsvLayoutDetails, DetailsBeforeTheTable) {
  const TBankStatement statement = ReadStatement(std::string(
      "Numéro de compte : 00012345678\nDevise;EUR\nSolde au 31/10/2025;;12,00;\n"
      "Ancien solde au 30/09/2025;;;2,00\nDate;Libellé;Débit;Crédit\n15/10/2025;X;;10,00\n"));
  EXPECT_EQ(statement.Account, "00012345678");
  EXPECT_EQ(statement.Currency, "EUR");
  ASSERT_TRUE(statement.Opening && statement.Closing);
  EXPECT_EQ(CanonicalText(statement.Opening->Amount), "2.00");
  EXPECT_EQ(CanonicalText(statement.Closing->Amount), "-12.00");
  EXPECT_EQ(test::Iso(statement.Closing->Date), "2025-10-31");
  // 2 + 10 is not -12: the balances do not meet.
  ASSERT_EQ(statement.Warnings.size(), 1u);
  EXPECT_NE(statement.Warnings[0].find("12,00"), std::string::npos);
  EXPECT_NE(statement.Warnings[0].find("-12,00"), std::string::npos);
}

// A label over two lines inside its quotes, and a label continued on a line
// of its own (no date, no amount): each read as one label.
TEST(CsvLayoutDetails, MultilineLabelJoined) {
  const TBankStatement statement = ReadStatement(
      std::string("Date;Libellé;Montant\n01/10/2025;\"CARTE\r\nMAGASIN\";-3,00\n"
                  "02/10/2025;VIR SEPA;5,00\n;DE DUPONT;\n;REF 12;\n03/10/2025;X;1,00\n"));
  ASSERT_EQ(statement.Transactions.size(), 3u);
  EXPECT_EQ(statement.Transactions[0].Label, "CARTE MAGASIN");
  EXPECT_EQ(statement.Transactions[1].Label, "VIR SEPA DE DUPONT REF 12");
  EXPECT_EQ(statement.Transactions[2].Line, 7u);
  // Without a transaction before it, such a line is refused.
  EXPECT_THROW(ReadStatement(std::string("Date;Libellé;Montant\n;DE DUPONT;\n")),
               EBankStatementError);
}

// Lines whose trailing blanks an editor cut, LF only: read as 120 characters.
TEST(CfonbLinesTest, TrailingBlanksCut) {
  std::string bytes = test::CorpusFile("month.cfonb");
  std::string cut;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = bytes.find("\r\n", at);
    std::string line = bytes.substr(at, end - at);
    line.erase(line.find_last_not_of(' ') + 1);
    cut += line + "\n";
    at = end + 2;
  }
  const TBankStatement statement = ReadStatement(cut);
  ASSERT_EQ(statement.Transactions.size(), 6u);
  EXPECT_EQ(statement.Transactions[0].Label, "VIR SEPA RECU CLIENT MARTIN");
  EXPECT_TRUE(statement.Warnings.empty());
}

// The number of decimals at position 20 scales every amount of its record:
// 0 for a currency without cents, 3 for one with mills.
TEST(CfonbLinesTest, DecimalsOfTheRecord) {
  for (const auto& [digit, closing] :
       std::vector<std::pair<std::string, std::string>>{{"0", "596267"}, {"3", "596.267"}}) {
    const TBankStatement statement =
        ReadStatement(Replaced(test::CorpusFile("month.cfonb"), "EUR2", "EUR" + digit));
    EXPECT_EQ(CanonicalText(statement.Closing->Amount), closing) << digit;
    EXPECT_TRUE(statement.Warnings.empty()) << digit;
  }
}

}  // namespace
}  // namespace tallivo
