// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tallivo-cli --releve: a bank statement read and listed.
//   tallivo-cli --releve FILE [--compte NUM] [--feuille NOM] [--json]
// Exit status: 0 when read, 2 on bad input or usage (the message names the
// file's line and field).

#include <string>

#include "bank/BankStatement.h"

namespace tallivo::cli {

struct TReleveArgs {
  std::string File;     // "-": standard input
  std::string Account;  // --compte, "" when not given
  std::string Sheet;    // --feuille: a workbook's sheet, "" when not given
  bool Json = false;
};

// Reads the statement (StatementRead.h) and writes it to standard output:
// lines for people, or one JSON object. Warnings (the balance check) go to
// standard error too, and what stops the reading (CommandErrors.h). Returns
// the exit status.
// A workbook whose sheets leave the choice open is refused with the sheets
// named and "--feuille NOM" to pick one (SayStatementError).
int RunReleve(const TReleveArgs& Args);

// Says "FILE : message" for a statement refused, with the option that picks
// a sheet when the workbook leaves the choice open.
void SayStatementError(const std::string& File, const EBankStatementError& Error);

}  // namespace tallivo::cli
