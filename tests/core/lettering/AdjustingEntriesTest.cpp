// SPDX-License-Identifier: GPL-3.0-or-later
// Adjusting entries for near groups: the gap's sign decides the side and the
// account (658000 for a loss, 758000 for a gain); the file written reads back
// as a FEC of the source's form, every entry balanced and each group with its
// adjusting line summing to zero.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FecSamples.h"
#include "amounts/TextEncoding.h"
#include "ledger/FecValues.h"
#include "lettering/AdjustingEntries.h"
#include "lettering/AutoLettering.h"

namespace tallivo {
namespace {

using test::HeaderDebitCredit;
using test::TRows;

std::vector<std::string> Row(const std::string& Journal, const std::string& Num,
                             const std::string& Date, const std::string& Compte,
                             const std::string& Aux, const std::string& Piece,
                             const std::string& Label, const std::string& Debit,
                             const std::string& Credit) {
  // Eighteen fields in column order. The one date serves as entry, piece and validation date, and
  // the two lettering fields stay empty, which leaves the line open for automatic lettering.
  return {Journal, "Journal", Num,   Date,  Compte, "Tiers", Aux, Aux.empty() ? "" : "Nom",
          Piece,   Date,      Label, Debit, Credit, "",      "",  Date,
          "",      ""};
}

TFecDecimal Amount(std::string_view Text) {
  return ReadFecAmount(Text).value();
}

// Debit − Credit of an entry of the file, whatever its amount form.
TFecDecimal Signed(const TFecFile& File, std::size_t Entry) {
  if (File.AmountForm() == TFecAmountForm::MontantSens) {
    const TFecDecimal m = Amount(File.Field(Entry, TFecField::Montant));
    // A credit is negated by subtracting it from zero: 2,50 with a Sens other than "D" gives
    // -2.50, the same sign as the Debit and Credit form below.
    return File.Field(Entry, TFecField::Sens) == "D" ? m : SubtractFec({}, m);
  }
  return SubtractFec(Amount(File.Field(Entry, TFecField::Debit)),
                     Amount(File.Field(Entry, TFecField::Credit)));
}

struct TGapCase {
  const char* Name;
  bool Customer;
  std::string Invoice, Payment;  // the invoice's and the payment's amount, positive
  std::string Gap;
  std::string OtherAccount;
  bool AccountDebit;  // the adjusting line on the group's account is a debit
};
void PrintTo(const TGapCase& C, std::ostream* Out) {
  *Out << C.Name;
}

class AdjustingGap : public ::testing::TestWithParam<TGapCase> {};

TEST_P(AdjustingGap, SideAccountAndBalance) {
  const TGapCase& c = GetParam();
  const std::string compte = c.Customer ? "411000" : "401000";
  // A customer's invoice is a debit and the payment a credit; a supplier's
  // the other way round.
  const auto side = [&](const std::string& A, bool InvoiceLine) {
    // True when both flags agree: a customer's invoice and a supplier's payment are debits, the
    // two other combinations credits. The unused side is written "0,00", not left empty.
    const bool debit = c.Customer == InvoiceLine;
    return std::pair<std::string, std::string>{debit ? A : "0,00", debit ? "0,00" : A};
  };
  const auto [invD, invC] = side(c.Invoice, true);
  const auto [payD, payC] = side(c.Payment, false);
  TRows rows = {HeaderDebitCredit,
                Row("OD", "OD000041", "20260102", "471000", "", "X1", "Attente", "1,00", "0,00"),
                Row("OD", "OD000041", "20260102", "512000", "", "X1", "Attente", "0,00", "1,00"),
                Row("VE", "7", "20260110", compte, "T001", "FA2026-1", "Facture", invD, invC),
                Row("BQ", "8", "20260205", compte, "T001", "VIR-1", "Virement", payD, payC)};
  const TFecFile source = TFecFile::Parse(test::Render(rows, {}));
  const std::size_t account = source.FindAccount(u"T001").value();

  TAutoOptions options;
  // Wide enough for the largest gap of the cases, 4.56; with no tolerance a pair that does not
  // balance is not grouped at all.
  options.Tolerance = "5.00";
  const TAutoResult result = LettrerAutomatiquement(AutoLinesOf(source, account), options);
  ASSERT_EQ(result.Groups.size(), 1u);
  const TAutoGroup& group = result.Groups[0];
  EXPECT_FALSE(group.Sure);
  // Fatal on a mismatch, because this gap is what the adjusting entry is built from below.
  ASSERT_EQ(group.Gap, c.Gap);

  TAdjustingOptions adjusting;
  adjusting.Date = "20261215";
  const auto entries = AdjustingEntries(source, {{4, "AAC", group.Gap}}, adjusting);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].EcritureNum, "OD000042");
  // Lines[1] is the loss or gain side; Lines[0] is the line on the group's own account. The
  // written file keeps that order.
  EXPECT_EQ(entries[0].Lines[1].CompteNum, c.OtherAccount);

