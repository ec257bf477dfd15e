// SPDX-License-Identifier: GPL-3.0-or-later
// FEC files as accounting software and spreadsheets write them: each variant
// of the sample (separator, quoting, header names, date form, amount form,
// encoding, line ends) reads to the same accounts, amounts and lines as the
// law's form, and its lettered copy differs from it only in EcritureLet and
// DateLet, written in the file's own date form. Malformed variants are
// refused naming the line.

#include <gtest/gtest.h>

#include <functional>

#include "FecSamples.h"
#include "ledger/FecFile.h"
#include "ledger/FecWriter.h"
#include "lettering/AdjustingEntries.h"

namespace tallivo {
namespace {

using test::TRows;

constexpr std::size_t DateFields[] = {3, 9, 14, 15};
constexpr std::size_t LetField = 13;
// This index is in DateFields too, so a test stores 20240320 here and Render writes it in the
// variant's form.
constexpr std::size_t DateLetField = 14;

enum class TAmounts { Plain, Space, NoBreak, NarrowNoBreak, Point, DecimalPoint, NegativeDebit };
enum class TSens { None, Letters, PlusMinusOne, OneMinusOne };

// The defaults are the law's form, so {} renders the reference. Designated initializers must
// follow the order of the fields, so moving a field here breaks the tables that name them.
struct TVariant {
  char Separator = '\t';
  const char* LineEnd = "\n";
  TFecDateForm Dates = TFecDateForm::Compact;
  bool Quoting = false;   // fields holding the separator or a quote are quoted
  bool QuoteAll = false;  // every field quoted, the header too
  std::function<void(std::vector<std::string>&)> Header = nullptr;
  TAmounts Amounts = TAmounts::Plain;
  TSens Sens = TSens::None;
  bool Windows1252 = false;
  bool Bom = false;
  bool BlankTail = false;
  bool FinalLineEnd = true;
};

// The sample, with a JournalLib that only Windows-1252 writes in one byte
// and a label holding ";", "|" and quotes.
TRows Source() {
  TRows rows = test::SampleRows();
  rows[1][1] = "Ventes d\u2019avril";
  rows[6][10] = "Facture \"F003\"; acompte | solde";
  return rows;
}

// Puts a separator between groups of three digits, from the comma leftward. With 1200,00 the comma
// is at 4, so one separator goes in at 1 and gives 1 200,00; 350,50 has three whole digits and
// stays as it is. An empty amount stays empty.
std::string Grouped(const std::string& Amount, TAmounts Form) {
  std::string text = Amount;
  const std::size_t comma = text.find(',');
  const std::size_t whole = comma == std::string::npos ? text.size() : comma;
  // The sign is not a digit: for -350,50 the whole part ends at 4, and 4 > 1 + 3 is false, so no
  // separator lands between the minus and the 3.
  const std::size_t digitsFrom = !text.empty() && text[0] == '-' ? 1 : 0;
  const char* group = Form == TAmounts::Space           ? " "
                      : Form == TAmounts::NoBreak       ? "\u00A0"
                      : Form == TAmounts::NarrowNoBreak ? "\u202F"
                      : Form == TAmounts::Point         ? "."
                                                        : nullptr;
  // Going right to left, an insertion shifts only text already handled, so the next position stays
  // right. The condition also keeps at - 3 above zero.
  if (group != nullptr)
    for (std::size_t at = whole; at > digitsFrom + 3; at -= 3) text.insert(at - 3, group);
  if (Form == TAmounts::DecimalPoint && comma != std::string::npos) text[comma] = '.';
  return text;
}

std::string Quote(const std::string& Field, const TVariant& V) {
  const bool needs =
      V.QuoteAll || (V.Quoting && (Field.find(V.Separator) != std::string::npos ||
                                   Field.find_first_of("\"\r\n") != std::string::npos));
  if (!needs) return Field;
  std::string out = "\"";
  for (const char c : Field) {
    out += c;
    // A quote inside a quoted field is doubled; a single one would close the field.
    if (c == '"') out += '"';
  }
  return out + "\"";
}

// UTF-8 -> Windows-1252 for the letters the sample uses.
std::string Windows1252(const std::string& Utf8) {
  // Characters not in this table stay as UTF-8 bytes. U+202F is absent, as Windows-1252 has no
  // such character, so NarrowNoBreak cannot be combined with Windows1252.
  static const std::pair<const char*, const char*> Map[] = {{"\u00C9", "\xC9"}, {"\u00E9", "\xE9"},
                                                            {"\u00E8", "\xE8"}, {"\u2019", "\x92"},
                                                            {"\u00A0", "\xA0"}, {"\u20AC", "\x80"}};
  std::string out = Utf8;
  for (const auto& [from, to] : Map) {
    for (std::size_t at; (at = out.find(from)) != std::string::npos;)
      out.replace(at, std::string(from).size(), to);
  }
  return out;
}

// The order of steps matters. The columns become Montant and Sens before Header renames them,
// amounts take their form before Quote looks for the separator in them, and the encoding is
// changed last, on the whole text. Rows is a copy, so the caller keeps its eight-digit dates and
// comma decimals.
std::string Render(TRows Rows, const TVariant& V) {
  if (V.Sens != TSens::None) {
    Rows = test::ToMontantSens(std::move(Rows));
    for (std::size_t i = 1; i < Rows.size(); ++i) {
      std::string& sens = Rows[i][12];
      if (V.Sens == TSens::PlusMinusOne) sens = sens == "D" ? "+1" : "-1";
      if (V.Sens == TSens::OneMinusOne) sens = sens == "D" ? "1" : "-1";
    }
  }
  if (V.Header) V.Header(Rows[0]);
  for (std::size_t i = 1; i < Rows.size(); ++i) {
    auto& r = Rows[i];
    // Eight digits are a date to write in the variant's form, valid or not;
    // anything else is left as it is.
    for (const std::size_t f : DateFields) {
      const std::string d = r[f];
      // An empty DateLet stays empty, and a text such as 2024.02.01, with ten characters, reaches
      // the file untouched, which MalformedVariantCases relies on.
      if (d.size() != 8 || d.find_first_not_of("0123456789") != std::string::npos) continue;
      switch (V.Dates) {
        case TFecDateForm::Compact:
          break;
        case TFecDateForm::DayMonthYear:
          r[f] = d.substr(6, 2) + "/" + d.substr(4, 2) + "/" + d.substr(0, 4);
          break;
        case TFecDateForm::YearMonthDay:
          r[f] = d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2);
          break;
        case TFecDateForm::DayMonthShortYear:
          r[f] = d.substr(6, 2) + "/" + d.substr(4, 2) + "/" + d.substr(2, 2);
          break;
      }
    }
    // Turns Debit 0,00 and Credit 350,50 into Debit -350,50 and an empty Credit, which must read
    // as the same credit. This comes before Grouped, which then sees the sign. With Sens, field 12
    // is no amount, so the step is skipped.
    if (V.Amounts == TAmounts::NegativeDebit && V.Sens == TSens::None && r[11] == "0,00") {
      r[11] = "-" + r[12];
      r[12] = "";
    }
    // In a Sens variant field 12 holds D, C or a 1 with or without sign, too short to be grouped
    // and without a comma, so it passes unchanged.
    for (const std::size_t f : {std::size_t{11}, std::size_t{12}}) r[f] = Grouped(r[f], V.Amounts);
  }
  std::string bytes = V.Bom ? "\xEF\xBB\xBF" : "";
  for (std::size_t i = 0; i < Rows.size(); ++i) {
    for (std::size_t j = 0; j < Rows[i].size(); ++j) {
      if (j > 0) bytes += V.Separator;
      bytes += Quote(Rows[i][j], V);
    }
    if (i + 1 < Rows.size() || V.FinalLineEnd || V.BlankTail) bytes += V.LineEnd;
  }
  // Seventeen separators make a line of 18 empty fields; a line of two blanks and an empty line
  // follow. None of the three may count as an entry.
  if (V.BlankTail) bytes += std::string(17, V.Separator) + V.LineEnd + "  " + V.LineEnd + V.LineEnd;
  return V.Windows1252 ? Windows1252(bytes) : bytes;
}

struct VariantCase {
  const char* name;
  TVariant variant;
  friend void PrintTo(const VariantCase& c, std::ostream* out) { *out << c.name; }
};

class FecVariantTest : public ::testing::TestWithParam<VariantCase> {};

TEST_P(FecVariantTest, ReadsAsTheLawsFormAndLettersOnlyItsFields) {
  const TVariant& v = GetParam().variant;
  const TFecFile standard = TFecFile::Parse(Render(Source(), {}));
  const std::string bytes = Render(Source(), v);
  ASSERT_TRUE(IsFecHeader(bytes));
  const TFecFile file = TFecFile::Parse(bytes);
  EXPECT_EQ(file.Separator(), v.Separator);
  EXPECT_EQ(file.DateForm(), v.Dates);
  EXPECT_EQ(file.Encoding(), v.Windows1252 ? TTextEncoding::Windows1252 : TTextEncoding::Utf8);
  EXPECT_EQ(file.Accounts(), standard.Accounts());
  for (const char16_t* key : {u"C001", u"C002", u"706000"})
    EXPECT_EQ(file.UnletteredEntries(key), standard.UnletteredEntries(key)) << ToUtf8(key);
  EXPECT_EQ(file.Unbalanced(), standard.Unbalanced());

  // Lines 2 and 6 lettered: the copy is the variant of the lettered rows.
  TRows lettered = Source();
  for (const std::size_t line : {2, 6}) {
    lettered[line - 1][LetField] = "AAC";
    lettered[line - 1][DateLetField] = "20240320";
  }
  const std::string copy = WriteLetteredFec(file, {{6, "AAC"}, {2, "AAC"}}, "20240320");
  EXPECT_EQ(copy, Render(lettered, v));
  EXPECT_EQ(TFecFile::Parse(copy).Accounts()[1].HighestCode, "AAC");
}

// Names is captured by value because the returned function outlives the call. Columns not listed
// keep their name.
const auto Renamed = [](std::vector<std::pair<std::size_t, const char*>> Names) {
  return [Names](std::vector<std::string>& Header) {
    for (const auto& [at, name] : Names) Header[at] = name;
  };
};

// Quoting or QuoteAll goes with ';' and '|' because the label in Source holds both and would be
// split without it. Spreadsheet combines NoBreak with Windows1252, so the separator between digits
// is the single byte A0.
const VariantCase VariantCases[] = {
    {"Law", {}},
    {"Semicolon", {.Separator = ';', .Quoting = true}},
    {"PipeQuoted", {.Separator = '|', .Quoting = true}},
    {"TabQuotedAll", {.QuoteAll = true}},
    {"DayMonthYear", {.Dates = TFecDateForm::DayMonthYear}},
    {"YearMonthDay", {.Dates = TFecDateForm::YearMonthDay}},
    {"DayMonthShortYear",
     {.Separator = ';', .Dates = TFecDateForm::DayMonthShortYear, .Quoting = true}},
    {"HeaderVariants",
     {.Header = Renamed({{1, "JournalLibelle"},
                         {5, "CompteLibelle"},
                         {6, "CompteAuxNum"},
                         {7, "CompteAuxLib"},
                         {13, "EcritureLettrage"},
                         {14, "DateLettrage"},
                         {16, "MontantDevise"},
                         {17, "Devise"}})}},
    {"HeaderCaseAccentsSpaces",
     {.Header = Renamed({{0, "JOURNALCODE"},
                         {3, " Ecriture Date "},
                         {11, "Débit"},
                         {12, "CRÉDIT"},
                         {17, "IDevise"}})}},
    {"HeaderQuotedInSemicolons", {.Separator = ';', .QuoteAll = true}},
    {"GroupedBySpace", {.Amounts = TAmounts::Space}},
    {"GroupedByNoBreakSpace", {.Amounts = TAmounts::NoBreak}},
    {"GroupedByNarrowNoBreakSpace", {.Amounts = TAmounts::NarrowNoBreak}},
    {"GroupedByPoint", {.Amounts = TAmounts::Point}},
    {"DecimalPoint", {.Amounts = TAmounts::DecimalPoint}},
    {"NegativeDebitIsACredit", {.Amounts = TAmounts::NegativeDebit}},
    {"MontantSensLetters", {.Sens = TSens::Letters}},
    {"MontantSensPlusMinusOne", {.Sens = TSens::PlusMinusOne}},
    {"MontantSensOneMinusOne", {.Sens = TSens::OneMinusOne}},
    {"Windows1252", {.Windows1252 = true}},
    {"BlankLinesAtTheEnd", {.Separator = ';', .Quoting = true, .BlankTail = true}},
    {"NoFinalLineEnd", {.Separator = ';', .Quoting = true, .FinalLineEnd = false}},
    // A spreadsheet's save: all of it at once.
    {"Spreadsheet",
     {.Separator = ';',
      .LineEnd = "\r\n",
      .Dates = TFecDateForm::DayMonthYear,
      .Quoting = true,
      .Header = Renamed({{6, "CompteAuxNum"}, {13, "EcritureLettrage"}, {14, "DateLettrage"}}),
      .Amounts = TAmounts::NoBreak,
      .Windows1252 = true,
      .BlankTail = true}},
    {"BomPipeIsoDatesCrlf",
     {.Separator = '|',
      .LineEnd = "\r\n",
      .Dates = TFecDateForm::YearMonthDay,
      .Quoting = true,
      .Bom = true}},
};

INSTANTIATE_TEST_SUITE_P(Variants, FecVariantTest, ::testing::ValuesIn(VariantCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A quoted label may hold a line end: the lines after it keep the numbers an
// editor shows, and the copy letters the right ones.
TEST(FecVariants, LineEndInAQuotedLabel) {
  TRows rows = Source();
  rows[2][10] = "Facture\nF001";
  const TVariant v{.Separator = ';', .Quoting = true};
  const TFecFile file = TFecFile::Parse(Render(rows, v));
  EXPECT_EQ(file.EntryLine(1), 3u);
  EXPECT_EQ(file.EntryLine(2), 5u);
  EXPECT_EQ(file.FieldText(1, TFecField::EcritureLib), u"Facture\nF001");
  const auto entries = file.UnletteredEntries(u"C001");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].Line, 7u);
  EXPECT_EQ(file.EntryAtLine(7), 4u);
  EXPECT_FALSE(file.EntryAtLine(4));  // the label's second line
  TRows lettered = rows;
  lettered[5][LetField] = "AAC";
  lettered[5][DateLetField] = "20240320";
  EXPECT_EQ(WriteLetteredFec(file, {{7, "AAC"}}, "20240320"), Render(lettered, v));
}

// The adjusting file of a variant is written in its shape too: columns found
// by their variant names, dates in the file's form.
TEST(FecVariants, AdjustingFileInTheVariantsShape) {
  const TVariant v{.Separator = ';',
                   .Dates = TFecDateForm::DayMonthYear,
                   .Quoting = true,
                   .Header = Renamed({{6, "CompteAuxNum"},
                                      {7, "CompteAuxLib"},
                                      {13, "EcritureLettrage"},
                                      {14, "DateLettrage"}})};
  const TFecFile source = TFecFile::Parse(Render(Source(), v));
  TAdjustingOptions options;
  options.Date = "20240320";
  const auto entries = AdjustingEntries(source, {{2, "AAC", "2.50"}}, options);
  // Read back through the parser, so the header written must be one it recognises under the
  // variant's names.
  const TFecFile written = TFecFile::Parse(WriteAdjustingFec(source, entries, options));
  EXPECT_EQ(written.DateForm(), TFecDateForm::DayMonthYear);
  ASSERT_EQ(written.EntryCount(), 2u);
  EXPECT_EQ(written.Field(0, TFecField::EcritureDate), "20/03/2024");
  EXPECT_EQ(written.Field(0, TFecField::DateLet), "20/03/2024");
  EXPECT_EQ(written.Field(0, TFecField::CompAuxNum), "C001");
  EXPECT_EQ(written.FieldText(0, TFecField::CompAuxLib), u"Dupont Électricité");
  EXPECT_EQ(written.Field(0, TFecField::EcritureLet), "AAC");
}

struct MalformedVariantCase {
  const char* name;
  TVariant variant;
  std::function<void(TRows&)> edit;  // rows[i] is line i + 1
  const char* message;
  friend void PrintTo(const MalformedVariantCase& c, std::ostream* out) { *out << c.name; }
};

class MalformedVariantTest : public ::testing::TestWithParam<MalformedVariantCase> {};

// The edit comes before Render, so a date is put in as eight digits and comes out in the variant's
// form: 20240231 is written 31/02/2024, as the message quotes it.
TEST_P(MalformedVariantTest, IsRefusedNamingTheLineAndField) {
  TRows rows = Source();
  GetParam().edit(rows);
  try {
    TFecFile::Parse(Render(rows, GetParam().variant));
    // FAIL returns from the test rather than throwing, so the catch below does not see it.
    FAIL() << "accepted";
  } catch (const EFecError& e) {
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

// Must stand above the table, which copies it while the globals here are initialised in order.
const TVariant Semicolons{.Separator = ';', .Quoting = true};

const MalformedVariantCase MalformedVariantCases[] = {
    {"DateNotInCalendarDayMonthYear",
     {.Dates = TFecDateForm::DayMonthYear},
     [](TRows& r) { r[2][3] = "20240231"; },
     "Ligne 3 : date EcritureDate incorrecte : « 31/02/2024 » (attendu JJ/MM/AAAA)."},
    {"DateOfAnotherForm",
     {.Dates = TFecDateForm::YearMonthDay},
     [](TRows& r) { r[4][9] = "2024.02.01"; },
     "Ligne 5 : date PieceDate incorrecte : « 2024.02.01 » (attendu AAAA-MM-JJ)."},
    {"BadlyGrouped", Semicolons, [](TRows& r) { r[5][12] = "1 2000,00"; },
     "Ligne 6 : montant Credit incorrect : « 1 2000,00 »."},
    {"TwoKindsOfGrouping", Semicolons, [](TRows& r) { r[5][12] = "1 200.000,00"; },
     "Ligne 6 : montant Credit incorrect : « 1 200.000,00 »."},
    {"CommaGrouping", Semicolons, [](TRows& r) { r[5][12] = "1,200.00"; },
     "Ligne 6 : montant Credit incorrect : « 1,200.00 »."},
    {"HeaderLacksAColumn", Semicolons, [](TRows& r) { r[0][13] = "Lettre"; },
     "Ligne 1 : la colonne EcritureLet manque."},
    // After a label over two lines, the fault is named by the editor's line.
    {"LineAfterAQuotedLineEnd", Semicolons,
     [](TRows& r) {
       r[2][10] = "Facture\nF001";
       r[4][11] = "abc";
     },
     "Ligne 6 : montant Debit incorrect : « abc »."},
};

INSTANTIATE_TEST_SUITE_P(Cases, MalformedVariantTest, ::testing::ValuesIn(MalformedVariantCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A Sens other than D, C, +1, 1 or -1, put in by hand: the renderer derives
// Sens from the amounts.
TEST(FecVariants, SensOtherThanOneIsRefused) {
  std::string bytes = Render(Source(), {.Sens = TSens::PlusMinusOne});
  std::size_t lineFour = 0;
  for (int i = 0; i < 3; ++i) lineFour = bytes.find('\n', lineFour) + 1;
  bytes.replace(bytes.find("\t+1\t", lineFour), 4, "\t2\t");
  try {
    TFecFile::Parse(bytes);
    FAIL() << "accepted";
  } catch (const EFecError& e) {
    EXPECT_STREQ(e.what(), "Ligne 4 : sens « 2 » incorrect (attendu D ou C).");
  }
}

// Quotes broken by hand, where the renderer would quote them right.
TEST(FecVariants, BrokenQuotesNameTheLine) {
  const std::string good = Render(Source(), Semicolons);
  // Opened on the last line: no quote after it.
  std::string open = good;
  open.replace(open.rfind(";F003;"), 6, ";\"F003;");
  try {
    TFecFile::Parse(open);
    FAIL() << "accepted";
  } catch (const EFecError& e) {
    EXPECT_STREQ(e.what(), "Ligne 8 : guillemet ouvert au champ 9 et jamais fermé.");
  }
  // Opened earlier, it runs to the next quote, and what follows that one
  // names the line it started on.
  std::string early = good;
  early.replace(early.find("VIR01"), 5, "\"VIR01");
  try {
    TFecFile::Parse(early);
    FAIL() << "accepted";
  } catch (const EFecError& e) {
    EXPECT_STREQ(e.what(), "Ligne 5 : le champ 9 a du texte après son guillemet fermant.");
  }
  std::string after = good;
  // Opened and closed inside one field, so 02 is left after the closing quote.
  after.replace(after.find("VIR02"), 5, "\"VIR\"02");
  try {
    TFecFile::Parse(after);
    FAIL() << "accepted";
  } catch (const EFecError& e) {
    EXPECT_STREQ(e.what(), "Ligne 6 : le champ 9 a du texte après son guillemet fermant.");
  }
}

}  // namespace
}  // namespace tallivo
