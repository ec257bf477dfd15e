#include "LongSearchReport.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "ExactAmountText.h"
#include "TextEncoding.h"

namespace tallivo {

namespace {

void AppendMatches(std::string& Out, const std::vector<std::string>& Amounts,
                   const TSumMatches& Matches, const TFormatSettings& Settings) {
  for (const auto& m : Matches.Matches)
    Out += ToUtf8(MatchLine(Amounts, m, Matches.Sum, Settings)) + "\n";
  Out += Matches.Count.str() + " combinaison(s)\n";
}

// "écart : -4,56", "écart : +4,56", "écart : 0,00".
std::string GapText(std::string_view Difference, const TFormatSettings& Settings) {
  const bool positive = !Difference.empty() && Difference.front() != '-' &&
                        Difference.find_first_not_of("0.") != std::string_view::npos;
  return std::string("écart : ") + (positive ? "+" : "") +
         ToUtf8(ExactAmountText(Difference, Settings));
}

// The exact matches and then the near ones, each line ending with its gap,
// then both counts.
void AppendWithNear(std::string& Out, const std::vector<std::string>& Amounts,
                    const TLongSearchResult& Result, const TFormatSettings& Settings) {
  const TSumMatches& exact = Result.Exact;
  for (const auto& m : exact.Matches)
    Out += ToUtf8(MatchLine(Amounts, m, exact.Sum, Settings)) + " ; " +
           GapText(exact.Difference, Settings) + "\n";
  for (const auto& m : Result.Near)
    Out += ToUtf8(MatchLine(Amounts, m.Combination, m.Sum, Settings)) + " ; " +
           GapText(m.Difference, Settings) + "\n";
  Out += exact.Count.str() + " combinaison(s)\n";
  Out += Result.NearCount.str() + " combinaison(s) proche(s)\n";
}

void AppendSide(std::string& Out, const char* Title, const char* Sign,
                const std::vector<std::string>& Amounts, const std::optional<TSumMatches>& Side,
                const TFormatSettings& Settings) {
  Out += Title;
  if (!Side) {
    Out += "aucune somme\n";
    return;
  }
  std::string_view gap = Side->Difference;
  if (!gap.empty() && gap.front() == '-') gap.remove_prefix(1);
  Out += ToUtf8(ExactAmountText(Side->Sum, Settings)) + " (écart " + Sign +
         ToUtf8(ExactAmountText(gap, Settings)) + ")\n";
  AppendMatches(Out, Amounts, *Side, Settings);
}

nlohmann::ordered_json Positions(const TCombination& Combination) {
  auto positions = nlohmann::ordered_json::array();
  for (int p : Combination) positions.push_back(p + 1);
  return positions;
}

nlohmann::ordered_json Combinations(const TSumMatches& Matches) {
  auto out = nlohmann::ordered_json::array();
  for (const auto& m : Matches.Matches) out.push_back(Positions(m));
  return out;
}

nlohmann::ordered_json Side(const std::optional<TSumMatches>& Side) {
  if (!Side) return nullptr;
  nlohmann::ordered_json out;
  out["sum"] = Side->Sum;
  out["count"] = Side->Count.str();
  out["matches"] = Combinations(*Side);
  return out;
}

}  // namespace

std::string LongSearchText(const std::vector<std::string>& Amounts, const TLongSearchResult& Result,
                           const TFormatSettings& Settings) {
  std::string out;
  if (Result.NearSearched)
    AppendWithNear(out, Amounts, Result, Settings);
  else
    AppendMatches(out, Amounts, Result.Exact, Settings);
  if (Result.NearestSearched) {
    AppendSide(out, "Plus proche en dessous : ", "-", Amounts, Result.Below, Settings);
    AppendSide(out, "Plus proche au-dessus : ", "+", Amounts, Result.Above, Settings);
  }
  return out;
}

std::string LongSearchJson(const std::vector<std::string>& Amounts, const std::string& Target,
                           const TLongSearchResult& Result) {
  nlohmann::ordered_json out;
  out["amounts"] = Amounts;
  out["target"] = Target;
  out["count"] = Result.Exact.Count.str();
  if (Result.NearSearched) {
    out["near_count"] = Result.NearCount.str();
    auto matches = Combinations(Result.Exact);
    auto gaps = nlohmann::ordered_json::array();
    for (size_t i = 0; i < Result.Exact.Matches.size(); ++i)
      gaps.push_back(Result.Exact.Difference);
    for (const auto& m : Result.Near) {
      matches.push_back(Positions(m.Combination));
      gaps.push_back(m.Difference);
    }
    out["matches"] = std::move(matches);
    out["gaps"] = std::move(gaps);
    const bool bySize =
        Result.Exact.Order == TMatchOrder::Size && Result.NearOrder == TMatchOrder::Size;
    out["order"] = bySize ? "size" : "positions";
    out["truncated"] = Result.Exact.Truncated() || Result.NearCount > Result.Near.size();
  } else {
    out["matches"] = Combinations(Result.Exact);
    out["order"] = Result.Exact.Order == TMatchOrder::Size ? "size" : "positions";
    out["truncated"] = Result.Exact.Truncated();
  }
  if (Result.NearestSearched) {
    out["nearest"]["below"] = Side(Result.Below);
    out["nearest"]["above"] = Side(Result.Above);
  }
  return out.dump() + "\n";
}

std::vector<std::string> LongSearchNotes(const TLongSearchResult& Result) {
  std::vector<std::string> notes;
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
  if (Result.NearSearched && Result.NearCount > Result.Near.size())
    notes.push_back(Result.Near.empty()
                        ? "Les " + Result.NearCount.str() +
                              " combinaisons proches ne sont pas listées : les exactes "
                              "remplissent la liste."
                        : "Seules les " + std::to_string(Result.Near.size()) + " premières des " +
                              Result.NearCount.str() + " combinaisons proches sont listées.");
  if (Result.NearSearched && Result.NearOrder == TMatchOrder::Positions)
    notes.push_back(
        "Les combinaisons proches d'un même écart sont listées par positions : les moins "
        "nombreuses n'ont pas été trouvées à temps.");
  if (Result.Below) note(*Result.Below);
  if (Result.Above) note(*Result.Above);
  return notes;
}

}  // namespace tallivo
