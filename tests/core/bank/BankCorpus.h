// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The corpus month (tests/data/bank, written by make_corpus.py) as the tests
// expect every form to read it.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bank/BankStatement.h"

namespace tallivo::test {

// The name is appended with no separator, so the macro must end in one. A file that can't be
// opened gives an empty string.
inline std::string CorpusFile(const std::string& Name) {
  std::ifstream in(std::string(TALLIVO_BANK_DATA) + Name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Compared as text, so amounts need a point, two decimals and a minus for debits.
struct TExpectedLine {
  const char* Date;
  const char* ValueDate;
  const char* Amount;
};

// In file order; the amounts sum to 4728.11, taking the opening 1234.56 to the closing 5962.67.
inline const std::vector<TExpectedLine>& CorpusMonth() {
  static const std::vector<TExpectedLine> month = {
      {"2025-10-02", "2025-10-02", "25000.00"}, {"2025-10-03", "2025-10-03", "-21263.49"},
      {"2025-10-10", "2025-10-09", "-150.00"},  {"2025-10-15", "2025-10-15", "-45.90"},
      {"2025-10-20", "2025-10-21", "1200.00"},  {"2025-10-31", "2025-10-31", "-12.50"},
  };
  return month;
}

// An absent date becomes "none", so tests can expect it as text.
inline std::string Iso(const std::optional<TBankDate>& Date) {
  return Date ? BankDateIso(*Date) : std::string("none");
}

}  // namespace tallivo::test
