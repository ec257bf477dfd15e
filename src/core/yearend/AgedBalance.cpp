// SPDX-License-Identifier: GPL-3.0-or-later
#include "yearend/AgedBalance.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>

#include "ledger/FecValues.h"

namespace tallivo {

namespace {

// Sorts the open lines of the chosen accounts into age buckets and adds them up exactly, as
// decimals. AgedBalance turns dates into day numbers, picks a bucket from their difference and
// feeds one accumulator per account; those feed one per side, and these the grand total. Sums
// become text only at the end of each level, when the number of decimals is known. LargestBalances
// later reads those texts back to rank the accounts.
std::string_view Trimmed(std::string_view Text) {
  const auto first = Text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = Text.find_last_not_of(" \t");
  return Text.substr(first, last - first + 1);
}

// Days since 1970-01-01 of an AAAAMMJJ date (IsFecDate).
std::int64_t DayNumber(std::string_view Compact) {
  // Reads digits without checking them, so the date must have passed IsFecDate: "20240131" gives
  // 2024, 1 and 31.
  const auto part = [&](std::size_t At, std::size_t Length) {
    int value = 0;
    for (std::size_t i = At; i < At + Length; ++i) value = value * 10 + (Compact[i] - '0');
    return value;
  };
  const std::chrono::year_month_day day{std::chrono::year{part(0, 4)},
                                        std::chrono::month{static_cast<unsigned>(part(4, 2))},
                                        std::chrono::day{static_cast<unsigned>(part(6, 2))}};
  return std::chrono::sys_days{day}.time_since_epoch().count();
}

// Bucket sums being added up, and the decimals of the longest amount met.
struct TAccumulator {
  std::array<TFecDecimal, AgedBucketCount> Amounts{};
  int Scale = 0;

