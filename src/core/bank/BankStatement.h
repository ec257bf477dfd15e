// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A bank statement as the readers of the four forms give it (StatementRead.h):
// its account, balances and transactions, amounts exact to the cent and never
// held in floating point. Texts are UTF-8.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ledger/FecValues.h"

namespace tallivo {

enum class TStatementForm { Csv, Ofx, Camt053, Cfonb120 };

// "csv", "ofx", "camt053", "cfonb120": the form's name in tallivo-cli's JSON.
const char* StatementFormName(TStatementForm Form);

// A real day of the Gregorian calendar.
struct TBankDate {
  int Year = 0;
  int Month = 0;
  int Day = 0;
  friend bool operator==(const TBankDate&, const TBankDate&) = default;
};

// The date from AAAAMMJJ, checked as a real day (IsFecDate); std::nullopt
// for anything else. Never throws.
std::optional<TBankDate> BankDateFromCompact(std::string_view Compact);
// "2025-10-01". Never throws but bad_alloc.
std::string BankDateIso(const TBankDate& Date);

struct TBankBalance {
  std::optional<TBankDate> Date;  // when the file gives it
  TFecDecimal Amount;             // positive when in the account's favour
};

struct TBankTransaction {
  // The 1-based line of the file where the transaction starts (for a file
  // without line ends, a CFONB file, the record's rank).
  std::size_t Line = 0;
  // Its rank in the statement, from 1.
  std::size_t Rank = 0;
  TBankDate Date;                      // booking date
  std::optional<TBankDate> ValueDate;  // when given
  TFecDecimal Amount;                  // signed: a credit to the account is positive
  std::string Label;                   // the bank's text, continuation lines joined by a space
  std::string Cheque;                  // cheque number, "" when none
  std::string BankId;                  // the bank's own reference (FITID, AcctSvcrRef, …)
  std::string EndToEnd;                // end-to-end id of a transfer
  // The kind of transaction as the file codes it: OFX's TRNTYPE ("DEBIT",
  // "CHECK"), CFONB's interbank operation code ("01" a cheque); "" otherwise.
  std::string Type;
  // The amounts of a batch booked as one transaction, as the file lists them
  // (CAMT.053 TxDtls); empty when it lists none or one.
  std::vector<TFecDecimal> Details;
  // The number of transactions of a batch booked as one (CAMT.053
  // Btch/NbOfTxs, else the count of Details); 0 when not a batch.
  std::size_t BatchCount = 0;
};

struct TBankStatement {
  // A workbook's sheet is read as a CSV file (Form Csv, Line the sheet's row).
  TStatementForm Form = TStatementForm::Csv;
  std::string Workbook;  // "xlsx", "ods" or "xls" when read from a workbook, else ""
  std::string Sheet;     // the workbook's sheet read, UTF-8; "" when no workbook
  std::string Account;   // IBAN or bank/branch/account as the file gives it; "" when it does not
  std::string Currency;  // ISO 4217 code, "" when the file does not give it
  std::optional<TBankBalance> Opening, Closing;
  std::vector<TBankTransaction> Transactions;  // in file order
  // French sentences: the balance check (CheckBalances) and the like.
  std::vector<std::string> Warnings;
};

// A file that cannot be read as a statement. what() is French, in UTF-8:
// "Ligne 7, champ Montant : « 12,3x » n'est pas un montant." with the line
// (of the file, or of the XML element) and the field (column name, tag,
// element or CFONB zone) when known; in a workbook, the sheet first
// ("Feuille « Octobre », ligne 7, champ Montant : …").
class EBankStatementError : public std::runtime_error {
 public:
  EBankStatementError(std::size_t Line, const std::string& Field, const std::string& Message,
                      const std::string& Sheet = {});
  std::size_t Line() const { return FLine; }               // 0 when not about one line
  const std::string& Field() const { return FField; }      // "" when not about one field
  const std::string& Message() const { return FMessage; }  // without the place
  const std::string& Sheet() const { return FSheet; }      // "" when no workbook's

 private:
  std::size_t FLine;
  std::string FField, FMessage, FSheet;
};

// The sum of the transactions' amounts, exact.
TFecDecimal TransactionTotal(const TBankStatement& Statement);

// When both balances are known and opening + transactions differs from the
// closing balance, adds a warning naming the two figures (what the
// transactions lead to, and the closing balance the file gives). Throws only
// std::overflow_error past 10^37 (AddFec).
void CheckBalances(TBankStatement& Statement);

// Text quoted in a message: « Text », cut to 40 bytes and "…" (never inside
// a UTF-8 character).
std::string QuotedField(std::string_view Text);

// "1234.50" as "1234,50": an amount in a French message.
std::string FrenchFigure(const TFecDecimal& Value);

// Text with blanks (space, tab, CR, LF) around taken off.
std::string_view TrimmedText(std::string_view Text);

}  // namespace tallivo
