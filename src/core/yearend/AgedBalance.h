// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The aged balance (balance âgée) of a FEC's third-party accounts: what each
// account still has open at a date, split by how old its open lines are.
//
// A line is open when its EcritureLet is empty or blank and it is not among
// the lines the caller letters on top of the file (a lettering not yet
// written). Its age is the date less its PieceDate, else (PieceDate empty or
// not a date) its EcritureDate, in days. A line whose EcritureDate is after
// the date did not exist then and is left out; a line dated before its
// piece (a piece dated after the date) is young: it goes in the first
// bucket. Amounts are Debit − Credit: a debit balance (a customer who owes)
// is positive, a credit balance (a supplier owed) negative.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/FecFile.h"

namespace tallivo {

inline constexpr std::size_t AgedBucketCount = 5;

// The buckets' names, as the JSON gives them: "0-30", "31-60", "61-90",
// "91-180", "181+" (days).
const std::array<std::string_view, AgedBucketCount>& AgedBucketNames();

// The bucket of a line Days old: 0 for at most 30 days (and for a negative
// age), 1 for 31 to 60, 2 for 61 to 90, 3 for 91 to 180, 4 beyond.
std::size_t AgedBucketOf(std::int64_t Days);

// Customers: CompteNum starting with 41; suppliers: with 40; others (a 467
// named by a prefix) apart. CompteNum is the account's first line's.
enum class TAgedSide : std::uint8_t { Customer, Supplier, Other };
inline constexpr std::size_t AgedSideCount = 3;

// Sums by bucket and their total, canonical, all with the same number of
// decimals (that of the longest amount summed; "0" when nothing was).
struct TAgedSums {
  std::array<std::string, AgedBucketCount> Amounts{"0", "0", "0", "0", "0"};
  std::string Balance = "0";
  friend bool operator==(const TAgedSums&, const TAgedSums&) = default;
};

struct TAgedAccount {
  std::size_t Account = 0;  // index in TFecFile::Accounts()
  std::u16string Key;
  std::u16string Label;
  TAgedSide Side = TAgedSide::Other;
  std::size_t OpenLines = 0;  // the open lines counted
  TAgedSums Sums;
};

struct TAgedBalance {
  std::string Date;  // AAAAMMJJ
  // Customers, then suppliers, then the others, each in the order of the
  // accounts asked for; an account without an open line at the date is left
  // out.
  std::vector<TAgedAccount> Accounts;
  std::array<TAgedSums, AgedSideCount> SideTotals;  // indexed by TAgedSide
  TAgedSums Totals;                                 // every account listed
};

// The latest EcritureDate of the file (AAAAMMJJ); "" for a file without
// entries. Reads every line once.
std::string LastEntryDate(const TFecFile& File);

// The aged balance of Accounts (indices in File.Accounts(), such as
// ThirdPartyAccounts gives) at Date (AAAAMMJJ). LetteredLines: 1-based file
// lines to count as lettered, in any order. Throws std::invalid_argument
// when Date is not a real day, std::out_of_range for a bad account index.
// Exact: no amount is rounded.
TAgedBalance AgedBalance(const TFecFile& File, const std::vector<std::size_t>& Accounts,
                         std::string_view Date, const std::vector<std::size_t>& LetteredLines = {});

// The positions in Balance.Accounts of the Count accounts whose balances are
// largest in magnitude, largest first (ties in the order of Accounts): the
// ones a chart shows. Exact.
std::vector<std::size_t> LargestBalances(const TAgedBalance& Balance, std::size_t Count);

}  // namespace tallivo
