// SPDX-License-Identifier: GPL-3.0-or-later
// Differential target: random lists of 3 to 13 amounts (mixed signs,
// duplicates and opposites, huge, tiny and many-digit values, floats of any
// bit pattern) searched by TLettrage, whose matches (MatchPositions) must be
// exactly the combinations whose sum equals the target in a brute force over
// big integers at the common scale. Lines, counts and notices are checked as
// well. A failed check prints the list and aborts.

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "amounts/AmountText.h"
#include "amounts/DecimalAmount.h"
#include "search/Class_Lettrage.h"

namespace {

using namespace tallivo;

const TFormatSettings Settings{u',', u' '};

// One amount as handed to the engine, and its exact value when it has one:
// (Negative ? -1 : 1) * Digits * 10^Exponent.
struct TItem {
  std::optional<std::u16string> Text;  // else Add(Float)
  float Float = 0.0f;
  bool HasValue = true;
  bool Negative = false;
  std::string Digits = "0";
  int Exponent = 0;
};

std::u16string Utf16(const std::string& Ascii) {
  return {Ascii.begin(), Ascii.end()};
}

std::string Digits(FuzzedDataProvider& In, size_t Count) {
  std::string digits;
  for (size_t i = 0; i < Count; ++i)
    digits += static_cast<char>('0' + In.ConsumeIntegralInRange<int>(0, 9));
  if (digits.empty()) digits = "0";
  return digits;
}

// The value written in one of the reading forms: "123E-5", "1,23e-3",
// "-0,00123" (when the exponent is small).
std::u16string Write(const TItem& X, int Form) {
  std::string text = X.Negative ? "-" : "";
  const int size = static_cast<int>(X.Digits.size());
  if (Form == 2 && X.Exponent < 0 && X.Exponent > -40) {
    const int point = size + X.Exponent;  // digits before the separator
    if (point > 0)
      text += X.Digits.substr(0, static_cast<size_t>(point)) + "," +
              X.Digits.substr(static_cast<size_t>(point));
    else
      text += "0," + std::string(static_cast<size_t>(-point), '0') + X.Digits;
  } else if (Form >= 1 && size > 1) {
    text += X.Digits.substr(0, 1) + "," + X.Digits.substr(1) + (Form == 1 ? "e" : "E") +
            std::to_string(X.Exponent + size - 1);
  } else {
    text += X.Digits + "E" + std::to_string(X.Exponent);
  }
  return Utf16(text);
}

// The shortest decimal of a finite float, from its scientific form.
void FromFloat(TItem& X) {
  X.HasValue = std::isfinite(X.Float);
  if (!X.HasValue) return;
  char buffer[64];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, X.Float, std::chars_format::scientific).ptr;
  std::string text(buffer, end);
  X.Negative = text[0] == '-';
  if (X.Negative) text.erase(0, 1);
  const size_t e = text.find('e');
  X.Digits.clear();
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.') X.Digits += text[i];
  X.Exponent = std::atoi(text.c_str() + e + 1) - static_cast<int>(X.Digits.size()) + 1;
}

TItem Draw(FuzzedDataProvider& In, const std::vector<TItem>& Before) {
  TItem x;
  x.Negative = In.ConsumeBool();
  switch (In.ConsumeIntegralInRange<int>(0, 8)) {
    case 0:  // copy or opposite of an earlier amount
    case 1:
      if (!Before.empty()) {
        x = Before[In.ConsumeIntegralInRange<size_t>(0, Before.size() - 1)];
        if (In.ConsumeBool()) {
          x.Negative = !x.Negative;
          x.Float = -x.Float;
          if (x.Text) x.Text = Write(x, In.ConsumeIntegralInRange<int>(0, 2));
        }
        return x;
      }
      [[fallthrough]];
    case 2:  // cents
      x.Digits = Digits(In, In.ConsumeIntegralInRange<size_t>(1, 8));
      x.Exponent = -2;
      break;
    case 3:  // tiny, down to the reading limit
      x.Digits = Digits(In, In.ConsumeIntegralInRange<size_t>(1, 3));
      switch (In.ConsumeIntegralInRange<int>(0, 3)) {
        case 0:
          x.Exponent = -45;
          break;
        case 1:
          x.Exponent = In.ConsumeIntegralInRange<int>(-520, -60);
          break;
        default:
          x.Exponent = In.ConsumeIntegralInRange<int>(-60, -18);
      }
      break;
    case 4:  // huge: up to 3.4E38 (a target beyond the float range is skipped)
      if (In.ConsumeBool()) {
        x.Digits = "34";
        x.Exponent = 37;
      } else {
        x.Digits = Digits(In, In.ConsumeIntegralInRange<size_t>(1, 3));
        x.Exponent = In.ConsumeIntegralInRange<int>(15, 38 - static_cast<int>(x.Digits.size()));
      }
      break;
    case 5: {  // many significant digits
      const auto count = In.ConsumeIntegralInRange<int>(17, 45);
      x.Digits = Digits(In, static_cast<size_t>(count));
      x.Exponent = In.ConsumeIntegralInRange<int>(-count - 10, 37 - count);
      break;
    }
    case 6:  // any float, infinities and NaNs included
      x.Float = std::bit_cast<float>(In.ConsumeIntegral<uint32_t>());
      FromFloat(x);
      return x;
    case 7:  // a float of a few cents (the window's example loader adds floats)
      x.Float = static_cast<float>(In.ConsumeIntegralInRange<int>(-100000, 100000)) / 100.0f;
      FromFloat(x);
      return x;
    default:  // zero in some form
      x.Digits = std::string(In.ConsumeIntegralInRange<size_t>(1, 3), '0');
      x.Exponent = In.ConsumeIntegralInRange<int>(-5, 5);
      break;
  }
  x.Text = Write(x, In.ConsumeIntegralInRange<int>(0, 2));
  return x;
}

