// SPDX-License-Identifier: GPL-3.0-or-later
#include "lettering/ThirdPartyAccounts.h"

#include <string_view>

#include "amounts/TextEncoding.h"

namespace tallivo {

namespace {

// Picks the accounts, as indexes into File.Accounts(), that still have unlettered entries and
// whose number passes either the caller's prefixes or the built-in class 4 rule. The account
// number is not taken from the account itself: it is read through the first unlettered entry and
// trimmed of spaces and tabs before the tests.
std::string_view Trimmed(std::string_view Text) {
  const auto first = Text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = Text.find_last_not_of(" \t");
  return Text.substr(first, last - first + 1);
}

// An empty prefix matches nothing here, although starts_with("") holds for any text; a list of
// empty strings therefore takes no account.
bool StartsWithAny(std::string_view Text, const std::vector<std::string>& Prefixes) {
  for (const std::string& prefix : Prefixes)
    if (!prefix.empty() && Text.starts_with(prefix)) return true;
  return false;
}

}  // namespace

std::vector<std::size_t> ThirdPartyAccounts(const TFecFile& File,
                                            const std::vector<std::string>& Prefixes) {
  std::vector<std::size_t> out;
  const auto& accounts = File.Accounts();
  for (std::size_t a = 0; a < accounts.size(); ++a) {
    // entries.front() below needs an entry, so accounts without one are passed over first.
    if (accounts[a].UnletteredCount == 0) continue;
    const auto entries = File.UnletteredEntries(a);
    const auto entry = File.EntryAtLine(entries.front().Line);
    const std::string_view compte = Trimmed(File.Field(*entry, TFecField::CompteNum));
    bool taken = false;
    if (!Prefixes.empty()) {
      taken = StartsWithAny(compte, Prefixes) || StartsWithAny(ToUtf8(accounts[a].Key), Prefixes);
    } else {
      const bool classFour = compte.size() >= 2 && compte[0] == '4';
      const bool bulk = classFour && compte[1] >= '2' && compte[1] <= '7';
      // An auxiliary account under 421 is refused, while 411 passes by its number and an auxiliary
      // 512 by its flag.
      taken =
          !bulk && (accounts[a].Auxiliary || compte.starts_with("40") || compte.starts_with("41"));
    }
    if (taken) out.push_back(a);
  }
  return out;
}

}  // namespace tallivo
