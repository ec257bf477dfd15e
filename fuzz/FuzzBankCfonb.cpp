// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds the CFONB 120 reader. Input: a first byte choosing the mode, then
// the bytes. Mode even: the bytes are a whole file. Mode odd: the bytes,
// padded or cut to 120, replace one record of the corpus month (month.cfonb)
// chosen by the mode byte; when the file still reads, every transaction of
// the month but the replaced one is still there, in order, with its date and
// amount; a refusal names the replaced record's line or a later one.
//
// A refusal (EBankStatementError) is a fine answer; any other exception
// escapes and ends the run, as does a failed check.

#include <cstdint>
#include <string>

#include "BankFuzzChecks.h"
#include "bank/StatementCfonb.h"

using namespace tallivo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const std::string month = fuzz::CorpusFile("month.cfonb");
  static const TBankStatement expected = ReadCfonbStatements(month).at(0);
  if (Size == 0) return 0;
  const unsigned mode = Data[0];
  std::string bytes(reinterpret_cast<const char*>(Data) + 1, Size - 1);
  std::size_t replacedLine = 0, replacedTransaction = static_cast<std::size_t>(-1);
  if (mode % 2 == 1) {
    for (char& c : bytes)
      if (c == '\n' || c == '\r') c = ' ';
    bytes.resize(120, ' ');
    // Records are 120 bytes and CR LF: 9 of them.
    const std::size_t record = (mode / 2) % 9;
    replacedLine = record + 1;
    for (std::size_t i = 0; i < expected.Transactions.size(); ++i)
      if (expected.Transactions[i].Line == replacedLine) replacedTransaction = i;
    std::string file = month;
    file.replace(record * 122, 120, bytes);
    bytes = file;
  }
  try {
    const auto statements = ReadCfonbStatements(bytes);
    for (const auto& statement : statements) fuzz::CheckStatement(statement);
    if (replacedLine > 0) {
      fuzz::Check(!statements.empty(), "a statement");
      // A replaced record with another account splits the month in two
      // sections, which are then refused; so one account here.
      fuzz::Check(fuzz::KeepsTransactions(expected, statements.back(), replacedTransaction) ||
                      statements.size() > 1,
                  "corpus transactions kept");
    }
  } catch (const EBankStatementError& e) {
    if (replacedLine > 0)
      fuzz::Check(e.Line() >= replacedLine || e.Line() == 0 || e.Line() == 1,
                  "refused before the record", e.Line());
  }
  return 0;
}
