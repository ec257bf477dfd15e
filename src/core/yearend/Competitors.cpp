// SPDX-License-Identifier: GPL-3.0-or-later
#include "yearend/Competitors.h"

#include <algorithm>
#include <stdexcept>

#include "ledger/FecValues.h"

namespace tallivo {

namespace {

struct TSearch {
  const std::vector<TFecInt>& Amounts;
  const std::vector<int>& Days;  // day numbers, -1 without a date
  const std::vector<bool>& InGroup;
  int Window;
  std::size_t MaxLines;
  std::size_t Limit;
  std::uint64_t Budget;
  std::uint64_t Steps = 0;
  TCompetitors Out;
  std::vector<std::size_t> Group;  // the proposed group, sorted
  std::size_t Pivot = 0;

  // Whether the members span at most the window.
  bool Fits(int Low, int High) const { return Low < 0 || High - Low <= Window; }

  void Record(std::vector<std::size_t> Members) {
    Members.push_back(Pivot);
    std::sort(Members.begin(), Members.end());
    if (Members == Group) return;
    if (std::find(Out.Groups.begin(), Out.Groups.end(), Members) != Out.Groups.end()) return;
    if (Out.Groups.size() >= Limit) {
      Out.Complete = false;
      return;
    }
    Out.Groups.push_back(std::move(Members));
  }

  // Adds candidates from At on to Chosen (their sum Sum so far), looking
  // for Need. The candidates all have Need's sign and come by increasing
  // magnitude: once one overshoots, every later one does.
  void Walk(const std::vector<std::size_t>& Candidates, std::size_t At, TFecInt Sum, TFecInt Need,
            std::vector<std::size_t>& Chosen, int Low, int High, bool Touches) {
    if (++Steps > Budget) {
      Out.Complete = false;
      return;
    }
    if (!Chosen.empty() && Sum == Need) {
      if (Touches) Record(Chosen);
      return;  // more lines of the same sign would overshoot
    }
    if (Chosen.size() + 1 >= MaxLines) return;  // the pivot is one of the lines
    const TFecInt need = Need < 0 ? -Need : Need;
    for (std::size_t i = At; i < Candidates.size() && Steps <= Budget; ++i) {
      const std::size_t c = Candidates[i];
      const TFecInt next = Sum + Amounts[c];
      if ((next < 0 ? -next : next) > need) break;
      const int low = Days[c] < 0 ? Low : (Low < 0 ? Days[c] : std::min(Low, Days[c]));
      const int high = Days[c] < 0 ? High : std::max(High, Days[c]);
      if (!Fits(low, high)) continue;
      Chosen.push_back(c);
      Walk(Candidates, i + 1, next, Need, Chosen, low, high, Touches || InGroup[c]);
      Chosen.pop_back();
    }
  }
};

int DayOf(const std::string& Compact) {
  if (!IsFecDate(Compact)) return -1;
  const int year = std::stoi(Compact.substr(0, 4));
  const int month = std::stoi(Compact.substr(4, 2));
  const int day = std::stoi(Compact.substr(6, 2));
  // Days since 0000-03-01, the civil-from-days count: only differences matter.
  const int y = month <= 2 ? year - 1 : year;
  const int era = y / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe;
}

}  // namespace

TCompetitors CompetingGroups(const std::vector<TAutoLine>& Lines,
                             const std::vector<std::size_t>& Group, const std::vector<bool>& Taken,
                             const TAutoOptions& Options, std::size_t Limit, std::uint64_t Budget) {
  // Amounts at one scale, as integers.
  std::vector<TFecDecimal> read;
  int scale = 0;
  for (const TAutoLine& line : Lines) {
    const auto value = ReadFecAmount(line.Amount);
    if (!value) throw std::invalid_argument("montant illisible « " + line.Amount + " »");
    scale = std::max(scale, value->Scale);
    read.push_back(*value);
  }
  std::vector<TFecInt> amounts;
  std::vector<int> days;
  std::vector<bool> inGroup(Lines.size(), false);
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    amounts.push_back(AddFec({0, scale}, read[i]).Mantissa);
    days.push_back(DayOf(Lines[i].Date));
  }
  for (const std::size_t m : Group) inGroup.at(m) = true;
  const auto free = [&](std::size_t I) {
    return (I >= Taken.size() || !Taken[I] || inGroup[I]) && amounts[I] != 0;
  };

  TSearch search{amounts, days, inGroup, Options.Days, Options.MaxLines, Limit, Budget, 0,
                 {},      {},   0};
  search.Group = Group;
  std::sort(search.Group.begin(), search.Group.end());
  for (std::size_t p = 0; p < Lines.size() && search.Steps <= Budget; ++p) {
    if (!free(p)) continue;
    // The candidates: lines of the other sign within the window of the pivot.
    std::vector<std::size_t> candidates;
    for (std::size_t c = 0; c < Lines.size(); ++c) {
      if (c == p || !free(c) || (amounts[c] > 0) == (amounts[p] > 0)) continue;
      if (days[p] >= 0 && days[c] >= 0 && std::abs(days[c] - days[p]) > Options.Days) continue;
      candidates.push_back(c);
    }
    // Only groups sharing a line with Group: the pivot, or a candidate.
    const bool pivotIn = inGroup[p];
    if (!pivotIn && std::none_of(candidates.begin(), candidates.end(),
                                 [&](std::size_t C) { return inGroup[C]; }))
      continue;
    std::sort(candidates.begin(), candidates.end(), [&](std::size_t A, std::size_t B) {
      const TFecInt a = amounts[A] < 0 ? -amounts[A] : amounts[A];
      const TFecInt b = amounts[B] < 0 ? -amounts[B] : amounts[B];
      return a != b ? a < b : A < B;
    });
    search.Pivot = p;
    std::vector<std::size_t> chosen;
    search.Walk(candidates, 0, 0, -amounts[p], chosen, days[p], days[p], pivotIn);
  }
  return search.Out;
}

}  // namespace tallivo
