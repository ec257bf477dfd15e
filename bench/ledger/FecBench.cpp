// SPDX-License-Identifier: GPL-3.0-or-later
// A 500 000-line FEC (3 000 customer accounts), in the law's shape and in a
// spreadsheet's (";", quoted labels, JJ/MM/AAAA, grouped amounts, CRLF,
// Windows-1252): opened and its accounts listed, one account's open lines
// taken, a lettered copy written; beside, in the same run, the bare cost of
// counting its lines (memchr, and `wc -l` on the same bytes in a file) and
// of copying its bytes. After the rows, each row's median over the line
// count of its shape.
//   build-bench/bench/tallivo_fec_bench --benchmark_repetitions=5
//     --benchmark_report_aggregates_only=true
// Setting TALLIVO_FEC_BENCH_FILE=path writes the law's form to path (and the
// spreadsheet's beside it) and stops, for measuring tallivo-cli on it.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <random>
#include <string>
#include <string_view>

#include "RatioReport.h"
#include "WcLines.h"
#include "ledger/FecFile.h"
#include "ledger/FecWriter.h"
#include "ledger/FileBytes.h"

namespace {

using namespace tallivo;

constexpr int Lines = 500000;

struct TShape {
  char Separator = '\t';
  bool Spreadsheet = false;  // quoted labels, JJ/MM/AAAA, "1 234,56", CRLF, Windows-1252
};

// Sales to 3 000 customers (auxiliary accounts of 411000) against 706000;
// a third of the customer lines already lettered.
std::string MakeFec(const TShape& Shape) {
  std::mt19937 rng(2024);
  std::uniform_int_distribution<int> cents(1, 500000);
  std::uniform_int_distribution<int> customer(1, 3000);
  const char s = Shape.Separator;
  const std::string end = Shape.Spreadsheet ? "\r\n" : "\n";
  std::string out;
  out.reserve(static_cast<std::size_t>(Lines) * 150);
  const char* names[] = {"JournalCode", "JournalLib",    "EcritureNum", "EcritureDate", "CompteNum",
                         "CompteLib",   "CompAuxNum",    "CompAuxLib",  "PieceRef",     "PieceDate",
                         "EcritureLib", "Debit",         "Credit",      "EcritureLet",  "DateLet",
                         "ValidDate",   "Montantdevise", "Idevise"};
  for (std::size_t i = 0; i < 18; ++i) {
    if (i > 0) out.push_back(s);
    out.append(names[i]);
  }
  out.append(end);
  const auto amount = [&](int c) {
    std::string whole = std::to_string(c / 100);
    if (Shape.Spreadsheet && whole.size() > 3) whole.insert(whole.size() - 3, " ");
    char decimals[4];
    std::snprintf(decimals, sizeof decimals, "%02d", c % 100);
    return whole + "," + decimals;
  };
  const auto field = [&](std::string_view Text) {
    out.append(Text);
    out.push_back(s);
  };
  const auto label = [&](std::string_view Text) {
    if (Shape.Spreadsheet) {
      out.push_back('"');
      out.append(Text);
      out.push_back('"');
    } else {
      out.append(Text);
    }
    out.push_back(s);
  };
  for (int i = 0; i < Lines / 2; ++i) {
    const std::string value = amount(cents(rng));
    const std::string aux = "C" + std::to_string(10000 + customer(rng));
    char date[16];
    if (Shape.Spreadsheet)
      std::snprintf(date, sizeof date, "1%d/%02d/2024", i % 9, 1 + i % 12);
    else
      std::snprintf(date, sizeof date, "2024%02d1%d", 1 + i % 12, i % 9);
    const std::string number = std::to_string(i);
    const std::string piece = "F" + number;
    const bool lettered = i % 3 == 0;
    field("VE");
    label("Ventes");
    field(number);
    field(date);
    field("411000");
    label("Clients");
    field(aux);
    label((Shape.Spreadsheet ? "Client Soci\xE9t\xE9 " : "Client Soci\xC3\xA9t\xC3\xA9 ") + aux);
    field(piece);
    field(date);
    label("Facture " + piece);
    field(value);
    field("0,00");
    field(lettered ? "AAC" : "");
    field(lettered ? date : "");
    field(date);
    field("");
    out.append(end);
    field("VE");
    label("Ventes");
    field(number);
    field(date);
    field("706000");
    label("Prestations de services");
    field("");
    label("");
    field(piece);
    field(date);
    label("Facture " + piece);
    field("0,00");
    field(value);
    field("");
    field("");
    field(date);
    field("");
    out.append(end);
  }
  return out;
}

const TShape Law{'\t', false};
const TShape Spreadsheet{';', true};

const std::string& Fec(const TShape* Shape) {
  static const std::string law = MakeFec(Law);
  static const std::string spreadsheet = MakeFec(Spreadsheet);
  return Shape->Spreadsheet ? spreadsheet : law;
}

// The bytes in a file, for `wc -l`; removed at exit.
const std::string& FecPath(const TShape* Shape) {
  struct TFiles {
    std::string LawPath = "/tmp/tallivo_fec_bench_" + std::to_string(getpid()) + ".txt";
    std::string SpreadsheetPath = LawPath + ".csv";
    TFiles() {
      std::ofstream(LawPath, std::ios::binary) << Fec(&Law);
      std::ofstream(SpreadsheetPath, std::ios::binary) << Fec(&Spreadsheet);
    }
    ~TFiles() {
      std::remove(LawPath.c_str());
      std::remove(SpreadsheetPath.c_str());
    }
  };
  static const TFiles files;
  return Shape->Spreadsheet ? files.SpreadsheetPath : files.LawPath;
}

// A view of the bytes: the reader takes no copy, as with a memory map.
TFileBytes Viewed(const std::string& Bytes) {
  return TFileBytes(Bytes, nullptr);
}

// The floor: counting the line ends as `wc -l` does, in memory.
void BM_CountLines(benchmark::State& state, const TShape* Shape) {
  const std::string& bytes = Fec(Shape);
  for (auto _ : state) {
    std::size_t lines = 0;
    for (const char* p = bytes.data();
         (p = static_cast<const char*>(std::memchr(
              p, '\n', bytes.size() - static_cast<std::size_t>(p - bytes.data())))) != nullptr;
         ++p)
      ++lines;
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// `wc -l` itself on the file (in the page cache), its output thrown away: real
// time, the child's work not being this process's.
void BM_WcLines(benchmark::State& state, const TShape* Shape) {
  const std::string& path = FecPath(Shape);
  for (auto _ : state) {
    if (!bench::RunWcLines(path)) {
      state.SkipWithError("wc cannot be run");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Fec(Shape).size()));
}

void BM_OpenAndListAccounts(benchmark::State& state, const TShape* Shape) {
  for (auto _ : state) {
    const TFecFile file = TFecFile::Parse(Viewed(Fec(Shape)));
    benchmark::DoNotOptimize(file.Accounts().data());
    state.counters["accounts"] = static_cast<double>(file.Accounts().size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Fec(Shape).size()));
}

// Opening, then one customer's open lines, as tallivo-cli --account does.
void BM_OpenAndTakeOneCustomer(benchmark::State& state, const TShape* Shape) {
  for (auto _ : state) {
    const TFecFile file = TFecFile::Parse(Viewed(Fec(Shape)));
    const auto entries = file.UnletteredEntries(u"C11500");
    benchmark::DoNotOptimize(entries.data());
    state.counters["lines"] = static_cast<double>(entries.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Fec(Shape).size()));
}

// The largest account (706000, 250 000 lines), as the window fills its list.
void BM_OpenAndTakeLargestAccount(benchmark::State& state, const TShape* Shape) {
  for (auto _ : state) {
    const TFecFile file = TFecFile::Parse(Viewed(Fec(Shape)));
    const auto entries = file.UnletteredEntries(u"706000");
    benchmark::DoNotOptimize(entries.data());
    state.counters["lines"] = static_cast<double>(entries.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Fec(Shape).size()));
}

// The floor for writing: one copy of the bytes.
void BM_CopyBytes(benchmark::State& state, const TShape* Shape) {
  for (auto _ : state) {
    std::string copy = Fec(Shape);
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Fec(Shape).size()));
}

// Every unlettered line lettered (about 417 000 of the 500 000).
void BM_WriteLetteredCopy(benchmark::State& state, const TShape* Shape) {
  const TFecFile file = TFecFile::Parse(Viewed(Fec(Shape)));
  std::vector<TFecLettering> letterings;
  for (std::size_t e = 0; e < file.EntryCount(); ++e) {
    if (!file.IsLettered(e)) letterings.push_back({file.EntryLine(e), "ABC"});
  }
  for (auto _ : state) {
    const std::string copy = WriteLetteredFec(file, letterings, "20240320");
    benchmark::DoNotOptimize(copy.data());
  }
  state.counters["lettered"] = static_cast<double>(letterings.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Fec(Shape).size()));
}

// A customer's 100 or so lines lettered: the copy is the bytes and a few fields.
void BM_WriteFewLettered(benchmark::State& state, const TShape* Shape) {
  const TFecFile file = TFecFile::Parse(Viewed(Fec(Shape)));
  std::vector<TFecLettering> letterings;
  for (const auto& entry : file.UnletteredEntries(u"C11500"))
    letterings.push_back({entry.Line, "ABC"});
  for (auto _ : state) {
    const std::string copy = WriteLetteredFec(file, letterings, "20240320");
    benchmark::DoNotOptimize(copy.data());
  }
  state.counters["lettered"] = static_cast<double>(letterings.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Fec(Shape).size()));
}

