// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToleranceDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "amounts/AmountTextRead.h"
#include "amounts/FormatSettings.h"
#include "amounts/TypedAmount.h"

namespace tallivo {

namespace {

// Asks for a gap and returns it as an exact decimal. Tolerance() is the single reading of the
// field: FollowText() uses it at each change to enable OK and word the error, the OK handler
// checks it again, and AskTolerance() returns it. The function held here is empty until
// SetToleranceAnswerer() fills it; while it is set, AskTolerance() builds no dialog.
TToleranceAnswerer& Answerer() {
  static TToleranceAnswerer Instance;
  return Instance;
}

}  // namespace

TToleranceDialog::TToleranceDialog(QWidget* Parent, const QString& Initial) : QDialog(Parent) {
  setObjectName(QStringLiteral("DlgEcartTolere"));
  setWindowTitle(QStringLiteral("Écart toléré"));
  auto* Layout = new QVBoxLayout(this);
  auto* Caption = new QLabel(
      QStringLiteral("Lister aussi les combinaisons dont la somme est à au plus cet écart de la "
                     "somme recherchée :"),
      this);
  Caption->setWordWrap(true);
  Layout->addWidget(Caption);

  FField = new QLineEdit(Initial, this);
  FField->setObjectName(QStringLiteral("Ed_EcartTolere"));
  FField->setAccessibleName(QStringLiteral("Écart toléré"));
  Caption->setBuddy(FField);
  Layout->addWidget(FField);

  FError = new QLabel(this);
  FError->setObjectName(QStringLiteral("LbEcartErreur"));
  FError->setStyleSheet(QStringLiteral("color: #C00000;"));
  Layout->addWidget(FError);

  FButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  FButtons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  Layout->addWidget(FButtons);
  connect(FButtons, &QDialogButtonBox::accepted, this, [this] {
    // The dialog closes as accepted only with a readable gap, which is why AskTolerance() can
    // return Tolerance() after OK.
    if (Tolerance()) accept();
  });
  connect(FButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FField, &QLineEdit::textChanged, this, &TToleranceDialog::FollowText);
  setMinimumWidth(360);
  FField->selectAll();
  // The initial text was set before textChanged was connected, so the first state of OK and of the
  // error line is set here.
  FollowText();
}

std::optional<std::string> TToleranceDialog::Tolerance() const {
  // Normalises a copy; the field keeps what the user typed.
  const std::u16string Typed = NormaliseSum(FField->text().toStdU16String(), FormatSettings);
  try {
    std::string Exact = TypedExactDecimal(Typed, FormatSettings);
    // The sign is looked for in the converted text, after checking that it is not empty, as
    // front() requires.
    if (!Exact.empty() && Exact.front() == '-') return std::nullopt;
    return Exact;
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

QString TToleranceDialog::Text() const {
  return FField->text();
}

void TToleranceDialog::FollowText() {
  const bool Valid = Tolerance().has_value();
  FButtons->button(QDialogButtonBox::Ok)->setEnabled(Valid);
  QString Why;
  // A blank field that does not read as an amount disables OK but shows no message.
  if (!Valid && !FField->text().trimmed().isEmpty())
    Why = FField->text().trimmed().startsWith(u'-')
              ? QStringLiteral("L'écart ne peut pas être négatif.")
              : QStringLiteral("« %1 » n'est pas un montant.").arg(FField->text());
  FError->setText(Why);
}

std::optional<std::string> AskTolerance(QWidget* Parent, QString& Initial) {
  // Initial is left as it was when an answerer replies.
  if (Answerer()) return Answerer()();
  TToleranceDialog Dialog(Parent, Initial);
  if (Dialog.exec() != QDialog::Accepted) return std::nullopt;
  // Reached only after OK, so a cancelled dialog keeps the earlier text for the next opening.
  Initial = Dialog.Text();
  return Dialog.Tolerance();
}

void SetToleranceAnswerer(TToleranceAnswerer NewAnswerer) {
  Answerer() = std::move(NewAnswerer);
}

}  // namespace tallivo
