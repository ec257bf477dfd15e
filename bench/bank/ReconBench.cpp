// SPDX-License-Identifier: GPL-3.0-or-later
// Reconciliation's cost beside reading its two files, for a generated month
// (about 1 000 statement lines) and a year of them end to end (12 000): the
// statement as a bank CSV and the FEC (each 512000 line with its
// counterpart) written once, then read (the statement, the FEC, the
// account's open lines) alone, and read and reconciled. The ratios, measured
// side by side in one run, are the figures; the machine is shared.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iomanip>
#include <map>
#include <string>

#include "RatioReport.h"
#include "ReconMonths.h"
#include "bank/Reconciliation.h"
#include "bank/StatementRead.h"
#include "ledger/FecFile.h"
#include "ledger/FileBytes.h"

namespace {

using namespace tallivo;

// Writes generated reconciliation data as a bank CSV and a FEC, then times reading them back,
// alone and followed by Reconcile. The first call of FilesOf makes the files of both inputs,
// before any timed loop. Each turn of either benchmark goes through Read, so the two rows differ
// by the reconciling and the count of sure matches. PrintRatios finds the rows by input name.
// Commas serves both writers, turning the decimal points of amounts into commas.
std::string Commas(std::string Text) {
  for (char& c : Text)
    if (c == '.') c = ',';
  return Text;
}

// Each UTF-16 unit becomes one byte, which is valid UTF-8 only below 0x80: an "é" would come out
// as the lone byte E9.
std::string Utf8(const std::u16string& Text) {
  return {Text.begin(), Text.end()};  // the generator writes ASCII only
}

std::string StatementCsv(const bench::TReconMonth& Month) {
  std::string out = "Date;Libellé;Numéro de chèque;Référence;Montant\r\n";
  for (const TBankTransaction& t : Month.Statement.Transactions) {
    const std::string iso = BankDateIso(t.Date);
    // Cuts the ISO date by position and turns it round: 2026-03-20 becomes 20/03/2026. The fields
    // are not quoted, so a label, cheque or reference holding ";" would shift the columns.
    out += iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4) + ";" + t.Label +
           ";" + t.Cheque + ";" + t.EndToEnd + ";" + Commas(CanonicalText(t.Amount)) + "\r\n";
  }
  return out;
}

std::string Fec(const bench::TReconMonth& Month) {
  std::string out =
      "JournalCode\tJournalLib\tEcritureNum\tEcritureDate\tCompteNum\tCompteLib\tCompAuxNum\t"
      "CompAuxLib\tPieceRef\tPieceDate\tEcritureLib\tDebit\tCredit\tEcritureLet\tDateLet\t"
      "ValidDate\tMontantdevise\tIdevise\n";
  std::size_t number = 0;
  for (const TFecEntry& e : Month.Ledger) {
    // The sign chooses the column, as the FEC has separate Debit and Credit amounts: "-12.50"
    // gives 0,00 in debit and 12,50 in credit on the 512000 line, and the reverse on the 471000
    // line.
    const bool debit = e.Amount[0] != '-';
    const std::string amount = Commas(debit ? e.Amount : e.Amount.substr(1));
    // Both lines of an entry share this head, so the number goes up once per entry and the pair
    // balances under it.
    const std::string head = "BQ\tBanque\t" + std::to_string(++number) + "\t" + e.Date + "\t";
    const std::string tail = "\t\t\t" + Utf8(e.PieceRef) + "\t" + e.Date + "\t" + Utf8(e.Label);
    // EcritureLet and DateLet stay empty, which leaves the line open for UnletteredEntries to
    // return in Read.
    out += head + "512000\tBanque" + tail + "\t" + (debit ? amount : "0,00") + "\t" +
           (debit ? "0,00" : amount) + "\t\t\t" + e.Date + "\t\t\n";
    out += head + "471000\tAttente" + tail + "\t" + (debit ? "0,00" : amount) + "\t" +
           (debit ? amount : "0,00") + "\t\t\t" + e.Date + "\t\t\n";
  }
  return out;
}

// Name is part of the file names, the key in FilesOf and the end of the row names, so it must
// match the names given to BENCHMARK_CAPTURE.
struct TInput {
  const char* Name;
  bool Year;
};
const TInput Inputs[] = {{"month", false}, {"year", true}};

struct TFiles {
  std::string Statement, Fec;
};

