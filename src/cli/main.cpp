// SPDX-License-Identifier: GPL-3.0-or-later
// tallivo-cli: the long-list search from the command line.
//   tallivo-cli --target SUM [--tolerance T] [--limit N] [--max-size M]
//               [--nearest] [--json] [--account NUM] [--feuille NOM] [--colonne C] [FILE]
// and the automatic lettering of a FEC (AutoCommand.h):
//   tallivo-cli --auto (--account NUM ... | --all) [options] FEC
// and a bank statement listed (ReleveCommand.h):
//   tallivo-cli --releve FILE [--compte NUM] [--feuille NOM] [--json]
// and the aged balance of a FEC (AgedBalanceCommand.h):
//   tallivo-cli --balance-agee [--date JJ/MM/AAAA] [--comptes PREFIX,...] [--json] FEC
// and a statement reconciled with a FEC's bank account (ReconcileCommand.h):
//   tallivo-cli --rapprochement FILE --compte NUM [--feuille NOM] [--json] [--write OUT]
//               [--etat OUT] FEC
// Exit status: 0 when something matches exactly, 1 when nothing does, 2 on bad input
// or usage. Messages go to standard error, in French.

#include <CLI/CLI.hpp>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "AgedBalanceCommand.h"
#include "AmountBlame.h"
#include "AutoCommand.h"
#include "CommandErrors.h"
#include "CommandLineValues.h"
#include "InputFiles.h"
#include "ReconcileCommand.h"
#include "ReleveCommand.h"
#include "WorkbookInput.h"
#include "amounts/AmountReader.h"
#include "amounts/FormatSettings.h"
#include "amounts/TextDecoding.h"
#include "amounts/TextEncoding.h"
#include "files/WholeRead.h"
#include "ledger/FecFile.h"
#include "ledger/FecWarnings.h"
#include "ledger/FileBytes.h"
#include "search/LongSearch.h"
#include "search/LongSearchReport.h"
#include "search/LongSearchResult.h"

