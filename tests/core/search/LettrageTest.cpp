// SPDX-License-Identifier: GPL-3.0-or-later
// The matching engine: what a run finds, the notices, the notifications, and
// how it reacts to what a progress handler does.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "CasePrinting.h"
#include "amounts/AmountText.h"
#include "search/Class_Lettrage.h"

namespace tallivo {
namespace {

using Lines = std::vector<std::u16string>;

std::string Show(const Lines& lines) {
  std::string out;
  for (const auto& l : lines) out += "\n  [" + ToUtf8(l) + "]";
  return out;
}

// Pins the process-wide settings to a decimal comma and a blank as group
// separator, and records every notification.
class LettrageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = FormatSettings;
    FormatSettings = {u',', u' '};
    engine_.SetOnChange([this](TLettrage& sender, int32_t position) {
      EXPECT_EQ(&sender, &engine_);
      positions_.push_back(position);
      runningAt_.push_back(sender.IsRunning());
      if (onNotify_) onNotify_(position);
    });
  }
  void TearDown() override { FormatSettings = saved_; }

  void Fill(const std::vector<std::u16string>& amounts, std::u16string_view target) {
    engine_.SetTarget(target);
    engine_.Clear();
    for (const auto& a : amounts) ASSERT_GE(engine_.Add(a), 0) << ToUtf8(a);
  }

  Lines Run(const std::vector<std::u16string>& amounts, std::u16string_view target) {
    Fill(amounts, target);
    engine_.Start();
    return engine_.Resultat();
  }

  // Every result line against its positions: a match line is exactly the
  // texts of the amounts at those positions; any other line is a notice.
  void ExpectLinesMatchPositions(const std::vector<std::u16string>& amounts) {
    const Lines& lines = engine_.Resultat();
    int32_t matches = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      const auto positions = engine_.MatchPositions(i);
      if (!positions) {
        EXPECT_TRUE(lines[i].starts_with(u"Attention - ") ||
                    lines[i].starts_with(u"Information - "))
            << "line " << i << ": " << ToUtf8(lines[i]);
        continue;
      }
      ++matches;
      ASSERT_FALSE(positions->empty()) << "no run writes the empty combination";
      EXPECT_TRUE(std::is_sorted(positions->begin(), positions->end()));
      std::u16string rebuilt;
      for (int p : *positions) {
        ASSERT_LT(static_cast<size_t>(p), amounts.size());
        if (!rebuilt.empty()) rebuilt += u" + ";
        rebuilt += FloatToStrF(StrToAmount(amounts[static_cast<size_t>(p)], FormatSettings),
                               ffNumber, 8, 2, FormatSettings);
      }
      rebuilt += u" = " + FloatToStrF(engine_.Target(), ffNumber, 8, 2, FormatSettings);
      EXPECT_EQ(lines[i], rebuilt) << "line " << i;
    }
    EXPECT_EQ(matches, engine_.Soluce());
    EXPECT_THROW(engine_.MatchPositions(lines.size()), std::out_of_range);
  }

  TFormatSettings saved_{};
  TLettrage engine_;
  std::vector<int32_t> positions_;
  std::vector<bool> runningAt_;
  std::function<void(int32_t)> onNotify_;
};

const std::vector<std::u16string> Example = {
    u"10,42", u"175,23", u"-12",   u"69,61", u"117,85", u"5,69",   u"46", u"20",    u"47,07",
    u"72,6",  u"32,99",  u"32,64", u"15,88", u"63,56",  u"115,44", u"25", u"17,78", u"2,75"};
const Lines ExampleLines = {
    u"10,42 + -12,00 + 5,69 + 46,00 + 20,00 + 32,99 + 25,00 + 17,78 = 145,88",
    u"69,61 + 32,64 + 15,88 + 25,00 + 2,75 = 145,88"};

