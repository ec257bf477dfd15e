// A 100 000-line FEC: opened and its accounts listed, then a lettered copy
// written, beside the bare cost of walking its lines and copying its bytes.
//   make bench
// Compare the rows' ratios: each FEC row against the walk or the copy.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

#include "FecFile.h"
#include "FecWriter.h"

namespace {

using namespace tallivo;

constexpr int Lines = 100000;

// Sales to 2 000 customers (auxiliary accounts of 411000) against 706000, and
// their payments; a third of the customer lines already lettered.
const std::string& Fec() {
  static const std::string bytes = [] {
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> cents(1, 500000);
    std::uniform_int_distribution<int> customer(1, 2000);
    std::string out =
        "JournalCode\tJournalLib\tEcritureNum\tEcritureDate\tCompteNum\tCompteLib\tCompAuxNum\t"
        "CompAuxLib\tPieceRef\tPieceDate\tEcritureLib\tDebit\tCredit\tEcritureLet\tDateLet\t"
        "ValidDate\tMontantdevise\tIdevise\r\n";
    // Appended piece by piece: GCC 12 at -O3 warns falsely on long chains of +.
    const auto put = [&out](std::initializer_list<std::string_view> Pieces) {
      for (const auto piece : Pieces) out.append(piece);
    };
    const auto amount = [](int c) {
      std::string text = std::to_string(c / 100);
      text.push_back(',');
      if (c % 100 < 10) text.push_back('0');
      text.append(std::to_string(c % 100));
      return text;
    };
    for (int i = 0; i < Lines / 2; ++i) {
      const std::string value = amount(cents(rng));
      char aux[16];
      std::snprintf(aux, sizeof aux, "C%d", 10000 + customer(rng));
      char date[16];
      std::snprintf(date, sizeof date, "2024%02d1%d", 1 + i % 12, i % 9);
      const std::string number = std::to_string(i);
      const std::string piece = std::string(1, 'F').append(number);
      const bool lettered = i % 3 == 0;
      put({"VE\tVentes\t",
           number,
           "\t",
           date,
           "\t411000\tClients\t",
           aux,
           "\tClient Société ",
           aux,
           "\t",
           piece,
           "\t",
           date,
           "\tFacture ",
           piece,
           "\t",
           value,
           "\t0,00\t",
           lettered ? "AAC" : "",
           "\t",
           lettered ? date : "",
           "\t",
           date,
           "\t\t\r\n"});
      put({"VE\tVentes\t", number, "\t", date, "\t706000\tPrestations de services\t\t\t", piece,
           "\t", date, "\tFacture ", piece, "\t0,00\t", value, "\t\t\t", date, "\t\t\r\n"});
    }
    return out;
  }();
  return bytes;
}

// The floor: finding every line and field separator, nothing else.
void BM_WalkLinesAndFields(benchmark::State& state) {
  const std::string& bytes = Fec();
  for (auto _ : state) {
    std::size_t separators = 0;
    for (const char c : bytes) separators += c == '\t' || c == '\n';
    benchmark::DoNotOptimize(separators);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_WalkLinesAndFields)->Unit(benchmark::kMillisecond);

void BM_OpenAndListAccounts(benchmark::State& state) {
  for (auto _ : state) {
    const TFecFile file = TFecFile::Parse(Fec());
    benchmark::DoNotOptimize(file.Accounts().data());
    state.counters["accounts"] = static_cast<double>(file.Accounts().size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Fec().size()));
}
BENCHMARK(BM_OpenAndListAccounts)->Unit(benchmark::kMillisecond);

// Opening then taking the unlettered lines of the largest account (706000,
// 50 000 lines), as the window fills its list.
void BM_OpenAndTakeLargestAccount(benchmark::State& state) {
  for (auto _ : state) {
    const TFecFile file = TFecFile::Parse(Fec());
    const auto entries = file.UnletteredEntries(u"706000");
    benchmark::DoNotOptimize(entries.data());
    state.counters["lines"] = static_cast<double>(entries.size());
  }
}
BENCHMARK(BM_OpenAndTakeLargestAccount)->Unit(benchmark::kMillisecond);

// The floor for writing: one copy of the bytes.
void BM_CopyBytes(benchmark::State& state) {
  for (auto _ : state) {
    std::string copy = Fec();
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_CopyBytes)->Unit(benchmark::kMillisecond);

// Every unlettered line lettered (about 83 000 of the 100 000).
void BM_WriteLetteredCopy(benchmark::State& state) {
  const TFecFile file = TFecFile::Parse(Fec());
  std::vector<TFecLettering> letterings;
  for (std::size_t e = 0; e < file.EntryCount(); ++e) {
    if (!file.IsLettered(e)) letterings.push_back({file.EntryLine(e), "ABC"});
  }
  for (auto _ : state) {
    const std::string copy = WriteLetteredFec(file, letterings, "20240320");
    benchmark::DoNotOptimize(copy.data());
  }
  state.counters["lettered"] = static_cast<double>(letterings.size());
}
BENCHMARK(BM_WriteLetteredCopy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
