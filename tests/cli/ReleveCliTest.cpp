// SPDX-License-Identifier: GPL-3.0-or-later
// tallivo-cli --releve as its users run it: the corpus month in each form
// listed to the same lines and balances, in JSON and in text; the choice of
// account in a CFONB file of several; refusals with their exit status.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CliRun.h"

namespace {

using namespace tallivo::test;

// Joined straight to a file name, as in Data + "month.cfonb", so the macro's value has to end with
// a slash. Both strings are put between single quotes in a shell command: a space in the path is
// harmless, a quote would end the word early.
const std::string Data = TALLIVO_BANK_DATA;
const std::string Cli = TALLIVO_CLI;

// Arguments is shell text, not a list of words, so a caller can add a redirection or a pipe and
// must quote its own paths. LC_ALL=C covers just the first command of that text. A test that has
// to place a file in the folder, or needs another locale, calls RunIn itself.
TRun Releve(const std::string& Arguments) {
  return RunIn(NewFolder("releve"), "LC_ALL=C '" + Cli + "' " + Arguments);
}

struct FormCase {
  const char* file;
  const char* format;
  std::vector<int> lines;  // "line" of each transaction
  // False when the form gives no opening balance; the JSON must then hold a null.
  bool opening;
  // Found by GoogleTest through the argument's type; a failing case then shows its file name
  // instead of a dump of the struct's bytes.
  friend void PrintTo(const FormCase& c, std::ostream* out) { *out << c.file; }
};

// For OFX and camt.053 the expected "line" is the transaction's rank from 1, not a line of the
// text. Defined before FormCases, which copies it during initialization.
const std::vector<int> Ranks = {1, 2, 3, 4, 5, 6};

const FormCase FormCases[] = {
    {"month-debit-credit.csv", "csv", {6, 7, 8, 9, 10, 11}, true},
    {"month-montant.csv", "csv", {5, 6, 7, 8, 9, 10}, true},
    {"month-euros.csv", "csv", {3, 4, 5, 6, 7, 8}, false},
    {"month-v1.ofx", "ofx", Ranks, false},
    {"month-v2.ofx", "ofx", Ranks, false},
    {"month.camt053.xml", "camt053", Ranks, true},
    {"month.cfonb", "cfonb120", {2, 4, 5, 6, 7, 8}, true},
    {"month-no-line-ends.cfonb", "cfonb120", {2, 4, 5, 6, 7, 8}, true},
    // Workbooks LibreOffice saved from the CSV files: their rows are the lines.
    {"month-debit-credit.xlsx", "xlsx", {6, 7, 8, 9, 10, 11}, true},
    {"month-montant.ods", "ods", {5, 6, 7, 8, 9, 10}, true},
    {"month-euros.xls", "xls", {3, 4, 5, 6, 7, 8}, false},
    {"month-sheets.xlsx", "xlsx", {6, 7, 8, 9, 11, 12}, true},
};

class ReleveFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(ReleveFormTest, JsonListsTheMonth) {
  const FormCase& c = GetParam();
  const TRun run = Releve("--releve '" + Data + c.file + "' --json");
  // Stops here on a failure, since parsing output that is not JSON would throw and hide the error
  // text.
  ASSERT_EQ(run.Status, 0) << run.Err;
  // A balance warning would also leave status 0, so an empty standard error is what shows that the
  // month adds up.
  EXPECT_EQ(run.Err, "");
  const auto json = nlohmann::json::parse(run.Out);
  EXPECT_EQ(json["format"], c.format);
  if (c.opening) {
    EXPECT_EQ(json["opening"], nlohmann::json({{"date", "2025-09-30"}, {"amount", "1234.56"}}));
  } else {
    // The key has to be present with a null: json is const, and operator[] on a const object does
    // not create a missing key.
    EXPECT_TRUE(json["opening"].is_null());
  }
  EXPECT_EQ(json["closing"], nlohmann::json({{"date", "2025-10-31"}, {"amount", "5962.67"}}));
  // These amounts tie the two balances together: 1234.56 + 25000.00 - 21263.49 - 150.00 - 45.90 +
  // 1200.00 - 12.50 = 5962.67. Changing one here means changing the closing balance and the corpus
  // files too.
  const std::vector<std::pair<std::string, std::string>> month = {
      {"2025-10-02", "25000.00"}, {"2025-10-03", "-21263.49"}, {"2025-10-10", "-150.00"},
      {"2025-10-15", "-45.90"},   {"2025-10-20", "1200.00"},   {"2025-10-31", "-12.50"}};
  // Guards the indexing below. The loop also reads c.lines up to month.size(), so a new FormCase
  // needs six line numbers.
  ASSERT_EQ(json["transactions"].size(), month.size());
  for (std::size_t i = 0; i < month.size(); ++i) {
    const auto& t = json["transactions"][i];
    EXPECT_EQ(t["line"], c.lines[i]);
    EXPECT_EQ(t["date"], month[i].first);
    EXPECT_EQ(t["amount"], month[i].second);
    EXPECT_TRUE(t["value_date"].is_null() || t["value_date"].is_string());
    ASSERT_TRUE(t["references"].is_object());
    // Only the presence of the keys is required; a null value passes.
    for (const char* key : {"cheque", "bank_id", "end_to_end"})
      EXPECT_TRUE(t["references"].contains(key)) << key;
    EXPECT_TRUE(t["details"].is_array());
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, ReleveFormTest, ::testing::ValuesIn(FormCases));

TEST(ReleveCliTest, TextNamesBalancesAndLines) {
  const TRun run = Releve("--releve '" + Data + "month.cfonb'");
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("Relevé CFONB 120, compte 30004 00823 00012345678 (EUR)\n"),
            std::string::npos)
      << run.Out;
  // Text output writes dates as day/month/year, where the JSON has 2025-09-30; the C locale keeps
  // the decimal point.
  EXPECT_NE(run.Out.find("Solde d'ouverture au 30/09/2025 : 1234.56\n"), std::string::npos);
  EXPECT_NE(run.Out.find("ligne 4 : 03/10/2025 (valeur 03/10/2025) -21263.49 VIR SEPA "
                         "FOURNISSEUR DUPONT ; réf. TX0002\n"),
            std::string::npos)
      << run.Out;
  // Searched as one string, so the count must come right after the closing balance.
  EXPECT_NE(run.Out.find("Solde de clôture au 31/10/2025 : 5962.67\n6 opérations\n"),
            std::string::npos);
}

// The amounts in the locale's form, as the search's results write them.
TEST(ReleveCliTest, FrenchLocaleAmounts) {
  // Calls RunIn directly because Releve would set LC_ALL=C.
  const TRun run = RunIn(NewFolder("releve"), "LC_ALL=fr_FR.UTF-8 '" + Cli + "' --releve '" + Data +
                                                  "month.camt053.xml'");
  ASSERT_EQ(run.Status, 0) << run.Err;
  // The locale's group separator (a narrow no-break space in glibc's fr_FR).
  EXPECT_NE(run.Out.find("263,49 VIR SEPA FOURNISSEUR"), std::string::npos) << run.Out;
  // The batch's details add up to its transaction: 700,00 + 500,00 is the 1200.00 of 20 October.
  EXPECT_NE(run.Out.find("lot de 2 ; détail 700,00 + 500,00"), std::string::npos) << run.Out;
}

TEST(ReleveCliTest, SeveralAccountsNeedCompte) {
  const TRun refused = Releve("--releve '" + Data + "two-accounts.cfonb' --json");
  EXPECT_EQ(refused.Status, 2);
  EXPECT_EQ(refused.Out, "");
  // The refusal has to list the accounts in full, as that is what the user chooses from.
  EXPECT_NE(refused.Err.find("30004 00823 00012345678, 30004 00823 00098765432"), std::string::npos)
      << refused.Err;
  // The last part of the account's identifier is enough to pick it; the JSON still gives the whole
  // of it.
  const TRun chosen =
      Releve("--releve '" + Data + "two-accounts.cfonb' --compte 00098765432 --json");
  ASSERT_EQ(chosen.Status, 0) << chosen.Err;
  const auto json = nlohmann::json::parse(chosen.Out);
  EXPECT_EQ(json["account"], "30004 00823 00098765432");
  // Lines are counted from the top of the file, not from the start of the chosen account.
  EXPECT_EQ(json["transactions"][0]["line"], 11);
  EXPECT_EQ(json["closing"]["amount"], "11925.34");
}

struct RefusedCase {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::string arguments;
  std::string bytes;  // written to in.txt first when not empty
  // A part of standard error, not the whole of it.
  const char* message;
};

class ReleveRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ReleveRefusedTest, ExitsTwoWithTheMessage) {
  const RefusedCase& c = GetParam();
  const std::string dir = NewFolder("releve");
  // With no bytes there is no in.txt; missing_file and the cases that read the corpus rely on
  // this.
  if (!c.bytes.empty()) {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the program runs.
    std::ofstream(dir + "/in.txt", std::ios::binary) << c.bytes;
  }
  const TRun run = RunIn(dir, "LC_ALL=C '" + Cli + "' " + c.arguments);
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Out, "");
  EXPECT_NE(run.Err.find(c.message), std::string::npos) << run.Err;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, ReleveRefusedTest,
    ::testing::Values(
        RefusedCase{"bad_amount", "--releve in.txt", "Date;Libellé;Montant\n01/10/2025;X;12,5x\n",
                    "in.txt : ligne 2, champ Montant : « 12,5x » n'est pas un montant\n"},
        RefusedCase{"not_a_statement", "--releve in.txt", "bonjour\n",
                    "n'est pas un relevé bancaire reconnu"},
        RefusedCase{"missing_file", "--releve absent.csv", "", "absent.csv"},
        RefusedCase{"with_target", "--releve in.txt --target 12", "x", "--releve ne va qu'avec"},
        RefusedCase{"compte_alone", "--compte 1 in.txt", "x", "--compte ne va qu'avec --releve"},
        RefusedCase{"colonne", "--releve in.txt --colonne B", "x",
                    "--releve ne va qu'avec --compte, --feuille et --json"},
        RefusedCase{"two_statement_sheets", "--releve '" + Data + "two-months.ods'", "",
                    "two-months.ods : plusieurs feuilles du classeur ressemblent à un relevé : "
                    "« Octobre », « Novembre » ; choisissez-en une avec --feuille NOM\n"},
        RefusedCase{"sheet_of_a_csv", "--releve in.txt --feuille Octobre",
                    "Date;Libellé;Montant\n01/10/2025;X;1,00\n",
                    "in.txt : ce fichier n'est pas un classeur"},
        RefusedCase{"workbook_fault", "--releve '" + Data + "month-sheets.xls'", "",
                    "month-sheets.xls : feuille « Octobre », ligne 7, champ Montant : pas de "
                    "montant\n"},
        RefusedCase{"unknown_account", "--releve in.txt --compte 999",
                    "Compte;123\nDate;Libellé;Montant\n01/10/2025;X;1,00\n",
                    "le compte 999 n'est pas dans le fichier (comptes : 123)"}),
    [](const auto& Info) { return std::string(Info.param.name); });