// The whole contract of one complete run on the built-in example: counts,
// every notification in order, and the two lines in mask order.
TEST_F(LettrageTest, ExampleFindsItsTwoCombinationsWithEveryNotification) {
  EXPECT_EQ(Run(Example, u"145,88"), ExampleLines) << Show(engine_.Resultat());
  EXPECT_EQ(engine_.Conbination(), 262144);
  EXPECT_EQ(engine_.Soluce(), 2);
  EXPECT_FALSE(engine_.IsRunning());

  std::vector<int32_t> expected;
  for (int32_t p = 1000; p <= 262000; p += 1000) expected.push_back(p);
  expected.push_back(262144);
  EXPECT_EQ(positions_, expected);
  // Only the final notification finds the engine stopped.
  EXPECT_EQ(std::count(runningAt_.begin(), runningAt_.end(), false), 1);
  EXPECT_FALSE(runningAt_.back());
  EXPECT_GT(engine_.TimeStart(), 40000.0);
}

// The example entered as 32-bit floats (as the window's example loader holds
// them) finds the same two lines: the shortest decimal of each float is its
// two-decimal text.
TEST_F(LettrageTest, ExampleFromFloatsMatchesTheSame) {
  engine_.SetTarget(145.88f);
  for (float a : {10.42f, 175.23f, -12.0f, 69.61f, 117.85f, 5.69f, 46.0f, 20.0f, 47.07f, 72.6f,
                  32.99f, 32.64f, 15.88f, 63.56f, 115.44f, 25.0f, 17.78f, 2.75f})
    engine_.Add(a);
  engine_.Start();
  EXPECT_EQ(engine_.Resultat(), ExampleLines) << Show(engine_.Resultat());
}

using Positions = std::optional<std::vector<int>>;

std::vector<Positions> AllPositions(const TLettrage& engine) {
  std::vector<Positions> all;
  for (size_t i = 0; i < engine.Resultat().size(); ++i) all.push_back(engine.MatchPositions(i));
  return all;
}

// The positions of each line in the example; its text stays as it was.
TEST_F(LettrageTest, ExampleLinesGiveTheirPositions) {
  EXPECT_EQ(Run(Example, u"145,88"), ExampleLines);
  EXPECT_EQ(AllPositions(engine_),
            (std::vector<Positions>{std::vector<int>{0, 2, 5, 6, 7, 10, 15, 16},
                                    std::vector<int>{3, 11, 12, 15, 17}}));
}

struct NoticeCase {
  const char* name;
  std::vector<std::u16string> amounts;
  std::u16string target;
  std::vector<Positions> positions;
};

void PrintTo(const NoticeCase& c, std::ostream* os) {
  *os << c.name << ": " << test::QuotedList(c.amounts) << " = " << test::Quoted(c.target) << " -> "
      << c.positions.size() << " lines";
}

class LettrageNoticePositions : public LettrageTest,
                                public ::testing::WithParamInterface<NoticeCase> {};

// Notices have no positions, wherever they stand among the matches.
TEST_P(LettrageNoticePositions, NoticesHaveNone) {
  Run(GetParam().amounts, GetParam().target);
  EXPECT_EQ(AllPositions(engine_), GetParam().positions) << Show(engine_.Resultat());
}

const NoticeCase NoticeCases[] = {
    {"ZeroTargetBeforeItsMatch", {u"5", u"-5", u"3"}, u"0", {std::nullopt, std::vector<int>{0, 1}}},
    {"ZeroTargetAlone", {u"5", u"6", u"7"}, u"0", {std::nullopt}},
    {"NoSolution", {u"1", u"2", u"4"}, u"8", {std::nullopt}},
    {"EmptyList", {}, u"1", {std::nullopt}},
    {"TooMany", std::vector<std::u16string>(21, u"1"), u"1", {std::nullopt}},
};

