// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The amounts and the target of a long-list search as integers at one common
// scale, so that every sum is exact.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallivo {

class TExactAmounts {
 public:
  // Every value's integer magnitude at the common scale, and the sum of all
  // of them with the target, stay at or below this, so that any subset sum
  // and the search windows around the target fit int64 with room to spare.
  static constexpr int64_t MaxTotal = int64_t{1} << 61;

  // Values are decimal texts: an optional "-", digits, optionally "." and
  // digits, at least one digit in all ("-1234.56", "12", "0.5"); trailing zeros
  // after the point do not count as decimals. The common scale is the largest
  // number of decimals among the amounts and the target.
  // Throws EAmountRefused (a French message naming the value at fault, its
  // position) when a text is not of that form ("« x » n'est pas un
  // montant."), when a value is too large by itself ("Le montant « x » est
  // trop grand : …"), or when a value with many decimals makes the others
  // too large at its scale: that value is the one named ("Le montant « x » a
  // trop de décimales : …"). Throws ELongSearchRefused when the values
  // together exceed MaxTotal.
  TExactAmounts(const std::vector<std::string>& Amounts, std::string_view Target);
  // The same with a tolerance around the target, of the same form, which
  // counts in the common scale and in MaxTotal like the target. Throws as
  // above (the tolerance's position TolerancePosition), and EAmountRefused
  // when the tolerance is negative.
  TExactAmounts(const std::vector<std::string>& Amounts, std::string_view Target,
                std::optional<std::string_view> Tolerance);

  int Scale() const { return FScale; }
  // Value * 10^Scale, exactly, in list order.
  const std::vector<int64_t>& Values() const { return FValues; }
  int64_t Target() const { return FTarget; }
  // Tolerance * 10^Scale; 0 when none was given.
  int64_t Tolerance() const { return FTolerance; }

  // Scaled / 10^Scale written with "-" when negative, "." and
  // max(Scale, 2) decimals: 14580 at scale 2 is "145.80". Never throws but
  // bad_alloc.
  std::string Text(int64_t Scaled) const;

 private:
  int FScale = 0;
  std::vector<int64_t> FValues;
  int64_t FTarget = 0;
  int64_t FTolerance = 0;
};

}  // namespace tallivo
