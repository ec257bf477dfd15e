// SPDX-License-Identifier: GPL-3.0-or-later
// A FEC's field values: amounts with a decimal comma read exactly, their
// canonical text, sums at the larger scale, and AAAAMMJJ dates.

#include <gtest/gtest.h>

#include "ledger/FecValues.h"

namespace tallivo {
namespace {

// Checks how amounts and dates of a FEC are read, summed and written, mainly by tables whose rows
// each hold an input text and the result expected. Amounts are compared through CanonicalText,
// which shows the decimals kept as well as the value, so 12.5 and 12.50 count as different. One
// row type serves the strict ReadFecAmount and the wider ReadFecAmountAnyForm, each with its own
// tables. The overflow of a sum is tested apart, on values built by hand. The tests share no
// state.
struct AmountCase {
  const char* name;
  const char* field;
  const char* canonical;  // nullptr: refused
  friend void PrintTo(const AmountCase& c, std::ostream* out) { *out << c.name; }
};

class ReadFecAmountTest : public ::testing::TestWithParam<AmountCase> {};

TEST_P(ReadFecAmountTest, ReadsExactly) {
  const auto value = ReadFecAmount(GetParam().field);
  if (GetParam().canonical == nullptr) {
    // The streamed text is built only when the expectation fails, which is when value holds an
    // amount, so an empty result is not dereferenced.
    EXPECT_FALSE(value) << CanonicalText(*value);
  } else {
    ASSERT_TRUE(value);
    EXPECT_EQ(CanonicalText(*value), GetParam().canonical);
  }
}

// The limits are tested on both sides: 27 digits and nine decimals are read, 28 digits and ten
// decimals are refused. A grouped amount such as 1 234,56 is refused here and read by
// ReadFecAmountAnyForm below. Spaces around the amount are dropped, but a tab is refused.
const AmountCase AmountCases[] = {
    {"DecimalComma", "1234,56", "1234.56"},
    {"DecimalPoint", "1234.56", "1234.56"},
    {"DecimalsKeptAsWritten", "12,500", "12.500"},
    {"Whole", "350", "350"},
    {"LeadingZerosDropped", "0012,30", "12.30"},
    {"ZeroWithDecimals", "0,00", "0.00"},
    // Some packages write credits as negative debits.
    {"Negative", "-45,10", "-45.10"},
    {"MinusZeroIsZero", "-0,00", "0.00"},
    {"Plus", "+7,5", "7.5"},
    {"BlanksAround", "  99,90 ", "99.90"},
    {"EmptyIsZero", "", "0"},
    {"BlankIsZero", "   ", "0"},
    {"TwentySevenDigits", "123456789012345678901234567", "123456789012345678901234567"},
    {"NineDecimals", "0,123456789", "0.123456789"},
    {"TwentyEightDigits", "1234567890123456789012345678", nullptr},
    {"TenDecimals", "0,1234567890", nullptr},
    {"Grouped", "1 234,56", nullptr},
    {"GroupedWithPoint", "1.234,56", nullptr},
    {"TwoCommas", "12,3,4", nullptr},
    {"NoDecimalsAfterComma", "12,", nullptr},
    {"NoDigitsBeforeComma", ",5", nullptr},
    {"SignAlone", "-", nullptr},
    {"TrailingSign", "12,50-", nullptr},
    {"Letters", "abc", nullptr},
    {"Exponent", "1e3", nullptr},
    {"Currency", "12,50 EUR", nullptr},
    {"Tab", "12,50\t", nullptr},
};

// The row's name ends the test's name, so it may hold only letters, digits and underscores and
// must not repeat within a table.
INSTANTIATE_TEST_SUITE_P(Cases, ReadFecAmountTest, ::testing::ValuesIn(AmountCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Around the 18 significant digits that 64 bits hold, where the reading goes
// on in 128: leading zeros do not count, decimals do.
const AmountCase WideAmountCases[] = {
    {"EighteenDigits", "999999999999999999", "999999999999999999"},
    {"NineteenDigits", "9999999999999999999", "9999999999999999999"},
    {"TwoToTheSixtyFour", "18446744073709551616", "18446744073709551616"},
    {"LeadingZerosThenNineteen", "-0001234567890123456789,12", "-1234567890123456789.12"},
    {"EighteenThenDecimals", "123456789012345678,123456789", "123456789012345678.123456789"},
    {"ZerosAfterTheEighteenth", "100000000000000000000000000", "100000000000000000000000000"},
};

// The prefix must differ from Cases, as both tables feed one test. 9999999999999999999 is above
// the signed 64-bit maximum but fits unsigned, and 18446744073709551616 is one more than the
// unsigned maximum, so the rows cross both bounds.
INSTANTIATE_TEST_SUITE_P(Wide, ReadFecAmountTest, ::testing::ValuesIn(WideAmountCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct SumCase {
  const char* name;
  const char* a;
  const char* b;
  const char* difference;  // a − b
  const char* sum;         // a + b
  friend void PrintTo(const SumCase& c, std::ostream* out) { *out << c.name; }
};

class FecArithmeticTest : public ::testing::TestWithParam<SumCase> {};

// The operands are dereferenced without a check, so both texts of a row must be ones ReadFecAmount
// accepts. Comparing texts rather than numbers also checks the scale of the result.
TEST_P(FecArithmeticTest, IsExactAtTheLargerScale) {
  const auto a = *ReadFecAmount(GetParam().a);
  const auto b = *ReadFecAmount(GetParam().b);
  EXPECT_EQ(CanonicalText(SubtractFec(a, b)), GetParam().difference);
  EXPECT_EQ(CanonicalText(AddFec(a, b)), GetParam().sum);
}

const SumCase SumCases[] = {
    {"DebitOnly", "1200,00", "0,00", "1200.00", "1200.00"},
    {"CreditOnly", "0,00", "350,50", "-350.50", "350.50"},
    {"EmptyCredit", "80,25", "", "80.25", "80.25"},
    {"ScalesDiffer", "10", "0,125", "9.875", "10.125"},
    {"BalancesToZero", "350,50", "350,5", "0.00", "701.00"},
    {"SmallerThanOne", "0,05", "0,10", "-0.05", "0.15"},
    // Doubles would lose the last cents here.
    {"BeyondDoublePrecision", "123456789012345678,91", "0,01", "123456789012345678.90",
     "123456789012345678.92"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FecArithmeticTest, ::testing::ValuesIn(SumCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FecArithmetic, OverflowThrows) {
  // The cast comes before the shift because an int cannot be shifted by 126. The value 2^126 fits
  // a signed 128-bit integer, but twice it is 2^127, one past the maximum. In the second sum,
  // bringing it to nine decimals would multiply it by 1000000000.
  TFecDecimal big{static_cast<TFecInt>(1) << 126, 0};
  EXPECT_THROW(AddFec(big, big), std::overflow_error);
  // Rescaling a large mantissa to more decimals overflows too.
  EXPECT_THROW(AddFec(big, TFecDecimal{1, 9}), std::overflow_error);
}

struct DateCase {
  const char* text;
  bool valid;
  // Quotes around the text make an empty date or a trailing blank visible in a failure's output.
  friend void PrintTo(const DateCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }
};

class IsFecDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(IsFecDateTest, ChecksTheCalendar) {
  EXPECT_EQ(IsFecDate(GetParam().text), GetParam().valid) << GetParam().text;
}

// With no name function the cases are numbered by position, so inserting a row renames those after
// it. 20240431 has the right shape but April ends on the 30th, and 2024O105 holds the letter O in
// place of a zero.
INSTANTIATE_TEST_SUITE_P(Cases, IsFecDateTest,
                         ::testing::Values(DateCase{"20240105", true}, DateCase{"20241231", true},
                                           DateCase{"20240229", true},   // leap year
                                           DateCase{"20000229", true},   // divisible by 400
                                           DateCase{"19000229", false},  // divisible by 100
                                           DateCase{"20230229", false}, DateCase{"20240431", false},
                                           DateCase{"20241301", false}, DateCase{"20240001", false},
                                           DateCase{"20240100", false}, DateCase{"00000101", false},
                                           DateCase{"2024-01-05", false},
                                           DateCase{"05012024 ", false}, DateCase{"2024015", false},
                                           DateCase{"", false}, DateCase{"2024O105", false}));

// The forms exports and spreadsheets write: one grouping per amount, by
// threes, and "." read as decimal when it comes once.
class ReadFecAmountAnyFormTest : public ::testing::TestWithParam<AmountCase> {};

TEST_P(ReadFecAmountAnyFormTest, ReadsExactly) {
  const auto value = ReadFecAmountAnyForm(GetParam().field);
  if (GetParam().canonical == nullptr) {
    EXPECT_FALSE(value) << CanonicalText(*value);
  } else {
    ASSERT_TRUE(value);
    EXPECT_EQ(CanonicalText(*value), GetParam().canonical);
  }
}

// The number of points decides: 1.234 has one and keeps it as the decimal, 1.234.567 has two and
// becomes 1234567. The literal with the byte A0 is split in two because a hexadecimal escape takes
// in all the hex digits that follow, and 345 would join it.
const AmountCase AnyFormCases[] = {
    {"Plain", "1234,56", "1234.56"},
    {"GroupedBySpace", "1 234,56", "1234.56"},
    {"GroupedByNoBreakSpace", "1\u00A0234\u00A0567,5", "1234567.5"},
    {"GroupedByNoBreakSpaceOneByte",
     "12\xA0"
     "345,00",
     "12345.00"},
    {"GroupedByNarrowNoBreakSpace", "-1\u202F234,56", "-1234.56"},
    {"GroupedByPoint", "1.234.567,89", "1234567.89"},
    {"GroupedByPointNoDecimals", "1.234.567", "1234567"},
    {"OnePointIsDecimal", "1.234", "1.234"},
    {"SpaceAndDecimalPoint", "1 234.5", "1234.5"},
    {"BlanksAround", "  1 234,56 ", "1234.56"},
    {"Empty", "", "0"},
    {"FirstGroupTooLong", "1234 567,00", nullptr},
    {"InnerGroupShort", "1 23,00", nullptr},
    {"InnerGroupLong", "1 2345,00", nullptr},
    {"TwoGroupings", "1 234.567,00", nullptr},
    {"CommaGrouping", "1,234.56", nullptr},
    {"TwoCommas", "12,3,4", nullptr},
    {"TwoSpaces", "1  234", nullptr},
    {"TrailingSeparator", "1 234,", nullptr},
    {"LeadingSeparator", " ,5", nullptr},
    {"Tab", "1\t234", nullptr},
    {"Currency", "1 234,56 €", nullptr},
    {"TooManyDecimals", "1 234,1234567890", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReadFecAmountAnyFormTest, ::testing::ValuesIn(AnyFormCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Grouped by plain spaces, the spreadsheet's usual form, at the edges of what
// a group and a whole amount may be.
const AmountCase SpaceGroupedCases[] = {
    {"ThreeThenThree", "123 456", "123456"},
    {"OneThenThreeDecimals", "1 000,5", "1000.5"},
    {"LeadingZeroGroup", "0 123,00", "123.00"},
    {"ManyGroups", "123 456 789 012 345 678", "123456789012345678"},
    {"BeyondEighteenDigits", "1 234 567 890 123 456 789,12", "1234567890123456789.12"},
    {"NineDecimals", "1 234,123456789", "1234.123456789"},
    {"Negative", "-12 345,60", "-12345.60"},
    {"SpaceThenPointDecimal", "12 345.6", "12345.6"},
    {"GroupOfFour", "1 2345", nullptr},
    {"GroupOfTwo", "1 23 456", nullptr},
    {"FourFirst", "1234 567", nullptr},
    {"SpaceAtEnd", "1 234 ", "1234"},
    {"CommaThenGroup", "1 234,567 890", nullptr},
    {"LetterAfter", "1 234,5x", nullptr},
    {"SpaceBeforeComma", "1 234 ,5", nullptr},
};

// The first group may have one to three digits and the later ones exactly three, so 1234 567 and 1
// 23 456 are refused. A space at the end is trimmed, while one before the comma is refused.
INSTANTIATE_TEST_SUITE_P(SpaceGrouped, ReadFecAmountAnyFormTest,
                         ::testing::ValuesIn(SpaceGroupedCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct DateFormCase {
  const char* name;
  const char* text;
  const char* compact;  // nullptr: refused
  // Not read when compact is null, so the refused rows put Compact there merely to fill the field.
  TFecDateForm form;
  friend void PrintTo(const DateFormCase& c, std::ostream* out) { *out << c.name; }
};

class ReadFecDateTest : public ::testing::TestWithParam<DateFormCase> {};

// Read, then written back in its form: the same text.
TEST_P(ReadFecDateTest, ReadsAndWritesBack) {
  const auto date = ReadFecDate(GetParam().text);
  if (GetParam().compact == nullptr) {
    EXPECT_FALSE(date);
    return;
  }
  ASSERT_TRUE(date);
  EXPECT_EQ(date->CompactText(), GetParam().compact);
  EXPECT_EQ(date->Form, GetParam().form);
  // Only the eight digits and the form go into the writing, so for 29/02/24 the century present in
  // 20240229 must be dropped again.
  EXPECT_EQ(WriteFecDate(date->CompactText(), date->Form), GetParam().text);
}

// Separator and order go together: dashes with the year first, slashes with the day first, and the
// swapped pairs are refused. 02/29/2024 fails because 29 would be the month. The short year 24 is
// read as 2024.
const DateFormCase DateFormCases[] = {
    {"Compact", "20240229", "20240229", TFecDateForm::Compact},
    {"DayMonthYear", "29/02/2024", "20240229", TFecDateForm::DayMonthYear},
    {"YearMonthDay", "2024-02-29", "20240229", TFecDateForm::YearMonthDay},
    {"DayMonthShortYear", "29/02/24", "20240229", TFecDateForm::DayMonthShortYear},
    {"NotALeapYear", "29/02/2023", nullptr, TFecDateForm::Compact},
    {"ShortYearNotLeap", "29/02/23", nullptr, TFecDateForm::Compact},
    {"MonthFirst", "02/29/2024", nullptr, TFecDateForm::Compact},
    {"DashesDayFirst", "29-02-2024", nullptr, TFecDateForm::Compact},
    {"SlashesYearFirst", "2024/02/29", nullptr, TFecDateForm::Compact},
    {"OneDigitDay", "1/02/2024", nullptr, TFecDateForm::Compact},
    {"Letters", "aa/bb/cccc", nullptr, TFecDateForm::Compact},
    {"WithTime", "29/02/2024 00:00", nullptr, TFecDateForm::Compact},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReadFecDateTest, ::testing::ValuesIn(DateFormCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tallivo
