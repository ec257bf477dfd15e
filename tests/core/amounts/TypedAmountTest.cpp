// SPDX-License-Identifier: GPL-3.0-or-later
// The typed-amount rules: trimming, the amount field's rewrite of "." and
// ",", the sum field's rewrite of "." alone, the minimum of three amounts,
// and the exact decimal of a typed amount.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "amounts/AmountCell.h"
#include "amounts/AmountText.h"
#include "amounts/TypedAmount.h"

namespace tallivo {
namespace {

constexpr TFormatSettings Comma{u',', u' '};
constexpr TFormatSettings FullStop{u'.', u','};
constexpr TFormatSettings Arabic{u'\u066B', u'\u066C'};
// A separator that is itself a blank: trimming after the rewrite removes it.
constexpr TFormatSettings BlankSeparator{u' ', u'.'};

std::string Show(const std::optional<std::u16string>& Text) {
  return Text ? "\"" + ToUtf8(*Text) + "\"" : "nothing";
}

TEST(TrimBlanks, EveryCodeUpTo32AndNothingElse) {
  EXPECT_EQ(TrimBlanks(u"\t 12,5 \r\n"), u"12,5");
  EXPECT_EQ(TrimBlanks(std::u16string(u"\x01\x1F"
                                      u"a b\x00 ",
                                      7)),
            u"a b");
  EXPECT_EQ(TrimBlanks(u" \t "), u"");
  EXPECT_EQ(TrimBlanks(u""), u"");
  // 33 and the no-break spaces are not blanks here.
  EXPECT_EQ(TrimBlanks(u"!a!"), u"!a!");
  EXPECT_EQ(TrimBlanks(u"\u00A012\u202F "), u"\u00A012\u202F");
}

struct TAddedCase {
  const char* Name;
  std::u16string Field;
  TFormatSettings Settings;
  std::optional<std::u16string> Normalised;
};

void PrintTo(const TAddedCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class NormaliseAddedAmountTest : public testing::TestWithParam<TAddedCase> {};

TEST_P(NormaliseAddedAmountTest, Rewrites) {
  const TAddedCase& Case = GetParam();
  EXPECT_EQ(Show(NormaliseAddedAmount(Case.Field, Case.Settings)), Show(Case.Normalised));
}

const TAddedCase AddedCases[] = {
    {"point in comma locale", u"12.5", Comma, u"12,5"},
    {"comma in point locale", u"12,5", FullStop, u"12.5"},
    {"blanks around", u"  -3 \t", Comma, u"-3"},
    {"both become the separator", u"1.234,50", Comma, u"1,234,50"},
    {"both in point locale", u"1,234.50", FullStop, u"1.234.50"},
    {"other separator takes both", u"1.5,2", Arabic, u"1\u066B5\u066B2"},
    // Nothing else is touched: reading refuses what is no amount.
    {"letters kept", u" a.b ", Comma, u"a,b"},
    {"inner blanks kept", u"1 234.5", Comma, u"1 234,5"},
    {"no-break space not trimmed", u"\u00A012.5", Comma, u"\u00A012,5"},
    // Blank fields: nothing happens.
    {"empty", u"", Comma, std::nullopt},
    {"blanks", u" \t\r\n", Comma, std::nullopt},
    {"control characters", u"\x01\x1F", Comma, std::nullopt},
    // The emptiness check looks at the field before the rewrite.
    {"blank only after rewrite", u" . ", BlankSeparator, u""},
    {"separator trimmed at the end", u"5.", BlankSeparator, u"5"},
};

INSTANTIATE_TEST_SUITE_P(Fields, NormaliseAddedAmountTest, testing::ValuesIn(AddedCases));

// The rewritten text reads as the amount the user meant, or is refused.
TEST(NormaliseAddedAmount, ThenReading) {
  EXPECT_EQ(StrToAmount(*NormaliseAddedAmount(u" 12.5 ", Comma), Comma), 12.5f);
  EXPECT_EQ(StrToAmount(*NormaliseAddedAmount(u"12,5", FullStop), FullStop), 12.5f);
  EXPECT_THROW(StrToAmount(*NormaliseAddedAmount(u"1.234,50", Comma), Comma), EConvertError);
}

TEST(NormaliseSum, RewritesOnlyThePoint) {
  EXPECT_EQ(NormaliseSum(u"145.88", Comma), u"145,88");
  // No trimming, and the comma stays: refused with a decimal point.
  EXPECT_EQ(NormaliseSum(u" 1.5 ", Comma), u" 1,5 ");
  EXPECT_EQ(NormaliseSum(u"145,88", FullStop), u"145,88");
  EXPECT_EQ(NormaliseSum(u"1.2.3", Arabic), u"1\u066B2\u066B3");
  EXPECT_EQ(NormaliseSum(u"", Comma), u"");
}

TEST(SumWarning, QuotesTheSumAsRewritten) {
  EXPECT_EQ(ToUtf8(SumWarning(u"145,88")), "145,88 n'est pas un montant correct");
  EXPECT_EQ(ToUtf8(SumWarning(u" x ")), " x  n'est pas un montant correct");
  EXPECT_EQ(ToUtf8(SumWarning(u"")), " n'est pas un montant correct");
}

TEST(AmountCountWarning, BelowThree) {
  for (size_t Count : {0u, 1u, 2u})
    EXPECT_EQ(Show(AmountCountWarning(Count)), "\"Il faut au moins 3 montants\"") << Count;
  for (size_t Count : {3u, 4u, 21u, 100000u})
    EXPECT_EQ(Show(AmountCountWarning(Count)), "nothing") << Count;
}

struct TExactCase {
  std::u16string Text;
  TFormatSettings Settings;
  const char* Exact;  // nullptr: EConvertError
};

void PrintTo(const TExactCase& Case, std::ostream* Out) {
  *Out << '"' << ToUtf8(Case.Text) << '"';
}

class TypedExactDecimalTest : public testing::TestWithParam<TExactCase> {};

TEST_P(TypedExactDecimalTest, Expands) {
  const TExactCase& Case = GetParam();
  if (Case.Exact == nullptr) {
    EXPECT_THROW(TypedExactDecimal(Case.Text, Case.Settings), EConvertError);
  } else {
    EXPECT_EQ(TypedExactDecimal(Case.Text, Case.Settings), Case.Exact);
  }
}

const TExactCase ExactCases[] = {
    {u"12,5", Comma, "12.5"},
    {u"12.5", FullStop, "12.5"},
    {u"12,50", Comma, "12.50"},
    {u"-3", Comma, "-3"},
    {u"+,5", Comma, "0.5"},
    {u"5,", Comma, "5"},
    {u",", Comma, "0"},
    {u"007,10", Comma, "7.10"},
    {u"  12,5  ", Comma, "12.5"},
    // No zero is negative.
    {u"-0", Comma, "0"},
    {u"-0,00", Comma, "0.00"},
    // Exponents, expanded exactly.
    {u"1,5E-2", Comma, "0.015"},
    {u"1,5E2", Comma, "150"},
    {u"1,50E1", Comma, "15.0"},
    {u"1e3", Comma, "1000"},
    {u"1E", Comma, "1"},
    {u"1E+", Comma, "1"},
    {u"-2,5e-1", Comma, "-0.25"},
    {u"0,0E3", Comma, "0"},
    {u"1E-20", Comma, "0.00000000000000000001"},
    {u"1\u066B5", Arabic, "1.5"},
    {u"12.5", Comma, nullptr},
    {u"1 234,5", Comma, nullptr},
    {u"abc", Comma, nullptr},
    {u"1E5000", Comma, nullptr},
    {u"", Comma, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Texts, TypedExactDecimalTest, testing::ValuesIn(ExactCases));

// A typed amount and the same amount read from a cell have one exact form.
TEST(TypedExactDecimal, SameFormAsTheReader) {
  for (const std::u16string Text : {u"12,50", u"-0,5", u"0", u"-0", u"1234567,891"}) {
    EXPECT_EQ(TypedExactDecimal(Text, Comma), ReadAmountCell(Text, Comma).Amount.Exact)
        << ToUtf8(Text);
  }
}

}  // namespace
}  // namespace tallivo
