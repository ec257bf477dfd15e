// SPDX-License-Identifier: GPL-3.0-or-later
// The codes an automatic lettering hands out to one account: after its
// highest, then, past ZZZ, only codes the file holds nowhere, and never one
// handed out already.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger/FecFile.h"
#include "lettering/FreshCodes.h"

namespace {

using namespace tallivo;

std::size_t IndexOf(const std::string& Code) {
  return static_cast<std::size_t>((Code[0] - 'A') * 676 + (Code[1] - 'A') * 26 + (Code[2] - 'A'));
}

struct TFreshCase {
  const char* Name;
  std::string Highest;
  std::vector<std::string> Free;   // the codes the file does not hold; all others it does
  std::vector<std::string> Given;  // every code handed out, in order, until none is left
};

class FreshCodes : public ::testing::TestWithParam<TFreshCase> {};

TEST_P(FreshCodes, HandedOutInOrderThenNone) {
  const TFreshCase& c = GetParam();
  TCodeSet held(17576, true);
  for (const auto& code : c.Free) held[IndexOf(code)] = false;
  int asked = 0;
  TFreshCodes codes(c.Highest, [&]() -> const TCodeSet& {
    ++asked;
    return held;
  });
  std::vector<std::string> given;
  while (const auto code = codes.Next()) given.push_back(*code);
  EXPECT_EQ(given, c.Given);
  EXPECT_EQ(asked, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FreshCodes,
    ::testing::ValuesIn(std::vector<TFreshCase>{
        // ZZY and ZZZ are free in the file but handed out first: never twice.
        {"after_zzx_then_below", "ZZX", {"ABC", "ZZY", "ZZZ", "BAA"}, {"ZZY", "ZZZ", "ABC", "BAA"}},
        // A lower-case highest counts as its capitals.
        {"lower_case_highest", "zzy", {"AAA"}, {"ZZZ", "AAA"}},
        {"nothing_free_below", "ZZZ", {}, {}},
    }),
    [](const auto& P) { return std::string(P.param.Name); });

// The codes the file holds, ignoring case and blanks; other texts ignored.
TEST(CodesInFile, IgnoresCase) {
  const std::string header =
      "JournalCode\tJournalLib\tEcritureNum\tEcritureDate\tCompteNum\tCompteLib\tCompAuxNum\t"
      "CompAuxLib\tPieceRef\tPieceDate\tEcritureLib\tDebit\tCredit\tEcritureLet\tDateLet\t"
      "ValidDate\tMontantdevise\tIdevise\n";
  std::string fec = header;
  for (const char* let : {"aab", " ABD ", "Zz", "AAAA", "a1b", "xyZ"})
    fec += std::string("VE\tV\t1\t20260105\t411000\tC\t\t\tF\t\tL\t1,00\t0,00\t") + let +
           "\t20260106\t\t\t\n";
  const TCodeSet held = CodesInFile(TFecFile::Parse(fec));
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < held.size(); ++i)
    if (held[i]) found.push_back(i);
  EXPECT_EQ(found, (std::vector<std::size_t>{IndexOf("AAB"), IndexOf("ABD"), IndexOf("XYZ")}));
}

}  // namespace
