// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statement lines the books lack, as entries ready to import: one
// balanced entry of two lines per statement line, dated its date, in the
// law's FEC form (tab-separated, the 18 standard columns, AAAAMMJJ dates,
// decimal comma, UTF-8, CRLF): the bank account for the amount as the bank
// booked it (a credit of the statement is a debit of the account), against
// ChargeAccount for bank charges (a label naming fees, commissions, agios or
// the account's keeping) and SuspenseAccount for anything else, to be
// cleared by hand.

#include <cstddef>
#include <string>
#include <vector>

#include "bank/BankStatement.h"

namespace tallivo {

struct TStatementEntryOptions {
  std::string Journal = "BQ";
  std::string JournalLib = "Banque";
  std::string BankAccount = "512000";
  std::string BankLabel = "Banque";
  std::string ChargeAccount = "627000";
  std::string ChargeLabel = "Services bancaires et assimilés";
  std::string SuspenseAccount = "471000";
  std::string SuspenseLabel = "Opérations en attente";
  // EcritureNum of the first entry is Prefix + 1, then on ("RAPP1", "RAPP2").
  std::string NumberPrefix = "RAPP";
};

// True when the bank's label names a bank charge ("FRAIS TENUE DE COMPTE",
// "COMMISSION", "AGIOS", "COTISATION CARTE", "INTERETS DEBITEURS"). Never throws.
bool IsBankCharge(std::string_view Label);

// The FEC bytes (header included) of one entry per transaction of Lines
// (indices into Statement.Transactions), in their order. PieceRef is
// "RELEVE-<rank>", EcritureLib the bank's label (tabs and line ends made
// spaces). Throws std::invalid_argument (French what()) when an account or
// the journal is empty or holds a tab or line end, std::out_of_range for a
// bad index.
std::string WriteStatementEntries(const TBankStatement& Statement,
                                  const std::vector<std::size_t>& Lines,
                                  const TStatementEntryOptions& Options = {});

}  // namespace tallivo
