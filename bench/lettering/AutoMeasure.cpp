// SPDX-License-Identifier: GPL-3.0-or-later
// Measures automatic lettering on generated accounts with planted groups:
// precision of the sure groups, the share of true groups lettered as sure and
// found (sure or to review), near groups proposed with their gap; for the
// default options and a few others around them.
//   tallivo_auto_measure [accounts] [seed]
//   tallivo_auto_measure --fec LINES FILE [NEAR]
//   tallivo_auto_measure --busy SEEDS   (TALLIVO_SHOW_WRONG=1 prints each wrong
//                                        sure group beside its planted groups)
//   tallivo_auto_measure --busy-plain SEEDS  (the same without the traps)
//   tallivo_auto_measure --busy-euros SEEDS  (with them, prices in whole euros)

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AutoAccounts.h"
#include "lettering/AutoLettering.h"
#include "lettering/AutoReferences.h"

using namespace tallivo;
using namespace tallivo::bench;

namespace {

std::vector<TPlantedAccount> Accounts(int Count, unsigned Seed, double NearShare) {
  TAccountGenerator generator(Seed);
  std::vector<TPlantedAccount> out;
  for (int a = 0; a < Count; ++a) {
    TAccountShape shape;
    shape.Customer = a % 3 != 2;
    // Most accounts are small, a few hold hundreds of groups.
    shape.Groups = a % 10 == 0 ? generator.Int(100, 250) : generator.Int(5, 60);
    shape.NearShare = NearShare;
    char key[16];
    std::snprintf(key, sizeof key, "%c%04d", shape.Customer ? 'C' : 'F', a);
    out.push_back(generator.Account(key, std::string("Tiers ") + key, shape));
  }
  return out;
}

TScore Run(const std::vector<TPlantedAccount>& Planted, const TAutoOptions& Options) {
  TScore total;
  for (const auto& account : Planted) {
    std::vector<std::size_t> planted;
    const auto lines = OpenLines(account, &planted);
    const TAutoResult result = LettrerAutomatiquement(lines, Options);
    const TScore score = Score(account, planted, result);
    if (score.SureWrong != 0 && std::getenv("TALLIVO_SHOW_WRONG") != nullptr) {
      // Each sure group with its lines and the groups they were planted in.
      for (const auto& g : result.Groups) {
        if (!g.Sure) continue;
        std::set<int> planted_;
        for (std::size_t m : g.Members) planted_.insert(account.Lines[planted[m]].Group);
        if (planted_.size() == 1 && *planted_.begin() >= 0) continue;
        std::printf("%s rule %d:\n", account.Key.c_str(), static_cast<int>(g.Rule));
        for (std::size_t m : g.Members)
          std::printf("  %10s %s %-14s %-40s group %d\n", lines[m].Amount.c_str(),
                      lines[m].Date.c_str(), ToUtf8(lines[m].PieceRef).c_str(),
                      ToUtf8(lines[m].Label).c_str(), account.Lines[planted[m]].Group);
        for (int pg : planted_) {
          if (pg < 0) continue;
          std::printf("  planted group %d:\n", pg);
          for (const auto& l : account.Lines)
            if (l.Group == pg)
              std::printf("    %10s %s %-14s %-40s%s\n", l.Line.Amount.c_str(), l.Line.Date.c_str(),
                          ToUtf8(l.Line.PieceRef).c_str(), ToUtf8(l.Line.Label).c_str(),
                          l.Lettered ? " (lettered)" : "");
        }
      }
    }
    total += score;
  }
  return total;
}

double Percent(std::size_t A, std::size_t B) {
  return B ? 100.0 * static_cast<double>(A) / static_cast<double>(B) : 100.0;
}

void Print(const char* What, const TAutoOptions& Options, const TScore& S) {
  std::printf(
      "%-22s days %3d lines %zu tol %-5s | true %5zu sure %5zu wrong %zu (precision %.2f %%) "
      "| as sure %.1f %% found %.1f %% | review %zu uncounted %zu",
      What, Options.Days, Options.MaxLines, Options.Tolerance.c_str(), S.TrueGroups, S.Sure,
      S.SureWrong, Percent(S.Sure - S.SureWrong, S.Sure), Percent(S.TrueAsSure, S.TrueGroups),
      Percent(S.TrueFound, S.TrueGroups), S.Review, S.Uncounted);
  if (S.NearGroups)
    std::printf(" | near %zu proposed %.1f %% sure %zu", S.NearGroups,
                Percent(S.NearProposed, S.NearGroups), S.NearSure);
  std::printf("\n");
}

// Why the true groups of busy accounts are not sure: per kind of group, how
// many are sure, and of the others how many have an amount another open
// line shares, are round tens, are linked by a reference, or none of those.
void Why(unsigned Seeds) {
  struct TRow {
    std::size_t True = 0, Sure = 0, Twin = 0, Round = 0, Linked = 0, Pairs = 0, Larger = 0;
  };
  std::map<std::string, TRow> rows;
  const TAutoOptions defaults;
  for (unsigned seed = 1; seed <= Seeds; ++seed) {
    for (const auto& account : BusyAccounts(seed)) {
      std::vector<std::size_t> planted;
      const auto lines = OpenLines(account, &planted);
      const TAutoResult result = LettrerAutomatiquement(lines, defaults);
      std::map<std::string, std::size_t> amounts;
      for (const auto& l : lines) ++amounts[l.Amount];
      std::vector<std::u16string> refs, labels, journals;
      for (const auto& l : lines) {
        refs.push_back(l.PieceRef);
        labels.push_back(l.Label);
      }
      std::vector<char> linked(lines.size(), 0);
      for (const auto& set : ReferenceSets(refs, labels))
        for (std::size_t m : set) linked[m] = 1;
      std::map<int, std::vector<std::size_t>> members;  // open members per planted group
      std::map<int, std::size_t> sizes;
      for (const auto& l : account.Lines)
        if (l.Group >= 0) ++sizes[l.Group];
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const int g = account.Lines[planted[i]].Group;
        if (g >= 0) members[g].push_back(i);
      }
      std::set<int> sure;
      for (const auto& group : result.Groups) {
        if (!group.Sure) continue;
        std::set<int> touched;
        for (std::size_t m : group.Members) touched.insert(account.Lines[planted[m]].Group);
        for (int g : touched) sure.insert(g);
      }
      for (const auto& [g, m] : members) {
        if (m.size() != sizes[g] || account.GroupGap[static_cast<std::size_t>(g)] != 0) continue;
        TRow& row = rows[account.GroupKind[static_cast<std::size_t>(g)]];
        ++row.True;
        if (sure.count(g)) {
          ++row.Sure;
          continue;
        }
        bool twin = false, round = true, link = false;
        for (std::size_t i : m) {
          std::size_t inside = 0;
          for (std::size_t j : m) inside += lines[j].Amount == lines[i].Amount;
          twin = twin || amounts[lines[i].Amount] > inside;
          const std::string& a = lines[i].Amount;
          round = round && a.size() >= 4 && a.substr(a.size() - 4) == "0.00";
          link = link || linked[i];
        }
        if (twin)
          ++row.Twin;
        else if (round)
          ++row.Round;
        else if (link)
          ++row.Linked;
        else if (m.size() == 2)
          ++row.Pairs;
        else
          ++row.Larger;
      }
    }
  }
  TRow total;
  std::printf("%-18s %6s %6s | not sure: %6s %6s %6s %6s %6s\n", "kind", "true", "sure", "twin",
              "round", "linked", "pairs", "larger");
  const auto print = [](const std::string& Kind, const TRow& R) {
    std::printf("%-18s %6zu %5.1f%% | %16zu %6zu %6zu %6zu %6zu\n", Kind.c_str(), R.True,
                Percent(R.Sure, R.True), R.Twin, R.Round, R.Linked, R.Pairs, R.Larger);
  };
  for (const auto& [kind, r] : rows) {
    print(kind, r);
    total.True += r.True;
    total.Sure += r.Sure;
    total.Twin += r.Twin;
    total.Round += r.Round;
    total.Linked += r.Linked;
    total.Pairs += r.Pairs;
    total.Larger += r.Larger;
  }
  print("all", total);
}

}  // namespace

