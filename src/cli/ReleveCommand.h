// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tallivo-cli --releve: a bank statement read and listed.
//   tallivo-cli --releve FILE [--compte NUM] [--json]
// Exit status: 0 when read, 2 on bad input or usage (the message names the
// file's line and field).

#include <string>

namespace tallivo::cli {

struct TReleveArgs {
  std::string File;     // "-": standard input
  std::string Account;  // --compte, "" when not given
  bool Json = false;
};

// Reads the statement (StatementRead.h) and writes it to standard output:
// lines for people, or one JSON object. Warnings (the balance check) go to
// standard error too. Returns the exit status.
int RunReleve(const TReleveArgs& Args);

}  // namespace tallivo::cli
