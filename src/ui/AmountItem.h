// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The items of the amount list: one amount each, kept as the text it was
// given, drawn against the trailing edge in a colour that tells its sign.

#include <QColor>
#include <QString>

class QListWidget;
class QListWidgetItem;

namespace tallivo {

// Blue for an amount of 0 or more (-0 included), red below 0.
inline constexpr QRgb AmountColourPositive = 0xFF0000FF;
inline constexpr QRgb AmountColourNegative = 0xFFFF0000;

// The item data role holding an amount's exact decimal as a QString, in the
// canonical form ("-1234.56": "." as the separator, digits as written). Set
// on the amounts read in bulk; a typed item may lack it.
inline constexpr int AmountExactRole = Qt::UserRole;

// Appends an item showing Text, coloured by the sign of Value, and returns it
// (List owns it). Text is shown as given: the value only chooses the colour.
QListWidgetItem* AddAmountItem(QListWidget& List, const QString& Text, float Value);

// The same, keeping Exact under AmountExactRole.
QListWidgetItem* AddAmountItem(QListWidget& List, const QString& Text, float Value,
                               const QString& Exact);

// Gives an item made elsewhere (a kind of its own) the looks and the data of
// an amount item: red when Negative (below 0), else blue; the alignment;
// Exact. Done before the item joins a list, where every change is signalled
// to the view.
void DressAmountItem(QListWidgetItem& Item, bool Negative, const QString& Exact);

}  // namespace tallivo
