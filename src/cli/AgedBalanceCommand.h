// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tallivo-cli --balance-agee: the aged balance of a FEC's third-party accounts.
//   tallivo-cli --balance-agee [--date JJ/MM/AAAA] [--comptes PREFIX,…] [--json] FEC
// Exit status: 0, or 2 on bad input or usage.

#include <optional>
#include <string>

namespace tallivo::cli {

// The options as typed; RunAgedBalance checks them.
struct TAgedBalanceArgs {
  std::optional<std::string> Date;     // JJ/MM/AAAA (AAAAMMJJ, AAAA-MM-JJ also read)
  std::optional<std::string> Comptes;  // prefixes, comma-separated
  bool Json = false;
  std::string File;
};

// Runs the command; messages go to standard error, the table or the JSON to
// standard output. Returns the exit status.
int RunAgedBalance(const TAgedBalanceArgs& Args);

}  // namespace tallivo::cli
