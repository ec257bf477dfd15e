// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoCommand.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "AmountBlame.h"
#include "CommandErrors.h"
#include "CommandLineValues.h"
#include "InputFiles.h"
#include "amounts/FormatSettings.h"
#include "amounts/TextDecoding.h"
#include "amounts/TextEncoding.h"
#include "files/WholeFile.h"
#include "ledger/FecDateText.h"
#include "ledger/FecFile.h"
#include "ledger/FecWarnings.h"
#include "ledger/FecWriter.h"
#include "ledger/LetterCodes.h"
#include "lettering/AdjustingEntries.h"
#include "lettering/AutoLettering.h"
#include "lettering/AutoLineValues.h"
#include "lettering/FreshCodes.h"
#include "lettering/ThirdPartyAccounts.h"

namespace tallivo::cli {

namespace {

// Letters accounts of a FEC automatically and reports the groups found. Run checks the options,
// reads the file, picks the accounts and has LettrerComptes group their lines. Each account then
// becomes a TAccountRun, in which the lettered groups get codes; the coded groups with a gap go on
// to AdjustingEntries. The output files are written before the report, as JSON or text. The two
// constants are exit statuses: Found as soon as there is one group, sure or to review.
constexpr int Found = 0, NotFound = 1;

// Checks the form only, not that the account exists in the FEC. An empty text, a tab, a bar, a
// semicolon, a line end or a byte outside ASCII is refused; Option serves only to name the culprit
// in the message.
std::string Account(const std::string& Option, const std::string& Text) {
  if (Text.empty() || Text.find_first_of("\t|;\r\n") != std::string::npos ||
      std::any_of(Text.begin(), Text.end(),
                  [](char C) { return static_cast<unsigned char>(C) >= 0x80; }))
    throw TUsageError{Option + " : « " + Text + " » n'est pas un numéro de compte."};
  return Text;
}

// The lettered copy and the adjusting entries, each whole, and neither
// replacing its target unless both could be written.
void WriteOutputs(const std::vector<TFileToWrite>& Files) {
  try {
    // Both files go in one call, which is what lets a failure on one hold back the other.
    WriteFilesWhole(Files);
  } catch (const EFileWriteError& e) {
    throw TInputError{e.what()};
  }
}

// The local calendar day as eight digits, such as "20260115", the form that FrenchDate takes
// apart.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", &local);
  return text;
}

// "1200.00" as "1 200,00"-free French form "1200,00"; "20260115" as "15/01/2026".
std::string FrenchAmount(std::string Canonical) {
  std::replace(Canonical.begin(), Canonical.end(), '.', ',');
  return Canonical;
}
// Text that is not eight characters long comes back as it stands: substr would throw on a shorter
// one.
std::string FrenchDate(const std::string& Date) {
  return Date.size() == 8 ? Date.substr(6, 2) + "/" + Date.substr(4, 2) + "/" + Date.substr(0, 4)
                          : Date;
}

// The switch has no default, so that a compiler can warn when a rule is added without a name here.
// Review leaves the switch and takes the last return.
const char* RuleName(TAutoRule Rule) {
  switch (Rule) {
    case TAutoRule::Reference:
      return "reference";
    case TAutoRule::Combination:
      return "combination";
    case TAutoRule::Review:
      break;
  }
  return "review";
}
const char* FrenchRule(TAutoRule Rule) {
  switch (Rule) {
    case TAutoRule::Reference:
      return "référence";
    case TAutoRule::Combination:
      return "combinaison unique";
    case TAutoRule::Review:
      break;
  }
  return "dates les plus proches";
}

// True for "0.00" and "-0.00", and for an empty text as well. The amount is never converted to a
// number, so no rounding can make a small gap vanish.
bool IsZero(const std::string& Canonical) {
  return Canonical.find_first_not_of("-0.") == std::string::npos;
}

// Shown on standard error while the accounts are counted, when it is a terminal.
class TProgress {
 public:
  // Asked once: when standard error goes to a file or a pipe, Show and Clear do nothing.
  TProgress() : FShown(isatty(STDERR_FILENO) != 0) {}
  void Show(double Share) {
    if (!FShown) return;
    const int percent = static_cast<int>(Share * 100);
    // The lock covers both FLast and the output, so that calls from several threads cannot mix
    // their text or print the same figure twice.
    std::lock_guard lock(FLock);
    // Prints only when the whole percentage changes: 0.421 and 0.428 both give 42. FLast starts at
    // -1 so that 0 % is shown too.
    if (percent == FLast) return;
    FLast = percent;
    std::cerr << "\rLettrage automatique : " << percent << " %" << std::flush;
  }
  void Clear() {
    // Goes back to the start of the line and erases it, if something was printed. FLast is read
    // without the lock, so this is for when the calls to Show are over.
    if (FShown && FLast >= 0) std::cerr << "\r\033[K" << std::flush;
  }