namespace {

using namespace tallivo;
using namespace tallivo::cli;

// Parses the command line and runs one mode: reconciliation, statement listing, aged balance,
// automatic lettering or, when none of these is asked for, the search for amounts that add up to a
// target. The first four fill an argument struct and return the status of their own function. The
// search is driven from here: amounts come from a FEC account, a workbook or a text file, go
// through TLongSearch, and the result is written as JSON or text. Amounts and their lines travel
// as parallel lists, so a refused position leads back to a line.
constexpr int Found = 0, NotFound = 1, BadInput = 2;
// Limits the messages, not the count: with 50 faulty lines, 20 are said and a last message gives
// the total of 50.
constexpr size_t ShownLineErrors = 20;

// "Ligne 3 : « abc » n'est pas un montant." as "ligne 3 : « abc » n'est pas
// un montant", the way it reads after the program's name.
std::string LineMessage(const std::u16string& Message) {
  std::string out = ToUtf8(Message);
  // Replacing one byte is enough here, since 'L' is a single byte in UTF-8. Other openings are
  // left as they are.
  if (out.rfind("Ligne", 0) == 0) out[0] = 'l';
  if (!out.empty() && out.back() == '.') out.pop_back();
  return out;
}

// Read whole or refused (InputFiles.h); a folder is refused, never taken
// for an empty list.
std::string ReadInput(const std::string& File) {
  return ReadTextInput(File);
}

// The amounts of a FEC account's unlettered lines (Debit − Credit) and their
// 1-based lines in the file.
struct TAccountAmounts {
  // Amounts and Lines run in parallel: Amounts[i] comes from line Lines[i]. Whatever adds to one
  // must add to the other, or a refusal would name the wrong line.
  std::vector<std::string> Amounts;
  std::vector<size_t> Lines;
  std::vector<std::string> Warnings;  // also said on standard error
  std::optional<TFecFile> File;       // kept to name a refused amount as written
};

TAccountAmounts AccountAmounts(TFecInput Input, const std::string& File,
                               const std::string& Account) {
  // A malformed file or an unknown account throws EFecError, naming the line.
  TAccountAmounts result;
  result.File.emplace(ParseFecInput(std::move(Input), File));
  // Refers to the file held inside result, so it may be taken only after the emplace and stays
  // good while result.File is neither reset nor moved from.
  const TFecFile& fec = *result.File;
  result.Warnings = FecWarnings(fec, FormatSettings);
  // Said before the entries are looked up, so the warnings are seen even when the account then
  // turns out to have nothing to search.
  for (const auto& warning : result.Warnings) Say(warning);
  for (const TFecEntry& entry : fec.UnletteredEntries(DecodeAs(Account, TTextEncoding::Utf8))) {
    result.Amounts.push_back(entry.Amount);
    result.Lines.push_back(entry.Line);
  }
  // An account with nothing left to letter is an error, not an empty search. Lines count from 1,
  // so the 0 points at none of them.
  if (result.Amounts.empty())
    throw EFecError(0, "Le compte " + Account + " n'a aucune ligne non lettrée.");
  return result;
}

// The members "lines" (the FEC line of each amount, by position) and, when
// the file has any, "warnings", as JSON text to follow "amounts".
std::string LinesMembers(const std::vector<size_t>& Lines,
                         const std::vector<std::string>& Warnings) {
  // The ordered type keeps "lines" ahead of "warnings", in the order they are set here.
  nlohmann::ordered_json members;
  members["lines"] = Lines;
  if (!Warnings.empty()) members["warnings"] = Warnings;
  const std::string object = members.dump();
  // Strips the outer braces and puts a comma in front, so the text can be inserted in an object
  // already begun: {"lines":[3,7]} becomes ,"lines":[3,7]. "lines" is set even for an empty list,
  // so the comma is always followed by a member.
  return "," + object.substr(1, object.size() - 2);
}

// Replaces the English labels of the CLI11 formatter and the text of its help flag. It changes
// only what the help shows, not how arguments are parsed.
void FrenchHelp(CLI::App& App) {
  auto formatter = App.get_formatter();
  formatter->label("Usage", "Utilisation");
  formatter->label("OPTIONS", "OPTIONS");
  formatter->label("Positionals", "Argument");
  formatter->label("REQUIRED", "obligatoire");
  formatter->column_width(26);
  App.set_help_flag("-h,--help", "Affiche cette aide et s'arrête.");
  App.footer(
      "Les montants sont lus dans FICHIER, ou sur l'entrée standard sans FICHIER ou avec « - » :\n"
      "un montant par ligne, ou des colonnes Débit / Crédit, ou un en-tête « Montant ».\n"
      "FICHIER peut être un classeur .xlsx, .ods ou .xls : il est lu comme le CSV de sa feuille ;\n"
      "--feuille et --colonne choisissent quand le classeur laisse le choix.\n"
      "Avec --account, FICHIER est un FEC et les montants sont les lignes non lettrées du\n"
      "compte (Débit − Crédit) ; le JSON donne alors leurs numéros de ligne (« lines »).\n"
      "Avec --tolerance, les combinaisons proches suivent les exactes, par écart croissant ;\n"
      "chaque ligne finit par son écart (somme − SOMME), et un second total les compte.\n"
      "Avec --releve, FICHIER est un relevé bancaire, sa forme reconnue à son contenu ; il est\n"
      "listé (soldes, opérations et leurs lignes), ou refusé en nommant la ligne et le champ ;\n"
      "un classeur est lu comme le CSV de sa feuille (--feuille NOM quand plusieurs en ont un).\n"
      "Avec --rapprochement RELEVE --compte NUM, FICHIER est un FEC : ses lignes non lettrées du\n"
      "compte NUM sont rapprochées du relevé, puis vient l'état de rapprochement.\n"
      "Statut de sortie : 0 si une combinaison exacte convient, 1 si aucune, 2 pour une entrée ou\n"
      "une ligne de commande incorrecte.");
}

}  // namespace

