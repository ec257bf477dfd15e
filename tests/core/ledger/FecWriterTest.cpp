// SPDX-License-Identifier: GPL-3.0-or-later
// The lettered copy: byte for byte the source but the EcritureLet and DateLet
// of the lines lettered, in every form the source can take; and the requests
// that cannot be met.

#include <gtest/gtest.h>

#include "FecSamples.h"
#include "ledger/FecFile.h"
#include "ledger/FecWriter.h"

namespace tallivo {
namespace {

using test::TFecForm;
using test::TRows;

constexpr std::size_t LetField = 13;
constexpr std::size_t DateLetField = 14;

struct RoundTripCase {
  const char* name;
  TFecForm form;
  friend void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }
};

class FecRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

// The expected copy is rendered from the edited rows, not derived from the
// reader's offsets, so an offset off by one shows as a byte difference.
TEST_P(FecRoundTripTest, CopyDiffersOnlyInLetteredFields) {
  const TFecForm& form = GetParam().form;
  TRows rows = test::SampleRows();
  rows[7][LetField] = "   ";  // a blank code is unlettered; the whole field is replaced
  const std::string source = test::Render(rows, form);
  const TFecFile file = TFecFile::Parse(source);

  const std::string copy =
      WriteLetteredFec(file, {{6, "AAC"}, {7, "AAD"}, {2, "AAC"}, {8, "AAD"}}, "20240320");

  TRows expectedRows = rows;
  for (const auto& [line, code] : {std::pair{2, "AAC"}, {6, "AAC"}, {7, "AAD"}, {8, "AAD"}}) {
    expectedRows[line - 1][LetField] = code;
    expectedRows[line - 1][DateLetField] = "20240320";
  }
  EXPECT_EQ(copy, test::Render(expectedRows, form));

  const TFecFile reread = TFecFile::Parse(copy);
  EXPECT_EQ(reread.Encoding(), file.Encoding());
  const std::vector<TFecAccount> accounts = {
      {u"706000", u"Prestations", false, 2, 1, "-1200.00", "AAD"},
      {u"C001", u"Dupont Électricité", true, 4, 0, "0", "AAC"},
      {u"C002", u"Martin & Fils", true, 1, 0, "0", "AAD"},
  };
  EXPECT_EQ(reread.Accounts(), accounts);
}

const RoundTripCase RoundTripCases[] = {
    {"TabLfUtf8", {}},
    {"PipeCrlf", {.Separator = '|', .LineEnd = "\r\n"}},
    {"NoFinalLineEnd", {.FinalLineEnd = false}},
    {"CrlfNoFinalLineEnd", {.LineEnd = "\r\n", .FinalLineEnd = false}},
    {"Bom", {.Bom = true}},
    {"Latin9", {.Latin9 = true}},
    {"MontantSensLatin9Crlf", {.MontantSens = true, .LineEnd = "\r\n", .Latin9 = true}},
    {"ExtraColumn", {.ExtraColumn = true}},
};

INSTANTIATE_TEST_SUITE_P(Forms, FecRoundTripTest, ::testing::ValuesIn(RoundTripCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FecWriter, NothingLetteredIsAnExactCopy) {
  const std::string source = test::Render(test::SampleRows(), {.LineEnd = "\r\n", .Bom = true});
  EXPECT_EQ(WriteLetteredFec(TFecFile::Parse(source), {}, "20240320"), source);
}

// A line after empty lines is found by its number in the file.
TEST(FecWriter, LinesCountedWithEmptyLines) {
  TRows rows = test::SampleRows();
  rows.insert(rows.begin() + 1, std::vector<std::string>{});
  const TFecFile file = TFecFile::Parse(test::Render(rows, {}));
  rows[2][LetField] = "ZZZ";
  rows[2][DateLetField] = "20241231";
  EXPECT_EQ(WriteLetteredFec(file, {{3, "ZZZ"}}, "20241231"), test::Render(rows, {}));
}

// DateLet before EcritureLet, the fields replaced longer or shorter than
// what is written: each line's two fields are written where they stand.
TEST(FecWriter, DateLetBeforeEcritureLet) {
  TRows rows = test::SampleRows();
  for (auto& row : rows) std::swap(row[LetField], row[DateLetField]);
  rows[7][DateLetField] = "     ";  // a blank EcritureLet, unlettered
  rows[7][LetField] = " ";
  const TFecFile file = TFecFile::Parse(test::Render(rows, {}));
  const std::string copy = WriteLetteredFec(file, {{8, "ZZZ"}, {2, "AAB"}}, "20240320");
  for (const auto& [line, code] : {std::pair{2, "AAB"}, {8, "ZZZ"}}) {
    rows[line - 1][DateLetField] = code;
    rows[line - 1][LetField] = "20240320";
  }
  EXPECT_EQ(copy, test::Render(rows, {}));
}

struct RefusedCase {
  const char* name;
  std::vector<TFecLettering> letterings;
  const char* date;
  const char* message;
  friend void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }
};

class FecWriterRefusalTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(FecWriterRefusalTest, ThrowsAndWritesNothing) {
  const TFecFile file = TFecFile::Parse(test::Render(test::SampleRows(), {}));
  try {
    WriteLetteredFec(file, GetParam().letterings, GetParam().date);
    FAIL() << "written";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

const RefusedCase RefusedCases[] = {
    {"BadDate",
     {{2, "AAC"}},
     "20240230",
     "Date de lettrage incorrecte : « 20240230 » (attendu AAAAMMJJ)."},
    {"EmptyDate", {{2, "AAC"}}, "", "Date de lettrage incorrecte : «  » (attendu AAAAMMJJ)."},
    {"LowerCaseCode", {{2, "aac"}}, "20240320", "Ligne 2 : code de lettrage incorrect : « aac »."},
    {"FourLetters", {{2, "AACA"}}, "20240320", "Ligne 2 : code de lettrage incorrect : « AACA »."},
    {"Header", {{1, "AAC"}}, "20240320", "Ligne 1 : ce n'est pas une écriture du fichier."},
    {"PastTheEnd", {{9, "AAC"}}, "20240320", "Ligne 9 : ce n'est pas une écriture du fichier."},
    {"LineZero", {{0, "AAC"}}, "20240320", "Ligne 0 : ce n'est pas une écriture du fichier."},
    {"AlreadyLettered",
     {{2, "AAC"}, {4, "AAC"}},
     "20240320",
     "Ligne 4 : l'écriture est déjà lettrée."},
    {"Twice",
     {{6, "AAC"}, {2, "AAC"}, {6, "AAD"}},
     "20240320",
     "Ligne 6 : l'écriture est lettrée deux fois."},
};

INSTANTIATE_TEST_SUITE_P(Cases, FecWriterRefusalTest, ::testing::ValuesIn(RefusedCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tallivo
