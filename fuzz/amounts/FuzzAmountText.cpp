// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary UTF-16 text to the reading functions and to the engine's
// Add(text), and arbitrary floats to writing, checking that they agree with
// each other. Input: one byte choosing the separators, then UTF-16 units
// (little-endian); the first four bytes of those also serve as a float, the
// next two as a precision and a digit count.
//
// Any exception other than EConvertError or EOverflow escapes and ends the
// run, as does a failed check (abort, with the text on stderr).

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "amounts/AmountText.h"
#include "search/Class_Lettrage.h"

namespace {

using namespace tallivo;

struct TSettingsChoice {
  TFormatSettings Settings;
  // Whether written amounts can be read back: the decimal separator is not
  // a character that reading takes for something else.
  bool ReadsBack;
};

const TSettingsChoice Choices[] = {
    {{u',', u' '}, true},      {{u'.', u','}, true},           {{u',', u'\0'}, true},
    {{u',', u'\u202F'}, true}, {{u'\u066B', u'\u066C'}, true}, {{u'\0', u'\0'}, true},
    {{u'e', u'\0'}, false},    {{u' ', u'.'}, false},          {{u'5', u'\0'}, false},
    {{u'-', u'+'}, false},
};

[[noreturn]] void Fail(const char* What, std::u16string_view Text) {
  std::fprintf(stderr, "check failed: %s\ntext: '%s' (%zu units)\n", What, ToUtf8(Text).c_str(),
               Text.size());
  std::abort();
}

void Check(bool Condition, const char* What, std::u16string_view Text) {
  if (!Condition) Fail(What, Text);
}

bool SameWide(long double A, long double B) {
  // The 80 value bits; the rest of a long double's storage is padding.
  return std::memcmp(&A, &B, 10) == 0;
}

// What one call did: a value, or which error it raised.
template <class T>
struct TOutcome {
  std::optional<T> Value;
  bool ConvertError = false;
  bool Overflow = false;
};

template <class T, class F>
TOutcome<T> Run(F&& Call) {
  TOutcome<T> Outcome;
  try {
    Outcome.Value = Call();
  } catch (const EConvertError&) {
    Outcome.ConvertError = true;
  } catch (const EOverflow&) {
    Outcome.Overflow = true;
  }
  return Outcome;
}

void CheckReading(std::u16string_view Text, const TFormatSettings& Settings) {
  const auto Scanned = Run<TScannedNumber>([&] { return ScanNumber(Text, Settings); });
  Check(!Scanned.Overflow, "ScanNumber raised EOverflow", Text);
  const auto Wide = Run<long double>([&] { return StrToFloat(Text, Settings); });
  Check(!Wide.Overflow, "StrToFloat raised EOverflow", Text);
  const auto Amount = Run<float>([&] { return StrToAmount(Text, Settings); });

  if (Scanned.Value) {
    for (const char Digit : Scanned.Value->Digits) {
      Check(Digit >= '0' && Digit <= '9', "ScanNumber kept a non-digit", Text);
    }
    const std::optional<long double> Direct = ScannedToWide(*Scanned.Value);
    Check(Direct.has_value() == Wide.Value.has_value(), "StrToFloat fails other than ScannedToWide",
          Text);
    if (Direct) {
      Check(SameWide(*Direct, *Wide.Value), "StrToFloat differs from ScannedToWide", Text);
    }
  } else {
    Check(Wide.ConvertError, "StrToFloat reads what ScanNumber rejects", Text);
  }

  if (Wide.Value) {
    const long double Value = *Wide.Value;
    Check(!std::isnan(Value), "StrToFloat gave a NaN", Text);
    Check(std::signbit(Value) == Scanned.Value->Negative, "StrToFloat lost the sign", Text);
    const auto Narrowed = Run<float>([&] { return NarrowToAmount(Value); });
    Check(!Narrowed.ConvertError, "NarrowToAmount raised EConvertError", Text);
    Check(Amount.Value.has_value() == Narrowed.Value.has_value() &&
              Amount.Overflow == Narrowed.Overflow,
          "StrToAmount fails other than StrToFloat then NarrowToAmount", Text);
    if (Amount.Value) {
      Check(std::bit_cast<uint32_t>(*Amount.Value) == std::bit_cast<uint32_t>(*Narrowed.Value),
            "StrToAmount differs from NarrowToAmount(StrToFloat)", Text);
      Check(std::isfinite(*Amount.Value), "StrToAmount gave an infinity", Text);
    }
    // Where reading is a single rounding it must agree with the C library:
    // fewer than 20 significant digits (exact below 2^64) and an exact power.
    const std::string& Digits = Scanned.Value->Digits;
    const size_t First = Digits.find_first_not_of('0');
    const int32_t Exponent = Scanned.Value->Exponent;
    if (First == std::string::npos) {
      Check(Value == 0.0L, "zero digits did not read as zero", Text);
    } else if (Digits.size() - First <= 19 && Exponent >= -27 && Exponent <= 27) {
      const std::string Plain = (Scanned.Value->Negative ? "-" : "") + Digits.substr(First) + "e" +
                                std::to_string(Exponent);
      Check(SameWide(Value, std::strtold(Plain.c_str(), nullptr)),
            "StrToFloat differs from strtold", Text);
    }
  } else {
    Check(Wide.ConvertError && Amount.ConvertError,
          "StrToAmount does not fail with EConvertError when StrToFloat does", Text);
  }

  // Blanks in front change nothing.
  const std::u16string Padded = u"  " + std::u16string(Text);
  const auto PaddedWide = Run<long double>([&] { return StrToFloat(Padded, Settings); });
  Check(PaddedWide.Value.has_value() == Wide.Value.has_value() &&
            (!Wide.Value || SameWide(*PaddedWide.Value, *Wide.Value)),
        "leading blanks changed the result", Text);

  // The message quotes the text as handed over (what() stops at a NUL).
  if (Wide.ConvertError && Text.find(u'\0') == std::u16string_view::npos) {
    try {
      StrToFloat(Text, Settings);
    } catch (const EConvertError& Error) {
      const std::string Expected =
          "'" + ToUtf8(Text) + "' n'est pas une valeur en virgule flottante correcte";
      Check(Expected == Error.what(), "EConvertError message", Text);
    }
  }
}

void CheckWriting(float Value, int Precision, int Digits, const TSettingsChoice& Choice,
                  std::u16string_view Text) {
  // Any float, any arguments: never throws (other than bad_alloc).
  FloatToStrF(Value, ffNumber, Precision, Digits, Choice.Settings);

  const TFormatSettings NoGroups{Choice.Settings.DecimalSeparator, u'\0'};
  const std::u16string Written = FloatToStrF(Value, ffNumber, 8, 2, NoGroups);
  Check(!Written.empty(), "FloatToStrF wrote nothing", Text);
  if (!std::isfinite(Value) || !Choice.ReadsBack) return;
  // Written without groups, an amount reads back to one written the same way.
  const auto Again = Run<float>([&] { return StrToAmount(Written, NoGroups); });
  Check(Again.Value.has_value(), "a written amount does not read back", Written);
  Check(FloatToStrF(*Again.Value, ffNumber, 8, 2, NoGroups) == Written,
        "a written amount read back is written differently", Written);
}

void CheckEngine(std::u16string_view Text, const TFormatSettings& Settings) {
  FormatSettings = Settings;
  const bool Reads = Run<float>([&] { return StrToAmount(Text, Settings); }).Value.has_value();

  TLettrage Engine;
  const int Position = Engine.Add(Text);
  Check((Position == 0) == Reads && (Position == -1) == !Reads, "Add(text) result", Text);
  Check(Engine.Conbination() == (Reads ? 2 : 0), "Conbination after Add(text)", Text);
  if (!Reads) {
    bool Threw = false;
    try {
      Engine.SetTarget(Text);
    } catch (const EConvertError&) {
      Threw = true;
    } catch (const EOverflow&) {
      Threw = true;
    }
    Check(Threw, "SetTarget(text) accepted what Add(text) rejects", Text);
    return;
  }
  // The amount twice with itself as the target: each alone matches, both
  // together only when the amount is zero.
  Engine.Add(Text);
  Engine.SetTarget(Text);
  Engine.Start();
  Check(!Engine.IsRunning(), "engine still running after Start", Text);
  Check(Engine.Soluce() == 2 || (Engine.Soluce() == 3 && Engine.Target() == 0.0f),
        "engine did not find the amount as its own target", Text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  const TSettingsChoice& Choice = Choices[Data[0] % std::size(Choices)];
  std::u16string Text((Size - 1) / 2, u'\0');
  for (size_t I = 0; I < Text.size(); ++I) {
    Text[I] = static_cast<char16_t>(Data[1 + 2 * I] | (Data[2 + 2 * I] << 8));
  }

  CheckReading(Text, Choice.Settings);
  CheckEngine(Text, Choice.Settings);

  if (Size >= 7) {
    uint32_t Bits;
    std::memcpy(&Bits, Data + 1, sizeof Bits);
    CheckWriting(std::bit_cast<float>(Bits), static_cast<int8_t>(Data[5]),
                 static_cast<int8_t>(Data[6]), Choice, Text);
  }
  return 0;
}
