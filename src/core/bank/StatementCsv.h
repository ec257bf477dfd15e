// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A bank statement as French banks export it in CSV: cells separated by ";",
// "," or a tab (quoted as RFC 4180 writes them, CsvReader.h), UTF-8 or
// Windows-1252 (DecodeTextFile), a few lines of account details or balances
// before the table, then a header line and one transaction a line.
//
// The header: the first line naming a date column and either a "Montant"
// column or both "Débit" and "Crédit". Names are compared without case,
// accents, spaces, quotes, apostrophes, "." or "_" ("DATE_OPÉRATION" is
// "Date opération"), and a name is known by its start:
//   date:        "Date", "Date opération", "Date d'opération", "Date comptable"
//   value date:  "Date valeur", "Date de valeur", "Valeur"
//   label:       "Libellé…", "Intitulé…", "Détail…" (several: joined by a space)
//   amount:      "Montant…" ("Montant(EUROS)"), or "Débit…" and "Crédit…"
//   cheque:      "N° de chèque", "Numéro de chèque", "Chèque"
//   reference:   "Référence…"
// Other columns are ignored. A "Débit" amount is a debit whatever its sign
// ("12,50" and "-12,50" both take 12,50 off the account); "Crédit" likewise
// adds. "Montant" is signed as written. Amounts are read by ReadAmountCell
// ("1 234,56", "-1234,56", "1.234,56", "12,50 €"), dates JJ/MM/AAAA, JJ/MM/AA
// or AAAA-MM-JJ.
//
// Before the header, a line holding an IBAN (FR76 …) or a cell after one
// named "Compte"/"Numéro de compte" gives the account; a line whose first
// cell starts with "Solde", "Nouveau solde" or "Ancien solde" is a balance: opening when it says
// "initial", "précédent", "ouverture", "début" or "ancien", else closing. Its date is the first
// date in its cells (or in its first cell's text: "Solde au 31/10/2025"), its amount the last cell
// that is one. Balance lines after the table are read the same way. A line with a label and
// neither date nor amount, after a transaction, continues its label. Blank lines are skipped
// anywhere.

#include <functional>
#include <string_view>

#include "amounts/CsvReader.h"
#include "bank/BankStatement.h"

namespace tallivo {

// Whether the decoded text holds, among its first 30 lines, a header line as
// above under one of the separators. Never throws but bad_alloc.
bool LooksLikeBankCsv(std::string_view Bytes);

// Reads the statement; Line of each transaction is its 1-based line in the
// file. Throws EBankStatementError naming the line and the column for a bad
// date, amount, both Débit and Crédit filled, neither, a quote never closed,
// a line after the header that is neither a transaction nor a balance; and
// when no header line is found (line 0).
TBankStatement ReadCsvStatement(std::string_view Bytes);

// The same rules over a table that is no CSV text (a workbook's sheet): its
// records one by one, as TCsvReader::Next gives them (false at the end), and
// a way to start again from the first record, for a pass that ends after the
// line LastLine (SIZE_MAX: the whole table).
using TNextTableRecord = std::function<bool(TCsvRecord&)>;
using TTableRecords = std::function<TNextTableRecord(std::size_t LastLine)>;

// Whether the table holds a header line as above among its first 30 lines.
// Never throws but bad_alloc.
bool HasStatementHeader(const TTableRecords& Records);

// Reads the table as ReadCsvStatement reads a file, Line of each transaction
// being the record's Line. Throws EBankStatementError as ReadCsvStatement does.
TBankStatement ReadStatementTable(const TTableRecords& Records);

}  // namespace tallivo
