// SPDX-License-Identifier: GPL-3.0-or-later
// Statements exported as workbooks: each one LibreOffice saved from a CSV
// statement of the corpus reads to the transactions its CSV gives, the sheet
// to read is found or asked for, refusals name the sheet, and hostile
// workbooks are refused within the workbook reader's bounds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BankCorpus.h"
#include "WorkbookSamples.h"
#include "bank/StatementRead.h"
#include "bank/StatementWorkbook.h"

namespace tallivo {
namespace {

using test::XlsxOfRows;

// The same transactions, balances and account, field by field, named on failure.
void ExpectSameStatement(const TBankStatement& Read, const TBankStatement& Csv,
                         bool SameAccount = true) {
  if (SameAccount) {
    EXPECT_EQ(Read.Account, Csv.Account);
  }
  EXPECT_EQ(Read.Currency, Csv.Currency);
  EXPECT_EQ(Read.Warnings, Csv.Warnings);
  ASSERT_EQ(Read.Opening.has_value(), Csv.Opening.has_value());
  if (Read.Opening) {
    EXPECT_EQ(CanonicalText(Read.Opening->Amount), CanonicalText(Csv.Opening->Amount));
    EXPECT_EQ(test::Iso(Read.Opening->Date), test::Iso(Csv.Opening->Date));
  }
  ASSERT_TRUE(Read.Closing && Csv.Closing);
  EXPECT_EQ(CanonicalText(Read.Closing->Amount), CanonicalText(Csv.Closing->Amount));
  ASSERT_EQ(Read.Transactions.size(), Csv.Transactions.size());
  for (std::size_t i = 0; i < Read.Transactions.size(); ++i) {
    const TBankTransaction& r = Read.Transactions[i];
    const TBankTransaction& c = Csv.Transactions[i];
    SCOPED_TRACE("transaction " + std::to_string(i + 1));
    EXPECT_EQ(r.Line, c.Line);
    EXPECT_EQ(BankDateIso(r.Date), BankDateIso(c.Date));
    EXPECT_EQ(test::Iso(r.ValueDate), test::Iso(c.ValueDate));
    EXPECT_EQ(CanonicalText(r.Amount), CanonicalText(c.Amount));
    EXPECT_EQ(r.Label, c.Label);
    EXPECT_EQ(r.Cheque, c.Cheque);
  }
}

struct TSavedCase {
  const char* Workbook;
  const char* Csv;
  const char* Form;
  // LibreOffice takes the CSV's "Compte;00012345678" for a number: the
  // workbook holds 12345678, and so gives the account.
  const char* Account = nullptr;
  friend void PrintTo(const TSavedCase& Case, std::ostream* Out) { *Out << Case.Workbook; }
};

const TSavedCase SavedCases[] = {
    {"month-debit-credit.xlsx", "month-debit-credit.csv", "xlsx"},
    {"month-debit-credit.ods", "month-debit-credit.csv", "ods"},
    {"month-debit-credit.xls", "month-debit-credit.csv", "xls"},
    {"month-montant.xlsx", "month-montant.csv", "xlsx", "12345678"},
    {"month-montant.ods", "month-montant.csv", "ods", "12345678"},
    {"month-montant.xls", "month-montant.csv", "xls", "12345678"},
    {"month-euros.xlsx", "month-euros.csv", "xlsx"},
    {"month-euros.ods", "month-euros.csv", "ods"},
    {"month-euros.xls", "month-euros.csv", "xls"},
};

class SavedFromCsvTest : public ::testing::TestWithParam<TSavedCase> {};

// Dates came in as date cells, amounts as numbers ("25 000,00" is 25000),
// "25.000,00" (no French number) as a text cell: each read to the CSV's figure.
TEST_P(SavedFromCsvTest, ReadsAsItsCsv) {
  const TSavedCase& c = GetParam();
  const std::string bytes = test::CorpusFile(c.Workbook);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(StatementFormOf(bytes), TStatementForm::Csv);
  const TBankStatement read = ReadStatement(bytes);
  EXPECT_EQ(read.Workbook, c.Form);
  EXPECT_FALSE(read.Sheet.empty());
  const TBankStatement csv = ReadStatement(test::CorpusFile(c.Csv));
  ExpectSameStatement(read, csv, c.Account == nullptr);
  if (c.Account != nullptr) {
    EXPECT_EQ(read.Account, c.Account);
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, SavedFromCsvTest, ::testing::ValuesIn(SavedCases));

class MonthSheetsTest : public ::testing::TestWithParam<const char*> {};

// "Notes" comes first but has no header: "Octobre" is read, its rows keeping
// their numbers across the empty one; =-21000-263.49 and =0.1+0.2+1199.7
// give the figures the sheet shows, "-45,90 €" is read as a text amount, and
// the cheque number is a number cell.
TEST_P(MonthSheetsTest, ReadsTheSheetThatIsAStatement) {
  const TBankStatement read = ReadStatement(test::CorpusFile(GetParam()));
  EXPECT_EQ(read.Sheet, "Octobre");
  EXPECT_EQ(read.Account, "FR7630004008230001234567890");
  ASSERT_TRUE(read.Opening && read.Closing);
  EXPECT_EQ(CanonicalText(read.Opening->Amount), "1234.56");
  EXPECT_EQ(CanonicalText(read.Closing->Amount), "5962.67");
  EXPECT_TRUE(read.Warnings.empty()) << read.Warnings.front();
  const std::vector<std::size_t> lines = {6, 7, 8, 9, 11, 12};
  ASSERT_EQ(read.Transactions.size(), test::CorpusMonth().size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TBankTransaction& t = read.Transactions[i];
    EXPECT_EQ(t.Line, lines[i]);
    EXPECT_EQ(BankDateIso(t.Date), test::CorpusMonth()[i].Date);
    EXPECT_EQ(test::Iso(t.ValueDate), test::CorpusMonth()[i].ValueDate);
    EXPECT_EQ(CanonicalText(t.Amount), test::CorpusMonth()[i].Amount);
  }
  EXPECT_EQ(read.Transactions[2].Cheque, "1234567");
}

INSTANTIATE_TEST_SUITE_P(Forms, MonthSheetsTest,
                         ::testing::Values("month-sheets.xlsx", "month-sheets.ods"));

// libfreexl gives no value for a formula cell of an .xls: the computed amount
// is missing and the line refused, never read as zero.
TEST(XlsFormulaTest, ComputedAmountIsRefusedNotZero) {
  try {
    ReadStatement(test::CorpusFile("month-sheets.xls"));
    FAIL() << "read";
  } catch (const EBankStatementError& e) {
    EXPECT_EQ(e.Line(), 7u);
    EXPECT_EQ(e.Field(), "Montant");
    EXPECT_STREQ(e.what(), "Feuille « Octobre », ligne 7, champ Montant : pas de montant.");
  }
}

struct TTwoMonthsCase {
  const char* File;
  bool Formulas;  // its formula cells give their values (not an .xls)
  friend void PrintTo(const TTwoMonthsCase& Case, std::ostream* Out) { *Out << Case.File; }
};

class TwoMonthsTest : public ::testing::TestWithParam<TTwoMonthsCase> {};

// Two sheets are statements: none is guessed, both are named; either is read
// when asked for, and a sheet that is not there is named with those that are.
TEST_P(TwoMonthsTest, SheetAskedFor) {
  const std::string bytes = test::CorpusFile(GetParam().File);
  try {
    ReadStatement(bytes);
    FAIL() << "read";
  } catch (const EStatementSheetChoice& e) {
    EXPECT_EQ(e.Sheets(), (std::vector<std::string>{"Octobre", "Novembre"}));
    EXPECT_EQ(e.Line(), 0u);
    EXPECT_STREQ(e.what(),
                 "plusieurs feuilles du classeur ressemblent à un relevé : « Octobre », "
                 "« Novembre » ; choisissez-en une.");
  }
  const TBankStatement november = ReadStatement(bytes, {}, "Novembre");
  ASSERT_EQ(november.Transactions.size(), 2u);
  EXPECT_EQ(november.Transactions[0].Line, 2u);
  EXPECT_EQ(CanonicalText(november.Transactions[0].Amount), "300.00");
  EXPECT_EQ(CanonicalText(november.Transactions[1].Amount), "-12.50");
  if (GetParam().Formulas) {
    EXPECT_EQ(ReadStatement(bytes, "FR7630004008230001234567890", "Octobre").Transactions.size(),
              6u);
  }
  try {
    ReadStatement(bytes, {}, "novembre");
    FAIL() << "read";
  } catch (const EBankStatementError& e) {
    EXPECT_STREQ(e.what(),
                 "le classeur n'a pas de feuille « novembre » (feuilles : « Octobre », « Vide », "
                 "« Novembre »).");
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, TwoMonthsTest,
                         ::testing::Values(TTwoMonthsCase{"two-months.xlsx", true},
                                           TTwoMonthsCase{"two-months.ods", true},
                                           TTwoMonthsCase{"two-months.xls", false}));

TEST(SheetOfNoWorkbookTest, Refused) {
  EXPECT_THROW(ReadStatement(test::CorpusFile("month-montant.csv"), {}, "Octobre"),
               EBankStatementError);
}

// An inline text cell of an .xlsx.
std::string Text(const std::string& Place, const std::string& Value) {
  return "<c r=\"" + Place + "\" t=\"inlineStr\"><is><t>" + Value + "</t></is></c>";
}
std::string Number(const std::string& Place, const std::string& Value) {
  return "<c r=\"" + Place + "\"><v>" + Value + "</v></c>";
}
std::string Row(int Number, const std::string& Cells) {
  return "<row r=\"" + std::to_string(Number) + "\">" + Cells + "</row>";
}
const std::string DateMontant = Row(2, Text("A2", "Date") + Text("B2", "Montant"));

struct TSheetCase {
  const char* Name;
  std::string Rows;
  std::size_t Line;
  const char* What;  // the whole message
};

void PrintTo(const TSheetCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

const TSheetCase SheetCases[] = {
    {"bad amount", DateMontant + Row(3, Text("A3", "02/10/2025") + Text("B3", "abc")), 3,
     "Feuille « Feuil1 », ligne 3, champ Montant : « abc » n'est pas un montant."},
    // A day held as a bare number (no date format) is a number, as its CSV shows it.
    {"number for a date", DateMontant + Row(4, Number("A4", "45932") + Number("B4", "12.5")), 4,
     "Feuille « Feuil1 », ligne 4, champ Date : « 45932 » n'est pas une date (JJ/MM/AAAA, "
     "JJ/MM/AA ou AAAA-MM-JJ)."},
    {"both debit and credit",
     Row(1, Text("A1", "Date") + Text("B1", "Débit") + Text("C1", "Crédit")) +
         Row(2, Text("A2", "02/10/2025") + Number("B2", "1") + Number("C2", "2")),
     2,
     "Feuille « Feuil1 », ligne 2, champ Débit : débit « 1 » et crédit « 2 » tous deux remplis."},
    {"no header", Row(1, Text("A1", "Date") + Text("B1", "Somme")), 0,
     "Feuille « Feuil1 » : aucune ligne d'en-tête « Date » avec « Montant », ou « Débit » et "
     "« Crédit », dans les 30 premières lignes."},
    // The header on row 31 is past the rows searched, as line 31 of a CSV is.
    {"header past row 30",
     Row(31, Text("A31", "Date") + Text("B31", "Montant")) +
         Row(32, Text("A32", "02/10/2025") + Number("B32", "1")),
     0,
     "Feuille « Feuil1 » : aucune ligne d'en-tête « Date » avec « Montant », ou « Débit » et "
     "« Crédit », dans les 30 premières lignes."},
};

class SheetRefusalTest : public ::testing::TestWithParam<TSheetCase> {};

TEST_P(SheetRefusalTest, NamesSheetLineAndField) {
  const TSheetCase& c = GetParam();
  try {
    ReadStatement(XlsxOfRows(c.Rows));
    FAIL() << "read";
  } catch (const EBankStatementError& e) {
    EXPECT_EQ(e.Line(), c.Line);
    EXPECT_EQ(e.Sheet(), "Feuil1");
    EXPECT_STREQ(e.what(), c.What);
  }
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetRefusalTest, ::testing::ValuesIn(SheetCases));

// A number cell holding 0.1 + 0.2 (0.30000000000000004) reads 0.3, not its
// binary artefact; one past the cents keeps its digits, as a CSV cell would.
TEST(NumberCellTest, ReadAtFifteenDigits) {
  const TBankStatement read = ReadStatement(XlsxOfRows(
      DateMontant + Row(3, Text("A3", "02/10/2025") + Number("B3", "0.30000000000000004")) +
      Row(4, Text("A4", "03/10/2025") + Number("B4", "-1234.5678")) +
      Row(5, Text("A5", "04/10/2025") + Number("B5", "1E-3"))));
  ASSERT_EQ(read.Transactions.size(), 3u);
  EXPECT_EQ(CanonicalText(read.Transactions[0].Amount), "0.30");
  EXPECT_EQ(CanonicalText(read.Transactions[1].Amount), "-1234.5678");
  EXPECT_EQ(CanonicalText(read.Transactions[2].Amount), "0.001");
}

struct THostileCase {
  const char* Name;
  std::string (*Bytes)();
  const char* Part;  // a part of the message
};

void PrintTo(const THostileCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

const THostileCase HostileCases[] = {
    // 300 MiB of "0" in one part: past the 200 MiB the reader inflates at most.
    {"zip bomb",
     [] {
       return XlsxOfRows(DateMontant + "<row><c><v>" + std::string(300u << 20, '0') +
                         "</v></c></row>");
     },
     "se décompresse en plus de"},
    {"broken zip",
     [] {
       const std::string whole = XlsxOfRows(DateMontant);
       return whole.substr(0, whole.size() / 2);
     },
     "abîmé"},
    {"entity expansion",
     [] {
       return test::ZipOf({{"xl/workbook.xml", test::XlsxWorkbook},
                           {"xl/_rels/workbook.xml.rels", test::XlsxRels},
                           {"xl/worksheets/sheet1.xml",
                            "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"Montant\">]>"
                            "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>&a;</t></is>"
                            "</c></row></sheetData></worksheet>"}});
     },
     "déclare des entités XML"},
    {"xls that is no xls",
     [] { return std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, 'x'); },
     ".xls est abîmé"},
    // A thousand transactions each with a cell in the last column: 16 million
    // cells once the blanks between are counted, refused rather than spread.
    {"sheet spread too wide",
     [] {
       std::string rows = DateMontant;
       for (int row = 3; row < 1003; ++row) {
         const std::string n = std::to_string(row);
         rows +=
             Row(row, Text("A" + n, "02/10/2025") + Number("B" + n, "1") + Text("XFD" + n, "x"));
       }
       return XlsxOfRows(rows);
     },
     "Feuille « Feuil1 » : la feuille est trop étendue pour être lue."},
};

class HostileStatementTest : public ::testing::TestWithParam<THostileCase> {};

TEST_P(HostileStatementTest, RefusedWithAMessage) {
  const THostileCase& c = GetParam();
  const std::string bytes = c.Bytes();
  try {
    ReadStatement(bytes);
    FAIL() << "read";
  } catch (const EBankStatementError& e) {
    EXPECT_EQ(e.Line(), 0u);
    EXPECT_NE(std::string(e.what()).find(c.Part), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileStatementTest, ::testing::ValuesIn(HostileCases),
                         [](const ::testing::TestParamInfo<THostileCase>& Info) {
                           std::string name = Info.param.Name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace tallivo
