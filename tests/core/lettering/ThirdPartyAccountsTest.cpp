// SPDX-License-Identifier: GPL-3.0-or-later
// Which accounts a whole-file automatic lettering takes: third parties by
// default, the State's and sundry accounts only when named.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FecSamples.h"
#include "lettering/ThirdPartyAccounts.h"

namespace tallivo {
namespace {

// One open line per account: CompteNum, CompAuxNum; suspense (471000)
// holds every other line.
test::TRows Rows(const std::vector<std::pair<std::string, std::string>>& Accounts) {
  test::TRows rows = {test::HeaderDebitCredit};
  int number = 1;
  for (const auto& [compte, aux] : Accounts) {
    const std::string n = std::to_string(number++);
    test::AddEntry(rows, "OD", n, "20260105", compte, aux, "P" + n, "Ligne", "10,00", "471000");
  }
  return rows;
}

struct TChoiceCase {
  const char* Name;
  std::vector<std::string> Prefixes;
  std::vector<std::string> Keys;  // the accounts taken, in key order
};

void PrintTo(const TChoiceCase& C, std::ostream* Out) {
  *Out << C.Name;
}

class ThirdPartyAccountsTest : public testing::TestWithParam<TChoiceCase> {};

TEST_P(ThirdPartyAccountsTest, TakesTheExpectedAccounts) {
  // 401/411 plain, customers and suppliers with auxiliary keys, a VAT account
  // with 16 000 lines in real files, staff with an auxiliary key, sundry
  // debtors, suspense (471000 holds every other line), the bank.
  const TFecFile file = TFecFile::Parse(test::Render(Rows({{"401000", ""},
                                                           {"411000", ""},
                                                           {"411000", "C0001"},
                                                           {"401000", "F0001"},
                                                           {"445710", ""},
                                                           {"421000", "SAL01"},
                                                           {"467000", ""},
                                                           {"512000", ""}}),
                                                     {}));
  const auto& param = GetParam();
  std::vector<std::string> keys;
  for (std::size_t a : ThirdPartyAccounts(file, param.Prefixes))
    keys.emplace_back(file.Accounts()[a].Key.begin(), file.Accounts()[a].Key.end());
  EXPECT_EQ(keys, param.Keys);
}

const TChoiceCase ChoiceCases[] = {
    // VAT (44), staff even with an auxiliary key (42), sundry (46) and
    // suspense (47) are settled in bulk: never taken by default.
    {"third parties by default", {}, {"401000", "411000", "C0001", "F0001"}},
    {"a prefix takes that class only", {"467"}, {"467000"}},
    {"prefixes match the collective of an auxiliary key",
     {"411", "421"},
     {"411000", "C0001", "SAL01"}},
    {"a prefix may name a key", {"F00"}, {"F0001"}},
    {"the State's accounts when named", {"44"}, {"445710"}},
};

INSTANTIATE_TEST_SUITE_P(Choices, ThirdPartyAccountsTest, testing::ValuesIn(ChoiceCases));

}  // namespace
}  // namespace tallivo