 private:
  bool FShown;
  int FLast = -1;
  std::mutex FLock;
};

// What Run holds on one account from the grouping to the report. Members and Unmatched in Result
// are indexes in Lines, not line numbers of the file. Codes and Adjustments have one place per
// group, so Result.Groups must be in its final order before they are filled.
struct TAccountRun {
  std::size_t Index = 0;  // in TFecFile::Accounts()
  std::vector<TAutoLine> Lines;
  TAutoResult Result;
  std::vector<std::string> Codes;  // per group, "" when not lettered
  std::vector<std::optional<TAdjustingEntry>> Adjustments;
  std::string CodeFailure;  // "" unless the account ran out of codes
};

// The groups that --accept-gaps letters: the sure ones and the acceptable
// near ones.
bool Lettered(const TAutoGroup& Group, bool AcceptGaps) {
  // A sure group is lettered whatever AcceptGaps says. An exact group left to review has a zero
  // gap and stays unlettered even with gaps accepted.
  return Group.Sure || (AcceptGaps && !IsZero(Group.Gap) && Group.Acceptable);
}

// Where a group comes in date order: its first date, then its first line.
std::pair<std::string, std::size_t> DateKey(const TAutoGroup& Group,
                                            const std::vector<TAutoLine>& Lines) {
  // Sorts after any eight-digit date, so the first member always replaces it. The group must have
  // a member, as front() is read below.
  std::string first = "99999999";
  for (std::size_t m : Group.Members) first = std::min(first, Lines[m].Date);
  return {first, Group.Members.front()};
}

// Near groups lettered with their gap take lines that exact groups left to
// review were contested by: the account is lettered again on the lines
// left, as a run on the lettered copy would, until a pass letters nothing
// more (each other pass letters a group at least). Result's lettered groups
// stay; the others and the unmatched lines are those of the last pass; sure
// groups come first in date order.
void LetterWhatGapsFreed(const TFecFile& File, std::size_t Account,
                         const std::vector<TAutoLine>& Lines, const TAutoOptions& Options,
                         TAutoResult& Result) {
  const auto nearLettered = [](const TAutoGroup& G) { return Lettered(G, true) && !IsZero(G.Gap); };
  // If no group with a gap is lettered, no line was freed and the first result stands.
  if (std::none_of(Result.Groups.begin(), Result.Groups.end(), nearLettered)) return;
  // A result that was stopped or given up is incomplete, so no further pass is built on it.
  while (!Result.Stopped && Result.GivenUp.empty()) {
    std::vector<TAutoGroup> kept;
    std::vector<char> taken(Lines.size(), 0);
    // Tells AutoHistoryOf of letterings that the file does not hold yet. The number of the group
    // in kept stands in for a code: it only has to be the same for the lines of one group and
    // differ between groups.
    std::vector<TFecLettering> also;
    for (const TAutoGroup& g : Result.Groups) {
      if (!Lettered(g, true)) continue;
      for (std::size_t m : g.Members) {
        taken[m] = 1;
        also.push_back({Lines[m].Line, std::to_string(kept.size())});
      }
      kept.push_back(g);
    }
    std::vector<TAutoLine> left;
    std::vector<std::size_t> back;  // the index in Lines of each line left
    for (std::size_t i = 0; i < Lines.size(); ++i)
      if (!taken[i]) {
        left.push_back(Lines[i]);
        back.push_back(i);
      }
    TAutoResult again =
        LettrerAutomatiquement(left, Options, nullptr, AutoHistoryOf(File, Account, also));
    // Members come back as indexes in left. They must be turned into indexes in Lines before they
    // join the kept groups, as the next pass, DateKey and Run all read them against Lines.
    for (TAutoGroup& g : again.Groups)
      for (std::size_t& m : g.Members) m = back[m];
    for (std::size_t& u : again.Unmatched) u = back[u];
    // Worked out before the groups are moved out of again.
    const bool more = std::any_of(again.Groups.begin(), again.Groups.end(),
                                  [](const TAutoGroup& G) { return Lettered(G, true); });
    // The unlettered groups of the previous pass are dropped here: their lines were in left, so
    // this pass has judged them afresh.
    Result.Groups = std::move(kept);
    for (TAutoGroup& g : again.Groups) Result.Groups.push_back(std::move(g));
    Result.Unmatched = std::move(again.Unmatched);
    Result.GivenUp = std::move(again.GivenUp);
    Result.Stopped = again.Stopped;
    // Any other pass takes lines out of left for the next one, so the loop comes to an end.
    if (!more) break;
  }
  std::stable_sort(Result.Groups.begin(), Result.Groups.end(),
                   [&](const TAutoGroup& A, const TAutoGroup& B) {
                     // Two groups that are not sure compare as equal, and the stable sort leaves
                     // them in the order they had: lettered groups with a gap, pass by pass, then
                     // the rest.
                     if (A.Sure != B.Sure) return A.Sure;
                     return A.Sure && DateKey(A, Lines) < DateKey(B, Lines);
                   });
}

// "401,411,467" as its prefixes; each letters or digits.
std::vector<std::string> Prefixes(const std::string& Text) {
  std::vector<std::string> out;
  std::string::size_type start = 0;
  for (;;) {
    const auto comma = Text.find(',', start);
    // Without a further comma the count is npos, and substr takes all that remains.
    std::string prefix = Text.substr(start, comma == std::string::npos ? comma : comma - start);
    const auto blank = [](char C) { return C == ' '; };
    prefix.erase(prefix.begin(), std::find_if_not(prefix.begin(), prefix.end(), blank));
    // The reverse search stops at the last character that is not blank, and base() points just
    // after it, so only the blanks at the end go.
    prefix.erase(std::find_if_not(prefix.rbegin(), prefix.rend(), blank).base(), prefix.end());
    // An empty prefix is refused, hence also "401,,411" and a trailing comma. The ranges are
    // spelled out so that the locale has no say in what a letter is.
    if (prefix.empty() || !std::all_of(prefix.begin(), prefix.end(), [](char C) {
          return (C >= '0' && C <= '9') || (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
        }))
      throw TUsageError{"--comptes : « " + Text +
                        " » n'est pas une liste de débuts de comptes (par exemple 401,411,467)."};
    out.push_back(std::move(prefix));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

int Run(const TAutoArgs& Args) {
  // Equal sides mean that accounts were named along with --all or --comptes, or that nothing was
  // chosen at all; both are refused. --all and --comptes may go together.
  if ((Args.All || Args.Prefixes) == !Args.Accounts.empty())
    throw TUsageError{
        "--auto demande --account NUM (une ou plusieurs fois), --all ou --comptes PREFIXE,…."};
  const std::vector<std::string> prefixes =
      Args.Prefixes ? Prefixes(*Args.Prefixes) : std::vector<std::string>{};
  if (IsStandardInput(Args.File)) throw TUsageError{"--auto demande le fichier FEC à lettrer."};
  TAutoOptions options;
  // An option left out keeps the default that TAutoOptions gives it.
  if (Args.Days) options.Days = static_cast<int>(CountOption("--days", *Args.Days, 0, 36600));
  if (Args.MaxLines) options.MaxLines = CountOption("--max-lines", *Args.MaxLines, 2, 64);
  if (Args.Tolerance) options.Tolerance = ToleranceOption(*Args.Tolerance);
  TAdjustingOptions adjusting;
  // The copy's DateLet is the day of the lettering; the adjusting entries
  // take the day the user gives (the closing day, often), else today too.
  const std::string today = Today();
  adjusting.Date = today;
  if (Args.AdjustingDate) {
    const auto read = ReadFecDate(*Args.AdjustingDate);
    if (!read)
      throw TUsageError{"--date-ecart : « " + *Args.AdjustingDate +
                        " » n'est pas une date JJ/MM/AAAA."};
    adjusting.Date = read->CompactText();
  }
  if (Args.ChargeAccount) adjusting.ChargeAccount = Account("--compte-charge", *Args.ChargeAccount);
  if (Args.ProductAccount)
    adjusting.ProductAccount = Account("--compte-produit", *Args.ProductAccount);
  if (Args.Journal) adjusting.Journal = Account("--journal", *Args.Journal);
  if (Args.AdjustingDate && !Args.AcceptGaps)
    throw TUsageError{"--date-ecart demande --accept-gaps (les écarts lettrés)."};
  if (Args.Adjustments && !Args.AcceptGaps)
    throw TUsageError{"--adjustments demande --accept-gaps (les écarts lettrés)."};
  // The output paths are checked before the FEC is read, so a clash is reported before any long
  // work and before anything is written.
  if (Args.Write && WritesOver(*Args.Write, Args.File))
    throw TUsageError{"--write : la copie lettrée ne peut pas remplacer le FEC lu."};
  if (Args.Adjustments && (WritesOver(*Args.Adjustments, Args.File) ||
                           (Args.Write && SamePath(*Args.Adjustments, *Args.Write))))
    throw TUsageError{
        "--adjustments : les écritures d'écart ne peuvent remplacer ni le FEC lu ni la copie "
        "lettrée."};

  // Kept beside the parsed file because WithLineEndsOf needs it again when the lettered copy is
  // written.
  const TFecInput input = ReadFecInput(Args.File, "--auto");
  const TFecFile fec = ParseFecInput(input, Args.File);
  // Said as --target says them, before anything else: an entry that does not
  // balance may be a line missing from the file, and its account's groups with it.
  const std::vector<std::string> warnings = FecWarnings(fec, FormatSettings);
  for (const std::string& warning : warnings) Say(warning);

  std::vector<std::size_t> accounts;
  if (Args.All || Args.Prefixes) {
    accounts = ThirdPartyAccounts(fec, prefixes);
  } else {
    for (const std::string& key : Args.Accounts) {
      // The key comes from the command line as UTF-8 and is decoded before it is compared with the
      // accounts of the file, whatever the file's own encoding.
      const auto found = fec.FindAccount(DecodeAs(key, TTextEncoding::Utf8));
      if (!found) throw EFecError(0, "Le compte " + key + " n'est pas dans le fichier.");
      // An account named twice is lettered once: twice, its lines would get two codes.
      if (std::find(accounts.begin(), accounts.end(), *found) == accounts.end())
        accounts.push_back(*found);
    }
  }

  TProgress progress;
  TAutoControl control;
  // The callback holds a reference to progress, which must therefore outlive the call to
  // LettrerComptes.
  control.OnProgress = [&](double Share) { progress.Show(Share); };
  std::vector<TAutoResult> results;
  try {
    results = LettrerComptes(fec, accounts, options, &control);
  } catch (const EAutoAmountRefused& e) {
    // The progress line is erased first on each way out, or the message would be printed on the
    // end of it.
    progress.Clear();
    // This error knows its line, so the amount can be quoted as the file writes it; the other one
    // below has only its message.
    throw TInputError{BlamedAmount(fec, e.Line(), e.what())};
  } catch (const std::invalid_argument& e) {
    progress.Clear();
    throw TInputError{e.what()};
  }
  progress.Clear();

  // Codes: the lettered groups of each account (sure ones, and near ones
  // without competitor when gaps are accepted), in date order, after the
  // account's highest code.
  std::vector<TAccountRun> runs;
  std::vector<TFecLettering> letterings;
  std::vector<TAdjustedGroup> adjusted;
  // Goes in step with adjusted: place i says which run and group asked for entry i.
  std::vector<std::pair<std::size_t, std::size_t>> adjustedAt;  // run, group
  std::optional<TCodeSet> heldCodes;
  // The codes of the whole file are gathered on first demand and then shared by all accounts, so a
  // run that never needs them does not pay for them.
  const auto codesInFile = [&]() -> const TCodeSet& {
    if (!heldCodes) heldCodes = CodesInFile(fec);
    return *heldCodes;
  };
  for (std::size_t k = 0; k < accounts.size(); ++k) {
    TAccountRun run;
    run.Index = accounts[k];
    // The indexes in Result are read against these lines, so they must be the same lines in the
    // same order as those that were grouped.
    run.Lines = AutoLinesOf(fec, accounts[k]);
    run.Result = std::move(results[k]);
    // Comes before Codes and Adjustments are sized, as it can change both the number and the order
    // of the groups.
    if (Args.AcceptGaps) LetterWhatGapsFreed(fec, accounts[k], run.Lines, options, run.Result);
    const auto& groups = run.Result.Groups;
    run.Codes.assign(groups.size(), "");
    run.Adjustments.assign(groups.size(), std::nullopt);
    std::vector<std::size_t> lettered;
    for (std::size_t g = 0; g < groups.size(); ++g) {
      if (Lettered(groups[g], Args.AcceptGaps)) lettered.push_back(g);
    }
    // Sorts indexes, not groups, so the report keeps its own order. A group with a gap dated
    // 20260115 gets its code before a sure group dated 20260210, though it is listed after it.
    std::stable_sort(lettered.begin(), lettered.end(), [&](std::size_t A, std::size_t B) {
      return DateKey(groups[A], run.Lines) < DateKey(groups[B], run.Lines);
    });
    // An account out of codes is reported and keeps its groups unlettered;
    // the other accounts are lettered all the same.
    TFreshCodes codes(fec.Accounts()[accounts[k]].HighestCode, codesInFile);
    for (std::size_t i = 0; i < lettered.size(); ++i) {
      const std::size_t g = lettered[i];
      const std::optional<std::string> fresh = codes.Next();
      if (!fresh) {
        // Counts the group that just failed as well: with five groups and a failure at i = 3, two
        // are left without code.
        const std::size_t left = lettered.size() - i;
        run.CodeFailure =
            "Plus aucun code libre pour le compte " + ToUtf8(fec.Accounts()[accounts[k]].Key) +
            " : ZZZ est atteint et les codes plus bas sont déjà dans le fichier ; " +
            std::to_string(left) + " groupe" + (left > 1 ? "s restent" : " reste") + " sans code.";
        // The groups not reached keep an empty code. They add nothing to letterings or adjusted,
        // so neither output file mentions them.
        break;
      }
      const std::string& code = *fresh;
      run.Codes[g] = code;
      for (std::size_t m : groups[g].Members) letterings.push_back({run.Lines[m].Line, code});
      // Only a coded group gets an adjusting entry. It is tied to the group by the line of its
      // first member, and carries the same code.
      if (!IsZero(groups[g].Gap)) {
        adjusted.push_back({run.Lines[groups[g].Members.front()].Line, code, groups[g].Gap});
        // The run is added to runs only after this loop, so the present size is the index it will
        // have.
        adjustedAt.emplace_back(runs.size(), g);
      }
    }
    // The reference groups points into run and must not be used after this move.
    runs.push_back(std::move(run));
  }
  // Made in one call for all accounts, once every code is known. The loop below relies on entries
  // coming back in the order of adjusted.
  const std::vector<TAdjustingEntry> entries = AdjustingEntries(fec, adjusted, adjusting);
  for (std::size_t i = 0; i < entries.size(); ++i)
    runs[adjustedAt[i].first].Adjustments[adjustedAt[i].second] = entries[i];

  std::size_t sure = 0, review = 0, unmatched = 0;
  for (const TAccountRun& run : runs) {
    for (const TAutoGroup& g : run.Result.Groups) (g.Sure ? sure : review) += 1;
    unmatched += run.Result.Unmatched.size();
  }

  // Written before anything is printed: a refused output leaves no result
  // on standard output that the files do not hold.
  std::vector<TFileToWrite> outputs;
  if (Args.Write)
    outputs.push_back(
        {*Args.Write, WithLineEndsOf(input, WriteLetteredFec(fec, letterings, today))});
  if (Args.Adjustments)
    outputs.push_back({*Args.Adjustments, WriteAdjustingFec(fec, entries, adjusting)});
  WriteOutputs(outputs);

  if (Args.Json) {
    nlohmann::ordered_json out;
    out["accounts"] = nlohmann::ordered_json::array();
    for (const TAccountRun& run : runs) {
      const TFecAccount& account = fec.Accounts()[run.Index];
      nlohmann::ordered_json a;
      a["account"] = ToUtf8(account.Key);
      a["label"] = ToUtf8(account.Label);
      a["open"] = run.Lines.size();
      a["groups"] = nlohmann::ordered_json::array();
      for (std::size_t g = 0; g < run.Result.Groups.size(); ++g) {
        const TAutoGroup& group = run.Result.Groups[g];
        nlohmann::ordered_json j;
        // null, not an empty string, tells a reader of the JSON that the group has no code.
        j["code"] = run.Codes[g].empty() ? nlohmann::ordered_json(nullptr)
                                         : nlohmann::ordered_json(run.Codes[g]);
        j["sure"] = group.Sure;
        j["rule"] = RuleName(group.Rule);
        // Both lists follow the order of Members, so amounts[i] belongs to lines[i]. These are
        // line numbers of the file, as in "unmatched", not indexes in run.Lines.
        std::vector<std::size_t> lines;
        std::vector<std::string> amounts;
        for (std::size_t m : group.Members) {
          lines.push_back(run.Lines[m].Line);
          amounts.push_back(run.Lines[m].Amount);
        }
        j["lines"] = lines;
        j["amounts"] = amounts;
        j["competitors"] = group.Competitors;
        j["gap"] = group.Gap;
        // Written only when true. In the same way "adjustment", "given_up", "error" and "warnings"
        // are absent when there is nothing to say, so a reader must not count on finding them.
        if (group.Uncounted) j["uncounted"] = true;
        if (const auto& adj = run.Adjustments[g]) {
          nlohmann::ordered_json e;
          e["journal"] = adjusting.Journal;
          e["number"] = adj->EcritureNum;
          e["date"] = adjusting.Date;
          e["lines"] = nlohmann::ordered_json::array();
          for (const TAdjustingLine& line : adj->Lines) {
            // These fields are in the file's encoding, and dump() throws on text that is not valid
            // UTF-8, so they are converted first.
            const auto text = [&](const std::string& Raw) {
              return ToUtf8(DecodeAs(Raw, fec.Encoding()));
            };
            e["lines"].push_back({{"account", text(line.CompteNum)},
                                  {"aux", text(line.CompAuxNum)},
                                  {"debit", line.Debit},
                                  {"credit", line.Credit},
                                  {"code", line.EcritureLet}});
          }
          j["adjustment"] = e;
        }
        a["groups"].push_back(j);
      }
      std::vector<std::size_t> open;
      for (std::size_t u : run.Result.Unmatched) open.push_back(run.Lines[u].Line);
      a["unmatched"] = open;
      if (!run.Result.GivenUp.empty()) a["given_up"] = run.Result.GivenUp;
      if (!run.CodeFailure.empty()) a["error"] = run.CodeFailure;
      out["accounts"].push_back(a);
    }
    out["sure"] = sure;
    out["review"] = review;
    if (!warnings.empty()) out["warnings"] = warnings;
    std::cout << out.dump() << "\n";
  } else {
    for (const TAccountRun& run : runs) {
      const TFecAccount& account = fec.Accounts()[run.Index];
      std::cout << "Compte " << ToUtf8(account.Key);
      if (!account.Label.empty()) std::cout << " — " << ToUtf8(account.Label);
      std::cout << " : " << run.Lines.size() << " ligne" << (run.Lines.size() > 1 ? "s" : "")
                << " non lettrée" << (run.Lines.size() > 1 ? "s" : "") << "\n";
      if (!run.Result.GivenUp.empty()) std::cout << "  abandonné : " << run.Result.GivenUp << "\n";
      for (std::size_t g = 0; g < run.Result.Groups.size(); ++g) {
        const TAutoGroup& group = run.Result.Groups[g];
        std::string head;
        // A code stands for itself. A sure group without one belongs to an account that ran out of
        // codes; any other group is shown with the number of its competitors.
        if (!run.Codes[g].empty())
          head = run.Codes[g];
        else if (group.Sure)
          head = "sûr, sans code";
        else
          head = "à vérifier (" + std::to_string(group.Competitors) + " concurrent" +
                 (group.Competitors > 1 ? "s" : "") + ")";
        std::cout << "  " << head << " — " << FrenchRule(group.Rule);
        if (group.Uncounted) std::cout << ", non dénombré";
        std::cout << " :";
        for (std::size_t i = 0; i < group.Members.size(); ++i) {
          const TAutoLine& line = run.Lines[group.Members[i]];
          std::cout << (i ? " ;" : "") << " ligne " << line.Line << " du " << FrenchDate(line.Date)
                    << " " << FrenchAmount(line.Amount);
        }
        if (!IsZero(group.Gap)) std::cout << " — écart : " << FrenchAmount(group.Gap);
        std::cout << "\n";
        // Names the account of the entry's second line, so an entry must have two lines at least.
        // A debit of "0.35" prints "au débit 0,35"; when the debit is zero, the credit is printed
        // instead.
        if (const auto& adj = run.Adjustments[g])
          std::cout << "    écriture d'écart " << adjusting.Journal << " " << adj->EcritureNum
                    << " : " << ToUtf8(DecodeAs(adj->Lines[1].CompteNum, fec.Encoding()))
                    << (adj->Lines[1].Debit.find_first_not_of("0.") != std::string::npos
                            ? " au débit "
                            : " au crédit ")
                    << FrenchAmount(IsZero(adj->Lines[1].Debit) ? adj->Lines[1].Credit
                                                                : adj->Lines[1].Debit)
                    << "\n";
      }
      if (!run.CodeFailure.empty()) std::cout << "  " << run.CodeFailure << "\n";
    }
    std::cout << "Total : " << sure << " groupe" << (sure > 1 ? "s" : "") << " sûr"
              << (sure > 1 ? "s" : "") << ", " << review << " à vérifier, " << unmatched << " ligne"
              << (unmatched > 1 ? "s" : "") << " sans groupe.\n";
  }
  // Flushed before the failures are said, so that the report comes first when both streams go to
  // the same terminal.
  std::cout.flush();
  for (const TAccountRun& run : runs)
    if (!run.CodeFailure.empty()) Say(run.CodeFailure);
  // Groups to review count as found, and so do groups left without a code: running out of codes
  // does not change the status.
  return sure + review > 0 ? Found : NotFound;
}

}  // namespace

// Everything, option checks included, runs inside ReportErrors, so the exceptions thrown by Run
// end in an exit status. The text passed along is for a lack of memory.
int RunAuto(const TAutoArgs& Args) {
  return ReportErrors([&] { return Run(Args); },
                      "mémoire insuffisante pour lettrer « " + Args.File + " ».");
}

}  // namespace tallivo::cli
