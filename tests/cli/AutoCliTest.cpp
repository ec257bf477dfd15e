// SPDX-License-Identifier: GPL-3.0-or-later
// tallivo-cli --auto as its users run it: the built program on a small FEC,
// its JSON and text, its exit statuses, the lettered copy and the adjusting
// entries it writes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AutoAccounts.h"
#include "CliRun.h"
#include "FecRows.h"
#include "ledger/FecFile.h"
#include "ledger/FecValues.h"
#include "ledger/LetterCodes.h"

namespace {

using namespace tallivo;
using namespace tallivo::test;

// Gives the local date as YYYYMMDD, the form of the FEC's date columns. The tests compare it with
// the lettering dates and the adjusting entry's date the program writes, which are expected in
// local time too.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Eight digits and the terminating zero must fit: strftime leaves the contents unspecified when
  // they do not.
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", &local);
  return text;
}

// One line of entry Num of Journal, dated Date (its PieceDate and ValidDate too).
std::string Line(const std::string& Journal, const std::string& Num, const std::string& Date,
                 const std::string& Compte, const std::string& Aux, const std::string& AuxLib,
                 const std::string& Piece, const std::string& Label, const std::string& Debit,
                 const std::string& Credit, const std::string& Let = "",
                 const std::string& DateLet = "") {
  return FecLine({.JournalCode = Journal,
                  .JournalLib = "Journal",
                  .EcritureNum = Num,
                  .EcritureDate = Date,
                  .CompteNum = Compte,
                  .CompteLib = "Compte",
                  .CompAuxNum = Aux,
                  .CompAuxLib = AuxLib,
                  .PieceRef = Piece,
                  .PieceDate = Date,
                  .EcritureLib = Label,
                  .Debit = Debit,
                  .Credit = Credit,
                  .EcritureLet = Let,
                  .DateLet = DateLet,
                  .ValidDate = Date});
}

// A balanced entry of two lines, as a FEC holds them: the third party's
// line, then its counterpart on Other (a sale, the bank, a purchase) with
// debit and credit swapped, never lettered.
std::string Entry(const std::string& Journal, const std::string& Num, const std::string& Date,
                  const std::string& Compte, const std::string& Aux, const std::string& AuxLib,
                  const std::string& Piece, const std::string& Label, const std::string& Debit,
                  const std::string& Credit, const std::string& Other, const std::string& Let = "",
                  const std::string& DateLet = "") {
  return Line(Journal, Num, Date, Compte, Aux, AuxLib, Piece, Label, Debit, Credit, Let, DateLet) +
         Line(Journal, Num, Date, Other, "", "", Piece, Label, Credit, Debit);
}

// Lines 2 to 25, every entry balanced; the third parties' lines are the even
// ones. C001: a referenced invoice and its payment (2, 10), a unique pair
// (4, 12), two invoices of 40,00 for one payment (6, 8, 14), a group
// lettered AAB (16, 18). C002: one open invoice (20). F001: a supplier paid
// 3,50 less than its invoice (22, 24).
std::string Sample() {
  return FecHeader +
         Entry("VE", "1", "20260105", "411000", "C001", "Dupont", "FA2026-00001",
               "Facture FA2026-00001", "1200,00", "0,00", "706000") +
         Entry("VE", "2", "20260110", "411000", "C001", "Dupont", "FA2026-00002", "Facture",
               "100,00", "0,00", "706000") +
         Entry("VE", "3", "20260112", "411000", "C001", "Dupont", "FA2026-00003", "Facture",
               "40,00", "0,00", "706000") +
         Entry("VE", "4", "20260115", "411000", "C001", "Dupont", "FA2026-00004", "Facture",
               "40,00", "0,00", "706000") +
         Entry("BQ", "1", "20260201", "411000", "C001", "Dupont", "VIR1", "Règlement FA2026-00001",
               "0,00", "1200,00", "512000") +
         Entry("BQ", "2", "20260203", "411000", "C001", "Dupont", "VIR2", "Virement Dupont", "0,00",
               "100,00", "512000") +
         Entry("BQ", "3", "20260205", "411000", "C001", "Dupont", "VIR3", "Virement Dupont", "0,00",
               "40,00", "512000") +
         Entry("VE", "5", "20251201", "411000", "C001", "Dupont", "FA2025-00099", "Facture",
               "30,00", "0,00", "706000", "AAB", "20251215") +
         Entry("BQ", "4", "20251210", "411000", "C001", "Dupont", "VIR0", "Virement", "0,00",
               "30,00", "512000", "AAB", "20251215") +
         Entry("VE", "6", "20260120", "411000", "C002", "Martin", "FA2026-00005", "Facture",
               "80,25", "0,00", "706000") +
         Entry("AC", "1", "20260120", "401000", "F001", "Fourn", "F-77", "Facture F-77", "0,00",
               "300,00", "607000") +
         Entry("BQ", "5", "20260301", "401000", "F001", "Fourn", "VIR4", "Virement", "296,50",
               "0,00", "512000");
}

