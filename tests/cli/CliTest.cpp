// SPDX-License-Identifier: GPL-3.0-or-later
// tallivo-cli as its users run it: the built program, fed a file or its
// standard input, its output, messages and exit status.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CliRun.h"
#include "FecRows.h"

namespace {

using namespace tallivo::test;

// An address-space limit (ulimit -v) cannot hold a program built with
// AddressSanitizer, whose shadow memory alone reserves terabytes: the tests
// that bound the program's memory run in the ordinary build only.
#ifdef TALLIVO_SANITIZED
#define SKIP_UNDER_SANITIZERS() GTEST_SKIP() << "ulimit -v does not bound a sanitized program"
#else
// Expands to a harmless expression, so the semicolon after the macro still ends a statement and
// the test goes on. In the other branch GTEST_SKIP() returns from the function it stands in, so
// the macro belongs directly in a test body: inside a helper it would end the helper alone and the
// test would run on.
#define SKIP_UNDER_SANITIZERS() (void)0
#endif

// Runs the program with Args, Input on standard input (and in the file
// "in.txt" of its folder, one folder per run), and the locale Locale. Shell
// is run first in that folder ("ulimit -v …").
TRun RunCli(const std::string& Args, const std::string& Input, const std::string& Locale,
            const std::string& Shell = "true") {
  // Without a folder nothing is run and a value-initialised TRun comes back, so no file is written
  // at "/in.txt" in the root.
  const std::string dir = NewFolder("tallivo_cli_");
  if (dir.empty()) return {};
  // Binary mode keeps the bytes as the case gives them, which matters for CR-only and CRLF input.
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before the shell opens it.
  std::ofstream(dir + "/in.txt", std::ios::binary) << Input;
  // Args goes into the shell line unquoted, so a case quotes its own spaces ('1 239,50') and may
  // add commands. Shell runs in the same shell as the program, which therefore inherits its
  // ulimit, and && keeps the program from starting when the preparation fails. "< in.txt" binds to
  // the last command of the line and is opened only then: with ON_A_FIFO that is the second run,
  // whose status is the one reported, and a Shell that rewrites in.txt changes what the program
  // reads.
  TRun run =
      RunIn(dir, Shell + " && LC_ALL=" + Locale + " '" TALLIVO_CLI "' " + Args + " < in.txt");
  // The output is already held in run, so the folder can go; a test that needs a file the program
  // wrote has to use RunIn with a folder of its own.
  std::filesystem::remove_all(dir);
  return run;
}

// One row of the table below. The rows are positional aggregates, so the order of these fields is
// part of the table: a field added anywhere but at the end shifts the values of the existing rows.
struct TCliCase {
  // Becomes the last part of the test's name, so it is unique in the table and made of letters,
  // digits and underscores.
  const char* Name;
  // Decides how a --target listing writes amounts: fr_FR.UTF-8 gives a comma and U+202F between
  // thousands (1 239,50), C.UTF-8 a point and no grouping (1239.50). JSON amounts keep the point
  // under both.
  const char* Locale;
  // Shell text, not a list of arguments: see the quoting in '1 234,56' and the commands in
  // ON_A_FIFO.
  std::string Args;
  std::string Input;
  // In these rows 0 stands for at least one exact combination (or a group made by --auto), 1 for a
  // search that ran and found no exact one, even when near or nearest sums are printed, and 2 for
  // a refusal.
  int Status;
  // Compared whole. The rows with status 2 leave it empty, which asserts that a refused run prints
  // nothing on standard output, not even the start of a JSON object.
  std::string Out;
  std::string Err;  // exact, or the start of it when ErrStartsWith
  // Last and defaulted, so a row that wants the exact comparison leaves it out.
  bool ErrStartsWith = false;
};

// Holds no state: each row runs in a fresh folder, so the tests do not depend on their order.
class Cli : public ::testing::TestWithParam<TCliCase> {};

TEST_P(Cli, OutputMessagesAndStatus) {
  // The parameter is owned by gtest and outlives the test body, so a reference is enough.
  const TCliCase& c = GetParam();
  const TRun run = RunCli(c.Args, c.Input, c.Locale);
  // The checks are EXPECT and not ASSERT, so one failing row shows its status, output and messages
  // together.
  EXPECT_EQ(run.Status, c.Status);
  EXPECT_EQ(run.Out, c.Out);
  // substr(0, n) on a shorter string gives what there is, so a message cut short fails the
  // comparison instead of throwing. The full text is printed on failure, since the comparison
  // shows the prefix alone.
  if (c.ErrStartsWith)
    EXPECT_EQ(run.Err.substr(0, c.Err.size()), c.Err) << run.Err;
  else
    EXPECT_EQ(run.Err, c.Err);
}

// The closing line of many refusals. As messages are compared whole, a row without it also asserts
// that the hint is absent, as for a faulty line of the input. It stands before Cases because
// objects of one source file are initialised in the order they are written.
const std::string Usage = "Voir « tallivo-cli --help ».\n";

// Equal amounts make the number of combinations a binomial coefficient: Ones(3) has C(3,2) = 3
// pairs summing to 2, Ones(20) has C(20,10) = 184756 ways to reach 10. A Count of zero or less
// gives an empty input.
std::string Ones(int Count) {
  std::string s;
  for (int i = 0; i < Count; ++i) s += "1\n";
  return s;
}

// A FEC: customer C001 with an invoice and its payment open (lines 2 and 4),
// and an invoice lettered already (line 5); line 3 is the sales account; the
// counter-lines of lines 4 and 5 come last (6 and 7), so every entry balances.
std::string Fec(const std::string& SalesLine =
                    "VE\tVentes\t1\t20240105\t706000\tPrestations\t\t\tF001\t"
                    "20240105\tFacture F001\t0,00\t1200,00\t\t\t20240105\t\t\n") {
  return FecHeader +
         "VE\tVentes\t1\t20240105\t411000\tClients\tC001\tDupont\tF001\t20240105\tFacture "
         "F001\t1200,00\t0,00\t\t\t20240105\t\t\n" +
         SalesLine +
         "BQ\tBanque\t2\t20240110\t411000\tClients\tC001\tDupont\tVIR1\t20240110\tVirement\t"
         "0,00\t1200,00\t\t\t20240110\t\t\n"
         "VE\tVentes\t3\t20240111\t411000\tClients\tC001\tDupont\tF002\t20240111\tFacture "
         "F002\t80,00\t0,00\tAAA\t20240112\t20240111\t\t\n"
         "BQ\tBanque\t2\t20240110\t512000\tBanque\t\t\tVIR1\t20240110\tVirement\t1200,00\t"
         "0,00\t\t\t20240110\t\t\n"
         "VE\tVentes\t3\t20240111\t706000\tPrestations\t\t\tF002\t20240111\tFacture F002\t"
         "0,00\t80,00\t\t\t20240111\t\t\n";
}

// C001's two lines of entry 1 for an amount beyond any exact sum.
std::string HugeFec() {
  return FecHeader +
         "VE\tVentes\t1\t20240105\t411000\tClients\tC001\tDupont\tF001\t20240105\tFacture\t"
         "99999999999999999999,00\t0,00\t\t\t20240105\t\t\n"
         "VE\tVentes\t1\t20240105\t411000\tClients\tC001\tDupont\tF001\t20240105\tAvoir\t"
         "0,00\t99999999999999999999,00\t\t\t20240105\t\t\n";
}

// The program run again after the one the table runs, on the FIFO "fifo"
// that in.txt is written to.
#define ON_A_FIFO \
  "--help > /dev/null; mkfifo fifo; (cat in.txt > fifo &); LC_ALL=C.UTF-8 '" TALLIVO_CLI "'"

// Some expected counts worked out. Three amounts of 1, target 2, tolerance 1: three pairs are
// exact; three single amounts (gap -1,00) and the triple (gap +1,00) make four near ones. With
// --limit 4 the three exact come first and leave room for one near, hence "1 premières des 4". In
// max_size, 1 + 2 + 3 also makes 6 but has three terms, so 2 + 4 is the only answer. A quoted
// value is cut at 40 characters: "1," and 38 digits, then "…".
const TCliCase Cases[] = {
    {"text_in_a_french_locale", "fr_FR.UTF-8", "--target 10", "5\n5\n10\n1234,5\n", 0,
     "10,00 = 10,00\n5,00 + 5,00 = 10,00\n2 combinaison(s)\n", ""},
    {"text_groups_thousands", "fr_FR.UTF-8", "--target '1 239,50'", "5\n1234,5\n", 0,
     "5,00 + 1\u202F234,50 = 1\u202F239,50\n1 combinaison(s)\n", ""},
    {"text_in_the_c_locale", "C.UTF-8", "--target 1239.5", "5\n1234,5\n", 0,
     "5.00 + 1234.50 = 1239.50\n1 combinaison(s)\n", ""},
    {"json_amounts_as_read", "fr_FR.UTF-8", "--target 145,88 --json",
     "10,42\n-12\n135,46\n1 234,567\n0,5\n", 0,
     R"({"amounts":["10.42","-12","135.46","1234.567","0.5"],"target":"145.88","count":"1",)"
     R"("matches":[[1,3]],"order":"size","truncated":false})"
     "\n",
     ""},
    {"debit_and_credit_columns", "fr_FR.UTF-8", "--target 5 --json",
     "Débit;Crédit\n10,00;\n;5,00\n", 0,
     R"({"amounts":["10.00","-5.00"],"target":"5","count":"1","matches":[[1,2]],)"
     R"("order":"size","truncated":false})"
     "\n",
     ""},
    {"no_match", "fr_FR.UTF-8", "--target 4", "5\n10\n", 1, "0 combinaison(s)\n", ""},
    {"nearest_sums_json", "fr_FR.UTF-8", "--target 12 --nearest --json", "5\n10\n", 1,
     R"({"amounts":["5","10"],"target":"12","count":"0","matches":[],"order":"size",)"
     R"("truncated":false,"nearest":{"below":{"sum":"10.00","count":"1","matches":[[2]]},)"
     R"("above":{"sum":"15.00","count":"1","matches":[[1,2]]}}})"
     "\n",
     ""},
    {"nearest_sums_text", "fr_FR.UTF-8", "--target 12 --nearest", "5\n10\n", 1,
     "0 combinaison(s)\nPlus proche en dessous : 10,00 (écart -2,00)\n10,00 = 10,00\n"
     "1 combinaison(s)\nPlus proche au-dessus : 15,00 (écart +3,00)\n5,00 + 10,00 = 15,00\n"
     "1 combinaison(s)\n",
     ""},
    {"limit_cuts_the_list", "fr_FR.UTF-8", "--target 2 --limit 1", "1\n1\n1\n", 0,
     "1,00 + 1,00 = 2,00\n3 combinaison(s)\n",
     "tallivo-cli : Seules les 1 premières des 3 combinaisons de 2.00 sont listées.\n"},
    {"limit_cuts_the_json", "fr_FR.UTF-8", "--target 2 --limit 1 --json", "1\n1\n1\n", 0,
     R"({"amounts":["1","1","1"],"target":"2","count":"3","matches":[[1,2]],"order":"size",)"
     R"("truncated":true})"
     "\n",
     ""},
    // A tolerance: the exact matches, then the near ones by distance, each
    // line ending with its gap; a second count.
    {"tolerance_text", "fr_FR.UTF-8", "--target 10 --tolerance 1", "5\n5\n10\n9,5\n11\n", 0,
     "10,00 = 10,00 ; écart : 0,00\n5,00 + 5,00 = 10,00 ; écart : 0,00\n"
     "9,50 = 9,50 ; écart : -0,50\n11,00 = 11,00 ; écart : +1,00\n"
     "2 combinaison(s)\n2 combinaison(s) proche(s)\n",
     ""},
    {"tolerance_json", "fr_FR.UTF-8", "--target 10 --tolerance 1 --json", "5\n5\n10\n9,5\n11\n", 0,
     R"({"amounts":["5","5","10","9.5","11"],"target":"10","count":"2","near_count":"2",)"
     R"("matches":[[3],[1,2],[4],[5]],"gaps":["0.00","0.00","-0.50","1.00"],"order":"size",)"
     R"("truncated":false})"
     "\n",
     ""},
    // Paid 1 230,00 for 1 234,56: near matches only, so no exact match.
    {"tolerance_only_near", "fr_FR.UTF-8", "--target '1 234,56' --tolerance 5,00",
     "1230\n800\n430\n12\n", 1,
     "1\u202F230,00 = 1\u202F230,00 ; écart : -4,56\n"
     "800,00 + 430,00 = 1\u202F230,00 ; écart : -4,56\n"
     "0 combinaison(s)\n2 combinaison(s) proche(s)\n",
     ""},
    {"tolerance_json_fec_lines", "fr_FR.UTF-8", "--target 0 --tolerance 0,5 --account C001 --json",
     Fec(), 0,
     R"({"amounts":["1200.00","-1200.00"],"lines":[2,4],"target":"0","count":"1",)"
     R"("near_count":"0","matches":[[1,2]],"gaps":["0.00"],"order":"size","truncated":false})"
     "\n",
     ""},
    {"tolerance_exact_fill_the_limit", "fr_FR.UTF-8", "--target 2 --tolerance 1 --limit 2 --json",
     "1\n1\n1\n", 0,
     R"({"amounts":["1","1","1"],"target":"2","count":"3","near_count":"4",)"
     R"("matches":[[1,2],[1,3]],"gaps":["0.00","0.00"],"order":"size","truncated":true})"
     "\n",
     ""},
    {"tolerance_limit_notes", "fr_FR.UTF-8", "--target 2 --tolerance 1 --limit 4", "1\n1\n1\n", 0,
     "1,00 + 1,00 = 2,00 ; écart : 0,00\n1,00 + 1,00 = 2,00 ; écart : 0,00\n"
     "1,00 + 1,00 = 2,00 ; écart : 0,00\n1,00 = 1,00 ; écart : -1,00\n"
     "3 combinaison(s)\n4 combinaison(s) proche(s)\n",
     "tallivo-cli : Seules les 1 premières des 4 combinaisons proches sont listées.\n"},
    {"tolerance_near_not_listed", "fr_FR.UTF-8", "--target 2 --tolerance 1 --limit 1", "1\n1\n1\n",
     0, "1,00 + 1,00 = 2,00 ; écart : 0,00\n3 combinaison(s)\n4 combinaison(s) proche(s)\n",
     "tallivo-cli : Seules les 1 premières des 3 combinaisons de 2.00 sont listées.\n"
     "tallivo-cli : Les 4 combinaisons proches ne sont pas listées : les exactes remplissent la "
     "liste.\n"},
    {"negative_tolerance", "fr_FR.UTF-8", "--target 1 --tolerance=-0,01", "1\n", 2, "",
     "tallivo-cli : --tolerance : « -0,01 » est négatif.\n" + Usage},
    {"bad_tolerance", "fr_FR.UTF-8", "--target 1 --tolerance abc", "1\n", 2, "",
     "tallivo-cli : --tolerance : « abc » n'est pas un montant.\n" + Usage},
    {"huge_limit_on_a_short_list_lists_all", "fr_FR.UTF-8", "--target 2 --limit 999999999999999999",
     "1\n1\n1\n", 0,
     "1,00 + 1,00 = 2,00\n1,00 + 1,00 = 2,00\n1,00 + 1,00 = 2,00\n3 combinaison(s)\n", ""},
    {"max_size", "fr_FR.UTF-8", "--target 6 --max-size 2", "1\n2\n3\n4\n", 0,
     "2,00 + 4,00 = 6,00\n1 combinaison(s)\n", ""},
    {"negative_target", "fr_FR.UTF-8", "--target=-5", "-5\n3\n", 0,
     "-5,00 = -5,00\n1 combinaison(s)\n", ""},
    {"file_argument", "fr_FR.UTF-8", "--target 3 in.txt", "1\n2\n", 0,
     "1,00 + 2,00 = 3,00\n1 combinaison(s)\n", ""},
    {"dash_is_standard_input", "fr_FR.UTF-8", "--target 3 -", "1\n2\n", 0,
     "1,00 + 2,00 = 3,00\n1 combinaison(s)\n", ""},
    // Bad input: every faulty line is named, nothing is searched.
    {"bad_line", "fr_FR.UTF-8", "--target 3", "12\nabc\n3\n", 2, "",
     "tallivo-cli : ligne 2 : « abc » n'est pas un montant\n"},
    {"bad_lines", "fr_FR.UTF-8", "--target 3 --json", "Montant\n12\nabc\n3\n--\n", 2, "",
     "tallivo-cli : ligne 3 : « abc » n'est pas un montant\n"
     "tallivo-cli : ligne 5 : « -- » n'est pas un montant\n"},
    {"no_amount", "fr_FR.UTF-8", "--target 3", "\n\n", 2, "",
     "tallivo-cli : aucun montant à lire.\n" + Usage},
    {"missing_file", "fr_FR.UTF-8", "--target 3 nowhere.txt", "", 2, "",
     "tallivo-cli : impossible de lire le fichier « nowhere.txt ».\n" + Usage},
    // A folder reads as nothing at all: it must not pass for an empty list.
    {"folder_as_file", "fr_FR.UTF-8", "--target 3 .", "", 2, "",
     "tallivo-cli : impossible de lire le fichier « . » : c'est un dossier.\n" + Usage},
    {"folder_as_fec", "fr_FR.UTF-8", "--account C001 --target 0 .", "", 2, "",
     "tallivo-cli : impossible de lire le fichier « . » : c'est un dossier.\n" + Usage},
    // A refusal names the line and the value at fault, and what is wrong.
    {"finest_value_blamed", "fr_FR.UTF-8", "--target 3", "0,000000000000000000001\n1\n2\n", 2, "",
     "tallivo-cli : ligne 1 : Le montant « 0.000000000000000000001 » a trop de décimales (21) : "
     "à 21 décimales, le montant « 1 » n'a plus de forme exacte.\n"},
    {"finest_value_blamed_under_a_header", "fr_FR.UTF-8", "--target 3",
     "Montant\n\n1\n0,000000000000000000001\n", 2, "",
     "tallivo-cli : ligne 4 : Le montant « 0.000000000000000000001 » a trop de décimales (21) : "
     "à 21 décimales, le montant « 1 » n'a plus de forme exacte.\n"},
    {"value_too_large_named", "fr_FR.UTF-8", "--target 3", "1\n12345678901234567890\n", 2, "",
     "tallivo-cli : ligne 2 : Le montant « 12345678901234567890 » est trop grand pour une somme "
     "exacte.\n"},
    {"target_with_too_many_decimals", "fr_FR.UTF-8", "--target 3,0000000000000000000001", "1\n2\n",
     2, "",
     "tallivo-cli : --target : Le montant « 3.0000000000000000000001 » a trop de décimales (22) "
     ": à 22 décimales, le montant « 1 » n'a plus de forme exacte.\n"},
    {"tolerance_with_too_many_decimals", "fr_FR.UTF-8",
     "--target 3 --tolerance 0,000000000000000000001", "1\n2\n", 2, "",
     "tallivo-cli : --tolerance : Le montant « 0.000000000000000000001 » a trop de décimales (21) "
     ": à 21 décimales, le montant « 1 » n'a plus de forme exacte.\n"},
    {"five_thousand_decimals", "fr_FR.UTF-8", "--target 3", "2\n1," + std::string(5000, '1'), 2, "",
     "tallivo-cli : ligne 2 : « 1," + std::string(38, '1') +
         "… » a trop de décimales pour un montant\n"},
    {"target_of_five_thousand_decimals", "fr_FR.UTF-8", "--target 1," + std::string(5000, '1'),
     "2\n", 2, "",
     "tallivo-cli : --target : « 1," + std::string(38, '1') +
         "… » a trop de décimales pour un montant.\n" + Usage},
    {"fec_finest_value_blamed_by_its_line", "fr_FR.UTF-8", "--target 0 --account C001",
     Fec("VE\tVentes\t1\t20240105\t706000\tPrestations\t\t\tF001\t20240105\tFacture F001\t"
         "0,00\t1200,00\t\t\t20240105\t\t\n"
         "VE\tVentes\t9\t20240105\t411000\tClients\tC001\tDupont\tF009\t20240105\tF009\t"
         "99999999999,00\t0,00\t\t\t20240105\t\t\n"
         "VE\tVentes\t9\t20240105\t411000\tClients\tC001\tDupont\tF009\t20240105\tF009\t"
         "0,000000001\t0,00\t\t\t20240105\t\t\n"
         "VE\tVentes\t9\t20240105\t706000\tPrestations\t\t\tF009\t20240105\tF009\t0,00\t"
         "99999999999,000000001\t\t\t20240105\t\t\n"),
     2, "",
     "tallivo-cli : ligne 5 : le montant Debit « 0,000000001 » a trop de décimales (9) : à 9 "
     "décimales, le montant « 99999999999.00 » n'a plus de forme exacte.\n"},
    // A FEC account: its unlettered lines, Debit − Credit, and their lines.
    {"fec_account_json", "fr_FR.UTF-8", "--target 0 --account C001 --json", Fec(), 0,
     R"({"amounts":["1200.00","-1200.00"],"lines":[2,4],"target":"0","count":"1",)"
     R"("matches":[[1,2]],"order":"size","truncated":false})"
     "\n",
     ""},
    {"fec_account_text", "C.UTF-8", "--target 1200 --account 706000 in.txt", Fec(), 1,
     "0 combinaison(s)\n", ""},
    {"fec_unknown_account", "fr_FR.UTF-8", "--target 0 --account C999", Fec(), 2, "",
     "tallivo-cli : Le compte C999 n'est pas dans le fichier\n"},
    {"fec_malformed_line_named", "fr_FR.UTF-8", "--target 0 --account C001",
     Fec("VE\tVentes\t1\t20240105\t706000\t\t\tF001\t20240105\tFacture F001\t0,00\t1200,00\t\t\t"
         "20240105\t\t\n"),
     2, "", "tallivo-cli : ligne 3 : 17 champs au lieu de 18\n"},
    // A FEC cut after the first line of an entry: said, and the search goes on.
    {"fec_unbalanced_entry_json", "fr_FR.UTF-8", "--target 0 --account C001 --json",
     Fec() + "VT\tVentes\tVT00012\t20240120\t411000\tClients\tC001\tDupont\tF9\t20240120\t"
             "Facture F9\t1234,56\t0,00\t\t\t20240120\t\t\n",
     0,
     R"({"amounts":["1200.00","-1200.00","1234.56"],"lines":[2,4,8],"warnings":["1 écriture ne )"
     "s'équilibre pas : VT00012 (écart 1\u202F234,56). Le fichier est peut-être incomplet."
     R"("],"target":"0","count":"1","matches":[[1,2]],"order":"size","truncated":false})"
     "\n",
     "tallivo-cli : 1 écriture ne s'équilibre pas : VT00012 (écart 1\u202F234,56). Le fichier "
     "est peut-être incomplet.\n"},
    {"fec_unbalanced_entries_text", "C.UTF-8", "--target 1200 --account 706000",
     Fec("VE\tVentes\t1\t20240105\t706000\tPrestations\t\t\tF001\t20240105\tFacture F001\t"
         "0,00\t1000,00\t\t\t20240105\t\t\n") +
         "OD\tDivers\t9\t20240120\t471000\tAttente\t\t\tX\t\tX\t\t0,5\t\t\t\t\t\n",
     1, "0 combinaison(s)\n",
     "tallivo-cli : 2 écritures ne s'équilibrent pas : 1 (écart 200.00), 9 (écart -0.50). Le "
     "fichier est peut-être incomplet.\n"},
    // 411000 is known by its auxiliary accounts only.
    {"fec_collective_account", "fr_FR.UTF-8", "--target 0 --account 411000",
     Fec() + "VE\tVentes\t4\t20240120\t411000\tClients\tC002\tMartin\tF3\t20240120\tF3\t"
             "5,00\t\t\t\t20240120\t\t\n"
             "VE\tVentes\t4\t20240120\t706000\tPrestations\t\t\tF3\t20240120\tF3\t\t5,00\t\t\t"
             "20240120\t\t\n",
     2, "",
     "tallivo-cli : Le compte 411000 est un compte collectif ; choisissez l'un de ses comptes "
     "auxiliaires : C001 (2 lignes non lettrées), C002 (1 ligne non lettrée)\n"},
    {"fec_without_account", "fr_FR.UTF-8", "--target 0", Fec(), 2, "",
     "tallivo-cli : ce fichier est un FEC : choisissez le compte avec --account NUM.\n" + Usage},
    {"account_on_a_plain_list", "fr_FR.UTF-8", "--target 5 --account C001", "5\n", 2, "",
     "tallivo-cli : --account : le fichier n'est pas un FEC (Fichier des Écritures "
     "Comptables).\n" +
         Usage},
    // Messages: a value as the file writes it, in its line and field; CR-only
    // line ends read; one wording for a folder; an empty value named; FIFOs
    // read by every mode.
    {"amount_too_large_named_as_written", "fr_FR.UTF-8", "--target 0 --account C001", HugeFec(), 2,
     "",
     "tallivo-cli : ligne 2 : le montant Debit « 99999999999999999999,00 » est trop grand pour "
     "une somme exacte.\n"},
    {"amount_too_large_named_by_auto", "C.UTF-8", "--auto --all in.txt", HugeFec(), 2, "",
     "tallivo-cli : ligne 2 : le montant Debit « 99999999999999999999,00 » est trop grand pour "
     "être additionné exactement.\n"},
    {"cr_only_line_ends_read", "C.UTF-8", "--target 0 --account C001", CrOnly(Fec()), 0,
     "1200.00 + -1200.00 = 0.00\n1 combinaison(s)\n", ""},
    {"folder_to_auto", "fr_FR.UTF-8", "--auto --all .", "", 2, "",
     "tallivo-cli : impossible de lire le fichier « . » : c'est un dossier.\n" + Usage},
    {"empty_option_value", "fr_FR.UTF-8", "--target 1 --tolerance= --json", "1\n", 2, "",
     "tallivo-cli : --tolerance : la valeur est vide.\n" + Usage},
    {"fifo_to_account", "C.UTF-8", ON_A_FIFO " --target 0 --account C001 fifo", Fec(), 0,
     "1200.00 + -1200.00 = 0.00\n1 combinaison(s)\n", ""},
    {"fifo_to_auto", "C.UTF-8", ON_A_FIFO " --auto --account C001 fifo", Fec(), 0,
     "Compte C001 — Dupont : 2 lignes non lettrées\n  AAB — combinaison unique : ligne 2 du "
     "05/01/2024 1200,00 ; ligne 4 du 10/01/2024 -1200,00\nTotal : 1 groupe sûr, 0 à vérifier, 0 "
     "ligne sans groupe.\n",
     ""},
    // Bad usage.
    {"missing_target", "fr_FR.UTF-8", "", "1\n", 2, "",
     "tallivo-cli : l'option --target est obligatoire.\n" + Usage},
    {"bad_target", "fr_FR.UTF-8", "--target abc", "1\n", 2, "",
     "tallivo-cli : --target : « abc » n'est pas un montant.\n" + Usage},
    {"bad_limit", "fr_FR.UTF-8", "--target 1 --limit -3", "1\n", 2, "",
     "tallivo-cli : --limit : « -3 » n'est pas un nombre entier positif.\n" + Usage},
    {"max_size_zero", "fr_FR.UTF-8", "--target 1 --max-size 0", "1\n", 2, "",
     "tallivo-cli : --max-size : « 0 » est trop petit, au moins 1.\n" + Usage},
    {"unknown_option", "fr_FR.UTF-8", "--target 1 --fast", "1\n", 2, "",
     "tallivo-cli : argument inattendu : « --fast ».\n" + Usage},
    {"option_without_value", "fr_FR.UTF-8", "--target", "1\n", 2, "",
     "tallivo-cli : il manque la valeur de --target.\n" + Usage},
    // An option of the other mode is refused and named, never ignored; nothing
    // is written.
    {"write_without_auto", "fr_FR.UTF-8", "--target 0 --write w.txt", "1\n", 2, "",
     "tallivo-cli : --write demande --auto (le lettrage automatique).\n" + Usage},
    {"days_without_auto", "fr_FR.UTF-8", "--target 1 --days 10", "1\n", 2, "",
     "tallivo-cli : --days demande --auto (le lettrage automatique).\n" + Usage},
    {"all_without_auto", "fr_FR.UTF-8", "--target 1 --all", "1\n", 2, "",
     "tallivo-cli : --all demande --auto (le lettrage automatique).\n" + Usage},
    {"accept_gaps_without_auto", "fr_FR.UTF-8", "--target 1 --tolerance 1 --accept-gaps", "1\n", 2,
     "", "tallivo-cli : --accept-gaps demande --auto (le lettrage automatique).\n" + Usage},
    {"limit_with_auto", "fr_FR.UTF-8", "--auto --all --limit 5 in.txt", "1\n", 2, "",
     "tallivo-cli : --limit ne va pas avec --auto : il sert à la recherche d'une somme "
     "(--target).\n" +
         Usage},
    {"too_long", "fr_FR.UTF-8", "--target 1", Ones(127), 2, "",
     "tallivo-cli : La liste est trop longue pour une recherche exhaustive : 127 montants", true},
};

