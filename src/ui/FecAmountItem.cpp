// SPDX-License-Identifier: GPL-3.0-or-later
#include "FecAmountItem.h"

#include <QListWidget>
#include <utility>

#include "AmountItem.h"
#include "ListItemIds.h"
#include "amounts/FormatSettings.h"
#include "ledger/FecDateText.h"

namespace tallivo {

namespace {

// Fills a list with the amounts of FEC entries, each item carrying the whole entry behind its
// amount. AddFecAmountItems() writes the text, moves the entry into the item and has
// DressAmountItem() complete it from the sign and the exact text. data() later answers the FEC
// roles and the tooltip from the stored entry, and leaves the other roles to the base class.
class TFecAmountItem : public QListWidgetItem {
 public:
  static constexpr int ItemType = QListWidgetItem::UserType + 1;

  TFecAmountItem(const QString& Text, TFecEntry Entry)
      : QListWidgetItem(Text, nullptr, ItemType), FEntry(std::move(Entry)) {}

  QVariant data(int Role) const override {
    switch (Role) {
      case FecLineRole:
        return QVariant::fromValue<qulonglong>(FEntry.Line);
      case FecDateRole:
        return QString::fromStdString(FEntry.Date);
      case FecPieceRole:
        return QString::fromStdU16String(FEntry.PieceRef);
      case FecLabelRole:
        return QString::fromStdU16String(FEntry.Label);
      case Qt::ToolTipRole:
        // The texts go through a single arg() call, so a label that itself contains "%4" is not
        // taken for a place to fill.
        return QStringLiteral("Ligne %1 · %2 · journal %3 · pièce %4 · %5")
            .arg(FEntry.Line)
            .arg(QString::fromStdString(FecDateFrench(FEntry.Date)),
                 QString::fromStdU16String(FEntry.Journal),
                 QString::fromStdU16String(FEntry.PieceRef),
                 QString::fromStdU16String(FEntry.Label));
      default:
        return QListWidgetItem::data(Role);
    }
  }

  // Without this override a clone would be a plain QListWidgetItem, without its entry.
  QListWidgetItem* clone() const override { return new TFecAmountItem(*this); }

 private:
  TFecEntry FEntry;
};

}  // namespace

QListWidgetItem* AddFecAmountItems(QListWidget& List, std::vector<TFecEntry> Entries) {
  const QChar Decimal(FormatSettings.DecimalSeparator);
  QListWidgetItem* Last = nullptr;
  for (TFecEntry& Entry : Entries) {
    // The reader's canonical amount: ASCII, never "-0", at most 9 decimals and
    // 27 digits, so its sign is the sign of its value as a float.
    const QString Exact = QString::fromLatin1(Entry.Amount);
    // Exact and the sign are taken before the entry is moved away below. front() needs a non-empty
    // amount.
    const bool Negative = Entry.Amount.front() == '-';
    QString Shown = Exact;
    if (Decimal != u'.') Shown.replace(u'.', Decimal);
    auto* Item = new TFecAmountItem(Shown, std::move(Entry));
    DressAmountItem(*Item, Negative, Exact);
    // The list takes ownership of the item.
    List.addItem(Item);
    Last = Item;
  }
  return Last;
}

}  // namespace tallivo
