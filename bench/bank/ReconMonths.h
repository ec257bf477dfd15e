// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Realistic bank months for measuring reconciliation: a statement and the
// open lines of its 512 account, each pair of lines that truly go together
// known. Kinds: card batches and cheque deposits paid in as one line,
// cheques issued cashed days to weeks later (their number on both sides or
// only on the statement), transfers and direct debits with cut upper-case
// labels, a supplier paid in two transfers, weekly payments of one amount,
// same-amount payments days apart, a fee taken out of a payment, two digits
// swapped, a payment booked and reversed (and half the time booked again and
// paid), bank charges nobody booked,
// cheques not yet cashed, and statement lines for books of the month before.
// The tests include it too.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bank/BankStatement.h"
#include "ledger/FecFile.h"

namespace tallivo::bench {

struct TReconMonth {
  TBankStatement Statement;
  std::vector<TFecEntry> Ledger;
  std::set<std::pair<std::size_t, std::size_t>> TruePairs;  // (statement, ledger) indices
};

inline std::string CentsText(std::int64_t C) {
  const std::int64_t m = C < 0 ? -C : C;
  char text[32];
  std::snprintf(text, sizeof text, "%s%lld.%02lld", C < 0 ? "-" : "",
                static_cast<long long>(m / 100), static_cast<long long>(m % 100));
  return text;
}

class TReconMonthMaker {
 public:
  explicit TReconMonthMaker(unsigned Seed) : FRandom(Seed) {}

  // About StatementLines lines on the statement, the month of March 2026.
  TReconMonth Make(std::size_t StatementLines) {
    AddMonth(StatementLines, 2026, 3);
    return Finish();
  }

  // A year of Year's months put end to end, about LinesPerMonth statement
  // lines each: one statement and one ledger, the months' traps meeting at
  // each month's turn.
  TReconMonth MakeYear(std::size_t LinesPerMonth, int Year = 2026) {
    for (int month = 1; month <= 12; ++month)
      AddMonth(LinesPerMonth * static_cast<std::size_t>(month), Year, month);
    return Finish();
  }

