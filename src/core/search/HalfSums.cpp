// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/HalfSums.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "search/SearchClock.h"
#include "search/SumWindows.h"

namespace tallivo {

// Lists the subset sums of up to 32 amounts, one sorted list per subset size with a parallel list
// of bit masks. Build adds one amount at a time by merging, and at each stage keeps only the sums
// inside the window TSumWindows gives; past Cap entries it empties everything and returns false.
// Least and Most read the ends of the lists Build left, while Estimate needs no Build and
// approximates how many sums of any size fall in a range.
bool THalfSums::Build(const std::vector<int64_t>& Values, int MaxSize, int64_t Lo, int64_t Hi,
                      std::size_t Cap, TSearchClock& Clock) {
  const int n = static_cast<int>(Values.size());
  const int sizes = std::min(MaxSize, n) + 1;
  FSums.assign(static_cast<size_t>(sizes), {});
  FMasks.assign(static_cast<size_t>(sizes), {});
  FEntries = 0;
  const TSumWindows windows(Values);
  if (windows.Useful(0, 0, Lo, Hi).Holds(0)) {
    FSums[0].push_back(0);
    FMasks[0].push_back(0);
    FEntries = 1;
  }
  std::vector<int64_t> sums;
  std::vector<uint32_t> masks;
  for (int j = 0; j < n; ++j) {
    const int64_t value = Values[static_cast<size_t>(j)];
    const uint32_t bit = uint32_t{1} << j;
    const TSumWindow w = windows.Useful(0, j + 1, Lo, Hi);
    // Size K: those of size K without amount J, merged with those of size
    // K - 1 with it; highest size first so that K - 1 is still the old one.
    for (int k = std::min(j + 1, sizes - 1); k >= 0; --k) {
      const auto& oldSums = FSums[static_cast<size_t>(k)];
      const auto& oldMasks = FMasks[static_cast<size_t>(k)];
      // Size 0 has no smaller size to extend, so it merges with these empty lists and is only
      // trimmed to the new window.
      static const std::vector<int64_t> none;
      static const std::vector<uint32_t> noMasks;
      const auto& addSums = k > 0 ? FSums[static_cast<size_t>(k - 1)] : none;
      const auto& addMasks = k > 0 ? FMasks[static_cast<size_t>(k - 1)] : noMasks;
      size_t a = static_cast<size_t>(std::lower_bound(oldSums.begin(), oldSums.end(), w.Lo) -
                                     oldSums.begin());
      // value is added to these sums during the merge, so the window's lower end is moved by it
      // here.
      size_t b = static_cast<size_t>(
          std::lower_bound(addSums.begin(), addSums.end(), w.Lo - value) - addSums.begin());
      sums.clear();
      masks.clear();
      while (true) {
        const bool takeOld = a < oldSums.size() && oldSums[a] <= w.Hi;
        const bool takeAdd = b < addSums.size() && addSums[b] + value <= w.Hi;
        if (!takeOld && !takeAdd) break;
        // Equal sums are both kept, the one without amount J first, as their masks differ. With 3
        // then 5, size 1 merges {3} and {0 + 5} into 3, 5 with masks 1, 2.
        if (takeOld && (!takeAdd || oldSums[a] <= addSums[b] + value)) {
          sums.push_back(oldSums[a]);
          masks.push_back(oldMasks[a++]);
        } else {
          sums.push_back(addSums[b] + value);
          masks.push_back(addMasks[b++] | bit);
        }
        if ((sums.size() & 0xFFFF) == 0) Clock.Step(0.0);
      }
      // Must come before the swap, while oldSums still refers to the replaced list.
      FEntries = FEntries - oldSums.size() + sums.size();
      if (FEntries > Cap) {
        FSums.clear();
        FMasks.clear();
        FEntries = 0;
        return false;
      }
      FSums[static_cast<size_t>(k)].swap(sums);
      FMasks[static_cast<size_t>(k)].swap(masks);
    }
    Clock.Step(static_cast<double>(j + 1) / n);
  }
  return true;
}

// Each list is sorted, so its front is its least sum. With no sum kept this returns the largest
// int64_t and Most the smallest, leaving Least above Most.
int64_t THalfSums::Least() const {
  int64_t least = std::numeric_limits<int64_t>::max();
  for (const auto& s : FSums)
    if (!s.empty()) least = std::min(least, s.front());
  return least;
}

int64_t THalfSums::Most() const {
  int64_t most = std::numeric_limits<int64_t>::min();
  for (const auto& s : FSums)
    if (!s.empty()) most = std::max(most, s.back());
  return most;
}

double THalfSums::Estimate(const std::vector<int64_t>& Values, int64_t Lo, int64_t Hi) {
  const TSumWindows windows(Values);
  const int n = static_cast<int>(Values.size());
  const int64_t least = windows.Least(0, n), most = windows.Most(0, n);
  Lo = std::max(Lo, least);
  Hi = std::min(Hi, most);
  if (Lo > Hi) return 0;
  // Sums fall in buckets of Width; each amount moves a count by its value in
  // buckets, rounded, so a sum's bucket may be off by up to n / 2.
  constexpr int64_t Buckets = 4096;
  // The + 1 keeps the width from being zero when the range is narrower than Buckets.
  const int64_t width = (most - least) / Buckets + 1;
  const auto size = static_cast<size_t>((most - least) / width + 1 + n);
  std::vector<double> count(size, 0.0), next;
  const auto origin = static_cast<int64_t>(n / 2);
  // The empty subset starts the count, shifted by n / 2 buckets so that sums rounded downwards
  // stay inside the array.
  count[static_cast<size_t>((0 - least) / width + origin)] = 1;
  for (int64_t v : Values) {
    const auto shift =
        static_cast<int64_t>(std::llround(static_cast<double>(v) / static_cast<double>(width)));
    // The copy stands for subsets without v, and the loop adds those with it. Reading from count
    // while writing to next uses v once at most.
    next = count;
    for (int64_t i = 0; i < static_cast<int64_t>(size); ++i) {
      const int64_t from = i - shift;
      if (from >= 0 && from < static_cast<int64_t>(size))
        next[static_cast<size_t>(i)] += count[static_cast<size_t>(from)];
    }
    count.swap(next);
  }
  double total = 0;
  // The range is widened by n / 2 buckets on both sides to take in sums that rounding moved, so
  // the result leans high.
  const int64_t first = std::max<int64_t>(0, (Lo - least) / width + origin - n / 2);
  const int64_t last =
      std::min<int64_t>(static_cast<int64_t>(size) - 1, (Hi - least) / width + origin + n / 2);
  for (int64_t i = first; i <= last; ++i) total += count[static_cast<size_t>(i)];
  return total;
}

}  // namespace tallivo
