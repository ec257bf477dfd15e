// A 500 000-line FEC (3 000 customer accounts): opened and its accounts
// listed, one account's open lines taken, a lettered copy written; beside the
// bare cost of counting its lines (what `wc -l` does) and copying its bytes,
// in the same run. The same file in a spreadsheet's shape (";", quoted
// labels, JJ/MM/AAAA, grouped amounts, CRLF, Windows-1252) is opened too.
//   make bench      (or: build/bench/tallivo_fec_bench)
// Compare the rows' ratios: each FEC row against the line count or the copy.
// Setting TALLIVO_FEC_BENCH_FILE=path writes the law's form to path and stops,
// for measuring tallivo-cli on it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "FecFile.h"
#include "FecWriter.h"
#include "FileBytes.h"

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

const std::string& Fec() {
  static const std::string bytes = MakeFec({});
  return bytes;
}

const std::string& SpreadsheetFec() {
  static const std::string bytes = MakeFec({';', true});
  return bytes;
}

// A view of the bytes: the reader takes no copy, as with a memory map.
TFileBytes Viewed(const std::string& Bytes) {
  return TFileBytes(Bytes, nullptr);
}

// The floor: counting the line ends, as `wc -l` does.
void BM_CountLines(benchmark::State& state) {
  const std::string& bytes = Fec();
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
BENCHMARK(BM_CountLines)->Unit(benchmark::kMillisecond);

void BM_OpenAndListAccounts(benchmark::State& state) {
  for (auto _ : state) {
    const TFecFile file = TFecFile::Parse(Viewed(Fec()));
    benchmark::DoNotOptimize(file.Accounts().data());
    state.counters["accounts"] = static_cast<double>(file.Accounts().size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Fec().size()));
}
BENCHMARK(BM_OpenAndListAccounts)->Unit(benchmark::kMillisecond);

// Opening, then one customer's open lines, as tallivo-cli --account does.
void BM_OpenAndTakeOneCustomer(benchmark::State& state) {
  for (auto _ : state) {
    const TFecFile file = TFecFile::Parse(Viewed(Fec()));
    const auto entries = file.UnletteredEntries(u"C11500");
    benchmark::DoNotOptimize(entries.data());
    state.counters["lines"] = static_cast<double>(entries.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Fec().size()));
}
BENCHMARK(BM_OpenAndTakeOneCustomer)->Unit(benchmark::kMillisecond);

// The largest account (706000, 250 000 lines), as the window fills its list.
void BM_OpenAndTakeLargestAccount(benchmark::State& state) {
  for (auto _ : state) {
    const TFecFile file = TFecFile::Parse(Viewed(Fec()));
    const auto entries = file.UnletteredEntries(u"706000");
    benchmark::DoNotOptimize(entries.data());
    state.counters["lines"] = static_cast<double>(entries.size());
  }
}
BENCHMARK(BM_OpenAndTakeLargestAccount)->Unit(benchmark::kMillisecond);

// The spreadsheet's save of the same entries, beside its own line count.
void BM_SpreadsheetCountLines(benchmark::State& state) {
  const std::string& bytes = SpreadsheetFec();
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::count(bytes.begin(), bytes.end(), '\n'));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SpreadsheetCountLines)->Unit(benchmark::kMillisecond);

void BM_SpreadsheetOpenAndListAccounts(benchmark::State& state) {
  for (auto _ : state) {
    const TFecFile file = TFecFile::Parse(Viewed(SpreadsheetFec()));
    benchmark::DoNotOptimize(file.Accounts().data());
    state.counters["accounts"] = static_cast<double>(file.Accounts().size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SpreadsheetFec().size()));
}
BENCHMARK(BM_SpreadsheetOpenAndListAccounts)->Unit(benchmark::kMillisecond);

// The floor for writing: one copy of the bytes.
void BM_CopyBytes(benchmark::State& state) {
  for (auto _ : state) {
    std::string copy = Fec();
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Fec().size()));
}
BENCHMARK(BM_CopyBytes)->Unit(benchmark::kMillisecond);

// Every unlettered line lettered (about 417 000 of the 500 000).
void BM_WriteLetteredCopy(benchmark::State& state) {
  const TFecFile file = TFecFile::Parse(Viewed(Fec()));
  std::vector<TFecLettering> letterings;
  for (std::size_t e = 0; e < file.EntryCount(); ++e) {
    if (!file.IsLettered(e)) letterings.push_back({file.EntryLine(e), "ABC"});
  }
  for (auto _ : state) {
    const std::string copy = WriteLetteredFec(file, letterings, "20240320");
    benchmark::DoNotOptimize(copy.data());
  }
  state.counters["lettered"] = static_cast<double>(letterings.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Fec().size()));
}
BENCHMARK(BM_WriteLetteredCopy)->Unit(benchmark::kMillisecond);

// A customer's 100 or so lines lettered: the copy is the bytes and a few fields.
void BM_WriteFewLettered(benchmark::State& state) {
  const TFecFile file = TFecFile::Parse(Viewed(Fec()));
  std::vector<TFecLettering> letterings;
  for (const auto& entry : file.UnletteredEntries(u"C11500"))
    letterings.push_back({entry.Line, "ABC"});
  for (auto _ : state) {
    const std::string copy = WriteLetteredFec(file, letterings, "20240320");
    benchmark::DoNotOptimize(copy.data());
  }
  state.counters["lettered"] = static_cast<double>(letterings.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Fec().size()));
}
BENCHMARK(BM_WriteFewLettered)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (const char* path = std::getenv("TALLIVO_FEC_BENCH_FILE")) {
    std::ofstream(path, std::ios::binary) << Fec();
    std::ofstream(std::string(path) + ".spreadsheet.csv", std::ios::binary) << SpreadsheetFec();
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
