#include "FecAmountItem.h"

#include <QListWidget>
#include <string>
#include <utility>

#include "AmountItem.h"
#include "AmountTextRead.h"
#include "FecDateText.h"
#include "FormatSettings.h"
#include "ListItemIds.h"

namespace tallivo {

namespace {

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

  QListWidgetItem* clone() const override { return new TFecAmountItem(*this); }

 private:
  TFecEntry FEntry;
};

}  // namespace

QListWidgetItem* AddFecAmountItems(QListWidget& List, std::vector<TFecEntry> Entries) {
  const char16_t Decimal = FormatSettings.DecimalSeparator;
  QListWidgetItem* Last = nullptr;
  for (TFecEntry& Entry : Entries) {
    std::u16string Shown(Entry.Amount.begin(), Entry.Amount.end());
    for (char16_t& C : Shown)
      if (C == u'.') C = Decimal;
    const float Value = StrToAmount(Shown, FormatSettings);
    const QString Exact = QString::fromStdString(Entry.Amount);
    auto* Item = new TFecAmountItem(QString::fromStdU16String(Shown), std::move(Entry));
    DressAmountItem(*Item, Value, Exact);
    List.addItem(Item);
    Last = Item;
  }
  return Last;
}

}  // namespace tallivo