// Count lines of the bank account in one entry BQ Num, each of 1,00 lettered
// Code(i), with their counterpart of the whole sum on 580000 (internal
// transfers), unlettered.
template <class TCode>
std::string BankEntry(const std::string& Num, std::size_t Count, TCode Code) {
  std::string lines;
  for (std::size_t i = 0; i < Count; ++i)
    lines += Line("BQ", Num, "20251101", "512000", "", "", "VIR", "Virement", "0,00", "1,00",
                  Code(i), "20251102");
  return lines + Line("BQ", Num, "20251101", "580000", "", "", "VIR", "Virement",
                      std::to_string(Count) + ",00", "0,00");
}

// Runs the program in a folder of its own holding fec.txt (Fec).
TRun RunCli(const std::string& Args, const std::string& Fec) {
  // The folder outlives the call because the tests read what was written there; the caller removes
  // it. When none can be made, the run keeps Status -1, which no test expects.
  const std::string dir = NewFolder("tallivo_auto_");
  if (dir.empty()) return {};
  // The unnamed stream is destroyed at the end of the statement, so the file is flushed and closed
  // before the program starts.
  std::ofstream(dir + "/fec.txt", std::ios::binary) << Fec;
  // The shell splits Args into options, and one status case uses this to chain further commands
  // after the program.
  return RunIn(dir, "LC_ALL=C.UTF-8 '" TALLIVO_CLI "' " + Args);
}

// Keeps each run's folder until the test ends, so that out.txt and ecarts.txt can still be read
// once Run() has returned.
class AutoCli : public ::testing::Test {
 protected:
  // Runs even when an ASSERT has left the test early, so a failed test leaves no folder behind.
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
    {"code": "AAC", "sure": true, "rule": "reference", "lines": [2, 10],
     "amounts": ["1200.00", "-1200.00"], "competitors": 0, "gap": "0.00"},
    {"code": "AAD", "sure": true, "rule": "combination", "lines": [4, 12],
     "amounts": ["100.00", "-100.00"], "competitors": 0, "gap": "0.00"},
    {"code": null, "sure": false, "rule": "review", "lines": [8, 14],
     "amounts": ["40.00", "-40.00"], "competitors": 1, "gap": "0.00"}],
   "unmatched": [6]},
  {"account": "C002", "label": "Martin", "open": 1, "groups": [], "unmatched": [20]},
  {"account": "F001", "label": "Fourn", "open": 2, "groups": [], "unmatched": [22, 24]}],
 "sure": 2, "review": 1})";

// Codes continue after the account's AAB, in date order; the review group's
// code is null; lines are the file's.
TEST_F(AutoCli, JsonOfEveryThirdParty) {
  const TRun run = Run("--auto --all --json fec.txt");
  EXPECT_EQ(run.Status, 0) << run.Err;
  // The sample's debits and credits do not add up to the same total, so this also pins that such a
  // run prints no message about it.
  EXPECT_EQ(run.Err, "");
  // Comparing parsed values ignores spacing and the order of keys, but the order of accounts,
  // groups and lines still counts.
  EXPECT_EQ(nlohmann::json::parse(run.Out), nlohmann::json::parse(ExpectedJson));
}

