// SPDX-License-Identifier: GPL-3.0-or-later
// tallivo-cli --auto as its users run it: the built program on a small FEC,
// its JSON and text, its exit statuses, the lettered copy and the adjusting
// entries it writes.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CliRun.h"
#include "ledger/FecFile.h"
#include "ledger/FecValues.h"

namespace {

using namespace tallivo;
using namespace tallivo::test;

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", &local);
  return text;
}

const char* const Header =
    "JournalCode\tJournalLib\tEcritureNum\tEcritureDate\tCompteNum\tCompteLib\tCompAuxNum\t"
    "CompAuxLib\tPieceRef\tPieceDate\tEcritureLib\tDebit\tCredit\tEcritureLet\tDateLet\t"
    "ValidDate\tMontantdevise\tIdevise\n";

std::string Line(const std::string& Journal, const std::string& Date, const std::string& Compte,
                 const std::string& Aux, const std::string& AuxLib, const std::string& Piece,
                 const std::string& Label, const std::string& Debit, const std::string& Credit,
                 const std::string& Let = "", const std::string& DateLet = "") {
  return Journal + "\tJournal\t1\t" + Date + "\t" + Compte + "\tCompte\t" + Aux + "\t" + AuxLib +
         "\t" + Piece + "\t" + Date + "\t" + Label + "\t" + Debit + "\t" + Credit + "\t" + Let +
         "\t" + DateLet + "\t" + Date + "\t\t\n";
}

// Lines 2 to 15. C001: a referenced invoice and its payment (2, 7), a unique
// pair (4, 8), two invoices of 40,00 for one payment (5, 6, 9), a group
// lettered AAB (10, 11). C002: one open invoice. F001: a supplier paid 3,50
// less than its invoice (13, 14).
std::string Sample() {
  return std::string(Header) +
         Line("VE", "20260105", "411000", "C001", "Dupont", "FA2026-00001", "Facture FA2026-00001",
              "1200,00", "0,00") +
         Line("VE", "20260105", "706000", "", "", "FA2026-00001", "Facture", "0,00", "1200,00") +
         Line("VE", "20260110", "411000", "C001", "Dupont", "FA2026-00002", "Facture", "100,00",
              "0,00") +
         Line("VE", "20260112", "411000", "C001", "Dupont", "FA2026-00003", "Facture", "40,00",
              "0,00") +
         Line("VE", "20260115", "411000", "C001", "Dupont", "FA2026-00004", "Facture", "40,00",
              "0,00") +
         Line("BQ", "20260201", "411000", "C001", "Dupont", "VIR1", "Règlement FA2026-00001",
              "0,00", "1200,00") +
         Line("BQ", "20260203", "411000", "C001", "Dupont", "VIR2", "Virement Dupont", "0,00",
              "100,00") +
         Line("BQ", "20260205", "411000", "C001", "Dupont", "VIR3", "Virement Dupont", "0,00",
              "40,00") +
         Line("VE", "20251201", "411000", "C001", "Dupont", "FA2025-00099", "Facture", "30,00",
              "0,00", "AAB", "20251215") +
         Line("BQ", "20251210", "411000", "C001", "Dupont", "VIR0", "Virement", "0,00", "30,00",
              "AAB", "20251215") +
         Line("VE", "20260120", "411000", "C002", "Martin", "FA2026-00005", "Facture", "80,25",
              "0,00") +
         Line("AC", "20260120", "401000", "F001", "Fourn", "F-77", "Facture F-77", "0,00",
              "300,00") +
         Line("BQ", "20260301", "401000", "F001", "Fourn", "VIR4", "Virement", "296,50", "0,00") +
         Line("BQ", "20260301", "512000", "", "", "VIR4", "Virement", "0,00", "296,50");
}

// Runs the program in a folder of its own holding fec.txt (Fec).
TRun RunCli(const std::string& Args, const std::string& Fec) {
  const std::string dir = NewFolder("tallivo_auto_");
  if (dir.empty()) return {};
  std::ofstream(dir + "/fec.txt", std::ios::binary) << Fec;
  return RunIn(dir, "LC_ALL=C.UTF-8 '" TALLIVO_CLI "' " + Args);
}

