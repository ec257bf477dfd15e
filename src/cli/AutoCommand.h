// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tallivo-cli --auto: automatic lettering of a FEC's accounts.
//   tallivo-cli --auto (--account NUM ... | --all | --comptes PREFIX,...) [--days W] [--max-lines
//   K]
//               [--tolerance T] [--accept-gaps] [--compte-charge C]
//               [--compte-produit P] [--journal J] [--date-ecart JJ/MM/AAAA] [--json] [--write OUT]
//               [--adjustments FILE] FEC
// Exit status: 0 when a group is found, 1 when none, 2 on bad input or usage.

#include <optional>
#include <string>
#include <vector>

namespace tallivo::cli {

// The options as typed; RunAuto checks them.
struct TAutoArgs {
  std::vector<std::string> Accounts;
  bool All = false;
  std::optional<std::string> Prefixes;  // --comptes "401,411,467"
  std::optional<std::string> Days, MaxLines, Tolerance;
  bool AcceptGaps = false;
  std::optional<std::string> ChargeAccount, ProductAccount, Journal;
  std::optional<std::string> AdjustingDate;  // --date-ecart JJ/MM/AAAA
  bool Json = false;
  std::optional<std::string> Write, Adjustments;
  std::string File;
};

// Runs the command; messages go to standard error, the result to standard
// output. Returns the exit status.
int RunAuto(const TAutoArgs& Args);

}  // namespace tallivo::cli
