// SPDX-License-Identifier: GPL-3.0-or-later
// tallivo-cli on workbooks: found from their bytes (standard input has no
// name), the sheet and the column picked by --feuille and --colonne, the
// refusal that lists the choices, the faulty cell named.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CliRun.h"

namespace tallivo::test {
namespace {

// Has no final slash here: the cases add it. The paths go into the command unquoted, so this one
// must hold no space. Data and Usage stand before Cases, which is built from them.
const std::string Data = TALLIVO_WORKBOOK_DATA;
// Ends the refusals about a choice or a broken archive, but not the one that names a faulty cell.
const std::string Usage = "Voir « tallivo-cli --help ».\n";

struct TWorkbookCliCase {
  const char* Name;
  // Shell text, so a case can redirect standard input itself.
  std::string Args;
  int Status;
  std::string Out;
  std::string Err;
  std::string Input = {};  // bytes on standard input, when not empty
};

// Has to stay in the namespace of the type for GoogleTest to find it. The names serve only for
// printing, so they may contain spaces.
void PrintTo(const TWorkbookCliCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class WorkbookCli : public testing::TestWithParam<TWorkbookCliCase> {};

TEST_P(WorkbookCli, OutputMessagesAndStatus) {
  const TWorkbookCliCase& c = GetParam();
  const std::string dir = NewFolder("tallivo_wbcli_");
  std::string args = c.Args;
  // The relative name works because the command runs in dir.
  if (!c.Input.empty()) {
    std::ofstream(dir + "/in.bin", std::ios::binary) << c.Input;
    args += " < in.bin";
  }
  // TALLIVO_CLI must be a string literal, since it is joined to its neighbours at compile time.
  const TRun run = RunIn(dir, "LC_ALL=fr_FR.UTF-8 '" TALLIVO_CLI "' " + args);
  // Run already holds the output, so the folder can go before the checks.
  std::filesystem::remove_all(dir);
  EXPECT_EQ(run.Status, c.Status);
  // Output and messages are compared whole, so an extra line fails the case.
  EXPECT_EQ(run.Out, c.Out);
  EXPECT_EQ(run.Err, c.Err);
}

// Matches count amounts from 1: [1,2] is 100.00 + 50.50 = 150.5. The column letter is accepted in
// lower case. In the broken zip, the length 11 is 4 signature bytes and 7 letters; the \x04 escape
// ends at the g, which is no hexadecimal digit.
const TWorkbookCliCase Cases[] = {
    {"two sheets: the choices listed", "--target 59,75 " + Data + "/deux-feuilles.xlsx", 2, "",
     "tallivo-cli : Plusieurs feuilles ont des montants : « Factures », « Banque ». Choisissez-en "
     "une avec --feuille NOM.\n" +
         Usage},
    {"sheet picked, read from standard input",
     "--target 59,75 --feuille Banque < " + Data + "/deux-feuilles.ods", 0,
     "100,00 + -40,25 = 59,75\n1 combinaison(s)\n", ""},
    {"no such sheet", "--target 1 --feuille Feuil9 " + Data + "/deux-feuilles.xls", 2, "",
     "tallivo-cli : Le classeur n'a pas de feuille « Feuil9 ». Plusieurs feuilles ont des "
     "montants : « Factures », « Banque ». Choisissez-en une avec --feuille NOM.\n" +
         Usage},
    {"two columns: the choices listed", "--target 150,5 " + Data + "/colonnes.xls", 2, "",
     "tallivo-cli : La feuille « Feuil1 » a plusieurs colonnes de montants : B, C. Choisissez-en "
     "une avec --colonne C.\n" +
         Usage},
    {"column picked", "--target 150,5 --colonne b --json " + Data + "/colonnes.xlsx", 0,
     R"({"amounts":["100.00","50.50","8.33"],"target":"150.5","count":"1","matches":[[1,2]],)"
     R"("order":"size","truncated":false})"
     "\n",
     ""},
    {"faulty cell named", "--target 1 " + Data + "/faute.ods", 2, "",
     "tallivo-cli : Feuil1!A3 : « abc » n'est pas un montant\n"},
    {"broken zip", "--target 1", 2, "",
     "tallivo-cli : Le classeur est abîmé : son archive zip ne se lit pas.\n" + Usage,
     std::string("PK\x03\x04garbage", 11)},
    {"pick on a text file", "--target 1 --colonne B " + Data + "/colonnes-Feuil1.csv", 2, "",
     "tallivo-cli : --feuille et --colonne ne valent que pour un classeur (.xlsx, .ods, .xls).\n" +
         Usage},
};

INSTANTIATE_TEST_SUITE_P(Runs, WorkbookCli, testing::ValuesIn(Cases));

}  // namespace
}  // namespace tallivo::test
