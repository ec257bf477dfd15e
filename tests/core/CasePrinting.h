// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the cases of the test tables print in GoogleTest's listings
// (--gtest_list_tests shows each case's GetParam()) and failure messages: the
// row's name and its fields, texts quoted in UTF-8, instead of a dump of the
// struct's bytes. Each table's case struct gets a PrintTo beside it, built
// from these pieces.

#include <cinttypes>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "amounts/AmountTextRead.h"
#include "amounts/DecimalAmount.h"
#include "amounts/FormatSettings.h"
#include "amounts/TextEncoding.h"

namespace tallivo::test {

// Control characters (NUL included) as \xNN, so that a text ending at a NUL
// shows what follows; very long texts are cut in the middle.
inline std::string Escaped(std::string_view utf8, size_t units) {
  std::string out = "\"";
  const bool cut = utf8.size() > 60;
  for (const char ch : cut ? utf8.substr(0, 25) : utf8) {
    if (static_cast<unsigned char>(ch) < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned>(ch));
      out += buffer;
    } else {
      out += ch;
    }
  }
  out += "\"";
  if (cut) out += "...(" + std::to_string(units) + " units)";
  return out;
}

inline std::string Quoted(std::u16string_view text) {
  return Escaped(ToUtf8(text), text.size());
}

// A list of texts, as {"1,10", "2,20"}.
inline std::string QuotedList(const std::vector<std::u16string>& texts) {
  std::string out = "{";
  for (size_t i = 0; i < texts.size(); ++i) out += (i ? ", " : "") + Quoted(texts[i]);
  return out + "}";
}

// A byte string that need not be valid UTF-8: bytes from 0x80 as \xNN.
inline std::string QuotedBytes(const char* bytes) {
  if (bytes == nullptr) return "nullptr";
  std::string out = "\"";
  for (const char* p = bytes; *p != '\0'; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte < 0x20 || byte >= 0x80) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned>(byte));
      out += buffer;
    } else {
      out += *p;
    }
  }
  return out + "\"";
}

inline std::string Unit(char16_t unit) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(unit));
  return buffer;
}

// The decimal value and the exact hex-float, which tells neighbours apart.
inline std::string FloatText(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.9g (%a)", static_cast<double>(value),
                static_cast<double>(value));
  return buffer;
}

inline std::string WideFloatText(long double value) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%.21Lg (%La)", value, value);
  return buffer;
}

inline std::string SettingsText(const TFormatSettings& settings) {
  return "{decimal " + Unit(settings.DecimalSeparator) + ", thousand " +
         Unit(settings.ThousandSeparator) + "}";
}

// An integer of any size; a very long one by its ends and its length.
inline std::string BigText(const TBigInt& value) {
  std::string digits = value.str();
  if (digits.size() > 40)
    digits = digits.substr(0, 12) + "..." + digits.substr(digits.size() - 4) + " (" +
             std::to_string(digits.size()) + " characters)";
  return digits;
}

inline std::string DecimalText(const std::optional<TDecimalAmount>& value) {
  if (!value) return "none";
  return BigText(value->Mantissa) + "e" + std::to_string(value->Exponent);
}

inline std::string ScannedText(const TScannedNumber& number) {
  return std::string(number.Negative ? "-" : "+") + Escaped(number.Digits, number.Digits.size()) +
         "e" + std::to_string(number.Exponent);
}

}  // namespace tallivo::test

namespace tallivo {

// Found by argument-dependent lookup wherever GoogleTest prints these.
inline void PrintTo(const TFormatSettings& settings, std::ostream* os) {
  *os << test::SettingsText(settings);
}

inline void PrintTo(const TDecimalAmount& value, std::ostream* os) {
  *os << test::DecimalText(value);
}

inline void PrintTo(const TScannedNumber& number, std::ostream* os) {
  *os << test::ScannedText(number);
}

}  // namespace tallivo
