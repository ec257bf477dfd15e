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
    // Near groups compete too: with the tolerance a group may be left to
    // review, never made sure.
    std::set<std::vector<std::size_t>> sureExact;
    for (const auto& g : exact.Groups)
      if (g.Sure) sureExact.insert(g.Members);
    for (const auto& g : near.Groups)
      if (g.Sure) {
        EXPECT_TRUE(sureExact.count(g.Members));
      }
    for (const auto& g : near.Groups)
      if (g.Gap != "0.00") {
        EXPECT_FALSE(g.Sure);
        EXPECT_NE(g.Rule, TAutoRule::Combination);
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoPlanted, ::testing::Values(11u, 12u, 13u));

}  // namespace
}  // namespace tallivo
