// SPDX-License-Identifier: GPL-3.0-or-later
// tallivo-cli --balance-agee as its users run it: the JSON's exact shape, the
// text table with customers and suppliers apart, the date and prefix
// options, and the refusals with status 2.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "CliRun.h"
#include "FecRows.h"

namespace {

using namespace tallivo::test;

// One line of a third party, and its counterpart on 471000: debit and credit
// swapped, never lettered.
std::string Entry(const std::string& Number, const std::string& Date, const std::string& Compte,
                  const std::string& Aux, const std::string& Label, const std::string& PieceDate,
                  const std::string& Debit, const std::string& Credit,
                  const std::string& Let = "") {
  // A lettered line takes its entry date as lettering date; an unlettered one leaves both fields
  // empty.
  const TFecRow line{.JournalCode = "OD",
                     .JournalLib = "Divers",
                     .EcritureNum = Number,
                     .EcritureDate = Date,
                     .CompteNum = Compte,
                     .CompteLib = "Tiers",
                     .CompAuxNum = Aux,
                     .CompAuxLib = Label,
                     .PieceRef = "P" + Number,
                     .PieceDate = PieceDate,
                     .EcritureLib = "Ligne",
                     .Debit = Debit,
                     .Credit = Credit,
                     .EcritureLet = Let,
                     .DateLet = Let.empty() ? "" : Date,
                     .ValidDate = Date};
  // The copy keeps number, journal and dates, so both lines form one balanced entry: a debit of
  // 1200,00 on 411000 meets a credit of 1200,00 on 471000.
  TFecRow counterpart = line;
  counterpart.CompteNum = "471000";
  counterpart.CompteLib = "Attente";
  counterpart.CompAuxNum = counterpart.CompAuxLib = "";
  std::swap(counterpart.Debit, counterpart.Credit);
  counterpart.EcritureLet = counterpart.DateLet = "";
  return FecLine(line) + FecLine(counterpart);
}

// Last entry 31/12/2026. C0001 owes 1 200,00 from June (piece date) and
// 34,56 from December; F0001 is owed 500,00 since October; a lettered
// invoice and a 467 account stay out by default.
std::string Sample() {
  // Ages at 31/12/2026: entry 1 counts from its piece date, 213 days, and falls in "181+"; entry 2
  // has no piece date and counts from its entry date, 16 days, in "0-30"; entry 3 is 82 days old,
  // in "61-90". Changing a date here moves amounts between the buckets the tests expect.
  return FecHeader +
         Entry("1", "20261220", "411000", "C0001", "Dupont SA", "20260601", "1200,00", "0,00") +
         Entry("2", "20261215", "411000", "C0001", "Dupont SA", "", "34,56", "0,00") +
         Entry("3", "20261010", "401000", "F0001", "Durand", "20261010", "0,00", "500,00") +
         Entry("4", "20261001", "411000", "C0002", "Martin", "20261001", "80,00", "0,00", "AAA") +
         Entry("5", "20261231", "467000", "", "", "20261231", "9,00", "0,00");
}

class AgedBalanceCli : public ::testing::Test {
 protected:
  // Runs after failed tests too, so the folders do not pile up.
  void TearDown() override {
    for (const auto& d : FDirs) std::filesystem::remove_all(d);
  }
  // Each call gets a folder of its own with the sample as fec.txt, so the arguments can use bare
  // file names and runs do not see each other's files.
  TRun Run(const std::string& Args, const std::string& Fec = Sample()) {
    const std::string dir = NewFolder("tallivo_aged_");
    // The stream is a temporary, closed at the end of this statement, so the whole file is written
    // before the program starts. Binary mode keeps the line ends as given.
    std::ofstream(dir + "/fec.txt", std::ios::binary) << Fec;
    FDirs.push_back(dir);
    return RunIn(dir, "LC_ALL=C.UTF-8 '" TALLIVO_CLI "' " + Args);
  }
  std::vector<std::string> FDirs;
};

TEST_F(AgedBalanceCli, JsonHasTheDocumentedShape) {
  const TRun run = Run("--balance-agee --json fec.txt");
  // Stops here on failure, since parsing an empty output would throw and hide the program's own
  // error text.
  ASSERT_EQ(run.Status, 0) << run.Err;
  const auto json = nlohmann::ordered_json::parse(run.Out);
  // The members, in order, and nothing else.
  const auto expected = nlohmann::ordered_json::parse(R"({
    "date": "2026-12-31",
    "buckets": ["0-30", "31-60", "61-90", "91-180", "181+"],
    "accounts": [
      {"account": "C0001", "label": "Dupont SA", "balance": "1234.56",
       "amounts": ["34.56", "0.00", "0.00", "0.00", "1200.00"]},
      {"account": "F0001", "label": "Durand", "balance": "-500.00",
       "amounts": ["0.00", "0.00", "-500.00", "0.00", "0.00"]}],
    "totals": ["34.56", "0.00", "-500.00", "0.00", "1200.00"]})");
  // Amounts are strings with two decimals, so "0.00" and "0" would differ. C0001's balance is the
  // sum of its buckets, 34.56 + 1200.00, and a supplier's amounts are negative.
  EXPECT_EQ(json, expected) << run.Out;
  // Ordered JSON dumps its members in the order parsed, so two members that change places fail
  // here.
  EXPECT_EQ(json.dump(), expected.dump());
}

