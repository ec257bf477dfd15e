// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a FEC: the same sample in every form a package writes it (amount
// columns, separators, encodings, BOM, line ends), its accounts and their
// unlettered lines; and each kind of malformed file, refused with its line.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>

#include "FecSamples.h"
#include "ledger/FecFile.h"
#include "ledger/FecWarnings.h"

namespace tallivo {
namespace {

using test::TFecForm;
using test::TRows;

// The sample's accounts, whatever its form: ordered by key, digits first.
const std::vector<TFecAccount> SampleAccounts = {
    {u"706000", u"Prestations", false, 2, 2, "-1280.25", ""},
    {u"C001", u"Dupont Électricité", true, 4, 2, "0.00", "AAB"},
    {u"C002", u"Martin & Fils", true, 1, 1, "80.25", ""},
};

const std::vector<TFecEntry> SampleC001Unlettered = {
    {2, "1200.00", "20240105", u"F001", u"Facture F001", u"VE"},
    {6, "-1200.00", "20240215", u"VIR02", u"Règlement F001", u"BQ"},
};

// The form drives how the sample is written. The separator and the encoding are the values the
// reader must detect for itself, so they are stated apart from the form and not derived from it.
struct FormCase {
  const char* name;
  TFecForm form;
  char separator;
  TTextEncoding encoding;
  // GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
  // failing case would be shown as a dump of the struct's bytes.
  friend void PrintTo(const FormCase& c, std::ostream* out) { *out << c.name; }
};

class FecFormTest : public ::testing::TestWithParam<FormCase> {};

// The expected accounts and entries are the same constants for every form. A form may change the
// bytes, the separator, the encoding and the field count, but not what the file means.
TEST_P(FecFormTest, ReadsAccountsAndLines) {
  const auto& param = GetParam();
  const std::string bytes = test::Render(test::SampleRows(), param.form);
  // An ASSERT, because if the header is not recognised the checks below would only repeat that one
  // failure.
  ASSERT_TRUE(IsFecHeader(bytes));
  const TFecFile file = TFecFile::Parse(bytes);
  // The bytes are kept as given, with the BOM when there is one. Detecting the BOM must not strip
  // it from what Bytes() returns.
  EXPECT_EQ(file.Bytes(), bytes);
  EXPECT_EQ(file.Separator(), param.separator);
  EXPECT_EQ(file.Encoding(), param.encoding);
  EXPECT_EQ(file.HasBom(), param.form.Bom);
  EXPECT_EQ(file.AmountForm(),
            param.form.MontantSens ? TFecAmountForm::MontantSens : TFecAmountForm::DebitCredit);
  // Debit/Credit and Montant/Sens both fill two columns, so the form of the amounts leaves the
  // count at 18. Just the added column raises it, to 19.
  EXPECT_EQ(file.FieldsPerLine(), param.form.ExtraColumn ? 19u : 18u);
  EXPECT_EQ(file.EntryCount(), 7u);
  EXPECT_EQ(file.Accounts(), SampleAccounts);
  // With Latin9 the labels are stored in other bytes than in UTF-8, yet "Règlement F001" has to
  // compare equal here, so this also checks the decoding.
  EXPECT_EQ(file.UnletteredEntries(u"C001"), SampleC001Unlettered);
  // The last field of the last line ends before the line end, if any.
  EXPECT_EQ(file.Field(6, TFecField::Idevise), "");
  EXPECT_EQ(file.FieldText(5, TFecField::CompAuxLib), u"Martin & Fils");
}

// An empty form gives the plain file: tabs, LF, UTF-8, a final line end. Each other case names
// just the members it changes. Designated initializers must follow the order in which TFecForm
// declares its members, or the table does not compile.
const FormCase FormCases[] = {
    {"TabLfUtf8", {}, '\t', TTextEncoding::Utf8},
    {"Pipe", {.Separator = '|'}, '|', TTextEncoding::Utf8},
    {"Crlf", {.LineEnd = "\r\n"}, '\t', TTextEncoding::Utf8},
    {"NoFinalLineEnd", {.FinalLineEnd = false}, '\t', TTextEncoding::Utf8},
    {"CrlfNoFinalLineEnd", {.LineEnd = "\r\n", .FinalLineEnd = false}, '\t', TTextEncoding::Utf8},
    {"Bom", {.Bom = true}, '\t', TTextEncoding::Utf8},
    {"Latin9", {.Latin9 = true}, '\t', TTextEncoding::Iso8859_15},
    {"MontantSens", {.MontantSens = true}, '\t', TTextEncoding::Utf8},
    {"MontantSensPipeCrlfLatin9",
     {.MontantSens = true, .Separator = '|', .LineEnd = "\r\n", .Latin9 = true},
     '|',
     TTextEncoding::Iso8859_15},
    {"BomPipeCrlf", {.Separator = '|', .LineEnd = "\r\n", .Bom = true}, '|', TTextEncoding::Utf8},
    {"NamesInCapitals", {.UpperNames = true}, '\t', TTextEncoding::Utf8},
    {"ExtraColumn", {.ExtraColumn = true}, '\t', TTextEncoding::Utf8},
};

// The lambda turns the case's name into the test's name. GoogleTest wants these unique within a
// suite and made of letters, digits and underscores, which is why the names here have no blanks or
// dashes.
INSTANTIATE_TEST_SUITE_P(Forms, FecFormTest, ::testing::ValuesIn(FormCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The swaps run over the header row as well as the data, so each name still stands above its own
// values. Getting the same accounts as before shows that columns are found by name and not by
// position.
TEST(FecFile, ColumnsInAnotherOrder) {
  TRows rows = test::SampleRows();
  for (auto& row : rows) std::swap(row[0], row[17]);   // JournalCode last, Idevise first
  // After this swap Debit stands at index 13, behind Credit at 12. A reader that took the first
  // amount column for Debit would turn the signs round.
  for (auto& row : rows) std::swap(row[11], row[13]);  // EcritureLet before Credit
  const TFecFile file = TFecFile::Parse(test::Render(rows, {}));
  EXPECT_EQ(file.Accounts(), SampleAccounts);
  EXPECT_EQ(file.UnletteredEntries(u"C001"), SampleC001Unlettered);
}

// Empty lines are skipped but still counted, so line numbers stay those an
// editor shows.
TEST(FecFile, EmptyLinesKeepLineNumbers) {
  TRows rows = test::SampleRows();
  rows.insert(rows.begin() + 2, std::vector<std::string>{});
  rows.push_back({});
  for (const char* lineEnd : {"\n", "\r\n"}) {
    const TFecFile file = TFecFile::Parse(test::Render(rows, {.LineEnd = lineEnd}));
    EXPECT_EQ(file.EntryCount(), 7u);
    EXPECT_EQ(file.EntryLine(0), 2u);
    EXPECT_EQ(file.EntryLine(1), 4u);
    EXPECT_EQ(file.EntryAtLine(4), 1u);
    EXPECT_FALSE(file.EntryAtLine(3));
    EXPECT_FALSE(file.EntryAtLine(1));
    EXPECT_FALSE(file.EntryAtLine(10));
    const auto entries = file.UnletteredEntries(u"C001");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].Line, 7u);
  }
}

// A header with many empty extra columns, then many empty lines: read in
// memory in proportion to the bytes, not lines times columns.
TEST(FecFile, WideHeaderThenEmptyLines) {
  // The 18 names are joined by 17 tabs. The 100000 tabs added after them make 100017 separators,
  // hence 100018 fields.
  std::string header;
  for (const auto& name : test::HeaderDebitCredit) header += (header.empty() ? "" : "\t") + name;
  header += std::string(100000, '\t');
  // If room were set aside for each line times each column, these 100000 empty lines would ask for
  // about 10 thousand million fields, from a file of some 200 KB.
  const TFecFile file = TFecFile::Parse(header + "\n" + std::string(100000, '\n'));
  EXPECT_EQ(file.FieldsPerLine(), 100018u);
  EXPECT_EQ(file.EntryCount(), 0u);
  EXPECT_TRUE(file.Accounts().empty());
  // A line of the 18 fields under it is refused, named.
  const std::string line =
      "VE\tVentes\t1\t20240105\t411000\tClients\t\t\tF1\t\tL\t1,00\t\t\t\t\t\t";
  try {
    TFecFile::Parse(header + "\n\n" + line + "\n");
    FAIL() << "accepted";
  } catch (const EFecError& e) {
    EXPECT_STREQ(e.what(), "Ligne 3 : 18 champs au lieu de 100018.");
  }
}

// A FEC with no entries is accepted and reads as an empty file, not as an error.
TEST(FecFile, HeaderOnlyHasNoAccounts) {
  const TFecFile file = TFecFile::Parse(test::Render({test::HeaderDebitCredit}, {}));
  EXPECT_EQ(file.EntryCount(), 0u);
  EXPECT_TRUE(file.Accounts().empty());
}

// Builds a line in the column order of HeaderDebitCredit, with the same journal, entry number and
// date each time, so that cases differ just in account, amounts and lettering. PieceDate, DateLet
// and ValidDate are left empty, which the reader accepts, while an empty EcritureDate is refused.
std::vector<std::string> Row(const char* Compte, const char* CompteLib, const char* Aux,
                             const char* AuxLib, const char* Debit, const char* Credit,
                             const char* Let) {
  return {"VE", "Ventes", "1",   "20240105", Compte, CompteLib, Aux, AuxLib, "P1",
          "",   "Lib",    Debit, Credit,     Let,    "",        "",  "",     ""};
}

// The key, the label, the count and the balance of each account, and the
// highest code, with lettering written by other programs beside ours.
TEST(FecFile, AccountTotals) {
  const TRows rows = {
      test::HeaderDebitCredit,
      Row("411000", "", "", "", "10", "", ""),  // first label empty: the next one is taken
      Row("411000", "Clients", "", "", "0,125", "", ""),
      Row("411000", "Autre", "", "", "5", "", "aa"),  // lettered, but not one of our codes
      Row("411000", "Clients", "", "", "7,00", "", "AAC"),
      Row("411000", "Clients", "", "", "", "7", "ABA"),
      Row("411000", "Clients", "", "", "1", "", "   "),  // blank: unlettered
      Row("401000", "Fournisseurs", " F01 ", " Fournisseur ", "", "99,99", "AAAA"),
  };
  const TFecFile file = TFecFile::Parse(test::Render(rows, {}));
  // 411000 has six lines, three of them unlettered: 10 + 0.125 + 1 = 11.125. Its highest code is
  // ABA, which sorts after AAC, and "aa" does not compete. F01's one line is lettered with AAAA,
  // which counts as lettering but not as a highest code, so that field stays empty and the balance
  // is "0".
  const std::vector<TFecAccount> expected = {
      {u"411000", u"Clients", false, 6, 3, "11.125", "ABA"},
      {u"F01", u"Fournisseur", true, 1, 0, "0", ""},
  };
  EXPECT_EQ(file.Accounts(), expected);
  // Entry 2 carries "aa" and entry 5 just blanks. Lettering in a foreign style still takes a line
  // out of the unlettered ones, blanks do not.
  EXPECT_TRUE(file.IsLettered(2));
  EXPECT_FALSE(file.IsLettered(5));
  // FindAccount gives the account's index in Accounts(), the same index UnletteredEntries takes
  // below. The blanks around " F01 " in the file are not part of the key.
  EXPECT_EQ(file.FindAccount(u"F01"), 1u);
  EXPECT_FALSE(file.FindAccount(u"401000"));  // known by its auxiliary number only
  EXPECT_TRUE(file.UnletteredEntries(1).empty());
  const auto entries = file.UnletteredEntries(0);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[2].Line, 7u);
  EXPECT_EQ(entries[2].Amount, "1");
}

TEST(FecFile, UnknownAccount) {
  const TFecFile file = TFecFile::Parse(test::Render(test::SampleRows(), {}));
  try {
    file.UnletteredEntries(u"999");
    FAIL();
  } catch (const EFecError& e) {
    EXPECT_EQ(e.Line(), 0u);
    EXPECT_STREQ(e.what(), "Le compte 999 n'est pas dans le fichier.");
  }
  // The sample has three accounts, so 3 is the first index past the end.
  EXPECT_THROW(file.UnletteredEntries(std::size_t{3}), std::out_of_range);
}

// Field throws both for a column the file does not have, here Debit in a Montant/Sens file, and
// for an entry past the last one: the sample's seven entries are 0 to 6.
TEST(FecFile, MissingColumnOfTheOtherForm) {
  const TFecFile file = TFecFile::Parse(test::Render(test::SampleRows(), {.MontantSens = true}));
  EXPECT_THROW(file.Field(0, TFecField::Debit), std::out_of_range);
  EXPECT_EQ(file.Field(0, TFecField::Sens), "D");
  EXPECT_THROW(file.Field(7, TFecField::Sens), std::out_of_range);
}

// The same file mapped from the disk or handed over as a buffer reads the
// same; one larger than the memory allowed is refused before it is mapped.
TEST(FecFile, MappedFileReadsAsTheBuffer) {
  const std::string bytes = test::Render(test::SampleRows(), {.LineEnd = "\r\n"});
  const std::string path = ::testing::TempDir() + "fec_mapped.txt";
  // Binary mode keeps the line ends as rendered; in text mode Windows would write "\r\n" as
  // "\r\r\n" and the comparison of bytes would fail. The stream is a temporary, so it is flushed
  // and closed at the end of this statement, before the file is mapped.
  std::ofstream(path, std::ios::binary) << bytes;
  const TFecFile mapped = TFecFile::Parse(TFileBytes::Map(path));
  const TFecFile buffered = TFecFile::Parse(bytes);
  EXPECT_EQ(mapped.Bytes(), bytes);
  EXPECT_EQ(mapped.Accounts(), buffered.Accounts());
  EXPECT_EQ(mapped.UnletteredEntries(u"C001"), buffered.UnletteredEntries(u"C001"));
  EXPECT_EQ(mapped.UnletteredEntries(u"706000"), buffered.UnletteredEntries(u"706000"));
  try {
    // The second argument is the memory allowed. A limit equal to the file's own size is already
    // refused, and the message gives both figures as 1 Mo.
    TFileBytes::Map(path, bytes.size());
    FAIL() << "mapped";
  } catch (const EFileBytesError& e) {
    EXPECT_EQ(std::string(e.what()), "Le fichier « " + path +
                                         " » est trop grand (1 Mo) pour la mémoire dont dispose "
                                         "Tallivo (1 Mo).");
  }
  EXPECT_THROW(TFileBytes::Map(::testing::TempDir()), EFileBytesError);  // a folder
  std::remove(path.c_str());
}

// A long read tells how far it has gone, in bytes, and stops when told to;
// told nothing, it reads the same file alike.
TEST(FecFile, ProgressReportsAndStops) {
  // Takes just the header from the sample, then repeats its first entry 10000 times with a
  // different EcritureNum. The file has to be long enough for the reader to report at least twice,
  // or the checks on the reports below would have nothing to compare.
  TRows rows = {test::SampleRows().front()};
  for (int i = 0; i < 10000; ++i) {
    TRows::value_type line = test::SampleRows()[1];
    line[2] = std::to_string(i);
    rows.push_back(line);
  }
  const std::string bytes = test::Render(rows, {});
  std::vector<std::size_t> done;
  const TFecFile told =
      TFecFile::Parse(TFileBytes(bytes), [&](std::size_t Done, std::size_t Total) {
        EXPECT_EQ(Total, bytes.size());
        done.push_back(Done);
        return true;
      });
  EXPECT_EQ(told.Accounts(), TFecFile::Parse(bytes).Accounts());
  ASSERT_GE(done.size(), std::size_t{2});
  // Two reports may give the same figure, but none may go back. The last one may fall short of the
  // total, so a caller must not wait for 100 % to know that the read has ended.
  EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
  EXPECT_LT(done.front(), done.back());
  EXPECT_LE(done.back(), bytes.size());

  // The callback returns 1 < 2, true, at its first call and 2 < 2, false, at its second. The count
  // staying at 2 shows that the reader does not call again once told to stop.
  int calls = 0;
  EXPECT_THROW(
      TFecFile::Parse(TFileBytes(bytes), [&](std::size_t, std::size_t) { return ++calls < 2; }),
      EFecReadStopped);
  EXPECT_EQ(calls, 2);
}

// The edit changes a fresh copy of the sample's rows in place. Each expected item gives the
// journal, the entry number, the line where the entry first appears and its gap, Debit less
// Credit, so an entry with too much credit has a negative gap.
struct UnbalancedCase {
  const char* name;
  std::function<void(TRows&)> edit;
  std::vector<TFecUnbalanced> expected;
  friend void PrintTo(const UnbalancedCase& c, std::ostream* out) { *out << c.name; }
};

class FecUnbalancedTest : public ::testing::TestWithParam<UnbalancedCase> {};

// An entry is its EcritureNum within its JournalCode, wherever its lines are.
TEST_P(FecUnbalancedTest, NamesEntriesThatDoNotBalance) {
  TRows rows = test::SampleRows();
  GetParam().edit(rows);
  const TFecFile file = TFecFile::Parse(test::Render(rows, {}));
  // The comparison is of whole vectors, so the order counts: entries come in the order of their
  // first lines.
  EXPECT_EQ(file.Unbalanced(), GetParam().expected);
}

// The sample keeps one line of VE 2, BQ 3 and BQ 4 (lines 4, 5, 6).
const UnbalancedCase UnbalancedCases[] = {
    {"Sample",
     [](TRows&) {},
     {{u"VE", u"2", 4, "350.50"}, {u"BQ", u"3", 5, "-350.50"}, {u"BQ", u"4", 6, "-1200.00"}}},
    {"CounterLinesElsewhere",
     [](TRows& r) {
       r.push_back(r[7]);
       r.back()[2] = "2";
       r.back()[11] = "0,00";
       r.back()[12] = "350,5";  // fewer decimals, same amount
       // Brings BQ 3 to -350.50 + 350.50 = 0, provided " 3 " is taken as the same number as "3".
       r.push_back(r[7]);
       r.back()[0] = "BQ";
       r.back()[2] = " 3 ";  // blanks around
       r.back()[11] = "350,50";
       r.back()[12] = "";
       r.push_back(r[7]);
       r.back()[0] = "BQ";
       r.back()[2] = "4";
       r.back()[11] = "1 000,00";
       r.back()[12] = "";
     },
     {{u"BQ", u"4", 6, "-200.00"}}},
    // BQ 2 and VE 2 are two entries, though their sums cancel.
    {"SameNumberInAnotherJournal",
     [](TRows& r) { r[4][2] = "2"; },
     {{u"VE", u"2", 4, "350.50"}, {u"BQ", u"2", 5, "-350.50"}, {u"BQ", u"4", 6, "-1200.00"}}},
    {"AllBalanced",
     [](TRows& r) {
       // The end of the range is excluded: rows 3, 4 and 5 go, and row 6 stays.
       r.erase(r.begin() + 3, r.begin() + 6);  // VE 2, BQ 3, BQ 4
     },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, FecUnbalancedTest, ::testing::ValuesIn(UnbalancedCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct HeaderCase {
  const char* name;
  std::string bytes;
  bool fec;
  friend void PrintTo(const HeaderCase& c, std::ostream* out) { *out << c.name; }
};

class IsFecHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(IsFecHeaderTest, Recognises) {
  EXPECT_EQ(IsFecHeader(GetParam().bytes), GetParam().fec);
}

// Joins the first Names column names and ends the line with LF. Names must not exceed the number
// of names in HeaderDebitCredit, as the index is not checked.
std::string HeaderOf(std::size_t Names, char Separator = '\t') {
  std::string line;
  for (std::size_t i = 0; i < Names; ++i) {
    line += (i ? std::string(1, Separator) : "") + test::HeaderDebitCredit[i];
  }
  return line + "\n";
}

// The limit lies between nine and ten different names. SameNameTwiceCountsOnce has ten fields but
// nine different names, so it is refused. OnlyTheHeader cuts the final LF to show that a header
// needs no line end, and HeaderOnSecondLine shows that just the first line is looked at.
const HeaderCase HeaderCases[] = {
    {"Tab", HeaderOf(18), true},
    {"Pipe", HeaderOf(18, '|'), true},
    {"Bom", "\xEF\xBB\xBF" + HeaderOf(18), true},
    {"OnlyTheHeader", HeaderOf(18).substr(0, HeaderOf(18).size() - 1), true},
    // Enough names to be a FEC that lost columns: Parse says which.
    {"TenNames", HeaderOf(10), true},
    {"NineNames", HeaderOf(9), false},
    {"SameNameTwiceCountsOnce", HeaderOf(9).substr(0, HeaderOf(9).size() - 1) + "\tJournalCode\n",
     false},
    {"Semicolon", HeaderOf(18, ';'), true},
    {"Comma", HeaderOf(18, ','), false},
    {"AmountColumn", "Montant\n12,50\n", false},
    {"SpreadsheetColumns", "Date\tLibellé\tDébit\tCrédit\n", false},
    {"Empty", "", false},
    {"HeaderOnSecondLine", "\n" + HeaderOf(18), false},
};

INSTANTIATE_TEST_SUITE_P(Cases, IsFecHeaderTest, ::testing::ValuesIn(HeaderCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The line and the message are checked apart: the line is what a program can use, the message what
// the user reads, and the two must agree.
struct MalformedCase {
  const char* name;
  TFecForm form;
  std::function<void(TRows&)> edit;  // rows[0] is the header, rows[i] line i + 1
  std::size_t line;
  const char* message;
  friend void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.name; }
};

class MalformedFecTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedFecTest, IsRefusedNamingTheLine) {
  // Edited in their final columns: Montant/Sens rows when the form has them.
  TFecForm form = GetParam().form;
  // The conversion is done here, before the edit, so that in a Montant/Sens case column 11 is
  // Montant and column 12 is Sens when the edit touches them.
  TRows rows = form.MontantSens ? test::ToMontantSens(test::SampleRows()) : test::SampleRows();
  // The rows already have their final columns. Left set, the flag would make Render convert them a
  // second time.
  form.MontantSens = false;
  GetParam().edit(rows);
  try {
    TFecFile::Parse(test::Render(rows, form));
    // Without this the test would pass when Parse accepts the malformed file, since the checks are
    // all in the handler.
    FAIL() << "accepted";
  } catch (const EFecError& e) {
    EXPECT_EQ(e.Line(), GetParam().line);
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

// Texts are compared in full, so a change of wording in the reader has to be made here too. Some
// rules show in the cases: a line holding one blank is not an empty line but a line of one field;
// column names match whatever their case, so "debit" repeats Debit; a quoted field is cut after 40
// characters, counted once decoded, as "Débit pour l'ensemble des prestations de" shows.
const MalformedCase MalformedCases[] = {
    {"FieldMissing",
     {},
     [](TRows& r) { r[3].pop_back(); },
     4,
     "Ligne 4 : 17 champs au lieu de 18."},
    {"FieldTooMany",
     {},
     [](TRows& r) { r[2].push_back(""); },
     3,
     "Ligne 3 : 19 champs au lieu de 18."},
    {"SeparatorInALabel",
     {.Separator = '|'},
     [](TRows& r) { r[7][10] = "Facture | avoir"; },
     8,
     "Ligne 8 : 19 champs au lieu de 18."},
    {"OneField", {}, [](TRows& r) { r[5] = {"fin"}; }, 6, "Ligne 6 : 1 champ au lieu de 18."},
    {"BlankLine", {}, [](TRows& r) { r[5] = {" "}; }, 6, "Ligne 6 : 1 champ au lieu de 18."},
    {"EmptyLinesCount",
     {},
     [](TRows& r) {
       r.insert(r.begin() + 1, std::vector<std::string>{});
       r[4][12] = "x";
     },
     5,
     "Ligne 5 : montant Credit incorrect : « x »."},
    {"ColumnMissing",
     {},
     [](TRows& r) { r[0][13] = "Lettrage"; },
     1,
     "Ligne 1 : la colonne EcritureLet manque."},
    {"ColumnTwice",
     {},
     [](TRows& r) { r[0][17] = "debit"; },
     1,
     "Ligne 1 : la colonne Debit figure deux fois."},
    {"CreditMissing",
     {},
     [](TRows& r) { r[0][12] = "Avoir"; },
     1,
     "Ligne 1 : la colonne Credit manque."},
    {"SensMissing",
     {.MontantSens = true},
     [](TRows& r) { r[0][12] = "S"; },
     1,
     "Ligne 1 : la colonne Sens manque."},
    {"NotAHeader",
     {},
     [](TRows& r) { r[0] = {"Montant"}; },
     1,
     "Ligne 1 : l'en-tête n'est pas celui d'un FEC."},
    {"AmountTwoCommas",
     {},
     [](TRows& r) { r[4][11] = "12,3,4"; },
     5,
     "Ligne 5 : montant Debit incorrect : « 12,3,4 »."},
    {"AmountGrouped",
     {},
     [](TRows& r) { r[2][12] = "1 20,00"; },
     3,
     "Ligne 3 : montant Credit incorrect : « 1 20,00 »."},
    // A lettered line's amount is checked too.
    {"AmountOnLetteredLine",
     {},
     [](TRows& r) { r[3][11] = "350,50 €"; },
     4,
     "Ligne 4 : montant Debit incorrect : « 350,50 € »."},
    // The field is shown decoded, whatever the file's encoding.
    {"AmountLatin9",
     {.Latin9 = true},
     [](TRows& r) { r[3][11] = "350,50 €"; },
     4,
     "Ligne 4 : montant Debit incorrect : « 350,50 € »."},
    {"Montant",
     {.MontantSens = true},
     [](TRows& r) { r[6][11] = "80.25.1"; },
     7,
     "Ligne 7 : montant Montant incorrect : « 80.25.1 »."},
    {"Sens",
     {.MontantSens = true},
     [](TRows& r) { r[6][12] = "X"; },
     7,
     "Ligne 7 : sens « X » incorrect (attendu D ou C)."},
    {"SensEmpty",
     {.MontantSens = true},
     [](TRows& r) { r[2][12] = ""; },
     3,
     "Ligne 3 : le sens (Sens) manque."},
    {"DateNotInCalendar",
     {},
     [](TRows& r) { r[5][3] = "20240230"; },
     6,
     "Ligne 6 : date EcritureDate incorrecte : « 20240230 » (attendu AAAAMMJJ)."},
    {"DateWithDashes",
     {},
     [](TRows& r) { r[1][9] = "2024/01/05"; },
     2,
     "Ligne 2 : date PieceDate incorrecte : « 2024/01/05 » (attendu AAAAMMJJ)."},
    {"DateLet",
     {},
     [](TRows& r) { r[4][14] = "20241301"; },
     5,
     "Ligne 5 : date DateLet incorrecte : « 20241301 » (attendu AAAAMMJJ)."},
    {"ValidDate",
     {},
     [](TRows& r) { r[7][15] = "2024011"; },
     8,
     "Ligne 8 : date ValidDate incorrecte : « 2024011 » (attendu AAAAMMJJ)."},
    {"EcritureDateEmpty",
     {},
     [](TRows& r) { r[1][3] = ""; },
     2,
     "Ligne 2 : la date EcritureDate manque."},
    // A huge field is quoted cut, not whole.
    {"AmountHuge",
     {},
     [](TRows& r) { r[4][11] = std::string(1 << 20, '9') + "x"; },
     5,
     "Ligne 5 : montant Debit incorrect : « 9999999999999999999999999999999999999999… »."},
    {"LabelSizedSens",
     {.MontantSens = true},
     [](TRows& r) { r[2][12] = "Débit pour l'ensemble des prestations de janvier"; },
     3,
     "Ligne 3 : sens « Débit pour l'ensemble des prestations de… » incorrect (attendu D ou "
     "C)."},
    {"DateHugeLatin9",
     {.Latin9 = true},
     [](TRows& r) { r[3][3] = std::string(100000, '\xE9'); },
     4,
     "Ligne 4 : date EcritureDate incorrecte : « éééééééééééééééééééééééééééééééééééééééé… » "
     "(attendu AAAAMMJJ)."},
    {"CompteNumEmpty",
     {},
     [](TRows& r) { r[3][4] = "  "; },
     4,
     "Ligne 4 : le numéro de compte (CompteNum) manque."},
};

INSTANTIATE_TEST_SUITE_P(Cases, MalformedFecTest, ::testing::ValuesIn(MalformedCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The warning is built from the list of gaps alone, so these cases need no file. Gaps are given in
// canonical form, with a point and no grouping.
struct WarningCase {
  const char* name;
  std::vector<TFecUnbalanced> unbalanced;
  std::u16string text;
  friend void PrintTo(const WarningCase& c, std::ostream* out) { *out << c.name; }
};

class UnbalancedWarningTest : public ::testing::TestWithParam<WarningCase> {};

// Amounts as the results write them: grouped, the decimal comma, exact.
TEST_P(UnbalancedWarningTest, NamesEntriesAndGaps) {
  // The settings give the decimal mark, then the grouping mark: "1234.56" is written "1 234,56".
  // At least two decimals are shown and none are lost: "-80.5" becomes "-80,50", while "0.001"
  // stays "0,001".
  EXPECT_EQ(UnbalancedWarning(GetParam().unbalanced, TFormatSettings{u',', u' '}), GetParam().text);
}

// Numbers the entries VTA, VTB and so on: '@' is the character before 'A', so i = 1 gives 'A' and
// i = 10 gives 'J'. Past 26 the suffix would no longer be a letter.
std::vector<TFecUnbalanced> Many(int Count) {
  std::vector<TFecUnbalanced> many;
  for (int i = 1; i <= Count; ++i)
    many.push_back({u"VT", u"VT" + std::u16string(1, static_cast<char16_t>(u'@' + i)),
                    static_cast<std::size_t>(i + 1), "1"});
  return many;
}

// No gap gives an empty text, and one entry takes the singular. Up to ten entries are named; with
// eleven the count still says 11, but the list stops at the tenth and ends in "…". An entry with
// an empty number is shown as "(sans numéro)".
const WarningCase WarningCases[] = {
    {"None", {}, u""},
    {"One",
     {{u"VT", u"VT00012", 9, "1234.56"}},
     u"1 écriture ne s'équilibre pas : VT00012 (écart 1 234,56). Le fichier est peut-être "
     u"incomplet."},
    {"Three",
     {{u"VT", u"VT00012", 9, "1234.56"}, {u"BQ", u"B7", 12, "-80.5"}, {u"OD", u"", 14, "0.001"}},
     u"3 écritures ne s'équilibrent pas : VT00012 (écart 1 234,56), B7 (écart -80,50), (sans "
     u"numéro) (écart 0,001). Le fichier est peut-être incomplet."},
    {"TenNamed", Many(10),
     u"10 écritures ne s'équilibrent pas : VTA (écart 1,00), VTB (écart 1,00), VTC (écart 1,00), "
     u"VTD (écart 1,00), VTE (écart 1,00), VTF (écart 1,00), VTG (écart 1,00), VTH (écart 1,00), "
     u"VTI (écart 1,00), VTJ (écart 1,00). Le fichier est peut-être incomplet."},
    {"ElevenCut", Many(11),
     u"11 écritures ne s'équilibrent pas : VTA (écart 1,00), VTB (écart 1,00), VTC (écart 1,00), "
     u"VTD (écart 1,00), VTE (écart 1,00), VTF (écart 1,00), VTG (écart 1,00), VTH (écart 1,00), "
     u"VTI (écart 1,00), VTJ (écart 1,00), … Le fichier est peut-être incomplet."},
};

INSTANTIATE_TEST_SUITE_P(Cases, UnbalancedWarningTest, ::testing::ValuesIn(WarningCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Thousands of accounts, keys of every length from 1 to 24 bytes, some
// differing only past their first 16 bytes, each followed by other bytes on
// each of its lines: each its own account, with its own lines.
TEST(FecFile, ManyAccountsLongAndShortKeys) {
  TRows rows = {test::HeaderDebitCredit};
  const std::size_t accounts = 1500;
  const auto keyOf = [](std::size_t I) {
    const std::string number = std::to_string(I);
    const std::string key = "K" + std::string(I % 24, '-') + number;
    return key.substr(key.size() - std::min(key.size(), 1 + I % 24));
  };
  // The first round writes a debit and the label "Client", the second a credit of the same amount
  // and the label "X". The text right after a key therefore differs between its two lines, which
  // would split the account if the reader compared bytes past the key's end.
  for (std::size_t round = 0; round < 2; ++round) {
    for (std::size_t i = 0; i < accounts; ++i) {
      const std::string number = std::to_string(i);
      rows.push_back({"VE", "Ventes", number, "20240105", "411000", "Clients", keyOf(i),
                      round == 0 ? "Client" : "X", "F", "20240105", "L",
                      round == 0 ? number + ",00" : "0,00", round == 0 ? "0,00" : number + ",00",
                      "", "", "20240105", "", ""});
    }
  }
  // Short keys are shared by several numbers: 0 and 120 both give "0". The number of accounts is
  // therefore that of the different keys, not 1500.
  std::set<std::string> keys;
  for (std::size_t i = 0; i < accounts; ++i) keys.insert(keyOf(i));
  const TFecFile file = TFecFile::Parse(test::Render(rows, {}));
  ASSERT_EQ(file.Accounts().size(), keys.size());
  for (const TFecAccount& account : file.Accounts()) {
    // Counts the lines directly in the rows, skipping the header, since a shared key has more than
    // two lines.
    const std::size_t sharing =
        static_cast<std::size_t>(std::count_if(rows.begin() + 1, rows.end(), [&](const auto& Row) {
          return Row[6] == ToUtf8(account.Key);
        }));
    EXPECT_EQ(account.LineCount, sharing) << ToUtf8(account.Key);
    // The label kept is that of the first line, so the "X" of the second round must not replace
    // it.
    EXPECT_EQ(account.Label, u"Client") << ToUtf8(account.Key);
  }
  const std::string wide = keyOf(1001);
  // Makes sure the key chosen is longer than 16 bytes, so that the lookup below depends on the
  // bytes past that point.
  ASSERT_EQ(wide.size(), 18u);
  // Widening char by char is right here because the key is pure ASCII.
  const auto at = file.FindAccount(std::u16string(wide.begin(), wide.end()));
  ASSERT_TRUE(at);
  const auto entries = file.UnletteredEntries(*at);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Amount, "1001.00");
  EXPECT_EQ(entries[1].Line, 2 + accounts + 1001);
}

// The encoding is that of the whole file, whichever line shows it: a byte
// that UTF-8 cannot hold on the last line makes every line single-byte, and
// a byte from 80 to 9F anywhere (here inside a UTF-8 "€") makes it
// Windows-1252; a line refused before that line is quoted in that encoding.
struct EncodingCase {
  const char* name;
  std::string firstLabel;  // EcritureLib of line 2
  std::string lastLabel;   // EcritureLib of line 8
  TTextEncoding encoding;
  std::u16string firstLabelRead;
  friend void PrintTo(const EncodingCase& c, std::ostream* out) { *out << c.name; }
};

class FecEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(FecEncodingTest, IsTheWholeFilesEncoding) {
  const auto& param = GetParam();
  TRows rows = test::SampleRows();
  // No other byte from 80 to 9F: the sample's "É" is C3 89 in UTF-8.
  for (auto& row : rows) {
    for (auto& field : row) {
      // Searches again from the start after each replacement. It ends because "E" brings in
      // neither of the two bytes sought. The "é" of the sample can stay, as its second byte, A9,
      // lies outside 80 to 9F.
      for (std::size_t at; (at = field.find("\xC3\x89")) != std::string::npos;)
        field.replace(at, 2, "E");
    }
  }
  rows[1][10] = param.firstLabel;
  rows[7][10] = param.lastLabel;
  const TFecFile file = TFecFile::Parse(test::Render(rows, {}));
  EXPECT_EQ(file.Encoding(), param.encoding);
  EXPECT_EQ(file.FieldText(0, TFecField::EcritureLib), param.firstLabelRead);
  // Line 3's amount refused, quoted as the file's encoding reads it.
  rows[2][11] = "1" + param.firstLabel;
  try {
    TFecFile::Parse(test::Render(rows, {}));
    FAIL() << "accepted";
  } catch (const EFecError& e) {
    // The escapes are « and » in UTF-8. The message is UTF-8 whatever the file's encoding, hence
    // the conversion of the expected label.
    EXPECT_EQ(std::string(e.what()), "Ligne 3 : montant Debit incorrect : \xC2\xAB 1" +
                                         ToUtf8(param.firstLabelRead) + " \xC2\xBB.");
  }
}

const EncodingCase EncodingCases[] = {
    {"Utf8", "D\xC3\xA9p\xC3\xB4t \xE2\x82\xAC", "Fin", TTextEncoding::Utf8, u"Dépôt €"},
    {"Latin9Late", "D\xC3\xA9p\xC3\xB4t", "Fin \xE9t\xE9", TTextEncoding::Iso8859_15,
     u"D\u00C3\u00A9p\u00C3\u017Dt"},
    {"Windows1252Late", "Prix \xE2\x82\xAC", "Fin \xE9t\xE9", TTextEncoding::Windows1252,
     u"Prix \u00E2\u201A\u00AC"},
    {"Windows1252Early", "Prix \x80", "Fin", TTextEncoding::Windows1252, u"Prix €"},
    {"Latin9Early", "Prix \xA4", "Fin \xC3\xA9", TTextEncoding::Iso8859_15, u"Prix €"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FecEncodingTest, ::testing::ValuesIn(EncodingCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A line's Debit − Credit, whatever the form of its two amounts: the same as
// the amounts read one by one give, or the line refused when one of them is
// not an amount.
struct LineAmountCase {
  const char* name;
  const char* debit;
  const char* credit;
  friend void PrintTo(const LineAmountCase& c, std::ostream* out) { *out << c.name; }
};

class FecLineAmountTest : public ::testing::TestWithParam<LineAmountCase> {};

// The expected value comes from reading the two amounts separately and subtracting them. The table
// therefore does not say which cases are refused: if either amount does not read, the whole file
// must be refused.
TEST_P(FecLineAmountTest, IsDebitLessCredit) {
  const auto& param = GetParam();
  TRows rows = {test::HeaderDebitCredit,
                {"VE", "Ventes", "1", "20240105", "411000", "Clients", "C1", "", "F", "20240105",
                 "L", param.debit, param.credit, "", "", "20240105", "", ""}};
  const auto debit = ReadFecAmountAnyForm(param.debit);
  const auto credit = ReadFecAmountAnyForm(param.credit);
  if (!debit || !credit) {
    EXPECT_THROW(TFecFile::Parse(test::Render(rows, {})), EFecError);
    return;
  }
  const TFecFile file = TFecFile::Parse(test::Render(rows, {}));
  ASSERT_EQ(file.Accounts().size(), 1u);
  // The account has one unlettered line, so its balance and the amount of that line must be the
  // same text. "12,5" less "0,001" gives 12.499, for instance.
  EXPECT_EQ(file.Accounts()[0].UnletteredBalance, CanonicalText(SubtractFec(*debit, *credit)));
  EXPECT_EQ(file.UnletteredEntries(0).at(0).Amount, CanonicalText(SubtractFec(*debit, *credit)));
}

// Eighteen digits fit a signed 64-bit integer whatever they are, nineteen may not, so the long
// cases stand on both sides of that bound. Others mix the number of decimals, as a subtraction has
// to bring both amounts to one scale first.
const LineAmountCase LineAmountCases[] = {
    {"SameScale", "1234,56", "0,00"},
    {"CreditOnly", "0,00", "99,99"},
    {"OtherScales", "12,5", "0,001"},
    {"Whole", "350", "0"},
    {"EmptyCredit", "12,00", ""},
    {"BlanksAround", " 12,00", "0,00 "},
    {"Points", "1.25", "0.50"},
    {"EighteenDigits", "123456789012345678", "0"},
    {"EighteenDigitsTwoDecimals", "1234567890123456,78", "0,01"},
    {"NineteenDigits", "1234567890123456789", "0"},
    {"LeadingZeros", "000000000000000000001,25", "0,25"},
    {"NineDecimals", "0,123456789", "0,000000001"},
    {"TenDecimals", "0,1234567890", "0"},
    {"Signed", "-12,00", "+3,00"},
    {"Grouped", "1 234,56", "0,00"},
    {"NoDigitBeforeComma", ",5", "0"},
    {"NoDigitAfterComma", "5,", "0"},
    {"TwoCommas", "1,2,3", "0"},
    {"Letter", "12a", "0"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FecLineAmountTest, ::testing::ValuesIn(LineAmountCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Fields of every length put the separators, quotes and line ends at every
// place of the blocks the reader scans, at the file's end as well as before
// it: each field reads back as written.
struct SplitCase {
  const char* name;
  char separator;
  const char* lineEnd;
  bool finalLineEnd;
  bool quotedLabels;  // EcritureLib and CompAuxLib in quotes, as spreadsheets write them
  friend void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }
};

class FecSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(FecSplitTest, FieldsReadBackAsWritten) {
  const auto& param = GetParam();
  const std::size_t lines = 150;
  // Holds the texts before any quoting, which is what the reader must give back.
  struct TLine {
    std::string label, auxLabel, piece;
  };
  std::vector<TLine> written;
  std::string bytes;
  for (const auto& name : test::HeaderDebitCredit)
    bytes += (bytes.empty() ? "" : std::string(1, param.separator)) + name;
  bytes += param.lineEnd;
  for (std::size_t i = 0; i < lines; ++i) {
    TLine line;
    // The label of line i has i characters, from 0 to 149, so what follows it shifts by a
    // different amount on each line. The letter changes with i too, so a label read from a
    // neighbouring line would show.
    line.label = std::string(i, static_cast<char>('a' + i % 26));
    // A quote inside a field that does not start with one is text.
    line.auxLabel = i % 3 == 0 ? "Client " + std::to_string(i) + "\"" : "";
    // A CR with no LF after it is part of the field, in CRLF files as well as in LF ones. Taking
    // it for a line end would change the number of entries.
    line.piece = i % 4 == 1 ? "P\r" + std::to_string(i) : "P" + std::to_string(i);
    if (param.quotedLabels && i % 5 == 2) line.label += param.separator;
    const auto quoted = [&](const std::string& Text) {
      if (!param.quotedLabels) return Text;
      std::string out = "\"";
      // A quote inside a quoted field is doubled: Client 3" is written "Client 3""" and must read
      // back with its single quote. An empty text becomes a pair of quotes and reads back as
      // empty.
      for (const char c : Text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
      return out + "\"";
    };
    const std::vector<std::string> fields = {"VE",
                                             "Ventes",
                                             std::to_string(i),
                                             "20240105",
                                             "411000",
                                             "Clients",
                                             "C" + std::to_string(i % 7),
                                             quoted(line.auxLabel),
                                             line.piece,
                                             "",
                                             quoted(line.label),
                                             "1,00",
                                             "0,00",
                                             "",
                                             "",
                                             "",
                                             "",
                                             ""};
    for (std::size_t j = 0; j < fields.size(); ++j)
      bytes += (j > 0 ? std::string(1, param.separator) : "") + fields[j];
    // With no final line end, the file stops right after the separator before Idevise, so the last
    // field is empty and lies at the very end of the bytes. It must still be counted, or the last
    // line would have 17 fields.
    if (i + 1 < lines || param.finalLineEnd) bytes += param.lineEnd;
    written.push_back(line);
  }
  const TFecFile file = TFecFile::Parse(bytes);
  ASSERT_EQ(file.EntryCount(), lines);
  for (std::size_t e = 0; e < lines; ++e) {
    SCOPED_TRACE(e);
    const TLine& line = written[e];
    EXPECT_EQ(file.EntryLine(e), e + 2);
    EXPECT_EQ(file.Field(e, TFecField::EcritureNum), std::to_string(e));
    EXPECT_EQ(file.Field(e, TFecField::PieceRef), line.piece);
    EXPECT_EQ(file.FieldText(e, TFecField::EcritureLib),
              std::u16string(line.label.begin(), line.label.end()));
    EXPECT_EQ(file.FieldText(e, TFecField::CompAuxLib),
              std::u16string(line.auxLabel.begin(), line.auxLabel.end()));
    EXPECT_EQ(file.Field(e, TFecField::Credit), "0,00");
    EXPECT_EQ(file.Field(e, TFecField::Idevise), "");
    // "VE" takes two bytes and the separator one, so JournalLib starts three bytes after
    // JournalCode. Both sides of the comparison are the position of that separator.
    EXPECT_EQ(file.FieldOffset(e, TFecField::JournalCode) + 2,
              file.FieldOffset(e, TFecField::JournalLib) - 1);
  }
  ASSERT_EQ(file.Accounts().size(), 7u);
  // The 150 lines are shared among C0 to C6: 150 = 21 x 7 + 3, so C0, C1 and C2 have 22 lines and
  // the others 21.
  EXPECT_EQ(file.Accounts()[0].LineCount, 22u);
  const auto entries = file.UnletteredEntries(u"C3");
  ASSERT_EQ(entries.size(), 21u);
  EXPECT_EQ(entries[1].Line, 12u);
  EXPECT_EQ(entries[1].PieceRef, u"P10");
  EXPECT_EQ(entries[1].Label, std::u16string(10, u'k'));
}

const SplitCase SplitCases[] = {
    {"TabLf", '\t', "\n", true, false},
    {"TabLfNoFinalLineEnd", '\t', "\n", false, false},
    {"SemicolonCrlf", ';', "\r\n", true, false},
    {"PipeCrlfNoFinalLineEnd", '|', "\r\n", false, false},
    {"SemicolonQuotedCrlf", ';', "\r\n", true, true},
    {"TabQuotedLfNoFinalLineEnd", '\t', "\n", false, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, FecSplitTest, ::testing::ValuesIn(SplitCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tallivo