// The lambda turns Name into the test's suffix, so one row can be run alone with a filter such as
// Runs/Cli.OutputMessagesAndStatus/no_match. gtest refuses two rows of the same name.
INSTANTIATE_TEST_SUITE_P(Runs, Cli, ::testing::ValuesIn(Cases),
                         [](const auto& p) { return std::string(p.param.Name); });

// A listing as large as the limit allows is written in full within the
// memory limit: 20 amounts of 1 make 184756 combinations of 10.
TEST(CliLongListing, ListedInFullWithinTheMemoryLimit) {
  // Has to come before the first run: under a sanitizer the limited program could not even start.
  SKIP_UNDER_SANITIZERS();
  // The text form, then the JSON form. The space before --json separates it from the digits of the
  // limit it is appended to.
  for (const char* format : {"", " --json"}) {
    // ulimit -v counts in kibibytes, so the program has about 293 MiB. The limit asked for is far
    // above the 184756 combinations there are, so it must neither cut the list nor be refused for
    // its size.
    const TRun run = RunCli(std::string("--target 10 --limit 999999999999999999") + format,
                            Ones(20), "C.UTF-8", "ulimit -v 300000");
    // The format is streamed so that a failure tells which of the two runs it was; an empty one is
    // the text run.
    EXPECT_EQ(run.Status, 0) << format;
    EXPECT_EQ(run.Err, "") << format;
    // With equal amounts, each combination of ten prints this same line of 76 bytes, so the
    // expected length of the whole listing can be computed: 184756 × 76 is 14041456 bytes, then
    // the count line.
    const std::string line =
        "1.00 + 1.00 + 1.00 + 1.00 + 1.00 + 1.00 + 1.00 + 1.00 + 1.00 + "
        "1.00 = 10.00\n";
    if (*format == '\0') {
      // Lengths are compared instead of the texts, so a failure prints two numbers and not two
      // strings of 14 MB. One combination missing or listed twice would change the length.
      EXPECT_EQ(run.Out.size(),
                184756 * line.size() + std::string("184756 combinaison(s)\n").size());
      // Ties the length to the content: the first line is the expected one, byte for byte.
      EXPECT_EQ(run.Out.substr(0, line.size()), line);
    } else {
      // The start of the array: the count, then the combination of the first ten amounts, numbered
      // from 1.
      EXPECT_NE(run.Out.find(R"("count":"184756","matches":[[1,2,3,4,5,6,7,8,9,10],)"),
                std::string::npos);
      // The end of the array: the last ten amounts, then the closing fields. Finding it shows that
      // the list ran to its last combination and that the object was closed, with truncated false.
      EXPECT_NE(
          run.Out.find(R"([11,12,13,14,15,16,17,18,19,20]],"order":"size","truncated":false})"),
          std::string::npos);
    }
  }
}

