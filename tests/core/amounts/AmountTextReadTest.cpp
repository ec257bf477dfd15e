// SPDX-License-Identifier: GPL-3.0-or-later
// Reading amounts: the scan of a text, its value in the 80-bit extended
// format (digit by digit, then up to three power-of-ten steps), narrowing to
// 32 bits, the errors and their messages, and the floating-point mode.
//
// Expected values that differ from a correctly rounded conversion were worked
// out with exact rational arithmetic, rounding after every step as reading
// does; each such row says so.

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "CasePrinting.h"
#include "amounts/AmountTextRead.h"
#include "amounts/PowersOfTen.h"
#include "amounts/TextEncoding.h"

#if (defined(__x86_64__) || defined(__i386__)) && __has_include(<fpu_control.h>)
#include <fpu_control.h>
#define TALLIVO_TEST_X87 1
#else
#define TALLIVO_TEST_X87 0
#endif

namespace tallivo {
namespace {

constexpr TFormatSettings Comma{u',', u' '};
constexpr TFormatSettings FullStop{u'.', u','};

std::u16string Widen(std::string_view ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// The text for a failure message; long texts are cut in the middle.
std::string Show(std::u16string_view text) {
  std::string utf8 = ToUtf8(text);
  if (utf8.size() > 60)
    utf8 = utf8.substr(0, 25) + "...(" + std::to_string(text.size()) + " units)";
  return "\"" + utf8 + "\"";
}

std::string FloatBits(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%a (bits 0x%08" PRIx32 ")", static_cast<double>(value),
                std::bit_cast<uint32_t>(value));
  return buffer;
}

// The 80 significant bits of a long double (the rest of its storage is padding).
struct WideBits {
  uint64_t significand;
  uint16_t signAndExponent;
  bool operator==(const WideBits&) const = default;
};

WideBits BitsOf(long double value) {
  WideBits bits{};
  std::memcpy(&bits.significand, &value, sizeof bits.significand);
  std::memcpy(&bits.signAndExponent, reinterpret_cast<const char*>(&value) + 8,
              sizeof bits.signAndExponent);
  return bits;
}

std::string WideText(long double value) {
  const WideBits bits = BitsOf(value);
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%La (bits %04" PRIx16 ":%016" PRIx64 ")", value,
                bits.signAndExponent, bits.significand);
  return buffer;
}

#define EXPECT_SAME_FLOAT(expected, actual, text)                                         \
  EXPECT_EQ(std::bit_cast<uint32_t>(expected), std::bit_cast<uint32_t>(actual))           \
      << "text " << Show(text) << "\n  read     " << FloatBits(actual) << "\n  expected " \
      << FloatBits(expected)

#define EXPECT_SAME_WIDE(expected, actual, text)                                         \
  EXPECT_EQ(BitsOf(expected), BitsOf(actual))                                            \
      << "text " << Show(text) << "\n  read     " << WideText(actual) << "\n  expected " \
      << WideText(expected)

// ---------------------------------------------------------------------------
// Texts that read as amounts (decimal comma).

struct AmountCase {
  const char* name;
  std::u16string text;
  float expected;
};

void PrintTo(const AmountCase& c, std::ostream* os) {
  *os << c.name << ": " << test::Quoted(c.text) << " -> " << test::FloatText(c.expected);
}

class AmountTextReadTest : public ::testing::TestWithParam<AmountCase> {};

TEST_P(AmountTextReadTest, GivesTheExpectedFloat) {
  const AmountCase& c = GetParam();
  float got = 0.0f;
  ASSERT_NO_THROW(got = StrToAmount(c.text, Comma)) << Show(c.text);
  EXPECT_SAME_FLOAT(c.expected, got, c.text);
}

const AmountCase AmountCases[] = {
    {"Typical", u"145,88", 0x1.23c290p+7f},
    {"OneTenth", u"0,1", 0x1.99999ap-4f},
    {"SignAndSeparatorOnly", u"+,5", 0.5f},
    {"SeparatorAloneIsZero", u",", 0.0f},
    {"NoFractionDigits", u"5,", 5.0f},
    // A minus zero stays a minus zero.
    {"MinusZero", u"-0", -0.0f},
    {"MinusSeparator", u"-,", -0.0f},
    {"Exponent", u"1,5E2", 150.0f},
    {"LowerCaseExponent", u"1e-2", 0x1.47ae14p-7f},
    {"ExponentMarkerAlone", u"1E", 1.0f},
    {"ExponentSignAlone", u"1E+", 1.0f},
    {"ExponentMinusAlone", u"1e-", 1.0f},
    {"SeparatorThenExponent", u",E5", 0.0f},
    {"ExponentLeadingZeros", u"2E00000000001", 20.0f},
    // Halfway between two floats: the even neighbour wins.
    {"TieToEvenDown", u"16777217", 0x1p+24f},
    {"TieToEvenUp", u"16777219", 0x1.000004p+24f},
    {"BlanksAround", u"  12,5  ", 12.5f},
    {"BlanksBeforeSign", u"  -3", -3.0f},
    {"LeadingZeros", u"000000000000000000000000000000042", 42.0f},
    // Too small for a float: zero or a subnormal, no error, sign kept.
    {"UnderflowToZero", u"1E-50", 0.0f},
    {"UnderflowToMinusZero", u"-1E-50", -0.0f},
    {"SmallestSubnormal", u"1,4E-45", 0x1p-149f},
    {"LargestFloat", u"3,4028235E38", 0x1.fffffep+127f},
    // The wide value is exactly halfway (1 + 2^-24) * 2^24 after its own
    // rounding, which then ties to even; the decimal value itself lies above
    // the halfway point, where a direct conversion would give 16777218.
    {"RoundsTwice", u"16777217,00000000000000000001", 0x1p+24f},
    // The text ends at a NUL: what follows it is not looked at.
    {"EndsAtNul", std::u16string(u"12,5\0garbage", 12), 12.5f},
};

INSTANTIATE_TEST_SUITE_P(Cases, AmountTextReadTest, ::testing::ValuesIn(AmountCases),
                         [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------
// Texts that do not read: which error, and its message.

enum class Failure { NotANumber, Overflow };

struct FailureCase {
  const char* name;
  std::u16string text;
  Failure expected;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name << ": " << test::Quoted(c.text) << " -> "
      << (c.expected == Failure::NotANumber ? "EConvertError" : "EOverflow");
}

class AmountTextReadFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(AmountTextReadFailureTest, RaisesTheExpectedError) {
  const FailureCase& c = GetParam();
  try {
    const float got = StrToAmount(c.text, Comma);
    ADD_FAILURE() << Show(c.text) << " read as " << FloatBits(got);
  } catch (const EConvertError& e) {
    EXPECT_EQ(c.expected, Failure::NotANumber) << Show(c.text) << ": EConvertError " << e.what();
    // what() is a C string: a NUL in the text ends it there.
    const std::string message =
        "'" + ToUtf8(c.text) + "' n'est pas une valeur en virgule flottante correcte";
    EXPECT_STREQ(e.what(), message.c_str());
  } catch (const EOverflow& e) {
    EXPECT_EQ(c.expected, Failure::Overflow) << Show(c.text) << ": EOverflow";
    EXPECT_STREQ(e.what(),
                 "D\xC3\xA9"
                 "bordement en virgule flottante");
  }
}

std::vector<FailureCase> FailureCases() {
  return {
      {"Empty", u"", Failure::NotANumber},
      {"BlanksOnly", u"   ", Failure::NotANumber},
      {"NulOnly", std::u16string(1, u'\0'), Failure::NotANumber},
      {"SignOnly", u"-", Failure::NotANumber},
      {"BlankAfterSign", u"- 5", Failure::NotANumber},
      {"TwoSigns", u"+-5", Failure::NotANumber},
      {"NothingBeforeExponent", u"E5", Failure::NotANumber},
      {"OtherDecimalSeparator", u"12.5", Failure::NotANumber},
      {"GroupSeparator", u"1 234,56", Failure::NotANumber},
      {"TwoSeparators", u"1,2,3", Failure::NotANumber},
      {"CurrencySymbol", u"12,5\u20AC", Failure::NotANumber},
      {"TabIsNotBlank", u"\t12,5", Failure::NotANumber},
      {"NoBreakSpaceIsNotBlank", u"12,5\u00A0", Failure::NotANumber},
      {"NonAsciiDigit", u"\u0661", Failure::NotANumber},
      {"ExponentSignTwice", u"1E+-5", Failure::NotANumber},
      {"GarbageAfterExponent", u"1E5x", Failure::NotANumber},
      // The exponent stops taking digits once it reaches 500.
      {"DigitLeftAfterExponent500", u"1E5000", Failure::NotANumber},
      {"DigitLeftAfterNegativeExponent500", u"1E-5000", Failure::NotANumber},
      // The extended range (about 1.19E4932) overflows: not a number.
      {"ExtendedOverflowByExponent", u"1E4999", Failure::NotANumber},
      {"ExtendedOverflowJustAbove", u"2E4932", Failure::NotANumber},
      {"ExtendedOverflowByDigits", Widen("1" + std::string(4933, '0')), Failure::NotANumber},
      // Overflow while the digits are taken counts even though the scaling
      // step would then set the result to zero directly.
      {"ExtendedOverflowThenTinyScale", Widen("," + std::string(5120, '9')), Failure::NotANumber},
      // Read fine, but beyond the 32-bit range.
      {"BeyondFloat", u"1E39", Failure::Overflow},
      {"ExponentStoppedAt500", u"1E500", Failure::Overflow},
      {"NegativeBeyondFloat", u"-3,5E38", Failure::Overflow},
      {"JustBelowRoundingToInfinity", u"3,4028236E38", Failure::Overflow},
  };
}

INSTANTIATE_TEST_SUITE_P(Cases, AmountTextReadFailureTest, ::testing::ValuesIn(FailureCases()),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(AmountTextMessageTest, QuotesTheTextAsHandedOverInUtf8) {
  // Blanks kept, non-ASCII encoded, a lone surrogate replaced.
  try {
    StrToFloat(u" 12,5\u20AC \xD800x ", Comma);
    FAIL() << "read";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(),
                 "' 12,5\xE2\x82\xAC \xEF\xBF\xBDx ' n'est pas une valeur en virgule flottante "
                 "correcte");
  }
}

TEST(AmountTextMessageTest, EncodesSurrogatePairsAsOneCharacter) {
  EXPECT_EQ(ToUtf8(u"\U0001F600\u00E9"), "\xF0\x9F\x98\x80\xC3\xA9");
  EXPECT_EQ(ToUtf8(u"\xDC00\xD83D"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // pair in the wrong order
}

// ---------------------------------------------------------------------------
// The scan alone.

struct ScanCase {
  const char* name;
  std::u16string text;
  TFormatSettings settings;
  bool negative;
  std::string digits;
  int32_t exponent;
};

void PrintTo(const ScanCase& c, std::ostream* os) {
  *os << c.name << ": " << test::Quoted(c.text) << " with " << test::SettingsText(c.settings)
      << " -> " << (c.negative ? "-" : "+") << '"' << c.digits << "\"e" << c.exponent;
}

class AmountTextScanTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(AmountTextScanTest, TakesSignDigitsAndExponent) {
  const ScanCase& c = GetParam();
  TScannedNumber got;
  ASSERT_NO_THROW(got = ScanNumber(c.text, c.settings)) << Show(c.text);
  EXPECT_EQ(got.Negative, c.negative) << Show(c.text);
  EXPECT_EQ(got.Digits, c.digits) << Show(c.text);
  EXPECT_EQ(got.Exponent, c.exponent) << Show(c.text);
}

const ScanCase ScanCases[] = {
    {"LeadingZerosKept", u"  -012,340E-2 ", Comma, true, "012340", -5},
    {"SeparatorAlone", u",", Comma, false, "", 0},
    {"FullStopSettings", u"+3.25e1", FullStop, false, "325", -1},
    {"ArabicDecimalSeparator", u"3\u066B25", {u'\u066B', u'\0'}, false, "325", -2},
    // A NUL decimal separator cannot be told from the end of the text; the
    // full stop stands in for it.
    {"NulSeparatorMeansFullStop", u"3.25", {u'\0', u'\0'}, false, "325", -2},
    // 499 is below 500, so one more digit is taken.
    {"ExponentUpTo4999", u"1E4999", Comma, false, "1", 4999},
    {"ExponentStopsAt500", u"1e-0500", Comma, false, "1", -500},
    {"ExponentMinusFractionDigits", u"0,00001E3", Comma, false, "000001", -2},
};

INSTANTIATE_TEST_SUITE_P(Cases, AmountTextScanTest, ::testing::ValuesIn(ScanCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(AmountTextScanTest, ThousandsOfFractionDigitsCountInTheExponent) {
  const TScannedNumber got = ScanNumber(Widen("0," + std::string(6000, '0') + "7"), Comma);
  EXPECT_EQ(got.Digits.size(), 6002u);
  EXPECT_EQ(got.Exponent, -6001);
}

// ---------------------------------------------------------------------------
// The wide value: digit-by-digit rounding and the three scaling steps.

struct WideCase {
  const char* name;
  std::u16string text;
  long double expected;
};

void PrintTo(const WideCase& c, std::ostream* os) {
  *os << c.name << ": " << test::Quoted(c.text) << " -> " << test::WideFloatText(c.expected);
}

class AmountTextWideTest : public ::testing::TestWithParam<WideCase> {};

TEST_P(AmountTextWideTest, RoundsAfterEveryStep) {
  const WideCase& c = GetParam();
  long double got = 0;
  ASSERT_NO_THROW(got = StrToFloat(c.text, Comma)) << Show(c.text);
  EXPECT_SAME_WIDE(c.expected, got, c.text);
}

std::vector<WideCase> WideCases() {
  return {
      {"OneTenth", u"0,1", 0xCCCCCCCCCCCCCCCDp-67L},
      // 30 digits: each *10 and +digit rounds; correctly rounded would end in 077.
      {"DigitsBeyond64Bits", u"123456789012345678901234567890", 0xC77487FB61B9F076p+33L},
      // 2^64 + 1 is halfway; ties to even give 2^64.
      {"DigitTieToEven", u"18446744073709551617", 0x8000000000000000p+1L},
      // Two steps, 10^12 then 10^288; correctly rounded would end in D2D.
      {"TwoStepsUp", u"1E300", 0xBF21E44003ACDD2Cp+933L},
      // Two divisions (10^12, 10^288); correctly rounded would end in 6CA.
      {"TwoStepsDown", u"1E-300", 0xAB70FE17C79AC6CBp-1060L},
      // Three divisions (10^8, 10^480, 10^512); correctly rounded would end in 3B4.
      {"ThreeStepsDown", u"7E-1000", 0xEB727EAF2714A3B5p-3383L},
      {"LargestStepAlone", u"1E4608", 0xAE3511626ED559F0p+15244L},
      {"LargestStepDown", u"1E-4608", 0xBC1905F3E898CCA3p-15371L},
      // Three steps up (10^19, 10^288, 10^4608) near the top of the range;
      // correctly rounded would end in FB1.
      {"NearExtendedMax", u"1,18973149535723176E4932", 0xFFFFFFFFFFFFFFB0p+16320L},
      {"ManyDigitsJustInRange", Widen("1" + std::string(4932, '0')), 0xD72CB2A95C7EF6CDp+16320L},
      // Extended subnormals.
      {"ExtendedSubnormal", u"1E-4950", 0xC000000000000000p-16507L},
      {"ExtendedSubnormalDigits", u"1,23456789E-4945", 0xA55F600000000000p-16490L},
      {"BelowExtendedRange", u"1E-4951", 0.0L},
      // n = -5119 still scales; n = -5120 sets zero directly although the
      // value (about 1E-200) is well inside the extended range.
      {"ScaledBy5119", Widen("," + std::string(199, '0') + std::string(4920, '9')),
       0xF4F1B4D515ACB940p-725L},
      {"ZeroFrom5120", Widen("," + std::string(200, '0') + std::string(4920, '9')), 0.0L},
      {"MinusZeroFrom5120", Widen("-0," + std::string(5119, '0') + "1"), -0.0L},
  };
}

INSTANTIATE_TEST_SUITE_P(Cases, AmountTextWideTest, ::testing::ValuesIn(WideCases()),
                         [](const auto& row) { return std::string(row.param.name); });

// The power-of-ten factors must be the correctly rounded extended values;
// the C library's strtold is correctly rounded.
TEST(AmountTextPowersOfTenTest, AreCorrectlyRounded) {
  const auto check = [](long double factor, int exponent) {
    const std::string text = "1e" + std::to_string(exponent);
    const long double expected = std::strtold(text.c_str(), nullptr);
    EXPECT_EQ(BitsOf(factor), BitsOf(expected))
        << text << ": table " << WideText(factor) << ", strtold " << WideText(expected);
  };
  for (int i = 0; i < 32; ++i) check(detail::PowersOfTen1[i], i);
  for (int i = 0; i < 16; ++i) check(detail::PowersOfTen32[i], 32 * i);
  for (int i = 0; i < 10; ++i) check(detail::PowersOfTen512[i], 512 * i);
}

// ---------------------------------------------------------------------------
// Where reading is a single rounding it must agree with the C library.

class RandomDecimals {
 public:
  // Digits in [1, 19] significant digits; the result uses a decimal comma.
  std::string Next(int maxFractionDigits) {
    std::uniform_int_distribution<int> countOf(1, 19);
    std::uniform_int_distribution<int> digit(0, 9);
    const int count = countOf(rng_);
    std::string digits;
    for (int i = 0; i < count; ++i) digits.push_back(static_cast<char>('0' + digit(rng_)));
    if (digits[0] == '0') digits[0] = '1';
    std::uniform_int_distribution<int> fractionOf(0, std::min(count, maxFractionDigits));
    const int fraction = fractionOf(rng_);
    std::string text = (rng_() & 1) ? "-" : "";
    text += digits.substr(0, digits.size() - static_cast<size_t>(fraction));
    if (fraction > 0) text += "," + digits.substr(digits.size() - static_cast<size_t>(fraction));
    return text;
  }
  std::mt19937_64& Engine() { return rng_; }

 private:
  std::mt19937_64 rng_{20240611};
};

std::string WithFullStop(std::string text) {
  for (char& ch : text)
    if (ch == ',') ch = '.';
  return text;
}

// Below 2^64 the digits are exact and a power up to 10^27 is exact, so the
// one division or multiplication is the only rounding.
TEST(AmountTextAgreesWithCLibraryTest, SingleRoundingMatchesStrtold) {
  RandomDecimals random;
  std::uniform_int_distribution<int> exponentOf(-8, 8);
  for (int i = 0; i < 20000; ++i) {
    std::string text = random.Next(19);
    if (i % 2) text += "E" + std::to_string(exponentOf(random.Engine()));
    const long double expected = std::strtold(WithFullStop(text).c_str(), nullptr);
    const std::u16string wide = Widen(text);
    EXPECT_SAME_WIDE(expected, StrToFloat(wide, Comma), wide);
    if (HasFailure()) break;
  }
}

// With at most 19 significant digits and 11 decimals, reading then narrowing
// gives the float nearest to the decimal value despite the two roundings.
TEST(AmountTextAgreesWithCLibraryTest, NarrowingGivesTheNearestFloat) {
  RandomDecimals random;
  for (int i = 0; i < 20000; ++i) {
    const std::string text = random.Next(11);
    const float expected = std::strtof(WithFullStop(text).c_str(), nullptr);
    const std::u16string wide = Widen(text);
    EXPECT_SAME_FLOAT(expected, StrToAmount(wide, Comma), wide);
    if (HasFailure()) break;
  }
}

// ---------------------------------------------------------------------------
// Narrowing alone.

struct NarrowCase {
  const char* name;
  long double value;
  float expected;
};

void PrintTo(const NarrowCase& c, std::ostream* os) {
  *os << c.name << ": " << test::WideFloatText(c.value) << " -> " << test::FloatText(c.expected);
}

class AmountTextNarrowTest : public ::testing::TestWithParam<NarrowCase> {};

TEST_P(AmountTextNarrowTest, RoundsToNearestEven) {
  const NarrowCase& c = GetParam();
  EXPECT_SAME_FLOAT(c.expected, NarrowToAmount(c.value), u"(" + Widen(c.name) + u")");
}

const NarrowCase NarrowCases[] = {
    {"Exact", 145.875L, 145.875f},
    {"TieDownToEven", 0x1.000001p0L, 1.0f},
    {"TieUpToEven", 0x1.000003p0L, 0x1.000004p0f},
    {"JustBelowInfinityLimit", 0x1.fffffefffffffffep+127L, 0x1.fffffep+127f},
    {"NegativeJustBelowLimit", -0x1.fffffefffffffffep+127L, -0x1.fffffep+127f},
    {"HalfSmallestSubnormalToZero", 0x1p-150L, 0.0f},
    {"AboveHalfSmallestSubnormal", 0x1.0000000000000002p-150L, 0x1p-149f},
    {"TinyNegativeKeepsSign", -0x1p-200L, -0.0f},
    {"MinusZero", -0.0L, -0.0f},
};

INSTANTIATE_TEST_SUITE_P(Cases, AmountTextNarrowTest, ::testing::ValuesIn(NarrowCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(AmountTextNarrowTest, OverflowsFromHalfwayToInfinity) {
  // 2^128 - 2^103 is halfway between the largest float and 2^128: it rounds to
  // infinity, so it is already too large.
  const long double limit = 0x1.ffffffp+127L;
  EXPECT_THROW(NarrowToAmount(limit), EOverflow);
  EXPECT_THROW(NarrowToAmount(-limit), EOverflow);
  EXPECT_THROW(NarrowToAmount(std::numeric_limits<long double>::infinity()), EOverflow);
  EXPECT_THROW(NarrowToAmount(-std::numeric_limits<long double>::infinity()), EOverflow);
  EXPECT_THROW(NarrowToAmount(std::numeric_limits<long double>::max()), EOverflow);
}

// ---------------------------------------------------------------------------
// The floating-point mode: reading must not depend on it, nor change it.

#if TALLIVO_TEST_X87
class AmountTextFloatingPointModeTest : public ::testing::Test {
 protected:
  void SetUp() override { _FPU_GETCW(saved_); }
  void TearDown() override {
    std::feclearexcept(FE_ALL_EXCEPT);
    _FPU_SETCW(saved_);
  }
  static fpu_control_t Current() {
    fpu_control_t cw;
    _FPU_GETCW(cw);
    return cw;
  }
  fpu_control_t saved_{};
};

TEST_F(AmountTextFloatingPointModeTest, ReadsInExtendedPrecisionToNearestWhateverTheCallerSet) {
  // 53-bit precision and rounding towards zero: 0,1 would lose its last
  // rounding-up and end in ...CCC, and 1 + 2^-24 would not tie to even.
  const fpu_control_t callers = static_cast<fpu_control_t>(
      (saved_ & ~(_FPU_EXTENDED | _FPU_RC_ZERO)) | _FPU_DOUBLE | _FPU_RC_ZERO);
  _FPU_SETCW(callers);
  const long double tenth = StrToFloat(u"0,1", Comma);
  const float up = NarrowToAmount(0x1.000003p0L);
  const fpu_control_t after = Current();
  _FPU_SETCW(saved_);

  EXPECT_SAME_WIDE(0xCCCCCCCCCCCCCCCDp-67L, tenth, u"0,1");
  EXPECT_SAME_FLOAT(0x1.000004p0f, up, u"(0x1.000003p0)");
  EXPECT_EQ(after, callers) << "the caller's control word was not restored";
}

TEST_F(AmountTextFloatingPointModeTest, OverflowInsideReadingDoesNotTrapWhenUnmasked) {
  // A caller that unmasked overflow and invalid: the overflow that reading
  // meets must neither trap here nor leave a flag that traps later.
  const fpu_control_t callers = static_cast<fpu_control_t>(saved_ & ~(_FPU_MASK_OM | _FPU_MASK_IM));
  std::feclearexcept(FE_ALL_EXCEPT);
  _FPU_SETCW(callers);
  bool notANumber = false;
  try {
    StrToFloat(u"2E4932", Comma);
  } catch (const EConvertError&) {
    notANumber = true;
  }
  volatile long double x = 1.5L;
  x = x * 3.0L;  // would raise SIGFPE if an overflow flag were left unmasked
  const bool overflowFlag = std::fetestexcept(FE_OVERFLOW) != 0;
  const fpu_control_t after = Current();
  _FPU_SETCW(saved_);

  EXPECT_TRUE(notANumber);
  EXPECT_FALSE(overflowFlag);
  EXPECT_EQ(after, callers);
}
#endif

}  // namespace
}  // namespace tallivo
