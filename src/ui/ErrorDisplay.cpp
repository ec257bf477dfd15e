// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorDisplay.h"

#include "MessageDialogs.h"

namespace tallivo {

QString ErrorDisplayText(const QString& Message) {
  // "Erreur inconnue" gains a full stop, while a text ending in "." or ")" stays as it is, ")"
  // coming before "." in code order.
  if (!Message.isEmpty() && Message.back().unicode() > u'.') return Message + u'.';
  return Message;
}

void ShowErrorMessage(QWidget* Parent, const QString& Message) noexcept {
  try {
    ShowMessageDialog(Parent, ErrorDisplayText(Message), TDialogKind::Error, TDialogButton::Ok);
  } catch (...) {
    // Nothing is left to show it with (out of memory); carry on regardless.
  }
}

void ShowException(QWidget* Parent, const std::exception& Error) noexcept {
  try {
    ShowErrorMessage(Parent, QString::fromUtf8(Error.what()));
  } catch (...) {
  }
}

void ShowUnknownException(QWidget* Parent) noexcept {
  try {
    ShowErrorMessage(Parent, QStringLiteral("Erreur inconnue"));
  } catch (...) {
  }
}

}  // namespace tallivo