// Asked for help, the program succeeds with no --target and an empty input, where an ordinary run
// without a target is refused with status 2.
TEST(CliHelp, IsInFrenchAndNamesEveryOption) {
  const TRun run = RunCli("--help", "", "fr_FR.UTF-8");
  EXPECT_EQ(run.Status, 0);
  // The words are looked for anywhere in the text, so its layout and order can change without
  // touching the test. An option added to the program is checked here only once its name joins
  // this list.
  for (const char* word :
       {"Utilisation", "--target", "--tolerance", "--limit", "--max-size", "--nearest", "--json",
        "--account", "--releve", "--compte", "FICHIER", "Statut de sortie"})
    EXPECT_NE(run.Out.find(word), std::string::npos) << word << "\n" << run.Out;
}

}  // namespace

namespace {

// Hostile files, run in a bounded address space: a reader that asks for
// memory out of proportion fails here, not the machine.
struct THostileCase {
  // Used both as the test's suffix and by PrintTo, under the same rules as the names of Cases.
  const char* Name;
  // Joined to the rest with &&, so a case with nothing to prepare gives "true"; an empty string
  // would leave the shell a line starting with && and a syntax error.
  std::string Shell;  // run before, in the run's folder
  std::string Args;
  std::string Input;
  // 2 in each row: the subject is what is refused, and how cheaply.
  int Status;
  // Ends before any figure that may depend on the machine or the limit, such as the memory
  // available that follows "Tallivo (".
  std::string Err;  // the start of the messages
  // gtest finds this by argument-dependent lookup. Without it, gtest would print the object's raw
  // bytes, string pointers included, which differ from run to run.
  friend void PrintTo(const THostileCase& c, std::ostream* out) { *out << c.Name; }
};

// A suite apart from Cli, since its checks differ: messages are matched by their start and their
// length is bounded.
class CliHostile : public ::testing::TestWithParam<THostileCase> {};

TEST_P(CliHostile, RefusedWithinMemory) {
  SKIP_UNDER_SANITIZERS();
  const THostileCase& c = GetParam();
  // The preparation runs first, unlimited; the limit is then set in the same shell and inherited
  // by the program. It is about 293 MiB, so a file of 600 MiB cannot be held in memory, whatever
  // the machine has.
  const TRun run = RunCli(c.Args, c.Input, "fr_FR.UTF-8", c.Shell + " && ulimit -v 300000");
  EXPECT_EQ(run.Status, c.Status);
  EXPECT_EQ(run.Out, "");
  // Only the first 400 bytes are shown on failure, in case the message carried the hostile value
  // itself.
  EXPECT_EQ(run.Err.substr(0, c.Err.size()), c.Err) << run.Err.substr(0, 400);
  // Bounds the message too: a refusal that quoted the 10 MiB amount whole would fail here even
  // though its start is right. The size is in bytes, so an accented letter counts for two.
  EXPECT_LT(run.Err.size(), 400u);
}

// Where the sizes come from: the 18 columns and 100000 more tabs make 100018 fields, the number
// quoted in wide_header_then_a_line. 10 << 20 is 10485760 digits, and the x after them makes the
// field no amount at all, so it is refused as incorrect and not as too large. truncate extends
// big.txt with a hole, so 600M takes hardly any disk space on a file system with sparse files.
const THostileCase HostileCases[] = {
    // A limit is honoured in full or refused at once, never left to exhaust
    // memory: 30 amounts of 1 make 155 million combinations of 15.
    {"limit_beyond_the_listing_memory", "true", "--target 15 --limit 10000000", Ones(30), 2,
     "tallivo-cli : Impossible de lister 10000000 combinaisons : au plus "},
    {"limit_of_eighteen_nines", "true", "--target 15 --limit 999999999999999999 --json", Ones(30),
     2, "tallivo-cli : Impossible de lister 999999999999999999 combinaisons : "},
    // 200 KB: lines times header columns would be 80 GB.
    {"wide_header_then_empty_lines", "true", "--account C001 --target 0",
     FecColumns + std::string(100000, '\t') + "\n" + std::string(100000, '\n'), 2,
     "tallivo-cli : Le compte C001 n'est pas dans le fichier\n"},
    {"wide_header_then_a_line", "true", "--account C001 --target 0 in.txt",
     FecColumns + std::string(100000, '\t') + "\n" +
         "VE\tVentes\t1\t20240105\t411000\tClients\tC001\tDupont\tF1\t\tL\t1,00\t\t\t\t\t\t\n",
     2, "tallivo-cli : ligne 2 : 18 champs au lieu de 100018\n"},
    // A 10 MB amount: quoted cut, at once.
    {"huge_debit", "true", "--account C001 --target 0",
     FecHeader + "VE\tVentes\t1\t20240105\t411000\tClients\tC001\tDupont\tF1\t\tL\t" +
         std::string(10 << 20, '7') + "x\t\t\t\t\t\t\n",
     2,
     "tallivo-cli : ligne 2 : montant Debit incorrect : « "
     "7777777777777777777777777777777777777777… »\n"},
    // Larger than the address space allowed: refused before it is read.
    {"larger_than_memory", "printf 'JournalCode\\t' > big.txt && truncate -s 600M big.txt",
     "--account C001 --target 0 big.txt", "", 2,
     "tallivo-cli : Le fichier « big.txt » est trop grand (600 Mo) pour la mémoire dont dispose "
     "Tallivo ("},
    {"larger_than_memory_on_standard_input",
     "printf 'JournalCode\\t' > in.txt && truncate -s 600M in.txt", "--account C001 --target 0", "",
     2,
     "tallivo-cli : Le fichier « - » est trop grand (600 Mo) pour la mémoire dont dispose "
     "Tallivo ("},
    {"reconciled_fec_larger_than_memory",
     "printf 'Date;Libellé;Montant\\n01/10/2025;Virement;1,00\\n' > r.csv && "
     "printf 'JournalCode\\t' > big.txt && truncate -s 600M big.txt",
     "--rapprochement r.csv --compte 512000 big.txt", "", 2,
     "tallivo-cli : Le fichier « big.txt » est trop grand (600 Mo) pour la mémoire dont dispose "
     "Tallivo ("},
};

// The prefix Files is used again for CliCutRead; the full names still differ by their suite.
INSTANTIATE_TEST_SUITE_P(Files, CliHostile, ::testing::ValuesIn(HostileCases),
                         [](const auto& p) { return std::string(p.param.Name); });

// Reads cut short, and files that cannot be FECs: the whole file is read or
// the run refused, exit 2, with nothing printed or written. "big.txt" is a
// FEC of 800 000 lines (92 MB), read through a pipe in 150 MB of address
// space: its text cannot grow past 64 MB there.
struct TCutReadCase {
  // Unlike the two tables above, a row gives the whole shell line, because the place of the pipe
  // and of the ulimit is what it is about.
  const char* Name;
  // Each occurrence of the three capitals is replaced, so they cannot appear in a row for any
  // other purpose, a file name for instance.
  std::string Command;  // "CLI" stands for the program
  // Stops at the opening parenthesis in the memory refusals, as the details after it may vary.
  std::string Err;      // the start of standard error
  friend void PrintTo(const TCutReadCase& c, std::ostream* out) { *out << c.Name; }
};

// Runs through RunIn and not RunCli, which would redirect in.txt into the last command and remove
// the folder before out.txt could be looked for.
class CliCutRead : public ::testing::TestWithParam<TCutReadCase> {};

TEST_P(CliCutRead, RefusedWithNothingWritten) {
  SKIP_UNDER_SANITIZERS();
  const TCutReadCase& c = GetParam();
  // An empty name has to stop the test at once: the paths below would otherwise start at the root
  // of the file system.
  const std::string dir = NewFolder("tallivo_cut_");
  ASSERT_FALSE(dir.empty());
  {
    // The enclosing braces close the stream, and so write its last buffered lines, before the
    // command reads the file. Left open, big.txt could be read short.
    std::ofstream big(dir + "/big.txt", std::ios::binary);
    big << FecHeader;
    // A well-formed line of 18 fields, so that what is refused in the piped cases is the size of
    // the text and not its content.
    const std::string line =
        "VE\tVentes\t1\t20240105\t411000\tClients\tC001\tDupont\tFA2024-00001\t\t"
        "Facture FA2024-00001 du mois de janvier\t1,00\t\t\t\t\t\t\n";
    // Made anew for each row, including those that read /dev/zero or sparse.txt instead.
    for (int i = 0; i < 800000; ++i) big << line;
  }
  std::string command = c.Command;
  // The search starts again from the beginning after each replacement, so it ends only because the
  // text put in does not contain "CLI" itself; the path in TALLIVO_CLI has to respect that.
  for (std::size_t at; (at = command.find("CLI")) != std::string::npos;)
    command.replace(at, 3, "LC_ALL=C.UTF-8 '" TALLIVO_CLI "'");
  // For a pipeline the shell reports the status of its last command, here the subshell that runs
  // the program, so a cat stopped by a closed pipe does not change the result.
  const TRun run = RunIn(dir, command);
  EXPECT_EQ(run.Status, 2) << run.Err;
  // Together with the next checks: a partial read must not yield a partial answer, so nothing is
  // printed before the refusal.
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err.substr(0, c.Err.size()), c.Err) << run.Err.substr(0, 400);
  // out.txt is the name the rows with --write use; for the others the check holds of itself.
  EXPECT_FALSE(std::filesystem::exists(dir + "/out.txt"));
  // Reached even when a check above failed, since EXPECT does not return, so the large file is not
  // left behind.
  std::filesystem::remove_all(dir);
}

