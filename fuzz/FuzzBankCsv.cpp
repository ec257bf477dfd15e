// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds the bank CSV reader. Input: a first byte choosing the mode, then the
// bytes. Mode even: the bytes are a whole file. Mode odd: the bytes are one
// line put into the corpus month (month-montant.csv) after its line chosen
// by the mode byte; the month must then still read to its six transactions,
// in order (the new line may add one, or turn one of them into a balance
// line), or be refused at the new line or after it, never before.
//
// A refusal (EBankStatementError) is a fine answer; any other exception
// escapes and ends the run, as does a failed check.

#include <cstdint>
#include <string>

#include "BankFuzzChecks.h"
#include "bank/StatementCsv.h"

using namespace tallivo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const std::string month = fuzz::CorpusFile("month-montant.csv");
  static const TBankStatement expected = ReadCsvStatement(month);
  if (Size == 0) return 0;
  const unsigned mode = Data[0];
  std::string bytes(reinterpret_cast<const char*>(Data) + 1, Size - 1);
  std::size_t insertedLine = 0;
  if (mode % 2 == 1) {
    // The corpus has 11 lines; the new one goes after line 4 (the header) to 11.
    for (char& c : bytes)
      if (c == '\n' || c == '\r') c = ' ';
    const std::size_t after = 4 + (mode / 2) % 8;
    std::size_t at = 0;
    for (std::size_t line = 0; line < after; ++line) at = month.find('\n', at) + 1;
    insertedLine = after + 1;
    bytes = month.substr(0, at) + bytes + "\n" + month.substr(at);
  }
  try {
    const TBankStatement statement = ReadCsvStatement(bytes);
    fuzz::CheckStatement(statement);
    if (insertedLine > 0) {
      // The new line may be taken for a transaction, or be a "Solde" line.
      fuzz::Check(fuzz::KeepsTransactions(expected, statement, static_cast<std::size_t>(-1)),
                  "corpus transactions kept");
      fuzz::Check(statement.Transactions.size() <= expected.Transactions.size() + 1,
                  "one line, one transaction at most");
    }
  } catch (const EBankStatementError& e) {
    if (insertedLine > 0)
      fuzz::Check(e.Line() >= insertedLine || e.Line() == 0, "refused before the new line",
                  e.Line());
  }
  return 0;
}
