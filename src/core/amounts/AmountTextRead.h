// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading amounts from text, and the two errors reading raises.
//
// Amounts are 32-bit floats. Reading works in the x87 80-bit extended format
// (long double on x86-64) and narrows at the end.

#include <cfloat>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "amounts/FormatSettings.h"

static_assert(LDBL_MANT_DIG == 64, "reading needs the 80-bit extended format for long double");

namespace tallivo {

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
// sign, digits, the decimal separator (DecimalSeparatorOf(Settings)), digits,
// an optional exponent whose digits stop once it reaches 500. The text ends at
// its end or at a NUL. Throws EConvertError (with S) when S is not a number.
// Does no arithmetic.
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

}  // namespace tallivo
