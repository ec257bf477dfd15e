// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A table's rows as they read on screen, one "cell|cell|…" string a row, an
// empty cell for a cell with no item: a whole row compared at once, and
// printed whole when it differs.

#include <QStringList>
#include <QTableWidget>

namespace tallivo::test {

inline QStringList TableRows(const QTableWidget& Table) {
  QStringList Rows;
  for (int R = 0; R < Table.rowCount(); ++R) {
    QStringList Cells;
    for (int C = 0; C < Table.columnCount(); ++C)
      Cells << (Table.item(R, C) ? Table.item(R, C)->text() : QString());
    Rows << Cells.join(u'|');
  }
  return Rows;
}

}  // namespace tallivo::test
