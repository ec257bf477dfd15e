// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's matches on random lists with extreme values (tiny, huge, many
// digits, opposites, duplicates) against a brute force that sums every
// combination in big integers at the common scale.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "amounts/AmountText.h"
#include "amounts/DecimalAmount.h"
#include "search/Class_Lettrage.h"

namespace tallivo {
namespace {

// (Negative ? -1 : 1) * Digits * 10^Exponent, Digits without leading zeros.
struct TExact {
  bool Negative = false;
  std::string Digits;
  int Exponent = 0;
};

// Widens char by char, which is right only for ASCII input such as the digits, signs, comma and E
// built here.
std::u16string Utf16(const std::string& Ascii) {
  return {Ascii.begin(), Ascii.end()};
}

// Written either as "-123E-45" or, with the separator after the first
// digit, as "-1,23E-43".
std::u16string TextOf(const TExact& X, std::mt19937& Rng) {
  std::string text = X.Negative ? "-" : "";
  // A single digit has nothing to put after a separator, so it always takes the plain form and
  // draws no random number.
  if (X.Digits.size() > 1 && Rng() % 2) {
    // Moving the separator behind the first digit divides by 10^(size - 1), which the exponent
    // wins back: 4567E-2 becomes 4,567E1.
    text += X.Digits.substr(0, 1) + "," + X.Digits.substr(1) + "E" +
            std::to_string(X.Exponent + static_cast<int>(X.Digits.size()) - 1);
  } else {
    text += X.Digits + "E" + std::to_string(X.Exponent);
  }
  return Utf16(text);
}

std::string RandomDigits(std::mt19937& Rng, int Count) {
  // The first digit is 1 to 9, so no generated amount is zero and a sum of zero needs amounts that
  // cancel out.
  std::string digits(1, static_cast<char>('1' + Rng() % 9));
  while (static_cast<int>(digits.size()) < Count) digits += static_cast<char>('0' + Rng() % 10);
  return digits;
}

TExact RandomAmount(std::mt19937& Rng, const std::vector<TExact>& Before) {
  TExact x;
  x.Negative = Rng() % 2;
  switch (Rng() % 7) {
    case 0:  // a copy or the opposite of an earlier amount
      if (!Before.empty()) {
        // Replaces the whole value, including the sign drawn above.
        x = Before[Rng() % Before.size()];
        if (Rng() % 2) x.Negative = !x.Negative;
        return x;
      }
      // The first amount of a list has nothing to copy and becomes a cents amount.
      [[fallthrough]];
    case 1:
    case 2:  // cents
      x.Digits = RandomDigits(Rng, 1 + static_cast<int>(Rng() % 7));
      x.Exponent = -2;
      return x;
    case 3:  // tiny
      x.Digits = RandomDigits(Rng, 1 + static_cast<int>(Rng() % 3));
      x.Exponent = -30 - static_cast<int>(Rng() % 31);
      return x;
    case 4:  // huge, below 10^37 so that sums stay within the float range
      x.Digits = RandomDigits(Rng, 1 + static_cast<int>(Rng() % 3));
      x.Exponent = 20 + static_cast<int>(Rng() % 14);
      return x;
    default: {  // 19 to 30 significant digits
      const int count = 19 + static_cast<int>(Rng() % 12);
      x.Digits = RandomDigits(Rng, count);
      // The exponent runs from -count to -count + 29, so the value stays below 10^29 and may lie
      // below 1.
      x.Exponent = -count + static_cast<int>(Rng() % 30);
      return x;
    }
  }
}

TBigInt Scaled(const TExact& X, int Decimals) {
  TBigInt value{X.Digits};
  // Decimals must be at least -Exponent, or the cast would turn a negative power into a huge one.
  // 150E-2 at 5 decimals gives 150 * 10^3 = 150000.
  value *= boost::multiprecision::pow(TBigInt{10}, static_cast<unsigned>(X.Exponent + Decimals));
  return X.Negative ? TBigInt{-value} : value;
}

class LettrageBruteForceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = FormatSettings;
    FormatSettings = {u',', u' '};
  }
  void TearDown() override { FormatSettings = saved_; }
  TFormatSettings saved_{};
};

TEST_F(LettrageBruteForceTest, MatchesAreExactlyTheCombinationsWithTheTargetSum) {
  // The fixed seed gives the same lists on every run, so a failing round can be repeated.
  std::mt19937 rng(4711);
  for (int round = 0; round < 300; ++round) {
    const int n = 3 + round % 11;
    std::vector<TExact> amounts;
    for (int j = 0; j < n; ++j) amounts.push_back(RandomAmount(rng, amounts));

    // Starting at 0 keeps the scale from going negative when every exponent is positive.
    int decimals = 0;
    for (const auto& a : amounts) decimals = std::max(decimals, -a.Exponent);
    std::vector<TBigInt> values;
    for (const auto& a : amounts) values.push_back(Scaled(a, decimals));

    // The target: a subset's exact sum, zero, or one amount.
    TBigInt target = 0;
    std::u16string targetText = u"0";
    if (const auto mode = rng() % 4; mode < 2) {
      for (int j = 0; j < n; ++j)
        if (rng() % 2) target += values[static_cast<size_t>(j)];
      // The scaled integer is written back with the common exponent: -1234 at 2 decimals becomes
      // -1234E-2.
      targetText = Utf16((target < 0 ? "-" : "") + TBigInt{abs(target)}.str() + "E-" +
                         std::to_string(decimals));
    } else if (mode == 2) {
      const size_t j = rng() % amounts.size();
      target = values[j];
      // The form is drawn again here, so the target may be written differently from the same
      // amount in the list.
      targetText = TextOf(amounts[j], rng);
    }

    std::vector<TBigInt> sums(size_t{1} << n, 0);
    std::vector<uint32_t> expected;
    for (uint32_t mask = 1; mask < sums.size(); ++mask) {
      // Clearing the lowest set bit gives a smaller mask whose sum is already known, so each mask
      // costs one addition: sums[12] = sums[8] + values[2].
      sums[mask] = sums[mask & (mask - 1)] + values[static_cast<size_t>(__builtin_ctz(mask))];
      if (sums[mask] == target) expected.push_back(mask);
    }

    TLettrage engine;
    std::string listed;
    for (const auto& a : amounts) {
      const std::u16string text = TextOf(a, rng);
      listed += " " + ToUtf8(text);
      // A refused amount would shift the later positions away from the bits of the expected masks,
      // so the test stops here.
      ASSERT_GE(engine.Add(text), 0) << ToUtf8(text);
    }
    engine.SetTarget(targetText);
    engine.Start();

    std::vector<uint32_t> got;
    for (size_t i = 0; i < engine.Resultat().size(); ++i) {
      const auto positions = engine.MatchPositions(i);
      // Notice lines, such as the one for a zero target, carry no positions and are not matches.
      if (!positions) continue;
      uint32_t mask = 0;
      for (int p : *positions) mask |= uint32_t{1} << p;
      got.push_back(mask);
    }
    // Compares the order too: the engine must list its matches by ascending mask, without gaps or
    // repeats.
    EXPECT_EQ(got, expected) << "round " << round << ":" << listed << " -> " << ToUtf8(targetText);
    EXPECT_EQ(engine.Soluce(), static_cast<int32_t>(expected.size()));
  }
}

}  // namespace
}  // namespace tallivo
