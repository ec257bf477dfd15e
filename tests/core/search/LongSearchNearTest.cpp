// SPDX-License-Identifier: GPL-3.0-or-later
// The long-list search with a tolerance: every method against the naive
// search on lists short enough for it (counts, the exact matches first, then
// by distance, each listed with its gap), and the tolerance's own errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "LongSearchReference.h"
#include "search/LongSearch.h"

namespace tallivo {
namespace {

using reference::Cents;

struct TNearCase {
  const char* Name;
  std::vector<std::string> Amounts;
  std::string Target;
  std::string Tolerance;
  int Scale;    // the common scale of the texts
  int MaxSize;  // 0: none
  size_t Limit;
};

std::vector<std::string> Repeated(std::vector<std::pair<std::string, int>> Runs) {
  std::vector<std::string> out;
  for (const auto& [text, times] : Runs) out.insert(out.end(), static_cast<size_t>(times), text);
  return out;
}

// N amounts in cents within [-Range, Range] (or [1, Range]), drawn from a pool
// of Pool values when Pool > 0 so that sums repeat.
std::vector<std::string> Drawn(int N, int64_t Range, bool Negatives, int Pool, unsigned Seed) {
  std::mt19937_64 rng(Seed);
  std::uniform_int_distribution<int64_t> value(Negatives ? -Range : 1, Range);
  std::vector<int64_t> pool;
  for (int i = 0; i < (Pool > 0 ? Pool : N); ++i) pool.push_back(value(rng));
  std::vector<std::string> out;
  for (int i = 0; i < N; ++i)
    out.push_back(Cents(Pool > 0 ? pool[rng() % pool.size()] : pool[static_cast<size_t>(i)]));
  return out;
}

const TNearCase NearCases[] = {
    // Gaps of -1, +1 and -2, +2 around 5: a cut inside a distance takes the
    // fewest amounts first from both sides together.
    {"both_sides_cut_inside_a_distance", {"1", "3", "2", "4"}, "5", "2", 0, 0, 4},
    {"both_sides_all_listed", {"1", "3", "2", "4"}, "5", "2", 0, 0, 1000},
    // Whole euros around a target in cents: no sum is on the target, the
    // nearest lie half a euro off on either side.
    {"whole_amounts_target_between", {"10", "20", "30", "45", "7", "13"}, "52.50", "5", 2, 0, 1000},
    {"tolerance_zero", {"10", "20", "30", "40", "50"}, "60", "0", 0, 0, 1000},
    // A tolerance finer than the amounts sets the scale.
    {"tolerance_finer_than_amounts", {"1.00", "2.01", "2.99", "0.99"}, "3.00", "0.015", 3, 0, 1000},
    // Target 0: the empty combination is neither exact nor near.
    {"zero_target_with_negatives", {"-5", "5", "3", "-3", "1", "-1"}, "0", "1", 0, 0, 1000},
    {"max_size_two", {"1", "2", "3", "4", "5", "6", "7"}, "9", "2", 0, 2, 1000},
    // The exact matches fill the limit: nothing near is listed, all are counted.
    {"exact_fill_the_limit", {"1", "1", "1", "1"}, "2", "1", 0, 0, 3},
    {"limit_zero", {"1", "2", "3"}, "3", "1", 0, 0, 0},
    {"tolerance_wider_than_every_sum", {"1", "2", "-4"}, "0", "100", 0, 0, 1000},
    {"random_twelve_positive", Drawn(12, 5000, false, 0, 41), "120.00", "5.00", 2, 0, 1000},
    {"random_fourteen_mixed_cut", Drawn(14, 3000, true, 0, 42), "10.00", "3.00", 2, 0, 60},
    {"random_fourteen_duplicates", Drawn(14, 900, true, 5, 43), "7.77", "4.00", 2, 0, 300},
    {"random_thirteen_max_size", Drawn(13, 4000, false, 0, 44), "75.00", "6.00", 2, 4, 200},
    // Very many combinations at the distance that fills the limit: those
    // before it listed whole, its own sums searched one by one.
    {"dense_limit_filled_by_crowded_distance", Repeated({{"0", 14}, {"1", 6}}), "5.6", "1", 1, 0,
     20000},
    {"dense_crowded_first_distance", Repeated({{"0", 17}, {"1", 3}}), "0.5", "0.5", 1, 0, 700},
};

const TLongSearchMethod Methods[] = {TLongSearchMethod::Enumeration,
                                     TLongSearchMethod::ReachableSums,
                                     TLongSearchMethod::MeetInTheMiddle};

const char* MethodName(TLongSearchMethod Method) {
  switch (Method) {
    case TLongSearchMethod::Enumeration:
      return "enumeration";
    case TLongSearchMethod::ReachableSums:
      return "reachable_sums";
    case TLongSearchMethod::MeetInTheMiddle:
      return "meet_in_the_middle";
    default:
      return "auto";
  }
}

class NearMatches : public ::testing::TestWithParam<std::tuple<TNearCase, TLongSearchMethod>> {};

// Exact count, near count, the listed combinations in order and each one's
// sum and gap, as the naive search finds them.
TEST_P(NearMatches, AsTheNaiveSearch) {
  const auto& [c, method] = GetParam();
  const int n = static_cast<int>(c.Amounts.size());
  const int maxSize = c.MaxSize > 0 ? c.MaxSize : n;
  const reference::TNaiveNear naive =
      reference::NaiveNearSearch(c.Amounts, c.Target, c.Tolerance, c.Scale, maxSize);

  TLongSearchOptions options;
  options.Method = method;
  options.Limit = c.Limit;
  options.Tolerance = c.Tolerance;
  options.SizeOrderBudget = std::chrono::hours(1);
  if (c.MaxSize > 0) options.MaxSize = c.MaxSize;
  const TLongSearchResult result = TLongSearch(c.Amounts, c.Target, options).Run();
  ASSERT_EQ(result.Method, method);
  ASSERT_FALSE(result.Stopped);
  ASSERT_TRUE(result.NearSearched);

  EXPECT_EQ(result.Exact.Count, naive.ExactCount);
  EXPECT_EQ(result.NearCount, naive.NearCount);
  EXPECT_EQ(result.NearOrder, TMatchOrder::Size);
  const size_t expected = std::min(c.Limit, naive.Listed.size());
  ASSERT_EQ(result.Exact.Matches.size() + result.Near.size(), expected);
  size_t i = 0;
  for (const TCombination& m : result.Exact.Matches) {
    EXPECT_EQ(m, MaskPositions(naive.Listed[i])) << "match " << i;
    EXPECT_EQ(naive.Gaps[i], 0) << "match " << i;
    ++i;
  }
  for (const TNearMatch& m : result.Near) {
    EXPECT_EQ(m.Combination, MaskPositions(naive.Listed[i])) << "match " << i;
    EXPECT_TRUE(reference::Scaled(m.Difference, c.Scale) == naive.Gaps[i])
        << "match " << i << ": " << m.Difference;
    EXPECT_TRUE(reference::Scaled(m.Sum, c.Scale) ==
                reference::Scaled(c.Target, c.Scale) + naive.Gaps[i])
        << "match " << i << ": " << m.Sum;
    EXPECT_NE(naive.Gaps[i], 0) << "match " << i;
    ++i;
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, NearMatches,
                         ::testing::Combine(::testing::ValuesIn(NearCases),
                                            ::testing::ValuesIn(Methods)),
                         [](const auto& p) {
                           return std::string(std::get<0>(p.param).Name) + "_" +
                                  MethodName(std::get<1>(p.param));
                         });

// The same list searched with and without a tolerance of zero: the exact
// part is the same, and nothing near is searched without one.
TEST(NearMatchesTolerance, LeavesTheExactSearchAlone) {
  const std::vector<std::string> amounts = Drawn(40, 20000, true, 0, 51);
  TLongSearchOptions plain;
  plain.Limit = 50;
  TLongSearchOptions near = plain;
  near.Tolerance = "2.50";
  const TLongSearchResult a = TLongSearch(amounts, "150.00", plain).Run();
  const TLongSearchResult b = TLongSearch(amounts, "150.00", near).Run();
  EXPECT_FALSE(a.NearSearched);
  EXPECT_EQ(a.NearCount, 0);
  EXPECT_TRUE(a.Near.empty());
  EXPECT_TRUE(b.NearSearched);
  EXPECT_EQ(a.Exact.Count, b.Exact.Count);
  EXPECT_EQ(a.Exact.Matches, b.Exact.Matches);
  EXPECT_EQ(a.Exact.Sum, b.Exact.Sum);
}

// On forty amounts, too many for the naive search: both long-list methods
// give the same counts and the same listing.
TEST(NearMatchesTolerance, LongListMethodsAgree) {
  const std::vector<std::string> amounts = Drawn(40, 30000, false, 0, 52);
  TLongSearchResult results[2];
  const TLongSearchMethod methods[2] = {TLongSearchMethod::ReachableSums,
                                        TLongSearchMethod::MeetInTheMiddle};
  for (int m = 0; m < 2; ++m) {
    TLongSearchOptions options;
    options.Method = methods[m];
    options.Limit = 500;
    options.MaxSize = 6;
    options.Tolerance = "1.00";
    options.SizeOrderBudget = std::chrono::hours(1);
    results[m] = TLongSearch(amounts, "1234.56", options).Run();
    ASSERT_EQ(results[m].Method, methods[m]);
  }
  EXPECT_EQ(results[0].Exact.Count, results[1].Exact.Count);
  EXPECT_EQ(results[0].Exact.Matches, results[1].Exact.Matches);
  EXPECT_EQ(results[0].NearCount, results[1].NearCount);
  EXPECT_GT(results[0].NearCount, 0);
  ASSERT_EQ(results[0].Near.size(), results[1].Near.size());
  for (size_t i = 0; i < results[0].Near.size(); ++i) {
    EXPECT_EQ(results[0].Near[i].Combination, results[1].Near[i].Combination) << i;
    EXPECT_EQ(results[0].Near[i].Difference, results[1].Near[i].Difference) << i;
  }
}

struct TBadTolerance {
  const char* Name;
  std::string Tolerance;
  std::string Message;
};

class NearToleranceRefused : public ::testing::TestWithParam<TBadTolerance> {};

TEST_P(NearToleranceRefused, SaysWhy) {
  const TBadTolerance& c = GetParam();
  TLongSearchOptions options;
  options.Tolerance = c.Tolerance;
  try {
    TLongSearch search({"1", "2", "3"}, "3", options);
    FAIL() << "accepted " << c.Tolerance;
  } catch (const ELongSearchRefused& e) {
    EXPECT_EQ(std::string(e.what()), c.Message);
  }
}

const TBadTolerance BadTolerances[] = {
    {"negative", "-0.01", "L'écart toléré « -0.01 » ne peut pas être négatif."},
    {"not_an_amount", "1,5", "« 1,5 » n'est pas un montant."},
};

INSTANTIATE_TEST_SUITE_P(Tolerances, NearToleranceRefused, ::testing::ValuesIn(BadTolerances),
                         [](const auto& p) { return std::string(p.param.Name); });

}  // namespace
}  // namespace tallivo
