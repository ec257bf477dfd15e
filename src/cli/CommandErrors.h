// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What stops a tallivo-cli mode, said on standard error the same way by
// every mode: "tallivo-cli : " and the reason, exit status 2. Each mode runs
// its work through ReportErrors, so that an error one mode names is never a
// crash in another.

#include <functional>
#include <string>

namespace tallivo::cli {

// An input refused for a reason that is not the command line's: said as it
// is, without the pointer to --help that a usage fault gets.
struct TInputError {
  std::string Message;
};

// Runs Command and returns its exit status. What stops it is said on
// standard error and gives 2: TUsageError (followed by "Voir « tallivo-cli
// --help »."), TInputError, EFecError ("Ligne 3 : …." read as "ligne 3 : …"),
// std::invalid_argument, ELongSearchRefused, EFileReadError, EFileBytesError
// (their what()), and std::bad_alloc as OutOfMemory. Any other exception
// passes through.
int ReportErrors(const std::function<int()>& Command, const std::string& OutOfMemory);

}  // namespace tallivo::cli