 private:
  // Lines of the month Month of Year until the statement holds Until lines
  // (counted over every month made so far).
  void AddMonth(std::size_t Until, int Year, int Month) {
    FFirstDay = DaysOf(Year, Month, 1);
    FMonthDays =
        static_cast<int>(DaysOf(Month == 12 ? Year + 1 : Year, Month % 12 + 1, 1) - FFirstDay);
    static const char* const names[] = {"DUPONT",  "MARTIN",    "NACRE EXPERTISE", "BERNARD",
                                        "LEROY",   "MOREAU",    "GARNIER BTP",     "FAURE",
                                        "ROUSSEL", "MERCIER",   "BLANC SA",        "GUERIN",
                                        "BOYER",   "CHEVALIER", "DUPONTEL",        "MARTINEZ"};
    while (FTx.size() < Until) {
      const int kind = Pick(0, 99);
      const int day = Pick(1, 28);
      const std::string name = names[Pick(0, 15)];
      if (kind < 14) {  // a card batch
        const int k = Pick(2, 5);
        const std::string slip = Piece("CB");
        std::int64_t sum = 0;
        std::vector<std::size_t> lines;
        for (int i = 0; i < k; ++i) {
          const std::int64_t a = Amount(800, 25000);
          sum += a;
          lines.push_back(Book(day, a, slip, "Ventes CB caisse"));
        }
        Pair(Bank(day + Pick(1, 3), sum, "REMISE CB " + std::to_string(Pick(100000, 999999))),
             lines);
      } else if (kind < 24) {  // a cheque deposit
        const int k = Pick(1, 4);
        const std::string slip = Piece("BRD");
        std::int64_t sum = 0;
        std::vector<std::size_t> lines;
        for (int i = 0; i < k; ++i) {
          const std::int64_t a = Amount(2000, 300000);
          sum += a;
          lines.push_back(Book(day, a, slip, "Reglement client " + name));
        }
        Pair(Bank(day + Pick(1, 4), sum, "REM CHQ " + std::to_string(Pick(1000, 9999))), lines);
      } else if (kind < 38) {  // a cheque issued, cashed later
        const std::string number = std::to_string(Pick(1000000, 9999999));
        const std::int64_t a = -Amount(3000, 200000);
        const bool quoted = Pick(0, 2) != 0;
        const std::size_t l =
            Book(day - Pick(0, 20), a, quoted ? number : Piece("F"), "Fournisseur " + name);
        const std::size_t s = Bank(day, a, "CHEQUE " + number);
        FTx[s].Cheque = number;
        Pair(s, {l});
      } else if (kind < 56) {  // a transfer or direct debit, sometimes with its id in the books
        const std::int64_t a = (Pick(0, 3) == 0 ? 1 : -1) * Amount(1000, 500000);
        const std::string id = "E2E" + std::to_string(Pick(10000000, 99999999));
        const bool quoted = Pick(0, 1) == 0;
        const std::size_t l = Book(day, a, quoted ? id : Piece("F"), "Virement " + name);
        const std::size_t s =
            Bank(day + Pick(0, 3), a, (a > 0 ? "VIR " : "PRLV SEPA ") + name.substr(0, 10));
        FTx[s].EndToEnd = id;
        Pair(s, {l});
      } else if (kind < 62) {  // weekly payments of one amount
        const std::int64_t a = -Amount(5000, 40000);
        for (int w = 0; w < 4; ++w) {
          const std::size_t l = Book(1 + 7 * w, a, Piece("F"), "Loyer " + name);
          Pair(Bank(2 + 7 * w + Pick(0, 1), a, "PRLV " + name.substr(0, 8)), {l});
        }
      } else if (kind < 68) {  // same amount twice, days apart
        const std::int64_t a = Amount(1000, 100000, true);
        const std::size_t l1 = Book(day, a, Piece("F"), "Client " + name);
        const std::size_t l2 = Book(day + Pick(2, 6), a, Piece("F"), "Client " + name);
        Pair(Bank(day + 1, a, "VIR " + name), {l1});
        Pair(Bank(day + Pick(7, 9), a, "VIR " + name), {l2});
      } else if (kind < 74) {  // a supplier paid in two transfers
        const std::int64_t a = -Amount(20000, 600000);
        const std::int64_t part = -Amount(1000, -a / 100 * 80) / 100 * 100;
        const std::size_t l = Book(day, a, Piece("F"), "Fournisseur " + name);
        const std::size_t s1 = Bank(day + Pick(0, 2), part, "VIR SEPA " + name);
        const std::size_t s2 = Bank(day + Pick(0, 3), a - part, "VIR SEPA " + name);
        FTruePairs.insert({s1, l});
        FTruePairs.insert({s2, l});
      } else if (kind < 79) {  // a fee taken out of a payment
        const std::int64_t a = Amount(5000, 300000);
        const std::size_t l = Book(day, a, Piece("F"), "Client " + name);
        Pair(Bank(day + Pick(1, 3), a - Pick(50, 1200), "VIR INTL " + name), {l});
      } else if (kind < 83) {  // two digits swapped when keyed
        const std::int64_t a = Amount(10000, 900000);
        std::string digits = std::to_string(a);
        const std::size_t i =
            static_cast<std::size_t>(Pick(0, static_cast<int>(digits.size()) - 2));
        if (digits[i] == digits[i + 1] || (i == 0 && digits[1] == '0')) continue;
        std::swap(digits[i], digits[i + 1]);
        const std::size_t l = Book(day, -std::stoll(digits), Piece("F"), "Fournisseur " + name);
        Pair(Bank(day + Pick(0, 2), -a, "PRLV SEPA " + name), {l});
      } else if (kind < 87) {  // booked and reversed, half the time booked again and paid
        const std::int64_t a = -Amount(1000, 200000);
        const int back = day + Pick(0, 5);
        Book(day, a, Piece("F"), "Paiement " + name);
        Book(back, -a, Piece("F"), "Annulation paiement " + name);
        if (Pick(0, 1) == 0) {
          const int again = back + Pick(0, 2);
          const std::size_t l = Book(again, a, Piece("F"), "Paiement " + name);
          Pair(Bank(again + Pick(0, 3), a, "PRLV SEPA " + name.substr(0, 10)), {l});
        }
      } else if (kind < 92) {  // bank charges nobody booked
        Bank(day, -Amount(100, 5000), "FRAIS TENUE DE COMPTE");
      } else if (kind < 96) {  // a cheque not cashed yet
        Book(day, -Amount(3000, 100000), std::to_string(Pick(1000000, 9999999)),
             "Fournisseur " + name);
      } else {  // the books of the month before, on this statement
        const std::int64_t a = -Amount(1000, 80000);
        const std::size_t l = Book(-Pick(0, 2), a, Piece("F"), "Fournisseur " + name);
        Pair(Bank(Pick(1, 3), a, "PRLV " + name), {l});
      }
    }
  }