// The ulimit stands inside the parentheses in the piped rows, so it binds the program and not cat.
// The messages quote the input as it was named: /dev/stdin when given as a path, "-" when given so
// or when no file is named. sparse_file has the opposite proportions: 400 MiB under a limit of
// about 683 MiB, so it is refused for its content and not for lack of memory. In
// nul_bytes_after_the_header valid lines stand on both sides of the 100 NUL bytes, so neither the
// start nor the end of the file gives it away.
const TCutReadCase CutReadCases[] = {
    {"auto_through_a_pipe",
     "cat big.txt | (ulimit -v 150000 && CLI --auto --all --write out.txt /dev/stdin)",
     "tallivo-cli : mémoire insuffisante pour lire « /dev/stdin » ("},
    {"account_through_a_pipe", "cat big.txt | (ulimit -v 150000 && CLI --account C001 --target 0)",
     "tallivo-cli : mémoire insuffisante pour lire « - » ("},
    // Endless, or all NUL bytes: refused after their first mebibyte.
    {"auto_on_dev_zero", "ulimit -v 300000 && CLI --auto --all --write out.txt /dev/zero",
     "tallivo-cli : --auto : le fichier n'est pas un FEC"},
    {"account_on_dev_zero", "ulimit -v 300000 && CLI --account C001 --target 0 /dev/zero",
     "tallivo-cli : --account : le fichier n'est pas un FEC"},
    {"reconcile_through_a_pipe",
     "printf 'Date;Libellé;Montant\\n01/10/2025;Virement;1,00\\n' > r.csv && cat big.txt | "
     "(ulimit -v 150000 && CLI --rapprochement r.csv --compte 411000 --write out.txt -)",
     "tallivo-cli : mémoire insuffisante pour lire « - » ("},
    {"sparse_file",
     "truncate -s 400M sparse.txt && ulimit -v 700000 && CLI --auto --all sparse.txt",
     "tallivo-cli : --auto : le fichier n'est pas un FEC"},
    // A header, then NUL bytes: a binary file, not lines cut short.
    {"nul_bytes_after_the_header",
     "head -n 3 big.txt > nul.txt && head -c 100 /dev/zero >> nul.txt && head -n 3 big.txt >> "
     "nul.txt && CLI --auto --all --write out.txt nul.txt",
     "tallivo-cli : --auto : le fichier n'est pas un FEC"},
};

// Gives names such as Files/CliCutRead.RefusedWithNothingWritten/sparse_file.
INSTANTIATE_TEST_SUITE_P(Files, CliCutRead, ::testing::ValuesIn(CutReadCases),
                         [](const auto& p) { return std::string(p.param.Name); });

}  // namespace