int main(int argc, char** argv) {
  // --fec LINES FILE [NEAR]: writes a generated FEC, for running tallivo-cli
  // on it; NEAR is the share of groups paid with fees or rounding (0 to 1).
  if ((argc == 4 || argc == 5) && std::string(argv[1]) == "--fec") {
    const double nearShare = argc == 5 ? std::atof(argv[4]) : 0.0;
    const std::string bytes =
        GenerateFec(static_cast<std::size_t>(std::atol(argv[2])), 2026, nullptr, nearShare);
    FILE* out = std::fopen(argv[3], "wb");
    if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) return 1;
    return std::fclose(out) == 0 ? 0 : 1;
  }
  if (argc == 3 && std::string(argv[1]) == "--why") {
    Why(static_cast<unsigned>(std::atoi(argv[2])));
    return 0;
  }
  // --busy SEEDS: busy accounts (300 open lines and more) with the harder
  // shapes and traps, one line per seed and the total.
  // --busy-plain SEEDS: the same busy accounts without them.
  // --busy-euros SEEDS: with them, every price in whole euros.
  if (argc == 3 && (std::string(argv[1]) == "--busy" || std::string(argv[1]) == "--busy-plain" ||
                    std::string(argv[1]) == "--busy-euros")) {
    const bool hard = std::string(argv[1]) != "--busy-plain";
    const bool euros = std::string(argv[1]) == "--busy-euros";
    const TAutoOptions defaults;
    TScore total;
    for (unsigned seed = 1; seed <= static_cast<unsigned>(std::atoi(argv[2])); ++seed) {
      const auto busy = BusyAccounts(seed, hard, euros);
      const TScore s = Run(busy, defaults);
      char what[32];
      std::snprintf(what, sizeof what, "busy, seed %u", seed);
      Print(what, defaults, s);
      total += s;
    }
    Print("busy, all seeds", defaults, total);
    return 0;
  }
  const int count = argc > 1 ? std::atoi(argv[1]) : 200;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 7;
  const auto exact = Accounts(count, seed, 0.0);
  std::size_t lines = 0;
  for (const auto& a : exact) lines += OpenLines(a).size();
  std::printf("%d accounts, %zu open lines, seed %u\n", count, lines, seed);
  const TAutoOptions defaults;
  Print("defaults", defaults, Run(exact, defaults));
  for (int days : {45, 92, 120}) {
    TAutoOptions o;
    o.Days = days;
    Print("window", o, Run(exact, o));
  }
  for (std::size_t maxLines : {4u, 6u, 8u}) {
    TAutoOptions o;
    o.MaxLines = maxLines;
    Print("largest group", o, Run(exact, o));
  }
  // Near groups: a fifth of the groups paid with fees or rounding.
  const auto near = Accounts(count, seed, 0.2);
  const TScore without = Run(near, defaults);
  Print("near, no tolerance", defaults, without);
  TAutoOptions tolerant;
  tolerant.Tolerance = "5.00";
  const TScore with = Run(near, tolerant);
  Print("near, tolerance 5,00", tolerant, with);
  std::printf("exact groups: as sure %zu -> %zu, found %zu -> %zu with the tolerance\n",
              without.TrueAsSure, with.TrueAsSure, without.TrueFound, with.TrueFound);
  return 0;
}