#define FEC_BENCH(Function)                                              \
  BENCHMARK_CAPTURE(Function, law, &Law)->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(Function, spreadsheet, &Spreadsheet)->Unit(benchmark::kMillisecond)

FEC_BENCH(BM_CountLines);
BENCHMARK_CAPTURE(BM_WcLines, law, &Law)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WcLines, spreadsheet, &Spreadsheet)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
FEC_BENCH(BM_OpenAndListAccounts);
FEC_BENCH(BM_OpenAndTakeOneCustomer);
FEC_BENCH(BM_OpenAndTakeLargestAccount);
FEC_BENCH(BM_CopyBytes);
FEC_BENCH(BM_WriteLetteredCopy);
FEC_BENCH(BM_WriteFewLettered);

// After the rows: each row's median (its only run without repetitions) over
// the memchr line count and over `wc -l` of its shape.
void PrintRatios(const bench::TRatioReport& Report, std::ostream& Out) {
  Out << "\nRatios (median real / CPU time over the same shape's memchr line count; real\n"
         "time over `wc -l`):\n";
  for (const std::string& name : Report.Names()) {
    const std::string shape = name.substr(name.rfind('/'));
    const bench::TRowTimes* count = Report.Find("BM_CountLines" + shape);
    const bench::TRowTimes* wc = Report.Find("BM_WcLines" + shape);
    if (count == nullptr) continue;
    const bench::TRowTimes& times = *Report.Find(name);
    Out << "  " << std::left << std::setw(44) << name << std::right << std::fixed
        << std::setprecision(1) << std::setw(7) << times.Real / count->Real << "x " << std::setw(7)
        << times.Cpu / count->Cpu << "x";
    if (wc != nullptr) Out << std::setw(9) << times.Real / wc->Real << "x wc -l";
    Out << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* path = std::getenv("TALLIVO_FEC_BENCH_FILE")) {
    std::ofstream(path, std::ios::binary) << Fec(&Law);
    std::ofstream(std::string(path) + ".spreadsheet.csv", std::ios::binary) << Fec(&Spreadsheet);
    return 0;
  }
  return bench::RunWithRatios(argc, argv, PrintRatios);
}
