// SPDX-License-Identifier: GPL-3.0-or-later
// tallivo-cli --rapprochement on the corpus month and its FEC: the same
// groups whatever the statement's form (its lines numbered as the form
// numbers them), the lettered copy, the reconciliation statement whose
// difference is zero, and the refusals with their exit status.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CalcCsv.h"
#include "CliRun.h"
#include "amounts/TextDecoding.h"
#include "workbooks/WorkbookRead.h"

namespace {

using namespace tallivo::test;

const std::string Data = TALLIVO_BANK_DATA;
const std::string Cli = TALLIVO_CLI;
const std::string Fec = Data + "month-fec.txt";

TRun Reconcile(const std::string& Dir, const std::string& Arguments) {
  return RunIn(Dir, "LC_ALL=C '" + Cli + "' " + Arguments);
}

// A shell line of its own in Dir (for a file made first).
TRun Shell(const std::string& Dir, const std::string& Line) {
  return RunIn(Dir, Line);
}

struct FormCase {
  const char* File;
  std::vector<int> Lines;  // the statement's six transactions as the JSON numbers them
  friend void PrintTo(const FormCase& c, std::ostream* out) { *out << c.File; }
};

class ReconcileFormTest : public ::testing::TestWithParam<FormCase> {};

// The month: a transfer in and one out, a cheque by its number, a direct
// debit, a card batch of two sales, the bank's fee unbooked and a cheque not
// cashed; closing 5 962,67 against books of 5 675,17.
TEST_P(ReconcileFormTest, GroupsTheMonthAndExplainsTheBalance) {
  const FormCase& c = GetParam();
  const TRun run = Reconcile(NewFolder("recon"), "--rapprochement '" + Data + c.File +
                                                     "' --compte 512000 --json '" + Fec + "'");
  ASSERT_EQ(run.Status, 0) << run.Err;
  const auto json = nlohmann::json::parse(run.Out);
  const auto& l = c.Lines;
  const nlohmann::json matches = {
      {{"statement_lines", {l[0]}},
       {"ledger_lines", {4}},
       {"sure", true},
       {"rule", "combination"},
       {"gap", "0.00"}},
      {{"statement_lines", {l[1]}},
       {"ledger_lines", {6}},
       {"sure", true},
       {"rule", "combination"},
       {"gap", "0.00"}},
      {{"statement_lines", {l[2]}},
       {"ledger_lines", {8}},
       {"sure", true},
       {"rule", "reference"},
       {"gap", "0.00"}},
      {{"statement_lines", {l[3]}},
       {"ledger_lines", {10}},
       {"sure", true},
       {"rule", "combination"},
       {"gap", "0.00"}},
      {{"statement_lines", {l[4]}},
       {"ledger_lines", {12, 13}},
       {"sure", true},
       {"rule", "combination"},
       {"gap", "0.00"}},
  };
  EXPECT_EQ(json["matches"], matches);
  EXPECT_EQ(json["offsets"], nlohmann::json::array());
  EXPECT_EQ(json["unmatched_statement"], nlohmann::json({l[5]}));
  EXPECT_EQ(json["unmatched_ledger"], nlohmann::json({15}));
  EXPECT_EQ(json["etat"]["outstanding_ledger"], "-300.00");
  EXPECT_EQ(json["etat"]["unbooked_statement"], "-12.50");
  EXPECT_EQ(json["etat"]["books_balance"], "5675.17");
  EXPECT_EQ(json["etat"]["bank_balance"], "5962.67");
  EXPECT_EQ(json["etat"]["difference"], "0.00");
}

const std::vector<int> Ranks = {1, 2, 3, 4, 5, 6};

INSTANTIATE_TEST_SUITE_P(
    Forms, ReconcileFormTest,
    ::testing::Values(FormCase{"month.cfonb", {2, 4, 5, 6, 7, 8}}, FormCase{"month-v2.ofx", Ranks},
                      FormCase{"month.camt053.xml", Ranks},
                      FormCase{"month-debit-credit.csv", {6, 7, 8, 9, 10, 11}},
                      FormCase{"month-debit-credit.ods", {6, 7, 8, 9, 10, 11}}));

// A workbook of two statements: the one --feuille names is reconciled.
TEST(ReconcileCli, FeuillePicksTheStatementSheet) {
  const std::string args = "--rapprochement '" + Data + "two-months.xlsx' --compte 512000 ";
  const TRun refused = Reconcile(NewFolder("recon"), args + "'" + Fec + "'");
  EXPECT_EQ(refused.Status, 2);
  EXPECT_NE(refused.Err.find("choisissez-en une avec --feuille NOM"), std::string::npos)
      << refused.Err;
  const TRun run = Reconcile(NewFolder("recon"), args + "--feuille Octobre --json '" + Fec + "'");
  ASSERT_EQ(run.Status, 0) << run.Err;
  const auto json = nlohmann::json::parse(run.Out);
  EXPECT_EQ(json["unmatched_statement"], nlohmann::json({12}));
  EXPECT_EQ(json["etat"]["difference"], "0.00");
}

// The copy letters the sure groups' lines after the account's highest code
// (AAA), DateLet the statement's date, and changes no other byte.
TEST(ReconcileCli, WritesTheLetteredCopyAndTheStatementCsv) {
  const std::string dir = NewFolder("recon");
  const TRun run = Reconcile(dir, "--rapprochement '" + Data + "month.cfonb' --compte 512000 " +
                                      "--write copie.txt --etat etat.csv '" + Fec + "'");
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::string source = Slurp(Fec), copy = Slurp(dir + "/copie.txt");
  EXPECT_NE(copy.find("Client Martin\t25000,00\t0,00\tAAB\t20251002\t"), std::string::npos);
  EXPECT_NE(copy.find("Ventes CB\t500,00\t0,00\tAAF\t20251020\t"), std::string::npos);
  EXPECT_NE(copy.find("Cheque Leroy\t0,00\t300,00\t\t\t"), std::string::npos);
  // Only the EcritureLet and DateLet fields grew: 5 groups, 6 lines, 3 + 8 bytes each.
  EXPECT_EQ(copy.size(), source.size() + 6 * 11);
  const std::string etat = Slurp(dir + "/etat.csv");
  EXPECT_NE(etat.find("\"Solde du relevé\";31/10/2025;;\"\";5962,67\r\n"), std::string::npos);
  EXPECT_NE(etat.find(";15;\"Cheque Leroy\";-300,00\r\n"), std::string::npos);
  EXPECT_NE(etat.find(";8;\"FRAIS TENUE DE COMPTE\";-12,50\r\n"), std::string::npos);
  EXPECT_NE(etat.find("\"Différence\";31/10/2025;;\"\";0,00\r\n"), std::string::npos);
}

// OUT ending in .xlsx: the same statement as a workbook, amounts and dates
// as numbers, the label a string.
TEST(ReconcileCli, WritesTheStatementAsAWorkbook) {
  const std::string dir = NewFolder("recon");
  const TRun run = Reconcile(dir, "--rapprochement '" + Data + "month.cfonb' --compte 512000 " +
                                      "--etat etat.XLSX '" + Fec + "'");
  ASSERT_EQ(run.Status, 0) << run.Err;
  const tallivo::TWorkbook book = tallivo::ReadWorkbook(Slurp(dir + "/etat.XLSX"));
  ASSERT_EQ(book.Sheets.size(), 1u);
  const auto& rows = book.Sheets[0].Rows;
  auto rowOf = [&](const std::u16string& Label) -> const tallivo::TWorkbookRow* {
    for (const auto& r : rows)
      for (const auto& c : r.Cells)
        if (c.Kind == tallivo::TWorkbookCellKind::Text && c.Text == Label) return &r;
    return nullptr;
  };
  const auto* cheque = rowOf(u"Cheque Leroy");
  ASSERT_NE(cheque, nullptr);
  EXPECT_EQ(cheque->Cells.back().Kind, tallivo::TWorkbookCellKind::Number);
  EXPECT_EQ(cheque->Cells.back().Number, -300.0);
  const auto* balance = rowOf(u"Solde du relevé");
  ASSERT_NE(balance, nullptr);
  EXPECT_EQ(balance->Cells[1].Kind, tallivo::TWorkbookCellKind::Date);
  EXPECT_EQ(balance->Cells.back().Number, 5962.67);
  const auto* difference = rowOf(u"Différence");
  ASSERT_NE(difference, nullptr);
  EXPECT_EQ(difference->Cells.back().Kind, tallivo::TWorkbookCellKind::Number);
  EXPECT_EQ(difference->Cells.back().Number, 0.0);
}

// A label that a spreadsheet would take for a formula goes out as the text
// it is, read back as text and shown by Calc as text, never computed; the
// amounts are numbers to the cent there too.
TEST(ReconcileCli, StatementWorkbookKeepsFormulasAsText) {
  const std::string dir = NewFolder("recon");
  std::string statement = Slurp(Data + "month-montant.csv");
  const std::string fee = "FRAIS TENUE DE COMPTE";
  const std::string link = "=HYPERLINK(\"http://exemple.fr\";\"frais\")";
  statement.replace(statement.find(fee), fee.size(),
                    "\"=HYPERLINK(\"\"http://exemple.fr\"\";\"\"frais\"\")\"");
  std::ofstream(dir + "/releve.csv", std::ios::binary) << statement;
  const TRun run =
      Reconcile(dir, "--rapprochement releve.csv --compte 512000 --etat etat.xlsx '" + Fec + "'");
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::string bytes = Slurp(dir + "/etat.xlsx");
  const tallivo::TWorkbook book = tallivo::ReadWorkbook(bytes);
  ASSERT_EQ(book.Sheets.size(), 1u);
  const tallivo::TWorkbookRow* linkRow = nullptr;
  for (const auto& row : book.Sheets[0].Rows)
    for (const auto& cell : row.Cells)
      if (cell.Text == tallivo::DecodeAs(link, tallivo::TTextEncoding::Utf8)) linkRow = &row;
  ASSERT_NE(linkRow, nullptr);
  EXPECT_EQ(linkRow->Cells.back().Kind, tallivo::TWorkbookCellKind::Number);
  EXPECT_EQ(tallivo::CellText(linkRow->Cells.back()), u"-12.50");
  if (!HasCalc()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  // Text cells quoted, numbers not, shown in their format to the cent.
  EXPECT_EQ(CalcCsv(bytes, "etat.xlsx"),
            "\"Rubrique\";\"Date\";\"Ligne\";\"Libellé\";\"Montant\"\n"
            "\"Solde du relevé\";31/10/2025;;;5,962.67\n"
            "\"Chèque émis ou paiement non débité\";25/10/2025;15;\"Cheque Leroy\";-300.00\n"
            "\"Opération du relevé absente du FEC\";31/10/2025;10;"
            "\"=HYPERLINK(\"\"http://exemple.fr\"\";\"\"frais\"\")\";-12.50\n"
            "\"Solde du FEC\";31/10/2025;;;5,675.17\n"
            "\"Différence\";31/10/2025;;;0.00\n");
}

// An --etat named for a workbook Tallivo does not write is refused before
// anything is read or written.
TEST(ReconcileCli, EtatOfAnotherWorkbookFormIsRefused) {
  const std::string dir = NewFolder("recon");
  const TRun run = Reconcile(dir, "--rapprochement '" + Data + "month.cfonb' --compte 512000 " +
                                      "--etat etat.ods '" + Fec + "'");
  EXPECT_EQ(run.Status, 2);
  EXPECT_NE(run.Err.find("« etat.ods » n'est ni l'un ni l'autre"), std::string::npos) << run.Err;
  EXPECT_FALSE(std::filesystem::exists(dir + "/etat.ods"));
}

// A CSV export without balances (its "Solde" line taken off): the difference
// is unknown unless --solde gives it.
TEST(ReconcileCli, BalanceFromSoldeWhenTheStatementLacksIt) {
  const std::string dir = NewFolder("recon");
  const std::string args = "--rapprochement r.csv --compte 512000 --json ";
  const TRun without =
      Shell(dir, "grep -v Solde '" + Data + "month-euros.csv' > r.csv && LC_ALL=C '" + Cli + "' " +
                     args + "'" + Fec + "'");
  ASSERT_EQ(without.Status, 0) << without.Err;
  const auto etat = nlohmann::json::parse(without.Out)["etat"];
  EXPECT_TRUE(etat["difference"].is_null());
  EXPECT_TRUE(etat["bank_balance"].is_null());
  const TRun with = Shell(dir, "LC_ALL=C '" + Cli + "' " + args + "--solde 5962,67 '" + Fec + "'");
  ASSERT_EQ(with.Status, 0) << with.Err;
  EXPECT_EQ(nlohmann::json::parse(with.Out)["etat"]["difference"], "0.00");
}

// The fee the books lack, written as an entry on 627000 and imported (its
// lines after the FEC's), is then matched, and the statement still balances.
TEST(ReconcileCli, EntriesImportedLeaveNothingUnbooked) {
  const std::string dir = NewFolder("recon");
  const std::string statement = "--rapprochement '" + Data + "month.cfonb' --compte 512000 ";
  const TRun first = Reconcile(dir, statement + "--ecritures e.txt '" + Fec + "'");
  ASSERT_EQ(first.Status, 0) << first.Err;
  const std::string entries = Slurp(dir + "/e.txt");
  EXPECT_NE(entries.find("\t627000\t"), std::string::npos);
  const TRun again = Shell(dir, "(cat '" + Fec + "'; tail -n +2 e.txt) > both.txt && LC_ALL=C '" +
                                    Cli + "' " + statement + "--json both.txt");
  ASSERT_EQ(again.Status, 0) << again.Err;
  const auto json = nlohmann::json::parse(again.Out);
  EXPECT_EQ(json["unmatched_statement"], nlohmann::json::array());
  EXPECT_EQ(json["etat"]["unbooked_statement"], "0.00");
  EXPECT_EQ(json["etat"]["difference"], "0.00");
}

TEST(ReconcileCli, TextNamesTheGroupsAndTheStatement) {
  const TRun run = Reconcile(NewFolder("recon"), "--rapprochement '" + Data +
                                                     "month.cfonb' --compte 512000 '" + Fec + "'");
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("relevé ligne 5 : 10/10/2025 -150.00 CHEQUE 1234567"), std::string::npos);
  EXPECT_NE(run.Out.find("FEC seul, ligne 15 : 25/10/2025 -300.00 Cheque Leroy"),
            std::string::npos);
  EXPECT_NE(run.Out.find("  différence : 0.00\n"), std::string::npos);
}

struct RefusalCase {
  const char* Name;
  std::string Arguments;
  int Status;
  const char* Message;  // part of standard error
};

class ReconcileRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ReconcileRefusalTest, ExitsWithItsStatus) {
  const RefusalCase& c = GetParam();
  const TRun run = Reconcile(NewFolder("recon"), c.Arguments);
  EXPECT_EQ(run.Status, c.Status) << run.Err;
  EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReconcileRefusalTest,
    ::testing::Values(
        RefusalCase{"no_account", "--rapprochement '" + Data + "month.cfonb' '" + Fec + "'", 2,
                    "--compte"},
        RefusalCase{"unknown_account",
                    "--rapprochement '" + Data + "month.cfonb' --compte 512999 '" + Fec + "'", 2,
                    "512999"},
        RefusalCase{"statement_is_a_fec",
                    "--rapprochement '" + Fec + "' --compte 512000 '" + Fec + "'", 2,
                    "relevé bancaire reconnu"},
        RefusalCase{"copy_over_the_source",
                    "--rapprochement '" + Data + "month.cfonb' --compte 512000 --write '" + Fec +
                        "' '" + Fec + "'",
                    2, "ne peut pas remplacer"},
        RefusalCase{"entries_over_the_statement_csv",
                    "--rapprochement '" + Data + "month.cfonb' --compte 512000 --etat x.csv " +
                        "--ecritures x.csv '" + Fec + "'",
                    2, "un fichier à lui"},
        RefusalCase{"etat_without_rapprochement", "--etat x.csv '" + Fec + "'", 2,
                    "--rapprochement"},
        RefusalCase{"statement_missing",
                    "--rapprochement absent.cfonb --compte 512000 '" + Fec + "'", 2,
                    "tallivo-cli : impossible de lire le fichier « absent.cfonb ».\n"},
        RefusalCase{"statement_name_empty", "--rapprochement '' --compte 512000 '" + Fec + "'", 2,
                    "--rapprochement : il manque le fichier du relevé."},
        RefusalCase{"fec_missing",
                    "--rapprochement '" + Data + "month.cfonb' --compte 512000 absent.txt", 2,
                    "tallivo-cli : impossible de lire le fichier « absent.txt ».\n"},
        RefusalCase{"fec_is_a_folder",
                    "--rapprochement '" + Data + "month.cfonb' --compte 512000 .", 2,
                    "impossible de lire le fichier « . » : c'est un dossier."},
        RefusalCase{"fec_is_a_statement",
                    "--rapprochement '" + Data + "month.cfonb' --compte 512000 '" + Data +
                        "month-montant.csv'",
                    2,
                    "tallivo-cli : --rapprochement : le fichier n'est pas un FEC (Fichier des "
                    "Écritures Comptables)."},
        RefusalCase{"both_on_standard_input", "--rapprochement - --compte 512000 - < '" + Fec + "'",
                    2, "le relevé et le FEC ne peuvent pas venir tous deux de l'entrée standard"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Nothing to pair: exit 1. The account's only open line is the uncashed cheque.
TEST(ReconcileCli, NoGroupExitsOne) {
  const std::string dir = NewFolder("recon");
  const TRun first =
      Reconcile(dir, "--rapprochement '" + Data +
                         "month.cfonb' --compte 512000 --write copie.txt '" + Fec + "'");
  ASSERT_EQ(first.Status, 0) << first.Err;
  const TRun again = Reconcile(
      dir, "--rapprochement '" + Data + "month.cfonb' --compte 512000 " + "--json copie.txt");
  EXPECT_EQ(again.Status, 1) << again.Err;
  EXPECT_EQ(nlohmann::json::parse(again.Out)["unmatched_ledger"], nlohmann::json({15}));
}

// Either file may come from standard input ("-"): the same run as from its
// path. Writing over the file standard input is read from is refused as
// writing over the FEC named is, and leaves it whole.
struct InputCase {
  const char* Name;
  std::string Command;  // CLI for the program, STATEMENT and FEC for the files
  int Status;
  const char* Message;  // the start of standard error; "" for none
  friend void PrintTo(const InputCase& c, std::ostream* out) { *out << c.Name; }
};

class ReconcileInputTest : public ::testing::TestWithParam<InputCase> {};

TEST_P(ReconcileInputTest, StandardInputReadAsAFile) {
  const InputCase& c = GetParam();
  const std::string dir = NewFolder("recon");
  std::ofstream(dir + "/in.txt", std::ios::binary) << Slurp(Fec);
  const std::map<std::string, std::string> names = {{"CLI", "LC_ALL=C '" + Cli + "'"},
                                                    {"STATEMENT", "'" + Data + "month.cfonb'"},
                                                    {"FEC", "in.txt"}};
  std::string command = c.Command;
  for (const auto& [name, value] : names)
    for (std::size_t at; (at = command.find(name)) != std::string::npos;)
      command.replace(at, name.size(), value);
  const TRun run = Shell(dir, command);
  EXPECT_EQ(run.Status, c.Status) << run.Err;
  EXPECT_EQ(run.Err.substr(0, std::string(c.Message).size()), c.Message) << run.Err;
  if (c.Status == 0) {
    const TRun byPath =
        Reconcile(dir, "--rapprochement '" + Data + "month.cfonb' --compte 512000 --json in.txt");
    EXPECT_EQ(run.Out, byPath.Out);
  } else {
    EXPECT_EQ(run.Out, "");
  }
  EXPECT_EQ(Slurp(dir + "/in.txt"), Slurp(Fec));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReconcileInputTest,
    ::testing::Values(
        InputCase{"fec", "CLI --rapprochement STATEMENT --compte 512000 --json - < FEC", 0, ""},
        InputCase{"statement", "CLI --rapprochement - --compte 512000 --json FEC < STATEMENT", 0,
                  ""},
        InputCase{"copy_over_it",
                  "CLI --rapprochement STATEMENT --compte 512000 --write FEC - < FEC", 2,
                  "tallivo-cli : --write : la copie lettrée ne peut pas remplacer le FEC lu.\n"},
        InputCase{"etat_over_it",
                  "CLI --rapprochement STATEMENT --compte 512000 --etat FEC - < FEC", 2,
                  "tallivo-cli : --etat : l'état de rapprochement ne peut pas remplacer"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The lettered copy keeps the FEC's own line ends, byte for byte: LF, CRLF,
// or CR alone (old Mac exports, read with each CR taken for a line end).
struct LineEndCase {
  const char* Name;
  std::string End;
  friend void PrintTo(const LineEndCase& c, std::ostream* out) { *out << c.Name; }
};

class ReconcileLineEndTest : public ::testing::TestWithParam<LineEndCase> {};

// The lines of Text ended by End, each split at its tabs.
std::vector<std::vector<std::string>> Records(const std::string& Text, const std::string& End) {
  std::vector<std::vector<std::string>> records;
  for (std::size_t start = 0; start <= Text.size();) {
    const std::size_t end = std::min(Text.find(End, start), Text.size());
    std::vector<std::string> fields;
    for (std::size_t field = start;;) {
      const std::size_t tab = std::min(Text.find('\t', field), end);
      fields.push_back(Text.substr(field, tab - field));
      if (tab == end) break;
      field = tab + 1;
    }
    records.push_back(std::move(fields));
    start = end + End.size();
  }
  return records;
}

TEST_P(ReconcileLineEndTest, CopyDiffersOnlyInItsLettering) {
  constexpr std::size_t EcritureLet = 13, DateLet = 14;
  const std::string& end = GetParam().End;
  std::string source = Slurp(Fec);
  for (std::size_t at = 0; (at = source.find("\r\n", at)) != std::string::npos; at += end.size())
    source.replace(at, 2, end);
  const std::string dir = NewFolder("recon");
  std::ofstream(dir + "/fec.txt", std::ios::binary) << source;
  const TRun run = Reconcile(
      dir, "--rapprochement '" + Data + "month.cfonb' --compte 512000 --write copie.txt fec.txt");
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::string copy = Slurp(dir + "/copie.txt");
  const auto before = Records(source, end), after = Records(copy, end);
  ASSERT_EQ(after.size(), before.size()) << copy;
  std::size_t lettered = 0;
  for (std::size_t r = 0; r < before.size(); ++r) {
    ASSERT_EQ(after[r].size(), before[r].size()) << "line " << r + 1;
    for (std::size_t f = 0; f < before[r].size(); ++f) {
      // Another line end inside a line would be a line end changed.
      EXPECT_EQ(after[r][f].find_first_of("\r\n"), std::string::npos) << "line " << r + 1;
      if (f != EcritureLet && f != DateLet) {
        EXPECT_EQ(after[r][f], before[r][f]) << "line " << r + 1 << ", field " << f;
      }
    }
    if (after[r].size() > DateLet && after[r][EcritureLet] != before[r][EcritureLet]) ++lettered;
  }
  // The sure groups' six lines, as with the file's own CRLF ends.
  EXPECT_EQ(lettered, 6u);
  ASSERT_GT(after[3].size(), DateLet);
  EXPECT_EQ(after[3][EcritureLet], "AAB");
  EXPECT_EQ(after[3][DateLet], "20251002");
}

INSTANTIATE_TEST_SUITE_P(Ends, ReconcileLineEndTest,
                         ::testing::Values(LineEndCase{"lf", "\n"}, LineEndCase{"crlf", "\r\n"},
                                           LineEndCase{"cr", "\r"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// An account already lettered up to ZZZ leaves no code for the sure groups:
// the copy is refused, named, before anything is printed or written.
TEST(ReconcileCli, NoCodeLeftRefusesTheCopy) {
  const std::string dir = NewFolder("recon");
  std::string fec = Slurp(Fec);
  fec.replace(fec.find("\tAAA\t"), 5, "\tZZZ\t");
  std::ofstream(dir + "/fec.txt", std::ios::binary) << fec;
  const TRun run = Reconcile(
      dir, "--rapprochement '" + Data + "month.cfonb' --compte 512000 --write copie.txt fec.txt");
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Err,
            "tallivo-cli : --write : plus aucun code de lettrage libre pour le compte 512000 : "
            "ZZZ est atteint ; la copie lettrée n'est pas écrite.\n");
  EXPECT_EQ(run.Out, "");
  EXPECT_FALSE(std::filesystem::exists(dir + "/copie.txt"));
}

}  // namespace
