// SPDX-License-Identifier: GPL-3.0-or-later
// Small lists with known answers, each searched by every method: what counts
// as a combination, exact decimal sums, sums the common divisor cannot reach,
// and the nearest sums.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "search/LongSearch.h"

namespace tallivo {
namespace {

struct TSide {
  std::string Sum;
  std::string Difference;
  int Count;
  std::vector<TCombination> Matches;
};

struct TCase {
  const char* Name;
  std::vector<std::string> Amounts;
  std::string Target;
  std::optional<int> MaxSize;
  std::string Sum;  // the target as the result writes it
  int Count;
  std::vector<TCombination> Matches;
  std::optional<TSide> Below, Above;  // searched when Count is 0
};

class LongSearchCases : public ::testing::TestWithParam<TCase> {};

void ExpectSide(const std::optional<TSumMatches>& Got, const std::optional<TSide>& Want) {
  ASSERT_EQ(Got.has_value(), Want.has_value());
  if (!Want) return;
  EXPECT_EQ(Got->Sum, Want->Sum);
  EXPECT_EQ(Got->Difference, Want->Difference);
  EXPECT_EQ(Got->Count, Want->Count);
  EXPECT_EQ(Got->Matches, Want->Matches);
}

TEST_P(LongSearchCases, EveryMethodFindsTheSame) {
  const TCase& c = GetParam();
  for (auto method : {TLongSearchMethod::Enumeration, TLongSearchMethod::ReachableSums,
                      TLongSearchMethod::MeetInTheMiddle}) {
    SCOPED_TRACE(static_cast<int>(method));
    TLongSearchOptions options;
    options.Method = method;
    options.Nearest = true;
    options.MaxSize = c.MaxSize;
    TLongSearch search(c.Amounts, c.Target, options);
    const TLongSearchResult result = search.Run();
    EXPECT_EQ(result.Exact.Sum, c.Sum);
    EXPECT_EQ(result.Exact.Difference, search.Exact().Text(0));
    EXPECT_EQ(result.Exact.Count, c.Count);
    EXPECT_EQ(result.Exact.Matches, c.Matches);
    EXPECT_FALSE(result.Exact.Truncated());
    EXPECT_EQ(result.NearestSearched, c.Count == 0);
    ExpectSide(result.Below, c.Below);
    ExpectSide(result.Above, c.Above);
  }
}

const TCase Cases[] = {
    // Equal amounts at different positions are different combinations.
    {"equal_amounts", {"5", "5", "10"}, "10", {}, "10.00", 2, {{2}, {0, 1}}, {}, {}},
    // The empty combination sums to zero but never counts.
    {"zero_target", {"5", "-5", "3"}, "0", {}, "0.00", 1, {{0, 1}}, {}, {}},
    {"zeros", {"0", "0"}, "0", {}, "0.00", 3, {{0}, {1}, {0, 1}}, {}, {}},
    // Decimal sums are exact, where 32-bit floats would miss them.
    {"exact_decimals", {"1.10", "2.20", "5"}, "3.30", {}, "3.30", 1, {{0, 1}}, {}, {}},
    {"three_decimals", {"0.125", "0.375", "-0.5"}, "0", {}, "0.000", 1, {{0, 1, 2}}, {}, {}},
    // Whole amounts cannot make a sum with cents: the nearest whole sums.
    {"unreachable_cents",
     {"10", "20", "35"},
     "30.50",
     {},
     "30.50",
     0,
     {},
     TSide{"30.00", "-0.50", 1, {{0, 1}}},
     TSide{"35.00", "4.50", 1, {{2}}}},
    // No amount: nothing is reachable on either side.
    {"empty_list", {}, "12", {}, "12.00", 0, {}, {}, {}},
    {"only_above", {"5"}, "-1", {}, "-1.00", 0, {}, {}, TSide{"5.00", "6.00", 1, {{0}}}},
    // Zero is reachable only by the empty combination here.
    {"zero_not_reachable",
     {"4", "-3"},
     "0.5",
     {},
     "0.50",
     0,
     {},
     TSide{"-3.00", "-3.50", 1, {{1}}},
     TSide{"1.00", "0.50", 1, {{0, 1}}}},
    // The largest size bounds the matches and the nearest sums alike.
    {"max_size", {"1", "2", "3", "4"}, "6", 2, "6.00", 1, {{1, 3}}, {}, {}},
    {"max_size_nearest",
     {"1", "2", "3", "4"},
     "10",
     2,
     "10.00",
     0,
     {},
     TSide{"7.00", "-3.00", 1, {{2, 3}}},
     {}},
    {"max_size_zero", {"1", "2"}, "1", 0, "1.00", 0, {}, {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Known, LongSearchCases, ::testing::ValuesIn(Cases),
                         [](const auto& p) { return std::string(p.param.Name); });

}  // namespace
}  // namespace tallivo
