// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's modal message dialogs: one helper that every handler calls, and
// a seam through which tests answer in place of the user.

#include <QFlags>
#include <QString>
#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

namespace tallivo {

// Warning "Avertissement", information "Informations", confirmation "Confirmer",
// each with its icon; Error has neither title nor icon (the error display).
enum class TDialogKind { Warning, Information, Confirmation, Error };

// Shown left to right in this order when present: "Oui", "Non", "OK",
// "Ajouter", "Remplacer", "Annuler".
enum class TDialogButton : unsigned {
  Yes = 0x1,
  No = 0x2,
  Ok = 0x4,
  Add = 0x8,
  Replace = 0x10,
  Cancel = 0x20
};
Q_DECLARE_FLAGS(TDialogButtons, TDialogButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDialogButtons)

// The button pressed; None when the dialog was dismissed with Esc or its close
// box, which presses none of them.
enum class TDialogResult { Yes, No, Ok, None, Add, Replace, Cancel };

struct TDialogRequest {
  QString Text;
  TDialogKind Kind;
  TDialogButtons Buttons;
};

// Shows Text in a modal dialog centred on the screen and returns the button
// pressed. The default button (focused at opening) is OK when present, else
// Yes, else Add. Parent is the window the dialog belongs to; it is made active again
// once the dialog has closed. With an answerer set, asks it instead and shows
// nothing.
TDialogResult ShowMessageDialog(QWidget* Parent, const QString& Text, TDialogKind Kind,
                                TDialogButtons Buttons);

// The dialog ShowMessageDialog() would run, built but not shown.
std::unique_ptr<QMessageBox> CreateMessageDialog(QWidget* Parent, const QString& Text,
                                                 TDialogKind Kind, TDialogButtons Buttons);

// What a dialog built by CreateMessageDialog() returns, from the button that
// closed it.
TDialogResult DialogResultOf(const QMessageBox& Box);

// Test seam: while set, ShowMessageDialog() hands every request to Answerer
// and returns its answer. An empty function brings the real dialogs back.
using TDialogAnswerer = std::function<TDialogResult(const TDialogRequest&)>;
void SetDialogAnswerer(TDialogAnswerer Answerer);

}  // namespace tallivo