int Decimals(const TItem& X) {
  return X.HasValue ? std::max(0, -X.Exponent) : 0;
}

TBigInt Scaled(const TItem& X, int Decimals) {
  const size_t first = X.Digits.find_first_not_of('0');
  if (!X.HasValue || first == std::string::npos) return 0;
  TBigInt value{X.Digits.substr(first)};  // a leading 0 would read as octal
  value *= boost::multiprecision::pow(TBigInt{10}, static_cast<unsigned>(X.Exponent + Decimals));
  return X.Negative ? TBigInt{-value} : value;
}

std::string Describe(const std::vector<TItem>& Items, const TItem& Target) {
  std::string out;
  for (const TItem& x : Items) {
    out += x.Text ? ToUtf8(*x.Text) : "float " + std::to_string(std::bit_cast<uint32_t>(x.Float));
    out += "; ";
  }
  return out + "target " + (Target.Text ? ToUtf8(*Target.Text) : std::string("(float)"));
}

void Check(bool Condition, const char* What, const std::vector<TItem>& Items, const TItem& Target) {
  if (Condition) return;
  std::fprintf(stderr, "check failed: %s\n%s\n", What, Describe(Items, Target).c_str());
  std::abort();
}

std::u16string AmountText(float Value) {
  return FloatToStrF(Value, ffNumber, 8, 2, Settings);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  FormatSettings = Settings;
  FuzzedDataProvider in(Data, Size);
  const auto n = in.ConsumeIntegralInRange<size_t>(3, 13);
  std::vector<TItem> items;
  for (size_t j = 0; j < n; ++j) items.push_back(Draw(in, items));

  // The target: the exact sum of some of the amounts, or a value of its own.
  TItem target;
  const auto subset = in.ConsumeIntegral<uint16_t>();
  if (in.ConsumeBool()) {
    target = Draw(in, items);
  } else {
    int decimals = 0;
    for (const TItem& x : items) decimals = std::max(decimals, Decimals(x));
    TBigInt sum = 0;
    for (size_t j = 0; j < n; ++j)
      if (subset & (1u << j)) sum += Scaled(items[j], decimals);
    target.Negative = sum < 0;
    target.Digits = TBigInt{abs(sum)}.str();
    target.Exponent = -decimals;
    target.Text = Write(target, in.ConsumeIntegralInRange<int>(0, 2));
  }

  TLettrage engine;
  for (TItem& x : items) {
    if (x.Text) {
      x.Float = StrToAmount(*x.Text, Settings);  // drawn within the float range
      Check(engine.Add(*x.Text) >= 0, "Add(text) refused an amount", items, target);
    } else {
      engine.Add(x.Float);
    }
  }
  try {
    if (target.Text) {
      target.Float = StrToAmount(*target.Text, Settings);
      engine.SetTarget(*target.Text);
    } else {
      engine.SetTarget(target.Float);
    }
  } catch (const EOverflow&) {
    return 0;  // a sum beyond the float range is no amount
  }

  // Brute force: every non-empty combination, in big integers.
  int decimals = Decimals(target);
  for (const TItem& x : items) decimals = std::max(decimals, Decimals(x));
  std::vector<TBigInt> values;
  uint32_t noValue = 0;
  for (size_t j = 0; j < n; ++j) {
    values.push_back(Scaled(items[j], decimals));
    if (!items[j].HasValue) noValue |= 1u << j;
  }
  const TBigInt wanted = Scaled(target, decimals);
  std::vector<TBigInt> sums(size_t{1} << n, 0);
  std::vector<uint32_t> expected;
  for (uint32_t mask = 1; mask < sums.size(); ++mask) {
    sums[mask] = sums[mask & (mask - 1)] + values[static_cast<size_t>(std::countr_zero(mask))];
    if (target.HasValue && !(mask & noValue) && sums[mask] == wanted) expected.push_back(mask);
  }

  engine.Start();
  const auto& lines = engine.Resultat();
  std::vector<uint32_t> found;
  size_t notices = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto positions = engine.MatchPositions(i);
    if (!positions) {
      ++notices;
      continue;
    }
    uint32_t mask = 0;
    std::u16string line;
    for (int p : *positions) {
      mask |= 1u << p;
      line += (line.empty() ? u"" : u" + ") + AmountText(items[static_cast<size_t>(p)].Float);
    }
    found.push_back(mask);
    Check(line + u" = " + AmountText(engine.Target()) == lines[i], "line text", items, target);
  }
  Check(found == expected, "matches differ from the brute force", items, target);
  Check(engine.Soluce() == static_cast<int32_t>(expected.size()), "Soluce", items, target);
  const bool zeroTarget = engine.Target() == 0.0f;
  Check(notices == ((zeroTarget || expected.empty()) ? 1u : 0u), "notices", items, target);
  Check(!zeroTarget || lines.front() == u"Attention - Le montant a rechercher est zéro! ",
        "zero-target notice", items, target);
  return 0;
}
