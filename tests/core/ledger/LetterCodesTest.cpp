// SPDX-License-Identifier: GPL-3.0-or-later
// Lettering codes: the AAA … ZZZ sequence, its end, and the codes of one
// account's session (after the highest code already used, freed on undo).

#include <gtest/gtest.h>

#include "ledger/LetterCodes.h"

namespace tallivo {
namespace {

struct NextCase {
  const char* name;
  const char* code;
  const char* next;
  friend void PrintTo(const NextCase& c, std::ostream* out) { *out << c.name; }
};

class NextLetterCodeTest : public ::testing::TestWithParam<NextCase> {};

TEST_P(NextLetterCodeTest, FollowsTheSequence) {
  EXPECT_EQ(NextLetterCode(GetParam().code), GetParam().next);
}

const NextCase NextCases[] = {
    {"NoneYetGivesAAA", "", "AAA"},         {"LastLetterSteps", "AAA", "AAB"},
    {"CarryIntoMiddle", "AAZ", "ABA"},      {"CarryIntoFirst", "AZZ", "BAA"},
    {"CarryInTheMiddleOnly", "BZY", "BZZ"}, {"LastButOne", "ZZY", "ZZZ"},
};

INSTANTIATE_TEST_SUITE_P(Cases, NextLetterCodeTest, ::testing::ValuesIn(NextCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(NextLetterCode, NothingAfterZZZ) {
  EXPECT_THROW(NextLetterCode("ZZZ"), ELetterCodesExhausted);
  try {
    NextLetterCode("ZZZ");
  } catch (const ELetterCodesExhausted& e) {
    EXPECT_STREQ(e.what(), "Plus aucun code de lettrage libre : ZZZ est atteint.");
  }
}

class NotACodeTest : public ::testing::TestWithParam<const char*> {};

// Lower case and other lengths are lettering other programs write; they are
// never taken for a code of the sequence.
TEST_P(NotACodeTest, IsRefused) {
  EXPECT_FALSE(IsLetterCode(GetParam()));
  EXPECT_THROW(NextLetterCode(GetParam()), std::invalid_argument);
  EXPECT_THROW(TLetterCodes{GetParam()}, std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Cases, NotACodeTest,
                         ::testing::Values("aaa", "AA", "AAAA", "A1A", "AA ", " AA", "AÉA", "[AA"));

TEST(HighestLetterCode, IgnoresWhatIsNotACode) {
  EXPECT_EQ(HighestLetterCode({"AAB", "", "zzz", "ZZZZ", "ABA", "AAZ", "9"}), "ABA");
  EXPECT_EQ(HighestLetterCode({"", "a", "AB"}), "");
  EXPECT_EQ(HighestLetterCode({}), "");
}

TEST(LetterCodes, StartAfterTheFloor) {
  TLetterCodes codes("AAZ");
  EXPECT_EQ(codes.Peek(), "ABA");
  EXPECT_EQ(codes.Take(), "ABA");
  EXPECT_EQ(codes.Take(), "ABB");
  EXPECT_TRUE(codes.IsHeld("ABA"));
  EXPECT_FALSE(codes.IsHeld("AAA"));  // below the floor: never handed out here
  EXPECT_EQ(codes.Floor(), "AAZ");
}

// Undo frees the last code, and the next lettering takes it again; freeing one
// in the middle makes it the next one handed out.
TEST(LetterCodes, ReleasedCodeIsTakenAgainFirst) {
  TLetterCodes codes;
  EXPECT_EQ(codes.Take(), "AAA");
  EXPECT_EQ(codes.Take(), "AAB");
  EXPECT_EQ(codes.Take(), "AAC");
  codes.Release("AAC");
  EXPECT_EQ(codes.Take(), "AAC");
  codes.Release("AAA");
  EXPECT_FALSE(codes.IsHeld("AAA"));
  EXPECT_EQ(codes.Take(), "AAA");
  EXPECT_EQ(codes.Take(), "AAD");
}

TEST(LetterCodes, ReleasingWhatIsNotHeldThrows) {
  TLetterCodes codes;
  codes.Take();
  EXPECT_THROW(codes.Release("AAB"), std::invalid_argument);
  EXPECT_THROW(codes.Release("aaa"), std::invalid_argument);
  codes.Release("AAA");
  EXPECT_THROW(codes.Release("AAA"), std::invalid_argument);
}

TEST(LetterCodes, ExhaustedPastZZZ) {
  TLetterCodes codes("ZZY");
  EXPECT_EQ(codes.Take(), "ZZZ");
  EXPECT_THROW(codes.Peek(), ELetterCodesExhausted);
  EXPECT_THROW(codes.Take(), ELetterCodesExhausted);
  codes.Release("ZZZ");
  EXPECT_EQ(codes.Take(), "ZZZ");
  EXPECT_THROW(TLetterCodes("ZZZ").Take(), ELetterCodesExhausted);
}

TEST(LetterCodes, AllCodesFromAAA) {
  TLetterCodes codes;
  std::string last;
  for (int i = 0; i < 26 * 26 * 26; ++i) last = codes.Take();
  EXPECT_EQ(last, "ZZZ");
  EXPECT_THROW(codes.Take(), ELetterCodesExhausted);
}

}  // namespace
}  // namespace tallivo
