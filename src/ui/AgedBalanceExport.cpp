// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgedBalanceExport.h"

#include <string>
#include <utility>
#include <vector>

#include "ledger/FecDateText.h"
#include "yearend/AgedBalanceCsv.h"

namespace tallivo {

// Lays a computed aged balance out as a one-sheet table and turns that table into .xlsx bytes.
// AddRow builds each line's cells in the order of Headers, so a column added to one must be added
// to the other. AgedBalanceXlsx builds the table afresh from the balance at each call, and no
// state is kept between calls.
TTable AgedBalanceTable(const TAgedBalance& Balance) {
  TTable Table;
  Table.Sheet = u"Balance âgée";
  Table.Headers = {u"Compte", u"Libellé", u"Solde"};
  for (std::size_t B = 0; B < AgedBucketCount; ++B) Table.Headers.push_back(AgedBucketTitle(B));
  Table.Headers.push_back(u"Au");
  const std::string Date = FecDateIso(Balance.Date);
  const auto AddRow = [&](const std::u16string& Key, const std::u16string& Label,
                          const TAgedSums& Sums) {
    // An empty value becomes a default cell rather than a text cell holding nothing; the total
    // rows, which have no label, rely on it.
    const auto Text = [](const std::u16string& Value) {
      return Value.empty() ? TTableCell{} : TTableCell{TTableCellKind::Text, Value, {}};
    };
    // An amount goes in the third field as its decimal string, with the text field left empty.
    std::vector<TTableCell> Cells{
        Text(Key), Text(Label), {TTableCellKind::Amount, {}, Sums.Balance}};
    for (const std::string& Amount : Sums.Amounts)
      Cells.push_back({TTableCellKind::Amount, {}, Amount});
    Cells.push_back({TTableCellKind::Date, {}, Date});
    Table.Rows.push_back(std::move(Cells));
  };
  for (std::size_t S = 0; S < AgedSideCount; ++S) {
    const auto Side = static_cast<TAgedSide>(S);
    bool Any = false;
    for (const TAgedAccount& Account : Balance.Accounts) {
      if (Account.Side != Side) continue;
      AddRow(Account.Key, Account.Label, Account.Sums);
      Any = true;
    }
    // A side without accounts gets no total row, while the grand total below is always written.
    if (Any) AddRow(AgedSideTotalName(Side), {}, Balance.SideTotals[S]);
  }
  AddRow(u"Total général", {}, Balance.Totals);
  return Table;
}

QByteArray AgedBalanceXlsx(const TAgedBalance& Balance) {
  const std::string Bytes = XlsxBytes(AgedBalanceTable(Balance));
  // The size is passed because .xlsx data contains zero bytes, at which a plain C string would
  // end. QByteArray copies the data, so Bytes may go.
  return QByteArray(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
}

}  // namespace tallivo
