// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExampleList.h"

#include <QListWidget>
#include <array>

#include "AmountItem.h"
#include "amounts/AmountTextWrite.h"
#include "amounts/FormatSettings.h"

namespace tallivo {

namespace {

// Their sum is 145 and 88 hundredths.
constexpr std::array<float, 18> ExampleAmounts{
    10.42f, 175.23f, -12.0f, 69.61f, 117.85f, 5.69f,   46.0f, 20.0f,  47.07f,
    72.6f,  32.99f,  32.64f, 15.88f, 63.56f,  115.44f, 25.0f, 17.78f, 2.75f,
};

}  // namespace

// The digits are fixed text, not added up from ExampleAmounts, so editing that array leaves this
// result unchanged; only the decimal separator follows Settings, giving "145,88" with a comma.
QString ExampleSum(const TFormatSettings& Settings) {
  return QStringLiteral("145") + QChar(Settings.DecimalSeparator) + QStringLiteral("88");
}

// Rows go in array order, and List is not cleared here first, so existing rows are the caller's
// concern.
void AddExampleAmounts(QListWidget& List, const TFormatSettings& Settings) {
  for (const float Amount : ExampleAmounts)
    AddAmountItem(List, QString::fromStdU16String(FloatToStrF(Amount, ffNumber, 8, 2, Settings)),
                  Amount);
}

}  // namespace tallivo
