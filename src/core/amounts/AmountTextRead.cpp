// SPDX-License-Identifier: GPL-3.0-or-later
#include "amounts/AmountTextRead.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

#include "amounts/PowersOfTen.h"
#include "amounts/TextEncoding.h"

#if (defined(__x86_64__) || defined(__i386__)) && __has_include(<fpu_control.h>)
#include <fpu_control.h>
#define TALLIVO_X87_CONTROL 1
#else
#define TALLIVO_X87_CONTROL 0
#endif

namespace tallivo {

namespace {

// Keeps the compiler from moving the computation of Value past this point
// (out of the section where the floating-point mode is set).
template <class T>
void PinValue(T& Value) {
  asm volatile("" : "+m"(Value));
}

// The x87 unit rounds every long double operation to the precision and with
// the rounding direction held in its control word, not by the type. A library
// loaded into the process (some graphics drivers and runtimes do this) can leave
// 53-bit precision or a directed rounding there, and then "rounded to a 64-bit
// significand, ties to even" would silently no longer hold. So the conversions
// set extended precision and round-to-nearest for their duration, mask every
// condition (an overflow while accumulating digits must not trap in a process
// that unmasked it; overflow is detected by testing for infinity instead), and
// restore the caller's control word and flags afterwards.
class TExtendedMode {
 public:
  TExtendedMode() {
    std::feholdexcept(&FSavedEnv);
#if TALLIVO_X87_CONTROL
    _FPU_GETCW(FSavedControl);
    constexpr unsigned PrecisionAndRounding = _FPU_EXTENDED | _FPU_RC_ZERO;
    constexpr unsigned AllMasked =
        _FPU_MASK_IM | _FPU_MASK_DM | _FPU_MASK_ZM | _FPU_MASK_OM | _FPU_MASK_UM | _FPU_MASK_PM;
    const fpu_control_t wanted = static_cast<fpu_control_t>(
        (FSavedControl & ~PrecisionAndRounding) | _FPU_EXTENDED | _FPU_RC_NEAREST | AllMasked);
    if (wanted != FSavedControl) {
      _FPU_SETCW(wanted);
    }
#endif
    asm volatile("" ::: "memory");
  }

  ~TExtendedMode() {
    asm volatile("" ::: "memory");
    // Our own flags go first: restoring a control word that unmasks a flag
    // still raised would trap at the next floating-point instruction.
    std::feclearexcept(FE_ALL_EXCEPT);
#if TALLIVO_X87_CONTROL
    _FPU_SETCW(FSavedControl);
#endif
    std::fesetenv(&FSavedEnv);
  }

  TExtendedMode(const TExtendedMode&) = delete;
  TExtendedMode& operator=(const TExtendedMode&) = delete;

