// SPDX-License-Identifier: GPL-3.0-or-later
// The long-list search against a naive enumeration, its methods against each
// other, its listing order and limit, refusals, progress and stop.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "LongSearchReference.h"
#include "search/LongSearch.h"

namespace tallivo {
namespace {

using reference::NaiveSearch;
using reference::TNaiveResult;

// Builds random amount lists from seeded cases and runs the long-list search on them with each
// method, checking counts, listed matches and nearest sums against a naive search. Make turns a
// case into amounts and a target as decimal texts, Options turns the same case into search
// settings, and ExpectMatches compares the result for one sum. The naive results sit in a map
// shared by the methods of a case, so a given sum text is enumerated only once.
constexpr TLongSearchMethod Methods[] = {
    TLongSearchMethod::Enumeration, TLongSearchMethod::ReachableSums,
    TLongSearchMethod::MeetInTheMiddle, TLongSearchMethod::Auto};

const char* Name(TLongSearchMethod M) {
  switch (M) {
    case TLongSearchMethod::Enumeration:
      return "Enumeration";
    case TLongSearchMethod::ReachableSums:
      return "ReachableSums";
    case TLongSearchMethod::MeetInTheMiddle:
      return "MeetInTheMiddle";
    // A method added to the enum without a case here would show as Auto in the failure trace.
    default:
      return "Auto";
  }
}

// Units as a decimal text with Scale decimals: -1234 at 2 is "-12.34".
std::string Text(int64_t Units, int Scale) {
  std::string digits = std::to_string(Units < 0 ? -Units : Units);
  if (Scale > 0) {
    // Zeros are added until one digit stands before the point: 5 at scale 2 becomes "005", then
    // "0.05". The sign is left out until the end so that it doesn't count as a digit.
    if (digits.size() <= static_cast<size_t>(Scale))
      digits.insert(0, static_cast<size_t>(Scale) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<size_t>(Scale), ".");
  }
  return Units < 0 ? "-" + digits : digits;
}

// Stops at the shorter of Count and the list, so a limit of 0 gives an empty list.
std::vector<TCombination> Positions(const std::vector<TMask>& Masks, size_t Count) {
  std::vector<TCombination> out;
  for (size_t i = 0; i < Count && i < Masks.size(); ++i) out.push_back(MaskPositions(Masks[i]));
  return out;
}

// NaiveCases fills these fields by position, so a field moved or inserted here shifts the values
// of every row.
struct TRandomCase {
  const char* Name;
  int Amounts;
  int Scale;      // decimals written
  int64_t Range;  // values in [-Range, Range] units (or [1, Range] without negatives)
  bool Negatives;
  int Pool;        // > 0: values drawn from this many, for duplicates
  int TargetFrom;  // target: the sum of this many amounts, or 0 for the target 0, -1 for a
                   // random one (mostly unmatched)
  int MaxSize;     // 0: no bound
  // Cuts the listed matches only; the count is still compared in full.
  size_t Limit;
  unsigned Seed;
};

struct TList {
  std::vector<std::string> Amounts;
  std::string Target;
};

// One generator serves the draws in a fixed order, so an added or moved draw changes the lists
// that the existing seeds give.
TList Make(const TRandomCase& c) {
  std::mt19937_64 rng(c.Seed);
  std::uniform_int_distribution<int64_t> value(c.Negatives ? -c.Range : 1, c.Range);
  std::vector<int64_t> pool;
  for (int i = 0; i < (c.Pool > 0 ? c.Pool : c.Amounts); ++i) pool.push_back(value(rng));
  // With no amounts and no pool the upper bound wraps to the largest size_t, but pick is then not
  // drawn from.
  std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
  std::vector<int64_t> units;
  for (int i = 0; i < c.Amounts; ++i)
    units.push_back(c.Pool > 0 ? pool[pick(rng)] : pool[static_cast<size_t>(i)]);
  int64_t target = 0;
  if (c.TargetFrom > 0) {
    // Shuffling a copy keeps the order of the amounts, on which match positions depend. TargetFrom
    // must not exceed Amounts.
    std::vector<int64_t> shuffled = units;
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    for (int i = 0; i < c.TargetFrom; ++i) target += shuffled[static_cast<size_t>(i)];
  } else if (c.TargetFrom < 0) {
    target = std::uniform_int_distribution<int64_t>(-c.Range, c.Range * 3)(rng);
  }
  TList out;
  for (int64_t u : units) out.Amounts.push_back(Text(u, c.Scale));
  out.Target = Text(target, c.Scale);
  return out;
}

TLongSearchOptions Options(const TRandomCase& c, TLongSearchMethod Method) {
  TLongSearchOptions options;
  options.Limit = c.Limit;
  if (c.MaxSize > 0) options.MaxSize = c.MaxSize;
  options.Nearest = true;
  options.Method = Method;
  return options;
}

// The sum's count and first matches against the naive search for that sum.
void ExpectMatches(const TSumMatches& Got, const TList& List, const std::string& Sum,
                   const TRandomCase& c, std::map<std::string, TNaiveResult>& Known) {
  // Keyed by the sum's text: another spelling of the same value costs a second enumeration but
  // doesn't change the outcome.
  auto found = Known.find(Sum);
  if (found == Known.end())
    found = Known
                .emplace(Sum, NaiveSearch(List.Amounts, Sum, c.Scale,
                                          c.MaxSize > 0 ? c.MaxSize : c.Amounts))
                .first;
  const TNaiveResult& naive = found->second;
  EXPECT_EQ(Got.Count, naive.Count) << "sum " << Sum;
  EXPECT_EQ(Got.Order, TMatchOrder::Size);
  EXPECT_EQ(Got.Matches, Positions(naive.All, c.Limit)) << "sum " << Sum;
  // Exactly Limit matches is not truncated: with a limit of 25, 25 matches are complete and 26 are
  // cut.
  EXPECT_EQ(Got.Truncated(), naive.Count > c.Limit);
}

class LongSearchAgainstNaive : public ::testing::TestWithParam<TRandomCase> {};

// Every method, on lists short enough to try all 2^N combinations plainly.
TEST_P(LongSearchAgainstNaive, CountMatchesAndNearestSums) {
  const TRandomCase& c = GetParam();
  const TList list = Make(c);
  std::map<std::string, TNaiveResult> known;
  known.emplace(list.Target, NaiveSearch(list.Amounts, list.Target, c.Scale,
                                         c.MaxSize > 0 ? c.MaxSize : c.Amounts));
  // This reference stays valid while ExpectMatches adds sums, because inserting into a std::map
  // doesn't move its elements.
  const TNaiveResult& naive = known.at(list.Target);
  for (TLongSearchMethod method : Methods) {
    SCOPED_TRACE(Name(method));
    TLongSearch search(list.Amounts, list.Target, Options(c, method));
    const TLongSearchResult result = search.Run();
    ASSERT_FALSE(result.Stopped);
    // Auto may report the method it settled on, so only an explicit choice is checked.
    if (method != TLongSearchMethod::Auto) {
      EXPECT_EQ(result.Method, method);
    }
    EXPECT_EQ(reference::Scaled(result.Exact.Sum, c.Scale),
              reference::Scaled(list.Target, c.Scale));
    ExpectMatches(result.Exact, list, list.Target, c, known);
    EXPECT_EQ(result.NearestSearched, naive.Count == 0);
    if (naive.Count != 0) continue;
    // Must be ASSERT, since the naive optionals are dereferenced below.
    ASSERT_EQ(result.Below.has_value(), naive.Below.has_value());
    ASSERT_EQ(result.Above.has_value(), naive.Above.has_value());
    if (result.Below) {
      EXPECT_EQ(reference::Scaled(result.Below->Sum, c.Scale), *naive.Below);
      // The nearest sum found becomes a target for the naive search, which checks its count and
      // matches too.
      ExpectMatches(*result.Below, list, result.Below->Sum, c, known);
    }
    if (result.Above) {
      EXPECT_EQ(reference::Scaled(result.Above->Sum, c.Scale), *naive.Above);
      ExpectMatches(*result.Above, list, result.Above->Sum, c, known);
    }
  }
}

// N stays at 22 or less because the naive search grows as 2^N, about 4.2 million combinations at
// 22.
const TRandomCase NaiveCases[] = {
    // name, N, scale, range, negatives, pool, target from, max size, limit, seed
    {"cents_sum_of_five", 22, 2, 500000, false, 0, 5, 0, 1000, 1},
    {"mixed_signs_sum_of_four", 22, 2, 20000, true, 0, 4, 0, 1000, 2},
    {"duplicates_many_matches_cut", 20, 2, 300, true, 6, 5, 0, 25, 3},
    {"zero_target_mixed", 21, 1, 50, true, 0, 0, 0, 1000, 4},
    {"zero_target_duplicates_zeros", 16, 0, 2, true, 3, 0, 0, 50, 5},
    {"no_match_nearest", 18, 2, 100000, false, 0, -1, 0, 1000, 6},
    {"no_match_mixed_nearest", 19, 3, 90000, true, 0, -1, 0, 4, 7},
    {"max_size_three", 22, 2, 2000, false, 0, 3, 3, 1000, 8},
    {"max_size_two_no_match", 17, 2, 1000, true, 0, -1, 2, 1000, 9},
    {"max_size_four_duplicates", 20, 0, 20, true, 5, 6, 4, 30, 10},
    {"single_amount", 1, 2, 1000, true, 0, 1, 0, 1000, 11},
    {"no_amount", 0, 2, 1000, true, 0, -1, 0, 1000, 12},
    {"whole_units", 18, 0, 40, false, 0, 7, 0, 1000, 13},
    {"limit_zero", 15, 2, 50, true, 4, 3, 0, 0, 14},
};

INSTANTIATE_TEST_SUITE_P(Random, LongSearchAgainstNaive, ::testing::ValuesIn(NaiveCases),
                         [](const auto& p) { return std::string(p.param.Name); });

}  // namespace
}  // namespace tallivo
