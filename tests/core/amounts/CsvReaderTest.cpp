// SPDX-License-Identifier: GPL-3.0-or-later
// Records and cells of delimited text: RFC 4180 quoting, line ends of every
// kind, the line each record starts on, and the leniencies for hand-made
// files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "amounts/AmountText.h"
#include "amounts/CsvReader.h"

namespace tallivo {
namespace {

struct TRecordCase {
  const char* Name;
  std::u16string Text;
  char16_t Separator;
  // Each record as "<line>:" then its cells between "|": "2:|a|b|".
  std::vector<std::string> Records;
  bool LastUnclosed = false;
};

void PrintTo(const TRecordCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

std::vector<std::string> ReadAll(std::u16string_view Text, char16_t Separator, bool& Unclosed) {
  TCsvReader Reader(Text, Separator);
  TCsvRecord Record;
  std::vector<std::string> Records;
  Unclosed = false;
  while (Reader.Next(Record)) {
    std::string Line = std::to_string(Record.Line) + ":|";
    for (const std::u16string& Cell : Record.Cells) Line += ToUtf8(Cell) + "|";
    Records.push_back(Line);
    Unclosed = Record.UnclosedQuote;
  }
  return Records;
}

class CsvReaderTest : public testing::TestWithParam<TRecordCase> {};

TEST_P(CsvReaderTest, Records) {
  const TRecordCase& Case = GetParam();
  bool Unclosed = false;
  EXPECT_EQ(ReadAll(Case.Text, Case.Separator, Unclosed), Case.Records);
  EXPECT_EQ(Unclosed, Case.LastUnclosed);
}

const TRecordCase RecordCases[] = {
    {"empty text", u"", u';', {}},
    {"one line, no end", u"a;b", u';', {"1:|a|b|"}},
    {"crlf", u"a;b\r\nc;d\r\n", u';', {"1:|a|b|", "2:|c|d|"}},
    {"lf and lone cr", u"a\rb\nc", u';', {"1:|a|", "2:|b|", "3:|c|"}},
    // An empty line is one empty cell; a final line end adds no record.
    {"empty lines", u"a\n\n\nb\n", u';', {"1:|a|", "2:||", "3:||", "4:|b|"}},
    {"empty cells", u";a;;\n", u';', {"1:||a|||"}},
    // The comma CSV's way to write a decimal comma or a grouped amount.
    {"quoted comma", u"x,\"1 234,56\",y", u',', {"1:|x|1 234,56|y|"}},
    {"doubled quotes", u"\"a\"\"b\",\"\"\"\"", u',', {"1:|a\"b|\"|"}},
    {"empty quoted", u"\"\",a", u',', {"1:||a|"}},
    // Line ends inside quotes belong to the cell and still count as lines.
    {"line end in quotes",
     u"\"a\nb\";c\r\nd\n\"e\r\nf\"\ng",
     u';',
     {"1:|a\nb|c|", "3:|d|", "4:|e\r\nf|", "6:|g|"}},
    {"separator in quotes", u"\"a;b\";c", u';', {"1:|a;b|c|"}},
    {"tab separated", u"12,5\t\t3\n", u'\t', {"1:|12,5||3|"}},
    // Leniencies: blanks before an opening quote, text after a closing one,
    // a quote inside an unquoted cell.
    {"blank before quote", u"a; \"1 234,5\"", u';', {"1:|a|1 234,5|"}},
    {"tab before quote", u"a,\t\"b,c\"", u',', {"1:|a|b,c|"}},
    {"text after quote", u"\"12,5\" \u20AC;x", u';', {"1:|12,5 €|x|"}},
    {"quote inside", u"ab\"c;d", u';', {"1:|ab\"c|d|"}},
    {"blanks not before quote kept", u"  a;b", u';', {"1:|  a|b|"}},
    // With the tab as separator, a tab before a quote is a separator.
    {"tab separator before quote", u"a\t\"b\"", u'\t', {"1:|a|b|"}},
    {"no separator", u"a;b,c\t\"d\"\n\"e\nf\"", u'\0', {"1:|a;b,c\t\"d\"|", "2:|e\nf|"}},
    {"unclosed quote", u"a;\"bc\nd;e\n", u';', {"1:|a|bc\nd;e\n|"}, true},
};

INSTANTIATE_TEST_SUITE_P(Texts, CsvReaderTest, testing::ValuesIn(RecordCases));

// A reused record drops the cells of a longer record before it.
TEST(CsvReader, ReusedRecordShrinks) {
  TCsvReader Reader(u"a;b;c\nd", u';');
  TCsvRecord Record;
  ASSERT_TRUE(Reader.Next(Record));
  ASSERT_TRUE(Reader.Next(Record));
  ASSERT_EQ(Record.Cells.size(), 1u);
  EXPECT_EQ(ToUtf8(Record.Cells[0]), "d");
  EXPECT_FALSE(Reader.Next(Record));
}

}  // namespace
}  // namespace tallivo