// The sheet asked for is read and named, in JSON and in text.
TEST(ReleveCliTest, FeuillePicksTheSheet) {
  const TRun json = Releve("--releve '" + Data + "two-months.xlsx' --feuille Novembre --json");
  ASSERT_EQ(json.Status, 0) << json.Err;
  const auto read = nlohmann::json::parse(json.Out);
  EXPECT_EQ(read["format"], "xlsx");
  EXPECT_EQ(read["sheet"], "Novembre");
  ASSERT_EQ(read["transactions"].size(), 2u);
  EXPECT_EQ(read["transactions"][1]["amount"], "-12.50");
  const TRun text = Releve("--releve '" + Data + "two-months.xlsx' --feuille Octobre");
  ASSERT_EQ(text.Status, 0) << text.Err;
  // rfind from position 0 can match only at the start, so this checks that the output begins with
  // the heading.
  EXPECT_EQ(text.Out.rfind("Relevé classeur .xlsx, feuille « Octobre », compte "
                           "FR7630004008230001234567890\n",
                           0),
            0u)
      << text.Out;
}

// Standard input, as a pipe: read whole.
TEST(ReleveCliTest, StandardInput) {
  const TRun run = Releve("--releve - --json < '" + Data + "month-v2.ofx'");
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(nlohmann::json::parse(run.Out)["transactions"].size(), 6u);
  // Two runs in one shell command: the first reads an empty input, the second reads the file
  // through a pipe. The status is left unchecked here.
  const TRun piped = Releve("--releve - < /dev/null; cat '" + Data + "month-v2.ofx' | '" + Cli +
                            "' --releve - --json");
  // Skips whatever comes before the JSON. With no brace at all, substr throws and the test fails.
  EXPECT_EQ(nlohmann::json::parse(piped.Out.substr(piped.Out.find('{')))["format"], "ofx");
}

