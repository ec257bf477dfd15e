// SPDX-License-Identifier: GPL-3.0-or-later
#include "StyleBook.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QWidget>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitTallivoResources() {
  Q_INIT_RESOURCE(tallivo);
}

namespace tallivo {

void InitResources() {
  // A static local runs its initialiser once, on the first call; later calls find Done set and do
  // nothing.
  static const bool Done = [] {
    InitTallivoResources();
    return true;
  }();
  (void)Done;
}

void ApplyStyleBook(QWidget& Window) {
  InitResources();

  QFont Font = QApplication::font();
  // Font is a copy: the application's own font, used by other windows, keeps its size and stretch.
  Font.setPixelSize(12);
  Font.setStretch(QFont::SemiCondensed);
  Window.setFont(Font);

  QFile Sheet(QStringLiteral(":/tallivo.qss"));
  if (Sheet.open(QIODevice::ReadOnly | QIODevice::Text))
    Window.setStyleSheet(QString::fromUtf8(Sheet.readAll()));
}

}  // namespace tallivo