TEST_F(AutoCli, TextInFrench) {
  const TRun run = Run("--auto --account C001 fec.txt");
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out,
            "Compte C001 — Dupont : 7 lignes non lettrées\n"
            "  AAC — référence : ligne 2 du 05/01/2026 1200,00 ; ligne 10 du 01/02/2026 -1200,00\n"
            "  AAD — combinaison unique : ligne 4 du 10/01/2026 100,00 ; ligne 12 du 03/02/2026 "
            "-100,00\n"
            "  à vérifier (1 concurrent) — dates les plus proches : ligne 8 du 15/01/2026 40,00 ; "
            "ligne 14 du 05/02/2026 -40,00\n"
            "Total : 2 groupes sûrs, 1 à vérifier, 1 ligne sans groupe.\n");
}

// A FEC cut before the last line of an entry (F001's payment, BQ 5, lost
// its bank line): said on standard error in --target's words, and in the
// JSON as --target's "warnings"; the lettering and every other member are
// those of the whole file.
TEST_F(AutoCli, UnbalancedEntryWarnedAsTargetDoes) {
  std::string cut = Sample();
  cut.erase(cut.rfind("BQ\t"));
  const std::string said =
      "tallivo-cli : 1 écriture ne s'équilibre pas : 5 (écart 296.50). Le fichier est peut-être "
      "incomplet.\n";
  const TRun target = Run("--target 0 --account F001 fec.txt", cut);
  EXPECT_EQ(target.Err.substr(0, target.Err.find('\n') + 1), said);
  const TRun targetJson = Run("--target 0 --account F001 --json fec.txt", cut);

  const TRun text = Run("--auto --all fec.txt", cut);
  EXPECT_EQ(text.Status, 0);
  EXPECT_EQ(text.Err, said);
  EXPECT_EQ(text.Out, Run("--auto --all fec.txt").Out);

  const TRun json = Run("--auto --all --json fec.txt", cut);
  ASSERT_EQ(json.Status, 0) << json.Err;
  EXPECT_EQ(json.Err, said);
  auto out = nlohmann::json::parse(json.Out);
  ASSERT_TRUE(out.contains("warnings")) << json.Out;
  EXPECT_EQ(out["warnings"], nlohmann::json::parse(targetJson.Out)["warnings"]);
  EXPECT_EQ(out["warnings"], nlohmann::json::array({said.substr(14, said.size() - 15)}));
  out.erase("warnings");
  EXPECT_EQ(out, nlohmann::json::parse(ExpectedJson));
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

  // The copy: lines 22 and 24 lettered AAA today, every other byte kept.
  const TFecFile copy = TFecFile::Parse(Slurp(run.Dir + "/out.txt"));
  const TFecFile source = TFecFile::Parse(Sample());
  ASSERT_EQ(copy.EntryCount(), source.EntryCount());
  for (std::size_t e = 0; e < copy.EntryCount(); ++e) {
    const bool lettered = copy.EntryLine(e) == 22 || copy.EntryLine(e) == 24;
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

// The adjusting entries take the day given (the closing day); the copy's
// DateLet stays the day of the lettering.
TEST_F(AutoCli, AdjustingEntriesOnTheDayGiven) {
  const TRun run =
      Run("--auto --account F001 --tolerance 5 --accept-gaps --date-ecart 31/12/2026 --json "
          "--write out.txt --adjustments ecarts.txt fec.txt");
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(nlohmann::json::parse(run.Out)["accounts"][0]["groups"][0]["adjustment"]["date"],
            "20261231");
  const TFecFile adjusting = TFecFile::Parse(Slurp(run.Dir + "/ecarts.txt"));
  EXPECT_EQ(adjusting.Field(0, TFecField::EcritureDate), "20261231");
  const TFecFile copy = TFecFile::Parse(Slurp(run.Dir + "/out.txt"));
  for (std::size_t e = 0; e < copy.EntryCount(); ++e)
    if (copy.EntryLine(e) == 22) {
      EXPECT_EQ(copy.Field(e, TFecField::DateLet), Today());
    }
}

// Without --accept-gaps the near group is only proposed.
TEST_F(AutoCli, NearGroupProposedNotLettered) {
  // The status is 0 although nothing gets lettered: a proposal counts as a result, whereas C002
  // alone, with no group, gives 1.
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
  // Letters one line of the expected text. From must end with the credit, so that the search meets
  // the three tabs around the empty code and date.
  const auto letter = [&](const std::string& From, const std::string& Code) {
    const std::size_t at = expected.find(From);
    ASSERT_NE(at, std::string::npos);
    // The three tabs become a tab, the code, a tab, the date and a tab: the number of fields stays
    // 18.
    const std::size_t let = expected.find("\t\t\t", at + From.size());
    expected.replace(let, 3, "\t" + Code + "\t" + Today() + "\t");
  };
  letter("Facture FA2026-00001\t1200,00\t0,00", "AAC");
  letter("Règlement FA2026-00001\t0,00\t1200,00", "AAC");
  letter("20260110\tFacture\t100,00\t0,00", "AAD");
  letter("20260203\tVirement Dupont\t0,00\t100,00", "AAD");
  EXPECT_EQ(Slurp(run.Dir + "/out.txt"), expected);
}

// Old Mac line ends (CR alone) read, and kept in the copy: the same copy as
// for LF ends, each LF a CR.
TEST_F(AutoCli, CrLineEndsReadAndKept) {
  const TRun lf = Run("--auto --all --write out.txt fec.txt");
  const TRun cr = Run("--auto --all --write out.txt fec.txt", CrOnly(Sample()));
  ASSERT_EQ(cr.Status, 0) << cr.Err;
  EXPECT_EQ(cr.Out, lf.Out);
  EXPECT_EQ(Slurp(cr.Dir + "/out.txt"), CrOnly(Slurp(lf.Dir + "/out.txt")));
}

// A quoted label is shown as its value: the quotes around it gone, and a
// doubled quote inside it single.
TEST_F(AutoCli, QuotedLabelAsItsValue) {
  const std::string fec =
      "JournalCode;JournalLib;EcritureNum;EcritureDate;CompteNum;CompteLib;CompAuxNum;CompAuxLib;"
      "PieceRef;PieceDate;EcritureLib;Debit;Credit;EcritureLet;DateLet;ValidDate;Montantdevise;"
      "Idevise\n"
      "VE;Ventes;1;20260105;411000;Clients;C001;\"Dupont \"\"&\"\" Fils\";F1;20260105;Facture;"
      "100,00;0,00;;;20260105;;\n"
      "VE;Ventes;1;20260105;706000;Ventes;;;F1;20260105;Facture;0,00;100,00;;;20260105;;\n"
      "BQ;Banque;2;20260106;411000;Clients;C001;\"Dupont \"\"&\"\" Fils\";V1;20260106;Virement;"
      "0,00;100,00;;;20260106;;\n"
      "BQ;Banque;2;20260106;512000;Banque;;;V1;20260106;Virement;100,00;0,00;;;20260106;;\n";
  const TRun json = Run("--auto --all --json fec.txt", fec);
  ASSERT_EQ(json.Status, 0) << json.Err;
  EXPECT_EQ(nlohmann::json::parse(json.Out)["accounts"][0]["label"], "Dupont \"&\" Fils");
  const TRun text = Run("--auto --all fec.txt", fec);
  EXPECT_EQ(text.Out.substr(0, text.Out.find('\n')),
            "Compte C001 — Dupont \"&\" Fils : 2 lignes non lettrées");
}

// An account named twice is lettered once, its copy written.
TEST_F(AutoCli, AccountNamedTwiceTakenOnce) {
  const TRun run = Run("--auto --account C001 --account C001 --json --write out.txt fec.txt");
  ASSERT_EQ(run.Status, 0) << run.Err;
  const auto json = nlohmann::json::parse(run.Out);
  EXPECT_EQ(json["accounts"].size(), 1u);
  EXPECT_EQ(json["sure"], 2);
  const TFecFile copy = TFecFile::Parse(Slurp(run.Dir + "/out.txt"));
  EXPECT_EQ(copy.Accounts()[*copy.FindAccount(u"C001")].HighestCode, "AAD");
}

// The codes handed out, account by account: "C001: ZZZ AAA -" where "-" is
// a group left without code.
std::string CodesOf(const nlohmann::json& Out) {
  std::string text;
  for (const auto& account : Out["accounts"]) {
    text += (text.empty() ? "" : "; ") + account["account"].get<std::string>() + ":";
    for (const auto& group : account["groups"])
      text += " " + (group["code"].is_null() ? std::string("-") : group["code"].get<std::string>());
  }
  return text;
}

// Lines of the bank account (not a third party) lettered with every code
// from AAA to Last.
std::string BankLinesUpTo(const std::string& Last) {
  std::vector<std::string> codes{"AAA"};
  while (codes.back() != Last) codes.push_back(NextLetterCode(codes.back()));
  return BankEntry("9", codes.size(), [&](std::size_t I) { return codes[I]; });
}

struct TCodesCase {
  const char* Name;
  std::string Fec;
  std::string Args;   // before fec.txt
  std::string Codes;  // CodesOf the JSON
  std::string Error;  // the start of C001's "error", and of standard error; "" for none
  friend void PrintTo(const TCodesCase& C, std::ostream* Out) { *Out << C.Name; }
};

class AutoCliCodes : public ::testing::TestWithParam<TCodesCase> {
 protected:
  void TearDown() override { std::filesystem::remove_all(FDir); }
  std::string FDir;
};

TEST_P(AutoCliCodes, NewCodesNeverClash) {
  const TCodesCase& c = GetParam();
  const TRun run = RunCli(c.Args + " --json --write out.txt fec.txt", c.Fec);
  FDir = run.Dir;
  ASSERT_EQ(run.Status, 0) << run.Err;
  const auto json = nlohmann::json::parse(run.Out);
  EXPECT_EQ(CodesOf(json), c.Codes);
  const auto& c001 = json["accounts"][0];
  ASSERT_EQ(c001["account"], "C001");
  if (c.Error.empty()) {
    EXPECT_FALSE(c001.contains("error"));
    EXPECT_EQ(run.Err, "");
  } else {
    ASSERT_TRUE(c001.contains("error"));
    EXPECT_EQ(c001["error"].get<std::string>().substr(0, c.Error.size()), c.Error);
    EXPECT_EQ(run.Err.substr(0, c.Error.size() + 14), "tallivo-cli : " + c.Error);
  }
  // The copy holds what the JSON says, and reads back.
  EXPECT_NO_THROW(TFecFile::Parse(Slurp(run.Dir + "/out.txt")));
}

const std::string Zzy = Entry("VE", "7", "20251001", "411000", "C001", "Dupont", "FA2025-00001",
                              "Facture", "10,00", "0,00", "706000", "ZZY", "20251002") +
                        Entry("BQ", "6", "20251002", "411000", "C001", "Dupont", "VIR", "Virement",
                              "0,00", "10,00", "512000", "ZZY", "20251002");

// The sample with C001's AAB written "aab", and a pair lettered "aac".
std::string LowerCaseCodes() {
  std::string fec = Sample();
  for (std::size_t at; (at = fec.find("\tAAB\t")) != std::string::npos;)
    fec.replace(at, 5, "\taab\t");
  return fec +
         Entry("VE", "8", "20251101", "411000", "C001", "Dupont", "FA2025-00098", "Facture",
               "20,00", "0,00", "706000", "aac", "20251102") +
         Entry("BQ", "7", "20251102", "411000", "C001", "Dupont", "VIR", "Virement", "0,00",
               "20,00", "512000", "aac", "20251102");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoCliCodes,
    ::testing::ValuesIn(std::vector<TCodesCase>{
        // ZZZ, then the lowest code the file holds nowhere (it holds AAB).
        {"zzy_then_a_free_code_below", Sample() + Zzy, "--auto --all",
         "C001: ZZZ AAA -; C002:; F001:", ""},
        // Codes written in lower case ("aab", "aac") are held
        // ignoring case.
        {"lower_case_codes", LowerCaseCodes(), "--auto --all", "C001: AAD AAE -; C002:; F001:", ""},
        // Every code below is in the file: C001 is reported, with its second
        // sure group left without code, and F001 lettered all the same.
        {"every_code_held", Sample() + Zzy + BankLinesUpTo("ZZX"),
         "--auto --all --tolerance 5 --accept-gaps", "C001: ZZZ - -; C002:; F001: AAA",
         "Plus aucun code libre pour le compte C001 : "},
    }),
    [](const auto& P) { return std::string(P.param.Name); });

// A FEC of some 40 KB: the sample and lettered lines of a bank account.
std::string LargeSample() {
  return Sample() + BankEntry("9", 300, [](std::size_t) { return std::string("AAA"); });
}

// An output that cannot be written whole: the file that was at its path is
// kept, no temporary is left beside it, nothing is printed, and the reason is
// named. With two outputs, neither replaces anything when one fails.
struct TUnwritableCase {
  const char* Name;
  std::string Shell;   // run first in the run's folder; a mount may be refused
  bool SizeLimit;      // the program run under ulimit -f 16 (16 KB)
  std::string Args;    // before fec.txt
  std::string Folder;  // where out.txt is, "" for the run's own
  std::string Err;     // the start of standard error
  friend void PrintTo(const TUnwritableCase& C, std::ostream* Out) { *Out << C.Name; }
};

class AutoCliUnwritable : public ::testing::TestWithParam<TUnwritableCase> {};

TEST_P(AutoCliUnwritable, NothingReplaced) {
  const TUnwritableCase& c = GetParam();
  const std::string dir = NewFolder("tallivo_auto_full_");
  ASSERT_FALSE(dir.empty());
  std::ofstream(dir + "/fec.txt", std::ios::binary) << LargeSample();
  const std::string folder = dir + "/" + c.Folder;
  const bool mounts = c.Shell.find("mount") != std::string::npos;
  if (std::system(("cd '" + dir + "' && " + c.Shell + " 2>/dev/null").c_str()) != 0) {
    std::filesystem::remove_all(dir);
    GTEST_SKIP() << "refused here: " << c.Shell;
  }
  std::ofstream(folder + "/out.txt", std::ios::binary) << "avant\n";
  const std::size_t before = std::distance(std::filesystem::directory_iterator(folder),
                                           std::filesystem::directory_iterator());
  const std::string limit = c.SizeLimit ? "ulimit -f 16 && " : "";
  const TRun run = RunIn(dir, limit + "LC_ALL=C.UTF-8 '" TALLIVO_CLI "' " + c.Args + " fec.txt");
  EXPECT_EQ(run.Status, 2) << run.Err;
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err.substr(0, c.Err.size()), c.Err) << run.Err;
  const std::string kept = Slurp(folder + "/out.txt");
  EXPECT_TRUE(kept == "avant\n") << kept.size() << " bytes: " << kept.substr(0, 80);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            static_cast<std::ptrdiff_t>(before + (c.Folder.empty() ? 1 : 0)))
      << "a temporary file left (err.txt aside)";
  if (mounts) std::system(("umount '" + folder + "'").c_str());
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoCliUnwritable,
    ::testing::ValuesIn(std::vector<TUnwritableCase>{
        {"small_tmpfs", "mkdir plein && mount -t tmpfs -o size=16k tmpfs plein", false,
         "--auto --all --write plein/out.txt", "plein",
         "tallivo-cli : impossible d'écrire le fichier « plein/out.txt » : disque plein.\n"},
        {"file_size_limit", "true", true, "--auto --all --write out.txt", "",
         "tallivo-cli : impossible d'écrire le fichier « out.txt » : disque plein.\n"},
        {"adjustments_in_a_missing_folder", "true", false,
         "--auto --all --tolerance 5 --accept-gaps --write out.txt --adjustments "
         "absent/ecarts.txt",
         "", "tallivo-cli : impossible d'écrire le fichier « absent/ecarts.txt » : "},
    }),
    [](const auto& P) { return std::string(P.param.Name); });

