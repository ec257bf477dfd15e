// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the bank statement fuzz targets check on every statement read, and
// the corpus month they check readings against.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "bank/BankStatement.h"

namespace tallivo::fuzz {

[[noreturn]] inline void Fail(const char* What, std::size_t At = 0) {
  std::fprintf(stderr, "check failed: %s (%zu)\n", What, At);
  std::abort();
}

inline void Check(bool Condition, const char* What, std::size_t At = 0) {
  if (!Condition) Fail(What, At);
}

inline std::string CorpusFile(const char* Name) {
  std::ifstream in(std::string(TALLIVO_BANK_DATA) + Name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (bytes.str().empty()) Fail("corpus file missing");
  return bytes.str();
}

// Ranks from 1, lines that never go back, amounts whose canonical text reads
// back to themselves, a warning exactly when the balances do not meet.
inline void CheckStatement(const TBankStatement& Statement) {
  std::size_t line = 0;
  for (std::size_t i = 0; i < Statement.Transactions.size(); ++i) {
    const TBankTransaction& t = Statement.Transactions[i];
    Check(t.Rank == i + 1, "rank", i);
    Check(t.Line > line || (i == 0 && t.Line >= line), "lines go forward", i);
    line = t.Line;
    const auto back = ReadFecAmount(CanonicalText(t.Amount));
    Check(back && back->Mantissa == t.Amount.Mantissa && back->Scale == t.Amount.Scale,
          "amount text", i);
    Check(BankDateFromCompact(BankDateIso(t.Date).erase(7, 1).erase(4, 1)).has_value(), "date", i);
  }
  if (Statement.Opening && Statement.Closing) {
    const TFecDecimal gap = SubtractFec(
        AddFec(Statement.Opening->Amount, TransactionTotal(Statement)), Statement.Closing->Amount);
    Check((gap.Mantissa != 0) == !Statement.Warnings.empty(), "balance warning");
  } else {
    Check(Statement.Warnings.empty(), "warning without both balances");
  }
}

// Whether A's transactions, all but the one at Skip (none when past the
// end), appear in B in the same order with the same dates and amounts.
inline bool KeepsTransactions(const TBankStatement& A, const TBankStatement& B, std::size_t Skip) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < A.Transactions.size(); ++i) {
    if (i == Skip) continue;
    const TBankTransaction& want = A.Transactions[i];
    while (at < B.Transactions.size() &&
           !(B.Transactions[at].Date == want.Date &&
             SubtractFec(B.Transactions[at].Amount, want.Amount).Mantissa == 0))
      ++at;
    if (at == B.Transactions.size()) return false;
    ++at;
  }
  return true;
}

}  // namespace tallivo::fuzz
