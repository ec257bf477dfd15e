// SPDX-License-Identifier: GPL-3.0-or-later
// Exact decimal values: normalisation of scanned texts, the shortest decimal
// of a float, and scaling to a common number of decimals, in int64 and in
// arbitrary precision.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CasePrinting.h"
#include "amounts/DecimalAmount.h"

namespace tallivo {
namespace {

using Decimal = std::optional<TDecimalAmount>;

// Gives the mantissa and the exponent as they are held, so 12.5 stored as {125, -1} shows as
// "125e-1" and a refusal as "none". A failure message thus tells apart two forms of one value,
// such as 10e0 and 1e1.
std::string Show(const Decimal& d) {
  return d ? d->Mantissa.str() + "e" + std::to_string(d->Exponent) : "none";
}

// A scanned number holds its sign, its digits and a power of ten apart: {false, "00012500", -3}
// stands for 12500 × 10^-3, which is 12.5. The expected form has no zeros at either end of the
// mantissa, hence {125, -1}.
struct ScannedCase {
  const char* name;
  TScannedNumber scanned;
  Decimal expected;
};

// GoogleTest finds this overload through the argument's type, so it has to stay in the same
// namespace as the struct; without it a failing row would print as raw bytes.
void PrintTo(const ScannedCase& c, std::ostream* os) {
  *os << c.name << ": " << test::ScannedText(c.scanned) << " -> " << test::DecimalText(c.expected);
}

class DecimalFromScannedTest : public ::testing::TestWithParam<ScannedCase> {};

// The sign must end up in the mantissa, and each trailing zero taken off must raise the exponent
// by one. For "1" with 5000 zeros and exponent -5000, that gives -5000 + 5000 = 0 and a mantissa
// of 1.
TEST_P(DecimalFromScannedTest, Normalises) {
  const auto got = DecimalFromScanned(GetParam().scanned);
  EXPECT_EQ(got, GetParam().expected) << Show(got);
}

// GCC 12 at -O3 takes the strings of this table for uninitialised on the
// path that unwinds a half-built row (TBigInt's constructor may throw): a
// false maybe-uninitialized, silenced for the table alone.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// ValuesIn copies the rows, so the returned vector need not outlive the call. Zero has a single
// expected form, {0, 0}: "000" with a minus sign and exponent 5 loses both.
std::vector<ScannedCase> ScannedCases() {
  return {
      {"LeadingAndTrailingZeros", {false, "00012500", -3}, TDecimalAmount{125, -1}},
      {"Negative", {true, "1250", -2}, TDecimalAmount{-125, -1}},
      {"SeparatorAloneIsZero", {false, "", 0}, TDecimalAmount{0, 0}},
      {"MinusZeroIsZero", {true, "000", 5}, TDecimalAmount{0, 0}},
      {"EighteenDigitsFit",
       {false, "999999999999999999", -2},
       TDecimalAmount{999999999999999999, -2}},
      // Past int64 the mantissa only grows.
      {"NineteenDigits",
       {false, "1234567890123456789", -2},
       TDecimalAmount{TBigInt{"1234567890123456789"}, -2}},
      {"TwentyFiveDigitsNegative",
       {true, "1234567890123456789012345", -7},
       TDecimalAmount{TBigInt{"-1234567890123456789012345"}, -7}},
      // A chunk boundary (eighteen digits) falling on inner zeros.
      {"ZerosAcrossChunks",
       {false, "100000000000000000000000000000000000001", 0},
       TDecimalAmount{TBigInt{"100000000000000000000000000000000000001"}, 0}},
      {"ManyDigitsAndTinyExponent",
       {false, "9" + std::string(300, '8'), -500},
       TDecimalAmount{TBigInt{"9" + std::string(300, '8')}, -500}},
      // Zeros after the significant digits do not count against the limit.
      {"TrailingZerosMoveToExponent", {false, "1000000000000000000000", 0}, TDecimalAmount{1, 21}},
      {"ThousandsOfZeroDecimals",
       {false, "1" + std::string(5000, '0'), -5000},
       TDecimalAmount{1, 0}},
      {"TinyExponent", {false, "1", -50}, TDecimalAmount{1, -50}},
  };
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// The row name becomes part of the test's name, so it must be unique within the table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DecimalFromScannedTest, ::testing::ValuesIn(ScannedCases()),
                         [](const auto& row) { return std::string(row.param.name); });

struct FloatCase {
  const char* name;
  float value;
  Decimal expected;
};

void PrintTo(const FloatCase& c, std::ostream* os) {
  *os << c.name << ": " << test::FloatText(c.value) << " -> " << test::DecimalText(c.expected);
}

class DecimalFromFloatTest : public ::testing::TestWithParam<FloatCase> {};

// The expected digits are the fewest that read back as the same float, not its exact binary value:
// 145.88f is stored slightly off 145.88, yet 14588e-2 is what must come out.
TEST_P(DecimalFromFloatTest, IsTheShortestRoundTrip) {
  const auto got = DecimalFromFloat(GetParam().value);
  EXPECT_EQ(got, GetParam().expected) << Show(got);
}

// Floats near 123456792 lie 8 apart, so 123456790 is close enough to read back as the same one and
// eight digits do. 16777216 needs all of its digits, since 16777220 is another float. Infinity and
// NaN have no decimal and give nullopt.
const FloatCase FloatCases[] = {
    {"Tenth", 0.1f, TDecimalAmount{1, -1}},
    {"TwoDecimals", 145.88f, TDecimalAmount{14588, -2}},
    {"NegativeWhole", -12.0f, TDecimalAmount{-12, 0}},
    {"MinusZero", -0.0f, TDecimalAmount{0, 0}},
    {"PowerOfTwo24", 16777216.0f, TDecimalAmount{16777216, 0}},
    {"Large", 1e10f, TDecimalAmount{1, 10}},
    // Its exact value, 2166890752, is fewer characters but more digits.
    {"LargeWithEightDigits", 2166890752.0f, TDecimalAmount{21668908, 2}},
    {"LargeOddInteger", 123456792.0f, TDecimalAmount{12345679, 1}},
    {"Largest", std::numeric_limits<float>::max(), TDecimalAmount{34028235, 31}},
    {"SmallestSubnormal", std::numeric_limits<float>::denorm_min(), TDecimalAmount{1, -45}},
    {"Infinity", std::numeric_limits<float>::infinity(), std::nullopt},
    {"NaN", std::numeric_limits<float>::quiet_NaN(), std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, DecimalFromFloatTest, ::testing::ValuesIn(FloatCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The expected integer is value × 10^decimals, or nullopt where that product is not whole.
struct BigScaleCase {
  const char* name;
  TDecimalAmount value;
  int32_t decimals;
  std::optional<TBigInt> expected;
};

void PrintTo(const BigScaleCase& c, std::ostream* os) {
  *os << c.name << ": " << test::DecimalText(c.value) << " at " << c.decimals << " decimals -> "
      << (c.expected ? test::BigText(*c.expected) : "none");
}

class BigScaleDecimalTest : public ::testing::TestWithParam<BigScaleCase> {};

// The overload without a limit returns a TBigInt, so size is no reason to refuse in these rows.
// 12.5 at two decimals is 1250, but at none it is refused rather than rounded.
TEST_P(BigScaleDecimalTest, ScalesExactlyOrRefuses) {
  const auto& c = GetParam();
  EXPECT_EQ(ScaleDecimal(c.value, c.decimals), c.expected);
}

// Starts from a TBigInt so that the power is computed in arbitrary precision; 10^76 and 10^500 fit
// no built-in integer.
TBigInt PowerOfTen(unsigned n) {
  return boost::multiprecision::pow(TBigInt{10}, n);
}

// The powers add up: 34028235e31 at 45 decimals needs 10^(31 + 45) = 10^76. Zero stays zero even
// at 5000 decimals.
const BigScaleCase BigScaleCases[] = {
    {"ToCents", {125, -1}, 2, TBigInt{1250}},
    {"NotAnInteger", {125, -1}, 0, std::nullopt},
    {"Zero", {0, 0}, 5000, TBigInt{0}},
    // The largest float beside the smallest one: 3.4E38 at 45 decimals.
    {"LargestFloatAtSmallestScale", {34028235, 31}, 45, TBigInt{34028235} * PowerOfTen(76)},
    {"NegativeBeyondInt128", {-7, 500}, 0, -7 * PowerOfTen(500)},
};

INSTANTIATE_TEST_SUITE_P(Cases, BigScaleDecimalTest, ::testing::ValuesIn(BigScaleCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The limit bounds the magnitude and is itself allowed: 1000 passes a limit of 1000, while -1001
// is refused.
struct ScaleCase {
  const char* name;
  TDecimalAmount value;
  int32_t decimals;
  int64_t limit;
  std::optional<int64_t> expected;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << c.name << ": " << test::DecimalText(c.value) << " at " << c.decimals << " decimals, limit "
      << c.limit << " -> " << (c.expected ? std::to_string(*c.expected) : "none");
}

class ScaleDecimalTest : public ::testing::TestWithParam<ScaleCase> {};

// The third argument selects the int64 overload, which must answer nullopt instead of wrapping
// around or rounding.
TEST_P(ScaleDecimalTest, ScalesOrRefuses) {
  const auto& c = GetParam();
  EXPECT_EQ(ScaleDecimal(c.value, c.decimals, c.limit), c.expected);
}

// With the largest int64 as limit, only the range of the type itself restricts the result.
constexpr int64_t NoLimit = std::numeric_limits<int64_t>::max();

// 1e19 is refused because int64 ends near 9.22e18, and the twenty-digit mantissa is too large
// before any scaling. Zero at 400 decimals must still give 0, although 10^400 is far out of range.
const ScaleCase ScaleCases[] = {
    {"ToCents", {125, -1}, 2, NoLimit, 1250},
    {"Negative", {-5, 0}, 2, NoLimit, -500},
    {"Zero", {0, 0}, 400, NoLimit, 0},
    {"NotAnIntegerAtFewerDecimals", {125, -1}, 0, NoLimit, std::nullopt},
    {"TooManyPowers", {1, 19}, 0, NoLimit, std::nullopt},
    // Ten times this is just past the largest int64.
    {"OverflowCaught", {922337203685477581, 0}, 1, NoLimit, std::nullopt},
    {"AtLimit", {1000, 0}, 0, 1000, 1000},
    {"PastLimit", {-1001, 0}, 0, 1000, std::nullopt},
    {"MantissaBeyondInt64", {TBigInt{"12345678901234567890"}, 0}, 0, NoLimit, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, ScaleDecimalTest, ::testing::ValuesIn(ScaleCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tallivo