// One run and what it should give. The first bucket is enough to tell the cases apart, next to the
// list of accounts.
struct TOptionCase {
  const char* Name;
  std::string Args;
  std::vector<std::string> Accounts;
  std::string Totals0;  // the first bucket's total
};

// Found by GoogleTest through the argument's namespace, so a failure shows the case's name instead
// of the struct's bytes.
void PrintTo(const TOptionCase& C, std::ostream* Out) {
  *Out << C.Name;
}

class AgedBalanceCliOptions : public AgedBalanceCli,
                              public ::testing::WithParamInterface<TOptionCase> {};

// Accounts are compared as a sequence, so their order counts too. In the prefix case the first
// bucket is 34.56 + 9.00 = 43.56, and the 467 line, having no auxiliary account, goes under its
// own number. At 14/12 the invoice of C0001 is out although its piece dates from June, because it
// was entered on 20/12; the supplier's is then 65 days old, which leaves the first bucket at 0.00.
TEST_P(AgedBalanceCliOptions, ChooseTheDateAndTheAccounts) {
  const TRun run = Run("--balance-agee --json " + GetParam().Args + " fec.txt");
  ASSERT_EQ(run.Status, 0) << run.Err;
  const auto json = nlohmann::json::parse(run.Out);
  std::vector<std::string> accounts;
  for (const auto& a : json["accounts"]) accounts.push_back(a["account"]);
  EXPECT_EQ(accounts, GetParam().Accounts);
  EXPECT_EQ(json["totals"][0], GetParam().Totals0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AgedBalanceCliOptions,
    ::testing::Values(
        // Before 15/12 only the supplier's invoice had been entered.
        TOptionCase{"an earlier date", "--date 14/12/2026", {"F0001"}, "0.00"},
        TOptionCase{"a prefix names a 467", "--comptes 467,411", {"C0001", "467000"}, "43.56"},
        TOptionCase{"the law's date form", "--date 20261231 --comptes 401", {"F0001"}, "0.00"}));

TEST_F(AgedBalanceCli, TextPutsCustomersAndSuppliersApart) {
  const TRun run = Run("--balance-agee fec.txt");
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::string& out = run.Out;
  // rfind from position 0 matches only at the very start. With no --date given, the title bears
  // the date of the last entry.
  EXPECT_EQ(out.rfind("Balance âgée au 31/12/2026\n", 0), 0u) << out;
  // Gives the offset of the first occurrence, so comparing two offsets checks which text comes
  // first on the page.
  const auto at = [&](const std::string& Text) { return out.find(Text); };
  // The line end tells the heading from a longer line that begins with the same word.
  ASSERT_NE(at("Clients\n"), std::string::npos) << out;
  EXPECT_LT(at("Clients\n"), at("C0001"));
  EXPECT_LT(at("C0001"), at("Total clients"));
  EXPECT_LT(at("Total clients"), at("Fournisseurs\n"));
  EXPECT_LT(at("Fournisseurs\n"), at("F0001"));
  // The text has decimal commas where the JSON has points.
  EXPECT_NE(at("1234,56"), std::string::npos) << out;
  EXPECT_NE(at("-500,00"), std::string::npos) << out;
  EXPECT_NE(at("Total général"), std::string::npos) << out;
}

// Message is a fragment to look for in the error output, such as the option at fault or the file's
// name, so the rest of the wording can change freely.
struct TRefusalCase {
  const char* Name;
  std::string Args;
  std::string Message;
};

void PrintTo(const TRefusalCase& C, std::ostream* Out) {
  *Out << C.Name;
}

class AgedBalanceCliRefusals : public AgedBalanceCli,
                               public ::testing::WithParamInterface<TRefusalCase> {};

// Standard output must stay empty, so that a caller redirecting it gets no partial table along
// with the error.
TEST_P(AgedBalanceCliRefusals, ExitWithStatusTwo) {
  const TRun run = Run(GetParam().Args);
  EXPECT_EQ(run.Status, 2) << run.Out;
  EXPECT_NE(run.Err.find(GetParam().Message), std::string::npos) << run.Err;
  EXPECT_TRUE(run.Out.empty()) << run.Out;
}

// The first two cases and the last name the valid sample, so the refusal comes from the options
// alone: 30 February does not exist, "411,,401" has an empty prefix between its commas, and --auto
// does not go with --balance-agee. The others are refused for the file they name.
INSTANTIATE_TEST_SUITE_P(
    Cases, AgedBalanceCliRefusals,
    ::testing::Values(
        TRefusalCase{"no such day", "--balance-agee --date 30/02/2026 fec.txt", "--date"},
        TRefusalCase{"an empty prefix", "--balance-agee --comptes 411,,401 fec.txt", "--comptes"},
        TRefusalCase{"not a FEC", "--balance-agee err.txt", "pas un FEC"},
        TRefusalCase{"no file", "--balance-agee absent.txt", "absent.txt"},
        TRefusalCase{"with --auto", "--balance-agee --auto --all fec.txt", "--balance-agee"}));

}  // namespace
