// SPDX-License-Identifier: GPL-3.0-or-later
// The aged balance: bucket limits, the age taken from PieceDate, lines left
// out (lettered, after the date), exact sums with the longest amount's
// decimals, and whole generated FECs against a plain walk of their lines,
// before and after a lettered copy.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AutoAccounts.h"
#include "FecSamples.h"
#include "amounts/TextEncoding.h"
#include "ledger/FecWriter.h"
#include "lettering/AutoLettering.h"
#include "lettering/ThirdPartyAccounts.h"
#include "yearend/AgedBalance.h"

namespace tallivo {
namespace {

struct TBucketCase {
  std::int64_t Days;
  std::size_t Bucket;
};

class AgedBucketTest : public testing::TestWithParam<TBucketCase> {};

// Each limit belongs to the bucket it closes ("0-30" holds 30 days, not 31).
TEST_P(AgedBucketTest, LimitsCloseTheirBucket) {
  EXPECT_EQ(AgedBucketOf(GetParam().Days), GetParam().Bucket) << GetParam().Days << " days";
}

INSTANTIATE_TEST_SUITE_P(Limits, AgedBucketTest,
                         testing::ValuesIn(std::vector<TBucketCase>{{-3, 0},
                                                                    {0, 0},
                                                                    {30, 0},
                                                                    {31, 1},
                                                                    {60, 1},
                                                                    {61, 2},
                                                                    {90, 2},
                                                                    {91, 3},
                                                                    {180, 3},
                                                                    {181, 4},
                                                                    {4000, 4}}));

// Compte, aux, EcritureDate, PieceDate, debit, credit, EcritureLet.
test::TRows Rows(const std::vector<std::vector<std::string>>& Lines) {
  test::TRows rows = {test::HeaderDebitCredit};
  int number = 1;
  for (const auto& l : Lines) {
    const std::string n = std::to_string(number++);
    rows.push_back({"OD", "Divers", n, l[2], l[0], "Compte", l[1],
                    l[1].empty() ? "" : "Tiers " + l[1], "P" + n, l[3], "Ligne " + n, l[4], l[5],
                    l[6], l[6].empty() ? "" : l[2], l[2], "", ""});
    rows.push_back({"OD", "Divers", n, l[2], "471000", "Attente", "", "", "P" + n, l[3],
                    "Ligne " + n, l[5], l[4], "", "", l[2], "", ""});
  }
  return rows;
}

class AgedBalanceSmallTest : public testing::Test {
 protected:
  // At 31/12/2026. C1: an invoice whose piece is 200 days old though entered
  // 10 days ago (the piece's date wins), one without PieceDate 45 days old
  // (EcritureDate used), one with three decimals, a lettered one, one entered
  // after the date. F1: a supplier invoice 75 days old. E1 (467): named by
  // prefix only.
  TFecFile File = TFecFile::Parse(
      test::Render(Rows({{"411000", "C1", "20261221", "20260614", "100,00", "0,00", ""},
                         {"411000", "C1", "20261116", "", "50,50", "0,00", ""},
                         {"411000", "C1", "20261230", "20261230", "0,125", "0,00", ""},
                         {"411000", "C1", "20260101", "20260101", "999,00", "0,00", "AAA"},
                         {"411000", "C1", "20270105", "20270105", "7,00", "0,00", ""},
                         {"401000", "F1", "20261017", "20261017", "0,00", "300,00", ""},
                         {"467000", "E1", "20261201", "20261201", "5,00", "0,00", ""}}),
                   {}));
};

TEST_F(AgedBalanceSmallTest, SplitsOpenLinesByTheAgeOfTheirPiece) {
  const TAgedBalance balance = AgedBalance(File, ThirdPartyAccounts(File), "20261231");
  ASSERT_EQ(balance.Accounts.size(), 2u);
  const TAgedAccount& customer = balance.Accounts[0];
  EXPECT_EQ(ToUtf8(customer.Key), "C1");
  EXPECT_EQ(ToUtf8(customer.Label), "Tiers C1");
  EXPECT_EQ(customer.Side, TAgedSide::Customer);
  EXPECT_EQ(customer.OpenLines, 3u);
  // Every bucket with the three decimals of 0,125, the empty ones too.
  EXPECT_EQ(customer.Sums.Amounts,
            (std::array<std::string, 5>{"0.125", "50.500", "0.000", "0.000", "100.000"}));
  EXPECT_EQ(customer.Sums.Balance, "150.625");
  const TAgedAccount& supplier = balance.Accounts[1];
  EXPECT_EQ(supplier.Side, TAgedSide::Supplier);
  EXPECT_EQ(supplier.Sums.Amounts,
            (std::array<std::string, 5>{"0.00", "0.00", "-300.00", "0.00", "0.00"}));
  EXPECT_EQ(supplier.Sums.Balance, "-300.00");
  EXPECT_EQ(balance.SideTotals[0].Balance, "150.625");
  EXPECT_EQ(balance.SideTotals[1].Balance, "-300.00");
  EXPECT_EQ(balance.SideTotals[2], TAgedSums{});
  EXPECT_EQ(balance.Totals.Amounts,
            (std::array<std::string, 5>{"0.125", "50.500", "-300.000", "0.000", "100.000"}));
  EXPECT_EQ(balance.Totals.Balance, "-149.375");
}

TEST_F(AgedBalanceSmallTest, PrefixesTakeOtherAccountsApartAndLettersOnTopAreLeftOut) {
  // Line 2 is C1's 100,00: lettered in the window, not yet in the file.
  const TAgedBalance balance =
      AgedBalance(File, ThirdPartyAccounts(File, {"467", "411"}), "20261231", {2});
  ASSERT_EQ(balance.Accounts.size(), 2u);
  EXPECT_EQ(balance.Accounts[0].Side, TAgedSide::Customer);
  EXPECT_EQ(balance.Accounts[0].Sums.Balance, "50.625");
  EXPECT_EQ(ToUtf8(balance.Accounts[1].Key), "E1");
  EXPECT_EQ(balance.Accounts[1].Side, TAgedSide::Other);
  EXPECT_EQ(balance.SideTotals[2].Amounts[0], "5.00");
}

TEST_F(AgedBalanceSmallTest, AnEarlierDateDropsLaterEntriesAndAccountsLeftEmpty) {
  // At 01/07/2026 only the 100,00 (entered 21/12) is gone, and F1 (entered
  // 17/10) has nothing yet.
  const TAgedBalance balance = AgedBalance(File, ThirdPartyAccounts(File), "20260701");
  EXPECT_TRUE(balance.Accounts.empty());
  EXPECT_EQ(balance.Totals.Balance, "0");
  EXPECT_EQ(AgedBalance(File, ThirdPartyAccounts(File), "20261231").Date, "20261231");
  EXPECT_EQ(LastEntryDate(File), "20270105");
}

TEST_F(AgedBalanceSmallTest, RefusesADateThatIsNoDay) {
  for (const char* date : {"20260230", "31/12/2026", "", "2026123"})
    EXPECT_THROW(AgedBalance(File, ThirdPartyAccounts(File), date), std::invalid_argument) << date;
  EXPECT_THROW(AgedBalance(File, {99}, "20261231"), std::out_of_range);
}

// A plain walk over the file's lines: cents per account and bucket, the
// age from the bytes of PieceDate or EcritureDate.
struct TPlain {
  std::map<std::string, std::array<std::int64_t, 5>> Accounts;
  std::array<std::int64_t, 5> Totals{};
};

std::int64_t Day(const std::string& Compact) {
  const std::chrono::year_month_day d{
      std::chrono::year{std::stoi(Compact.substr(0, 4))},
      std::chrono::month{static_cast<unsigned>(std::stoi(Compact.substr(4, 2)))},
      std::chrono::day{static_cast<unsigned>(std::stoi(Compact.substr(6, 2)))}};
  return std::chrono::sys_days{d}.time_since_epoch().count();
}

std::int64_t Cents(std::string_view Field) {
  std::string digits;
  for (char c : Field)
    if (c != ',') digits += c;
  return std::stoll(digits);
}

TPlain PlainAgedBalance(const TFecFile& File, const std::string& Date) {
  std::set<std::u16string> taken;
  for (std::size_t a : ThirdPartyAccounts(File)) taken.insert(File.Accounts()[a].Key);
  TPlain plain;
  for (std::size_t e = 0; e < File.EntryCount(); ++e) {
    const std::string aux(File.Field(e, TFecField::CompAuxNum));
    const std::string key = aux.empty() ? std::string(File.Field(e, TFecField::CompteNum)) : aux;
    if (!taken.count(bench::U16(key)) || File.IsLettered(e)) continue;
    const std::string written(File.Field(e, TFecField::EcritureDate));
    if (written > Date) continue;
    const std::string piece(File.Field(e, TFecField::PieceDate));
    const std::int64_t age = Day(Date) - Day(piece.empty() ? written : piece);
    const std::size_t bucket = age <= 30 ? 0 : age <= 60 ? 1 : age <= 90 ? 2 : age <= 180 ? 3 : 4;
    const std::int64_t cents =
        Cents(File.Field(e, TFecField::Debit)) - Cents(File.Field(e, TFecField::Credit));
    plain.Accounts[key][bucket] += cents;  // the map makes each account once
    plain.Totals[bucket] += cents;
  }
  return plain;
}

void ExpectSame(const TAgedBalance& Balance, const TPlain& Plain) {
  ASSERT_EQ(Balance.Accounts.size(), Plain.Accounts.size());
  for (const TAgedAccount& account : Balance.Accounts) {
    const auto plain = Plain.Accounts.find(ToUtf8(account.Key));
    ASSERT_NE(plain, Plain.Accounts.end()) << ToUtf8(account.Key);
    std::int64_t balance = 0;
    for (std::size_t b = 0; b < 5; ++b) {
      EXPECT_EQ(account.Sums.Amounts[b], bench::Cents(plain->second[b]))
          << ToUtf8(account.Key) << " bucket " << b;
      balance += plain->second[b];
    }
    EXPECT_EQ(account.Sums.Balance, bench::Cents(balance)) << ToUtf8(account.Key);
    EXPECT_EQ(account.Side,
              ToUtf8(account.Key)[0] == 'C' ? TAgedSide::Customer : TAgedSide::Supplier);
  }
  for (std::size_t b = 0; b < 5; ++b)
    EXPECT_EQ(Balance.Totals.Amounts[b], bench::Cents(Plain.Totals[b])) << "bucket " << b;
}

struct TGeneratedCase {
  unsigned Seed;
  const char* Date;  // "" for the file's last entry date
};

void PrintTo(const TGeneratedCase& C, std::ostream* Out) {
  *Out << "seed " << C.Seed << " at " << (*C.Date ? C.Date : "the last entry");
}

class AgedBalanceGeneratedTest : public testing::TestWithParam<TGeneratedCase> {};

TEST_P(AgedBalanceGeneratedTest, MatchesAPlainWalkBeforeAndAfterALetteredCopy) {
  const TFecFile file = TFecFile::Parse(bench::GenerateFec(3000, GetParam().Seed));
  const std::string date = *GetParam().Date ? GetParam().Date : LastEntryDate(file);
  const std::vector<std::size_t> accounts = ThirdPartyAccounts(file);
  const TAgedBalance before = AgedBalance(file, accounts, date);
  ExpectSame(before, PlainAgedBalance(file, date));
  // Customers come first, then suppliers.
  for (std::size_t i = 1; i < before.Accounts.size(); ++i)
    EXPECT_LE(before.Accounts[i - 1].Side, before.Accounts[i].Side);

  // Letter every sure group, write the copy, read it back.
  const auto results = LettrerComptes(file, accounts, TAutoOptions{}, nullptr, 2);
  std::vector<TFecLettering> letterings;
  std::vector<std::size_t> lines;
  int code = 0;
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    const auto autoLines = AutoLinesOf(file, accounts[i]);
    for (const TAutoGroup& group : results[i].Groups) {
      if (!group.Sure) continue;
      const std::string text{'Z', static_cast<char>('A' + code / 26 % 26),
                             static_cast<char>('A' + code % 26)};
      ++code;
      for (std::size_t m : group.Members) {
        letterings.push_back({autoLines[m].Line, text});
        lines.push_back(autoLines[m].Line);
      }
    }
  }
  ASSERT_GT(letterings.size(), 100u);
  const TFecFile copy = TFecFile::Parse(WriteLetteredFec(file, letterings, date));
  const TAgedBalance after = AgedBalance(copy, ThirdPartyAccounts(copy), date);
  ExpectSame(after, PlainAgedBalance(copy, date));
  // The letterings handed on top of the source give the copy's balance.
  const TAgedBalance onTop = AgedBalance(file, accounts, date, lines);
  ASSERT_EQ(onTop.Accounts.size(), after.Accounts.size());
  for (std::size_t i = 0; i < after.Accounts.size(); ++i)
    EXPECT_EQ(onTop.Accounts[i].Sums, after.Accounts[i].Sums) << i;
  EXPECT_EQ(onTop.Totals, after.Totals);
  // Sure groups balance: at the last entry, where none is cut by the date,
  // lettering them never changes what is owed.
  if (date == LastEntryDate(file)) {
    EXPECT_EQ(after.Totals.Balance, before.Totals.Balance);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, AgedBalanceGeneratedTest,
                         testing::ValuesIn(std::vector<TGeneratedCase>{
                             {7, ""}, {8, "20260630"}, {9, "20261231"}}));

}  // namespace
}  // namespace tallivo
