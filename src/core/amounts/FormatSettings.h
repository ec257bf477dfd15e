// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two number separators, and the process-wide settings filled from the
// user's locale at start.

namespace tallivo {

// The two separators. One UTF-16 code unit each; a NUL ThousandSeparator
// means that no group separator is written.
struct TFormatSettings {
  char16_t DecimalSeparator;
  char16_t ThousandSeparator;
};

// The process-wide settings: filled once by LoadFormatSettings() before any
// window exists and read-only afterwards (one thread, so no lock).
extern TFormatSettings FormatSettings;

// Fills FormatSettings from the user's locale as POSIX resolves it (LC_ALL,
// then LC_NUMERIC, then LANG). A separator of more than one UTF-16 unit, or a
// locale that cannot be loaded, gives the defaults: the comma for thousands,
// the full stop for decimals. An empty thousands separator gives NUL; an empty
// decimal separator gives the full stop. Never throws.
void LoadFormatSettings();

// The settings LoadFormatSettings() would take from the two strings a locale
// gives (UTF-8, as nl_langinfo returns them in a UTF-8 locale); nullptr stands
// for a locale that could not be asked.
TFormatSettings FormatSettingsFromLocaleStrings(const char* Decimal, const char* Thousand);

// The decimal separator reading and writing use: Settings.DecimalSeparator,
// or the full stop when that is NUL (a NUL cannot work: the text ends at a
// NUL, and the written decimals would run into the integer part).
char16_t DecimalSeparatorOf(const TFormatSettings& Settings);

}  // namespace tallivo
