// SPDX-License-Identifier: GPL-3.0-or-later
// Many amounts at once: pasted columns, Débit / Crédit pairs, headers, the
// line numbers of faults, all or nothing, the separator of a file and its
// encoding.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "amounts/AmountReader.h"
#include "amounts/AmountText.h"

namespace tallivo {
namespace {

constexpr TFormatSettings Comma{u',', u' '};
constexpr TFormatSettings FullStop{u'.', u','};

struct TReadCase {
  const char* Name;
  std::u16string Text;
  // The exact decimals read, or the messages of the faulty lines.
  std::vector<std::string> Amounts;
  std::vector<std::string> Errors = {};
};

void PrintTo(const TReadCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

std::vector<std::string> ExactOf(const TAmountReading& Reading) {
  std::vector<std::string> Out;
  for (const TCellAmount& Amount : Reading.Amounts) Out.push_back(Amount.Exact);
  return Out;
}

std::vector<std::string> MessagesOf(const TAmountReading& Reading) {
  std::vector<std::string> Out;
  for (const TLineError& Error : Reading.Errors) {
    Out.push_back(ToUtf8(Error.Message));
    EXPECT_TRUE(Out.back().starts_with("Ligne " + std::to_string(Error.Line) + " : "))
        << Out.back();
  }
  return Out;
}

void ExpectReading(const TAmountReading& Reading, const TReadCase& Case) {
  EXPECT_EQ(MessagesOf(Reading), Case.Errors);
  EXPECT_EQ(ExactOf(Reading), Case.Amounts);
}

class PastedAmountsTest : public testing::TestWithParam<TReadCase> {};

TEST_P(PastedAmountsTest, Reads) {
  ExpectReading(ReadPastedAmounts(GetParam().Text, Comma), GetParam());
}

const TReadCase PastedCases[] = {
    {"column", u"12,5\n-3\n1 234,56 €\n(7,25)", {"12.5", "-3", "1234.56", "-7.25"}},
    {"crlf and empty lines", u"\r\n12\r\n\r\n \t \r\n13\r\n", {"12", "13"}},
    // The debit as it is, the credit negative, one side empty or zero.
    {"debit credit",
     u"100,00\t\n\t25,50\n0\t7\n5\t0,00\n0\t0,00\n\t-3",
     {"100.00", "-25.50", "-7", "5", "0", "3"}},
    {"blank cells at the end", u"12\t\t\n\t3\t \n", {"12", "-3"}},
    {"leading byte order mark", u"\uFEFF12", {"12"}},
    // The example: every line counts, the faulty one is named.
    {"faulty line", u"1\n2\nabc", {}, {"Ligne 3 : « abc » n'est pas un montant."}},
    // All or nothing: two faulty lines, nothing read.
    {"all or nothing",
     u"12\nabc\n13\n1 23,4\n\n",
     {},
     {"Ligne 2 : « abc » n'est pas un montant.", "Ligne 4 : « 1 23,4 » n'est pas un montant."}},
    {"both sides",
     u"12\n12,50\t3\n",
     {},
     {"Ligne 2 : débit « 12,50 » et crédit « 3 » tous deux non nuls."}},
    {"bad side", u"12\t x \n", {}, {"Ligne 1 : « x » n'est pas un montant."}},
    {"three cells",
     u"1\n1\t2\t3\n",
     {},
     {"Ligne 2 : plus de deux cellules, sans en-tête « Montant » ou « Débit » et « Crédit »."}},
    {"too large",
     u"1" + std::u16string(39, u'0'),
     {},
     {"Ligne 1 : « 1000000000000000000000000000000000000000 » est trop grand pour un montant."}},
    {"too many decimals",
     u"2\n1," + std::u16string(5000, u'1'),
     {},
     {"Ligne 2 : « 1," + std::string(38, '1') + "… » a trop de décimales pour un montant."}},
    {"too many decimals in a credit",
     u"Débit\tCrédit\n\t1," + std::u16string(5000, u'1'),
     {},
     {"Ligne 2 : « 1," + std::string(38, '1') + "… » a trop de décimales pour un montant."}},
    // Long cells are cut in the message.
    {"long cell",
     u"1\n" + std::u16string(50, u'x'),
     {},
     {"Ligne 2 : « " + std::string(40, 'x') + "… » n'est pas un montant."}},
    // A quote that never closes takes the rest of the text with it.
    {"unclosed quote", u"12\n\"13\n14\n", {}, {"Ligne 2 : guillemet non fermé."}},
    // Quoted cells as spreadsheets put multi-line cells on the clipboard;
    // the line after them keeps its own number.
    {"quoted line end",
     u"\"libellé\nsur deux\"\t\n12\nx",
     {},
     {"Ligne 4 : « x » n'est pas un montant."}},

    // Headers: a first line without digits.
    {"montant header", u"Montant\n12\n13", {"12", "13"}},
    {"header after empty lines, numbering",
     u"\n\nMontant\n12\nabc",
     {},
     {"Ligne 5 : « abc » n'est pas un montant."}},
    {"debit credit columns among others",
     u"Date\tLibellé\tDébit\tCrédit\n01/02/2024\tFacture 12\t100,00\t\n"
     u"02/02/2024\tAvoir 3\t\t30,00\n03/02/2024\tx\t0\t4",
     {"100.00", "-30.00", "-4"}},
    {"names ignore case and accents", u"DEBITS\tcrédit\n1\t\n\t2", {"1", "-2"}},
    {"decomposed accents", u"De\u0301bit\tCre\u0301dit\n1\t", {"1"}},
    {"amount column, other columns ignored",
     u"Libellé\tMontant\tNote\nA\t12\tn'importe quoi 1,2,3",
     {"12"}},
    // "Montant devise" and "Montant": the whole-cell name wins.
    {"whole name wins", u"Montant devise\tMontant\n1\t2", {"2"}},
    {"short line under header", u"Libellé\tMontant\nA", {}, {"Ligne 2 : pas de montant."}},
    {"blank amount under header",
     u"Libellé\tDébit\tCrédit\nA\t\t",
     {},
     {"Ligne 2 : pas de montant."}},
    // A header naming nothing: skipped when it has one or two cells.
    {"unnamed header", u"Valeurs\n12\n13", {"12", "13"}},
    {"first line without digit is a header", u"abc\n12", {"12"}},
    {"two montant columns",
     u"Montant\tMontant\n1\t2",
     {},
     {"Ligne 1 : plusieurs colonnes « Montant »."}},
    {"two debit columns",
     u"Débit\tDebit\tCrédit\n1\t2\t3",
     {},
     {"Ligne 1 : plusieurs colonnes « Débit »."}},
    {"montant and debit",
     u"Montant\tDébit\tCrédit\n1",
     {},
     {"Ligne 1 : colonnes « Montant » et « Débit » / « Crédit » à la fois."}},
    {"debit alone",
     u"Libellé\tDébit\n1",
     {},
     {"Ligne 1 : colonne « Débit » sans colonne « Crédit »."}},
    {"credit alone",
     u"Crédit\tSolde\n1",
     {},
     {"Ligne 1 : colonne « Crédit » sans colonne « Débit »."}},
    {"no named column",
     u"Date\tLibellé\tSolde\n1\t2\t3",
     {},
     {"Ligne 1 : aucune colonne « Montant », ni « Débit » et « Crédit »."}},
    // Only the first line can be a header.
    {"later line without digit",
     u"12\nMontant",
     {},
     {"Ligne 2 : « Montant » n'est pas un montant."}},
    {"nothing", u"", {}},
    {"blank lines only", u"\n \n\t\n", {}},
};

INSTANTIATE_TEST_SUITE_P(Pasted, PastedAmountsTest, testing::ValuesIn(PastedCases));

// The text shown follows the settings; the exact decimal does not.
TEST(PastedAmounts, ShownInTheSettingsDecimalSeparator) {
  for (const auto& [Settings, Shown] : {std::pair{Comma, "-1234,56"}, {FullStop, "-1234.56"}}) {
    const TAmountReading Reading = ReadPastedAmounts(u"\t1 234,56 €", Settings);
    ASSERT_EQ(Reading.Amounts.size(), 1u);
    EXPECT_EQ(Reading.Amounts[0].Exact, "-1234.56");
    EXPECT_EQ(ToUtf8(Reading.Amounts[0].Shown), Shown);
    EXPECT_EQ(Reading.Amounts[0].Value, -1234.56f);
  }
}

struct TTextCase {
  const char* Name;
  std::u16string Text;
  char16_t Separator;
  std::vector<std::string> Amounts;
  std::vector<std::string> Errors = {};
};

void PrintTo(const TTextCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class AmountTextTest : public testing::TestWithParam<TTextCase> {};

TEST_P(AmountTextTest, FindsTheSeparator) {
  const TTextCase& Case = GetParam();
  const TAmountReading Reading = ReadAmountText(Case.Text, Comma);
  EXPECT_EQ(static_cast<int>(Reading.Separator), static_cast<int>(Case.Separator));
  EXPECT_EQ(MessagesOf(Reading), Case.Errors);
  EXPECT_EQ(ExactOf(Reading), Case.Amounts);
}

const TTextCase TextCases[] = {
    {"semicolon with header",
     u"Date;Libellé;Montant\r\n2024-01-05;Achat;-1 234,56\r\n2024-01-06;Vente, acompte;99,90\r\n",
     u';',
     {"-1234.56", "99.90"}},
    {"comma with quoted amounts",
     u"Libellé,Montant\nA,\"1 234,56\"\n\"B, C\",\"-3,5\"\n",
     u',',
     {"1234.56", "-3.5"}},
    {"comma debit credit with points", u"12.5,\n,3.25\n", u',', {"12.5", "-3.25"}},
    {"tab", u"12,5\t\n\t3\n", u'\t', {"12.5", "-3"}},
    // A column of decimal commas: read as one cell per line, not as pairs
    // (under the comma "0,5" would be the credit 5).
    {"column of decimal commas", u"0,5\n0,25\n", u'\0', {"0.5", "0.25"}},
    {"column without separators", u"12\n13\n", u'\0', {"12", "13"}},
    // The semicolon reads first; a comma in a label does not matter.
    {"semicolon before comma", u"Libellé;Débit;Crédit\nA, B;1,5;\n", u';', {"1.5"}},
    // A semicolon inside a quoted label of a comma CSV: the semicolon fails,
    // the comma reads.
    {"comma after semicolon fails", u"Libellé,Montant\n\"A; B\",12.5\n", u',', {"12.5"}},
    // Nothing reads: the candidate with the fewest faulty lines reports, the
    // earlier one on a tie ("none" before ",").
    {"fewest faults reported",
     u"0,5\nabc\n",
     u'\0',
     {},
     {"Ligne 2 : « abc » n'est pas un montant."}},
    {"empty", u"", u'\0', {}},
};

INSTANTIATE_TEST_SUITE_P(Texts, AmountTextTest, testing::ValuesIn(TextCases));

struct TFileCase {
  const char* Name;
  std::string Bytes;
  std::vector<std::string> Amounts;
  std::vector<std::string> Errors = {};
};

void PrintTo(const TFileCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class AmountFileTest : public testing::TestWithParam<TFileCase> {};

TEST_P(AmountFileTest, DecodesAndReads) {
  const TFileCase& Case = GetParam();
  const TAmountReading Reading = ReadAmountFile(Case.Bytes, Comma);
  EXPECT_EQ(MessagesOf(Reading), Case.Errors);
  EXPECT_EQ(ExactOf(Reading), Case.Amounts);
}

const TFileCase FileCases[] = {
    {"utf8 with bom and header",
     "\xEF\xBB\xBF"
     "D\xC3\xA9"
     "bit;Cr\xC3\xA9"
     "dit\r\n10,00;\r\n;2,50\r\n",
     {"10.00", "-2.50"}},
    // What a French spreadsheet exports: é as E9, € as 80, a no-break space A0.
    {"windows-1252",
     "Libell\xE9;D\xE9"
     "bit;Cr\xE9"
     "dit\r\nCaf\xE9;1\xA0"
     "234,56 \x80;\r\n",
     {"1234.56"}},
    {"windows-1252 fault quotes the decoded cell",
     "Montant\r\n12 \x80\x80\r\n",
     {},
     {"Ligne 2 : « 12 €€ » n'est pas un montant."}},
    {"utf8 without bom",
     "1\xE2\x80\xAF"
     "234,5\xC2\xA0\xE2\x82\xAC\n",
     {"1234.5"}},
};

INSTANTIATE_TEST_SUITE_P(Files, AmountFileTest, testing::ValuesIn(FileCases));

TEST(FaultyLinesMessage, TenLinesThenEllipsis) {
  std::u16string Text;
  for (int I = 0; I < 12; ++I) Text += u"x\n";
  const TAmountReading Reading = ReadPastedAmounts(u"1\n" + Text, Comma);
  ASSERT_EQ(Reading.Errors.size(), 12u);
  const std::string Message = ToUtf8(FaultyLinesMessage(Reading.Errors));
  EXPECT_TRUE(Message.starts_with("Ligne 2 : « x » n'est pas un montant.\nLigne 3 : "));
  EXPECT_TRUE(Message.ends_with("\nLigne 11 : « x » n'est pas un montant.\n…")) << Message;

  const std::vector<TLineError> Ten(Reading.Errors.begin(), Reading.Errors.begin() + 10);
  EXPECT_TRUE(ToUtf8(FaultyLinesMessage(Ten)).ends_with("Ligne 11 : « x » n'est pas un montant."));
  EXPECT_EQ(ToUtf8(FaultyLinesMessage(Reading.Errors, 1)),
            "Ligne 2 : « x » n'est pas un montant.\n…");
}

}  // namespace
}  // namespace tallivo
