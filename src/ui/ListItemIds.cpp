// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListItemIds.h"

#include <QAbstractItemModel>
#include <QListWidget>

namespace tallivo {

namespace {

// Gives list items their process-wide ids on demand and turns the list model's row signals into
// one Edited() signal, unless quiet is set. The counter is raised before it is returned, so the
// first id is 1 and 0 stays free to mean "none yet".
TItemId NextId() {
  // The window and its tests live on the user-interface thread only.
  static TItemId Last = 0;
  return ++Last;
}

}  // namespace

TListItemIds::TListItemIds(QListWidget& List) : QObject(&List) {
  setObjectName(QStringLiteral("ListItemIds"));
  QAbstractItemModel* Model = List.model();
  connect(Model, &QAbstractItemModel::rowsInserted, this, &TListItemIds::Changed);
  connect(Model, &QAbstractItemModel::rowsRemoved, this, &TListItemIds::Changed);
  connect(Model, &QAbstractItemModel::rowsMoved, this, &TListItemIds::Changed);
  connect(Model, &QAbstractItemModel::modelReset, this, &TListItemIds::Changed);
}

TItemId TListItemIds::IdOf(const QListWidgetItem& Item) {
  // An item without the role yields an invalid QVariant, which converts to 0.
  return Item.data(ItemIdRole).toULongLong();
}

TItemId TListItemIds::EnsureId(QListWidgetItem& Item) {
  TItemId Id = IdOf(Item);
  if (Id == 0) {
    Id = NextId();
    // This raises the model's dataChanged, which is not among the connected signals, so giving an
    // id does not count as an edit.
    Item.setData(ItemIdRole, QVariant::fromValue<qulonglong>(Id));
  }
  return Id;
}

void TListItemIds::Changed() {
  if (!FQuiet) emit Edited();
}

}  // namespace tallivo