  const TFecFile written = TFecFile::Parse(WriteAdjustingFec(source, entries, adjusting));
  ASSERT_EQ(written.EntryCount(), 2u);
  EXPECT_EQ(written.Field(0, TFecField::CompteNum), compte);
  EXPECT_EQ(written.Field(0, TFecField::CompAuxNum), "T001");
  EXPECT_EQ(written.Field(0, TFecField::EcritureLet), "AAC");
  EXPECT_EQ(written.Field(0, TFecField::DateLet), "20261215");
  EXPECT_EQ(written.Field(1, TFecField::CompteNum), c.OtherAccount);
  // Only the third party's line joins the group, so the 658000 or 758000 line carries no code.
  EXPECT_EQ(written.Field(1, TFecField::EcritureLet), "");
  for (std::size_t e = 0; e < 2; ++e) {
    EXPECT_EQ(written.Field(e, TFecField::JournalCode), "OD");
    EXPECT_EQ(written.Field(e, TFecField::EcritureNum), "OD000042");
    EXPECT_EQ(written.Field(e, TFecField::EcritureDate), "20261215");
    EXPECT_EQ(ToUtf8(written.FieldText(e, TFecField::EcritureLib)), "Écart de règlement AAC");
  }
  // Without a leading minus, debit less credit is positive and the line is a debit. A gap of 4.56
  // needs -4.56 on the account, hence a credit.
  EXPECT_EQ(CanonicalText(Signed(written, 0)).front() != '-', c.AccountDebit);
  // The entry balances; the group and the account's line sum to zero.
  EXPECT_EQ(CanonicalText(AddFec(Signed(written, 0), Signed(written, 1))), "0.00");
  // For the first case: 1234.56 - 1230.00 - 4.56 = 0.00. Source entries 2 and 3 are the group,
  // after the two OD lines.
  EXPECT_EQ(CanonicalText(AddFec(AddFec(Signed(source, 2), Signed(source, 3)), Signed(written, 0))),
            "0.00");
}

// The gap is debits less credits over the group, not invoice less payment. A supplier's invoice of
// 500,00 is a credit, so paying 497,00 gives 497.00 - 500.00 = -3.00, a gain, and paying 500,01
// gives 0.01, a loss.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdjustingGap,
    ::testing::ValuesIn(std::vector<TGapCase>{
        {"customer paid less", true, "1234,56", "1230,00", "4.56", "658000", false},
        {"customer paid more", true, "100,00", "100,50", "-0.50", "758000", true},
        {"supplier was paid less", false, "500,00", "497,00", "-3.00", "758000", true},
        {"supplier was paid more", false, "500,00", "500,01", "0.01", "658000", false},
    }));

struct TFormCase {
  const char* Name;
  test::TFecForm Form;
};
void PrintTo(const TFormCase& C, std::ostream* Out) {
  *Out << C.Name;
}

class AdjustingForm : public ::testing::TestWithParam<TFormCase> {};

