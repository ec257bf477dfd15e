// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reconciliation statement (état de rapprochement) as a table for a
// spreadsheet: the statement's balance at its date, each outstanding ledger
// line, each statement line not in the books, each near group's gap, the
// books' balance and the difference. One table, written as CSV or .xlsx.

#include <cstddef>
#include <string>
#include <vector>

#include "bank/BankStatement.h"
#include "bank/Reconciliation.h"
#include "ledger/FecFile.h"
#include "workbooks/XlsxWriter.h"

namespace tallivo {

// The line a statement's transaction is known by: its file line for CSV and
// CFONB 120, its rank from 1 for OFX and CAMT.053.
std::size_t StatementLineNumber(const TBankStatement& Statement, std::size_t Index);

// Columns "Rubrique", "Date", "Ligne", "Libellé", "Montant"; amounts signed
// as the statement signs them, an unknown balance or difference the text
// "inconnu" / "inconnue". Ledger as Reconcile was given it. Throws nothing but
// bad_alloc.
TTable ReconStatementTable(const TBankStatement& Statement, const std::vector<TFecEntry>& Ledger,
                           const TReconciliation& Result, const TReconStatement& Etat);

// The table as a French spreadsheet's CSV: ";" between cells, CRLF, dates
// JJ/MM/AAAA, amounts with a decimal comma, headings and labels quoted and
// guarded against formulas.
std::string ReconStatementCsv(const TTable& Table);

}  // namespace tallivo