class AutoCli : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const auto& d : FDirs) std::filesystem::remove_all(d);
  }
  TRun Run(const std::string& Args, const std::string& Fec = Sample()) {
    TRun run = RunCli(Args, Fec);
    FDirs.push_back(run.Dir);
    return run;
  }
  std::vector<std::string> FDirs;
};

const char* const ExpectedJson = R"({"accounts": [
  {"account": "C001", "label": "Dupont", "open": 7, "groups": [
    {"code": "AAC", "sure": true, "rule": "reference", "lines": [2, 7],
     "amounts": ["1200.00", "-1200.00"], "competitors": 0, "gap": "0.00"},
    {"code": "AAD", "sure": true, "rule": "combination", "lines": [4, 8],
     "amounts": ["100.00", "-100.00"], "competitors": 0, "gap": "0.00"},
    {"code": null, "sure": false, "rule": "review", "lines": [6, 9],
     "amounts": ["40.00", "-40.00"], "competitors": 1, "gap": "0.00"}],
   "unmatched": [5]},
  {"account": "C002", "label": "Martin", "open": 1, "groups": [], "unmatched": [12]},
  {"account": "F001", "label": "Fourn", "open": 2, "groups": [], "unmatched": [13, 14]}],
 "sure": 2, "review": 1})";

// Codes continue after the account's AAB, in date order; the review group's
// code is null; lines are the file's.
TEST_F(AutoCli, JsonOfEveryThirdParty) {
  const TRun run = Run("--auto --all --json fec.txt");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(nlohmann::json::parse(run.Out), nlohmann::json::parse(ExpectedJson));
}

TEST_F(AutoCli, TextInFrench) {
  const TRun run = Run("--auto --account C001 fec.txt");
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out,
            "Compte C001 — Dupont : 7 lignes non lettrées\n"
            "  AAC — référence : ligne 2 du 05/01/2026 1200,00 ; ligne 7 du 01/02/2026 -1200,00\n"
            "  AAD — combinaison unique : ligne 4 du 10/01/2026 100,00 ; ligne 8 du 03/02/2026 "
            "-100,00\n"
            "  à vérifier (1 concurrent) — dates les plus proches : ligne 6 du 15/01/2026 40,00 ; "
            "ligne 9 du 05/02/2026 -40,00\n"
            "Total : 2 groupes sûrs, 1 à vérifier, 1 ligne sans groupe.\n");
}

// The near group's gap is -3,50: the supplier was paid less, a gain (758000);
// lettered only with --accept-gaps.
TEST_F(AutoCli, AcceptedGapLetteredWithItsAdjustingEntry) {
  const TRun run =
      Run("--auto --account F001 --account C002 --tolerance 5 --accept-gaps --json --write out.txt "
          "--adjustments ecarts.txt fec.txt");
  ASSERT_EQ(run.Status, 0) << run.Err;
  const auto json = nlohmann::json::parse(run.Out);
  ASSERT_EQ(json["accounts"].size(), 2u);
  EXPECT_EQ(json["accounts"][0]["account"], "F001");
  const auto& group = json["accounts"][0]["groups"][0];
  EXPECT_EQ(group["code"], "AAA");
  EXPECT_EQ(group["sure"], false);
  EXPECT_EQ(group["gap"], "-3.50");
  EXPECT_EQ(group["adjustment"],
            nlohmann::json::parse(R"({"journal": "OD", "number": "1", "date": ")" + Today() +
                                  R"(", "lines": [
      {"account": "401000", "aux": "F001", "debit": "3.50", "credit": "0.00", "code": "AAA"},
      {"account": "758000", "aux": "", "debit": "0.00", "credit": "3.50", "code": ""}]})"));

  // The copy: lines 13 and 14 lettered AAA today, every other byte kept.
  const TFecFile copy = TFecFile::Parse(Slurp(run.Dir + "/out.txt"));
  const TFecFile source = TFecFile::Parse(Sample());
  ASSERT_EQ(copy.EntryCount(), source.EntryCount());
  for (std::size_t e = 0; e < copy.EntryCount(); ++e) {
    const bool lettered = copy.EntryLine(e) == 13 || copy.EntryLine(e) == 14;
    EXPECT_EQ(copy.Field(e, TFecField::EcritureLet),
              lettered ? "AAA" : source.Field(e, TFecField::EcritureLet));
    EXPECT_EQ(copy.Field(e, TFecField::DateLet),
              lettered ? Today() : source.Field(e, TFecField::DateLet));
    EXPECT_EQ(copy.Field(e, TFecField::EcritureLib), source.Field(e, TFecField::EcritureLib));
  }
  // The adjusting file, read back: balanced, and with the group it sums to zero.
  const TFecFile adjusting = TFecFile::Parse(Slurp(run.Dir + "/ecarts.txt"));
  ASSERT_EQ(adjusting.EntryCount(), 2u);
  EXPECT_EQ(adjusting.Field(1, TFecField::CompteNum), "758000");
  const auto f001 = adjusting.FindAccount(u"F001");
  ASSERT_TRUE(f001.has_value());
  EXPECT_EQ(adjusting.Accounts()[*f001].UnletteredBalance, "0");  // its line is lettered
  TFecDecimal sum;
  for (std::size_t e = 0; e < 2; ++e)
    sum = AddFec(sum, SubtractFec(*ReadFecAmount(adjusting.Field(e, TFecField::Debit)),
                                  *ReadFecAmount(adjusting.Field(e, TFecField::Credit))));
  EXPECT_EQ(CanonicalText(sum), "0.00");
  EXPECT_EQ(CanonicalText(AddFec(AddFec(*ReadFecAmount("-300,00"), *ReadFecAmount("296,50")),
                                 *ReadFecAmount(adjusting.Field(0, TFecField::Debit)))),
            "0.00");
}

