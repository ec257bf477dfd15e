// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The amount list's items read from a FEC: amount items (AmountItem.h) that
// also know their line of the file, FecLineRole, FecDateRole, FecPieceRole
// and FecLabelRole (ListItemIds.h), and whose tooltip says where they come
// from ("Ligne 10 · 15/02/2024 · journal BQ · pièce VIR02 · Règlement F001").
// An item keeps its line as the reader gave it and makes these texts only
// when asked, which keeps filling the list with a large account as quick as
// a paste of its amounts.

#include <QListWidgetItem>
#include <vector>

#include "ledger/FecFile.h"

class QListWidget;

namespace tallivo {

// Appends one item per entry to List, in order, each showing the entry's
// amount with the decimal separator of FormatSettings. Returns the last item
// (null for none).
QListWidgetItem* AddFecAmountItems(QListWidget& List, std::vector<TFecEntry> Entries);

}  // namespace tallivo
