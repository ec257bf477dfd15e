// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReconcileCommand.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

#include "CommandErrors.h"
#include "CommandLineValues.h"
#include "InputFiles.h"
#include "ReleveCommand.h"
#include "amounts/ExactAmountText.h"
#include "amounts/FormatSettings.h"
#include "amounts/TextDecoding.h"
#include "amounts/TextEncoding.h"
#include "bank/ReconStatementTable.h"
#include "bank/Reconciliation.h"
#include "bank/StatementEntries.h"
#include "bank/StatementRead.h"
#include "ledger/FecFile.h"
#include "ledger/FecWriter.h"
#include "ledger/LetterCodes.h"
#include "workbooks/Workbook.h"
#include "workbooks/XlsxWriter.h"

namespace tallivo::cli {

namespace {

// Reconciles a bank statement with one account of a FEC, prints the result and writes up to three
// files. RunReconcile passes Run to ReportErrors, which turns the exceptions it knows into a
// message and status 2. Run checks the options first, then reads both inputs and fills a TRun,
// which the text, JSON, workbook and lettering functions only read. The lettered copy is built
// before anything is printed, because running out of codes must stop the run with no result shown;
// the files are written last.
constexpr int Found = 0, NoneFound = 1, BadInput = 2;

void WriteFile(const std::string& Path, const std::string& Bytes) {
  std::ofstream out(Path, std::ios::binary | std::ios::trunc);
  out << Bytes;
  out.close();
  // Tested after close, because buffered bytes may fail only when flushed; a failed open is caught
  // by the same test.
  if (!out) throw TUsageError{"impossible d'écrire le fichier « " + Path + " »."};
}

// Gives amounts in the locale's form for people; WriteJson uses CanonicalText directly, so its
// output does not change with the locale.
std::string Shown(const TFecDecimal& Amount) {
  return ToUtf8(ExactAmountText(CanonicalText(Amount), FormatSettings));
}

std::string French(const TBankDate& Date) {
  // The offsets rely on the form YYYY-MM-DD: "2024-03-05" gives "05/03/2024".
  const std::string iso = BankDateIso(Date);
  return iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4);
}

// Eight characters are taken as YYYYMMDD, so "20240305" gives "05/03/2024"; a text of another
// length is shown as it stands.
std::string FrenchCompact(const std::string& Compact) {
  return Compact.size() == 8
             ? Compact.substr(6, 2) + "/" + Compact.substr(4, 2) + "/" + Compact.substr(0, 4)
             : Compact;
}

// Gives "20240305" for 5 March 2024. In this form the order of the texts is the order of the
// dates, which LetteredCopy relies on when it takes the latest.
std::string Compact(const TBankDate& Date) {
  std::string iso = BankDateIso(Date);
  iso.erase(std::remove(iso.begin(), iso.end(), '-'), iso.end());
  return iso;
}

// The matches, offsets and unmatched lists in Result hold positions in Statement.Transactions and
// Ledger, not line numbers. Neither list may be reordered or filtered after Reconcile has run, or
// the output would name the wrong operations.
struct TRun {
  TBankStatement Statement;
  std::vector<TFecEntry> Ledger;
  TReconciliation Result;
  TReconStatement Etat;
  std::optional<TBankDate> Date;
  bool ByLine = true;
  std::size_t StatementLine(std::size_t S) const { return StatementLineNumber(Statement, S); }
};

nlohmann::ordered_json Lines(const TRun& Run, const std::vector<std::size_t>& Indices,
                             bool Statement) {
  // Started as an array so that an empty list is written as [] and not as null.
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (std::size_t i : Indices)
    out.push_back(Statement ? Run.StatementLine(i) : Run.Ledger[i].Line);
  return out;
}

// Keeps an unknown amount apart from a zero one: null means that there is no value.
nlohmann::ordered_json OrNull(const std::optional<TFecDecimal>& Value) {
  return Value ? nlohmann::ordered_json(CanonicalText(*Value)) : nlohmann::ordered_json(nullptr);
}

void WriteJson(const TRun& Run) {
  nlohmann::ordered_json out;
  out["matches"] = nlohmann::ordered_json::array();
  for (const TReconMatch& m : Run.Result.Matches) {
    nlohmann::ordered_json j;
    j["statement_lines"] = Lines(Run, m.Statement, true);
    j["ledger_lines"] = Lines(Run, m.Ledger, false);
    j["sure"] = m.Sure;
    j["rule"] = ReconRuleName(m.Rule);
    // GapCents is a whole number of cents, and the 2 places its decimal point: 150 is 1.50. The
    // gap is written even when it is zero, whereas the text output leaves a zero gap out.
    j["gap"] = CanonicalText(TFecDecimal{m.GapCents, 2});
    out["matches"].push_back(std::move(j));
  }
  out["offsets"] = nlohmann::ordered_json::array();
  for (const auto& o : Run.Result.Offsets)
    out["offsets"].push_back({{"ledger_lines", Lines(Run, o, false)}});
  out["unmatched_statement"] = Lines(Run, Run.Result.UnmatchedStatement, true);
  out["unmatched_ledger"] = Lines(Run, Run.Result.UnmatchedLedger, false);
  nlohmann::ordered_json etat;
  etat["date"] = Run.Date ? nlohmann::ordered_json(BankDateIso(*Run.Date)) : nullptr;
  etat["bank_balance"] = OrNull(Run.Etat.BankBalance);
  etat["outstanding_ledger"] = CanonicalText(Run.Etat.OutstandingLedger);
  etat["unbooked_statement"] = CanonicalText(Run.Etat.UnbookedStatement);
  etat["books_balance"] = CanonicalText(Run.Etat.BooksBalance);
  etat["difference"] = OrNull(Run.Etat.Difference);
  out["etat"] = std::move(etat);
  // The object goes on one line. Text that is not valid UTF-8 gets replacement characters, where
  // the default handler would throw an exception that ReportErrors does not list.
  std::cout << out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

void WriteText(const TRun& Run) {
  const char* where = Run.ByLine ? "ligne " : "opération ";
  for (const TReconMatch& m : Run.Result.Matches) {
    std::cout << (m.Sure ? "sûr" : "à vérifier") << " (" << ReconRuleName(m.Rule) << ")";
    if (m.GapCents != 0) std::cout << ", écart " << Shown(TFecDecimal{m.GapCents, 2});
    std::cout << " :\n";
    for (std::size_t s : m.Statement) {
      const TBankTransaction& t = Run.Statement.Transactions[s];
      std::cout << "  relevé " << where << Run.StatementLine(s) << " : " << French(t.Date) << " "
                << Shown(t.Amount) << " " << t.Label << "\n";
    }
    for (std::size_t l : m.Ledger) {
      const TFecEntry& e = Run.Ledger[l];
      // FEC labels are converted to UTF-8 here, while the statement's labels above are printed as
      // they are held.
      std::cout << "  FEC ligne " << e.Line << " : " << FrenchCompact(e.Date) << " "
                << Shown(*ReadFecAmount(e.Amount)) << " " << ToUtf8(e.Label) << "\n";
    }
  }
  // The text names the first two positions of each offset, so an offset needs at least two; the
  // JSON lists every position it holds.
  for (const auto& o : Run.Result.Offsets)
    std::cout << "s'annulent : FEC lignes " << Run.Ledger[o[0]].Line << " et "
              << Run.Ledger[o[1]].Line << "\n";
  for (std::size_t s : Run.Result.UnmatchedStatement) {
    const TBankTransaction& t = Run.Statement.Transactions[s];
    std::cout << "relevé seul, " << where << Run.StatementLine(s) << " : " << French(t.Date) << " "
              << Shown(t.Amount) << " " << t.Label << "\n";
  }
  for (std::size_t l : Run.Result.UnmatchedLedger) {
    const TFecEntry& e = Run.Ledger[l];
    std::cout << "FEC seul, ligne " << e.Line << " : " << FrenchCompact(e.Date) << " "
              << Shown(*ReadFecAmount(e.Amount)) << " " << ToUtf8(e.Label) << "\n";
  }
  std::cout << "État de rapprochement" << (Run.Date ? " au " + French(*Run.Date) : "") << " :\n";
  std::cout << "  solde du relevé : "
            << (Run.Etat.BankBalance ? Shown(*Run.Etat.BankBalance) : "inconnu (--solde MONTANT)")
            << "\n";
  std::cout << "  opérations du FEC non pointées : " << Shown(Run.Etat.OutstandingLedger) << "\n";
  std::cout << "  opérations du relevé absentes du FEC : " << Shown(Run.Etat.UnbookedStatement)
            << "\n";
  std::cout << "  solde du FEC : " << Shown(Run.Etat.BooksBalance) << "\n";
  std::cout << "  différence : " << (Run.Etat.Difference ? Shown(*Run.Etat.Difference) : "inconnue")
            << "\n";
}

// Path's extension in lower case: ".xlsx".
std::string LowerExtension(const std::string& Path) {
  // Only the last suffix counts, and a file named just ".xlsx" has no extension for
  // std::filesystem, so it would get CSV.
  std::string end = std::filesystem::path(Path).extension().string();
  // The unsigned char parameter matters: std::tolower is undefined for the negative values that
  // bytes above 127 can have as plain char.
  std::transform(end.begin(), end.end(), end.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return end;
}

// A name that promises a workbook Tallivo does not write would get CSV bytes
// a spreadsheet then calls broken: refused before anything is read.
void CheckEtatName(const std::string& Path) {
  const std::string end = LowerExtension(Path);
  if (end == ".ods" || end == ".xls" || end == ".fods" || end == ".xlsm")
    throw TUsageError{"--etat : l'état de rapprochement s'écrit en classeur .xlsx ou en CSV ; « " +
                      Path + " » n'est ni l'un ni l'autre (nommez-le en .xlsx ou en .csv)."};
}

// The reconciliation statement's bytes: a workbook when Path ends in .xlsx,
// else CSV.
std::string EtatBytes(const TRun& Run, const std::string& Path) {
  const TTable table = ReconStatementTable(Run.Statement, Run.Ledger, Run.Result, Run.Etat);
  // Any other name, even one without an extension, gets CSV; CheckEtatName has already refused the
  // workbook extensions that are not written.
  if (LowerExtension(Path) != ".xlsx") return ReconStatementCsv(table);
  try {
    return XlsxBytes(table);
  } catch (const EWorkbookError& e) {
    // Rethrown as a usage fault so that the message names --etat.
    throw TUsageError{std::string("--etat : ") + e.what()};
  }
}

// The FEC copy with the sure groups lettered, codes after the account's
// highest, DateLet the group's last statement date.
std::string LetteredCopy(const TFecFile& Fec, const TRun& Run, const std::string& Highest) {
  std::map<std::string, std::vector<TFecLettering>> byDate;
  std::string code = Highest;
  for (const TReconMatch& m : Run.Result.Matches) {
    // Groups still to be checked by a person are not lettered and use up no code.
    if (!m.Sure) continue;
    // Codes follow the order of the matches, not of the dates: the first sure group takes the code
    // after Highest, the next one the code after that.
    code = NextLetterCode(code);
    std::string date;
    // With statement lines of 5 and 12 March 2024, the texts are "20240305" and "20240312", and
    // the group gets the second.
    for (std::size_t s : m.Statement)
      date = std::max(date, Compact(Run.Statement.Transactions[s].Date));
    // All the group's ledger lines share its code and its date, so they are written in the same
    // pass.
    for (std::size_t l : m.Ledger) byDate[date].push_back({Run.Ledger[l].Line, code});
  }
  // With no sure group the copy is the FEC's own bytes.
  if (byDate.empty()) return std::string(Fec.Bytes());
  // One date per pass of the writer: each pass letters more lines of the copy before.
  std::string bytes;
  bool first = true;
  for (const auto& [date, letterings] : byDate) {
    if (first) {
      bytes = WriteLetteredFec(Fec, letterings, date);
      first = false;
    } else {
      // The line numbers in letterings come from the FEC first read, so they fit this copy only as
      // long as the writer keeps each entry on its line.
      const TFecFile copy = TFecFile::Parse(bytes);
      bytes = WriteLetteredFec(copy, letterings, date);
    }
  }
  return bytes;
}

int Run(const TReconcileArgs& Args) {
  if (Args.Account.empty())
    throw TUsageError{"--rapprochement demande --compte NUM (le compte de banque du FEC)."};
  if (Args.Statement.empty())
    throw TUsageError{"--rapprochement : il manque le fichier du relevé."};
  // ReadFecInput would take an empty name for standard input; here that has to be asked for with
  // "-".
  if (Args.File.empty()) throw TUsageError{"--rapprochement : il manque le FEC."};
  // Standard input can be read only once, so it cannot supply both files.
  if (IsStandardInput(Args.Statement) && IsStandardInput(Args.File))
    throw TUsageError{
        "--rapprochement : le relevé et le FEC ne peuvent pas venir tous deux de l'entrée "
        "standard."};
  if (Args.Write && WritesOver(*Args.Write, Args.File))
    throw TUsageError{"--write : la copie lettrée ne peut pas remplacer le FEC lu."};
  if (Args.Etat) CheckEtatName(*Args.Etat);
  if (Args.Etat && WritesOver(*Args.Etat, Args.File))
    throw TUsageError{"--etat : l'état de rapprochement ne peut pas remplacer le FEC lu."};
  // Compares the outputs that were given two by two, each skipping itself; with a shared path, the
  // later write would replace the earlier one.
  for (const auto* out : {&Args.Write, &Args.Etat, &Args.Entries})
    for (const auto* other : {&Args.Write, &Args.Etat, &Args.Entries})
      if (out != other && *out && *other && SamePath(**out, **other))
        throw TUsageError{"--write, --etat et --ecritures écrivent chacun un fichier à lui."};
  if (Args.Entries && WritesOver(*Args.Entries, Args.File))
    throw TUsageError{"--ecritures : les écritures ne peuvent pas remplacer le FEC lu."};
  TStatementEntryOptions entryOptions;
  entryOptions.BankAccount = Args.Account;
  // An account or journal not given keeps the default set in TStatementEntryOptions.
  if (Args.ChargeAccount) entryOptions.ChargeAccount = *Args.ChargeAccount;
  if (Args.SuspenseAccount) entryOptions.SuspenseAccount = *Args.SuspenseAccount;
  if (Args.Journal) entryOptions.Journal = *Args.Journal;
  std::optional<TFecDecimal> balance;
  // Read before the files, so a mistyped amount is refused at once with --solde named. Without the
  // option, balance stays empty.
  if (Args.Balance) balance = ReadFecAmount(AmountOption("--solde", *Args.Balance));

  TRun run;
  try {
    run.Statement = ReadStatement(ReadTextInput(Args.Statement), {}, Args.Sheet);
  } catch (const EBankStatementError& e) {
    // Statement errors have a reporter of their own that needs the file's name, so they are
    // handled here and give status 2 without going through ReportErrors.
    SayStatementError(Args.Statement, e);
    return BadInput;
  }
  // Decides whether WriteText calls a statement number "ligne" or "opération".
  run.ByLine =
      run.Statement.Form == TStatementForm::Csv || run.Statement.Form == TStatementForm::Cfonb120;
  const TFecInput input = ReadFecInput(Args.File, "--rapprochement");
  // input is passed by value and kept, because its CrLineEnds is needed again when the copy is
  // made.
  const TFecFile fec = ParseFecInput(input, Args.File);
  const std::u16string key = DecodeAs(Args.Account, TTextEncoding::Utf8);
  run.Ledger = fec.UnletteredEntries(key);
  run.Result = Reconcile(run.Statement, run.Ledger);
  run.Date = ReconDate(run.Statement);
  // The books' balance is asked for at the statement's date, in eight digits, so that the two
  // balances compare at the same day; a statement without a date passes an empty string.
  const TFecDecimal books = BooksBalance(fec, key, run.Date ? Compact(*run.Date) : std::string());
  run.Etat = ReconStatementOf(run.Statement, run.Ledger, run.Result, books, balance);
  // Made before anything is printed: a copy refused leaves no result on
  // standard output.
  std::string copy;
  if (Args.Write) {
    const auto account = fec.FindAccount(key);
    try {
      // Lettering starts after the account's highest code, so new groups do not reuse one. The
      // line ends are restored last, since the writer's passes parse the text with LF.
      copy = WithLineEndsOf(input, LetteredCopy(fec, run, fec.Accounts()[*account].HighestCode));
    } catch (const ELetterCodesExhausted&) {
      // A TInputError, because the command line is not at fault: the message comes without the
      // pointer to --help.
      throw TInputError{"--write : plus aucun code de lettrage libre pour le compte " +
                        Args.Account + " : ZZZ est atteint ; la copie lettrée n'est pas écrite."};
    }
  }
  if (Args.Json)
    WriteJson(run);
  else
    WriteText(run);
  // From here on the result is already on standard output, so a file that cannot be written gives
  // status 2 after it.
  if (Args.Write) WriteFile(*Args.Write, copy);
  if (Args.Etat) WriteFile(*Args.Etat, EtatBytes(run, *Args.Etat));
  if (Args.Entries) {
    try {
      // Only the statement lines without a match become entries, since these are the ones the
      // books lack.
      WriteFile(*Args.Entries,
                WriteStatementEntries(run.Statement, run.Result.UnmatchedStatement, entryOptions));
    } catch (const std::invalid_argument& e) {
      throw TUsageError{std::string("--ecritures : ") + e.what()};
    }
  }
  std::cout.flush();
  // A group that is not sure counts as found too; offsets alone do not.
  return run.Result.Matches.empty() ? NoneFound : Found;
}

}  // namespace

// The message given here serves for memory running out outside ParseFecInput, which reports its
// own shortage with the file's name.
int RunReconcile(const TReconcileArgs& Args) {
  return ReportErrors([&] { return Run(Args); }, "mémoire insuffisante pour lire ce fichier.");
}

}  // namespace tallivo::cli
