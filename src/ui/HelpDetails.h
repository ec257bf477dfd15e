// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// THelpDetails: the help panel's question mark, clicked, shows what its
// tooltip tells (the commands beyond the search: automatic lettering, the
// whole FEC, the aged balance, the files read) in a message, for those who
// never hover over it.

#include <QObject>

class QWidget;

namespace tallivo {

class THelpDetails : public QObject {
  Q_OBJECT

 public:
  // Image: the question mark, whose tooltip holds the text; Window: the
  // message's parent.
  THelpDetails(QWidget& Image, QWidget& Window);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  QWidget& FImage;
  QWidget& FWindow;
};

}  // namespace tallivo
