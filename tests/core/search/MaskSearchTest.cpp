// SPDX-License-Identifier: GPL-3.0-or-later
// The mask search on its own: which integer width it sums in, at the edges
// of each width, and that every width finds the same exact matches.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "CasePrinting.h"
#include "amounts/AmountText.h"
#include "search/MaskSearch.h"

namespace tallivo {
namespace {

using TWidth = TMaskSearch::TWidth;

const TFormatSettings Settings{u',', u' '};

TAmount Read(std::u16string_view Text) {
  return {StrToAmount(Text, Settings), DecimalFromScanned(ScanNumber(Text, Settings))};
}

struct WidthCase {
  const char* name;
  std::vector<std::u16string> amounts;
  std::u16string target;
  TWidth width;
  std::vector<uint32_t> matches;  // selected bits, increasing
};

void PrintTo(const WidthCase& c, std::ostream* os) {
  static const char* const Widths[] = {"Int64", "Int128", "Big"};
  *os << c.name << ": " << test::QuotedList(c.amounts) << " = " << test::Quoted(c.target) << " in "
      << Widths[static_cast<int>(c.width)] << ", " << c.matches.size() << " matches";
}

class MaskSearchWidth : public ::testing::TestWithParam<WidthCase> {
 protected:
  void SetUp() override {
    saved_ = FormatSettings;
    FormatSettings = Settings;
  }
  void TearDown() override { FormatSettings = saved_; }
  TFormatSettings saved_{};
};

TEST_P(MaskSearchWidth, SumsInTheNarrowestWidthThatHolds) {
  const auto& c = GetParam();
  std::vector<TAmount> amounts;
  for (const auto& a : c.amounts) amounts.push_back(Read(a));
  const TMaskSearch search(amounts, Read(c.target));
  EXPECT_EQ(search.Width(), c.width);

  // Every mask of the list, block by block.
  std::vector<uint32_t> found;
  const uint32_t count = uint32_t{1} << amounts.size();
  for (uint32_t first = 1; first <= count;) {
    const uint32_t last = std::min(count, first | (search.BlockSize() - 1));
    search.FindMatches(first, last, found);
    first = last + 1;
  }
  EXPECT_EQ(found, c.matches);
}

// Halves of 2^63 - 2 and of 2^127 - 2, to sit on each edge.
const std::u16string Half63 = u"4611686018427387903";
const std::u16string Half127 = u"85070591730234615865843651857942052863";

const WidthCase WidthCases[] = {
    {"Cents", {u"10,42", u"-12", u"5,69"}, u"4,11", TWidth::Int64, {7}},
    // The magnitudes, target included, add up to exactly 2^63 - 2 + 1; the
    // target 1 adds one more.
    {"MagnitudesAtInt64Max", {Half63, u"-" + Half63, u"1"}, u"0", TWidth::Int64, {3}},
    {"OnePastInt64Max", {Half63, u"-" + Half63, u"1"}, u"1", TWidth::Int128, {4, 7}},
    {"TwentyDecimalsBesideMillions",
     {u"1234567,12", u"1E-20", u"-1234567,12"},
     u"1E-20",
     TWidth::Int128,
     {2, 7}},
    // The same at 2^127.
    {"MagnitudesAtInt128Max", {Half127, u"-" + Half127, u"1"}, u"0", TWidth::Int128, {3}},
    {"OnePastInt128Max", {Half127, u"-" + Half127, u"1"}, u"1", TWidth::Big, {4, 7}},
    {"SmallestFloat", {u"1,10", u"2,20", u"5", u"1e-45"}, u"3,30", TWidth::Big, {3}},
    {"LargestFloats", {u"3,4E38", u"1", u"-3,4E38"}, u"1", TWidth::Big, {2, 7}},
    {"FortyOneDigits",
     {u"1234567890123456789012345,6789012345678901", u"-1234567890123456789012344,6789012345678901",
      u"2"},
     u"3",
     TWidth::Big,
     {7}},
    // Exponents near the reading limit, written with many zeros as well: only
    // the spread of the scales counts.
    {"FarExponentsAlone",
     {u"1E-500", u"0,000000001E-499", u"-1E-500"},
     u"1E-508",
     TWidth::Int64,
     {2, 7}},
    {"FarExponentBesideOne", {u"1E-500", u"1", u"-1E-500"}, u"1", TWidth::Big, {2, 7}},
};

INSTANTIATE_TEST_SUITE_P(Cases, MaskSearchWidth, ::testing::ValuesIn(WidthCases),
                         [](const auto& row) { return std::string(row.param.name); });

// More than LowBits amounts put the match in the high part, in every width.
TEST(MaskSearchTest, HighPartsMatchInEveryWidth) {
  for (const std::u16string tiny : {u"0", u"1E-20", u"1E-45"}) {
    std::vector<TAmount> amounts(14, Read(u"1000"));
    amounts[3] = Read(u"0,25");
    amounts[12] = Read(u"0,75");
    amounts[13] = Read(tiny);
    const TMaskSearch search(amounts, Read(u"1"));
    std::vector<uint32_t> found;
    const uint32_t block = (uint32_t{1} << 12) | (uint32_t{1} << 3);
    search.FindMatches(block & ~(search.BlockSize() - 1), block | (search.BlockSize() - 1), found);
    EXPECT_EQ(found, std::vector<uint32_t>{block}) << ToUtf8(tiny);
  }
}

// No value, no match: an infinity selected spoils the mask, and a target
// without value is never reached.
TEST(MaskSearchTest, AmountsAndTargetWithoutValueMatchNothing) {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<TAmount> amounts = {Read(u"1"), TAmount{inf, std::nullopt}, Read(u"2")};
  std::vector<uint32_t> found;
  TMaskSearch(amounts, Read(u"3")).FindMatches(1, 8, found);
  EXPECT_EQ(found, std::vector<uint32_t>{5});
  found.clear();
  TMaskSearch(amounts, TAmount{inf, std::nullopt}).FindMatches(1, 8, found);
  EXPECT_TRUE(found.empty());
}

}  // namespace
}  // namespace tallivo