const TFiles& FilesOf(const TInput* Input) {
  struct TAll {
    std::map<std::string, TFiles> Files;
    TAll() {
      for (const TInput& input : Inputs) {
        // A new maker for each input, so nothing carries over from the month to the year.
        bench::TReconMonthMaker maker(2026);
        const bench::TReconMonth month = input.Year ? maker.MakeYear(1000) : maker.Make(1000);
        const std::string stem =
            "/tmp/tallivo_recon_bench_" + std::to_string(getpid()) + "_" + input.Name;
        TFiles files{stem + ".csv", stem + ".txt"};
        std::ofstream(files.Statement, std::ios::binary) << StatementCsv(month);
        std::ofstream(files.Fec, std::ios::binary) << Fec(month);
        Files[input.Name] = files;
      }
    }
    // Runs when the static object is destroyed at normal exit; a killed process leaves its files
    // in /tmp.
    ~TAll() {
      for (const auto& [name, files] : Files) {
        std::remove(files.Statement.c_str());
        std::remove(files.Fec.c_str());
      }
    }
  };
  static const TAll all;
  return all.Files.at(Input->Name);
}

// Returned after the mapping and the parsed FEC are gone, so it must own what it holds and keep no
// view into the files.
struct TRead {
  TBankStatement Statement;
  std::vector<TFecEntry> Ledger;
};

// Both files mapped and read, as tallivo-cli --rapprochement does.
TRead Read(const TFiles& Files) {
  const TFileBytes statementBytes = TFileBytes::Map(Files.Statement);
  TRead read{ReadStatement(statementBytes.View()), {}};
  const TFecFile fec = TFecFile::Parse(TFileBytes::Map(Files.Fec));
  // Only the bank account is taken; the 471000 counterparts are parsed with the rest of the file
  // but left out here.
  read.Ledger = fec.UnletteredEntries(u"512000");
  return read;
}

void BM_Read(benchmark::State& State, const TInput* Input) {
  const TFiles& files = FilesOf(Input);
  for (auto _ : State) {
    const TRead read = Read(files);
    benchmark::DoNotOptimize(read.Ledger.data());
  }
}

void BM_ReadAndReconcile(benchmark::State& State, const TInput* Input) {
  const TFiles& files = FilesOf(Input);
  std::size_t sure = 0;
  for (auto _ : State) {
    const TRead read = Read(files);
    const TReconciliation r = Reconcile(read.Statement, read.Ledger);
    // Set back to zero at each turn, so the counter shows the matches of one reconciliation and
    // not a sum over the iterations.
    sure = 0;
    for (const TReconMatch& m : r.Matches) sure += m.Sure ? 1 : 0;
    benchmark::DoNotOptimize(r.Matches.data());
  }
  State.counters["sure"] = static_cast<double>(sure);
}

BENCHMARK_CAPTURE(BM_Read, month, &Inputs[0])->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadAndReconcile, month, &Inputs[0])
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Read, year, &Inputs[1])->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadAndReconcile, year, &Inputs[1])
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// After the rows: each input's read and reconciled over read alone, and the
// year over the month.
void PrintRatios(const bench::TRatioReport& Report, std::ostream& Out) {
  Out << "\nRead and reconciled over read alone (real time, same run):\n";
  for (const TInput& input : Inputs) {
    const bench::TRowTimes* both = Report.Find(std::string("BM_ReadAndReconcile/") + input.Name);
    const bench::TRowTimes* read = Report.Find(std::string("BM_Read/") + input.Name);
    if (both == nullptr || read == nullptr) continue;
    // Reading at 10 ms and both at 13 ms would print 1.30x: reconciling adds 30 % to the read.
    Out << "  " << std::left << std::setw(6) << input.Name << std::right << std::fixed
        << std::setprecision(2) << std::setw(8) << both->Real / read->Real << "x read\n";
  }
  const bench::TRowTimes* year = Report.Find("BM_ReadAndReconcile/year");
  const bench::TRowTimes* month = Report.Find("BM_ReadAndReconcile/month");
  // With about twelve times the lines, a figure near 12 means the cost grows in step with them,
  // and one well above means it grows faster. The number format is set again because the loop may
  // have printed no row.
  if (year != nullptr && month != nullptr)
    Out << "  a year over a month: " << std::fixed << std::setprecision(2)
        << year->Real / month->Real << "x\n";
}

}  // namespace

// The result is 1 for an unrecognized argument, otherwise 0, even when a benchmark reported an
// error.
int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, PrintRatios);
}
