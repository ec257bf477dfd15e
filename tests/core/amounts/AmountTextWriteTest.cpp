// SPDX-License-Identifier: GPL-3.0-or-later
// Writing amounts (ffNumber, 8 significant digits, 2 decimals) and counts.
//
// Besides the tables, writing is checked against a model built on exact
// integer arithmetic rather than on the 18-digit expansion: on a sample of
// floats in the default run, on every float in an opt-in run
// (--gtest_also_run_disabled_tests --gtest_filter='*EveryFloat*').

#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "CasePrinting.h"
#include "amounts/AmountTextRead.h"
#include "amounts/AmountTextWrite.h"
#include "amounts/TextEncoding.h"

namespace tallivo {
namespace {

constexpr TFormatSettings CommaSpace{u',', u' '};
constexpr TFormatSettings CommaNoGroups{u',', u'\0'};

std::u16string Widen(std::string_view ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

std::string Describe(float value) {
  char buffer[80];
  std::snprintf(buffer, sizeof buffer, "%.9g = %a (bits 0x%08" PRIx32 ")",
                static_cast<double>(value), static_cast<double>(value),
                std::bit_cast<uint32_t>(value));
  return buffer;
}

std::u16string Write(float value, const TFormatSettings& settings) {
  return FloatToStrF(value, ffNumber, 8, 2, settings);
}

// ---------------------------------------------------------------------------

struct WriteCase {
  const char* name;
  float value;
  std::u16string expected;  // with the comma and the space
};

void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.name << ": " << test::FloatText(c.value) << " -> " << test::Quoted(c.expected);
}

class AmountTextWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(AmountTextWriteTest, WritesTheAmountTextFormat) {
  const WriteCase& c = GetParam();
  const std::u16string got = Write(c.value, CommaSpace);
  EXPECT_EQ(ToUtf8(got), ToUtf8(c.expected)) << Describe(c.value);
}

const WriteCase WriteCases[] = {
    {"Typical", 145.88f, u"145,88"},
    // The exact binary value decides: 2.6749999523... keeps 67.
    {"BelowHalfStaysDown", 2.675f, u"2,67"},
    {"BelowHalfAtOne", 1.005f, u"1,00"},
    {"AboveHalfGoesUp", 10.005f, u"10,01"},
    // Rounding carries through every digit and adds one before the separator.
    {"CarryIntoNewDigit", 99.995f, u"100,00"},
    {"CarryFromFractionOnly", 0.995f, u"1,00"},
    // An exact half rounds away from zero.
    {"ExactHalfAwayFromZero", 0.125f, u"0,13"},
    {"NegativeExactHalf", -0.125f, u"-0,13"},
    // First digit dropped, kept none: 0.0049999998 is zero, 0.006 is one cent.
    {"NoDigitKeptRoundsToZero", 0.005f, u"0,00"},
    {"NoDigitKeptRoundsToCent", 0.006f, u"0,01"},
    {"OneLeadingZeroDecimal", 0.05f, u"0,05"},
    {"FarBelowACent", 0.0009f, u"0,00"},
    {"SmallestSubnormal", 0x1p-149f, u"0,00"},
    // Zero and values that round to zero have no minus sign.
    {"SmallNegativeHasNoSign", -0.004f, u"0,00"},
    {"NegativeSubnormalHasNoSign", -0x1p-149f, u"0,00"},
    {"Zero", 0.0f, u"0,00"},
    {"MinusZero", -0.0f, u"0,00"},
    {"Grouping", 1234.5f, u"1 234,50"},
    {"ThreeDigitGroupOnly", 999.0f, u"999,00"},
    {"GroupOfOne", 1000.0f, u"1 000,00"},
    {"GroupOfThree", 123456.0f, u"123 456,00"},
    // Only 8 significant digits: 1234567.875 loses its hundredths.
    {"EightDigitsKept", 1234567.89f, u"1 234 567,90"},
    {"NegativeGrouped", -1234567.5f, u"-1 234 567,50"},
    {"EightIntegerDigits", 12345678.0f, u"12 345 678,00"},
    {"LargestFixed", 99999992.0f, u"99 999 992,00"},
    // From 10^8 on, the scientific form.
    {"PowerOfTenScientific", 99999999.0f, u"1E08"},
    {"ScientificDigits", 123456789.0f, u"1,2345679E08"},
    {"ScientificTrailingZerosCut", 1.5e9f, u"1,5E09"},
    {"ScientificTwoDigitExponent", 1e10f, u"1E10"},
    {"NegativeScientific", -2.5e9f, u"-2,5E09"},
    // 2.5e20 is 250000000501...: the ninth digit rounds the eighth up.
    {"ScientificRoundsUp", 2.5e20f, u"2,5000001E20"},
    {"LargestFloat", 0x1.fffffep+127f, u"3,4028235E38"},
    {"NegativeLargestFloat", -0x1.fffffep+127f, u"-3,4028235E38"},
    {"Infinity", std::numeric_limits<float>::infinity(), u"INF"},
    {"MinusInfinity", -std::numeric_limits<float>::infinity(), u"-INF"},
    {"NaN", std::numeric_limits<float>::quiet_NaN(), u"NAN"},
    {"NegativeNaN", -std::numeric_limits<float>::quiet_NaN(), u"NAN"},
};

INSTANTIATE_TEST_SUITE_P(Cases, AmountTextWriteTest, ::testing::ValuesIn(WriteCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct SeparatorCase {
  const char* name;
  float value;
  TFormatSettings settings;
  std::u16string expected;
};

void PrintTo(const SeparatorCase& c, std::ostream* os) {
  *os << c.name << ": " << test::FloatText(c.value) << " with " << test::SettingsText(c.settings)
      << " -> " << test::Quoted(c.expected);
}

class AmountTextWriteSeparatorsTest : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(AmountTextWriteSeparatorsTest, UsesTheGivenSeparators) {
  const SeparatorCase& c = GetParam();
  EXPECT_EQ(ToUtf8(Write(c.value, c.settings)), ToUtf8(c.expected)) << Describe(c.value);
}

const SeparatorCase SeparatorCases[] = {
    {"NulMeansNoGroups", 1234567.5f, CommaNoGroups, u"1234567,50"},
    {"FullStopAndComma", -1234567.5f, {u'.', u','}, u"-1,234,567.50"},
    {"NarrowNoBreakSpace", 1234.5f, {u',', u'\u202F'}, u"1\u202F234,50"},
    {"NonAsciiDecimal", 0.5f, {u'\u066B', u'\0'}, u"0\u066B50"},
    {"ScientificHasNoGroups", 123456789.0f, {u'.', u','}, u"1.2345679E08"},
    // A NUL decimal separator would run the decimals into the integer part.
    {"NulDecimalMeansFullStop", 12.5f, {u'\0', u'\0'}, u"12.50"},
};

INSTANTIATE_TEST_SUITE_P(Cases, AmountTextWriteSeparatorsTest, ::testing::ValuesIn(SeparatorCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Only (8, 2) is used. Other arguments are taken within 1..18 and 0..18 and
// follow the same rules; they must never fail.
struct OtherArgumentsCase {
  const char* name;
  float value;
  int precision;
  int digits;
  std::u16string expected;
};

void PrintTo(const OtherArgumentsCase& c, std::ostream* os) {
  *os << c.name << ": " << test::FloatText(c.value) << ", precision " << c.precision << ", digits "
      << c.digits << " -> " << test::Quoted(c.expected);
}

class AmountTextWriteOtherArgumentsTest : public ::testing::TestWithParam<OtherArgumentsCase> {};

TEST_P(AmountTextWriteOtherArgumentsTest, FollowsTheSameRules) {
  const OtherArgumentsCase& c = GetParam();
  const std::u16string got = FloatToStrF(c.value, ffNumber, c.precision, c.digits, CommaSpace);
  EXPECT_EQ(ToUtf8(got), ToUtf8(c.expected)) << Describe(c.value);
}

const OtherArgumentsCase OtherArgumentsCases[] = {
    {"NoDecimalsNoSeparator", 1234.5f, 8, 0, u"1 235"},
    {"FourDigits", 1234.5f, 4, 2, u"1 235,00"},
    {"FourDigitsScientific", 12345.0f, 4, 2, u"1,235E04"},
    {"PrecisionBelowOne", 0.5f, 0, -3, u"1"},
    {"AllEighteenDigits", 0.1f, 100, 100, u"0,100000001490116119"},
};

INSTANTIATE_TEST_SUITE_P(Cases, AmountTextWriteOtherArgumentsTest,
                         ::testing::ValuesIn(OtherArgumentsCases),
                         [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------
// A model of the format on exact integers, with the comma and no groups.

// Rounds x / 10^drop to an integer, half away from zero (up for magnitudes).
unsigned __int128 DivideHalfUp(unsigned __int128 x, unsigned __int128 divisor) {
  const unsigned __int128 q = x / divisor;
  return 2 * (x % divisor) >= divisor ? q + 1 : q;
}

unsigned __int128 DivideHalfEven(unsigned __int128 x, unsigned __int128 divisor) {
  const unsigned __int128 q = x / divisor;
  const unsigned __int128 twice = 2 * (x % divisor);
  return twice > divisor || (twice == divisor && (q & 1) != 0) ? q + 1 : q;
}

std::string Digits(unsigned __int128 x) {
  std::string out;
  do {
    out.insert(out.begin(), static_cast<char>('0' + static_cast<int>(x % 10)));
    x /= 10;
  } while (x != 0);
  return out;
}

unsigned __int128 PowerOfTen(int n) {
  unsigned __int128 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

std::u16string Model(float value) {
  if (std::isnan(value)) return u"NAN";
  if (std::isinf(value)) return value < 0 ? u"-INF" : u"INF";
  const float magnitude = std::fabs(value);
  const std::string sign = std::signbit(value) ? "-" : "";
  if (magnitude < 1e8f) {
    // Units of the last kept decimal: 8 significant digits cut the decimals
    // from 10^6 on. 100 * magnitude (31 bits) is exact in long double.
    const long double scale = magnitude < 1e6f ? 100.0L : magnitude < 1e7f ? 10.0L : 1.0L;
    const long double units = static_cast<long double>(magnitude) * scale;
    const long double whole = std::floor(units);
    const auto rounded = static_cast<uint64_t>(whole) + (units - whole >= 0.5L ? 1 : 0);
    const uint64_t cents = rounded * static_cast<uint64_t>(100.0L / scale);
    if (cents < 10000000000u) {
      char buffer[40];
      std::snprintf(buffer, sizeof buffer, "%s%" PRIu64 ",%02" PRIu64,
                    cents == 0 ? "" : sign.c_str(), cents / 100, cents % 100);
      return Widen(buffer);
    }
  }
  // 10^8 and above: an integer below 2^128. The 18-digit expansion (ties to
  // even), then 8 digits rounded half up.
  int exponent2;
  const float fraction = std::frexp(magnitude, &exponent2);  // magnitude = fraction * 2^exponent2
  const auto mantissa = static_cast<unsigned __int128>(std::ldexp(fraction, 24));
  unsigned __int128 x =
      exponent2 >= 24 ? mantissa << (exponent2 - 24) : mantissa >> (24 - exponent2);
  int dropped = 0;
  const int length = static_cast<int>(Digits(x).size());
  if (length > 18) {
    x = DivideHalfEven(x, PowerOfTen(length - 18));
    dropped = length - 18;
  }
  const int kept = static_cast<int>(Digits(x).size());
  if (kept > 8) {
    x = DivideHalfUp(x, PowerOfTen(kept - 8));
    dropped += kept - 8;
  }
  std::string digits = Digits(x);
  const int e = static_cast<int>(digits.size()) + dropped;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string text = sign + digits.substr(0, 1);
  if (digits.size() > 1) text += "," + digits.substr(1);
  char exponentText[16];
  std::snprintf(exponentText, sizeof exponentText, "E%02d", e - 1);
  return Widen(text + exponentText);
}

// Returns false after recording a failure, so that loops stop at the first.
bool CheckAgainstModel(float value) {
  const std::u16string written = Write(value, CommaNoGroups);
  const std::u16string expected = Model(value);
  if (written != expected) {
    ADD_FAILURE() << Describe(value) << "\n  written  " << ToUtf8(written) << "\n  expected "
                  << ToUtf8(expected);
    return false;
  }
  // What is written reads back to a value that is written the same way.
  if (std::isfinite(value)) {
    float again = 0.0f;
    try {
      again = StrToAmount(written, CommaNoGroups);
    } catch (const std::exception& e) {
      ADD_FAILURE() << Describe(value) << ": " << ToUtf8(written) << " does not read: " << e.what();
      return false;
    }
    const std::u16string rewritten = Write(again, CommaNoGroups);
    if (rewritten != written) {
      ADD_FAILURE() << Describe(value) << "\n  written " << ToUtf8(written) << "\n  read as "
                    << Describe(again) << "\n  written " << ToUtf8(rewritten);
      return false;
    }
  }
  return true;
}

TEST(AmountTextWriteModelTest, AgreesOnSampledFloats) {
  // Bit patterns spread over the whole range, signs and exponents alike.
  for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 40009) {
    if (!CheckAgainstModel(std::bit_cast<float>(static_cast<uint32_t>(bits)))) return;
  }
  // Amounts with three decimals, where half a cent is common.
  std::mt19937_64 rng(7);
  std::uniform_int_distribution<int64_t> thousandths(-100000000000, 100000000000);
  for (int i = 0; i < 100000; ++i) {
    const auto value = static_cast<float>(static_cast<double>(thousandths(rng)) / 1000.0);
    if (!CheckAgainstModel(value)) return;
  }
  // Every float around the edges: the first cent, the eight-digit cuts,
  // the scientific form.
  for (const float edge : {0.005f, 0.995f, 999999.94f, 9999999.5f, 1e8f}) {
    float value = edge;
    for (int i = 0; i < 4096; ++i) value = std::nextafter(value, 0.0f);
    for (int i = 0; i < 8192; ++i, value = std::nextafter(value, INFINITY)) {
      if (!CheckAgainstModel(value) || !CheckAgainstModel(-value)) return;
    }
  }
}

// Opt-in: every one of the 2^32 bit patterns (takes tens of minutes).
TEST(AmountTextWriteModelTest, DISABLED_AgreesOnEveryFloat) {
  for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; ++bits) {
    if (!CheckAgainstModel(std::bit_cast<float>(static_cast<uint32_t>(bits)))) return;
  }
}

// ---------------------------------------------------------------------------

struct CountCase {
  const char* name;
  int32_t value;
  std::u16string expected;
};

void PrintTo(const CountCase& c, std::ostream* os) {
  *os << c.name << ": " << c.value << " -> " << test::Quoted(c.expected);
}

class AmountTextIntToStrTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(AmountTextIntToStrTest, WritesPlainDigits) {
  EXPECT_EQ(ToUtf8(IntToStr(GetParam().value)), ToUtf8(GetParam().expected));
}

const CountCase CountCases[] = {
    {"Zero", 0, u"0"},
    {"NoGrouping", 1048576, u"1048576"},
    {"Negative", -5, u"-5"},
    {"Largest", INT32_MAX, u"2147483647"},
    {"Smallest", INT32_MIN, u"-2147483648"},
};

INSTANTIATE_TEST_SUITE_P(Cases, AmountTextIntToStrTest, ::testing::ValuesIn(CountCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tallivo
