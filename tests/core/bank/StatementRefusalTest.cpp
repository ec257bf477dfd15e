// SPDX-License-Identifier: GPL-3.0-or-later
// Malformed statements, each refused with its line and field named and
// nothing half-read returned; and the CFONB amount's overpunched last
// character, which carries both a digit and the sign.

#include <gtest/gtest.h>

#include "BankCorpus.h"
#include "bank/StatementCfonb.h"
#include "bank/StatementRead.h"

namespace tallivo {
namespace {

// Replaces the first From in the corpus file by To.
std::string Broken(const std::string& File, const std::string& From, const std::string& To) {
  // CorpusFile's bytes are held in a local copy, so each case damages its own text and the corpus
  // file stays as it was for the others.
  std::string bytes = test::CorpusFile(File);
  const std::size_t at = bytes.find(From);
  // A From that the corpus file lacks gives this note in place of a statement. The From strings
  // must therefore follow the corpus files to the byte, "\r\n" and indentation included.
  if (at == std::string::npos) return "« " + From + " » not in " + File;
  // Only the first match changes, and To may differ in length. The expected line of a case is thus
  // that of the first occurrence, counted in the text after the change.
  return bytes.replace(at, From.size(), To);
}

// One malformed input and the refusal it must give. An empty message asks only that the input be
// refused; line and field are then not compared.
struct RefusalCase {
  const char* name;
  std::string bytes;
  // Zero stands for a refusal tied to no line, such as a text not recognised as a statement at
  // all.
  std::size_t line;
  // Compared whole, unlike message; empty when the refusal names no field.
  const char* field;
  const char* message;  // a part of what()
  // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of
  // dumping the bytes of the struct.
  friend void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }
};

// GoogleTest calls this while registering the parameterized tests, before any of them runs, so the
// corpus files must already be readable then.
std::vector<RefusalCase> RefusalCases() {
  // A whole 120-character record, split so that the second literal starts at position 91, where
  // the amount does: 90 + 30 characters. Offsets below are one less than the positions named in
  // messages: offset 19 is position 20, the decimals, and offsets 21 to 31 are the account number
  // at positions 22 to 32. A replacement of the same length keeps the record at 120, so the
  // refusal concerns the field and not the length.
  const std::string record04 =
      "0430004    00823EUR2 0001234567805021025  021025VIR SEPA RECU                    0000001  "
      "0000000250000{TX0001          ";
  return {
      {"csv bad amount", Broken("month-montant.csv", "-21263,49", "-21263,4x"), 6, "Montant",
       "« -21263,4x » n'est pas un montant."},
      {"csv bad date",
       Broken("month-montant.csv", "2025-10-10;2025-10-09", "2025-10-10;2025-13-09"), 7,
       "Date valeur", "« 2025-13-09 » n'est pas une date"},
      {"csv both filled",
       Broken("month-debit-credit.csv", "CLIENT MARTIN;;", "CLIENT MARTIN;1,00;"), 6, "Débit",
       "tous deux remplis"},
      {"csv neither",
       Broken("month-debit-credit.csv", "CLIENT MARTIN;;25 000,00", "CLIENT MARTIN;;"), 6, "Débit",
       "ni débit ni crédit"},
      {"csv unknown line", Broken("month-montant.csv", "Nouveau solde", "Total"), 11,
       "Date opération", "n'est pas une date"},
      {"csv quote open", Broken("month-montant.csv", ";FRAIS", ";\"FRAIS"), 10, "",
       "guillemet non fermé"},
      {"csv no amount column", "Date;Libellé\n01/10/2025;x\n", 0, "",
       "pas un relevé bancaire reconnu"},
      {"ofx1 bad amount", Broken("month-v1.ofx", "<TRNAMT>-21263,49", "<TRNAMT>-21263.4.9"), 49,
       "TRNAMT", "« -21263.4.9 » n'est pas un montant."},
      {"ofx1 bad date", Broken("month-v1.ofx", "<DTPOSTED>20251003", "<DTPOSTED>20251035"), 47,
       "DTPOSTED", "n'est pas une date"},
      {"ofx1 no amount", Broken("month-v1.ofx", "<TRNAMT>-21263,49\r\n", ""), 45, "TRNAMT",
       "le montant de l'opération manque."},
      {"ofx1 stray close", Broken("month-v1.ofx", "</STMTTRN>", "</BANKTRANLIST>"), 44,
       "BANKTRANLIST", "ne ferme aucun agrégat"},
      {"ofx1 tag never closed", Broken("month-v1.ofx", "<LEDGERBAL>", "<LEDGERBAL"), 0, "", ""},
      {"ofx2 bad xml", Broken("month-v2.ofx", "</STMTTRN>", "</STMTTRX>"), 36, "", "XML incorrect"},
      {"ofx2 bad amount", Broken("month-v2.ofx", "<TRNAMT>25000.00", "<TRNAMT>25 000.00"), 32,
       "TRNAMT", "n'est pas un montant"},
      {"camt bad amount", Broken("month.camt053.xml", ">21263.49<", ">21263,49<"), 27, "Amt",
       "« 21263,49 » n'est pas un montant."},
      {"camt bad indicator",
       Broken("month.camt053.xml", "<CdtDbtInd>DBIT</CdtDbtInd>\n        <Sts>",
              "<CdtDbtInd>DEBIT</CdtDbtInd>\n        <Sts>"),
       28, "CdtDbtInd", "n'est ni CRDT ni DBIT"},
      {"camt no booking date",
       Broken("month.camt053.xml", "<BookgDt><Dt>2025-10-03</Dt></BookgDt>", ""), 26, "BookgDt",
       "l'élément manque dans Ntry"},
      {"camt bad date", Broken("month.camt053.xml", "<Dt>2025-10-03</Dt>", "<Dt>03/10/2025</Dt>"),
       30, "Dt", "n'est pas une date AAAA-MM-JJ"},
      {"camt other currency",
       Broken("month.camt053.xml", "<Amt Ccy=\"EUR\">21263.49", "<Amt Ccy=\"USD\">21263.49"), 27,
       "Amt", "montant en USD sur un compte en EUR"},
      {"camt bad batch count", Broken("month.camt053.xml", "<NbOfTxs>2<", "<NbOfTxs>deux<"), 71,
       "NbOfTxs", "« deux » n'est pas un nombre d'opérations."},
      {"camt bad xml", Broken("month.camt053.xml", "</Stmt>", "</Stm>"), 92, "", "XML incorrect"},
      {"cfonb bad amount", Broken("month.cfonb", "0000000250000{", "00000002500X0{"), 2,
       "montant (positions 91 à 104)", "n'est pas un montant"},
      {"cfonb bad sign", Broken("month.cfonb", "0000000250000{", "0000000250000S"), 2,
       "montant (positions 91 à 104)", "n'est pas un montant"},
      {"cfonb bad date", Broken("month.cfonb", "05021025  021025", "05321025  021025"), 2,
       "date d'opération (positions 35 à 40)", "« 321025 » n'est pas une date JJMMAA."},
      {"cfonb bad value date", Broken("month.cfonb", "05021025  021025", "05021025  02102X"), 2,
       "date de valeur (positions 43 à 48)", "n'est pas une date"},
      {"cfonb bad code", Broken("month.cfonb", record04, "09" + record04.substr(2)), 2,
       "code (positions 1 et 2)", "n'est pas un code d'enregistrement"},
      {"cfonb other account in section",
       Broken("month.cfonb", record04,
              record04.substr(0, 21) + "00099999999" + record04.substr(32)),
       2, "compte (positions 3 à 32)", "dans la section du compte 30004 00823 00012345678"},
      {"cfonb bad decimals",
       Broken("month.cfonb", record04, record04.substr(0, 19) + "X" + record04.substr(20)), 2,
       "nombre de décimales (position 20)", "« X » n'est pas un chiffre."},
      {"cfonb long record", Broken("month.cfonb", record04, record04 + "X"), 2, "",
       "121 caractères au lieu de 120"},
      {"cfonb no closing", Broken("month.cfonb", "\r\n07", "\r\n99").substr(0, 1098 - 122), 1, "",
       "sans solde de clôture"},
      {"cfonb cut short", test::CorpusFile("month-no-line-ends.cfonb").substr(0, 1000), 9, "",
       "caractères au lieu de 120"},
      {"not a statement", "bonjour\n", 0, "", "n'est pas un relevé bancaire reconnu"},
      {"a FEC",
       "JournalCode\tJournalLib\tEcritureNum\tEcritureDate\tCompteNum\tCompteLib\tCompAuxNum\t"
       "CompAuxLib\tPieceRef\tPieceDate\tEcritureLib\tDebit\tCredit\tEcritureLet\tDateLet\t"
       "ValidDate\tMontantdevise\tIdevise\n",
       0, "", "n'est pas un relevé bancaire reconnu"},
  };
}

class StatementRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(StatementRefusalTest, NamesLineAndField) {
  const RefusalCase& c = GetParam();
  try {
    // Returning at all is the failure, whatever was read. An exception of another type is not
    // caught below, and GoogleTest reports it as a failure too.
    const auto statements = ReadStatements(c.bytes);
    FAIL() << "read " << statements.size() << " statement(s)";
  } catch (const EBankStatementError& e) {
    if (c.message[0] == '\0') return;  // refused is all this case asks
    EXPECT_EQ(e.Line(), c.line) << e.what();
    EXPECT_EQ(e.Field(), c.field) << e.what();
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    if (c.line > 0) {
      // rfind from position 0 can match only at the very start, so this checks a prefix. "Ligne 6"
      // would also begin "Ligne 60", but the comparison of Line() above tells those apart.
      EXPECT_EQ(std::string(e.what()).rfind("Ligne " + std::to_string(c.line), 0), 0u) << e.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Malformed, StatementRefusalTest, ::testing::ValuesIn(RefusalCases()));

struct OverpunchCase {
  char last;
  int digit;
  // Kept apart from the digit because '}' is a negative zero, which an int could not tell from the
  // positive one of '{'.
  bool negative;
  friend void PrintTo(const OverpunchCase& c, std::ostream* out) {
    *out << "'" << c.last << "' -> " << (c.negative ? "-" : "+") << c.digit;
  }
};

const OverpunchCase OverpunchCases[] = {
    {'{', 0, false}, {'A', 1, false}, {'B', 2, false}, {'C', 3, false}, {'D', 4, false},
    {'E', 5, false}, {'F', 6, false}, {'G', 7, false}, {'H', 8, false}, {'I', 9, false},
    {'}', 0, true},  {'J', 1, true},  {'K', 2, true},  {'L', 3, true},  {'M', 4, true},
    {'N', 5, true},  {'O', 6, true},  {'P', 7, true},  {'Q', 8, true},  {'R', 9, true},
    {'0', 0, false}, {'7', 7, false},
};

class OverpunchTest : public ::testing::TestWithParam<OverpunchCase> {};

// Each mark read on its own, then as the last character of a whole record's
// amount, so that the digit lands in the cents and the sign on the whole.
TEST_P(OverpunchTest, DigitAndSign) {
  const OverpunchCase& c = GetParam();
  const auto read = OverpunchDigit(c.last);
  // Must stop the test here, since the lines below dereference the result.
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Digit, c.digit);
  EXPECT_EQ(read->Negative, c.negative);

  std::string bytes = test::CorpusFile("month.cfonb");
  const std::string balance = "0000000012345F";  // the opening 1234.56
  // Thirteen digits and one mark replace fourteen characters, so the record keeps its length and
  // later fields their positions.
  bytes.replace(bytes.find(balance), balance.size(), "0000000012345" + std::string(1, c.last));
  const TBankStatement statement = ReadStatement(bytes);
  // With 'M', digit 4 and negative, the amount is 123454 cents below zero and reads "-1234.54".
  // With '}' it reads "-1234.50": the sign holds for the whole amount even though the last digit
  // is zero.
  EXPECT_EQ(CanonicalText(statement.Opening->Amount),
            std::string(c.negative ? "-" : "") + "1234.5" + std::to_string(c.digit));
}

INSTANTIATE_TEST_SUITE_P(Marks, OverpunchTest, ::testing::ValuesIn(OverpunchCases));

TEST(OverpunchMarks, OthersAreNotMarks) {
  for (const char c : std::string(" S}{Za-+.")) {
    // The two braces are marks and are skipped. What remains includes 'S', the letter just after
    // the last mark 'R', and a lowercase 'a', which must not pass for 'A'.
    if (c == '}' || c == '{') continue;
    EXPECT_FALSE(OverpunchDigit(c)) << c;
  }
}

}  // namespace
}  // namespace tallivo
