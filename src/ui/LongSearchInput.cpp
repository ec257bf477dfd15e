// SPDX-License-Identifier: GPL-3.0-or-later
#include "LongSearchInput.h"

#include <QLineEdit>
#include <QListWidget>

#include "AmountItem.h"
#include "ListItemIds.h"
#include "MessageDialogs.h"
#include "amounts/AmountTextRead.h"
#include "amounts/FormatSettings.h"
#include "amounts/TypedAmount.h"
#include "lettering/LetteringBook.h"

namespace tallivo {

// Prepares the input of a long-list search from the window's list and sum field. The sum is
// normalised and converted first, then the number of items is checked, then each amount is taken
// in the order of Items, so that Amounts[i] belongs to Items.Items[i]. The first check that fails
// shows its warning and ends the reading with nothing.
std::optional<TLongSearchInput> ReadLongSearchInput(QWidget& Parent, QLineEdit& SumField,
                                                    const TSearchItems& Items) {
  const QString Sum =
      QString::fromStdU16String(NormaliseSum(SumField.text().toStdU16String(), FormatSettings));
  // Written back before the conversion, so the field shows the normalised text even when the sum
  // is then refused.
  SumField.setText(Sum);
  TLongSearchInput Input;
  try {
    Input.Target = TypedExactDecimal(Sum.toStdU16String(), FormatSettings);
  } catch (const EConvertError&) {
    ShowMessageDialog(&Parent, QString::fromStdU16String(SumWarning(Sum.toStdU16String())),
                      TDialogKind::Warning, TDialogButton::Ok);
    return std::nullopt;
  }
  const auto Count = static_cast<size_t>(Items.Items.size());
  // The count warning is skipped when a counterpart is set.
  if (const auto TooFew = AmountCountWarning(Count); TooFew && Items.Counterpart == nullptr) {
    ShowMessageDialog(&Parent, QString::fromStdU16String(*TooFew), TDialogKind::Warning,
                      TDialogButton::Ok);
    return std::nullopt;
  }
  Input.Amounts.reserve(Count);
  for (const QListWidgetItem* Listed : Items.Items) {
    // Amounts read in bulk keep their exact decimal; a typed one is read
    // again from its text, as it was when it was added.
    const QListWidgetItem& Item = *Listed;
    const QString Exact = Item.data(AmountExactRole).toString();
    Input.Amounts.push_back(Exact.isEmpty()
                                ? TypedExactDecimal(Item.text().toStdU16String(), FormatSettings)
                                : Exact.toStdString());
  }
  return Input;
}

// Walks the rows once, which keeps list order. Ids are only read, never given. With ids 4, 7, 9
// and counterpart 7, Items holds 4 and 9; if no row has the counterpart's id, the result's
// Counterpart stays null.
TSearchItems NearSearchItems(const QListWidget& List, const TLetteringBook& Book) {
  // The items the search that found nothing took: a counterpart is not
  // among them.
  const std::optional<TBookItem>& Counterpart = Book.Counterpart();
  TSearchItems Items;
  for (int Row = 0; Row < List.count(); ++Row) {
    QListWidgetItem* Item = List.item(Row);
    if (Counterpart && TListItemIds::IdOf(*Item) == Counterpart->Id)
      Items.Counterpart = Item;
    else
      Items.Items << Item;
  }
  return Items;
}

}  // namespace tallivo
