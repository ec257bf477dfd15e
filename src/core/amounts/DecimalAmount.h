// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exact decimal values of amounts, so that sums can be compared in integers
// rather than in 32-bit floating point.

#include <boost/multiprecision/cpp_int.hpp>
#include <cstdint>
#include <optional>

#include "amounts/AmountTextRead.h"

namespace tallivo {

// An integer of any size; allocates only past a few machine words.
using TBigInt = boost::multiprecision::cpp_int;

// Mantissa * 10^Exponent, normalised: no trailing zero in Mantissa (zero is
// {0, 0}). Any number of significant digits; Exponent within +-INT32_MAX.
struct TDecimalAmount {
  TBigInt Mantissa = 0;
  int32_t Exponent = 0;
  friend bool operator==(const TDecimalAmount&, const TDecimalAmount&) = default;
};

// An amount as the engine holds it: the 32-bit value it is shown by, and the
// exact decimal it is matched by. Exact is absent only for an infinity or a
// NaN handed over as a float: such an amount has no value to match.
struct TAmount {
  float Value = 0.0f;
  std::optional<TDecimalAmount> Exact;
};

// The exact value of a scanned text, whatever its number of digits;
// std::nullopt only when its power of ten leaves +-INT32_MAX (a text of some
// two billion digits).
std::optional<TDecimalAmount> DecimalFromScanned(const TScannedNumber& Number);

// The decimal with the fewest significant digits that reads back to Value
// (std::to_chars' shortest scientific form: 2166890752.0f gives 21668908e2);
// std::nullopt for an infinity or a NaN.
std::optional<TDecimalAmount> DecimalFromFloat(float Value);

// Value * 10^Decimals as an integer, or std::nullopt when that is not an
// integer. Exact for any size; the result has about as many digits as
// Value.Exponent + Decimals plus those of the mantissa.
std::optional<TBigInt> ScaleDecimal(const TDecimalAmount& Value, int32_t Decimals);

// The same in int64: std::nullopt also when the magnitude exceeds Limit.
// Never overflows.
std::optional<int64_t> ScaleDecimal(const TDecimalAmount& Value, int32_t Decimals, int64_t Limit);

}  // namespace tallivo
