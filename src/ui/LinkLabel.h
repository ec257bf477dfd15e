// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TLinkLabel: a label that stands for a web address. It reports clicks and
// mouse moves, and shows its shadow effect only while the mouse is over it.

#include <QLabel>

class QGraphicsDropShadowEffect;

namespace tallivo {

class TLinkLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TLinkLabel(QWidget* Parent = nullptr);

  // The shadow shown under the mouse: distance 1 at 45 degrees, slightly
  // blurred, opaque blue.
  QGraphicsDropShadowEffect* ShadowEffect() const { return FShadow; }

 signals:
  // A press and release of the left button over the label.
  void Clicked();
  // The mouse moved over the label (buttons pressed or not).
  void MouseMoved();

 protected:
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  QGraphicsDropShadowEffect* FShadow;
  bool FPressed = false;
};

}  // namespace tallivo