// The VAT account's lines, settled in bulk, are no third party's: --all
// leaves them out, --comptes takes them when named.
TEST_F(AutoCli, ThirdPartiesByDefaultOthersWhenNamed) {
  const std::string fec = Sample() +
                          Entry("OD", "1", "20260131", "445710", "", "", "TVA01", "TVA collectée",
                                "0,00", "200,00", "706000") +
                          Entry("OD", "2", "20260228", "445710", "", "", "TVA02", "TVA payée",
                                "200,00", "0,00", "512000");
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

// The same on a generated year of customers and suppliers, with groups
// lettered already and a fifth paid with fees: those lettered by the first
// run count for how crowded with whole tens an account is and for its usual
// order, as they did; and the exact groups that lines lettered with a gap
// contested are lettered in the same run.
TEST_F(AutoCli, OwnCopyOfAYearLettersNothingMore) {
  const std::string fec = bench::GenerateFec(60000, 2026, nullptr, 0.2);
  for (const std::string options : {"", "--tolerance 5 --accept-gaps "}) {
    SCOPED_TRACE(options);
    const TRun first = Run("--auto --all " + options + "--write out.txt fec.txt", fec);
    ASSERT_EQ(first.Status, 0) << first.Err;
    const TRun again =
        RunIn(first.Dir, "'" TALLIVO_CLI "' --auto --all " + options + "--json out.txt");
    ASSERT_LE(again.Status, 1) << again.Err;
    EXPECT_EQ(nlohmann::json::parse(again.Out)["sure"], 0);
  }
}

// One command line with its outcome. An empty Err matches whatever was printed, so such a case
// checks the status alone.
struct TStatusCase {
  const char* Name;
  std::string Args;
  std::string Fec;
  int Status;
  std::string Err;  // the start of standard error
};
// Lets the test framework show a case by its name. It must stay in the namespace of TStatusCase to
// be found.
void PrintTo(const TStatusCase& C, std::ostream* Out) {
  *Out << C.Name;
}

class AutoCliStatus : public ::testing::TestWithParam<TStatusCase> {};

TEST_P(AutoCliStatus, StatusAndMessage) {
  const TStatusCase& c = GetParam();
  TRun run = RunCli(c.Args, c.Fec);
  EXPECT_EQ(run.Status, c.Status) << run.Err;
  // A message shorter than c.Err fails as well, since substr then returns it whole.
  EXPECT_EQ(run.Err.substr(0, c.Err.size()), c.Err) << run.Err;
  // Status 2 is a refusal, and a refusal prints no partial result.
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
         FecHeader + Line("VE", "1", "20260105", "411000", "C001", "D", "F1", "F", "12,5x", "0"), 2,
         "tallivo-cli : ligne 2 : "},
        {"not a FEC", "--auto --all fec.txt", "12,50\n-12,50\n", 2,
         "tallivo-cli : --auto : le fichier n'est pas un FEC"},
        {"prefixes that are not", "--auto --comptes 401,,411 fec.txt", Sample(), 2,
         "tallivo-cli : --comptes : « 401,,411 » n'est pas une liste de débuts de comptes"},
        {"adjusting date without accepted gaps", "--auto --all --date-ecart 31/12/2026 fec.txt",
         Sample(), 2, "tallivo-cli : --date-ecart demande --accept-gaps"},
        {"adjusting date that is not",
         "--auto --all --accept-gaps --tolerance 5 --date-ecart 31/02/2026 fec.txt", Sample(), 2,
         "tallivo-cli : --date-ecart : « 31/02/2026 » n'est pas une date"},
        {"a date without the aged balance", "--date 31/12/2026 --auto --all fec.txt", Sample(), 2,
         "tallivo-cli : --date demande --balance-agee"},
        {"prefixes without --auto", "--comptes 401 --target 5 fec.txt", Sample(), 2,
         "tallivo-cli : --comptes demande --auto ou --balance-agee."},
    }));

}  // namespace
