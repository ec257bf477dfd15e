// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Meet-in-the-middle written the plain way: every sum of each half, sorted,
// then walked against each other. No window, no order of the matches beyond
// the walk's. The yardstick for the long-list search at 40 amounts.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace tallivo::reference {

struct TPlainHalvesResult {
  unsigned __int128 Count = 0;
  std::vector<std::pair<uint32_t, uint32_t>> Matches;  // (left mask, right mask)
};

inline std::vector<std::pair<int64_t, uint32_t>> AllHalfSums(const int64_t* Values, int Count) {
  std::vector<std::pair<int64_t, uint32_t>> out(size_t{1} << Count);
  for (uint32_t mask = 1; mask < out.size(); ++mask) {
    const int j = __builtin_ctz(mask);
    out[mask] = {out[mask & (mask - 1)].first + Values[j], mask};
  }
  std::sort(out.begin(), out.end());
  return out;
}

inline TPlainHalvesResult PlainMeetInTheMiddle(const std::vector<int64_t>& Values, int64_t Target,
                                               size_t Limit) {
  const int n = static_cast<int>(Values.size()), half = n / 2;
  const auto left = AllHalfSums(Values.data(), half);
  const auto right = AllHalfSums(Values.data() + half, n - half);
  TPlainHalvesResult out;
  size_t i = 0, j = right.size();
  while (i < left.size() && j > 0) {
    const int64_t s = left[i].first + right[j - 1].first;
    if (s < Target) {
      ++i;
    } else if (s > Target) {
      --j;
    } else {
      size_t i1 = i, j0 = j - 1;
      while (i1 < left.size() && left[i1].first == left[i].first) ++i1;
      while (j0 > 0 && right[j0 - 1].first == right[j - 1].first) --j0;
      for (size_t a = i; a < i1; ++a)
        for (size_t b = j0; b < j; ++b) {
          if ((left[a].second | right[b].second) == 0) continue;  // the empty combination
          ++out.Count;
          if (out.Matches.size() < Limit) out.Matches.emplace_back(left[a].second, right[b].second);
        }
      i = i1;
      j = j0;
    }
  }
  return out;
}

}  // namespace tallivo::reference
