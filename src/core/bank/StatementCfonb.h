// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CFONB 120 ("relevé AFB 120"): fixed records of 120 characters, with or
// without line ends (CR LF, LF), a line shorter than 120 taken as padded with
// spaces. Records:
// - 01 opening balance, 07 closing balance: date (35-40, JJMMAA) and amount
//   (91-104);
// - 04 transaction: interbank operation code (33-34, the Type; "01" a
//   cheque, whose number the reference then is), booking date (35-40),
//   value date (43-48, blank when none), label (49-79), amount (91-104),
//   reference (105-120);
// - 05 its continuation: the complement (49-118) joined to the label.
// Every record gives bank (3-7), branch (12-16), currency (17-19), number of
// decimals (20) and account number (22-32); positions are 1-based.
// The amount's last character carries its last digit and sign (OverpunchDigit).
// Years JJMMAA are 2000 to 2099.

#include <optional>
#include <string_view>
#include <vector>

#include "bank/BankStatement.h"

namespace tallivo {

// The last character of a CFONB amount: "{" and "A" to "I" are +0 to +9,
// "}" and "J" to "R" are -0 to -9 (digits "0" to "9" are taken as positive,
// as some banks write them). std::nullopt for anything else.
struct TOverpunch {
  int Digit = 0;
  bool Negative = false;
};
std::optional<TOverpunch> OverpunchDigit(char Last);

// Whether Bytes starts like a CFONB 120 file: a first record "01" whose
// positions 3 to 32 are ASCII and whose line (or first 120 bytes) is 120
// characters, blanks at its end aside. Never throws.
bool LooksLikeCfonb(std::string_view Bytes);

// One statement per account, in the order the accounts first appear; an
// account's sections (01 … 07, then again 01 … 07 for the next day) make one
// statement: the first 01's balance opens it, the last 07's closes it.
// Account is "bank branch account" ("30004 00823 00012345678"); labels are
// decoded as Windows-1252 when not UTF-8. Line numbers are the record's line
// (its rank for a file without line ends). Throws EBankStatementError naming
// the line and zone for a record of another length or code, a bad date,
// amount, decimal count, a 05 with no 04 before it, a 04 outside a section;
// nothing is returned then.
std::vector<TBankStatement> ReadCfonbStatements(std::string_view Bytes);

}  // namespace tallivo
