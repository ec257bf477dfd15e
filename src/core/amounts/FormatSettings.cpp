// SPDX-License-Identifier: GPL-3.0-or-later
#include "amounts/FormatSettings.h"

#include <langinfo.h>
#include <locale.h>

#include <string>

#include "amounts/TextDecoding.h"

namespace tallivo {

namespace {

constexpr char16_t DefaultDecimalSeparator = u'.';
constexpr char16_t DefaultThousandSeparator = u',';

// One locale string to one separator: nullptr (no locale) and anything that
// is not exactly one UTF-16 unit give the default.
char16_t SeparatorFromLocale(const char* Text, char16_t Default, char16_t IfEmpty) {
  if (Text == nullptr) {
    return Default;
  }
  if (*Text == '\0') {
    return IfEmpty;
  }
  if (!IsValidUtf8(Text)) {
    return Default;
  }
  const std::u16string units = DecodeAs(Text, TTextEncoding::Utf8);
  return units.size() == 1 ? units[0] : Default;
}

}  // namespace

// Overwritten by LoadFormatSettings() at start; these are its own defaults.
TFormatSettings FormatSettings{DefaultDecimalSeparator, DefaultThousandSeparator};

char16_t DecimalSeparatorOf(const TFormatSettings& Settings) {
  return Settings.DecimalSeparator == u'\0' ? DefaultDecimalSeparator : Settings.DecimalSeparator;
}

TFormatSettings FormatSettingsFromLocaleStrings(const char* Decimal, const char* Thousand) {
  return TFormatSettings{
      SeparatorFromLocale(Decimal, DefaultDecimalSeparator, DefaultDecimalSeparator),
      SeparatorFromLocale(Thousand, DefaultThousandSeparator, u'\0')};
}

void LoadFormatSettings() {
  // "" takes the category from LC_ALL, LC_NUMERIC or LANG, as setlocale does,
  // without changing the process's own locale.
  const locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) {
    FormatSettings = FormatSettingsFromLocaleStrings(nullptr, nullptr);
    return;
  }
  FormatSettings = FormatSettingsFromLocaleStrings(nl_langinfo_l(RADIXCHAR, locale),
                                                   nl_langinfo_l(THOUSEP, locale));
  freelocale(locale);
}

}  // namespace tallivo
