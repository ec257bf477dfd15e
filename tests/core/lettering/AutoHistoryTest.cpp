// SPDX-License-Identifier: GPL-3.0-or-later
// An account's lines lettered already count for what the account looks like
// as a whole (crowded with whole tens, its usual order): lettering it again,
// on its lettered copy, finds nothing the first run held back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FecSamples.h"
#include "lettering/AutoLettering.h"

namespace tallivo {
namespace {

struct THistoryCase {
  const char* Name;
  // Lettered pairs, each an invoice dated Day and its payment Apart days
  // later (Apart < 0: the payment first), of whole tens when Round.
  int Pairs;
  int Apart;
  bool Round;
  // The open pair: invoice and payment, the payment Days after.
  const char* Amount;
  int Days;
  bool SureWithoutHistory;
  bool SureWithHistory;
};

void PrintTo(const THistoryCase& C, std::ostream* Out) {
  *Out << C.Name;
}

// Day 0 to 335 of 2026, months counted as 28 days.
std::string Date(int Day) {
  const int month = 1 + Day / 28, day = 1 + Day % 28;
  return "2026" + std::string(month < 10 ? "0" : "") + std::to_string(month) +
         (day < 10 ? "0" : "") + std::to_string(day);
}

// An entry of customer C001 dated Day (a sale, or a bank receipt when
// Amount is negative), lettered Code ("" for an open line).
void AddLine(test::TRows& Rows, int Day, const std::string& Amount, const std::string& Code) {
  const std::string num = std::to_string(Rows.size());
  test::AddEntry(Rows, Amount[0] == '-' ? "BQ" : "VE", num, Date(Day), "411000", "C001", "P" + num,
                 "Ligne", Amount, Amount[0] == '-' ? "512000" : "706000");
  Rows[Rows.size() - 2][13] = Code;
}

class AutoHistory : public testing::TestWithParam<THistoryCase> {};

TEST_P(AutoHistory, LetteredLinesJudgeTheAccount) {
  const THistoryCase& c = GetParam();
  test::TRows rows = {test::HeaderDebitCredit};
  const auto add = [&](int Day, const std::string& Amount, const std::string& Code) {
    AddLine(rows, Day, Amount, Code);
  };
  for (int k = 0; k < c.Pairs; ++k) {
    const std::string amount = c.Round ? std::to_string(1200 + 10 * k) + ",00"
                                       : std::to_string(1200 + k) + "," + std::to_string(11 + k);
    const std::string code =
        std::string("A") + static_cast<char>('A' + k / 26) + static_cast<char>('A' + k % 26);
    const int day = 30 + 12 * k;
    add(day, amount, code);
    add(day + c.Apart, "-" + amount, code);
  }
  add(150, c.Amount, "");
  add(150 + c.Days, std::string("-") + c.Amount, "");
  const TFecFile file = TFecFile::Parse(test::Render(rows, {}));
  const std::size_t account = *file.FindAccount(u"C001");
  const std::vector<TAutoLine> lines = AutoLinesOf(file, account);
  ASSERT_EQ(lines.size(), 2u);
  const auto sure = [&](const TAutoHistory& History) {
    const TAutoResult result = LettrerAutomatiquement(lines, TAutoOptions{}, nullptr, History);
    return !result.Groups.empty() && result.Groups[0].Sure;
  };
  EXPECT_EQ(sure({}), c.SureWithoutHistory);
  EXPECT_EQ(sure(AutoHistoryOf(file, account)), c.SureWithHistory);
  // The whole file's run reads the history itself.
  const std::vector<TAutoResult> all = LettrerComptes(file, {account}, TAutoOptions{}, nullptr, 1);
  EXPECT_EQ(!all[0].Groups.empty() && all[0].Groups[0].Sure, c.SureWithHistory);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoHistory,
    testing::Values(
        // Ten lettered pairs of whole tens: the account is crowded with them,
        // and an open pair of 1 950,00 proves nothing.
        THistoryCase{"round pair where whole tens crowd", 10, 20, true, "1950,00", 20, true, false},
        THistoryCase{"round pair where few are lettered", 4, 20, true, "1950,00", 20, true, true},
        // Eight lettered pairs paid after the invoice: a payment ahead of an
        // invoice goes against the account's usual order.
        THistoryCase{"pair against the usual order", 8, 20, false, "1234,57", -20, true, false},
        THistoryCase{"pair in the usual order", 8, 20, false, "1234,57", 20, true, true},
        // An account whose payments come first (advances): that is its order.
        THistoryCase{"payment first where payments come first", 8, -20, false, "1234,57", -20, true,
                     true}),
    [](const testing::TestParamInfo<THistoryCase>& Info) {
      std::string name = Info.param.Name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

// Ten lettered pairs of whole euros show an account whose prices are whole
// euros: there, open pairs of two digits (48,00 and 31,00, beside invoices
// of 17,00 and 31,00 that also make 48,00) are no evidence, on the lettered
// copy as on the first run.
TEST(AutoHistoryUnits, LetteredWholeEurosKeepPairsOfFewDigitsToReview) {
  test::TRows rows = {test::HeaderDebitCredit};
  const auto add = [&](int Day, const std::string& Amount, const std::string& Code) {
    AddLine(rows, Day, Amount, Code);
  };
  for (int k = 0; k < 10; ++k) {
    const std::string amount = std::to_string(1201 + 17 * k) + ",00";
    const std::string code = std::string("AA") + static_cast<char>('A' + k);
    add(30 + 12 * k, amount, code);
    add(50 + 12 * k, "-" + amount, code);
  }
  add(200, "48,00", "");
  add(203, "17,00", "");
  add(205, "31,00", "");
  add(220, "-31,00", "");
  add(228, "-48,00", "");
  const TFecFile file = TFecFile::Parse(test::Render(rows, {}));
  const std::size_t account = *file.FindAccount(u"C001");
  const std::vector<TAutoLine> lines = AutoLinesOf(file, account);
  ASSERT_EQ(lines.size(), 5u);
  const auto sureGroups = [](const TAutoResult& Result) {
    std::size_t sure = 0;
    for (const auto& g : Result.Groups) sure += g.Sure;
    return sure;
  };
  // The open lines alone: too few to show the account's prices.
  EXPECT_EQ(sureGroups(LettrerAutomatiquement(lines, TAutoOptions{})), 2u);
  EXPECT_EQ(sureGroups(LettrerAutomatiquement(lines, TAutoOptions{}, nullptr,
                                              AutoHistoryOf(file, account))),
            0u);
  const std::vector<TAutoResult> all = LettrerComptes(file, {account}, TAutoOptions{}, nullptr, 1);
  EXPECT_EQ(sureGroups(all[0]), 0u);
}

}  // namespace
}  // namespace tallivo
