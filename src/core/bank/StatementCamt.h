// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CAMT.053 (ISO 20022 bank-to-customer statement), any version from 001.02:
// elements are matched by their local name, whatever the namespace. Read from
// each Document/BkToCstmrStmt/Stmt, one statement per account (the Stmt of
// one account, day after day, make one: its first OPBD opens it, its last
// CLBD closes it):
// - Acct/Id/IBAN (else Acct/Id/Othr/Id) and Acct/Ccy;
// - Bal whose Tp/CdOrPrtry/Cd is OPBD (else PRCD) for the opening balance and
//   CLBD for the closing one: Amt, CdtDbtInd (DBIT turns it negative), Dt/Dt
//   or Dt/DtTm;
// - each Ntry: Amt (its Ccy attribute must be the account's when both are
//   given), CdtDbtInd, BookgDt and ValDt (Dt, or DtTm's day), AcctSvcrRef (the
//   bank's id), AddtlNtryInf, and NtryDtls/TxDtls: Refs/EndToEndId
//   ("NOTPROVIDED" counts as none), Refs/ChqNb, the counterparty's name
//   (RltdPties Cdtr for a debit, Dbtr for a credit; Nm directly or under Pty)
//   and RmtInf/Ustrd. The label is AddtlNtryInf, then for a single detail the
//   name and the Ustrd texts, joined by spaces; a batch without
//   AddtlNtryInf is labelled "lot de N opérations". An entry with several TxDtls
//   keeps each one's amount (AmtDtls/TxAmt/Amt, else Amt; its own CdtDbtInd,
//   else the entry's) in Details; NtryDtls/Btch/NbOfTxs gives BatchCount.
// Transaction lines are the line of their <Ntry>; Rank counts them from 1.

#include <string_view>
#include <vector>

#include "bank/BankStatement.h"

namespace tallivo {

// Whether Bytes is XML naming a camt.053 namespace or holding <BkToCstmrStmt>
// near its start.
bool LooksLikeCamt(std::string_view Bytes);

// The statements in the order their accounts first appear. Throws
// EBankStatementError naming the element's line and name for a missing or
// bad amount, date or CdtDbtInd, an entry in another currency, XML that
// pugixml refuses, no Stmt.
std::vector<TBankStatement> ReadCamtStatements(std::string_view Bytes);

}  // namespace tallivo
