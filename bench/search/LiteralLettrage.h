// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The matching loop written the plain way: every mask sums its amounts in
// 32-bit floating point, in list order, and builds its description whether or
// not it matches. Kept as the yardstick for the engine's speed.

#include <cstdint>
#include <string>
#include <vector>

#include "amounts/AmountText.h"

namespace tallivo::reference {

struct TLiteralResult {
  std::vector<std::u16string> Lines;
  int32_t Soluce = 0;
};

inline TLiteralResult LiteralSearch(const std::vector<float>& Amounts, float Target,
                                    const TFormatSettings& Settings) {
  TLiteralResult result;
  const auto n = static_cast<int32_t>(Amounts.size());
  const int32_t count = int32_t{1} << n;
  for (int32_t mask = 1; mask <= count; ++mask) {
    float sum = 0.0f;
    std::u16string description;
    for (int32_t j = 0; j < n; ++j) {
      if ((mask & (int32_t{1} << j)) == 0) continue;
      sum += Amounts[static_cast<size_t>(j)];
      description += FloatToStrF(Amounts[static_cast<size_t>(j)], ffNumber, 8, 2, Settings);
      description += u" + ";
    }
    if (sum == Target && !description.empty()) {
      description.resize(description.size() - 3);
      result.Lines.push_back(description + u" = " + FloatToStrF(Target, ffNumber, 8, 2, Settings));
      ++result.Soluce;
    }
  }
  return result;
}

}  // namespace tallivo::reference
