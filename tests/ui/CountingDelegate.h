// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A table's delegate that counts the cells measured for their size: a table
// that measures every row at each cell set shows in the count, on any
// machine, where a timer would only show it on a slow one.

#include <QStyledItemDelegate>

namespace tallivo::test {

class TCountingDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    ++Measured;
    return QStyledItemDelegate::sizeHint(Option, Index);
  }
  mutable long Measured = 0;
};

}  // namespace tallivo::test
