// SPDX-License-Identifier: GPL-3.0-or-later
// The long-list search's methods against each other on lists too long for a
// naive check, and the order of the listing when the size order is searched
// for directly or given up.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "LongSearchReference.h"
#include "search/LongSearch.h"
#include "search/MeetInTheMiddle.h"
#include "search/ReachableSums.h"

namespace tallivo {
namespace {

using reference::Cents;

struct TPairCase {
  const char* Name;
  int Amounts;
  int64_t Range;  // cents, in [-Range, Range] or [1, Range]
  bool Negatives;
  int Pool;        // > 0: drawn from this many values
  int TargetFrom;  // sum of this many amounts; 0: target 0; -1: random
  int MaxSize;     // 0: none
  size_t Limit;
  unsigned Seed;
};

void ExpectSame(const TSumMatches& A, const TSumMatches& B) {
  EXPECT_EQ(A.Sum, B.Sum);
  EXPECT_EQ(A.Count, B.Count) << A.Sum;
  EXPECT_EQ(A.Order, B.Order) << A.Sum;
  EXPECT_EQ(A.Matches, B.Matches) << A.Sum;
}

class LongSearchMethodsAgree : public ::testing::TestWithParam<TPairCase> {};

// Reachable sums and meet-in-the-middle: the same count, matches in the same
// order, the same nearest sums.
TEST_P(LongSearchMethodsAgree, OnCountMatchesAndNearestSums) {
  const TPairCase& c = GetParam();
  std::mt19937_64 rng(c.Seed);
  std::uniform_int_distribution<int64_t> value(c.Negatives ? -c.Range : 1, c.Range);
  std::vector<int64_t> pool;
  for (int i = 0; i < (c.Pool > 0 ? c.Pool : c.Amounts); ++i) pool.push_back(value(rng));
  std::vector<int64_t> units;
  for (int i = 0; i < c.Amounts; ++i)
    units.push_back(c.Pool > 0 ? pool[rng() % pool.size()] : pool[static_cast<size_t>(i)]);
  int64_t target = 0;
  if (c.TargetFrom > 0) {
    std::vector<int64_t> shuffled = units;
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    for (int i = 0; i < c.TargetFrom; ++i) target += shuffled[static_cast<size_t>(i)];
  } else if (c.TargetFrom < 0) {
    target = std::uniform_int_distribution<int64_t>(-c.Range, c.Range * 4)(rng) | 1;
  }
  std::vector<std::string> amounts;
  for (int64_t u : units) amounts.push_back(Cents(u));

  TLongSearchResult results[2];
  const TLongSearchMethod methods[2] = {TLongSearchMethod::ReachableSums,
                                        TLongSearchMethod::MeetInTheMiddle};
  for (int m = 0; m < 2; ++m) {
    TLongSearchOptions options;
    options.Method = methods[m];
    options.Nearest = true;
    options.Limit = c.Limit;
    options.SizeOrderBudget = std::chrono::hours(1);
    if (c.MaxSize > 0) options.MaxSize = c.MaxSize;
    results[m] = TLongSearch(amounts, Cents(target), options).Run();
    ASSERT_EQ(results[m].Method, methods[m]);
  }
  ExpectSame(results[0].Exact, results[1].Exact);
  EXPECT_EQ(results[0].Exact.Order, TMatchOrder::Size);
  ASSERT_EQ(results[0].NearestSearched, results[1].NearestSearched);
  ASSERT_EQ(results[0].Below.has_value(), results[1].Below.has_value());
  ASSERT_EQ(results[0].Above.has_value(), results[1].Above.has_value());
  if (results[0].Below) ExpectSame(*results[0].Below, *results[1].Below);
  if (results[0].Above) ExpectSame(*results[0].Above, *results[1].Above);
  // Some cases must exercise each branch.
  if (c.TargetFrom > 0) {
    EXPECT_GT(results[0].Exact.Count, 0);
  }
}

const TPairCase PairCases[] = {
    // name, N, range, negatives, pool, target from, max size, limit, seed
    {"forty_positive", 40, 50000, false, 0, 6, 0, 1000, 21},
    {"forty_mixed_cut", 40, 20000, true, 0, 9, 0, 40, 22},
    {"thirty_six_duplicates_dense", 36, 3000, true, 7, 8, 0, 100, 23},
    {"forty_zero_target", 40, 2000, true, 0, 0, 0, 200, 24},
    {"thirty_two_no_match", 32, 90000, false, 0, -1, 0, 1000, 25},
    {"thirty_eight_mixed_no_match", 38, 70000, true, 0, -1, 0, 30, 26},
    {"forty_max_size_five", 40, 30000, false, 0, 5, 5, 1000, 27},
    {"thirty_four_max_size_no_match", 34, 10000, true, 0, -1, 3, 1000, 28},
};

INSTANTIATE_TEST_SUITE_P(Random, LongSearchMethodsAgree, ::testing::ValuesIn(PairCases),
                         [](const auto& p) { return std::string(p.param.Name); });

// The listing paths that only dense lists reach, on a list short enough for
// the naive search: values -1, 0 and 1, target 1.
class ListingOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::mt19937 rng(31);
    for (int i = 0; i < 20; ++i) {
      const int v = static_cast<int>(rng() % 3) - 1;
      values_.push_back(v);
      texts_.push_back(std::to_string(v));
    }
    naive_ = reference::NaiveSearch(texts_, "1", 0, 20);
    ASSERT_GT(naive_.Count, 1000u);
  }

