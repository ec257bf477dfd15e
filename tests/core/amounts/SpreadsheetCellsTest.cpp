// SPDX-License-Identifier: GPL-3.0-or-later
// Text cells for spreadsheets: a formula-like start is guarded with an
// apostrophe, tabs and line breaks inside a tab-separated cell become spaces;
// FEC dates written for a spreadsheet and for a person.

#include "amounts/SpreadsheetCells.h"

#include <gtest/gtest.h>

#include <string>

#include "amounts/TextEncoding.h"
#include "ledger/FecDateText.h"

namespace tallivo {
namespace {

struct TCellCase {
  const char* Name;
  std::u16string Text;
  std::u16string Guarded;
  std::u16string TabSeparated;
};

void PrintTo(const TCellCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class TextCells : public testing::TestWithParam<TCellCase> {};

TEST_P(TextCells, AreGuardedAndKeptInOneCell) {
  const TCellCase& Case = GetParam();
  EXPECT_EQ(ToUtf8(GuardedTextCell(Case.Text)), ToUtf8(Case.Guarded));
  EXPECT_EQ(ToUtf8(TabSeparatedTextCell(Case.Text)), ToUtf8(Case.TabSeparated));
}

const TCellCase CellCases[] = {
    {"formula", u"=HYPERLINK(\"http://x\";\"y\")", u"'=HYPERLINK(\"http://x\";\"y\")",
     u"'=HYPERLINK(\"http://x\";\"y\")"},
    {"plus", u"+1+1", u"'+1+1", u"'+1+1"},
    // A label that merely starts with a dash is guarded too: a spreadsheet
    // would read "-2+3" as a formula.
    {"minus", u"-2+3", u"'-2+3", u"'-2+3"},
    {"at sign", u"@SUM(A1)", u"'@SUM(A1)", u"'@SUM(A1)"},
    // The tab itself would begin a new cell of a tab-separated row.
    {"leading tab", u"\t=1", u"'\t=1", u"' =1"},
    {"leading carriage return", u"\r=1", u"'\r=1", u"' =1"},
    {"plain label", u"Facture F001", u"Facture F001", u"Facture F001"},
    {"formula sign inside", u"A=B+C", u"A=B+C", u"A=B+C"},
    {"a line break inside", u"Solde\nF004", u"Solde\nF004", u"Solde F004"},
    {"empty", u"", u"", u""},
    {"already an apostrophe", u"'=1", u"'=1", u"'=1"},
};

INSTANTIATE_TEST_SUITE_P(Cells, TextCells, testing::ValuesIn(CellCases),
                         [](const testing::TestParamInfo<TCellCase>& Info) {
                           std::string Name = Info.param.Name;
                           for (char& C : Name)
                             if (!std::isalnum(static_cast<unsigned char>(C))) C = '_';
                           return Name;
                         });

TEST(FecDateText, EightDigitsAreWrittenAsDatesOtherTextsKept) {
  EXPECT_EQ(FecDateIso("20240131"), "2024-01-31");
  EXPECT_EQ(FecDateFrench("20240131"), "31/01/2024");
  // Not a FEC date: nothing invented.
  for (const char* Text : {"", "2024013", "202401311", "2024-01-3", "2024O131"}) {
    EXPECT_EQ(FecDateIso(Text), Text);
    EXPECT_EQ(FecDateFrench(Text), Text);
  }
}

}  // namespace
}  // namespace tallivo
