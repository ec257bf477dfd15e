#include "AmountItem.h"

#include <QBrush>
#include <QListWidget>

namespace tallivo {

QListWidgetItem* AddAmountItem(QListWidget& List, const QString& Text, float Value) {
  auto* Item = new QListWidgetItem(Text, &List);
  // Not "Value < 0": -0 compares equal to 0 and is shown as a positive amount.
  const bool Positive = Value >= 0.0f;
  Item->setForeground(
      QBrush(QColor::fromRgba(Positive ? AmountColourPositive : AmountColourNegative)));
  Item->setTextAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
  return Item;
}

QListWidgetItem* AddAmountItem(QListWidget& List, const QString& Text, float Value,
                               const QString& Exact) {
  QListWidgetItem* Item = AddAmountItem(List, Text, Value);
  Item->setData(AmountExactRole, Exact);
  return Item;
}

}  // namespace tallivo
