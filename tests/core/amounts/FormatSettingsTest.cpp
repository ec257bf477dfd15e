// SPDX-License-Identifier: GPL-3.0-or-later
// The number settings: how the locale's two strings become separators, and
// loading them from the environment's locale.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "CasePrinting.h"
#include "amounts/FormatSettings.h"

namespace tallivo {
namespace {

std::string Show(char16_t unit) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(unit));
  return buffer;
}

struct LocaleStringsCase {
  const char* name;
  const char* decimal;
  const char* thousand;
  char16_t expectedDecimal;
  char16_t expectedThousand;
};

void PrintTo(const LocaleStringsCase& c, std::ostream* os) {
  *os << c.name << ": " << test::QuotedBytes(c.decimal) << ", " << test::QuotedBytes(c.thousand)
      << " -> " << test::Unit(c.expectedDecimal) << ", " << test::Unit(c.expectedThousand);
}

class FormatSettingsFromLocaleStringsTest : public ::testing::TestWithParam<LocaleStringsCase> {};

TEST_P(FormatSettingsFromLocaleStringsTest, KeepsOneUnitOrFallsBack) {
  const LocaleStringsCase& c = GetParam();
  const TFormatSettings got = FormatSettingsFromLocaleStrings(c.decimal, c.thousand);
  EXPECT_EQ(Show(got.DecimalSeparator), Show(c.expectedDecimal));
  EXPECT_EQ(Show(got.ThousandSeparator), Show(c.expectedThousand));
}

const LocaleStringsCase LocaleStringsCases[] = {
    {"French", ",", "\xE2\x80\xAF", u',', u'\u202F'},
    {"German", ",", ".", u',', u'.'},
    {"English", ".", ",", u'.', u','},
    {"NoLocale", nullptr, nullptr, u'.', u','},
    // An empty thousands separator means none; an empty decimal separator
    // cannot work and falls back.
    {"EmptyStrings", "", "", u'.', u'\0'},
    {"TwoByteCharacter", "\xC2\xB7", "\xC2\xA0", u'\u00B7', u'\u00A0'},
    {"ArabicSeparators", "\xD9\xAB", "\xD9\xAC", u'\u066B', u'\u066C'},
    // More than one UTF-16 unit: two characters, or one outside the BMP.
    {"TwoCharacters", ",,", "''", u'.', u','},
    {"SurrogatePair", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", u'.', u','},
    // Not UTF-8: truncated, overlong, an encoded surrogate, a stray byte.
    {"TruncatedSequence", "\xE2\x80", "\xC2", u'.', u','},
    {"OverlongForm", "\xC0\xAC", "\xE0\x80\xAE", u'.', u','},
    {"EncodedSurrogate", "\xED\xA0\x80", "\xED\xBF\xBF", u'.', u','},
    {"Latin1Byte", "\xA0", "\xFF", u'.', u','},
};

INSTANTIATE_TEST_SUITE_P(Cases, FormatSettingsFromLocaleStringsTest,
                         ::testing::ValuesIn(LocaleStringsCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The one test that loads the settings from the environment: it sets LC_ALL
// itself and puts back both the variable and FormatSettings.
struct LocaleCase {
  const char* name;
  const char* lcAll;
  char16_t expectedDecimal;
  char16_t expectedThousand;
};

void PrintTo(const LocaleCase& c, std::ostream* os) {
  *os << c.name << ": LC_ALL=" << c.lcAll << " -> " << test::Unit(c.expectedDecimal) << ", "
      << test::Unit(c.expectedThousand);
}

class FormatSettingsLoadTest : public ::testing::TestWithParam<LocaleCase> {
 protected:
  void SetUp() override {
    if (const char* value = std::getenv("LC_ALL")) savedLcAll_ = value;
    savedSettings_ = FormatSettings;
  }
  void TearDown() override {
    if (savedLcAll_) {
      setenv("LC_ALL", savedLcAll_->c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
    FormatSettings = savedSettings_;
  }

 private:
  std::optional<std::string> savedLcAll_;
  TFormatSettings savedSettings_{};
};

TEST_P(FormatSettingsLoadTest, TakesTheSeparatorsOfLcAll) {
  const LocaleCase& c = GetParam();
  setenv("LC_ALL", c.lcAll, 1);
  // Start from something no case expects, so that an untouched value shows.
  FormatSettings = TFormatSettings{u'#', u'#'};
  LoadFormatSettings();
  EXPECT_EQ(Show(FormatSettings.DecimalSeparator), Show(c.expectedDecimal));
  EXPECT_EQ(Show(FormatSettings.ThousandSeparator), Show(c.expectedThousand));
}

const LocaleCase LocaleCases[] = {
    // glibc's French locale groups with U+202F, three bytes in UTF-8.
    {"French", "fr_FR.UTF-8", u',', u'\u202F'},
    {"German", "de_DE.UTF-8", u',', u'.'},
    {"English", "en_US.UTF-8", u'.', u','},
    {"PosixHasNoGroupSeparator", "C", u'.', u'\0'},
    {"MissingLocaleGivesDefaults", "xx_XX.UTF-8", u'.', u','},
};

INSTANTIATE_TEST_SUITE_P(Cases, FormatSettingsLoadTest, ::testing::ValuesIn(LocaleCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tallivo
