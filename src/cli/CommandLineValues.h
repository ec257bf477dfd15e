// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Values given on tallivo-cli's command line (counts, amounts, the
// tolerance), read the same way by the search and by --auto, and the usage
// fault that names the option.

#include <cstddef>
#include <limits>
#include <string>

namespace tallivo::cli {

// A usage fault: the message follows "tallivo-cli : " on standard error.
struct TUsageError {
  std::string Message;
};

// Writes "tallivo-cli : Message" on standard error.
void Say(const std::string& Message);

// Text in quotes, cut to 40 bytes and "…" (not inside a UTF-8 character).
std::string Quoted(const std::string& Text);

// A count: decimal digits only, from Least to Most.
std::size_t CountOption(const std::string& Option, const std::string& Text, std::size_t Least,
                        std::size_t Most = std::numeric_limits<std::size_t>::max());

// An amount in the locale's forms, as an exact decimal text.
std::string AmountOption(const std::string& Option, const std::string& Text);

// --tolerance: an amount, not negative ("-0" is zero), as an exact decimal text.
std::string ToleranceOption(const std::string& Text);

}  // namespace tallivo::cli
