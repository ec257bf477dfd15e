// SPDX-License-Identifier: GPL-3.0-or-later
// Tables written as .xlsx: read back by the reader as they went in (amounts
// as numbers to the cent, dates as dates, formula-like texts as texts), and
// once by LibreOffice Calc where it is installed.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "CalcCsv.h"
#include "WorkbookSamples.h"
#include "workbooks/WorkbookRead.h"
#include "workbooks/XlsReader.h"
#include "workbooks/XlsxReader.h"
#include "workbooks/XlsxWriter.h"
#include "workbooks/XmlPart.h"
#include "workbooks/ZipArchive.h"

namespace tallivo {
namespace {

TTableCell Text(std::u16string Value) {
  return {TTableCellKind::Text, std::move(Value), {}};
}
TTableCell Amount(std::string Exact) {
  return {TTableCellKind::Amount, {}, std::move(Exact)};
}
TTableCell Integer(std::string Digits) {
  return {TTableCellKind::Integer, {}, std::move(Digits)};
}
TTableCell Date(std::string Iso) {
  return {TTableCellKind::Date, {}, std::move(Iso)};
}

TTable Results() {
  return {u"Résultats",
          {u"Combinaison", u"Montant", u"Date", u"Pièce", u"Libellé"},
          {{Integer("1"), Amount("1234.56"), Date("2026-01-15"), Text(u"F001"), Text(u"=1+1")},
           {Integer("1"), Amount("-12.50"), Date("2026-02-28"), Text(u"+33 1"), Text(u"Avoir")},
           {Integer("2"), Amount("0.30"), {}, {}, Text(u"@SOMME(A1)")}}};
}

class XlsxWriterTest : public testing::Test {
 protected:
  void SetUp() override { Bytes = XlsxBytes(Results()); }
  std::string Bytes;
};

// What was written reads back: the reader sees numbers, dates and texts.
TEST_F(XlsxWriterTest, ReadsBack) {
  ASSERT_EQ(WorkbookFormOf(Bytes), TWorkbookForm::Xlsx);
  const TWorkbook book = ReadXlsx(Bytes);
  ASSERT_EQ(book.Sheets.size(), 1u);
  EXPECT_EQ(book.Sheets[0].Name, u"Résultats");
  const auto& rows = book.Sheets[0].Rows;
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].Cells[4].Text, u"Libellé");
  EXPECT_EQ(rows[1].Cells[1].Kind, TWorkbookCellKind::Number);
  EXPECT_EQ(CellText(rows[1].Cells[1]), u"1234.56");
  EXPECT_EQ(CellText(rows[2].Cells[1]), u"-12.50");  // the amount format shows two decimals
  EXPECT_EQ(rows[1].Cells[2].Kind, TWorkbookCellKind::Date);
  EXPECT_EQ(CellText(rows[1].Cells[2]), u"15/01/2026");
  // Texts that begin like formulas stay texts.
  EXPECT_EQ(rows[1].Cells[4].Kind, TWorkbookCellKind::Text);
  EXPECT_EQ(rows[1].Cells[4].Text, u"=1+1");
  EXPECT_EQ(rows[2].Cells[3].Text, u"+33 1");
  // The empty cells are not written: the label is the row's third cell.
  ASSERT_EQ(rows[3].Cells.size(), 3u);
  EXPECT_EQ(rows[3].Cells[2].Column, 4u);
  EXPECT_EQ(rows[3].Cells[2].Text, u"@SOMME(A1)");
}

// No cell is a formula, the header is frozen and bold, amounts carry the
// "# ##0,00" format with red negatives.
TEST_F(XlsxWriterTest, SheetMarkup) {
  TZipArchive zip(Bytes, {});
  const std::string sheet = zip.Read("xl/worksheets/sheet1.xml");
  EXPECT_EQ(sheet.find("<f>"), std::string::npos);
  EXPECT_NE(
      sheet.find(R"(<pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/>)"),
      std::string::npos)
      << sheet;
  EXPECT_NE(sheet.find("<cols>"), std::string::npos);
  const std::string styles = zip.Read("xl/styles.xml");
  EXPECT_NE(styles.find(R"(formatCode="#,##0.00;[Red]-#,##0.00")"), std::string::npos) << styles;
  EXPECT_NE(styles.find("<b/>"), std::string::npos);
}

// A window runs under the user's locale: its decimal comma must not cut the
// amounts.
TEST_F(XlsxWriterTest, AmountsWhateverTheLocale) {
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  if (std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr) GTEST_SKIP() << "no fr_FR locale";
  const std::string bytes = XlsxBytes(Results());
  std::setlocale(LC_NUMERIC, before.c_str());
  EXPECT_EQ(CellText(ReadXlsx(bytes).Sheets[0].Rows[1].Cells[1]), u"1234.56");
}

// LibreOffice Calc opens the file (no repair question: it converts it
// headless) and its CSV has the amounts as numbers, to the cent. Skipped
// where LibreOffice is not installed.
TEST_F(XlsxWriterTest, OpensInLibreOffice) {
  if (!test::HasCalc()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  const std::string csv = test::CalcCsv(Bytes, "resultats.xlsx");
  // Text cells quoted, numbers not: the amounts are numbers, shown in their
  // format to the cent; "=1+1" stayed a text, never computed.
  EXPECT_EQ(csv,
            "\"Combinaison\";\"Montant\";\"Date\";\"Pièce\";\"Libellé\"\n"
            "1;1,234.56;15/01/2026;\"F001\";\"=1+1\"\n"
            "1;-12.50;28/02/2026;\"+33 1\";\"Avoir\"\n"
            "2;0.30;;;\"@SOMME(A1)\"\n");
}

}  // namespace
}  // namespace tallivo
