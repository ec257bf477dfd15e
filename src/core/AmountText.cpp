#include "AmountText.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <limits>

#include "PowersOfTen.h"
#include "TextDecoding.h"

#if (defined(__x86_64__) || defined(__i386__)) && __has_include(<fpu_control.h>)
#include <fpu_control.h>
#define TALLIVO_X87_CONTROL 1
#else
#define TALLIVO_X87_CONTROL 0
#endif

namespace tallivo {

// Overwritten by LoadFormatSettings() at start; these are its own defaults.
TFormatSettings FormatSettings{u'.', u','};

namespace {

constexpr char16_t DefaultDecimalSeparator = u'.';
constexpr char16_t DefaultThousandSeparator = u',';

// A NUL decimal separator cannot work: the text ends at a NUL, and the written
// decimals would run into the integer part. Both directions use the full stop
// then, the separator the locale loading falls back to as well.
char16_t DecimalSeparatorOf(const TFormatSettings& Settings) {
  return Settings.DecimalSeparator == u'\0' ? DefaultDecimalSeparator : Settings.DecimalSeparator;
}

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
    fpu_control_t Wanted = static_cast<fpu_control_t>((FSavedControl & ~PrecisionAndRounding) |
                                                      _FPU_EXTENDED | _FPU_RC_NEAREST | AllMasked);
    if (Wanted != FSavedControl) {
      _FPU_SETCW(Wanted);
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

void AppendAscii(std::u16string& Out, std::string_view Ascii) {
  for (char C : Ascii) {
    Out.push_back(static_cast<char16_t>(C));
  }
}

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
  const std::u16string Units = DecodeAs(Text, TTextEncoding::Utf8);
  return Units.size() == 1 ? Units[0] : Default;
}

// The digits of a non-zero magnitude, 0.D[0]D[1]... x 10^Exponent.
struct TDecimalDigits {
  char Digits[18];
  int Count = 0;
  int Exponent = 0;
};

// The 18-significant-digit expansion, rounded to nearest. A float widens to
// double exactly and to_chars with a precision is correctly rounded.
TDecimalDigits ExpandTo18Digits(float Magnitude) {
  char Buffer[40];
  const auto Written =
      std::to_chars(std::begin(Buffer), std::end(Buffer), static_cast<double>(Magnitude),
                    std::chars_format::scientific, 17);
  // Buffer holds "d.ddddddddddddddddde[+-]xx".
  TDecimalDigits Result;
  Result.Digits[0] = Buffer[0];
  std::copy(Buffer + 2, Buffer + 19, Result.Digits + 1);
  Result.Count = 18;
  const char* ExponentText = Buffer + 20;
  if (*ExponentText == '+') {
    ++ExponentText;
  }
  int Exponent10 = 0;
  std::from_chars(ExponentText, Written.ptr, Exponent10);
  Result.Exponent = Exponent10 + 1;
  return Result;
}

// Keeps Kept digits, rounding half up on the first dropped one, and removes
// trailing zeros. Count becomes 0 when nothing is left (the value is zero).
void RoundToDigits(TDecimalDigits& Number, int Kept) {
  if (Kept < 0) {
    Number.Count = 0;
    return;
  }
  if (Kept < Number.Count) {
    const bool Up = Number.Digits[Kept] >= '5';
    Number.Count = Kept;
    if (Up) {
      int I = Kept - 1;
      while (I >= 0 && Number.Digits[I] == '9') {
        --I;
      }
      if (I < 0) {
        Number.Digits[0] = '1';
        Number.Count = 1;
        ++Number.Exponent;
      } else {
        ++Number.Digits[I];
        Number.Count = I + 1;
      }
    }
  }
  while (Number.Count > 0 && Number.Digits[Number.Count - 1] == '0') {
    --Number.Count;
  }
}

}  // namespace

std::string ToUtf8(std::u16string_view Text) {
  std::string Out;
  Out.reserve(Text.size());
  for (size_t I = 0; I < Text.size(); ++I) {
    char32_t C = Text[I];
    if (C >= 0xD800 && C <= 0xDBFF && I + 1 < Text.size() && Text[I + 1] >= 0xDC00 &&
        Text[I + 1] <= 0xDFFF) {
      C = 0x10000 + ((C - 0xD800) << 10) + (Text[I + 1] - 0xDC00u);
      ++I;
    } else if (C >= 0xD800 && C <= 0xDFFF) {
      C = 0xFFFD;
    }
    if (C < 0x80) {
      Out.push_back(static_cast<char>(C));
    } else if (C < 0x800) {
      Out.push_back(static_cast<char>(0xC0 | (C >> 6)));
      Out.push_back(static_cast<char>(0x80 | (C & 0x3F)));
    } else if (C < 0x10000) {
      Out.push_back(static_cast<char>(0xE0 | (C >> 12)));
      Out.push_back(static_cast<char>(0x80 | ((C >> 6) & 0x3F)));
      Out.push_back(static_cast<char>(0x80 | (C & 0x3F)));
    } else {
      Out.push_back(static_cast<char>(0xF0 | (C >> 18)));
      Out.push_back(static_cast<char>(0x80 | ((C >> 12) & 0x3F)));
      Out.push_back(static_cast<char>(0x80 | ((C >> 6) & 0x3F)));
      Out.push_back(static_cast<char>(0x80 | (C & 0x3F)));
    }
  }
  return Out;
}

namespace {
// Built by appending: g++ 12 at -O3 gives a false -Wrestrict for "'" + string&&.
std::string ConvertErrorMessage(std::u16string_view Text) {
  std::string Message = "'";
  Message += ToUtf8(Text);
  Message += "' n'est pas une valeur en virgule flottante correcte";
  return Message;
}
}  // namespace

EConvertError::EConvertError(std::u16string_view Text)
    : std::runtime_error(ConvertErrorMessage(Text)) {}

// "\xA9" "b": kept apart so that the b is not read as a third hex digit.
EOverflow::EOverflow()
    : std::runtime_error(
          "D\xC3\xA9"
          "bordement en virgule flottante") {}

TFormatSettings FormatSettingsFromLocaleStrings(const char* Decimal, const char* Thousand) {
  return TFormatSettings{
      SeparatorFromLocale(Decimal, DefaultDecimalSeparator, DefaultDecimalSeparator),
      SeparatorFromLocale(Thousand, DefaultThousandSeparator, u'\0')};
}

void LoadFormatSettings() {
  // "" takes the category from LC_ALL, LC_NUMERIC or LANG, as setlocale does,
  // without changing the process's own locale.
  const locale_t Locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (Locale == static_cast<locale_t>(nullptr)) {
    FormatSettings = FormatSettingsFromLocaleStrings(nullptr, nullptr);
    return;
  }
  FormatSettings = FormatSettingsFromLocaleStrings(nl_langinfo_l(RADIXCHAR, Locale),
                                                   nl_langinfo_l(THOUSEP, Locale));
  freelocale(Locale);
}

TScannedNumber ScanNumber(std::u16string_view S, const TFormatSettings& Settings) {
  const std::u16string_view Text = S.substr(0, S.find(u'\0'));
  const char16_t Decimal = DecimalSeparatorOf(Settings);
  size_t I = 0;
  const auto Next = [&]() -> char16_t { return I < Text.size() ? Text[I] : u'\0'; };

  while (Next() == u' ') {
    ++I;
  }
  TScannedNumber Result;
  if (Next() == u'+' || Next() == u'-') {
    Result.Negative = Next() == u'-';
    ++I;
  }
  bool TookAny = false;
  while (IsDigit(Next())) {
    Result.Digits.push_back(static_cast<char>(Next()));
    ++I;
    TookAny = true;
  }
  int64_t FractionDigits = 0;
  if (Next() == Decimal) {
    ++I;
    TookAny = true;
    while (IsDigit(Next())) {
      Result.Digits.push_back(static_cast<char>(Next()));
      ++I;
      ++FractionDigits;
    }
  }
  if (!TookAny) {
    throw EConvertError(S);
  }
  int32_t Exponent = 0;
  if (Next() == u'E' || Next() == u'e') {
    ++I;
    bool NegativeExponent = false;
    if (Next() == u'+' || Next() == u'-') {
      NegativeExponent = Next() == u'-';
      ++I;
    }
    // The digit that brings the exponent to 500 or more is the last one taken;
    // any digit after it is left over and makes the text not a number.
    while (Exponent < 500 && IsDigit(Next())) {
      Exponent = Exponent * 10 + DigitValue(Next());
      ++I;
    }
    if (NegativeExponent) {
      Exponent = -Exponent;
    }
  }
  while (Next() == u' ') {
    ++I;
  }
  if (I != Text.size()) {
    throw EConvertError(S);
  }
  // Only a text of more than 2^31 fraction digits can reach the bound; its
  // value is zero (or an overflow) either way.
  Result.Exponent = static_cast<int32_t>(
      std::max<int64_t>(Exponent - FractionDigits, std::numeric_limits<int32_t>::min()));
  return Result;
}

std::optional<long double> ScannedToWide(const TScannedNumber& Number) {
  using detail::PowersOfTen1;
  using detail::PowersOfTen32;
  using detail::PowersOfTen512;

  TExtendedMode Mode;
  std::optional<long double> Result;
  long double Value = 0.0L;
  bool Overflow = false;
  // Once infinite the value stays so, but stopping early spares a long text.
  for (const char Digit : Number.Digits) {
    Value = Value * 10.0L;
    Value = Value + static_cast<long double>(Digit - '0');
    if (std::isinf(Value)) {
      Overflow = true;
      break;
    }
  }
  if (!Overflow) {
    const int32_t N = Number.Exponent;
    const uint32_t Magnitude = N < 0 ? 0u - static_cast<uint32_t>(N) : static_cast<uint32_t>(N);
    if (Magnitude >= 5120) {
      // Set directly, as a result rather than an overflow of the arithmetic.
      // From text only the zero can occur: the exponent read stays below 5000.
      Value = N < 0 ? 0.0L : std::numeric_limits<long double>::infinity();
    } else {
      const auto Scale = [&](long double Factor) {
        Value = N >= 0 ? Value * Factor : Value / Factor;
      };
      Scale(PowersOfTen1[Magnitude % 32]);
      if (Magnitude / 32 % 16 != 0) {
        Scale(PowersOfTen32[Magnitude / 32 % 16]);
      }
      if (Magnitude / 512 != 0) {
        Scale(PowersOfTen512[Magnitude / 512]);
      }
      // Every step moves away from or towards zero in the same direction, so
      // an intermediate infinity is still there at the end.
      Overflow = std::isinf(Value);
    }
  }
  if (!Overflow) {
    Result = Number.Negative ? -Value : Value;
  }
  PinValue(Result);
  return Result;
}

long double StrToFloat(std::u16string_view S, const TFormatSettings& Settings) {
  const std::optional<long double> Value = ScannedToWide(ScanNumber(S, Settings));
  if (!Value) {
    throw EConvertError(S);
  }
  return *Value;
}

float NarrowToAmount(long double Value) {
  // 2^128 - 2^103 lies halfway between the largest float and 2^128; it rounds
  // to the even neighbour 2^128, that is to infinity, and so does all above.
  // Tested before converting: an out-of-range conversion is undefined in C++.
  constexpr long double Limit = 0x1.ffffffp+127L;
  if (std::isinf(Value) || std::fabs(Value) >= Limit) {
    throw EOverflow();
  }
  TExtendedMode Mode;
  float Result = static_cast<float>(Value);
  PinValue(Result);
  return Result;
}

float StrToAmount(std::u16string_view S, const TFormatSettings& Settings) {
  return NarrowToAmount(StrToFloat(S, Settings));
}

// Only ffNumber exists. Precision is taken within 1..18 (the expansion has 18
// digits) and Digits within 0..18; other values follow the same rules with
// those bounds: at most Precision significant digits, Digits decimals (none
// and no separator for 0), the scientific form from 10^Precision on.
std::u16string FloatToStrF(float Value, TFloatFormat /*Format*/, int Precision, int Digits,
                           const TFormatSettings& Settings) {
  if (std::isnan(Value)) {
    return u"NAN";
  }
  if (std::isinf(Value)) {
    return Value < 0 ? u"-INF" : u"INF";
  }
  Precision = std::clamp(Precision, 1, 18);
  Digits = std::clamp(Digits, 0, 18);
  const char16_t Decimal = DecimalSeparatorOf(Settings);

  TDecimalDigits Number;
  if (Value != 0.0f) {
    Number = ExpandTo18Digits(std::fabs(Value));
    RoundToDigits(Number, std::min(Number.Exponent + Digits, Precision));
  }
  std::u16string Out;
  if (Number.Count == 0) {
    Out.push_back(u'0');
    if (Digits > 0) {
      Out.push_back(Decimal);
      Out.append(static_cast<size_t>(Digits), u'0');
    }
    return Out;
  }
  if (std::signbit(Value)) {
    Out.push_back(u'-');
  }
  const int E = Number.Exponent;

  if (E > Precision) {
    Out.push_back(static_cast<char16_t>(Number.Digits[0]));
    if (Number.Count > 1) {
      Out.push_back(Decimal);
      AppendAscii(Out, std::string_view(Number.Digits + 1, static_cast<size_t>(Number.Count - 1)));
    }
    Out.push_back(u'E');
    if (E - 1 < 10) {
      Out.push_back(u'0');
    }
    char Exponent[8];
    const auto Written = std::to_chars(std::begin(Exponent), std::end(Exponent), E - 1);
    AppendAscii(Out, std::string_view(Exponent, static_cast<size_t>(Written.ptr - Exponent)));
    return Out;
  }

  int Next = 0;  // the next kept digit to write
  if (E <= 0) {
    Out.push_back(u'0');
  } else {
    for (int Position = 0; Position < E; ++Position) {
      if (Position > 0 && (E - Position) % 3 == 0 && Settings.ThousandSeparator != u'\0') {
        Out.push_back(Settings.ThousandSeparator);
      }
      Out.push_back(Next < Number.Count ? static_cast<char16_t>(Number.Digits[Next++]) : u'0');
    }
  }
  if (Digits > 0) {
    Out.push_back(Decimal);
    int Written = 0;
    for (; E < 0 && Written < std::min(-E, Digits); ++Written) {
      Out.push_back(u'0');
    }
    for (; Next < Number.Count; ++Next, ++Written) {
      Out.push_back(static_cast<char16_t>(Number.Digits[Next]));
    }
    Out.append(static_cast<size_t>(std::max(Digits - Written, 0)), u'0');
  }
  return Out;
}

std::u16string IntToStr(int32_t N) {
  char Buffer[16];
  const auto Written = std::to_chars(std::begin(Buffer), std::end(Buffer), N);
  std::u16string Out;
  AppendAscii(Out, std::string_view(Buffer, static_cast<size_t>(Written.ptr - Buffer)));
  return Out;
}

}  // namespace tallivo
