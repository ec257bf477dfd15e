// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built-in example of "Charger l'exemple": eighteen amounts whose sum to
// find is 145 and 88 hundredths.

#include <QString>

class QListWidget;

namespace tallivo {

struct TFormatSettings;

// The example's sum as the sum field shows it: "145,88" with Settings'
// decimal separator.
QString ExampleSum(const TFormatSettings& Settings);

// Adds the example's amounts to the end of List, each written with Settings
// as a typed amount would be ("10,42", "-12,00"). The caller empties the list
// first.
void AddExampleAmounts(QListWidget& List, const TFormatSettings& Settings);

}  // namespace tallivo
