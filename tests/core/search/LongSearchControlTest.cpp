// SPDX-License-Identifier: GPL-3.0-or-later
// The long-list search's refusals, its progress reports and its stop request.

#include <gtest/gtest.h>

#include <future>
#include <latch>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "search/LongSearch.h"

namespace tallivo {
namespace {

// 100 amounts of up to 5 000,00 and a target of five of them: a run long
// enough to report progress several times.
std::vector<std::string> HundredAmounts() {
  std::mt19937_64 rng(7);
  std::vector<std::string> out;
  for (int i = 0; i < 100; ++i) {
    const auto cents = static_cast<long long>(rng() % 500000 + 1);
    out.push_back(std::to_string(cents / 100) + "." + std::to_string(cents % 100 / 10) +
                  std::to_string(cents % 10));
  }
  return out;
}

struct TRefusal {
  const char* Name;
  std::vector<std::string> Amounts;
  std::string Target;
  TLongSearchMethod Method;
  std::string Message;  // what() begins with it
  std::size_t Limit = 1000;
  bool Nearest = false;
};

class LongSearchRefusals : public ::testing::TestWithParam<TRefusal> {};

TEST_P(LongSearchRefusals, SayWhy) {
  const TRefusal& c = GetParam();
  TLongSearchOptions options;
  options.Method = c.Method;
  options.Limit = c.Limit;
  options.Nearest = c.Nearest;
  try {
    TLongSearch(c.Amounts, c.Target, options).Run();
    FAIL() << "not refused";
  } catch (const ELongSearchRefused& e) {
    EXPECT_EQ(std::string(e.what()).substr(0, c.Message.size()), c.Message);
  }
}

std::vector<std::string> Repeat(const std::string& Text, int Count) {
  return std::vector<std::string>(static_cast<size_t>(Count), Text);
}

// 60 amounts with twelve significant digits and a target at half their
// total: neither the sums between nor the half-sums fit in memory.
std::vector<std::string> SpreadAmounts() {
  std::mt19937_64 rng(9);
  std::vector<std::string> out;
  for (int i = 0; i < 60; ++i) out.push_back(std::to_string(rng() % 1000000000000ull) + ".37");
  return out;
}

const TRefusal Refusals[] = {
    {"not_an_amount", {"12", "abc"}, "3", TLongSearchMethod::Auto, "« abc » n'est pas un montant."},
    {"not_an_amount_target",
     {"12"},
     "1,5",
     TLongSearchMethod::Auto,
     "« 1,5 » n'est pas un montant."},
    {"no_exact_form",
     {"0.0000000001", "123456789012"},
     "1",
     TLongSearchMethod::Auto,
     "Le montant « 0.0000000001 » a trop de décimales (10) : à 10 décimales, le montant "
     "« 123456789012 » n'a plus de forme exacte."},
    {"total_too_large", Repeat("900000000000000000", 3), "1", TLongSearchMethod::Auto,
     "Les montants n'ont pas de somme exacte à 0 décimale : leur total a trop de chiffres."},
    {"too_many_amounts", Repeat("1", 127), "5", TLongSearchMethod::Auto,
     "La liste est trop longue pour une recherche exhaustive : 127 montants, au plus 126."},
    {"sums_too_spread", SpreadAmounts(), "15000000000000", TLongSearchMethod::Auto,
     "La liste est trop longue pour une recherche exhaustive : les sommes à suivre demanderaient "},
    {"enumeration_past_its_length", Repeat("1", 31), "5", TLongSearchMethod::Enumeration,
     "La liste est trop longue pour une recherche exhaustive : l'énumération"},
    {"halves_past_their_length", Repeat("1", 65), "5", TLongSearchMethod::MeetInTheMiddle,
     "La liste est trop longue pour une recherche exhaustive : "},
    // 30 amounts of 1 make 155 million combinations of 15: ten million of
    // them listed would take gigabytes.
    {"limit_beyond_the_listing_memory", Repeat("1", 30), "15", TLongSearchMethod::Auto,
     "Impossible de lister 10000000 combinaisons : au plus 1597830 tiennent dans la mémoire "
     "permise pour cette liste.",
     10'000'000},
    // Two sums listed at once take twice the room.
    {"limit_for_both_nearest_sums", Repeat("1", 30), "15.5", TLongSearchMethod::Auto,
     "Impossible de lister 1000000 combinaisons : au plus 798915 ", 1'000'000, true},
};

// A value that makes the search impossible is named by its position (the
// target by TargetPosition), and the message says what is wrong with it: the
// value whose decimals set the scale, not the one that no longer fits there.
struct TValueRefusal {
  const char* Name;
  std::vector<std::string> Amounts;
  std::string Target;
  std::size_t Position;
  std::string Message;
};

class LongSearchValueRefusals : public ::testing::TestWithParam<TValueRefusal> {};

TEST_P(LongSearchValueRefusals, NameTheValueAtFault) {
  const TValueRefusal& c = GetParam();
  try {
    TLongSearch(c.Amounts, c.Target).Run();
    FAIL() << "not refused";
  } catch (const EAmountRefused& e) {
    EXPECT_EQ(e.Position(), c.Position);
    EXPECT_EQ(std::string(e.what()), c.Message);
  }
}

constexpr std::size_t TargetAt = EAmountRefused::TargetPosition;

const TValueRefusal ValueRefusals[] = {
    {"finest_amount_first",
     {"0.000000000000000000001", "1", "2"},
     "3",
     0,
     "Le montant « 0.000000000000000000001 » a trop de décimales (21) : à 21 décimales, le "
     "montant « 1 » n'a plus de forme exacte."},
    {"finest_amount_after_the_large_one",
     {"1200.00", "99999999999.00", "0.000000001"},
     "0",
     2,
     "Le montant « 0.000000001 » a trop de décimales (9) : à 9 décimales, le montant "
     "« 99999999999.00 » n'a plus de forme exacte."},
    {"finest_is_the_target",
     {"1", "2"},
     "3.0000000000000000000001",
     TargetAt,
     "Le montant « 3.0000000000000000000001 » a trop de décimales (22) : à 22 décimales, le "
     "montant « 1 » n'a plus de forme exacte."},
    {"too_large_by_itself",
     {"1", "12345678901234567890"},
     "3",
     1,
     "Le montant « 12345678901234567890 » est trop grand pour une somme exacte."},
    {"too_many_decimals_by_itself",
     {"1.5", "0.12345678901234567890123"},
     "3",
     1,
     "Le montant « 0.12345678901234567890123 » a trop de décimales (23) : à 23 décimales, le "
     "montant « 1.5 » n'a plus de forme exacte."},
    {"own_digits_too_many",
     {"1234.123456789012345678"},
     "3",
     0,
     "Le montant « 1234.123456789012345678 » a trop de décimales (18) pour une somme exacte."},
    {"target_not_an_amount", {"1"}, "x", TargetAt, "« x » n'est pas un montant."},
    {"long_value_cut",
     {"1", "9" + std::string(60, '9')},
     "3",
     1,
     "Le montant « " + std::string(40, '9') + "… » est trop grand pour une somme exacte."},
};

INSTANTIATE_TEST_SUITE_P(Values, LongSearchValueRefusals, ::testing::ValuesIn(ValueRefusals),
                         [](const auto& p) { return std::string(p.param.Name); });

// A limit is refused only when its listing might not fit: any limit for a
// list whose every combination fits, up to the bound for a longer one.
TEST(LongSearchListing, LimitsWithinTheBoundAreHonoured) {
  EXPECT_EQ(TLongSearch::MostListed(3, 3, 1), std::numeric_limits<std::size_t>::max());
  TLongSearchOptions options;
  options.Limit = std::numeric_limits<std::size_t>::max();
  const TLongSearchResult all = TLongSearch(Repeat("1", 3), "2", options).Run();
  EXPECT_EQ(all.Exact.Matches.size(), 3u);
  EXPECT_FALSE(all.Exact.Truncated());

  options.Limit = TLongSearch::MostListed(30, 30, 1);
  EXPECT_EQ(TLongSearch(Repeat("1", 30), "1", options).Run().Exact.Matches.size(), 30u);
}

INSTANTIATE_TEST_SUITE_P(Lists, LongSearchRefusals, ::testing::ValuesIn(Refusals),
                         [](const auto& p) { return std::string(p.param.Name); });

// Shares done go from 0 to 1 without going back.
TEST(LongSearchProgress, RisesFromZeroToOne) {
  std::vector<double> reports;
  TLongSearchOptions options;
  options.Nearest = true;
  const TLongSearchResult result =
      TLongSearch(HundredAmounts(), "12345.67", options).Run([&](double d) {
        reports.push_back(d);
      });
  ASSERT_FALSE(result.Stopped);
  ASSERT_GE(reports.size(), 2u);
  EXPECT_EQ(reports.front(), 0.0);
  EXPECT_EQ(reports.back(), 1.0);
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
}

// A stop asked from the progress handler ends the run at the next check.
TEST(LongSearchStop, FromTheProgressHandler) {
  TLongSearch search(HundredAmounts(), "12345.67");
  int reports = 0;
  const TLongSearchResult result = search.Run([&](double) {
    ++reports;
    search.RequestStop();
  });
  EXPECT_TRUE(result.Stopped);
  EXPECT_EQ(reports, 1);
  // The request holds until cleared; then the same search runs to its end.
  EXPECT_TRUE(search.Run().Stopped);
  search.ClearStop();
  EXPECT_FALSE(search.Run().Stopped);
}

// From another thread, by stop_token or RequestStop, while the worker waits
// in its first report, so that the stop comes during the run.
TEST(LongSearchStop, FromAnotherThread) {
  for (bool byToken : {true, false}) {
    TLongSearch search(HundredAmounts(), "12345.67");
    std::stop_source source;
    std::latch asked(1);
    std::promise<void> started;
    auto worker = std::async(std::launch::async, [&] {
      bool first = true;
      return search.Run(
          [&](double) {
            if (!first) return;
            first = false;
            started.set_value();
            asked.wait();
          },
          source.get_token());
    });
    started.get_future().wait();
    if (byToken)
      source.request_stop();
    else
      search.RequestStop();
    asked.count_down();
    EXPECT_TRUE(worker.get().Stopped) << (byToken ? "stop_token" : "RequestStop");
  }
}

}  // namespace
}  // namespace tallivo
