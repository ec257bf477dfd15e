// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TListItemIds: a stable id on every item of the amount list, and a signal
// when the user's commands change the list. An item keeps its id for its
// whole life, taken out and put back included, and no id is ever given twice
// in the process, so a search can name "those very items" long after it ran
// without mistaking an equal amount for one of them.

#include <QObject>
#include <cstdint>

#include "lettering/LetteringBook.h"

class QListWidget;
class QListWidgetItem;

namespace tallivo {

// Item data roles: the id (qulonglong), and the 1-based FEC line an item was
// read from (qulonglong; absent for an amount not from a FEC) with what that
// line says of it: its EcritureDate (AAAAMMJJ), PieceRef and EcritureLib
// (QString each).
inline constexpr int ItemIdRole = Qt::UserRole + 1;
inline constexpr int FecLineRole = Qt::UserRole + 2;
inline constexpr int FecDateRole = Qt::UserRole + 3;
inline constexpr int FecPieceRole = Qt::UserRole + 4;
inline constexpr int FecLabelRole = Qt::UserRole + 5;

class TListItemIds : public QObject {
  Q_OBJECT

 public:
  // Lives as a child of List.
  explicit TListItemIds(QListWidget& List);

  // The item's id, 0 when it has none yet.
  static TItemId IdOf(const QListWidgetItem& Item);
  // The item's id, given now when it has none. Ids are given when a search
  // takes the item rather than when it joins the list, which keeps a long
  // paste free of one more change per item.
  static TItemId EnsureId(QListWidgetItem& Item);

  // While Quiet, rows coming and going are not edits (lettering and undo
  // move items out and back).
  void SetQuiet(bool Quiet) { FQuiet = Quiet; }

 signals:
  // Rows were inserted, removed or moved, or the list was cleared.
  void Edited();

 private:
  void Changed();

  bool FQuiet = false;
};

}  // namespace tallivo