 private:
  std::fenv_t FSavedEnv;
#if TALLIVO_X87_CONTROL
  fpu_control_t FSavedControl;
#endif
};

bool IsDigit(char16_t C) {
  return C >= u'0' && C <= u'9';
}

int DigitValue(char16_t C) {
  return static_cast<int>(C) - static_cast<int>(u'0');
}

// Built by appending: g++ 12 at -O3 gives a false -Wrestrict for "'" + string&&.
std::string ConvertErrorMessage(std::u16string_view Text) {
  std::string message = "'";
  message += ToUtf8(Text);
  message += "' n'est pas une valeur en virgule flottante correcte";
  return message;
}

}  // namespace

EConvertError::EConvertError(std::u16string_view Text)
    : std::runtime_error(ConvertErrorMessage(Text)) {}

// "\xA9" "b": kept apart so that the b is not read as a third hex digit.
EOverflow::EOverflow()
    : std::runtime_error(
          "D\xC3\xA9"
          "bordement en virgule flottante") {}

TScannedNumber ScanNumber(std::u16string_view S, const TFormatSettings& Settings) {
  const std::u16string_view text = S.substr(0, S.find(u'\0'));
  const char16_t decimal = DecimalSeparatorOf(Settings);
  size_t i = 0;
  const auto next = [&]() -> char16_t { return i < text.size() ? text[i] : u'\0'; };

  while (next() == u' ') {
    ++i;
  }
  TScannedNumber result;
  if (next() == u'+' || next() == u'-') {
    result.Negative = next() == u'-';
    ++i;
  }
  bool tookAny = false;
  while (IsDigit(next())) {
    result.Digits.push_back(static_cast<char>(next()));
    ++i;
    tookAny = true;
  }
  int64_t fractionDigits = 0;
  if (next() == decimal) {
    ++i;
    tookAny = true;
    while (IsDigit(next())) {
      result.Digits.push_back(static_cast<char>(next()));
      ++i;
      ++fractionDigits;
    }
  }
  if (!tookAny) {
    throw EConvertError(S);
  }
  int32_t exponent = 0;
  if (next() == u'E' || next() == u'e') {
    ++i;
    bool negativeExponent = false;
    if (next() == u'+' || next() == u'-') {
      negativeExponent = next() == u'-';
      ++i;
    }
    // The digit that brings the exponent to 500 or more is the last one taken;
    // any digit after it is left over and makes the text not a number.
    while (exponent < 500 && IsDigit(next())) {
      exponent = exponent * 10 + DigitValue(next());
      ++i;
    }
    if (negativeExponent) {
      exponent = -exponent;
    }
  }
  while (next() == u' ') {
    ++i;
  }
  if (i != text.size()) {
    throw EConvertError(S);
  }
  // Only a text of more than 2^31 fraction digits can reach the bound; its
  // value is zero (or an overflow) either way.
  result.Exponent = static_cast<int32_t>(
      std::max<int64_t>(exponent - fractionDigits, std::numeric_limits<int32_t>::min()));
  return result;
}

std::optional<long double> ScannedToWide(const TScannedNumber& Number) {
  using detail::PowersOfTen1;
  using detail::PowersOfTen32;
  using detail::PowersOfTen512;

  TExtendedMode mode;
  std::optional<long double> result;
  long double value = 0.0L;
  bool overflow = false;
  // Once infinite the value stays so, but stopping early spares a long text.
  for (const char digit : Number.Digits) {
    value = value * 10.0L;
    value = value + static_cast<long double>(digit - '0');
    if (std::isinf(value)) {
      overflow = true;
      break;
    }
  }
  if (!overflow) {
    const int32_t n = Number.Exponent;
    const uint32_t magnitude = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    if (magnitude >= 5120) {
      // Set directly, as a result rather than an overflow of the arithmetic.
      // From text only the zero can occur: the exponent read stays below 5000.
      value = n < 0 ? 0.0L : std::numeric_limits<long double>::infinity();
    } else {
      const auto scale = [&](long double Factor) {
        value = n >= 0 ? value * Factor : value / Factor;
      };
      scale(PowersOfTen1[magnitude % 32]);
      if (magnitude / 32 % 16 != 0) {
        scale(PowersOfTen32[magnitude / 32 % 16]);
      }
      if (magnitude / 512 != 0) {
        scale(PowersOfTen512[magnitude / 512]);
      }
      // Every step moves away from or towards zero in the same direction, so
      // an intermediate infinity is still there at the end.
      overflow = std::isinf(value);
    }
  }
  if (!overflow) {
    result = Number.Negative ? -value : value;
  }
  PinValue(result);
  return result;
}

long double StrToFloat(std::u16string_view S, const TFormatSettings& Settings) {
  const std::optional<long double> value = ScannedToWide(ScanNumber(S, Settings));
  if (!value) {
    throw EConvertError(S);
  }
  return *value;
}

float NarrowToAmount(long double Value) {
  // 2^128 - 2^103 lies halfway between the largest float and 2^128; it rounds
  // to the even neighbour 2^128, that is to infinity, and so does all above.
  // Tested before converting: an out-of-range conversion is undefined in C++.
  constexpr long double Limit = 0x1.ffffffp+127L;
  if (std::isinf(Value) || std::fabs(Value) >= Limit) {
    throw EOverflow();
  }
  TExtendedMode mode;
  float result = static_cast<float>(Value);
  PinValue(result);
  return result;
}

float StrToAmount(std::u16string_view S, const TFormatSettings& Settings) {
  return NarrowToAmount(StrToFloat(S, Settings));
}

}  // namespace tallivo