  // The first Limit matches of the naive search in size or position order.
  std::vector<TMask> Expected(bool BySize, size_t Limit) const {
    std::vector<TMask> all = naive_.All;
    if (!BySize) std::sort(all.begin(), all.end(), PositionOrderLess);
    all.resize(std::min(all.size(), Limit));
    return all;
  }

  TSearchSetup Setup(std::chrono::milliseconds Budget) const {
    TSearchSetup setup;
    setup.Values = values_;
    setup.MaxSize = 20;
    setup.SizeOrderBudget = Budget;
    setup.MemoryBudget = TLongSearch::MemoryBudget;
    setup.SortAllUpTo = 0;
    setup.WalkAllUpTo = 0;
    return setup;
  }

  std::vector<int64_t> values_;
  std::vector<std::string> texts_;
  reference::TNaiveResult naive_;
  std::atomic<bool> stop_{false};
  TSearchClock::TProgress progress_;
  TSearchClock clock_{progress_, stop_, {}};
};

// A budget that cannot run out gives the size order; one already spent, the
// position order. Both methods, searching directly rather than sorting all.
TEST_F(ListingOrder, SizeOrderOrPositionsWhenTheBudgetIsSpent) {
  for (bool bySize : {true, false}) {
    const auto budget =
        bySize ? std::chrono::milliseconds(std::chrono::hours(1)) : std::chrono::milliseconds(-1);
    TReachableSums reachable(Setup(budget), clock_);
    TMeetInTheMiddle halves(Setup(budget), clock_);
    for (TSubsetMethod* method :
         {static_cast<TSubsetMethod*>(&reachable), static_cast<TSubsetMethod*>(&halves)}) {
      const TSolved solved = method->Solve(1, 300);
      EXPECT_EQ(static_cast<uint64_t>(solved.Count), naive_.Count);
      EXPECT_EQ(solved.Order, bySize ? TMatchOrder::Size : TMatchOrder::Positions);
      EXPECT_TRUE(solved.Matches == Expected(bySize, 300)) << "size order " << bySize;
    }
  }
}

// Through the public class: the order is reported, and the count stays exact.
TEST_F(ListingOrder, ResultSaysWhichOrder) {
  std::vector<std::string> texts;
  for (int i = 0; i < 22; ++i) texts.push_back(std::to_string(i % 3 - 1));
  TLongSearchOptions options;
  options.Method = TLongSearchMethod::ReachableSums;
  options.Limit = 50;
  options.SizeOrderBudget = std::chrono::milliseconds(-1);
  const TLongSearchResult result = TLongSearch(texts, "0", options).Run();
  const auto naive = reference::NaiveSearch(texts, "0", 0, 22);
  ASSERT_GT(naive.Count, 100000u);  // past the sort-them-all path
  EXPECT_EQ(result.Exact.Order, TMatchOrder::Positions);
  EXPECT_EQ(result.Exact.Count, naive.Count);
  EXPECT_TRUE(result.Exact.Truncated());
  std::vector<TMask> all = naive.All;
  std::sort(all.begin(), all.end(), PositionOrderLess);
  ASSERT_EQ(result.Exact.Matches.size(), 50u);
  for (size_t i = 0; i < 50; ++i) EXPECT_EQ(result.Exact.Matches[i], MaskPositions(all[i]));
}

}  // namespace
}  // namespace tallivo
