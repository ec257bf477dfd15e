// SPDX-License-Identifier: GPL-3.0-or-later
#include "AmountItem.h"

#include <QBrush>
#include <QListWidget>

namespace tallivo {

namespace {

void Dress(QListWidgetItem& Item, bool Negative) {
  Item.setForeground(
      QBrush(QColor::fromRgba(Negative ? AmountColourNegative : AmountColourPositive)));
  Item.setTextAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
}

// Built whole before it joins the list: each change to an item already in the
// list is signalled to the view, which made a long paste several times slower.
QListWidgetItem* NewAmountItem(const QString& Text, float Value) {
  auto* Item = new QListWidgetItem(Text);
  // Not "Value < 0": -0 compares equal to 0 and is shown as a positive amount.
  Dress(*Item, !(Value >= 0.0f));
  return Item;
}

}  // namespace

void DressAmountItem(QListWidgetItem& Item, bool Negative, const QString& Exact) {
  Dress(Item, Negative);
  Item.setData(AmountExactRole, Exact);
}

QListWidgetItem* AddAmountItem(QListWidget& List, const QString& Text, float Value) {
  QListWidgetItem* Item = NewAmountItem(Text, Value);
  List.addItem(Item);
  return Item;
}

QListWidgetItem* AddAmountItem(QListWidget& List, const QString& Text, float Value,
                               const QString& Exact) {
  QListWidgetItem* Item = NewAmountItem(Text, Value);
  Item->setData(AmountExactRole, Exact);
  List.addItem(Item);
  return Item;
}

}  // namespace tallivo
