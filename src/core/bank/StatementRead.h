// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry point of the statement readers: the form is found from the
// file's content, never from its name, then read by its reader
// (StatementCsv.h, StatementOfx.h, StatementCamt.h, StatementCfonb.h).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bank/BankStatement.h"

namespace tallivo {

// The form of Bytes: a workbook (StatementWorkbook.h) is Csv, its sheet being
// read by the CSV rules; else CFONB 120 (a first record "01" of 120 characters), OFX
// (its header or <OFX>), CAMT.053 (its namespace or <BkToCstmrStmt>), else a
// bank CSV (a header line found) unless it is a FEC (IsFecHeader, whose
// header also names dates, Debit and Credit). std::nullopt when none fits. Never throws
// but bad_alloc.
std::optional<TStatementForm> StatementFormOf(std::string_view Bytes);

// Every statement of the file: one, or one per account for CFONB 120 and
// CAMT.053. Sheet names a workbook's sheet (ReadWorkbookStatement).
// Throws EBankStatementError: the reader's refusal, or (line 0) "ce fichier
// n'est pas un relevé bancaire reconnu (CSV, OFX, CAMT.053, CFONB 120).", or
// a Sheet given for a file that is no workbook.
std::vector<TBankStatement> ReadStatements(std::string_view Bytes, const std::string& Sheet = {});

// The statement of one account: the only one when Account is empty and the
// file has one; else the one whose account is Account, spaces ignored, or
// whose account number alone is ("bank branch number", CFONB and OFX); a file of one statement
// naming no account is taken for Account. Throws EBankStatementError (line 0) listing the file's
// accounts when Account is empty and there are several
// ("plusieurs comptes dans le fichier : … ; choisissez-en un."), or when no
// account is Account.
TBankStatement ReadStatement(std::string_view Bytes, const std::string& Account = {},
                             const std::string& Sheet = {});

}  // namespace tallivo
