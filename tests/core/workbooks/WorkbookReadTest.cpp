// SPDX-License-Identifier: GPL-3.0-or-later
// Workbooks LibreOffice saved, in its three forms, read to the amounts the
// CSV of the same sheet gives; the choices a workbook leaves to the caller;
// the cells' names in the warnings; numbers at the precision a spreadsheet
// shows and serial dates.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include "WorkbookSamples.h"
#include "amounts/AmountReader.h"
#include "amounts/TextEncoding.h"
#include "workbooks/WorkbookAmounts.h"
#include "workbooks/WorkbookRead.h"

namespace tallivo {
namespace {

using test::CorpusFile;

constexpr TFormatSettings Comma{u',', u' '};

// The decimal's value without the zeros a format adds: "145.880" is "145.88".
std::string Value(std::string Exact) {
  if (Exact.find('.') == std::string::npos) return Exact;
  while (Exact.back() == '0') Exact.pop_back();
  if (Exact.back() == '.') Exact.pop_back();
  return Exact;
}

std::vector<std::string> ValuesOf(const TAmountReading& Reading) {
  std::vector<std::string> values;
  for (const TCellAmount& amount : Reading.Amounts) values.push_back(Value(amount.Exact));
  return values;
}

// The CSV LibreOffice wrote of the sheet, cut to one of its columns when the
// sheet is read by a column alone.
TAmountReading CsvReading(const std::string& Csv, int Column) {
  std::string text = CorpusFile(Csv);
  if (Column >= 0) {
    std::string cut;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(start, end - start);
      size_t from = 0;
      for (int i = 0; i < Column && from != std::string::npos; ++i) {
        from = line.find(';', from);
        if (from != std::string::npos) ++from;
      }
      cut += from == std::string::npos ? "" : line.substr(from, line.find(';', from) - from);
      cut += '\n';
      start = end + 1;
    }
    text = cut;
  }
  return ReadAmountFile(text, Comma);
}

struct TCorpusCase {
  const char* Workbook;
  std::u16string Sheet;
  std::u16string Column;
  const char* Csv;
  int CsvColumn = -1;  // the column cut from the CSV, -1 for the whole
};

void PrintTo(const TCorpusCase& Case, std::ostream* Out) {
  *Out << Case.Workbook << " " << ToUtf8(Case.Sheet) << " " << ToUtf8(Case.Column);
}

class CorpusTest : public testing::TestWithParam<TCorpusCase> {};

// Each form must give what the CSV gives: amounts, and the row of each.
TEST_P(CorpusTest, ReadsAsItsCsv) {
  const TCorpusCase& c = GetParam();
  const TWorkbookAmounts read =
      ReadWorkbookAmounts(ReadWorkbook(CorpusFile(c.Workbook)), {c.Sheet, c.Column}, Comma);
  const TAmountReading csv = CsvReading(c.Csv, c.CsvColumn);
  ASSERT_TRUE(csv.Errors.empty()) << ToUtf8(FaultyLinesMessage(csv.Errors));
  ASSERT_TRUE(read.Choices.empty());
  EXPECT_TRUE(read.Refusal.empty()) << ToUtf8(read.Refusal);
  EXPECT_TRUE(read.Reading.Errors.empty()) << ToUtf8(FaultyLinesMessage(read.Reading.Errors));
  EXPECT_EQ(ValuesOf(read.Reading), ValuesOf(csv));
  EXPECT_EQ(read.Reading.Lines, csv.Lines);
  ASSERT_FALSE(read.Reading.Amounts.empty());
}

std::vector<TCorpusCase> CorpusCases() {
  std::vector<TCorpusCase> cases;
  for (const char* form : {"xlsx", "ods", "xls"}) {
    const auto name = [form](const char* Base) {
      static std::vector<std::string> names;  // the cases keep pointers into it
      names.reserve(64);
      names.push_back(std::string(Base) + "." + form);
      return names.back().c_str();
    };
    // libfreexl leaves an .xls's formula cells out (XlsFormulaCellsAreFaults).
    if (std::string(form) != "xls")
      cases.push_back({name("deux-feuilles"), u"Factures", u"", "deux-feuilles-Factures.csv"});
    cases.push_back({name("deux-feuilles"), u"Banque", u"", "deux-feuilles-Banque.csv"});
    cases.push_back({name("colonnes"), u"", u"B", "colonnes-Feuil1.csv", 1});
    cases.push_back({name("colonnes"), u"Feuil1", u"c", "colonnes-Feuil1.csv", 2});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusTest, testing::ValuesIn(CorpusCases()));

class FormTest : public testing::TestWithParam<const char*> {
 protected:
  std::string Named(const std::string& Base) const { return Base + "." + GetParam(); }
};

// Found from the content: the names are not looked at.
TEST_P(FormTest, FoundFromContent) {
  const std::string form = GetParam();
  const TWorkbookForm expected = form == "xlsx"  ? TWorkbookForm::Xlsx
                                 : form == "ods" ? TWorkbookForm::Ods
                                                 : TWorkbookForm::Xls;
  EXPECT_EQ(WorkbookFormOf(CorpusFile(Named("faute"))), expected);
  EXPECT_EQ(WorkbookFormOf(CorpusFile("deux-feuilles-Factures.csv")), TWorkbookForm::None);
}

// Two sheets with amounts and one empty: the caller chooses between the two.
TEST_P(FormTest, SeveralSheetsAreChoices) {
  const TWorkbook book = ReadWorkbook(CorpusFile(Named("deux-feuilles")));
  ASSERT_EQ(book.Sheets.size(), 3u);
  EXPECT_EQ(book.Sheets[1].Name, u"Vide");
  const TWorkbookAmounts read = ReadWorkbookAmounts(book, {}, Comma);
  EXPECT_TRUE(read.Reading.Amounts.empty());
  const std::vector<TSheetChoice> expected{{u"Factures", {}}, {u"Banque", {}}};
  EXPECT_EQ(read.Choices, expected);
  EXPECT_EQ(ToUtf8(ChoicesText(read.Choices)),
            "Plusieurs feuilles ont des montants : « Factures », « Banque ». Choisissez-en une "
            "avec --feuille NOM.");
}

// Three columns without a header: the date is no amount, the two others are
// the choices.
TEST_P(FormTest, SeveralColumnsAreChoices) {
  const TWorkbookAmounts read =
      ReadWorkbookAmounts(ReadWorkbook(CorpusFile(Named("colonnes"))), {}, Comma);
  // Each with its first amounts, to tell them apart without a header: as
  // the cells show them, in their "0.00" format (which libfreexl does not
  // give for an .xls).
  const bool formats = GetParam() != std::string("xls");
  const std::vector<TSheetChoice> expected{
      {u"Feuil1",
       {{u"B", u"",
         formats ? std::vector<std::string>{"100.00", "50.50", "8.33"}
                 : std::vector<std::string>{"100", "50.5", "8.33"}},
        {u"C", u"",
         formats ? std::vector<std::string>{"120.00", "60.60", "10.00"}
                 : std::vector<std::string>{"120", "60.6", "10"}}}}};
  EXPECT_EQ(read.Choices, expected);
  EXPECT_EQ(ToUtf8(ChoicesText(read.Choices)),
            "La feuille « Feuil1 » a plusieurs colonnes de montants : B, C. Choisissez-en une "
            "avec --colonne C.");
}

TEST_P(FormTest, PickThatNamesNothingIsRefused) {
  const TWorkbook book = ReadWorkbook(CorpusFile(Named("deux-feuilles")));
  const TWorkbookAmounts noSheet = ReadWorkbookAmounts(book, {u"Feuil9", u""}, Comma);
  EXPECT_EQ(ToUtf8(noSheet.Refusal), "Le classeur n'a pas de feuille « Feuil9 ».");
  EXPECT_EQ(noSheet.Choices.size(), 2u);
  const TWorkbookAmounts noColumn = ReadWorkbookAmounts(book, {u"Banque", u"C3"}, Comma);
  EXPECT_FALSE(noColumn.Refusal.empty());
  EXPECT_TRUE(noColumn.Reading.Amounts.empty());
}

// The warning names the cell as a spreadsheet does, and nothing is read.
TEST_P(FormTest, FaultNamesTheCell) {
  const TWorkbookAmounts read =
      ReadWorkbookAmounts(ReadWorkbook(CorpusFile(Named("faute"))), {}, Comma);
  EXPECT_TRUE(read.Reading.Amounts.empty());
  ASSERT_EQ(read.Reading.Errors.size(), 1u);
  EXPECT_EQ(ToUtf8(read.Reading.Errors[0].Message), "Feuil1!A3 : « abc » n'est pas un montant.");
  EXPECT_EQ(read.Reading.Errors[0].Line, 3u);
}

// Dates stored as serials are dates, computed cells their cached value, text
// amounts text.
TEST_P(FormTest, CellKinds) {
  const TWorkbook book = ReadWorkbook(CorpusFile(Named("deux-feuilles")));
  const TWorkbookRow& second = book.Sheets[0].Rows[1];
  ASSERT_EQ(second.Cells.size(), 3u);
  EXPECT_EQ(second.Cells[0].Kind, TWorkbookCellKind::Date);
  EXPECT_EQ(CellText(second.Cells[0]), u"15/01/2026");
  EXPECT_EQ(second.Cells[1].Text, u"Facture 101");
  EXPECT_EQ(book.Sheets[0].Rows[3].Cells[2].Text, u"1 234,56 €");
  const TWorkbookRow& computed = book.Sheets[0].Rows[2];
  if (std::string(GetParam()) != "xls") {
    ASSERT_EQ(computed.Cells.size(), 3u);
    EXPECT_EQ(computed.Cells[2].Kind, TWorkbookCellKind::Number);
    // 0.1 + 0.2 in a "0.00" cell: the 0,30 the sheet shows.
    EXPECT_EQ(CellText(computed.Cells[2]), u"0.30");
  }
  EXPECT_TRUE(book.Sheets[1].Rows.empty());
}

// libfreexl 1.0.6 does not give the cached values of formulas: the cells
// read as empty, and under a "Montant" header the lines are faults that say
// so rather than amounts quietly missing.
TEST(XlsFormulaCellsTest, AreFaults) {
  const TWorkbookAmounts read =
      ReadWorkbookAmounts(ReadWorkbook(CorpusFile("deux-feuilles.xls")), {u"Factures", u""}, Comma);
  ASSERT_EQ(read.Reading.Errors.size(), 2u);
  EXPECT_EQ(ToUtf8(read.Reading.Errors[0].Message), "Factures!C3 : pas de montant.");
  EXPECT_EQ(ToUtf8(read.Reading.Errors[1].Message), "Factures!C7 : pas de montant.");
}

INSTANTIATE_TEST_SUITE_P(Forms, FormTest, testing::Values("xlsx", "ods", "xls"));

struct TNumberCase {
  double Value;
  const char* Text;
};

void PrintTo(const TNumberCase& Case, std::ostream* Out) {
  *Out << Case.Text;
}

class NumberTextTest : public testing::TestWithParam<TNumberCase> {};

TEST_P(NumberTextTest, FifteenDigitsPlain) {
  EXPECT_EQ(NumberText(GetParam().Value), GetParam().Text);
}

const TNumberCase NumberCases[] = {
    {0.1 + 0.2, "0.3"},                // 0.30000000000000004 in binary
    {1.0 / 3.0, "0.333333333333333"},  // cut at 15 digits, not 17
    {145.88, "145.88"},
    {-12.5, "-12.5"},
    {1234567.89, "1234567.89"},
    {1e20, "100000000000000000000"},  // %g would write 1e+20
    {-0.000001, "-0.000001"},         // and 1e-06
    {123456789012345678.0, "123456789012346000"},
    {0.0, "0"},
    {-0.0, "0"},  // no negative zero
    {9999999999999.99, "9999999999999.99"},
    {99999999999999.99, "100000000000000"},  // 16 digits: the carry runs through
    {0.995, "0.995"},                        // rounding to 15 digits must not carry wrongly
    {std::nan(""), ""},
};

INSTANTIATE_TEST_SUITE_P(Numbers, NumberTextTest, testing::ValuesIn(NumberCases));

// tallivo-cli runs under the user's locale, whose decimal comma printf would
// write ("4,025e+01"), and the text would then read as no amount.
TEST(NumberTextLocaleTest, FullStopUnderAFrenchLocale) {
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  if (std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr) GTEST_SKIP() << "no fr_FR locale";
  EXPECT_EQ(NumberText(40.25), "40.25");
  std::setlocale(LC_NUMERIC, before.c_str());
}

struct TDateCase {
  double Serial;
  const char16_t* Text;
  int Year, Month, Day;
};

void PrintTo(const TDateCase& Case, std::ostream* Out) {
  *Out << Case.Serial;
}

class SerialDateTest : public testing::TestWithParam<TDateCase> {};

// Both ways round, across the 29/02/1900 the 1900 system counts.
TEST_P(SerialDateTest, BothWays) {
  const TDateCase& c = GetParam();
  EXPECT_EQ(SerialDateText(c.Serial), c.Text);
  if (c.Year != 0) {
    EXPECT_EQ(DateSerial(c.Year, c.Month, c.Day), std::floor(c.Serial));
  }
}

const TDateCase DateCases[] = {
    {1, u"01/01/1900", 1900, 1, 1},
    {59, u"28/02/1900", 1900, 2, 28},
    {60, u"29/02/1900", 1900, 2, 29},
    {61, u"01/03/1900", 1900, 3, 1},
    {46037, u"15/01/2026", 2026, 1, 15},
    {46037.75, u"15/01/2026", 0, 0, 0},
    {2958465, u"31/12/9999", 9999, 12, 31},
    {0.5, u"", 0, 0, 0},
    {2958466, u"", 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Dates, SerialDateTest, testing::ValuesIn(DateCases));

// A format's decimals add zeros, never take digits off.
TEST(CellTextTest, FormatDecimalsPadOnly) {
  const auto shown = [](double Value, std::uint8_t Decimals) {
    TWorkbookCell cell;
    cell.Kind = TWorkbookCellKind::Number;
    cell.Number = Value;
    cell.Decimals = Decimals;
    return ToUtf8(CellText(cell));
  };
  EXPECT_EQ(shown(0.1 + 0.2, 2), "0.30");
  EXPECT_EQ(shown(5, 2), "5.00");
  EXPECT_EQ(shown(1234.5678, 2), "1234.5678");
  EXPECT_EQ(shown(-12.5, 0), "-12.5");
}

TEST(CellNameTest, QuotesNamesThatNeedIt) {
  EXPECT_EQ(CellName(u"Feuil1", 11, 2), u"Feuil1!C12");
  EXPECT_EQ(CellName(u"Relevé", 0, 26), u"Relevé!AA1");
  EXPECT_EQ(CellName(u"Mes comptes", 0, 0), u"'Mes comptes'!A1");
  EXPECT_EQ(CellName(u"L'an", 0, 16383), u"'L''an'!XFD1");
  EXPECT_EQ(ColumnOfLetters(u"xfd"), 16383);
  EXPECT_EQ(ColumnOfLetters(u"C3"), -1);
}

// A value stored with its binary artefact (Excel writes 17 digits) reads as
// the spreadsheet shows it; a text cell goes through the cell reader; a
// cached formula value counts, an uncached one is empty.
TEST(XlsxCellsTest, ShownValueNotBinaryArtefact) {
  const std::string bytes = test::XlsxOfRows(
      R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)"
      R"(<row r="2"><c r="A2"><f>0.1+0.2</f><v>0.30000000000000004</v></c></row>)"
      R"(<row r="3"><c r="A3" t="s"><v>1</v></c></row>)"
      R"(<row r="4"><c r="A4"><f>A2*2</f></c></row>)"
      R"(<row r="5"><c r="A5" t="inlineStr"><is><t>(12,50)</t></is></c></row>)",
      R"(<sst><si><t>Montant</t></si><si><r><t>1 234</t></r><r><t>,56 €</t></r></si></sst>)");
  const TWorkbookAmounts read = ReadWorkbookAmounts(ReadWorkbook(bytes), {}, Comma);
  ASSERT_TRUE(read.Reading.Errors.empty()) << ToUtf8(FaultyLinesMessage(read.Reading.Errors));
  EXPECT_EQ(ValuesOf(read.Reading), (std::vector<std::string>{"0.3", "1234.56", "-12.5"}));
  EXPECT_EQ(read.Reading.Lines, (std::vector<size_t>{2, 3, 5}));
  EXPECT_EQ(read.Reading.Amounts[0].Shown, u"0,3");
}

// Débit / Crédit under a header, the fault of a line named by its row.
TEST(XlsxCellsTest, DebitCreditFaultNamesTheRow) {
  const std::string bytes = test::XlsxOfRows(
      R"(<row r="2"><c r="B2" t="inlineStr"><is><t>Débit</t></is></c>)"
      R"(<c r="C2" t="inlineStr"><is><t>Crédit</t></is></c></row>)"
      R"(<row r="3"><c r="B3"><v>5</v></c><c r="C3"><v>7</v></c></row>)"
      R"(<row r="4"><c r="B4"><v>5</v></c><c r="C4" t="inlineStr"><is><t>x</t></is></c></row>)");
  const TWorkbookAmounts read = ReadWorkbookAmounts(ReadWorkbook(bytes), {}, Comma);
  ASSERT_EQ(read.Reading.Errors.size(), 2u);
  EXPECT_EQ(ToUtf8(read.Reading.Errors[0].Message),
            "Feuil1, ligne 3 : débit « 5 » et crédit « 7 » tous deux non nuls.");
  EXPECT_EQ(ToUtf8(read.Reading.Errors[1].Message), "Feuil1!C4 : « x » n'est pas un montant.");
}

}  // namespace
}  // namespace tallivo
