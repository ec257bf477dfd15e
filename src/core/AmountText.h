#pragma once
// The text <-> amount rules shared by the engine and the window, and the
// process-wide number settings they read.
//
// Amounts are 32-bit floats. Reading works in the x87 80-bit extended format
// (long double on x86-64) and narrows at the end; writing widens the float
// exactly. Counts are written as plain ASCII digits, whatever the locale.

#include <cfloat>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

static_assert(LDBL_MANT_DIG == 64, "reading needs the 80-bit extended format for long double");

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

// A text that is not a number. what() is, in UTF-8,
// "'<text>' n'est pas une valeur en virgule flottante correcte" with the text
// exactly as it was handed over, blanks included.
class EConvertError : public std::runtime_error {
 public:
  explicit EConvertError(std::u16string_view Text);
};

// A value beyond the 32-bit float range. what() is
// "Débordement en virgule flottante" in UTF-8.
class EOverflow : public std::runtime_error {
 public:
  EOverflow();
};

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD. Never throws but bad_alloc.
std::string ToUtf8(std::u16string_view Text);

// The number a text writes, as the reading rules scan it, before any rounding:
// the value is (Negative ? -1 : 1) * Digits * 10^Exponent, Digits being every
// digit taken (integer part then fraction, leading zeros kept; may be empty,
// as for "," alone, which is zero).
struct TScannedNumber {
  bool Negative = false;
  std::string Digits;
  int32_t Exponent = 0;
};

// Scans S by the reading rules: blanks (U+0020 only) around, an optional
// sign, digits, Settings.DecimalSeparator, digits, an optional exponent whose
// digits stop once it reaches 500. The text ends at its end or at a NUL.
// Throws EConvertError (with S) when S is not a number. Does no arithmetic.
TScannedNumber ScanNumber(std::u16string_view S, const TFormatSettings& Settings);

// The scanned number in the extended format, each digit and each power-of-ten
// step rounded to nearest, ties to even; std::nullopt when an intermediate
// overflows the extended range. Runs with every floating-point condition
// masked and restores the caller's mode. Underflow gives zero or a subnormal.
std::optional<long double> ScannedToWide(const TScannedNumber& Number);

// Reads S as a number: ScanNumber then ScannedToWide. Throws EConvertError
// (with S) when S is not a number or overflows the extended range.
long double StrToFloat(std::u16string_view S, const TFormatSettings& Settings);

// Rounds a wide value to the nearest 32-bit float, ties to even. Throws
// EOverflow when it does not round to a finite float (2^128 - 2^103 or more in
// magnitude, or an infinity); a tiny value gives zero or a subnormal.
float NarrowToAmount(long double Value);

// Reading an amount: StrToFloat then NarrowToAmount. Throws EConvertError or
// EOverflow.
float StrToAmount(std::u16string_view S, const TFormatSettings& Settings);

enum TFloatFormat { ffNumber };

// Writes an amount: optional minus, the integer part grouped by threes with
// ThousandSeparator, DecimalSeparator and exactly Digits decimals, keeping at
// most Precision significant digits (halves round away from zero, judged on
// the 18-digit expansion); 10^Precision and more in the scientific form
// "1,2345679E08"; INF, -INF, NAN. Zero and values that round to zero carry no
// sign. Only (ffNumber, 8, 2) is supported. Never throws but bad_alloc.
std::u16string FloatToStrF(float Value, TFloatFormat Format, int Precision, int Digits,
                           const TFormatSettings& Settings);

// Plain decimal digits with a leading minus when negative; no grouping.
std::u16string IntToStr(int32_t N);

}  // namespace tallivo
