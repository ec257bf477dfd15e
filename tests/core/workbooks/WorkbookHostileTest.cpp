// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile and broken workbooks: each refused with a French message before it
// costs unbounded memory or time, and the empty rows that cost nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "WorkbookSamples.h"
#include "workbooks/WorkbookAmounts.h"
#include "workbooks/WorkbookRead.h"

namespace tallivo {
namespace {

using test::OdsOfRows;
using test::XlsxOfRows;
using test::ZipOf;

// A sheet's rows: a cell per row over Count rows.
std::string NumberRows(size_t Count) {
  std::string rows;
  for (size_t i = 1; i <= Count; ++i)
    rows += "<row r=\"" + std::to_string(i) + "\"><c><v>1</v></c></row>";
  return rows;
}

// Sets every size field (local header and central directory) of the zip's
// entries to Size: an archive that lies about what it inflates to.
std::string WithDeclaredSize(std::string Zip, std::uint32_t Size) {
  const auto put = [&](size_t At) {
    for (int i = 0; i < 4; ++i)
      Zip[At + static_cast<size_t>(i)] = static_cast<char>(Size >> (8 * i));
  };
  for (size_t at = Zip.find("PK\x03\x04"); at != std::string::npos;
       at = Zip.find("PK\x03\x04", at + 4))
    put(at + 22);
  for (size_t at = Zip.find("PK\x01\x02"); at != std::string::npos;
       at = Zip.find("PK\x01\x02", at + 4))
    put(at + 24);
  return Zip;
}

struct THostileCase {
  const char* Name;
  std::function<std::string()> Bytes;
  // A part of the message.
  const char* Message;
  TWorkbookLimits Limits = {};
};

void PrintTo(const THostileCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

TWorkbookLimits Small() {
  TWorkbookLimits limits;
  limits.InflatedBytes = 1 << 20;
  limits.Cells = 1000;
  return limits;
}

class HostileTest : public testing::TestWithParam<THostileCase> {};

TEST_P(HostileTest, RefusedWithAMessage) {
  const THostileCase& c = GetParam();
  const std::string bytes = c.Bytes();
  try {
    ReadWorkbook(bytes, c.Limits);
    FAIL() << "read";
  } catch (const EWorkbookError& error) {
    EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
  }
}

const THostileCase HostileCases[] = {
    // A few kilobytes that inflate past the budget: 8 MiB of "0" in one part.
    {"zip bomb",
     [] { return XlsxOfRows("<row><c><v>" + std::string(8u << 20, '0') + "</v></c></row>"); },
     "se décompresse en plus de 1 Mio", Small()},
    // The same bomb declaring a harmless size: the read itself is capped.
    {"zip bomb that lies about its size",
     [] {
       return WithDeclaredSize(
           XlsxOfRows("<row><c><v>" + std::string(8u << 20, '0') + "</v></c></row>"), 1000);
     },
     "Le classeur", Small()},
    // Budget shared by the parts: none alone passes it, together they do.
    {"parts that pass the budget together",
     [] {
       return ZipOf({{"xl/workbook.xml", test::XlsxWorkbook},
                     {"xl/_rels/workbook.xml.rels", test::XlsxRels},
                     {"xl/sharedStrings.xml", "<sst>" + std::string(700u << 10, ' ') + "</sst>"},
                     {"xl/worksheets/sheet1.xml",
                      "<worksheet>" + std::string(700u << 10, ' ') + "<sheetData/></worksheet>"}});
     },
     "se décompresse en plus de 1 Mio", Small()},
    {"broken zip",
     [] {
       const std::string whole = XlsxOfRows(NumberRows(10));
       return whole.substr(0, whole.size() / 2);
     },
     "abîmé"},
    {"zip of no workbook",
     [] {
       return ZipOf({{"a.txt", "12,50"}});
     },
     "pas un classeur"},
    {"entity expansion",
     [] {
       return ZipOf({{"xl/workbook.xml", test::XlsxWorkbook},
                     {"xl/_rels/workbook.xml.rels", test::XlsxRels},
                     {"xl/worksheets/sheet1.xml",
                      "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
                      "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">]>"
                      "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>&lol2;</t></is></c>"
                      "</row></sheetData></worksheet>"}});
     },
     "déclare des entités XML"},
    {"entity in an .ods", [] { return OdsOfRows("<!ENTITY x \"y\">"); }, "déclare des entités XML"},
    {"XML cut short", [] { return XlsxOfRows("<row><c><v>1</v></c>"); }, "n'est pas du XML valide"},
    {"too many elements", [] { return XlsxOfRows(NumberRows(2000)); }, "balises XML",
     [] {
       TWorkbookLimits limits;
       limits.XmlElements = 1000;
       return limits;
     }()},
    {"too many cells", [] { return XlsxOfRows(NumberRows(1001)); }, "plus de 1000 cellules",
     Small()},
    {"row past the last", [] { return XlsxOfRows("<row r=\"1048577\"><c><v>1</v></c></row>"); },
     "dépasse 1048576 lignes"},
    {"column past the last",
     [] { return XlsxOfRows("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"); },
     "dépasse 16384 colonnes"},
    {"shared string missing",
     [] { return XlsxOfRows("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>3</v></c></row>"); },
     "un texte qui manque"},
    // One filled row repeated a million times over every column: refused
    // before anything is spread out.
    {"ods repeats past the cells",
     [] {
       return OdsOfRows(
           "<table:table-row table:number-rows-repeated=\"1000000\"><table:table-cell "
           "table:number-columns-repeated=\"16384\" office:value-type=\"float\" "
           "office:value=\"1\"/></table:table-row>");
     },
     "cellules remplies"},
    {"ods repeats past the last row",
     [] {
       return OdsOfRows(
           "<table:table-row table:number-rows-repeated=\"99999999999\"><table:table-cell/>"
           "</table:table-row><table:table-row><table:table-cell office:value-type=\"float\" "
           "office:value=\"1\"/></table:table-row>");
     },
     "lignes"},
    {"xls that is no xls",
     [] { return std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, 'x'); },
     ".xls est abîmé"},
    {"text", [] { return std::string("12,50\n3\n"); }, "pas un classeur"},
};

INSTANTIATE_TEST_SUITE_P(Files, HostileTest, testing::ValuesIn(HostileCases),
                         [](const testing::TestParamInfo<THostileCase>& Info) {
                           std::string name = Info.param.Name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// A file on which libfreexl writes past a buffer (found by the fuzz target):
// whatever it does, it does it in the child process, and this one goes on
// with a refusal or a reading.
TEST(XlsSandboxTest, ReaderOverrunStaysInTheChild) {
  const std::string bytes = test::CorpusFile("freexl-overrun.xls");
  ASSERT_EQ(WorkbookFormOf(bytes), TWorkbookForm::Xls);
  try {
    ReadWorkbook(bytes);
  } catch (const EWorkbookError& error) {
    EXPECT_NE(std::string(error.what()).find(".xls"), std::string::npos) << error.what();
  }
  // Still able to read the next file.
  EXPECT_EQ(ReadWorkbook(test::CorpusFile("faute.xls")).Sheets.size(), 1u);
}

// A million rows that hold nothing, then one amount: read, and the empty rows
// take no room (the sheet keeps the two filled rows only).
TEST(EmptyRowsTest, XlsxMillionEmptyRowsCostNothing) {
  std::string rows = "<row r=\"1\"><c t=\"inlineStr\"><is><t>Montant</t></is></c></row>";
  // Rows without their number follow the one before.
  for (int i = 2; i <= 1'000'001; ++i) rows += "<row/>";
  rows += "<row><c r=\"A1000002\"><v>12.5</v></c></row>";
  const std::string bytes = XlsxOfRows(rows);
  EXPECT_LT(bytes.size(), 200'000u);  // small on disk, large once inflated
  const TWorkbook book = ReadWorkbook(bytes);
  ASSERT_EQ(book.Sheets.size(), 1u);
  EXPECT_EQ(book.Sheets[0].Rows.size(), 2u);
  const TWorkbookAmounts read = ReadWorkbookAmounts(book, {}, {u',', u' '});
  ASSERT_EQ(read.Reading.Amounts.size(), 1u);
  EXPECT_EQ(read.Reading.Lines[0], 1'000'002u);
}

TEST(EmptyRowsTest, OdsRepeatedEmptyRowsCostNothing) {
  const TWorkbook book = ReadWorkbook(OdsOfRows(
      "<table:table-row table:number-rows-repeated=\"1048000\"><table:table-cell "
      "table:number-columns-repeated=\"16384\"/></table:table-row>"
      "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"2\"/>"
      "<table:table-cell table:number-columns-repeated=\"3\" office:value-type=\"string\">"
      "<text:p>x</text:p></table:table-cell></table:table-row>"));
  ASSERT_EQ(book.Sheets[0].Rows.size(), 1u);
  EXPECT_EQ(book.Sheets[0].Rows[0].Row, 1'048'000u);
  EXPECT_EQ(book.Sheets[0].Rows[0].Cells.size(), 4u);  // a repeated filled cell is spread
  EXPECT_EQ(book.Sheets[0].Rows[0].Cells[3].Column, 3u);
}

// A row that names a cell far to the right: read, and the gap between is not
// spread out when only that column is read.
TEST(EmptyRowsTest, WideGapIsRead) {
  const TWorkbook book = ReadWorkbook(XlsxOfRows("<row r=\"1\"><c r=\"XFD1\"><v>3</v></c></row>"));
  const TWorkbookAmounts read = ReadWorkbookAmounts(book, {}, {u',', u' '});
  ASSERT_EQ(read.Reading.Amounts.size(), 1u);
  EXPECT_EQ(read.Reading.Amounts[0].Exact, "3");
}

}  // namespace
}  // namespace tallivo
