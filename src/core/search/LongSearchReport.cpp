// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/LongSearchReport.h"

#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "amounts/ExactAmountText.h"
#include "amounts/TextEncoding.h"

namespace tallivo {

namespace {

// Writes a search result to a stream, as French text lines or as one JSON object, and separately
// gathers notes for the reader. The two stream writers format through the helpers above them, and
// the string versions run those same writers into a string stream. Both formats branch on the same
// two flags: NearSearched merges exact and near matches into one list with gaps, and
// NearestSearched appends the sides below and above. Nothing is stored between calls, so the
// layout depends on the order of the writes alone. Amounts must be the list that was searched,
// because combinations hold positions into it.
void WriteMatches(std::ostream& Out, const std::vector<std::string>& Amounts,
                  const TSumMatches& Matches, const TFormatSettings& Settings) {
  for (const auto& m : Matches.Matches)
    Out << ToUtf8(MatchLine(Amounts, m, Matches.Sum, Settings)) << '\n';
  // The count is the exact total, so it can exceed the number of lines above it when the listing
  // was cut at the limit.
  Out << Matches.Count.str() << " combinaison(s)\n";
}

// "écart : -4,56", "écart : +4,56", "écart : 0,00".
std::string GapText(std::string_view Difference, const TFormatSettings& Settings) {
  // The sign is read from the text, without parsing a number. "4.56" has a character other than
  // "0" and "." and gets "+"; "0.00" has none and stays bare; "-4.56" already carries its sign.
  const bool positive = !Difference.empty() && Difference.front() != '-' &&
                        Difference.find_first_not_of("0.") != std::string_view::npos;
  return std::string("écart : ") + (positive ? "+" : "") +
         ToUtf8(ExactAmountText(Difference, Settings));
}

// The exact matches and then the near ones, each line ending with its gap,
// then both counts.
void WriteWithNear(std::ostream& Out, const std::vector<std::string>& Amounts,
                   const TLongSearchResult& Result, const TFormatSettings& Settings) {
  const TSumMatches& exact = Result.Exact;
  // Every exact match has the same sum, so one gap text serves them all; near matches each need
  // their own.
  const std::string exactGap = GapText(exact.Difference, Settings);
  for (const auto& m : exact.Matches)
    Out << ToUtf8(MatchLine(Amounts, m, exact.Sum, Settings)) << " ; " << exactGap << '\n';
  for (const auto& m : Result.Near)
    Out << ToUtf8(MatchLine(Amounts, m.Combination, m.Sum, Settings)) << " ; "
        << GapText(m.Difference, Settings) << '\n';
  Out << exact.Count.str() << " combinaison(s)\n";
  Out << Result.NearCount.str() << " combinaison(s) proche(s)\n";
}

void WriteSide(std::ostream& Out, const char* Title, const char* Sign,
               const std::vector<std::string>& Amounts, const std::optional<TSumMatches>& Side,
               const TFormatSettings& Settings) {
  Out << Title;
  if (!Side) {
    Out << "aucune somme\n";
    return;
  }
  // Sign already gives the direction, so the minus in Difference is dropped to avoid printing it
  // twice: "-0.08" with Sign "-" becomes "-" followed by the formatted 0.08.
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
    // Positions are 0-based in memory and 1-based in the output: {0, 2} is written [1,3].
    for (size_t i = 0; i < m.size(); ++i) Out << (i == 0 ? "" : ",") << m[i] + 1;
    Out << ']';
  }
  Out << ']';
}

// One combination in the same 1-based form as WriteCombinations, for a list whose entries come
// from two differently typed vectors.
void WritePositions(std::ostream& Out, const TCombination& Combination) {
  Out << '[';
  for (size_t i = 0; i < Combination.size(); ++i) Out << (i == 0 ? "" : ",") << Combination[i] + 1;
  Out << ']';
}

// The exact matches then the near ones, and their gaps beside them.
void WriteWithNearJson(std::ostream& Out, const TLongSearchResult& Result) {
  // Starts with a comma because it continues an object the caller has already opened and leaves
  // open.
  Out << R"(,"matches":[)";
  bool first = true;
  for (const auto& m : Result.Exact.Matches) {
    Out << (first ? "" : ",");
    first = false;
    WritePositions(Out, m);
  }
  // The flag is deliberately not reset here: the comma between the last exact match and the first
  // near one depends on it, and with no exact match the first near one gets none.
  for (const auto& m : Result.Near) {
    Out << (first ? "" : ",");
    first = false;
    WritePositions(Out, m.Combination);
  }
  // Gaps follow the order of the matches, exact then near, so entry i of one array belongs to
  // entry i of the other. Changing one loop means changing the other.
  Out << R"(],"gaps":[)";
  const std::string exactGap = nlohmann::json(Result.Exact.Difference).dump();
  first = true;
  for (size_t i = 0; i < Result.Exact.Matches.size(); ++i) {
    Out << (first ? "" : ",") << exactGap;
    first = false;
  }
  for (const auto& m : Result.Near) {
    Out << (first ? "" : ",") << nlohmann::json(m.Difference).dump();
    first = false;
  }
  // One word covers both lists, so "size" is claimed only when both are in size order.
  const bool bySize =
      Result.Exact.Order == TMatchOrder::Size && Result.NearOrder == TMatchOrder::Size;
  // Either list being cut is enough: 3 of 3 exact matches with 5 of 10 near ones listed gives
  // true.
  const bool truncated = Result.Exact.Truncated() || Result.NearCount > Result.Near.size();
  Out << R"(],"order":)" << (bySize ? R"("size")" : R"("positions")") << R"(,"truncated":)"
      << (truncated ? "true" : "false");
}

// The count is quoted because it can exceed what JSON readers that use doubles hold exactly.
void WriteSideJson(std::ostream& Out, const std::optional<TSumMatches>& Side) {
  if (!Side) {
    Out << "null";
    return;
  }
  Out << R"({"sum":)" << nlohmann::json(Side->Sum).dump() << R"(,"count":")" << Side->Count.str()
      << R"(","matches":)";
  WriteCombinations(Out, *Side);
  Out << '}';
}

}  // namespace