// Without --accept-gaps the near group is only proposed.
TEST_F(AutoCli, NearGroupProposedNotLettered) {
  const TRun run = Run("--auto --account F001 --tolerance 5,00 --json fec.txt");
  ASSERT_EQ(run.Status, 0) << run.Err;
  const auto group = nlohmann::json::parse(run.Out)["accounts"][0]["groups"][0];
  EXPECT_TRUE(group["code"].is_null());
  EXPECT_EQ(group["gap"], "-3.50");
  EXPECT_FALSE(group.contains("adjustment"));
}

// The copy holds the sure groups only, and nothing else changed.
TEST_F(AutoCli, WrittenCopy) {
  const TRun run = Run("--auto --all --write out.txt fec.txt");
  ASSERT_EQ(run.Status, 0) << run.Err;
  std::string expected = Sample();
  const auto letter = [&](const std::string& From, const std::string& Code) {
    const std::size_t at = expected.find(From);
    ASSERT_NE(at, std::string::npos);
    const std::size_t let = expected.find("\t\t\t", at + From.size());
    expected.replace(let, 3, "\t" + Code + "\t" + Today() + "\t");
  };
  letter("Facture FA2026-00001\t1200,00\t0,00", "AAC");
  letter("Règlement FA2026-00001\t0,00\t1200,00", "AAC");
  letter("20260110\tFacture\t100,00\t0,00", "AAD");
  letter("20260203\tVirement Dupont\t0,00\t100,00", "AAD");
  EXPECT_EQ(Slurp(run.Dir + "/out.txt"), expected);
}

// The VAT account's lines, settled in bulk, are no third party's: --all
// leaves them out, --comptes takes them when named.
TEST_F(AutoCli, ThirdPartiesByDefaultOthersWhenNamed) {
  const std::string fec =
      Sample() +
      Line("OD", "20260131", "445710", "", "", "TVA01", "TVA collectée", "0,00", "200,00") +
      Line("OD", "20260228", "445710", "", "", "TVA02", "TVA payée", "200,00", "0,00");
  const auto keys = [](const TRun& Run) {
    std::vector<std::string> out;
    const auto json = nlohmann::json::parse(Run.Out);
    for (const auto& a : json["accounts"]) out.push_back(a["account"]);
    return out;
  };
  const TRun all = Run("--auto --all --json fec.txt", fec);
  ASSERT_EQ(all.Status, 0) << all.Err;
  EXPECT_EQ(keys(all), (std::vector<std::string>{"C001", "C002", "F001"}));
  const TRun named = Run("--auto --comptes 445,401 --json fec.txt", fec);
  ASSERT_EQ(named.Status, 0) << named.Err;
  EXPECT_EQ(keys(named), (std::vector<std::string>{"445710", "F001"}));
}