  void Add(std::size_t Bucket, const TFecDecimal& Amount) {
    Amounts[Bucket] = AddFec(Amounts[Bucket], Amount);
    Scale = std::max(Scale, Amount.Scale);
  }
  void Add(const TAccumulator& Other) {
    for (std::size_t b = 0; b < AgedBucketCount; ++b)
      Amounts[b] = AddFec(Amounts[b], Other.Amounts[b]);
    Scale = std::max(Scale, Other.Scale);
  }
  TAgedSums Sums() const {
    // Adding a zero of the widest scale pads each sum without changing it: with 12.5 in one bucket
    // and 3.25 in another, the texts are "12.50" and "3.25", and the empty buckets read "0.00".
    const TFecDecimal zero{0, Scale};
    TAgedSums sums;
    TFecDecimal balance = zero;
    for (std::size_t b = 0; b < AgedBucketCount; ++b) {
      sums.Amounts[b] = CanonicalText(AddFec(zero, Amounts[b]));
      balance = AddFec(balance, Amounts[b]);
    }
    sums.Balance = CanonicalText(balance);
    return sums;
  }
};

TAgedSide SideOf(std::string_view Compte) {
  if (Compte.starts_with("41")) return TAgedSide::Customer;
  if (Compte.starts_with("40")) return TAgedSide::Supplier;
  return TAgedSide::Other;
}

}  // namespace

const std::array<std::string_view, AgedBucketCount>& AgedBucketNames() {
  static const std::array<std::string_view, AgedBucketCount> names{"0-30", "31-60", "61-90",
                                                                   "91-180", "181+"};
  return names;
}

std::size_t AgedBucketOf(std::int64_t Days) {
  if (Days <= 30) return 0;
  if (Days <= 60) return 1;
  if (Days <= 90) return 2;
  if (Days <= 180) return 3;
  return 4;
}

std::string LastEntryDate(const TFecFile& File) {
  std::string last;
  for (std::size_t e = 0; e < File.EntryCount(); ++e) {
    const auto date = ReadFecDate(Trimmed(File.Field(e, TFecField::EcritureDate)));
    // Year, month and day have fixed widths, so text order is date order, and the empty start is
    // below any date. Unreadable dates are passed over.
    if (date && date->CompactText() > std::string_view(last)) last = date->CompactText();
  }
  return last;
}

TAgedBalance AgedBalance(const TFecFile& File, const std::vector<std::size_t>& Accounts,
                         std::string_view Date, const std::vector<std::size_t>& LetteredLines) {
  if (!IsFecDate(Date))
    throw std::invalid_argument("La date « " + std::string(Date) + " » n'est pas une date.");
  const std::int64_t at = DayNumber(Date);
  std::vector<std::size_t> lettered = LetteredLines;
  // The binary search below needs sorted lines, and the caller may give them in any order.
  std::sort(lettered.begin(), lettered.end());
  const bool hasPieceDate = File.ColumnOf(TFecField::PieceDate).has_value();

  TAgedBalance out;
  out.Date = std::string(Date);
  std::array<std::vector<TAgedAccount>, AgedSideCount> bySide;
  std::array<TAccumulator, AgedSideCount> sideSums;
  for (const std::size_t a : Accounts) {
    const TFecAccount& account = File.Accounts().at(a);
    const std::vector<TFecEntry> entries = File.UnletteredEntries(a);
    // Must come before entries.front(), which needs at least one entry.
    if (entries.empty()) continue;
    TAgedAccount aged;
    aged.Account = a;
    aged.Key = account.Key;
    aged.Label = account.Label;
    aged.Side =
        SideOf(Trimmed(File.Field(*File.EntryAtLine(entries.front().Line), TFecField::CompteNum)));
    TAccumulator sums;
    for (const TFecEntry& entry : entries) {
      if (std::binary_search(lettered.begin(), lettered.end(), entry.Line)) continue;
      if (!IsFecDate(entry.Date)) continue;  // a read file always has one
      const std::int64_t written = DayNumber(entry.Date);
      if (written > at) continue;
      // The entry date decides whether the line exists yet, the piece date only how old it is. At
      // 20241231, a line written on 20241215 for a piece of 20240930 is 92 days old and goes in
      // bucket 3; without a piece date it is 16 days old and goes in bucket 0.
      std::int64_t dated = written;
      if (hasPieceDate) {
        const auto piece =
            ReadFecDate(Trimmed(File.Field(*File.EntryAtLine(entry.Line), TFecField::PieceDate)));
        if (piece) dated = DayNumber(piece->CompactText());
      }
      const auto amount = ReadFecAmount(entry.Amount);
      // An unreadable amount stops the whole balance, as skipping it would make the totals wrong.
      if (!amount) throw std::invalid_argument("montant illisible « " + entry.Amount + " »");
      sums.Add(AgedBucketOf(at - dated), *amount);
      ++aged.OpenLines;
    }
    // Tests the lines counted, not the balance: an account whose open lines cancel out to zero is
    // still listed.
    if (aged.OpenLines == 0) continue;
    aged.Sums = sums.Sums();
    const auto side = static_cast<std::size_t>(aged.Side);
    sideSums[side].Add(sums);
    bySide[side].push_back(std::move(aged));
  }
  TAccumulator totals;
  for (std::size_t s = 0; s < AgedSideCount; ++s) {
    out.SideTotals[s] = sideSums[s].Sums();
    // Adds the decimals rather than the side's texts, so the grand total takes the widest scale of
    // all sides.
    totals.Add(sideSums[s]);
    for (auto& aged : bySide[s]) out.Accounts.push_back(std::move(aged));
  }
  out.Totals = totals.Sums();
  return out;
}

std::vector<std::size_t> LargestBalances(const TAgedBalance& Balance, std::size_t Count) {
  // Magnitudes at one scale, so that they compare as integers.
  std::vector<TFecDecimal> values;
  int scale = 0;
  for (const TAgedAccount& account : Balance.Accounts) {
    TFecDecimal value = ReadFecAmount(account.Sums.Balance).value_or(TFecDecimal{});
    // The sign is dropped so that a supplier at -900 ranks above a customer at 500.
    if (value.Mantissa < 0) value.Mantissa = -value.Mantissa;
    scale = std::max(scale, value.Scale);
    values.push_back(value);
  }
  std::vector<TFecInt> magnitudes;
  // Mantissas compare only at a common scale: 12.5 and 3.25 become 1250 and 325, where the raw 125
  // and 325 would rank the wrong way round.
  for (const TFecDecimal& value : values) magnitudes.push_back(AddFec({0, scale}, value).Mantissa);
  std::vector<std::size_t> order(values.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t A, std::size_t B) { return magnitudes[A] > magnitudes[B]; });
  if (order.size() > Count) order.resize(Count);
  return order;
}

}  // namespace tallivo
