// SPDX-License-Identifier: GPL-3.0-or-later
#include "bank/ReconStatementTable.h"

#include <algorithm>

#include "amounts/SpreadsheetCells.h"
#include "amounts/TextDecoding.h"
#include "amounts/TextEncoding.h"

namespace tallivo {

namespace {

// Turns the outcome of a reconciliation into a five-column table, and such a table into CSV text.
// ReconStatementTable adds its rows in a fixed order: bank balance, unmatched ledger lines, offset
// pairs, unmatched statement lines, matches with a gap, books balance, difference. The cell
// builders fill either a cell's Text or its Exact member, and ReconStatementCsv depends on that
// split: columns 0 and 3 are read from Text, the others by their kind. The indices in the result
// point into the statement and ledger passed beside it, so both must be those that were
// reconciled.
TTableCell TextCell(const std::string& Utf8) {
  return {TTableCellKind::Text, DecodeAs(Utf8, TTextEncoding::Utf8), {}};
}

TTableCell AmountCell(const TFecDecimal& Value) {
  return {TTableCellKind::Amount, {}, CanonicalText(Value)};
}

TTableCell LineCell(std::size_t Line) {
  return {TTableCellKind::Integer, {}, std::to_string(Line)};
}

// A FEC date (AAAAMMJJ) as a date cell; anything else kept as text.
TTableCell LedgerDateCell(const std::string& Compact) {
  if (Compact.size() != 8 ||
      !std::all_of(Compact.begin(), Compact.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return TextCell(Compact);
  // Cuts by position, so "20240131" becomes "2024-01-31", the ten-character form that Plain later
  // turns round.
  return {TTableCellKind::Date,
          {},
          Compact.substr(0, 4) + "-" + Compact.substr(4, 2) + "-" + Compact.substr(6, 2)};
}

TTableCell BankDateCell(const TBankDate& Date) {
  return {TTableCellKind::Date, {}, BankDateIso(Date)};
}

// The guard runs first, so whatever it adds ends up inside the quotes. Inner quotes are then
// doubled: 5" pipe is written as "5"" pipe".
std::string Quoted(const std::u16string& Text) {
  const std::string guarded = ToUtf8(GuardedTextCell(Text));
  std::string out = "\"";
  for (char c : guarded) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string Plain(const TTableCell& Cell) {
  switch (Cell.Kind) {
    case TTableCellKind::Empty:
      return {};
    case TTableCellKind::Text:
      return ToUtf8(GuardedTextCell(Cell.Text));
    case TTableCellKind::Integer:
      return Cell.Exact;
    case TTableCellKind::Amount: {
      std::string text = Cell.Exact;
      std::replace(text.begin(), text.end(), '.', ',');
      return text;
    }
    case TTableCellKind::Date:
      // "2024-01-31" is read from the back as 31/01/2024. A text of another length has no known
      // positions and goes out unchanged.
      return Cell.Exact.size() == 10 ? Cell.Exact.substr(8, 2) + "/" + Cell.Exact.substr(5, 2) +
                                           "/" + Cell.Exact.substr(0, 4)
                                     : Cell.Exact;
  }
  return {};
}

}  // namespace

// Index must be a valid transaction index, as no bounds check is made here.
std::size_t StatementLineNumber(const TBankStatement& Statement, std::size_t Index) {
  const TBankTransaction& t = Statement.Transactions[Index];
  const bool byLine =
      Statement.Form == TStatementForm::Csv || Statement.Form == TStatementForm::Cfonb120;
  return byLine ? t.Line : t.Rank;
}

TTable ReconStatementTable(const TBankStatement& Statement, const std::vector<TFecEntry>& Ledger,
                           const TReconciliation& Result, const TReconStatement& Etat) {
  TTable table;
  table.Sheet = u"État de rapprochement";
  table.Headers = {u"Rubrique", u"Date", u"Ligne", u"Libellé", u"Montant"};
  const std::optional<TBankDate> date = ReconDate(Statement);
  const TTableCell dateCell = date ? BankDateCell(*date) : TTableCell{};
  auto row = [&](const char* Head, TTableCell Day, TTableCell Line, TTableCell Label,
                 TTableCell Amount) {
    table.Rows.push_back(
        {TextCell(Head), std::move(Day), std::move(Line), std::move(Label), std::move(Amount)});
  };
  row("Solde du relevé", dateCell, {}, TextCell(""),
      Etat.BankBalance ? AmountCell(*Etat.BankBalance) : TextCell("inconnu"));
  auto ledgerRow = [&](std::size_t L) {
    const TFecEntry& e = Ledger[L];
    // An amount that cannot be read falls back to the default decimal, as in ReconStatementOf, so
    // the line still gets its row.
    const TFecDecimal amount = ReadFecAmount(e.Amount).value_or(TFecDecimal{});
    row(amount.Mantissa < 0 ? "Chèque émis ou paiement non débité"
                            : "Remise ou encaissement non crédité",
        LedgerDateCell(e.Date), LineCell(e.Line), {TTableCellKind::Text, e.Label, {}},
        AmountCell(amount));
  };
  for (std::size_t l : Result.UnmatchedLedger) ledgerRow(l);
  // Both lines of an offset pair are listed, since neither has a counterpart on the statement even
  // though their amounts cancel.
  for (const auto& o : Result.Offsets)
    for (std::size_t l : o) ledgerRow(l);
  for (std::size_t s : Result.UnmatchedStatement) {
    const TBankTransaction& t = Statement.Transactions[s];
    row("Opération du relevé absente du FEC", BankDateCell(t.Date),
        LineCell(StatementLineNumber(Statement, s)), TextCell(t.Label), AmountCell(t.Amount));
  }
  // Only pairs taken by NearPairs carry a nonzero gap, and those have one statement line, so
  // Statement[0] stands for the whole match.
  for (const TReconMatch& m : Result.Matches)
    if (m.GapCents != 0) {
      const TBankTransaction& t = Statement.Transactions[m.Statement[0]];
      // The amount shown is the gap, not the transaction: a bank line of 98.50 against 100.00 in
      // the books gives GapCents -150, shown as -1.50.
      row("Écart d'un groupe à vérifier", BankDateCell(t.Date),
          LineCell(StatementLineNumber(Statement, m.Statement[0])), TextCell(t.Label),
          AmountCell(TFecDecimal{m.GapCents, 2}));
    }
  row("Solde du FEC", dateCell, {}, TextCell(""), AmountCell(Etat.BooksBalance));
  row("Différence", dateCell, {}, TextCell(""),
      Etat.Difference ? AmountCell(*Etat.Difference) : TextCell("inconnue"));
  return table;
}

std::string ReconStatementCsv(const TTable& Table) {
  std::string out;
  for (std::size_t c = 0; c < Table.Headers.size(); ++c)
    out += (c ? ";" : "") + ToUtf8(Table.Headers[c]);
  out += "\r\n";
  for (const auto& cells : Table.Rows) {
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c) out += ';';
      // The heading and the label are always quoted, the rest as a number reads.
      const bool quoted = (c == 0 || c == 3) && cells[c].Kind != TTableCellKind::Empty;
      out += quoted ? Quoted(cells[c].Text) : Plain(cells[c]);
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace tallivo
