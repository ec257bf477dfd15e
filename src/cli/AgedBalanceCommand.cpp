// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgedBalanceCommand.h"

#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>
#include <vector>

#include "CommandErrors.h"
#include "CommandLineValues.h"
#include "InputFiles.h"
#include "amounts/FormatSettings.h"
#include "amounts/TextEncoding.h"
#include "ledger/FecDateText.h"
#include "ledger/FecFile.h"
#include "ledger/FecValues.h"
#include "ledger/FecWarnings.h"
#include "lettering/ThirdPartyAccounts.h"
#include "yearend/AgedBalance.h"

namespace tallivo::cli {

namespace {

// Turns the arguments of --balance-agee into an aged balance on standard output. Run checks the
// date and the prefixes before it reads the FEC, so a mistyped option costs no parsing, then gives
// the parsed file, the chosen accounts and the date to AgedBalance. The result goes either to
// WriteText, which needs every row before it can align the columns, or to WriteJson. Bad options
// leave Run as a TUsageError, and RunAgedBalance wraps the whole run in ReportErrors.
constexpr int Done = 0;

// Cuts Text at its commas and strips blanks: "401, 411" gives "401" and "411". The loop also runs
// when start equals the size, so an empty text or a trailing comma yields an empty part and is
// refused.
std::vector<std::string> Prefixes(const std::string& Text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= Text.size()) {
    // After the last comma find returns npos; min brings it back to the end of the text, and start
    // then passes the size and ends the loop.
    const std::size_t comma = std::min(Text.find(',', start), Text.size());
    std::string part = Text.substr(start, comma - start);
    part.erase(0, part.find_first_not_of(' '));
    part.erase(part.find_last_not_of(' ') + 1);
    if (part.empty() || part.find_first_of("\t|;\r\n") != std::string::npos)
      throw TUsageError{"--comptes : « " + Text + " » n'est pas une liste de préfixes de comptes."};
    out.push_back(part);
    start = comma + 1;
  }
  return out;
}

// "-1234.50" as "-1234,50": the French decimal comma, no grouping, so that a
// spreadsheet reads the column as numbers.
std::string French(std::string Canonical) {
  std::replace(Canonical.begin(), Canonical.end(), '.', ',');
  return Canonical;
}

// Characters, not bytes, for the columns to line up.
std::size_t Width(const std::string& Utf8) {
  // Counts the bytes that do not continue a UTF-8 character (10xxxxxx), so "é", two bytes long,
  // counts for one.
  return static_cast<std::size_t>(std::count_if(Utf8.begin(), Utf8.end(), [](char C) {
    return (static_cast<unsigned char>(C) & 0xC0) != 0x80;
  }));
}

std::string Padded(const std::string& Text, std::size_t To, bool Right) {
  // The test comes before the subtraction because both sizes are unsigned: a text wider than To
  // would otherwise ask for a huge pad.
  const std::string pad(To > Width(Text) ? To - Width(Text) : 0, ' ');
  return Right ? pad + Text : Text + pad;
}

void WriteText(const TAgedBalance& Balance) {
  static const char* const sideNames[AgedSideCount] = {"Clients", "Fournisseurs", "Autres comptes"};
  static const char* const sideTotals[AgedSideCount] = {"Total clients", "Total fournisseurs",
                                                        "Total autres comptes"};
  std::vector<std::vector<std::string>> rows;
  rows.push_back(
      {"Compte", "Libellé", "Solde", "0-30 j", "31-60 j", "61-90 j", "91-180 j", "> 180 j"});
  const auto sums = [](std::vector<std::string> Row, const TAgedSums& Sums) {
    Row.push_back(French(Sums.Balance));
    for (const std::string& amount : Sums.Amounts) Row.push_back(French(amount));
    return Row;
  };
  // Their titles stay out of the column widths, or "Fournisseurs" would widen the account column.
  std::vector<std::size_t> heads;  // rows that name a side
  // One pass per side groups the accounts by side and keeps their order within it. A side without
  // accounts gets neither title nor total.
  for (std::size_t s = 0; s < AgedSideCount; ++s) {
    bool any = false;
    for (const TAgedAccount& account : Balance.Accounts) {
      if (static_cast<std::size_t>(account.Side) != s) continue;
      if (!any) {
        heads.push_back(rows.size());
        rows.push_back({sideNames[s]});
        any = true;
      }
      rows.push_back(sums({ToUtf8(account.Key), ToUtf8(account.Label)}, account.Sums));
    }
    if (any) rows.push_back(sums({sideTotals[s], ""}, Balance.SideTotals[s]));
  }
  rows.push_back(sums({"Total général", ""}, Balance.Totals));
  // One width per header cell. A row must not have more than eight cells, so Amounts must hold
  // five at most.
  std::vector<std::size_t> widths(8, 0);
  for (std::size_t r = 0; r < rows.size(); ++r)
    if (std::find(heads.begin(), heads.end(), r) == heads.end())
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        widths[c] = std::max(widths[c], Width(rows[r][c]));
  std::cout << "Balance âgée au " << FecDateFrench(Balance.Date) << "\n";
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      // A single cell marks a side's title, printed without padding.
      if (row.size() == 1) {
        line = row[c];
        break;
      }
      // The key and the label are aligned left, the amounts from the third column on right.
      line += (c ? "  " : "") + Padded(row[c], widths[c], c >= 2);
    }
    line.erase(line.find_last_not_of(' ') + 1);
    std::cout << line << "\n";
  }
}

