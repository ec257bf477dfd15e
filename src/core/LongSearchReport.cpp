/*
 * Turns a search result into French text, JSON or a list of notes. The text and JSON writers
 * stream straight to Out, and the two string versions run them on a string stream. Both formats
 * start with the exact matches and add the two nearest sides when these were searched. The helpers
 * hold no state, so the output depends on the arguments alone.
 */
#include "LongSearchReport.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "ExactAmountText.h"
#include "TextEncoding.h"

namespace tallivo {

namespace {

void WriteMatches(std::ostream& Out, const std::vector<std::string>& Amounts,
                  const TSumMatches& Matches, const TFormatSettings& Settings) {
  for (const auto& m : Matches.Matches)
    Out << ToUtf8(MatchLine(Amounts, m, Matches.Sum, Settings)) << '\n';
  // This is the full count, which can exceed the number of lines above when the listing was cut at
  // its limit.
  Out << Matches.Count.str() << " combinaison(s)\n";
}

void WriteSide(std::ostream& Out, const char* Title, const char* Sign,
               const std::vector<std::string>& Amounts, const std::optional<TSumMatches>& Side,
               const TFormatSettings& Settings) {
  Out << Title;
  if (!Side) {
    Out << "aucune somme\n";
    return;
  }
  // The difference is sum minus target, so it is negative for a sum below. Its minus is dropped
  // because Sign is printed in front: "-0.50" is formatted as "0.50" after "-".
  std::string_view gap = Side->Difference;
  if (!gap.empty() && gap.front() == '-') gap.remove_prefix(1);
  Out << ToUtf8(ExactAmountText(Side->Sum, Settings)) << " (écart " << Sign
      << ToUtf8(ExactAmountText(gap, Settings)) << ")\n";
  WriteMatches(Out, Amounts, *Side, Settings);
}

// Written one by one rather than built as a JSON value: a listing may hold
// millions of combinations, and a JSON tree of them would take many times
// their size.
void WriteCombinations(std::ostream& Out, const TSumMatches& Matches) {
  Out << '[';
  bool first = true;
  for (const auto& m : Matches.Matches) {
    Out << (first ? "[" : ",[");
    first = false;
    // Positions are written one higher than stored: {0, 2} becomes [1,3].
    for (size_t i = 0; i < m.size(); ++i) Out << (i == 0 ? "" : ",") << m[i] + 1;
    Out << ']';
  }
  Out << ']';
}

void WriteSideJson(std::ostream& Out, const std::optional<TSumMatches>& Side) {
  if (!Side) {
    Out << "null";
    return;
  }
  // The count goes out as a JSON string because it can exceed what readers that use doubles hold
  // exactly (2^53). dump() adds the quotes and escapes around the sum.
  Out << R"({"sum":)" << nlohmann::json(Side->Sum).dump() << R"(,"count":")" << Side->Count.str()
      << R"(","matches":)";
  WriteCombinations(Out, *Side);
  Out << '}';
}

}  // namespace

void WriteLongSearchText(std::ostream& Out, const std::vector<std::string>& Amounts,
                         const TLongSearchResult& Result, const TFormatSettings& Settings) {
  WriteMatches(Out, Amounts, Result.Exact, Settings);
  if (Result.NearestSearched) {
    WriteSide(Out, "Plus proche en dessous : ", "-", Amounts, Result.Below, Settings);
    WriteSide(Out, "Plus proche au-dessus : ", "+", Amounts, Result.Above, Settings);
  }
}

std::string LongSearchText(const std::vector<std::string>& Amounts, const TLongSearchResult& Result,
                           const TFormatSettings& Settings) {
  std::ostringstream out;
  WriteLongSearchText(out, Amounts, Result, Settings);
  // Calling str() on an rvalue stream lets it hand over its buffer instead of copying a large
  // listing.
  return std::move(out).str();
}

void WriteLongSearchJson(std::ostream& Out, const std::vector<std::string>& Amounts,
                         const std::string& Target, const TLongSearchResult& Result,
                         std::string_view AfterAmounts) {
  Out << R"({"amounts":)" << nlohmann::json(Amounts).dump();
  // Inserted as it stands between two members, so it must be empty or start with a comma and hold
  // complete members.
  Out << AfterAmounts;
  Out << R"(,"target":)" << nlohmann::json(Target).dump() << R"(,"count":")"
      << Result.Exact.Count.str() << R"(","matches":)";
  WriteCombinations(Out, Result.Exact);
  Out << R"(,"order":)"
      << (Result.Exact.Order == TMatchOrder::Size ? R"("size")" : R"("positions")")
      << R"(,"truncated":)" << (Result.Exact.Truncated() ? "true" : "false");
  // Without a nearest search the key is absent; a null side inside it means that no sum was stored
  // for that side.
  if (Result.NearestSearched) {
    Out << R"(,"nearest":{"below":)";
    WriteSideJson(Out, Result.Below);
    Out << R"(,"above":)";
    WriteSideJson(Out, Result.Above);
    Out << '}';
  }
  Out << "}\n";
}

std::string LongSearchJson(const std::vector<std::string>& Amounts, const std::string& Target,
                           const TLongSearchResult& Result) {
  std::ostringstream out;
  WriteLongSearchJson(out, Amounts, Target, Result);
  return std::move(out).str();
}

std::vector<std::string> LongSearchNotes(const TLongSearchResult& Result) {
  std::vector<std::string> notes;
  // One sum can give two notes, since a listing can be both cut short and in position order. A sum
  // with neither gives none.
  const auto note = [&](const TSumMatches& m) {
    if (m.Truncated())
      notes.push_back("Seules les " + std::to_string(m.Matches.size()) + " premières des " +
                      m.Count.str() + " combinaisons de " + m.Sum + " sont listées.");
    if (m.Order == TMatchOrder::Positions)
      notes.push_back("Les combinaisons de " + m.Sum +
                      " sont listées par positions : les moins nombreuses n'ont pas été "
                      "trouvées à temps.");
  };
  note(Result.Exact);
  if (Result.Below) note(*Result.Below);
  if (Result.Above) note(*Result.Above);
  return notes;
}

}  // namespace tallivo
