// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing amounts and counts as text.
//
// Writing widens the 32-bit float exactly. Counts are written as plain ASCII
// digits, whatever the locale.

#include <cstdint>
#include <string>

#include "amounts/FormatSettings.h"

namespace tallivo {

enum TFloatFormat { ffNumber };

// Writes an amount: optional minus, the integer part grouped by threes with
// ThousandSeparator, the decimal separator (DecimalSeparatorOf(Settings)) and
// exactly Digits decimals, keeping at most Precision significant digits
// (halves round away from zero, judged on the 18-digit expansion);
// 10^Precision and more in the scientific form "1,2345679E08"; INF, -INF,
// NAN. Zero and values that round to zero carry no sign. Only (ffNumber, 8, 2)
// is supported. Never throws but bad_alloc.
std::u16string FloatToStrF(float Value, TFloatFormat Format, int Precision, int Digits,
                           const TFormatSettings& Settings);

// Plain decimal digits with a leading minus when negative; no grouping.
std::u16string IntToStr(int32_t N);

}  // namespace tallivo
