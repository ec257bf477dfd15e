// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which accounts of a FEC an automatic lettering of the whole file takes.

#include <cstddef>
#include <string>
#include <vector>

#include "ledger/FecFile.h"

namespace tallivo {

// The accounts that carry third parties, with open lines, in the order of
// File.Accounts(). Without Prefixes: the auxiliary accounts (key from
// CompAuxNum) and the accounts whose CompteNum starts with 40 (suppliers) or
// 41 (customers); never those whose CompteNum starts with 42 to 47 (staff,
// social bodies, the State and VAT, partners, sundry, suspense), auxiliary or
// not, whose lines are settled in bulk and would only be lettered by chance.
// With Prefixes ("401", "467"): the accounts whose CompteNum or key starts
// with one of them, whatever their class. CompteNum is the account's first
// open line's, blanks around trimmed. Never throws for a well-read file.
std::vector<std::size_t> ThirdPartyAccounts(const TFecFile& File,
                                            const std::vector<std::string>& Prefixes = {});

}  // namespace tallivo
