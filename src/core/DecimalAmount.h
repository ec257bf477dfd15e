#pragma once
// Exact decimal values of amounts, so that sums can be compared in integers
// rather than in 32-bit floating point.

#include <cstdint>
#include <optional>

#include "AmountTextRead.h"

namespace tallivo {

// Mantissa * 10^Exponent, normalised: no trailing zero in Mantissa (zero is
// {0, 0}), at most 18 significant digits so that the mantissa fits int64.
struct TDecimalAmount {
  int64_t Mantissa = 0;
  int32_t Exponent = 0;
  friend bool operator==(const TDecimalAmount&, const TDecimalAmount&) = default;
};

// An amount as the engine holds it: the 32-bit value it is shown and, when
// no exact form exists, matched by, and its exact decimal when there is one.
struct TAmount {
  float Value = 0.0f;
  std::optional<TDecimalAmount> Exact;
};

// The exact value of a scanned text; std::nullopt when it has more than 18
// significant digits.
std::optional<TDecimalAmount> DecimalFromScanned(const TScannedNumber& Number);

// The shortest decimal that reads back to Value (std::to_chars' shortest
// form); std::nullopt for an infinity or a NaN.
std::optional<TDecimalAmount> DecimalFromFloat(float Value);

// Value * 10^Decimals as an integer, or std::nullopt when that is not an
// integer or its magnitude exceeds Limit. Never overflows.
std::optional<int64_t> ScaleDecimal(const TDecimalAmount& Value, int32_t Decimals, int64_t Limit);

}  // namespace tallivo
