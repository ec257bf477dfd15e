// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a long-list search is asked and what it returns. Plain data; the
// search itself is TLongSearch (LongSearch.h).

#include <boost/multiprecision/cpp_int.hpp>
#include <chrono>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tallivo {

// A search that cannot be made: a value with no exact form, or a list no
// method can search within the memory allowed. what() is a French sentence
// in UTF-8, ready to show.
class ELongSearchRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A search refused because of one value: Position() is its 0-based position
// in the amounts, or TargetPosition for the target, TolerancePosition for the
// tolerance. what() names the value
// and says what is wrong with it, without its line, which the caller knows.
class EAmountRefused : public ELongSearchRefused {
 public:
  static constexpr std::size_t TargetPosition = static_cast<std::size_t>(-1);
  static constexpr std::size_t TolerancePosition = static_cast<std::size_t>(-2);

  EAmountRefused(const std::string& Message, std::size_t Position)
      : ELongSearchRefused(Message), FPosition(Position) {}
  std::size_t Position() const { return FPosition; }

 private:
  std::size_t FPosition;
};

enum class TLongSearchMethod {
  Auto,             // the cheapest that fits, by estimated cost
  Enumeration,      // every combination, for short lists
  ReachableSums,    // counts over the window of sums that can still reach the target
  MeetInTheMiddle,  // two halves' sums, generated in sorted order
};

// The order of the listed combinations. Size: fewest amounts first, then by
// positions in lexicographic order. Positions: by positions in lexicographic
// order alone (a combination comes before the longer ones it begins).
enum class TMatchOrder { Size, Positions };

struct TLongSearchOptions {
  // At most this many combinations are listed for each sum (the count is
  // always exact).
  std::size_t Limit = 1000;
  // At most this many amounts in a combination; none: no bound. Values below 1
  // leave nothing to find.
  std::optional<int> MaxSize;
  // When nothing matches, also find the nearest reachable sums below and above
  // the target.
  bool Nearest = false;
  // Also within this of the target (an exact decimal text like the target,
  // at least 0): the near combinations, counted apart and listed after the
  // exact ones. None: the exact search alone.
  std::optional<std::string> Tolerance;
  // Auto in normal use; the tests force each method in turn.
  TLongSearchMethod Method = TLongSearchMethod::Auto;
  // How long the search may try to list the first Limit combinations in size
  // order before it lists them by positions instead.
  std::chrono::milliseconds SizeOrderBudget{1000};
};

// 0-based positions into the amount list, increasing.
using TCombination = std::vector<int>;

// The combinations that make one sum.
struct TSumMatches {
  // The sum, exact: "-" when negative, ".", at least two decimals ("145.80").
  std::string Sum;
  // Sum minus the target, written the same way ("-0.08", "0.00").
  std::string Difference;
  // Every non-empty combination of at most MaxSize amounts that makes Sum.
  boost::multiprecision::cpp_int Count;
  // The first Limit of them in Order.
  std::vector<TCombination> Matches;
  TMatchOrder Order = TMatchOrder::Size;

  bool Truncated() const { return Count > Matches.size(); }
};

// A combination whose sum lies within the tolerance of the target but not on
// it.
struct TNearMatch {
  TCombination Combination;
  // Its sum and the sum minus the target, written as TSumMatches writes them.
  std::string Sum;
  std::string Difference;
};

struct TLongSearchResult {
  // Sum is the target.
  TSumMatches Exact;
  // Whether the nearest sums were looked for: Options.Nearest and no match.
  bool NearestSearched = false;
  // The largest reachable sum below the target and the smallest above it;
  // nullopt when no non-empty combination reaches that side (or not searched).
  std::optional<TSumMatches> Below;
  std::optional<TSumMatches> Above;
  // Whether the near combinations were looked for: Options.Tolerance given.
  bool NearSearched = false;
  // Every non-empty combination of at most MaxSize amounts within the
  // tolerance of the target but not on it.
  boost::multiprecision::cpp_int NearCount;
  // The first of them, so that Exact.Matches and Near together hold at most
  // Options.Limit: by growing distance to the target, then in NearOrder (a
  // distance below and above the target taken together).
  std::vector<TNearMatch> Near;
  TMatchOrder NearOrder = TMatchOrder::Size;
  // The method that ran.
  TLongSearchMethod Method = TLongSearchMethod::Auto;
  // The run ended on a stop request; the other fields are then incomplete.
  bool Stopped = false;
};

}  // namespace tallivo