int main(int argc, char** argv) {
  // A C or C++ program starts in the "C" locale; this takes the one set in the user's environment.
  std::setlocale(LC_ALL, "");
  // Past a file size limit (ulimit -f) a write fails with EFBIG and is named,
  // instead of the signal ending the program with a temporary file left.
  std::signal(SIGXFSZ, SIG_IGN);
  // Comes before any reading or writing, because FormatSettings is handed to the amount readers,
  // to FecWarnings and to the text writer.
  LoadFormatSettings();

  CLI::App app("Cherche les combinaisons de montants dont la somme vaut exactement SOMME.",
               "tallivo-cli");
  FrenchHelp(app);
  // Numbers are taken as text and checked later by CountOption, AmountOption and ToleranceOption.
  // The parser stores its results through references to these variables, so they must live at
  // least as long as the parsing.
  std::string target, tolerance, limit = "1000", maxSize, account, file;
  bool nearest = false, json = false;
  app.add_option("--target", target, "La somme à rechercher, écrite comme un montant.")
      ->type_name("SOMME");
  // The option pointers are kept for their count(), which tells an option that was not given from
  // one given with its default or an empty value.
  CLI::Option* toleranceOption =
      app.add_option("--tolerance", tolerance,
                     "Donne aussi les combinaisons dont la somme est à au plus T de SOMME, "
                     "avec leur écart ; avec --auto, propose aussi les groupes équilibrés à "
                     "au plus T près.")
          ->type_name("T");
  CLI::Option* limitOption =
      app.add_option("--limit", limit, "Au plus N combinaisons listées (1000 par défaut).")
          ->type_name("N");
  CLI::Option* maxSizeOption =
      app.add_option("--max-size", maxSize, "Au plus M montants par combinaison.")->type_name("M");
  app.add_flag("--nearest", nearest,
               "Sans combinaison exacte, donne aussi les sommes atteintes les plus proches.");
  app.add_flag("--json", json, "Écrit le résultat en un objet JSON.");
  // A list because --auto accepts several accounts; the search refuses more than one further down.
  std::vector<std::string> accounts;
  // Without allow_extra_args(false), a list option would go on taking the arguments after its
  // value: in "--account 411 FEC", the file name would become a second account.
  app.add_option("--account", accounts,
                 "Dans un FEC, cherche parmi les lignes non lettrées du compte NUM "
                 "(CompAuxNum, sinon CompteNum) ; avec --auto, peut être répété.")
      ->type_name("NUM")
      ->allow_extra_args(false);
  // Two of its members, All and AcceptGaps, are bound directly to flags; the others are copied in
  // once the mode is known.
  cli::TAutoArgs autoArgs;
  bool autoMode = false;
  std::string days, maxLines, charge, product, journal, write, adjustments;
  app.add_flag("--auto", autoMode,
               "Lettrage automatique des comptes d'un FEC : les groupes sûrs, puis ceux à "
               "vérifier.");
  app.add_flag("--all", autoArgs.All,
               "Avec --auto : tous les comptes de tiers ayant des lignes non lettrées (ceux qui "
               "ont un CompAuxNum, sinon CompteNum 40… et 41… ; jamais 42 à 47, l'État et la TVA "
               "compris, sauf s'ils sont nommés).");
  // Shared by --auto and --balance-agee, and so kept outside both argument structs.
  std::string comptes;
  auto* comptesOption =
      app.add_option("--comptes", comptes,
                     "Avec --auto ou --balance-agee : les comptes dont le numéro commence par "
                     "l'un de ces débuts (par exemple 401,411,467), quelle que soit leur classe.")
          ->type_name("PREFIXE,…");
  auto* daysOption = app.add_option("--days", days,
                                    "Avec --auto : fenêtre de dates d'un groupe, en jours (70 par "
                                    "défaut).")
                         ->type_name("W");
  auto* maxLinesOption = app.add_option("--max-lines", maxLines,
                                        "Avec --auto : au plus K lignes par groupe (5 par défaut).")
                             ->type_name("K");
  app.add_flag("--accept-gaps", autoArgs.AcceptGaps,
               "Avec --auto et --tolerance : lettre aussi les groupes à écart sans concurrent, "
               "avec leur écriture d'écart.");
  auto* chargeOption =
      app.add_option("--compte-charge", charge, "Compte des écarts perdus (658000 par défaut).")
          ->type_name("C");
  std::string adjustingDate;
  auto* adjustingDateOption =
      app.add_option("--date-ecart", adjustingDate,
                     "Avec --accept-gaps : la date des écritures d'écart (aujourd'hui par "
                     "défaut).")
          ->type_name("JJ/MM/AAAA");
  auto* productOption =
      app.add_option("--compte-produit", product, "Compte des écarts gagnés (758000 par défaut).")
          ->type_name("P");
  auto* journalOption =
      app.add_option("--journal", journal, "Journal des écritures d'écart (OD par défaut).")
          ->type_name("J");
  auto* writeOption =
      app.add_option("--write", write,
                     "Avec --auto ou --rapprochement : écrit la copie lettrée du FEC dans OUT.")
          ->type_name("OUT");
  auto* adjustmentsOption =
      app.add_option("--adjustments", adjustments,
                     "Avec --accept-gaps : écrit les écritures d'écart (format FEC) dans FICHIER.")
          ->type_name("FICHIER");
  cli::TReleveArgs releveArgs;
  auto* releveOption =
      app.add_option("--releve", releveArgs.File,
                     "Lit le relevé bancaire FICHIER (CSV, OFX, CAMT.053, CFONB 120, ou classeur "
                     ".xlsx, .ods, .xls) et le liste.")
          ->type_name("FICHIER");
  // Stored in releveArgs, but also the bank account of --rapprochement, which copies it from
  // there.
  auto* compteOption =
      app.add_option("--compte", releveArgs.Account,
                     "Avec --releve : le compte à lire quand le fichier en a plusieurs.")
          ->type_name("NUM");
  bool agedBalance = false;
  std::string agedDate;
  app.add_flag("--balance-agee", agedBalance,
               "Balance âgée des comptes de tiers d'un FEC : le solde ouvert de chacun, par "
               "ancienneté des lignes non lettrées.");
  auto* agedDateOption =
      app.add_option("--date", agedDate,
                     "Avec --balance-agee : la date de la balance (la dernière écriture du FEC "
                     "par défaut).")
          ->type_name("JJ/MM/AAAA");
  // One variable for three uses: the sheet of a statement listed, of a statement reconciled, or of
  // a workbook of amounts.
  std::string sheet, column;
  app.add_option("--feuille", sheet,
                 "Dans un classeur (.xlsx, .ods, .xls), lit la feuille NOM quand plusieurs ont "
                 "des montants ; avec --releve ou --rapprochement, la feuille du relevé.")
      ->type_name("NOM");
  auto* columnOption =
      app.add_option("--colonne", column,
                     "Dans un classeur, lit la colonne C seule (A, B, …) quand aucun en-tête ne "
                     "dit laquelle.")
          ->type_name("C");
  cli::TReconcileArgs reconcileArgs;
  std::string etat, solde;
  auto* reconcileOption =
      app.add_option("--rapprochement", reconcileArgs.Statement,
                     "Rapproche le relevé RELEVE du compte de banque --compte NUM du FEC FICHIER.")
          ->type_name("RELEVE");
  auto* etatOption = app.add_option("--etat", etat,
                                    "Avec --rapprochement : écrit l'état de rapprochement "
                                    "dans OUT, en classeur si OUT finit par .xlsx, sinon en "
                                    "CSV.")
                         ->type_name("OUT");
  std::string ecritures, frais, attente;
  auto* ecrituresOption =
      app.add_option("--ecritures", ecritures,
                     "Avec --rapprochement : écrit les opérations du relevé absentes du FEC en "
                     "écritures à importer (format FEC) dans OUT.")
          ->type_name("OUT");
  auto* fraisOption =
      app.add_option("--compte-frais", frais,
                     "Avec --ecritures : le compte des frais bancaires (627000 par défaut).")
          ->type_name("NUM");
  auto* attenteOption =
      app.add_option("--compte-attente", attente,
                     "Avec --ecritures : le compte des autres opérations (471000 par défaut).")
          ->type_name("NUM");
  auto* soldeOption =
      app.add_option(
             "--solde", solde,
             "Avec --rapprochement : le solde de clôture du relevé quand il ne le donne pas.")
          ->type_name("MONTANT");
  // The name has no dashes, which makes it the positional argument. It is a FEC for --auto,
  // --balance-agee, --rapprochement and --account, and a list of amounts otherwise.
  app.add_option("FICHIER", file, "Le fichier des montants ; « - » : l'entrée standard.")
      ->type_name("");

  // Parsing and checks sit in this lambda, not in main itself, so that their exceptions are thrown
  // inside ReportErrors at the end.
  const auto run = [&]() -> int {
    // "--tolerance=" would otherwise take the next argument for its value.
    for (int i = 1; i < argc; ++i) {
      const std::string_view arg = argv[i];
      // After "--" the arguments are no longer options, so a file name ending in "=" must not be
      // refused.
      if (arg == "--") break;
      // Matches only when the first "=" is also the last character: "--limit=" is refused, while
      // "--write=a=" has a value and passes.
      if (arg.size() > 3 && arg.substr(0, 2) == "--" && arg.back() == '=' &&
          arg.find('=') == arg.size() - 1)
        throw TUsageError{std::string(arg.substr(0, arg.size() - 1)) + " : la valeur est vide."};
    }
    // The handlers go from the particular to the general: the first three types derive from
    // CLI::ParseError, which would catch them too if it came first.
    try {
      app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
      // A call for help reaches us as an exception but is a success: the help goes to standard
      // output and the status is 0.
      std::cout << app.help();
      return Found;
    } catch (const CLI::ExtrasError&) {
      std::string extra;
      for (const auto& a : app.remaining()) extra += (extra.empty() ? "" : " ") + a;
      throw TUsageError{"argument inattendu : « " + extra + " »."};
    } catch (const CLI::ArgumentMismatch& e) {
      // The library's message starts with the option's name and a colon; the part before the colon
      // is kept. Without a colon, find returns npos and the whole message is kept.
      const std::string what = e.what();
      throw TUsageError{"il manque la valeur de " + what.substr(0, what.find(':')) + "."};
    } catch (const CLI::ParseError& e) {
      throw TUsageError{std::string("ligne de commande incorrecte (") + e.what() + ")."};
    }
    // Gives std::nullopt for an option left out and the value otherwise, even an empty one, so the
    // command that receives it can tell the two apart.
    const auto given = [](CLI::Option* Option, const std::string& Value) {
      return Option->count() > 0 ? std::optional<std::string>(Value) : std::nullopt;
    };
    // The modes are tested in turn and each returns. The checks between them rely on this: they
    // refuse options whose own mode has already had its chance.
    if (reconcileOption->count() > 0) {
      if (autoMode || !target.empty() || !accounts.empty() || releveOption->count() > 0 ||
          adjustmentsOption->count() > 0 || columnOption->count() > 0)
        throw TUsageError{
            "--rapprochement ne va qu'avec --compte, --feuille, --json, --write, --etat, --solde, "
            "--ecritures, --compte-frais, --compte-attente et --journal."};
      // Statement was filled by the parser; the rest comes from variables shared with other modes.
      // The positional file is the FEC here, not the statement.
      reconcileArgs.Account = releveArgs.Account;
      reconcileArgs.Sheet = sheet;
      reconcileArgs.File = file;
      reconcileArgs.Json = json;
      reconcileArgs.Write = given(writeOption, write);
      reconcileArgs.Etat = given(etatOption, etat);
      reconcileArgs.Balance = given(soldeOption, solde);
      reconcileArgs.Entries = given(ecrituresOption, ecritures);
      reconcileArgs.ChargeAccount = given(fraisOption, frais);
      reconcileArgs.SuspenseAccount = given(attenteOption, attente);
      reconcileArgs.Journal = given(journalOption, journal);
      return cli::RunReconcile(reconcileArgs);
    }
    // Reached only without --rapprochement, so one of its own options here has nothing to act on.
    if (etatOption->count() > 0 || soldeOption->count() > 0 || ecrituresOption->count() > 0 ||
        fraisOption->count() > 0 || attenteOption->count() > 0)
      throw TUsageError{
          "--etat, --solde, --ecritures, --compte-frais et --compte-attente vont avec "
          "--rapprochement."};
    // Tested by count and not by value, so an empty name still selects this mode and Run can
    // refuse it.
    if (releveOption->count() > 0) {
      // The statement's name is the value of --releve itself, so a positional file as well would
      // be one too many.
      if (autoMode || !target.empty() || !accounts.empty() || !file.empty() ||
          comptesOption->count() > 0 || columnOption->count() > 0)
        throw TUsageError{"--releve ne va qu'avec --compte, --feuille et --json."};
      releveArgs.Json = json;
      releveArgs.Sheet = sheet;
      return cli::RunReleve(releveArgs);
    }
    // Must stay below the two modes that accept --compte: placed higher, it would refuse their
    // valid calls.
    if (compteOption->count() > 0)
      throw TUsageError{"--compte ne va qu'avec --releve ou --rapprochement."};
    if (agedBalance) {
      if (autoMode || !target.empty())
        throw TUsageError{"--balance-agee ne va ni avec --auto ni avec --target."};
      cli::TAgedBalanceArgs aged;
      // Date and prefixes are set only when given; otherwise the members keep what
      // TAgedBalanceArgs starts them with.
      if (agedDateOption->count() > 0) aged.Date = agedDate;
      if (comptesOption->count() > 0) aged.Comptes = comptes;
      aged.Json = json;
      aged.File = file;
      return cli::RunAgedBalance(aged);
    }
    // The aged balance has returned by now, so --auto is the one mode left that takes --comptes.
    if (!autoMode && comptesOption->count() > 0)
      throw TUsageError{"--comptes demande --auto ou --balance-agee."};
    if (agedDateOption->count() > 0)
      throw TUsageError{"--date demande --balance-agee (la balance âgée)."};
    // An option of one mode given to the other is refused, never ignored.
    const std::vector<std::pair<const char*, bool>> autoOnly = {
        {"--all", autoArgs.All},
        {"--days", daysOption->count() > 0},
        {"--max-lines", maxLinesOption->count() > 0},
        {"--accept-gaps", autoArgs.AcceptGaps},
        {"--compte-charge", chargeOption->count() > 0},
        {"--date-ecart", adjustingDateOption->count() > 0},
        {"--compte-produit", productOption->count() > 0},
        {"--journal", journalOption->count() > 0},
        {"--write", writeOption->count() > 0},
        {"--adjustments", adjustmentsOption->count() > 0}};
    // --limit starts as "1000", so only its count shows whether it was typed.
    const std::vector<std::pair<const char*, bool>> searchOnly = {
        {"--limit", limitOption->count() > 0},
        {"--max-size", maxSizeOption->count() > 0},
        {"--nearest", nearest}};
    // Goes through the table of the mode not chosen and stops at the first option present: --days
    // without --auto gives "--days demande --auto (le lettrage automatique)."
    for (const auto& [name, present] : autoMode ? searchOnly : autoOnly)
      if (present)
        throw TUsageError{std::string(name) +
                          (autoMode ? " ne va pas avec --auto : il sert à la recherche d'une somme "
                                      "(--target)."
                                    : " demande --auto (le lettrage automatique).")};
    if (autoMode) {
      if (!target.empty()) throw TUsageError{"--auto et --target ne vont pas ensemble."};
      autoArgs.Accounts = accounts;
      autoArgs.Json = json;
      autoArgs.File = file;
      autoArgs.Days = given(daysOption, days);
      autoArgs.Prefixes = given(comptesOption, comptes);
      autoArgs.MaxLines = given(maxLinesOption, maxLines);
      autoArgs.Tolerance = given(toleranceOption, tolerance);
      autoArgs.ChargeAccount = given(chargeOption, charge);
      autoArgs.ProductAccount = given(productOption, product);
      autoArgs.Journal = given(journalOption, journal);
      autoArgs.AdjustingDate = given(adjustingDateOption, adjustingDate);
      autoArgs.Write = given(writeOption, write);
      autoArgs.Adjustments = given(adjustmentsOption, adjustments);
      return cli::RunAuto(autoArgs);
    }
    // Checked here and not marked as required in the parser, because the other modes run without a
    // target.
    if (target.empty()) throw TUsageError{"l'option --target est obligatoire."};
    if (accounts.size() > 1) throw TUsageError{"--account ne peut être répété qu'avec --auto."};
    if (!accounts.empty()) account = accounts.front();

    TLongSearchOptions options;
    options.Limit = CountOption("--limit", limit, 0);
    // Left out, MaxSize keeps the default of TLongSearchOptions. The cap comes before the cast, so
    // a huge count cannot overflow an int: 5000 becomes 1000.
    if (!maxSize.empty())
      options.MaxSize =
          static_cast<int>(std::min<size_t>(CountOption("--max-size", maxSize, 1), 1000));
    options.Nearest = nearest;
    const std::string targetExact = AmountOption("--target", target);
    // Set only when asked for, so that a search without --tolerance differs from one with a
    // tolerance of zero.
    if (toleranceOption->count() > 0) options.Tolerance = ToleranceOption(tolerance);

    std::vector<std::string> amounts;
    // Set only for a FEC account, and this decides whether the JSON gets its "lines" member;
    // amountLines below is filled for every source.
    std::optional<std::vector<size_t>> lines;
    std::vector<std::string> warnings;
    // The line of each amount, to name the one a refusal is about.
    std::vector<size_t> amountLines;
    // Declared outside the branch because a refused amount is looked up in the file after the
    // branch has ended.
    std::optional<TFecFile> fecFile;
    if (!account.empty()) {
      TAccountAmounts fromFec = AccountAmounts(ReadFecInput(file, "--account"), file, account);
      fecFile = std::move(fromFec.File);
      amounts = std::move(fromFec.Amounts);
      lines = std::move(fromFec.Lines);
      // A copy, not a move: lines is still needed for the JSON, and amountLines for naming a
      // refused amount.
      amountLines = *lines;
      warnings = std::move(fromFec.Warnings);
    } else {
      const std::string input = ReadInput(file);
      // Asked before the other readers, so that a FEC given without an account gets a message
      // about --account and is not read as a list of amounts.
      if (IsFecHeader(input))
        throw TUsageError{"ce fichier est un FEC : choisissez le compte avec --account NUM."};
      // Called for text files too: it is what refuses --feuille and --colonne when the input is no
      // workbook.
      std::optional<TAmountReading> workbook = ReadWorkbookInput(input, sheet, column);
      const TAmountReading reading =
          workbook ? std::move(*workbook) : ReadAmountFile(input, FormatSettings);
      // One faulty line stops the search: a total found without it could be wrong, and would look
      // complete.
      if (!reading.Errors.empty()) {
        for (size_t i = 0; i < reading.Errors.size() && i < ShownLineErrors; ++i)
          Say(LineMessage(reading.Errors[i].Message));
        if (reading.Errors.size() > ShownLineErrors)
          Say("… " + std::to_string(reading.Errors.size()) + " lignes fautives en tout.");
        return BadInput;
      }
      if (reading.Amounts.empty()) throw TUsageError{"aucun montant à lire."};
      // Takes the exact text of each amount; amountLines is copied from the same reading, so
      // positions still agree.
      for (const auto& a : reading.Amounts) amounts.push_back(a.Exact);
      amountLines = reading.Lines;
    }

    // An optional, so that the search can be built inside the try and run after it.
    std::optional<TLongSearch> search;
    try {
      search.emplace(amounts, targetExact, options);
    } catch (const EAmountRefused& e) {
      // The value at fault named by its line, or by its option.
      const size_t at = e.Position();
      // A position below the number of amounts is an index in the list; others stand for the
      // tolerance or the target. For a FEC, BlamedAmount gets the file and the line, to name the
      // amount as written there.
      if (fecFile && at < amountLines.size()) {
        Say(BlamedAmount(*fecFile, amountLines[at], e.what()));
        return BadInput;
      }
      Say((at < amountLines.size()                   ? "ligne " + std::to_string(amountLines[at])
           : at == EAmountRefused::TolerancePosition ? std::string("--tolerance")
                                                     : std::string("--target")) +
          " : " + e.what());
      return BadInput;
    }
    const TLongSearchResult result = search->Run();
    // Written as it goes: a long listing is never held twice.
    if (json) {
      // Without a FEC the extra text is empty, and the object has neither "lines" nor "warnings"
      // from here.
      WriteLongSearchJson(std::cout, amounts, targetExact, result,
                          lines ? LinesMembers(*lines, warnings) : std::string());
    } else {
      WriteLongSearchText(std::cout, amounts, result, FormatSettings);
      // Said only with the text listing; in JSON mode this function adds no message of its own
      // after the result.
      for (const auto& note : LongSearchNotes(result)) Say(note);
    }
    std::cout.flush();
    // Only exact combinations count: a search that finds nothing but close sums, through
    // --tolerance or --nearest, still returns 1.
    return result.Exact.Count > 0 ? Found : NotFound;
  };
  return ReportErrors(run, "mémoire insuffisante pour lire ce fichier.");
}
