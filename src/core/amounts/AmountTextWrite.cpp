// SPDX-License-Identifier: GPL-3.0-or-later
#include "amounts/AmountTextWrite.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>

namespace tallivo {

namespace {

void AppendAscii(std::u16string& Out, std::string_view Ascii) {
  for (char c : Ascii) {
    Out.push_back(static_cast<char16_t>(c));
  }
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
  char buffer[40];
  const auto written =
      std::to_chars(std::begin(buffer), std::end(buffer), static_cast<double>(Magnitude),
                    std::chars_format::scientific, 17);
  // buffer holds "d.ddddddddddddddddde[+-]xx".
  TDecimalDigits result;
  result.Digits[0] = buffer[0];
  std::copy(buffer + 2, buffer + 19, result.Digits + 1);
  result.Count = 18;
  const char* exponentText = buffer + 20;
  if (*exponentText == '+') {
    ++exponentText;
  }
  int exponent10 = 0;
  std::from_chars(exponentText, written.ptr, exponent10);
  result.Exponent = exponent10 + 1;
  return result;
}

// Keeps Kept digits, rounding half up on the first dropped one, and removes
// trailing zeros. Count becomes 0 when nothing is left (the value is zero).
void RoundToDigits(TDecimalDigits& Number, int Kept) {
  if (Kept < 0) {
    Number.Count = 0;
    return;
  }
  if (Kept < Number.Count) {
    const bool up = Number.Digits[Kept] >= '5';
    Number.Count = Kept;
    if (up) {
      int i = Kept - 1;
      while (i >= 0 && Number.Digits[i] == '9') {
        --i;
      }
      if (i < 0) {
        Number.Digits[0] = '1';
        Number.Count = 1;
        ++Number.Exponent;
      } else {
        ++Number.Digits[i];
        Number.Count = i + 1;
      }
    }
  }
  while (Number.Count > 0 && Number.Digits[Number.Count - 1] == '0') {
    --Number.Count;
  }
}

}  // namespace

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
  const char16_t decimal = DecimalSeparatorOf(Settings);

  TDecimalDigits number;
  if (Value != 0.0f) {
    number = ExpandTo18Digits(std::fabs(Value));
    RoundToDigits(number, std::min(number.Exponent + Digits, Precision));
  }
  std::u16string out;
  if (number.Count == 0) {
    out.push_back(u'0');
    if (Digits > 0) {
      out.push_back(decimal);
      out.append(static_cast<size_t>(Digits), u'0');
    }
    return out;
  }
  if (std::signbit(Value)) {
    out.push_back(u'-');
  }
  const int e = number.Exponent;

  if (e > Precision) {
    out.push_back(static_cast<char16_t>(number.Digits[0]));
    if (number.Count > 1) {
      out.push_back(decimal);
      AppendAscii(out, std::string_view(number.Digits + 1, static_cast<size_t>(number.Count - 1)));
    }
    out.push_back(u'E');
    if (e - 1 < 10) {
      out.push_back(u'0');
    }
    char exponent[8];
    const auto written = std::to_chars(std::begin(exponent), std::end(exponent), e - 1);
    AppendAscii(out, std::string_view(exponent, static_cast<size_t>(written.ptr - exponent)));
    return out;
  }

  int next = 0;  // the next kept digit to write
  if (e <= 0) {
    out.push_back(u'0');
  } else {
    for (int position = 0; position < e; ++position) {
      if (position > 0 && (e - position) % 3 == 0 && Settings.ThousandSeparator != u'\0') {
        out.push_back(Settings.ThousandSeparator);
      }
      out.push_back(next < number.Count ? static_cast<char16_t>(number.Digits[next++]) : u'0');
    }
  }
  if (Digits > 0) {
    out.push_back(decimal);
    int written = 0;
    for (; e < 0 && written < std::min(-e, Digits); ++written) {
      out.push_back(u'0');
    }
    for (; next < number.Count; ++next, ++written) {
      out.push_back(static_cast<char16_t>(number.Digits[next]));
    }
    out.append(static_cast<size_t>(std::max(Digits - written, 0)), u'0');
  }
  return out;
}

std::u16string IntToStr(int32_t N) {
  char buffer[16];
  const auto written = std::to_chars(std::begin(buffer), std::end(buffer), N);
  std::u16string out;
  AppendAscii(out, std::string_view(buffer, static_cast<size_t>(written.ptr - buffer)));
  return out;
}

}  // namespace tallivo
