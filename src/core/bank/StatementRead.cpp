// SPDX-License-Identifier: GPL-3.0-or-later
#include "bank/StatementRead.h"

#include "bank/StatementCamt.h"
#include "bank/StatementCfonb.h"
#include "bank/StatementCsv.h"
#include "bank/StatementOfx.h"
#include "bank/StatementWorkbook.h"
#include "ledger/FecFile.h"

namespace tallivo {

namespace {

std::string WithoutSpaces(std::string_view Text) {
  std::string out;
  for (char c : Text)
    if (c != ' ') out += c;
  return out;
}

std::string AccountList(const std::vector<TBankStatement>& Statements) {
  std::string list;
  for (const auto& statement : Statements) list += (list.empty() ? "" : ", ") + statement.Account;
  return list;
}

}  // namespace

// The order of the tests matters because the first match wins: the CSV test, which looks for a
// header line, comes last, after the FEC exclusion.
std::optional<TStatementForm> StatementFormOf(std::string_view Bytes) {
  if (LooksLikeWorkbookStatement(Bytes)) return TStatementForm::Csv;
  if (LooksLikeCfonb(Bytes)) return TStatementForm::Cfonb120;
  if (LooksLikeOfx(Bytes)) return TStatementForm::Ofx;
  if (LooksLikeCamt(Bytes)) return TStatementForm::Camt053;
  // A FEC names Debit, Credit and dates in its header too; it is no statement.
  if (IsFecHeader(Bytes)) return std::nullopt;
  if (LooksLikeBankCsv(Bytes)) return TStatementForm::Csv;
  return std::nullopt;
}

std::vector<TBankStatement> ReadStatements(std::string_view Bytes, const std::string& Sheet) {
  std::vector<TBankStatement> statements;
  // StatementFormOf reports a workbook as Csv, so workbooks must leave here; further down, Csv
  // sends the bytes to ReadCsvStatement as text.
  if (LooksLikeWorkbookStatement(Bytes)) {
    statements.push_back(ReadWorkbookStatement(Bytes, Sheet));
    return statements;
  }
  // Tested before the form is looked for, so a Sheet given with an unrecognized file gets this
  // message and not the one about the form.
  if (!Sheet.empty())
    throw EBankStatementError(
        0, "", "ce fichier n'est pas un classeur : il n'a pas de feuille « " + Sheet + " ».");
  const auto form = StatementFormOf(Bytes);
  if (!form)
    throw EBankStatementError(
        0, "", "ce fichier n'est pas un relevé bancaire reconnu (CSV, OFX, CAMT.053, CFONB 120).");
  if (*form == TStatementForm::Cfonb120) return ReadCfonbStatements(Bytes);
  if (*form == TStatementForm::Camt053) return ReadCamtStatements(Bytes);
  // Moved in, never copied through an initializer list.
  statements.push_back(*form == TStatementForm::Ofx ? ReadOfxStatement(Bytes)
                                                    : ReadCsvStatement(Bytes));
  return statements;
}

TBankStatement ReadStatement(std::string_view Bytes, const std::string& Account,
                             const std::string& Sheet) {
  std::vector<TBankStatement> statements = ReadStatements(Bytes, Sheet);
  if (Account.empty()) {
    // front() is a reference into the vector, not a local variable, so without std::move the
    // return would copy the statement.
    if (statements.size() == 1) return std::move(statements.front());
    throw EBankStatementError(
        0, "",
        "plusieurs comptes dans le fichier : " + AccountList(statements) + " ; choisissez-en un.");
  }
  // A file that names no account (a CSV without its details) is taken as the
  // one asked for.
  if (statements.size() == 1 && statements.front().Account.empty())
    return std::move(statements.front());
  const std::string wanted = WithoutSpaces(Account);
  // The first match in file order is returned. For a statement "30004 00123 000456", both
  // "3000400123000456" and "30004 00123 000456" match the whole account, and "000456" matches the
  // part after the last space.
  for (auto& statement : statements) {
    const std::string account = WithoutSpaces(statement.Account);
    const std::size_t space = statement.Account.rfind(' ');
    // "bank branch account" (CFONB, OFX) also answers to its account number.
    const bool numberAlone =
        space != std::string::npos && statement.Account.substr(space + 1) == wanted;
    if (account == wanted || numberAlone) return std::move(statement);
  }
  throw EBankStatementError(0, "",
                            "le compte " + Account + " n'est pas dans le fichier (comptes : " +
                                AccountList(statements) + ").");
}

}  // namespace tallivo
