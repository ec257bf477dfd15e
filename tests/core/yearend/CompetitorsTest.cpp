// SPDX-License-Identifier: GPL-3.0-or-later
// The groups competing with a group to review: those sharing a line with it,
// of the combination form, within the date window, never the lines taken by
// sure groups, cut by the limit and the step budget.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "yearend/Competitors.h"

namespace tallivo {
namespace {

using TGroups = std::vector<std::vector<std::size_t>>;

// 0 and 1: invoices of 250,00; 2 and 3: payments of 250,00; 4: an invoice of
// 500,00 that 2 and 3 pay together; 5: an unrelated payment.
std::vector<TAutoLine> Lines(const std::string& InvoiceDate = "20260301") {
  return {{1, "250.00", "20260201", u"F1", u""},  {2, "250.00", "20260203", u"F2", u""},
          {3, "-250.00", "20260210", u"V1", u""}, {4, "-250.00", "20260212", u"V2", u""},
          {5, "500.00", InvoiceDate, u"F3", u""}, {6, "-99.99", "20260215", u"V3", u""}};
}

struct TCase {
  const char* Name;
  std::vector<bool> Taken;
  std::string InvoiceDate;
  TGroups Expected;
};

void PrintTo(const TCase& C, std::ostream* Out) {
  *Out << C.Name;
}

class CompetitorsTest : public testing::TestWithParam<TCase> {};

TEST_P(CompetitorsTest, SharesALineWithTheGroup) {
  const TCompetitors found =
      CompetingGroups(Lines(GetParam().InvoiceDate), {0, 2}, GetParam().Taken, TAutoOptions{});
  TGroups groups = found.Groups;
  std::sort(groups.begin(), groups.end());
  EXPECT_EQ(groups, GetParam().Expected);
  EXPECT_TRUE(found.Complete);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompetitorsTest,
                         testing::Values(
                             // The other pairings, and 500,00 paid by both payments.
                             TCase{"every competitor", {}, "20260301", {{0, 3}, {1, 2}, {2, 3, 4}}},
                             // Line 1 is in a sure group: it competes with nothing.
                             TCase{"a line taken", {false, true}, "20260301", {{0, 3}, {2, 3, 4}}},
                             // The 500,00 invoiced a year later is out of the window.
                             TCase{"out of the window", {}, "20270301", {{0, 3}, {1, 2}}}));

TEST(Competitors, TheLimitAndTheBudgetSayTheListIsCut) {
  const TCompetitors limited = CompetingGroups(Lines(), {0, 2}, {}, TAutoOptions{}, 1);
  EXPECT_EQ(limited.Groups.size(), 1u);
  EXPECT_FALSE(limited.Complete);
  const TCompetitors budget = CompetingGroups(Lines(), {0, 2}, {}, TAutoOptions{}, 20, 3);
  EXPECT_FALSE(budget.Complete);
  EXPECT_THROW(CompetingGroups({{1, "douze", "", u"", u""}}, {0}, {}, TAutoOptions{}),
               std::invalid_argument);
}

}  // namespace
}  // namespace tallivo
