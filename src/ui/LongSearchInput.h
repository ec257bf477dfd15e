// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the long-list searches take from the window: the amounts and the sum
// as exact decimals, and the items a search of the near sums goes over.

#include <optional>
#include <string>
#include <vector>

#include "LetteringCommands.h"

class QLineEdit;
class QListWidget;
class QWidget;

namespace tallivo {

class TLetteringBook;

// The amounts and the sum as the long-list search takes them: exact
// decimals.
struct TLongSearchInput {
  std::vector<std::string> Amounts;
  std::string Target;
};

// Reads SumField (rewritten as "Rechercher" does) and the items, or shows
// the warning "Rechercher" would, over Parent, and gives nothing. A
// counterpart search takes any number of other items. Amounts read in bulk
// keep their exact decimal (AmountExactRole); a typed one is read again from
// its text.
std::optional<TLongSearchInput> ReadLongSearchInput(QWidget& Parent, QLineEdit& SumField,
                                                    const TSearchItems& Items);

// The items the last search took, for a search of the sums near its own:
// List in list order, less Book's counterpart when there was one (then the
// Counterpart of the result).
TSearchItems NearSearchItems(const QListWidget& List, const TLetteringBook& Book);

}  // namespace tallivo
