// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TSumFieldPaste: a paste into "Somme à rechercher", from the keyboard or the
// field's context menu, reads a single spreadsheet cell as the amount list
// reads it ("2 099,50" with a no-break space, "87,00 €", "(12,50)", a final
// line break) and leaves the plain amount in the field ("2099,50"). Any other
// clipboard (several lines, no amount) is pasted as the field always pasted
// it, and what is typed is left to the field's own rules.

#include <QObject>

class QLineEdit;
class QWidget;

namespace tallivo {

class TSumFieldPaste : public QObject {
  Q_OBJECT

 public:
  // Lives as a child of Field; errors are shown over Window.
  TSumFieldPaste(QLineEdit& Field, QWidget& Window);

  // Pastes the clipboard into the field as above.
  void Paste();

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  QLineEdit& FField;
  QWidget& FWindow;
};

}  // namespace tallivo
