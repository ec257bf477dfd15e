// SPDX-License-Identifier: GPL-3.0-or-later
// Exact amounts written for people, and the result lines built from them.

#include <gtest/gtest.h>

#include <string>

#include "amounts/ExactAmountText.h"
#include "amounts/TextEncoding.h"

namespace tallivo {
namespace {

struct TTextCase {
  const char* Exact;
  TFormatSettings Settings;
  const char16_t* Written;
};

class ExactAmountTextTable : public ::testing::TestWithParam<TTextCase> {};

TEST_P(ExactAmountTextTable, Writes) {
  const TTextCase& c = GetParam();
  EXPECT_EQ(ToUtf8(ExactAmountText(c.Exact, c.Settings)), ToUtf8(c.Written)) << c.Exact;
}

const TFormatSettings French{u',', u' '};
const TFormatSettings Plain{u'.', u'\0'};

const TTextCase TextCases[] = {
    {"145.88", French, u"145,88"},
    {"1234.5", French, u"1 234,50"},              // grouping, and two decimals at least
    {"-1234567.891", French, u"-1 234 567,891"},  // every decimal kept
    {"12.500", French, u"12,50"},                 // trailing zeros only down to two
    {"007.125", French, u"7,125"},                // leading zeros dropped
    {"5", French, u"5,00"},
    {".5", French, u"0,50"},
    {"-0.00", French, u"0,00"},                // no sign on zero
    {"-0.001", French, u"-0,001"},             // but on anything else
    {"123456", French, u"123 456,00"},         // a full leading group takes no separator
    {"1234567", Plain, u"1234567.00"},         // NUL: no grouping
    {"100000000", French, u"100 000 000,00"},  // never the scientific form
};

INSTANTIATE_TEST_SUITE_P(Amounts, ExactAmountTextTable, ::testing::ValuesIn(TextCases));

TEST(MatchLine, JoinsTheAmountsAtThePositionsAndTheSum) {
  const std::vector<std::string> amounts{"10.42", "-12", "5.69", "1000"};
  EXPECT_EQ(ToUtf8(MatchLine(amounts, {0, 1, 3}, "998.42", French)),
            "10,42 + -12,00 + 1 000,00 = 998,42");
  EXPECT_EQ(ToUtf8(MatchLine(amounts, {2}, "5.69", Plain)), "5.69 = 5.69");
}

}  // namespace
}  // namespace tallivo