// Amounts keep their canonical form with a dot here, unlike in the table. The totals are those of
// all accounts together; the totals per side are not written.
void WriteJson(const TAgedBalance& Balance) {
  nlohmann::ordered_json out;
  out["date"] = FecDateIso(Balance.Date);
  out["buckets"] = nlohmann::ordered_json::array();
  for (const std::string_view name : AgedBucketNames()) out["buckets"].push_back(name);
  out["accounts"] = nlohmann::ordered_json::array();
  for (const TAgedAccount& account : Balance.Accounts) {
    nlohmann::ordered_json a;
    a["account"] = ToUtf8(account.Key);
    a["label"] = ToUtf8(account.Label);
    a["balance"] = account.Sums.Balance;
    a["amounts"] = account.Sums.Amounts;
    out["accounts"].push_back(a);
  }
  out["totals"] = Balance.Totals.Amounts;
  std::cout << out.dump() << "\n";
}

int Run(const TAgedBalanceArgs& Args) {
  std::string date;
  if (Args.Date) {
    const auto read = ReadFecDate(*Args.Date);
    if (!read) throw TUsageError{"--date : « " + *Args.Date + " » n'est pas une date JJ/MM/AAAA."};
    date = read->CompactText();
  }
  const std::vector<std::string> prefixes =
      Args.Comptes ? Prefixes(*Args.Comptes) : std::vector<std::string>{};
  const TFecFile fec = TFecFile::Parse(ReadFecInput(Args.File, "--balance-agee").Bytes);
  for (const auto& warning : FecWarnings(fec, FormatSettings)) Say(warning);
  // An empty date means that --date was not given; the last entry's date takes its place, and is
  // empty in turn when the FEC has no entry.
  if (date.empty()) date = LastEntryDate(fec);
  if (date.empty()) throw TUsageError{"le FEC n'a aucune écriture : donnez la date avec --date."};
  const TAgedBalance balance = AgedBalance(fec, ThirdPartyAccounts(fec, prefixes), date);
  if (Args.Json)
    WriteJson(balance);
  else
    WriteText(balance);
  std::cout.flush();
  return Done;
}

}  // namespace

int RunAgedBalance(const TAgedBalanceArgs& Args) {
  return ReportErrors([&] { return Run(Args); }, "mémoire insuffisante pour lire ce fichier.");
}

}  // namespace tallivo::cli