INSTANTIATE_TEST_SUITE_P(Cases, LettrageNoticePositions, ::testing::ValuesIn(NoticeCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct SearchCase {
  const char* name;
  std::vector<std::u16string> amounts;
  std::u16string target;
  Lines lines;
  int32_t soluce;
};

void PrintTo(const SearchCase& c, std::ostream* os) {
  *os << c.name << ": " << test::QuotedList(c.amounts) << " = " << test::Quoted(c.target) << " -> "
      << c.lines.size() << " lines, " << c.soluce << " solutions";
}

class LettrageSearch : public LettrageTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(LettrageSearch, FindsExactlyTheseLines) {
  const auto& c = GetParam();
  EXPECT_EQ(Run(c.amounts, c.target), c.lines) << Show(engine_.Resultat());
  EXPECT_EQ(engine_.Soluce(), c.soluce);
  ASSERT_FALSE(positions_.empty());
  EXPECT_EQ(positions_.back(), engine_.Conbination());
  ExpectLinesMatchPositions(c.amounts);
}

const SearchCase SearchCases[] = {
    // 1.1f + 2.2f != 3.3f in 32 bits; the decimal sum is what counts.
    {"DecimalSumNotFloatSum", {u"1,10", u"2,20", u"5"}, u"3,30", {u"1,10 + 2,20 = 3,30"}, 1},
    {"TenthsAlsoMatch", {u"0,10", u"0,20", u"5"}, u"0,30", {u"0,10 + 0,20 = 0,30"}, 1},
    // A 24-bit significand would swallow the cents.
    {"CentsNotSwallowedByLargeAmount",
     {u"1000000", u"0,03", u"7"},
     u"1000000",
     {u"1 000 000,00 = 1 000 000,00"},
     1},
    // Equal amounts at different places are different combinations, kept in mask order.
    {"EqualAmountsAreDistinct",
     {u"5", u"5", u"10"},
     u"10",
     {u"5,00 + 5,00 = 10,00", u"10,00 = 10,00"},
     2},
    {"IdenticalLinesAreKept", {u"5", u"5", u"3"}, u"5", {u"5,00 = 5,00", u"5,00 = 5,00"}, 2},
    // The empty combination sums to zero but names nothing: never a line.
    {"ZeroTargetSkipsEmptyCombination",
     {u"5", u"-5", u"3"},
     u"0",
     {u"Attention - Le montant a rechercher est zéro! ", u"5,00 + -5,00 = 0,00"},
     1},
    {"ZeroTargetWithoutMatchKeepsOnlyItsNotice",
     {u"5", u"6", u"7"},
     u"0",
     {u"Attention - Le montant a rechercher est zéro! "},
     0},
    {"NoMatch", {u"1", u"2", u"4"}, u"8", {u"Information - Pas de solution"}, 0},
    // Texts written differently but worth the same decimal.
    {"ExponentAndTrailingZeros",
     {u"1,5E1", u"0,500", u"+4"},
     u"15,5",
     {u"15,00 + 0,50 = 15,50"},
     1},
    // Text "0,001" shows as 0,00 but still counts its tenth of a cent.
    {"SubCentAmountsCountExactly",
     {u"0,001", u"0,009", u"0,01"},
     u"0,01",
     {u"0,00 + 0,01 = 0,01", u"0,01 = 0,01"},
     2},
    // The values below have no int64 form at their common scale: the sums
    // widen instead of losing the cents.
    {"SmallestFloatDoesNotHideTheMatch",
     {u"1,10", u"2,20", u"5", u"1e-45"},
     u"3,30",
     {u"1,10 + 2,20 = 3,30"},
     1},
    // In 32 bits 3.4E38 + 1 is 3.4E38: the pair of opposites would lose the 1.
    {"OppositeLargestValuesKeepTheOne",
     {u"3,4E38", u"1", u"-3,4E38"},
     u"1",
     {u"1,00 = 1,00", u"3,4E38 + 1,00 + -3,4E38 = 1,00"},
     2},
    // Twenty-five digits: both round to one float, yet differ by exactly 1.
    {"TwentyFiveDigitsDifferByOne",
     {u"1234567890123456789012345", u"-1234567890123456789012344", u"7"},
     u"1",
     {u"1,2345679E24 + -1,2345679E24 = 1,00"},
     1},
    {"TwentyFiveDecimalsAddUpToOne",
     {u"0,1234567890123456789012345", u"0,8765432109876543210987655", u"0,9"},
     u"1",
     {u"0,12 + 0,88 = 1,00"},
     1},
    {"TwentyFiveDecimalsOneUnitShort",
     {u"0,1234567890123456789012345", u"0,8765432109876543210987654", u"0,9"},
     u"1",
     {u"Information - Pas de solution"},
     0},
    // 1E-50 is not zero; with its opposite it cancels out.
    {"TinyValueIsNotZero",
     {u"1E-50", u"1,10", u"2,20", u"-1E-50"},
     u"3,30",
     {u"1,10 + 2,20 = 3,30", u"0,00 + 1,10 + 2,20 + 0,00 = 3,30"},
     2},
    // A target that is zero in 32 bits keeps its notice, but only its exact
    // value matches.
    {"TinyTargetShowsTheZeroNoticeYetMatchesExactly",
     {u"1E-50", u"5", u"-5", u"0"},
     u"1E-50",
     {u"Attention - Le montant a rechercher est zéro! ", u"0,00 = 0,00",
      u"0,00 + 5,00 + -5,00 = 0,00", u"0,00 + 0,00 = 0,00", u"0,00 + 5,00 + -5,00 + 0,00 = 0,00"},
     4},
    // 27 digits at the common scale: past int64, within 128 bits.
    {"TwentyDecimalsBesideMillions",
     {u"1234567,12", u"0,00000000000000000001", u"-1234567,12"},
     u"0,00000000000000000001",
     {u"0,00 = 0,00", u"1 234 567,10 + 0,00 + -1 234 567,10 = 0,00"},
     2},
};

INSTANTIATE_TEST_SUITE_P(Cases, LettrageSearch, ::testing::ValuesIn(SearchCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Random lists of whole cents, mixed signs and duplicates, checked against a
// naive enumeration in integer cents.
TEST_F(LettrageTest, ExactSearchAgreesWithNaiveCentEnumeration) {
  std::mt19937 rng(2024);
  for (int round = 0; round < 60; ++round) {
    const int n = 3 + round % 11;
    std::uniform_int_distribution<int> pick(-2000, 2000);
    std::vector<int> cents;
    std::vector<std::u16string> texts;
    for (int j = 0; j < n; ++j) {
      cents.push_back(j > 0 && pick(rng) % 4 == 0 ? cents[static_cast<size_t>(j) - 1] : pick(rng));
      texts.push_back(FloatToStrF(static_cast<float>(cents.back()) / 100.0f, ffNumber, 8, 2,
                                  TFormatSettings{u',', 0}));
    }
    int targetCents = 0;
    for (int j = 0; j < n; j += 2) targetCents += cents[static_cast<size_t>(j)];
    const std::u16string target = FloatToStrF(static_cast<float>(targetCents) / 100.0f, ffNumber, 8,
                                              2, TFormatSettings{u',', 0});
    Lines expected;
    if (targetCents == 0) expected.push_back(u"Attention - Le montant a rechercher est zéro! ");
    for (int mask = 1; mask < (1 << n); ++mask) {
      int sum = 0;
      std::u16string line;
      for (int j = 0; j < n; ++j) {
        if (!(mask & (1 << j))) continue;
        sum += cents[static_cast<size_t>(j)];
        line += (line.empty() ? u"" : u" + ") +
                FloatToStrF(static_cast<float>(cents[static_cast<size_t>(j)]) / 100.0f, ffNumber, 8,
                            2, FormatSettings);
      }
      if (sum == targetCents)
        expected.push_back(
            line + u" = " +
            FloatToStrF(static_cast<float>(targetCents) / 100.0f, ffNumber, 8, 2, FormatSettings));
    }
    EXPECT_EQ(Run(texts, target), expected) << "round " << round << Show(engine_.Resultat());
  }
}

// In a 16-amount list the cents beside a million must count, whether or not
// an amount of the list (here 1e-45) needs wider sums than int64.
class LettrageMillionAndCents : public LettrageTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LettrageMillionAndCents, SameLinesWithOrWithoutTinyAmount) {
  std::vector<std::u16string> amounts = {u"0,01", u"0,02", u"0,03", u"1000000", u"-0,03"};
  for (int j = 0; j < 11; ++j) amounts.push_back(IntToStr(101 + 10 * j));
  if (GetParam()) amounts.push_back(u"1e-45");
  const Lines lines = Run(amounts, u"1000000");
  EXPECT_EQ(lines, (Lines{u"1 000 000,00 = 1 000 000,00",
                          u"0,01 + 0,02 + 1 000 000,00 + -0,03 = 1 000 000,00",
                          u"0,03 + 1 000 000,00 + -0,03 = 1 000 000,00"}))
      << Show(lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, LettrageMillionAndCents, ::testing::Bool(),
                         [](const auto& row) { return row.param ? "With1e45" : "Without"; });

// An infinity or a NaN handed over as a float has no value: it matches
// nothing, and neither does such a target.
TEST_F(LettrageTest, NonFiniteFloatsMatchNothing) {
  engine_.SetTarget(3.0f);
  for (float a :
       {std::numeric_limits<float>::infinity(), 1.0f, std::numeric_limits<float>::quiet_NaN(), 2.0f,
        -std::numeric_limits<float>::infinity()})
    engine_.Add(a);
  engine_.Start();
  EXPECT_EQ(engine_.Resultat(), Lines{u"1,00 + 2,00 = 3,00"}) << Show(engine_.Resultat());

  engine_.SetTarget(std::numeric_limits<float>::infinity());
  engine_.Start();
  EXPECT_EQ(engine_.Resultat(), Lines{u"Information - Pas de solution"});
}

struct EarlyCase {
  const char* name;
  int count;
  std::u16string notice;
};

void PrintTo(const EarlyCase& c, std::ostream* os) {
  *os << c.name << ": " << c.count << " amounts -> " << test::Quoted(c.notice);
}

class LettrageEarlyReturn : public LettrageTest, public ::testing::WithParamInterface<EarlyCase> {};

// An early return still ends the run: stopped, one final notification at 0.
TEST_P(LettrageEarlyReturn, EndsWithNoticeAndFinalNotification) {
  std::vector<std::u16string> amounts(static_cast<size_t>(GetParam().count), u"1");
  Run(amounts, u"3");
  EXPECT_EQ(engine_.Resultat(), Lines{GetParam().notice});
  EXPECT_FALSE(engine_.IsRunning());
  EXPECT_EQ(positions_, std::vector<int32_t>{0});
  EXPECT_EQ(engine_.Soluce(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LettrageEarlyReturn,
    ::testing::Values(EarlyCase{"TwentyOne", 21,
                                u"Attention - la recherche est limitée à 20 montants"},
                      EarlyCase{"Empty", 0, u"Attention - la liste des montants est vide"}),
    [](const auto& row) { return std::string(row.param.name); });

// Twenty amounts is still a full search: 2^20 masks, ends at 1048576.
TEST_F(LettrageTest, TwentyAmountsRunsEveryMask) {
  std::vector<std::u16string> amounts;
  for (int j = 0; j < 20; ++j) amounts.push_back(IntToStr(1 << j));
  Run(amounts, u"1048575");
  EXPECT_EQ(engine_.Conbination(), 1048576);
  EXPECT_EQ(engine_.Soluce(), 1);  // only every amount together
  EXPECT_EQ(positions_.size(), 1049u);
  EXPECT_EQ(positions_.back(), 1048576);
}

// Abort from a notification: no later mask is tried, no final notification.
TEST_F(LettrageTest, AbortAtThreeThousandStopsRightThere) {
  // Masks 3 and 3072 (amounts 0,1 and 10,11) both match; 3072 lies beyond 3000.
  std::vector<std::u16string> amounts(12, u"7");
  amounts[0] = u"1";
  amounts[1] = u"2";
  amounts[10] = u"1,5";
  amounts[11] = u"1,5";
  onNotify_ = [this](int32_t position) {
    if (position == 3000) engine_.Abort();
  };
  Run(amounts, u"3");
  EXPECT_EQ(positions_, (std::vector<int32_t>{1000, 2000, 3000}));
  EXPECT_EQ(engine_.Resultat(), Lines{u"1,00 + 2,00 = 3,00"});
  EXPECT_EQ(AllPositions(engine_), std::vector<Positions>{std::vector<int>({0, 1})});
  EXPECT_FALSE(engine_.IsRunning());
  EXPECT_GE(engine_.TimeFinish(), engine_.TimeStart());
  EXPECT_GT(engine_.TimeFinish(), 0.0);
}

// Without a handler there is no stop check: a run always completes.
TEST_F(LettrageTest, WithoutHandlerRunCompletes) {
  engine_.SetOnChange(nullptr);
  Run(Example, u"145,88");
  EXPECT_EQ(engine_.Soluce(), 2);
  EXPECT_FALSE(engine_.IsRunning());
}

// Changes made from a notification apply from the next mask: the target and
// the amounts are taken anew, the number of masks is not.
TEST_F(LettrageTest, ChangesFromNotificationApplyFromNextMask) {
  // Masks 1..2048 of 11 amounts of 1; the target changes at 1000.
  std::vector<std::u16string> amounts(11, u"1");
  onNotify_ = [this](int32_t position) {
    if (position == 1000) engine_.SetTarget(u"11");
  };
  Run(amounts, u"1");
  // Before 1000: the eleven single amounts. After: all eleven together (mask 2047).
  ASSERT_EQ(engine_.Soluce(), 11) << Show(engine_.Resultat());
  EXPECT_EQ(engine_.Resultat().back(),
            u"1,00 + 1,00 + 1,00 + 1,00 + 1,00 + 1,00 + 1,00 + 1,00 + 1,00 + 1,00 + 1,00 = 11,00");
  EXPECT_EQ(engine_.Resultat()[9], u"1,00 = 1,00") << "mask 512 was tested against the old target";
}

TEST_F(LettrageTest, AmountsChangedFromNotificationApplyFromNextMask) {
  std::vector<std::u16string> amounts(11, u"2");
  onNotify_ = [this](int32_t position) {
    if (position != 1000) return;
    engine_.Clear();
    for (int j = 0; j < 11; ++j) engine_.Add(u"1");
  };
  Run(amounts, u"1");
  // Masks 1 to 999 see only amounts of 2; from 1000 on the amounts are 1:
  // single bits at 1024 only.
  EXPECT_EQ(engine_.Resultat(), Lines{u"1,00 = 1,00"});
  EXPECT_EQ(AllPositions(engine_), std::vector<Positions>{std::vector<int>{10}});
  EXPECT_EQ(positions_.back(), 2048) << "the number of masks was read once";
}

// A Start from a notification runs a whole second search inside the first,
// which then ends at its next stop check without a final notification.
TEST_F(LettrageTest, StartFromNotificationRunsNestedSearch) {
  std::vector<std::u16string> amounts(11, u"1");
  bool nested = false;
  onNotify_ = [&](int32_t position) {
    if (position == 1000 && !nested) {
      nested = true;
      engine_.Start();
    }
  };
  Run(amounts, u"11");
  // The outer 1000, the inner 1000 and 2000, the inner final 2048; nothing after.
  EXPECT_EQ(positions_, (std::vector<int32_t>{1000, 1000, 2000, 2048}));
  EXPECT_EQ(engine_.Soluce(), 1);
  std::vector<int> all(11);
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(AllPositions(engine_), std::vector<Positions>{all}) << "the inner run's lines only";
  EXPECT_FALSE(engine_.IsRunning());
}

TEST_F(LettrageTest, AddRefusesTextThatIsNotAnAmount) {
  engine_.Add(u"1");
  for (std::u16string bad : {u"abc", u"12.5", u"1E39", u"", u"1 234,56"}) {
    EXPECT_EQ(engine_.Add(bad), -1) << ToUtf8(bad);
    EXPECT_EQ(engine_.Conbination(), 2);
  }
  EXPECT_EQ(engine_.Add(u" 2,5 "), 1);
  EXPECT_EQ(engine_.Conbination(), 4);
}

TEST_F(LettrageTest, ConbinationFollowsAddAndTargetChanges) {
  engine_.Add(1.0f);
  engine_.Add(2.0f);
  engine_.Add(3.0f);
  EXPECT_EQ(engine_.Conbination(), 8);
  engine_.Clear();
  EXPECT_EQ(engine_.Conbination(), 8) << "Clear leaves the count alone";
  engine_.SetTarget(0.0f);
  EXPECT_EQ(engine_.Conbination(), 8) << "an equal target changes nothing";
  engine_.SetTarget(u"-0");
  EXPECT_EQ(engine_.Conbination(), 8) << "minus zero equals zero";
  engine_.SetTarget(4.0f);
  EXPECT_EQ(engine_.Conbination(), 1) << "a new target recounts the current list";
  for (int j = 0; j < 31; ++j) engine_.Add(1.0f);
  EXPECT_EQ(engine_.Conbination(), 2147483647) << "31 amounts saturate";
}

// An equal 32-bit target still replaces the exact decimal: 3,3 and
// 3,30000001 share a float but not a value.
TEST_F(LettrageTest, EqualFloatTargetStillTakesTheNewDecimal) {
  Fill({u"1,10", u"2,20", u"5"}, u"3,30");
  engine_.SetTarget(u"3,30000001");
  ASSERT_EQ(engine_.Target(), 3.3f);
  engine_.Start();
  EXPECT_EQ(engine_.Resultat(), Lines{u"Information - Pas de solution"});
}

TEST_F(LettrageTest, BadTargetTextThrowsAndChangesNothing) {
  Fill({u"1,10", u"2,20", u"5"}, u"3,30");
  EXPECT_THROW(engine_.SetTarget(u"3.30"), EConvertError);
  EXPECT_THROW(engine_.SetTarget(u"1E39"), EOverflow);
  EXPECT_EQ(engine_.Target(), 3.3f);
  engine_.Start();
  EXPECT_EQ(engine_.Resultat(), Lines{u"1,10 + 2,20 = 3,30"});
}

// Every non-empty combination of twenty zeros matches: the run completes with
// 2^20 - 1 lines after its notice.
TEST_F(LettrageTest, TwentyZerosWithZeroTargetListsEveryCombination) {
  Run(std::vector<std::u16string>(20, u"0"), u"0");
  EXPECT_EQ(engine_.Soluce(), 1048575);
  ASSERT_EQ(engine_.Resultat().size(), 1048576u);
  EXPECT_EQ(engine_.Resultat()[1], u"0,00 = 0,00");
  // The empty combination (the last mask) writes no line: the last one
  // takes every amount.
  EXPECT_EQ(engine_.MatchPositions(0), std::nullopt);
  EXPECT_EQ(engine_.MatchPositions(1), std::vector<int>{0});
  EXPECT_EQ(engine_.MatchPositions(3), (std::vector<int>{0, 1}));
  std::vector<int> all(20);
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(engine_.MatchPositions(1048575), all);
  EXPECT_THROW(engine_.MatchPositions(1048576), std::out_of_range);
}

}  // namespace
}  // namespace tallivo