  int Pick(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FRandom); }
  std::int64_t Amount(std::int64_t Low, std::int64_t High, bool Round = false) {
    std::int64_t a = std::uniform_int_distribution<std::int64_t>(Low, High)(FRandom);
    if (Round || Pick(0, 5) == 0) a = std::max<std::int64_t>(100, a / 1000 * 1000);
    return a;
  }
  // A piece number of its own, as the books give each document.
  std::string Piece(const std::string& Prefix) { return Prefix + std::to_string(++FPieces); }
  // Howard Hinnant's days_from_civil and civil_from_days.
  static std::int64_t DaysOf(int Year, int Month, int Day) {
    const std::int64_t y = Year - (Month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (Month + (Month > 2 ? -3 : 9)) + 2) / 5 + Day - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
  }
  // Day 1 is the first of the month being made; earlier and later days fall
  // in the months around it.
  std::string Compact(int Day) const {
    const std::int64_t z = FFirstDay + Day - 1 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char text[72];
    std::snprintf(text, sizeof text, "%04lld%02lld%02lld", static_cast<long long>(y),
                  static_cast<long long>(m), static_cast<long long>(d));
    return text;
  }
  std::size_t Book(int Day, std::int64_t Cents, const std::string& Piece,
                   const std::string& Label) {
    TFecEntry e;
    e.Amount = CentsText(Cents);
    e.Date = Compact(Day);
    e.PieceRef = std::u16string(Piece.begin(), Piece.end());
    e.Label = std::u16string(Label.begin(), Label.end());
    e.Journal = u"BQ";
    FBooks.push_back(std::move(e));
    return FBooks.size() - 1;
  }
  std::size_t Bank(int Day, std::int64_t Cents, const std::string& Label) {
    TBankTransaction t;
    // A month's statement stops at its last day.
    t.Date = *BankDateFromCompact(Compact(std::min(Day, FMonthDays)));
    t.Amount = {Cents, 2};
    t.Label = Label;
    FTx.push_back(std::move(t));
    return FTx.size() - 1;
  }
  void Pair(std::size_t S, const std::vector<std::size_t>& Lines) {
    for (std::size_t l : Lines) FTruePairs.insert({S, l});
  }

  // Both sides in date order, as files list them, the pairs renumbered.
  TReconMonth Finish() {
    TReconMonth month;
    auto order = [](std::size_t Count, auto Key) {
      std::vector<std::size_t> o(Count);
      for (std::size_t i = 0; i < Count; ++i) o[i] = i;
      std::stable_sort(o.begin(), o.end(),
                       [&](std::size_t a, std::size_t b) { return Key(a) < Key(b); });
      return o;
    };
    const auto txOrder = order(FTx.size(), [&](std::size_t i) { return BankDateIso(FTx[i].Date); });
    const auto bookOrder = order(FBooks.size(), [&](std::size_t i) { return FBooks[i].Date; });
    std::vector<std::size_t> txAt(FTx.size()), bookAt(FBooks.size());
    month.Statement.Form = TStatementForm::Csv;
    month.Statement.Account = "FR7630001007941234567890185";
    for (std::size_t i = 0; i < txOrder.size(); ++i) {
      txAt[txOrder[i]] = i;
      month.Statement.Transactions.push_back(FTx[txOrder[i]]);
      month.Statement.Transactions.back().Line = i + 2;
      month.Statement.Transactions.back().Rank = i + 1;
    }
    for (std::size_t i = 0; i < bookOrder.size(); ++i) {
      bookAt[bookOrder[i]] = i;
      month.Ledger.push_back(FBooks[bookOrder[i]]);
      month.Ledger.back().Line = i + 2;
    }
    for (const auto& [s, l] : FTruePairs) month.TruePairs.insert({txAt[s], bookAt[l]});
    return month;
  }

  std::mt19937 FRandom;
  std::int64_t FFirstDay = 0;
  int FMonthDays = 31;
  int FPieces = 0;
  std::vector<TBankTransaction> FTx;
  std::vector<TFecEntry> FBooks;
  std::set<std::pair<std::size_t, std::size_t>> FTruePairs;
};

// Precision and recall over (statement line, ledger line) pairs.
struct TReconScore {
  std::size_t TruePairs = 0, Found = 0, Right = 0, SureFound = 0, SureRight = 0;
  double Precision() const {
    return Found == 0 ? 1.0 : static_cast<double>(Right) / static_cast<double>(Found);
  }
  double Recall() const {
    return TruePairs == 0 ? 1.0 : static_cast<double>(Right) / static_cast<double>(TruePairs);
  }
  double F1() const {
    const double p = Precision(), r = Recall();
    return p + r == 0 ? 0 : 2 * p * r / (p + r);
  }
  double SurePrecision() const {
    return SureFound == 0 ? 1.0 : static_cast<double>(SureRight) / static_cast<double>(SureFound);
  }
  double SureCoverage() const {
    return TruePairs == 0 ? 1.0 : static_cast<double>(SureRight) / static_cast<double>(TruePairs);
  }
};

template <class TResult>
TReconScore ScoreOf(const TReconMonth& Month, const TResult& Result) {
  TReconScore score;
  score.TruePairs = Month.TruePairs.size();
  for (const auto& m : Result.Matches)
    for (std::size_t s : m.Statement)
      for (std::size_t l : m.Ledger) {
        const bool right = Month.TruePairs.count({s, l}) != 0;
        ++score.Found;
        score.Right += right ? 1 : 0;
        if (m.Sure) {
          ++score.SureFound;
          score.SureRight += right ? 1 : 0;
        }
      }
  return score;
}

}  // namespace tallivo::bench
