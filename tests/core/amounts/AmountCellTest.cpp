// SPDX-License-Identifier: GPL-3.0-or-later
// One cell to one amount: every accepted form, every refused one, the exact
// decimal kept as written and the text shown for it.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>

#include "amounts/AmountCell.h"
#include "amounts/AmountText.h"

namespace tallivo {
namespace {

constexpr TFormatSettings Comma{u',', u' '};
constexpr TFormatSettings FullStop{u'.', u','};

struct TCellCase {
  std::u16string Cell;
  TCellStatus Status;
  const char* Exact = "";  // for Amount: the canonical decimal
};

void PrintTo(const TCellCase& Case, std::ostream* Out) {
  *Out << '"' << ToUtf8(Case.Cell) << '"';
}

class ReadAmountCellTest : public testing::TestWithParam<TCellCase> {};

TEST_P(ReadAmountCellTest, ReadsOrRefuses) {
  const TCellCase& Case = GetParam();
  const TCellReading Reading = ReadAmountCell(Case.Cell, Comma);
  ASSERT_EQ(static_cast<int>(Reading.Status), static_cast<int>(Case.Status));
  if (Case.Status != TCellStatus::Amount) return;
  EXPECT_EQ(Reading.Amount.Exact, Case.Exact);

  // Shown is Exact in the settings' separator, and the list reads back from
  // it the very value the reader gives.
  for (const TFormatSettings& Settings : {Comma, FullStop}) {
    const TCellReading Again = ReadAmountCell(Case.Cell, Settings);
    std::u16string Expected;
    for (char C : std::string(Case.Exact))
      Expected.push_back(C == '.' ? Settings.DecimalSeparator : static_cast<char16_t>(C));
    EXPECT_EQ(ToUtf8(Again.Amount.Shown), ToUtf8(Expected));
    EXPECT_EQ(std::bit_cast<uint32_t>(Again.Amount.Value),
              std::bit_cast<uint32_t>(StrToAmount(Again.Amount.Shown, Settings)));
  }
}

using S = TCellStatus;

const TCellCase AcceptedCases[] = {
    {u"1234,56", S::Amount, "1234.56"},
    {u"1234.56", S::Amount, "1234.56"},
    // Both characters: the last one is the decimal separator.
    {u"1.234,56", S::Amount, "1234.56"},
    {u"1,234.56", S::Amount, "1234.56"},
    {u"1.234.567,89", S::Amount, "1234567.89"},
    {u"1,234,567.89", S::Amount, "1234567.89"},
    // A single one is always the decimal separator, even before three digits.
    {u"1,234", S::Amount, "1.234"},
    {u"1.234", S::Amount, "1.234"},
    // Every group character.
    {u"1 234 567,89", S::Amount, "1234567.89"},
    {u"1\u00A0234,56", S::Amount, "1234.56"},
    {u"1\u202F234,56", S::Amount, "1234.56"},
    {u"1\u2007234,56", S::Amount, "1234.56"},
    {u"1'234.50", S::Amount, "1234.50"},
    {u"1\u2019234\u2019567", S::Amount, "1234567"},
    {u"123 456", S::Amount, "123456"},
    // Signs.
    {u"-12,5", S::Amount, "-12.5"},
    {u"+12,5", S::Amount, "12.5"},
    {u"\u221212,5", S::Amount, "-12.5"},
    {u"12,50-", S::Amount, "-12.50"},
    {u"12,50\u2212", S::Amount, "-12.50"},
    {u"(12,50)", S::Amount, "-12.50"},
    {u"( 1 234,56 € )", S::Amount, "-1234.56"},
    {u"- 12", S::Amount, "-12"},
    // Currency before or after, with or without blanks, with a sign.
    {u"12,50 €", S::Amount, "12.50"},
    {u"12,50€", S::Amount, "12.50"},
    {u"€12,50", S::Amount, "12.50"},
    {u"€ -12,50", S::Amount, "-12.50"},
    {u"-€12,50", S::Amount, "-12.50"},
    {u"12,50 €-", S::Amount, "-12.50"},
    {u"12,50- €", S::Amount, "-12.50"},
    {u"EUR 12", S::Amount, "12"},
    {u"12EUR", S::Amount, "12"},
    // A spreadsheet's French currency format: no-break spaces inside and before €.
    {u"-1\u202F234,56\u00A0€", S::Amount, "-1234.56"},
    // Blanks and tabs around.
    {u" \t 12,5 \t", S::Amount, "12.5"},
    // Digits as written: trailing zeros kept, leading zeros down to one.
    {u"12,50", S::Amount, "12.50"},
    {u"0,5", S::Amount, "0.5"},
    {u",5", S::Amount, "0.5"},
    {u"007", S::Amount, "7"},
    {u"0,000", S::Amount, "0.000"},
    // A zero is never negative.
    {u"-0,00", S::Amount, "0.00"},
    {u"(0)", S::Amount, "0"},
    // The largest float, written out. Just below the halfway point to 2^128
    // is too large all the same: reading rounds to 64 bits first, as the
    // amount list's reading does.
    {u"340282346638528859811704183484516925440", S::Amount,
     "340282346638528859811704183484516925440"},
    {u"340282356779733661637539395458142568447", S::TooLarge},
    {u"340282356779733661637539395458142568448", S::TooLarge},
    {u"1" + std::u16string(5000, u'0'), S::TooLarge},
    {u"1" + std::u16string(5000, u'0') + u",5", S::TooLarge},
    // About 1,11 but with digits enough to overflow the reading: too many
    // decimals, not too large.
    {u"1," + std::u16string(5000, u'1'), S::TooManyDecimals},
    {u"-0,000" + std::u16string(5000, u'9'), S::TooManyDecimals},
    // A value too small for a float reads as zero, its digits kept.
    {u"0," + std::u16string(59, u'0') + u"1", S::Amount,
     "0.000000000000000000000000000000000000000000000000000000000001"},
    {u"", S::Empty},
    {u" \t\u00A0", S::Empty},
};

INSTANTIATE_TEST_SUITE_P(Accepted, ReadAmountCellTest, testing::ValuesIn(AcceptedCases));

const std::u16string RefusedCells[] = {
    u"abc",
    u"12 abc",
    u"1,2,3",
    u"1.2.3",
    u"12..5",
    u"1,234,56",
    u"1.234,",
    u"5,",
    u"1.234,56.7",
    u"1,234.567,8",
    // Groups of another size, or empty.
    u"1 23,4",
    u"12 34",
    u"1234 567",
    u"1  234",
    u"12 ,5",
    u" 1 234,567 8",
    // One kind of group character per amount.
    u"1 234.567,89",
    u"1\u00A0234 567",
    u"1'234 567",
    // Two signs, two currency marks, a sign or currency alone.
    u"--12",
    u"-12-",
    u"+12-",
    u"(-12)",
    u"-(12)",
    u"(12)-",
    u"+-12",
    u"€12€",
    u"12 EUR €",
    u"-",
    u"+",
    u"\u2212",
    u"€",
    u"EUR",
    u"()",
    u"(12",
    u"12)",
    u"( )",
    u"-€",
    // Not the forms of this reader: exponents, other currencies, other digits.
    u"1,5E2",
    u"12e3",
    u"0x10",
    u"12,5 $",
    u"eur 12",
    u"12+",
    u"\u0661\u0662",
    u"12\u00AD5",
    u"1 2",
    u",",
};

std::vector<TCellCase> Refused() {
  std::vector<TCellCase> Cases;
  for (const std::u16string& Cell : RefusedCells) Cases.push_back({Cell, S::NotAnAmount});
  return Cases;
}

INSTANTIATE_TEST_SUITE_P(Refused, ReadAmountCellTest, testing::ValuesIn(Refused()));

// The separator NUL cannot be shown; the full stop stands in, as for reading.
TEST(ReadAmountCell, NulDecimalSeparatorShowsFullStop) {
  const TCellReading Reading = ReadAmountCell(u"1 234,5", TFormatSettings{u'\0', u'\0'});
  EXPECT_EQ(ToUtf8(Reading.Amount.Shown), "1234.5");
}

TEST(NegatedAmount, TurnsTheSignOverButNotAZero) {
  const TCellAmount Credit = ReadAmountCell(u"12,50", Comma).Amount;
  const TCellAmount Negated = NegatedAmount(Credit);
  EXPECT_EQ(Negated.Exact, "-12.50");
  EXPECT_EQ(ToUtf8(Negated.Shown), "-12,50");
  EXPECT_EQ(Negated.Value, -12.5f);
  EXPECT_EQ(NegatedAmount(Negated), Credit);

  const TCellAmount Zero = ReadAmountCell(u"0,00", Comma).Amount;
  EXPECT_TRUE(IsZeroAmount(Zero));
  EXPECT_EQ(NegatedAmount(Zero), Zero);
  EXPECT_FALSE(std::signbit(NegatedAmount(Zero).Value));
  EXPECT_FALSE(IsZeroAmount(ReadAmountCell(u"0,01", Comma).Amount));
}

}  // namespace
}  // namespace tallivo