// Run again on its own lettered copy, the lettering finds nothing more to
// make sure, with or without a tolerance.
TEST_F(AutoCli, OwnCopyLettersNothingMore) {
  for (const std::string options : {"", "--tolerance 5 --accept-gaps "}) {
    SCOPED_TRACE(options);
    const TRun first = Run("--auto --all " + options + "--write out.txt fec.txt");
    ASSERT_EQ(first.Status, 0) << first.Err;
    const TRun again =
        RunIn(first.Dir, "'" TALLIVO_CLI "' --auto --all " + options + "--json out.txt");
    ASSERT_LE(again.Status, 1) << again.Err;
    const auto json = nlohmann::json::parse(again.Out);
    EXPECT_EQ(json["sure"], 0);
    for (const auto& a : json["accounts"])
      for (const auto& g : a["groups"]) EXPECT_TRUE(g["code"].is_null()) << g.dump();
  }
}

struct TStatusCase {
  const char* Name;
  std::string Args;
  std::string Fec;
  int Status;
  std::string Err;  // the start of standard error
};
void PrintTo(const TStatusCase& C, std::ostream* Out) {
  *Out << C.Name;
}

class AutoCliStatus : public ::testing::TestWithParam<TStatusCase> {};

TEST_P(AutoCliStatus, StatusAndMessage) {
  const TStatusCase& c = GetParam();
  TRun run = RunCli(c.Args, c.Fec);
  EXPECT_EQ(run.Status, c.Status) << run.Err;
  EXPECT_EQ(run.Err.substr(0, c.Err.size()), c.Err) << run.Err;
  if (c.Status == 2) {
    EXPECT_EQ(run.Out, "");
  }
  // A refused write leaves the source as it was.
  EXPECT_EQ(Slurp(run.Dir + "/fec.txt"), c.Fec);
  std::filesystem::remove_all(run.Dir);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoCliStatus,
    ::testing::ValuesIn(std::vector<TStatusCase>{
        {"nothing to letter", "--auto --account C002 fec.txt", Sample(), 1, ""},
        {"neither account nor all", "--auto fec.txt", Sample(), 2,
         "tallivo-cli : --auto demande --account NUM"},
        {"both account and all", "--auto --all --account C001 fec.txt", Sample(), 2,
         "tallivo-cli : --auto demande --account NUM"},
        {"unknown account", "--auto --account X9 fec.txt", Sample(), 2,
         "tallivo-cli : Le compte X9 n'est pas dans le fichier"},
        {"copy over the source", "--auto --all --write fec.txt fec.txt", Sample(), 2,
         "tallivo-cli : --write : la copie lettrée ne peut pas remplacer le FEC lu."},
        {"copy over the source through a link",
         "--help >/dev/null; ln -s fec.txt lien.txt && '" TALLIVO_CLI
         "' --auto --all --write lien.txt fec.txt",
         Sample(), 2, "tallivo-cli : --write : la copie lettrée ne peut pas remplacer"},
        {"adjustments over the copy",
         "--auto --all --tolerance 5 --accept-gaps --write out.txt --adjustments out.txt fec.txt",
         Sample(), 2, "tallivo-cli : --adjustments : les écritures d'écart ne peuvent remplacer"},
        {"adjustments without accepted gaps", "--auto --all --adjustments e.txt fec.txt", Sample(),
         2, "tallivo-cli : --adjustments demande --accept-gaps"},
        {"negative tolerance", "--auto --all --tolerance -1 fec.txt", Sample(), 2,
         "tallivo-cli : --tolerance : « -1 » est négatif."},
        {"largest group of one line", "--auto --all --max-lines 1 fec.txt", Sample(), 2,
         "tallivo-cli : --max-lines : « 1 » est trop petit, au moins 2."},
        {"bad line named", "--auto --all fec.txt",
         std::string(Header) +
             Line("VE", "20260105", "411000", "C001", "D", "F1", "F", "12,5x", "0"),
         2, "tallivo-cli : ligne 2 : "},
        {"not a FEC", "--auto --all fec.txt", "12,50\n-12,50\n", 2,
         "tallivo-cli : --auto : le fichier n'est pas un FEC"},
        {"prefixes that are not", "--auto --comptes 401,,411 fec.txt", Sample(), 2,
         "tallivo-cli : --comptes : « 401,,411 » n'est pas une liste de débuts de comptes"},
        {"prefixes without --auto", "--comptes 401 --target 5 fec.txt", Sample(), 2,
         "tallivo-cli : --comptes demande --auto"},
    }));

}  // namespace
