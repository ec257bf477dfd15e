// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The long-list search done the obvious way, for the tests: every one of the
// 2^N combinations summed in 128-bit integers from the decimal texts.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "search/CombinationMask.h"

namespace tallivo::reference {

struct TNaiveResult {
  uint64_t Count = 0;
  std::vector<TMask> All;  // every match, in size order
  std::optional<__int128> Below, Above;
};

// Cents as a decimal text with two decimals ("-12.05").
inline std::string Cents(int64_t Units) {
  const int64_t a = Units < 0 ? -Units : Units;
  std::string s =
      std::to_string(a / 100) + "." + (a % 100 < 10 ? "0" : "") + std::to_string(a % 100);
  return Units < 0 ? "-" + s : s;
}

// A decimal text ("-12.5") in units of 10^-Scale; decimals past Scale must be zeros.
inline __int128 Scaled(const std::string& Text, int Scale) {
  __int128 value = 0;
  int decimals = -1;
  for (char c : Text) {
    if (c == '.') {
      decimals = 0;
      continue;
    }
    if (c == '-') continue;
    value = value * 10 + (c - '0');
    if (decimals >= 0) ++decimals;
  }
  for (int d = std::max(decimals, 0); d < Scale; ++d) value *= 10;
  for (int d = decimals; d > Scale; --d) value /= 10;  // trailing zeros past Scale
  return Text.front() == '-' ? -value : value;
}

inline TNaiveResult NaiveSearch(const std::vector<std::string>& Amounts, const std::string& Target,
                                int Scale, int MaxSize) {
  const size_t n = Amounts.size();
  std::vector<__int128> v;
  for (const auto& a : Amounts) v.push_back(Scaled(a, Scale));
  const __int128 target = Scaled(Target, Scale);
  TNaiveResult out;
  for (uint64_t mask = 1; mask < (uint64_t{1} << n); ++mask) {
    if (__builtin_popcountll(mask) > MaxSize) continue;
    __int128 sum = 0;
    for (size_t j = 0; j < n; ++j)
      if ((mask >> j) & 1) sum += v[j];
    if (sum == target) {
      ++out.Count;
      out.All.push_back(mask);
    } else if (sum < target && (!out.Below || sum > *out.Below)) {
      out.Below = sum;
    } else if (sum > target && (!out.Above || sum < *out.Above)) {
      out.Above = sum;
    }
  }
  std::sort(out.All.begin(), out.All.end(), SizeOrderLess);
  return out;
}

// Every combination within Tolerance of Target, in the order the search lists
// them: the exact ones in size order, then the others by distance to the
// target, then in size order. Gap: the sum minus the target.
struct TNaiveNear {
  uint64_t ExactCount = 0, NearCount = 0;
  std::vector<TMask> Listed;
  std::vector<__int128> Gaps;
};

inline TNaiveNear NaiveNearSearch(const std::vector<std::string>& Amounts,
                                  const std::string& Target, const std::string& Tolerance,
                                  int Scale, int MaxSize) {
  const size_t n = Amounts.size();
  std::vector<__int128> v;
  for (const auto& a : Amounts) v.push_back(Scaled(a, Scale));
  const __int128 target = Scaled(Target, Scale);
  const __int128 tolerance = Scaled(Tolerance, Scale);
  std::vector<std::pair<__int128, TMask>> found;
  for (uint64_t mask = 1; mask < (uint64_t{1} << n); ++mask) {
    if (__builtin_popcountll(mask) > MaxSize) continue;
    __int128 sum = 0;
    for (size_t j = 0; j < n; ++j)
      if ((mask >> j) & 1) sum += v[j];
    const __int128 gap = sum - target;
    if (gap > tolerance || -gap > tolerance) continue;
    found.push_back({gap, mask});
  }
  const auto distance = [](__int128 Gap) { return Gap < 0 ? -Gap : Gap; };
  std::sort(found.begin(), found.end(), [&](const auto& A, const auto& B) {
    if (distance(A.first) != distance(B.first)) return distance(A.first) < distance(B.first);
    return SizeOrderLess(A.second, B.second);
  });
  TNaiveNear out;
  for (const auto& [gap, mask] : found) {
    ++(gap == 0 ? out.ExactCount : out.NearCount);
    out.Listed.push_back(mask);
    out.Gaps.push_back(gap);
  }
  return out;
}

}  // namespace tallivo::reference
