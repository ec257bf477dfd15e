// SPDX-License-Identifier: GPL-3.0-or-later
// Several accounts lettered in steps: each account's codes after its own
// highest, a step refused whole, undo and redo giving the same codes back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FecSamples.h"
#include "ledger/FecWriter.h"
#include "yearend/FileLettering.h"

namespace tallivo {
namespace {

// C1 holds AAB already (lines 2, 3); C1's open lines 4 to 7, C2's 8 and 9.
TFecFile Sample() {
  test::TRows rows = {test::HeaderDebitCredit};
  const auto add = [&](const char* Aux, const char* Debit, const char* Credit, const char* Let) {
    const std::string n = std::to_string(rows.size());
    rows.push_back({"OD", "Divers", n, "20260105", "411000", "Clients", Aux, "Tiers", "P" + n,
                    "20260105", "Ligne", Debit, Credit, Let, *Let ? "20260105" : "", "20260105", "",
                    ""});
  };
  add("C1", "10,00", "0,00", "AAB");
  add("C1", "0,00", "10,00", "AAB");
  add("C1", "5,00", "0,00", "");
  add("C1", "0,00", "5,00", "");
  add("C1", "7,00", "0,00", "");
  add("C1", "0,00", "7,00", "");
  add("C2", "3,00", "0,00", "");
  add("C2", "0,00", "3,00", "");
  return TFecFile::Parse(test::Render(rows, {}));
}

// Flattens the letterings to "line:code " pairs, trailing space included, in the order
// Letterings() gives them. The tests expect that order to follow the lines, not the groups passed
// in.
std::string Codes(const TFileLettering& Lettering) {
  std::string out;
  for (const TFecLettering& l : Lettering.Letterings())
    out += std::to_string(l.Line) + ":" + l.Code + " ";
  return out;
}

class FileLetteringTest : public testing::Test {
 protected:
  // Members are initialised in the order declared: File has to come before the lettering built on
  // it and the account lookups.
  TFecFile File = Sample();
  TFileLettering Lettering{File};
  std::size_t C1 = *File.FindAccount(u"C1"), C2 = *File.FindAccount(u"C2");
};

TEST_F(FileLetteringTest, EachAccountGoesOnAfterItsOwnHighestCode) {
  // C1 comes twice in one step: its second group must count the AAC just given to the first and
  // take AAD. C2 has no code in the file, so it starts at AAA.
  Lettering.LetterStep({{C1, {4, 5}}, {C2, {8, 9}}, {C1, {6, 7}}});
  EXPECT_EQ(Codes(Lettering), "4:AAC 5:AAC 6:AAD 7:AAD 8:AAA 9:AAA ");
  // Only lines lettered here count: C1 has six lettered lines by now, but the two with AAB came
  // with the file.
  EXPECT_EQ(Lettering.LetteredCount(C1), 4u);
  EXPECT_TRUE(Lettering.Unsaved());
  // The copy letters those lines and no other.
  const TFecFile copy = TFecFile::Parse(WriteLetteredFec(File, Lettering.Letterings(), "20261231"));
  EXPECT_EQ(copy.Accounts()[C1].UnletteredCount, 0u);
  EXPECT_EQ(copy.Accounts()[C1].HighestCode, "AAD");
}

TEST_F(FileLetteringTest, UndoAndRedoTakeWholeStepsWithTheirCodes) {
  Lettering.LetterStep({{C1, {4, 5}}});
  Lettering.LetterStep({{C1, {6, 7}}, {C2, {8, 9}}});
  // Marks the state with both steps as the saved one. Undoing leaves that state, and redoing comes
  // back to it, so Unsaved() turns true and then false again.
  Lettering.MarkSaved();
  const std::string both = Codes(Lettering);
  ASSERT_TRUE(Lettering.UndoStep());
  EXPECT_EQ(Codes(Lettering), "4:AAC 5:AAC ");
  EXPECT_TRUE(Lettering.Unsaved());
  EXPECT_FALSE(Lettering.IsLettered(8));
  ASSERT_TRUE(Lettering.RedoStep());
  EXPECT_EQ(Codes(Lettering), both);
  EXPECT_FALSE(Lettering.Unsaved());
  EXPECT_FALSE(Lettering.RedoStep());
  // A new step after an undo forgets the step undone.
  ASSERT_TRUE(Lettering.UndoStep());
  // The undone step had given AAA to these lines; the code is free again, so C2 gets AAA and not
  // AAB.
  Lettering.LetterStep({{C2, {8, 9}}});
  EXPECT_FALSE(Lettering.CanRedo());
  EXPECT_EQ(Codes(Lettering), "4:AAC 5:AAC 8:AAA 9:AAA ");
  ASSERT_TRUE(Lettering.UndoStep());
  // This takes back the first step although it was saved: saving does not limit how far undo goes.
  ASSERT_TRUE(Lettering.UndoStep());
  EXPECT_FALSE(Lettering.UndoStep());
  EXPECT_EQ(Codes(Lettering), "");
}

struct TRefusal {
  const char* Name;
  std::vector<std::vector<std::size_t>> Lines;  // account 0 is C1, 1 is C2
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TRefusal; failures then show the case's name.
void PrintTo(const TRefusal& R, std::ostream* Out) {
  *Out << R.Name;
}

class FileLetteringRefusalTest : public FileLetteringTest,
                                 public testing::WithParamInterface<TRefusal> {};

TEST_P(FileLetteringRefusalTest, LettersNothing) {
  Lettering.LetterStep({{C2, {8, 9}}});
  std::vector<TFileGroup> groups;
  std::size_t a = 0;
  // The first list goes to C1 and a later one to C2, so {{4, 5}, {9}} pairs a valid C1 group with
  // a refused C2 line.
  for (const auto& lines : GetParam().Lines) groups.push_back({a++ == 0 ? C1 : C2, lines});
  EXPECT_THROW(Lettering.LetterStep(groups), std::invalid_argument);
  EXPECT_EQ(Codes(Lettering), "8:AAA 9:AAA ");
  // Where the valid group {4, 5} comes before the bad one, a zero here shows that it was not kept
  // either.
  EXPECT_EQ(Lettering.LetteredCount(C1), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileLetteringRefusalTest,
                         testing::Values(TRefusal{"a line lettered in the file", {{2, 4}}},
                                         TRefusal{"a line of another account", {{4, 8}}},
                                         TRefusal{"a line lettered in an earlier step",
                                                  {{4, 5}, {9}}},
                                         TRefusal{"a line twice in the step", {{4, 5, 4}}},
                                         TRefusal{"an empty group", {{4, 5}, {}}}));

}  // namespace
}  // namespace tallivo
