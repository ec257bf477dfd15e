// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpDetails.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

#include "MessageDialogs.h"

namespace tallivo {

// Filters the image's events from outside and answers a left click on it with its tooltip text,
// read at the moment of the click.
THelpDetails::THelpDetails(QWidget& Image, QWidget& Window)
    : QObject(&Image), FImage(Image), FWindow(Window) {
  setObjectName(QStringLiteral("HelpDetails"));
  Image.setCursor(Qt::PointingHandCursor);
  Image.installEventFilter(this);
}

bool THelpDetails::eventFilter(QObject* Watched, QEvent* Event) {
  // The release must fall inside the image: Qt sends it to the widget that was pressed, so
  // dragging off before letting go cancels the click.
  if (Watched == &FImage && Event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton &&
      FImage.rect().contains(static_cast<QMouseEvent*>(Event)->position().toPoint())) {
    ShowMessageDialog(&FWindow, FImage.toolTip(), TDialogKind::Information, TDialogButton::Ok);
    return true;
  }
  return QObject::eventFilter(Watched, Event);
}

}  // namespace tallivo
