// SPDX-License-Identifier: GPL-3.0-or-later
// The long-list search's result as tallivo-cli writes it, text and JSON.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/LongSearch.h"
#include "search/LongSearchReport.h"

namespace tallivo {
namespace {

// Runs small lists through the whole search and compares what the three writers make of the
// result, character for character. Each row of the table gives the inputs and the expected text,
// JSON and notes; the parameterized test searches once and hands that one result to all three
// writers. A change to spacing, wording or key order therefore fails here even when the search
// itself is right.
struct TReportCase {
  const char* Name;
  std::vector<std::string> Amounts;
  std::string Target;
  // Caps the matches listed, not the count: three amounts of 1 with target 2 and a limit of 2 list
  // [1,2] and [1,3] but still count 3.
  size_t Limit;
  // Shows in the output only when nothing matches exactly: the first case sets it, finds 10, and
  // expects no nearest part.
  bool Nearest;
  std::string Text;  // decimal comma, narrow no-break space between groups
  // Matches are positions counted from 1, counts are quoted strings, and the final newline belongs
  // to the text.
  std::string Json;
  // Empty unless the listing was cut; the text itself says nothing of the cut.
  std::vector<std::string> Notes;
};

class LongSearchReportTable : public ::testing::TestWithParam<TReportCase> {};

TEST_P(LongSearchReportTable, WritesTextAndJson) {
  const TReportCase& c = GetParam();
  TLongSearchOptions options;
  options.Limit = c.Limit;
  options.Nearest = c.Nearest;
  const TLongSearchResult result = TLongSearch(c.Amounts, c.Target, options).Run();
  EXPECT_EQ(LongSearchText(c.Amounts, result, TFormatSettings{u',', u'\u202F'}), c.Text);
  // The amounts and target are passed again because the JSON repeats them as typed ("1234.5"),
  // while the text pads to two decimals (1234,50).
  EXPECT_EQ(LongSearchJson(c.Amounts, c.Target, result), c.Json);
  EXPECT_EQ(LongSearchNotes(result), c.Notes);
}

// In the case with target -1, the empty combination's 0 would be nearer than 5, yet 5 is expected:
// a sum needs at least one amount.
const TReportCase ReportCases[] = {
    {"matches_in_size_order",
     {"5", "5", "10", "1234.5"},
     "10",
     1000,
     true,
     "10,00 = 10,00\n5,00 + 5,00 = 10,00\n2 combinaison(s)\n",
     R"({"amounts":["5","5","10","1234.5"],"target":"10","count":"2","matches":[[3],[1,2]],)"
     R"("order":"size","truncated":false})"
     "\n",
     {}},
    {"grouping_and_exact_decimals",
     {"1234.5", "0.125", "-1000"},
     "234.625",
     1000,
     false,
     "1\u202F234,50 + 0,125 + -1\u202F000,00 = 234,625\n1 combinaison(s)\n",
     R"({"amounts":["1234.5","0.125","-1000"],"target":"234.625","count":"1","matches":[[1,2,3]],)"
     R"("order":"size","truncated":false})"
     "\n",
     {}},
    {"cut_at_the_limit",
     {"1", "1", "1"},
     "2",
     2,
     false,
     "1,00 + 1,00 = 2,00\n1,00 + 1,00 = 2,00\n3 combinaison(s)\n",
     R"({"amounts":["1","1","1"],"target":"2","count":"3","matches":[[1,2],[1,3]],)"
     R"("order":"size","truncated":true})"
     "\n",
     {"Seules les 2 premières des 3 combinaisons de 2.00 sont listées."}},
    {"nearest_on_both_sides",
     {"10", "20", "35"},
     "30.50",
     1000,
     true,
     "0 combinaison(s)\n"
     "Plus proche en dessous : 30,00 (écart -0,50)\n10,00 + 20,00 = 30,00\n1 combinaison(s)\n"
     "Plus proche au-dessus : 35,00 (écart +4,50)\n35,00 = 35,00\n1 combinaison(s)\n",
     R"({"amounts":["10","20","35"],"target":"30.50","count":"0","matches":[],"order":"size",)"
     R"("truncated":false,"nearest":{"below":{"sum":"30.00","count":"1","matches":[[1,2]]},)"
     R"("above":{"sum":"35.00","count":"1","matches":[[3]]}}})"
     "\n",
     {}},
    {"nothing_below",
     {"5"},
     "-1",
     1000,
     true,
     "0 combinaison(s)\nPlus proche en dessous : aucune somme\n"
     "Plus proche au-dessus : 5,00 (écart +6,00)\n5,00 = 5,00\n1 combinaison(s)\n",
     R"({"amounts":["5"],"target":"-1","count":"0","matches":[],"order":"size","truncated":false,)"
     R"("nearest":{"below":null,"above":{"sum":"5.00","count":"1","matches":[[1]]}}})"
     "\n",
     {}},
    // Without --nearest there is no "nearest" member, even with no match.
    {"no_match_without_nearest",
     {"5"},
     "3",
     1000,
     false,
     "0 combinaison(s)\n",
     R"({"amounts":["5"],"target":"3","count":"0","matches":[],"order":"size","truncated":false})"
     "\n",
     {}},
};

// The names become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Results, LongSearchReportTable, ::testing::ValuesIn(ReportCases),
                         [](const auto& p) { return std::string(p.param.Name); });

}  // namespace
}  // namespace tallivo