// The sample's F001 (1 200,00) and VIR02 (1 200,00) taken as a group of gap
// 2,50 for the sake of the form: what matters is how the file is written.
TEST_P(AdjustingForm, WrittenInTheSourcesForm) {
  const test::TFecForm& form = GetParam().Form;
  const std::string bytes = test::Render(test::SampleRows(), form);
  const TFecFile source = TFecFile::Parse(bytes);
  TAdjustingOptions options;
  options.Date = "20261215";
  options.Journal = "ODX";
  // Two groups of different third parties with gaps of opposite sign, so one file holds both a
  // loss and a gain.
  const auto entries = AdjustingEntries(source, {{2, "AAC", "2.50"}, {7, "AAA", "-0.10"}}, options);
  const std::string out = WriteAdjustingFec(source, entries, options);
  const TFecFile written = TFecFile::Parse(out);
  EXPECT_EQ(written.Separator(), source.Separator());
  EXPECT_EQ(written.Encoding(), source.Encoding());
  EXPECT_EQ(written.HasBom(), source.HasBom());
  EXPECT_EQ(written.AmountForm(), source.AmountForm());
  EXPECT_EQ(written.FieldsPerLine(), source.FieldsPerLine());
  // The header line as the source wrote it, line ends as the source's.
  const std::size_t headerEnd = bytes.find('\n') + 1;
  // The compared part includes the newline, and the carriage return before it if there is one, so
  // the header's line end is checked too.
  EXPECT_EQ(out.substr(0, headerEnd), bytes.substr(0, headerEnd));
  EXPECT_EQ(out.back(), '\n');
  EXPECT_EQ(out.find("\r\n") != std::string::npos, std::string(form.LineEnd) == "\r\n");
  // Two lines for each group, in the order the groups were given: entries 0 and 1 for the first, 2
  // and 3 for the second.
  ASSERT_EQ(written.EntryCount(), 4u);
  EXPECT_EQ(ToUtf8(written.FieldText(0, TFecField::EcritureLib)), "Écart de règlement AAC");
  EXPECT_EQ(ToUtf8(written.FieldText(0, TFecField::CompAuxLib)), "Dupont Électricité");
  EXPECT_EQ(ToUtf8(written.FieldText(2, TFecField::CompAuxLib)), "Martin & Fils");
  // Numbers in ODX start at a bare 1 and rise by one per group, with no prefix or zeros as in
  // OD000042, which followed an existing number.
  EXPECT_EQ(written.Field(0, TFecField::EcritureNum), "1");
  EXPECT_EQ(written.Field(2, TFecField::EcritureNum), "2");
  EXPECT_EQ(written.Field(1, TFecField::CompteNum), "658000");
  EXPECT_EQ(written.Field(3, TFecField::CompteNum), "758000");
  EXPECT_EQ(CanonicalText(Signed(written, 0)), "-2.50");
  // Entry 3 is the gain side of the gap -0.10: the account is debited 0.10, so 758000 is credited
  // 0.10.
  EXPECT_EQ(CanonicalText(Signed(written, 3)), "-0.10");
}

INSTANTIATE_TEST_SUITE_P(Forms, AdjustingForm,
                         ::testing::ValuesIn(std::vector<TFormCase>{
                             {"tab UTF-8", {}},
                             {"pipe Latin-9 CRLF",
                              {.Separator = '|', .LineEnd = "\r\n", .Latin9 = true}},
                             {"Montant Sens with BOM", {.MontantSens = true, .Bom = true}},
                             {"extra column", {.ExtraColumn = true}},
                         }));

// A third party's name that a ";" file can only hold quoted: the adjusting
// line copies it, and the file read back gives the same name, not a line cut
// in two at the separator nor a quote left doubled.
class AdjustingQuotedName : public ::testing::TestWithParam<std::string> {};

