// SPDX-License-Identifier: GPL-3.0-or-later
#include "SumFieldPaste.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include "AmountImport.h"
#include "ContextMenus.h"
#include "ErrorDisplay.h"
#include "amounts/AmountReader.h"
#include "amounts/FormatSettings.h"

namespace tallivo {

// Sends both ways of pasting, the key caught by the event filter and the rerouted menu entry, to
// Paste() through RunHandler(). Being a child of the field, the object goes when the field does.
TSumFieldPaste::TSumFieldPaste(QLineEdit& Field, QWidget& Window)
    : QObject(&Field), FField(Field), FWindow(Window) {
  setObjectName(QStringLiteral("SumFieldPaste"));
  Field.installEventFilter(this);
  TContextMenu::Of(Field).SetStandardMenuHook([this](QMenu& Menu) {
    ReroutePasteEntry(Menu, FField, *this, [this] { RunHandler(&FWindow, [this] { Paste(); }); });
  });
}

void TSumFieldPaste::Paste() {
  const QString Text = QApplication::clipboard()->text();
  // A cell is one line; a spreadsheet ends even a single cell with a break.
  if (!HoldsSeveralLines(Text)) {
    const TAmountReading Reading = ReadPastedAmounts(Text.toStdU16String(), FormatSettings);
    // Only a clipboard that reads as exactly one amount, without errors, is rewritten; anything
    // else falls through to the plain paste.
    if (Reading.Errors.empty() && Reading.Amounts.size() == 1) {
      // insert() replaces the selection and keeps to the field's validator and length limit, as a
      // normal paste does.
      FField.insert(QString::fromStdU16String(Reading.Amounts.front().Shown));
      return;
    }
  }
  FField.paste();
}

bool TSumFieldPaste::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == &FField && Event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(Event)->matches(QKeySequence::Paste) && !FField.isReadOnly()) {
    RunHandler(&FWindow, [this] { Paste(); });
    // Ends the key press here; passed on, it would make the field paste a second time.
    return true;
  }
  return QObject::eventFilter(Watched, Event);
}

}  // namespace tallivo