void WriteLongSearchText(std::ostream& Out, const std::vector<std::string>& Amounts,
                         const TLongSearchResult& Result, const TFormatSettings& Settings) {
  if (Result.NearSearched)
    WriteWithNear(Out, Amounts, Result, Settings);
  else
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
  // Calling str() on an rvalue stream lets the buffer be moved out instead of copied, which
  // matters for long listings.
  return std::move(out).str();
}

void WriteLongSearchJson(std::ostream& Out, const std::vector<std::string>& Amounts,
                         const std::string& Target, const TLongSearchResult& Result,
                         std::string_view AfterAmounts) {
  Out << R"({"amounts":)" << nlohmann::json(Amounts).dump();
  // Inserted as is, without escaping or checking, so text lacking its leading comma would break
  // the object.
  Out << AfterAmounts;
  Out << R"(,"target":)" << nlohmann::json(Target).dump() << R"(,"count":")"
      << Result.Exact.Count.str() << '"';
  if (Result.NearSearched) {
    Out << R"(,"near_count":")" << Result.NearCount.str() << '"';
    WriteWithNearJson(Out, Result);
  } else {
    Out << R"(,"matches":)";
    WriteCombinations(Out, Result.Exact);
    Out << R"(,"order":)"
        << (Result.Exact.Order == TMatchOrder::Size ? R"("size")" : R"("positions")")
        << R"(,"truncated":)" << (Result.Exact.Truncated() ? "true" : "false");
  }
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
  // Shared by the exact sum and both nearest sums; the sum named in each sentence tells the reader
  // which list is meant. One list can yield both sentences.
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
  // Near matches get only the room the exact ones leave. With a limit of 1000 and 1000 exact
  // matches listed, Near is empty however large NearCount is, and the first wording applies.
  if (Result.NearSearched && Result.NearCount > Result.Near.size())
    notes.push_back(Result.Near.empty()
                        ? "Les " + Result.NearCount.str() +
                              " combinaisons proches ne sont pas listées : les exactes "
                              "remplissent la liste."
                        : "Seules les " + std::to_string(Result.Near.size()) + " premières des " +
                              Result.NearCount.str() + " combinaisons proches sont listées.");
  // Distance still comes first in the near list; only combinations at an equal distance are
  // affected.
  if (Result.NearSearched && Result.NearOrder == TMatchOrder::Positions)
    notes.push_back(
        "Les combinaisons proches d'un même écart sont listées par positions : les moins "
        "nombreuses n'ont pas été trouvées à temps.");
  // No flag is needed here, as a side holds a value only when the nearest search found a sum
  // there.
  if (Result.Below) note(*Result.Below);
  if (Result.Above) note(*Result.Above);
  return notes;
}

}  // namespace tallivo