// A cut file is listed, with the warning on standard error and in the JSON.
TEST(ReleveCliTest, BalanceWarning) {
  const std::string dir = NewFolder("releve");
  std::string bytes = Slurp(Data + "month-montant.csv");
  const std::size_t cut = bytes.find("2025-10-31;");
  // Removes the row with its newline, leaving no blank line. It is the -12.50 of 31 October, so
  // the transactions now lead to 5962.67 + 12.50 = 5975.17 while the file still states 5962.67.
  bytes.erase(cut, bytes.find('\n', cut) + 1 - cut);
  std::ofstream(dir + "/cut.csv", std::ios::binary) << bytes;
  const TRun run = RunIn(dir, "LC_ALL=C '" + Cli + "' --releve cut.csv --json");
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Err.find("5975,17"), std::string::npos) << run.Err;
  const auto json = nlohmann::json::parse(run.Out);
  ASSERT_EQ(json["warnings"].size(), 1u);
  // The JSON has the message without its prefix. The text starts 2 characters after the first ":
  // ", and the length takes off 3: those two and the final newline. With "a : bc\n", size 7 and
  // position 2, that leaves 2 characters, "bc".
  EXPECT_EQ(json["warnings"][0],
            run.Err.substr(run.Err.find(": ") + 2, run.Err.size() - run.Err.find(": ") - 3));
}

}  // namespace
