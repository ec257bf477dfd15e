// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a year of bank statements (12 000 transactions) in each form,
// beside `wc -l` of the same file, side by side in one run: the ratio, not
// the time, is the figure (the machine is shared).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iomanip>
#include <map>
#include <string>
#include <vector>

#include "RatioReport.h"
#include "WcLines.h"
#include "bank/StatementRead.h"
#include "ledger/FileBytes.h"

namespace {

using namespace tallivo;

// Turns one computed list of bank lines into four statement files, then times reading each file
// back against running `wc -l` on it. Csv, Ofx, Camt and Cfonb start from Year(), which gives the
// same lines at each call, so the files differ in notation and not in entries. Both benchmarks
// call PathOf before their timed loop, and its first call writes the four files, so that work
// stays out of the figures. PrintRatios then pairs the two times of a form by its name.
constexpr int Transactions = 12000;

struct TLine {
  int Month, Day;
  long Cents;
  std::string Label;
};

// A thousand lines a month, 36 a day: the last, i = 11999, falls in month 12 on day 1 + 999 / 36 =
// 28, a day February has too. More than 12 000 lines would give a month 13.
std::vector<TLine> Year() {
  std::vector<TLine> lines;
  for (int i = 0; i < Transactions; ++i) {
    // Spreads the amounts from -2000,00 to 1999,99 with no random generator: i = 1 gives 7919 -
    // 200000 = -192081 cents, that is -1920,81.
    const long cents = (static_cast<long>(i) * 7919 % 400000) - 200000;
    lines.push_back({1 + i / 1000, 1 + (i % 1000) / 36, cents == 0 ? 1 : cents,
                     "VIR SEPA FOURNISSEUR " + std::to_string(i % 997)});
  }
  return lines;
}

// Csv and Cfonb open at zero, so the plain sum is also their closing balance.
long Total(const std::vector<TLine>& Lines) {
  long total = 0;
  for (const auto& line : Lines) total += line.Cents;
  return total;
}

std::string Two(int N) {
  return (N < 10 ? "0" : "") + std::to_string(N);
}

// The sign is written apart because the division would lose it: -5 cents has 0 units and must read
// "-0,05", not "0,05".
std::string Decimal(long Cents, char Point) {
  const long magnitude = Cents < 0 ? -Cents : Cents;
  return (Cents < 0 ? "-" : "") + std::to_string(magnitude / 100) + Point +
         Two(static_cast<int>(magnitude % 100));
}

std::string Csv() {
  std::string out =
      "Compte;FR7630004008230001234567890\r\nSolde initial au 31/12/2024;0,00\r\n"
      "Date opération;Date valeur;Libellé;Montant\r\n";
  for (const auto& l : Year()) {
    const std::string date = Two(l.Day) + "/" + Two(l.Month) + "/2025";
    out += date + ";" + date + ";" + l.Label + ";" + Decimal(l.Cents, ',') + "\r\n";
  }
  return out + "Solde final au 31/12/2025;" + Decimal(Total(Year()), ',') + "\r\n";
}

std::string Ofx() {
  std::string out =
      "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\n\r\n<OFX>\r\n<BANKMSGSRSV1>\r\n"
      "<STMTTRNRS>\r\n<STMTRS>\r\n<CURDEF>EUR\r\n<BANKTRANLIST>\r\n";
  int n = 0;
  for (const auto& l : Year()) {
    // The inner values have no closing tag, as SGML allows; the line end finishes them. The
    // counter keeps each FITID distinct (TX1, TX2...), which the labels are not: they come round
    // again every 997 lines.
    out += "<STMTTRN>\r\n<TRNTYPE>OTHER\r\n<DTPOSTED>2025" + Two(l.Month) + Two(l.Day) +
           "\r\n<TRNAMT>" + Decimal(l.Cents, '.') + "\r\n<FITID>TX" + std::to_string(++n) +
           "\r\n<NAME>" + l.Label + "\r\n</STMTTRN>\r\n";
  }
  return out + "</BANKTRANLIST>\r\n<LEDGERBAL>\r\n<BALAMT>" + Decimal(Total(Year()), '.') +
         "\r\n<DTASOF>20251231\r\n</LEDGERBAL>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</"
         "BANKMSGSRSV1>\r\n</OFX>\r\n";
}

std::string Camt() {
  // In this form the amount has no sign and CdtDbtInd gives the direction: -192081 cents becomes
  // 1920.81 with DBIT. The closing balance follows the same rule.
  const auto amount = [](long Cents) { return Decimal(Cents < 0 ? -Cents : Cents, '.'); };
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document "
      "xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt><Stmt>\n"
      "<Acct><Id><IBAN>FR7630004008230001234567890</IBAN></Id><Ccy>EUR</Ccy></Acct>\n";
  const long total = Total(Year());
  out += "<Bal><Tp><CdOrPrtry><Cd>CLBD</Cd></CdOrPrtry></Tp><Amt Ccy=\"EUR\">" + amount(total) +
         "</Amt><CdtDbtInd>" + (total < 0 ? "DBIT" : "CRDT") + "</CdtDbtInd></Bal>\n";
  for (const auto& l : Year()) {
    out += "<Ntry><Amt Ccy=\"EUR\">" + amount(l.Cents) + "</Amt><CdtDbtInd>" +
           (l.Cents < 0 ? "DBIT" : "CRDT") + "</CdtDbtInd><BookgDt><Dt>2025-" + Two(l.Month) + "-" +
           Two(l.Day) + "</Dt></BookgDt><NtryDtls><TxDtls><RmtInf><Ustrd>" + l.Label +
           "</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>\n";
  }
  return out + "</Stmt></BkToCstmrStmt></Document>\n";
}

std::string Cfonb() {
  // Builds one record of 120 characters before its CR LF: 2 of code, 32 of bank and account, 14
  // for the two dates, 31 of label, 11 fixed, 14 of amount, 16 spaces. A field is known by its
  // place alone, so changing one width shifts all that follow.
  const auto record = [](const char* Code, int Month, int Day, long Cents,
                         const std::string& Label) {
    char amount[32];
    const long magnitude = Cents < 0 ? -Cents : Cents;
    // The zero fill puts the last digit at index 13, which the next line relies on. The largest
    // possible total, 12 000 times 200000 cents, has 10 digits and fits.
    std::snprintf(amount, sizeof amount, "%014ld", magnitude);
    // The last digit becomes a character that holds both digit and sign: -192081 ends in 1, so it
    // is written 0000000019208J, and +192081 would be 0000000019208A.
    amount[13] = (Cents < 0 ? "}JKLMNOPQR" : "{ABCDEFGHI")[amount[13] - '0'];
    std::string r = std::string(Code) + "30004    00823EUR2 00012345678  " + Two(Day) + Two(Month) +
                    "25" + "  " + Two(Day) + Two(Month) + "25";
    // Adding 31 spaces before cutting at 31 gives the exact width for a short, long or empty
    // label.
    r += (Label + std::string(31, ' ')).substr(0, 31) + "  0000001  " + amount +
         std::string(16, ' ');
    return r + "\r\n";
  };
  std::string out = record("01", 1, 1, 0, "");
  for (const auto& l : Year()) out += record("04", l.Month, l.Day, l.Cents, l.Label);
  return out + record("07", 12, 31, Total(Year()), "");
}

// Name is the file's extension, its key in PathOf and the end of its rows' names.
struct TForm {
  const char* Name;
  std::string (*Make)();
};

const TForm Forms[] = {{"csv", Csv}, {"ofx", Ofx}, {"camt053", Camt}, {"cfonb120", Cfonb}};

// The form's file, written once; removed at exit.
const std::string& PathOf(const TForm* Form) {
  struct TFiles {
    std::map<std::string, std::string> Paths;
    TFiles() {
      for (const TForm& form : Forms) {
        const std::string path =
            "/tmp/tallivo_bank_bench_" + std::to_string(getpid()) + "." + form.Name;
        // The unnamed stream closes at the end of this statement, so the whole file is written
        // before it is mapped or counted.
        std::ofstream(path, std::ios::binary) << form.Make();
        Paths[form.Name] = path;
      }
    }
    ~TFiles() {
      for (const auto& [name, path] : Paths) std::remove(path.c_str());
    }
  };
  static const TFiles files;
  return files.Paths.at(Form->Name);
}

// The file mapped and read, as tallivo-cli --releve does.
void BM_ReadStatement(benchmark::State& state, const TForm* Form) {
  const std::string& path = PathOf(Form);
  for (auto _ : state) {
    // Mapped anew at each turn, so the figure includes opening the file, as it does for wc.
    const TFileBytes bytes = TFileBytes::Map(path);
    const TBankStatement statement = ReadStatement(bytes.View());
    // A read that lost lines or raised a warning would give a time that means nothing, so it
    // becomes an error and the row gets no ratio.
    if (statement.Transactions.size() != Transactions || !statement.Warnings.empty()) {
      state.SkipWithError("the year did not read back");
      // SkipWithError does not leave a range-for loop by itself.
      break;
    }
    benchmark::DoNotOptimize(statement.Transactions.data());
  }
}

// `wc -l` on the same file (in the page cache), its output thrown away: real
// time, the child's work not being this process's.
void BM_WcLines(benchmark::State& state, const TForm* Form) {
  const std::string& path = PathOf(Form);
  for (auto _ : state) {
    if (!bench::RunWcLines(path)) {
      state.SkipWithError("wc cannot be run");
      break;
    }
  }
}

// The second argument must equal the form's Name and the index must point to that form, as
// PrintRatios looks up "BM_WcLines/csv". The rows of a pair also need the same unit, since their
// times are divided as reported.
BENCHMARK_CAPTURE(BM_WcLines, csv, &Forms[0])->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadStatement, csv, &Forms[0])->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WcLines, ofx, &Forms[1])->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadStatement, ofx, &Forms[1])->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WcLines, camt053, &Forms[2])->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadStatement, camt053, &Forms[2])
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WcLines, cfonb120, &Forms[3])->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadStatement, cfonb120, &Forms[3])
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// After the rows: each read's real time over `wc -l` of its file.
void PrintRatios(const bench::TRatioReport& Report, std::ostream& Out) {
  Out << "\nReading over `wc -l` of the same file (real time, same run):\n";
  for (const TForm& form : Forms) {
    const bench::TRowTimes* read = Report.Find(std::string("BM_ReadStatement/") + form.Name);
    const bench::TRowTimes* wc = Report.Find(std::string("BM_WcLines/") + form.Name);
    // A command-line filter may have left out one row of the pair.
    if (read == nullptr || wc == nullptr) continue;
    Out << "  " << std::left << std::setw(10) << form.Name << std::right << std::fixed
        << std::setprecision(2) << std::setw(8) << read->Real / wc->Real << "x wc -l\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, PrintRatios);
}
