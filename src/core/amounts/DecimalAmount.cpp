// SPDX-License-Identifier: GPL-3.0-or-later
#include "amounts/DecimalAmount.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace tallivo {

namespace {

// Turns scanned texts and floats into exact decimals and scales those to integers. Both sources
// are reduced to a sign, a run of digits and a power of ten, which FromDigits brings to one
// normalised form, so equal values compare equal however they were written. The ScaleDecimal pair
// relies on that form when it multiplies by a power of ten, one giving a big integer and the other
// a bounded int64.
constexpr int ChunkDigits = 18;  // 10^18 - 1 fits uint64
// N may be 19 at most before uint64 wraps; ParseDigits asks for no more than 18.
constexpr uint64_t PowerOfTen(size_t N) {
  uint64_t power = 1;
  for (; N > 0; --N) power *= 10;
  return power;
}

// ASCII digits to an integer, eighteen at a time so that ordinary amounts
// never leave a single machine word.
TBigInt ParseDigits(std::string_view Digits) {
  TBigInt result = 0;
  while (!Digits.empty()) {
    const size_t take = std::min<size_t>(Digits.size(), ChunkDigits);
    uint64_t chunk = 0;
    for (char c : Digits.substr(0, take)) chunk = chunk * 10 + static_cast<uint64_t>(c - '0');
    // Twenty digits go in as 18 and then 2: the first chunk is multiplied by 100 before the second
    // is added.
    result = result * PowerOfTen(take) + chunk;
    Digits.remove_prefix(take);
  }
  return result;
}

// Builds the normalised value from significant digits (no sign, ASCII) and
// the power of ten that applies to the last one.
std::optional<TDecimalAmount> FromDigits(bool Negative, std::string_view Digits, int64_t Exponent) {
  const auto first = Digits.find_first_not_of('0');
  // No digits or only zeros: sign and exponent are dropped, so that zero has the single form {0,
  // 0}.
  if (first == std::string_view::npos) return TDecimalAmount{};
  Digits.remove_prefix(first);
  const auto last = Digits.find_last_not_of('0');
  // Trailing zeros move into the exponent: "1500" with Exponent -2 has last = 1, which gives "15"
  // with Exponent 0.
  Exponent += static_cast<int64_t>(Digits.size() - 1 - last);
  Digits = Digits.substr(0, last + 1);
  if (Exponent < -std::numeric_limits<int32_t>::max() ||
      Exponent > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  TBigInt mantissa = ParseDigits(Digits);
  if (Negative) mantissa = -mantissa;
  return TDecimalAmount{std::move(mantissa), static_cast<int32_t>(Exponent)};
}

}  // namespace

std::optional<TDecimalAmount> DecimalFromScanned(const TScannedNumber& Number) {
  return FromDigits(Number.Negative, Number.Digits, Number.Exponent);
}

std::optional<TDecimalAmount> DecimalFromFloat(float Value) {
  if (!std::isfinite(Value)) return std::nullopt;
  char buffer[64];
  // The scientific form: the plain one writes some large floats (2166890752)
  // with every digit of their exact value when that is fewer characters.
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::scientific);
  if (ec != std::errc{}) return std::nullopt;
  std::string_view text(buffer, static_cast<size_t>(end - buffer));

  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  std::string digits;
  int64_t exponent = 0;
  size_t i = 0;
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (text[i] == '.') continue;
    digits += text[i];
  }
  // Digits after the point lower the exponent: "2.1668908e+09" has seven, so -7 and then +9 give
  // 21668908 with exponent 2.
  if (const auto dot = text.find('.'); dot != std::string_view::npos && dot < i)
    exponent -= static_cast<int64_t>(i - dot - 1);
  if (i < text.size()) {  // "e+38", "e-05"
    int e = 0;
    const char* begin = text.data() + i + 1;
    // std::from_chars accepts a minus sign but not a plus.
    if (*begin == '+') ++begin;
    std::from_chars(begin, text.data() + text.size(), e);
    exponent += e;
  }
  return FromDigits(negative, digits, exponent);
}

std::optional<TBigInt> ScaleDecimal(const TDecimalAmount& Value, int32_t Decimals) {
  if (Value.Mantissa == 0) return TBigInt{0};
  const int64_t shift = static_cast<int64_t>(Value.Exponent) + Decimals;
  // The mantissa has no trailing zero, so dividing it by even one ten would leave a fraction.
  if (shift < 0) return std::nullopt;
  return Value.Mantissa * boost::multiprecision::pow(TBigInt{10}, static_cast<unsigned>(shift));
}

std::optional<int64_t> ScaleDecimal(const TDecimalAmount& Value, int32_t Decimals, int64_t Limit) {
  if (Value.Mantissa == 0) return 0;
  const int64_t shift = static_cast<int64_t>(Value.Exponent) + Decimals;
  // A non-zero mantissa times 10^19 is already beyond int64, so larger shifts are refused before
  // the loop.
  if (shift < 0 || shift > ChunkDigits) return std::nullopt;
  if (Value.Mantissa > std::numeric_limits<int64_t>::max() ||
      Value.Mantissa < std::numeric_limits<int64_t>::min())
    return std::nullopt;
  int64_t result = static_cast<int64_t>(Value.Mantissa);
  for (int64_t k = 0; k < shift; ++k)
    if (__builtin_mul_overflow(result, int64_t{10}, &result)) return std::nullopt;
  if (result > Limit || result < -Limit) return std::nullopt;
  return result;
}

}  // namespace tallivo
