// SPDX-License-Identifier: GPL-3.0-or-later
// Automatic lettering on generated customer and supplier accounts with
// planted groups (bench/AutoAccounts.h): every sure group is a true group or
// a union of true groups; with a tolerance, near groups are proposed with
// their gap, never sure, and every exact group is still found.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "AutoAccounts.h"
#include "lettering/AutoLettering.h"

namespace tallivo {
namespace {

using namespace tallivo::bench;

class AutoPlanted : public ::testing::TestWithParam<unsigned> {};

TEST_P(AutoPlanted, SureGroupsAreTrueAndNearOnesNeverSure) {
  TAccountGenerator generator(GetParam());
  for (int a = 0; a < 30; ++a) {
    TAccountShape shape;
    shape.Customer = a % 3 != 2;
    shape.Groups = generator.Int(5, 60);
    shape.NearShare = 0.2;
    const TPlantedAccount account = generator.Account("T" + std::to_string(a), "Tiers", shape);
    std::vector<std::size_t> planted;
    const auto lines = OpenLines(account, &planted);
    SCOPED_TRACE("account " + std::to_string(a));

    const TAutoResult exact = LettrerAutomatiquement(lines, TAutoOptions{});
    const TScore s = Score(account, planted, exact);
    EXPECT_EQ(s.SureWrong, 0u);
    EXPECT_EQ(s.NearSure, 0u);

    TAutoOptions tolerant;
    tolerant.Tolerance = "5.00";
    const TAutoResult near = LettrerAutomatiquement(lines, tolerant);
    const TScore t = Score(account, planted, near);
    EXPECT_EQ(t.SureWrong, 0u);
    EXPECT_EQ(t.NearSure, 0u);
    EXPECT_EQ(t.TrueFound, s.TrueFound);
    // A tolerance never changes what the exact rules decide.
    std::set<std::vector<std::size_t>> sureExact, sureNear;
    for (const auto& g : exact.Groups)
      if (g.Sure) sureExact.insert(g.Members);
    for (const auto& g : near.Groups)
      if (g.Sure) sureNear.insert(g.Members);
    EXPECT_EQ(sureNear, sureExact);
    for (const auto& g : near.Groups)
      if (g.Gap != "0.00") {
        EXPECT_FALSE(g.Sure);
        EXPECT_NE(g.Rule, TAutoRule::Combination);
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoPlanted, ::testing::Values(11u, 12u, 13u));

// Busy accounts (300 open lines and more) with the harder shapes and an
// accountant's traps (bench/AutoAccounts.h, Hard): no sure group is wrong.
// Two seeds here; the long run over twenty is opt-in
// (--gtest_also_run_disabled_tests), as is tallivo_auto_measure --busy 20.
class AutoPlantedBusy : public ::testing::TestWithParam<unsigned> {};

void NoWrongSureGroup(unsigned Seed) {
  const std::vector<TPlantedAccount> accounts = BusyAccounts(Seed);
  for (std::size_t a = 0; a < accounts.size(); ++a) {
    std::vector<std::size_t> planted;
    const auto lines = OpenLines(accounts[a], &planted);
    SCOPED_TRACE("account " + std::to_string(a));
    EXPECT_EQ(Score(accounts[a], planted, LettrerAutomatiquement(lines, TAutoOptions{})).SureWrong,
              0u);
  }
}

TEST_P(AutoPlantedBusy, NoWrongSureGroup) {
  NoWrongSureGroup(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoPlantedBusy, ::testing::Values(1u, 2u));

class DISABLED_AutoPlantedBusyLong : public ::testing::TestWithParam<unsigned> {};

TEST_P(DISABLED_AutoPlantedBusyLong, NoWrongSureGroup) {
  NoWrongSureGroup(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Seeds, DISABLED_AutoPlantedBusyLong, ::testing::Range(1u, 21u));

}  // namespace
}  // namespace tallivo