// Wraps a value in quotes and doubles those inside: Le "Relais" becomes "Le ""Relais""".
std::string Quoted(const std::string& Value) {
  std::string out = "\"";
  for (char c : Value) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

TEST_P(AdjustingQuotedName, ReadBackAsTheSourceHolds) {
  // The quoted text goes into both CompteLib and CompAuxLib, since the adjusting line copies the
  // two.
  const std::string name = Quoted(GetParam());
  const std::string bytes =
      "JournalCode;JournalLib;EcritureNum;EcritureDate;CompteNum;CompteLib;CompAuxNum;"
      "CompAuxLib;PieceRef;PieceDate;EcritureLib;Debit;Credit;EcritureLet;DateLet;ValidDate;"
      "Montantdevise;Idevise\r\n"
      "VE;Ventes;1;20240105;411000;" +
      name + ";C001;" + name +
      ";F001;20240105;Facture;100,00;0,00;;;20240105;;\r\n"
      "VE;Ventes;1;20240105;706000;Ventes;;;F001;20240105;Facture;0,00;100,00;;;20240105;;\r\n"
      "BQ;Banque;2;20240201;512000;Banque;;;VIR01;20240201;Virement;97,50;0,00;;;20240201;;\r\n"
      "BQ;Banque;2;20240201;411000;" +
      name + ";C001;" + name + ";VIR01;20240201;Virement;0,00;97,50;;;20240201;;\r\n";
  const TFecFile source = TFecFile::Parse(bytes);
  TAdjustingOptions options;
  options.Date = "20261215";
  const auto entries = AdjustingEntries(source, {{2, "AAA", "2.50"}}, options);
  const TFecFile written = TFecFile::Parse(WriteAdjustingFec(source, entries, options));
  // A line break copied without quotes would end the line early and change this count; a bare ";"
  // would shift the fields after it.
  ASSERT_EQ(written.EntryCount(), 2u);
  EXPECT_EQ(written.FieldsPerLine(), source.FieldsPerLine());
  // Both sides are parsed values, so the check holds however the writer chooses to quote.
  EXPECT_EQ(written.FieldText(0, TFecField::CompAuxLib),
            source.FieldText(0, TFecField::CompAuxLib));
  EXPECT_EQ(written.FieldText(0, TFecField::CompteLib), source.FieldText(0, TFecField::CompteLib));
  EXPECT_EQ(written.Field(0, TFecField::CompAuxNum), "C001");
  EXPECT_EQ(CanonicalText(Signed(written, 0)), "-2.50");
}

INSTANTIATE_TEST_SUITE_P(Names, AdjustingQuotedName,
                         ::testing::Values("Dupont; Fils", "Le \"Relais\" du port", "\"Cité\" Nord",
                                           "Martin\r\net Associés"));

// The default date and journal are valid, so a row about the group fails for the group alone.
struct TRefusedCase {
  const char* Name;
  TAdjustedGroup Group;
  std::string Date = "20261215";
  std::string Journal = "OD";
};
void PrintTo(const TRefusedCase& C, std::ostream* Out) {
  *Out << C.Name;
}

class AdjustingRefuses : public ::testing::TestWithParam<TRefusedCase> {};

TEST_P(AdjustingRefuses, InvalidArgument) {
  const TFecFile source = TFecFile::Parse(test::Render(test::SampleRows(), {}));
  TAdjustingOptions options;
  options.Date = GetParam().Date;
  options.Journal = GetParam().Journal;
  // The refusal must come while the entries are built, before any file is written.
  EXPECT_THROW(AdjustingEntries(source, {GetParam().Group}, options), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdjustingRefuses,
    ::testing::ValuesIn(std::vector<TRefusedCase>{
        {"zero gap", {2, "AAC", "0.00"}},
        {"gap with a comma", {2, "AAC", "2,50"}},
        {"not a code", {2, "aac", "2.50"}},
        {"header line", {1, "AAC", "2.50"}},
        {"past the end", {99, "AAC", "2.50"}},
        {"bad date", {2, "AAC", "2.50"}, "20261315"},
        {"journal holding the separator", {2, "AAC", "2.50"}, "20261215", "O\tD"},
        {"empty journal", {2, "AAC", "2.50"}, "20261215", ""},
    }));

}  // namespace
}  // namespace tallivo
