// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkLabel.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>

namespace tallivo {

namespace {
// Distance 1 in the direction of 45 degrees (down and to the right).
constexpr double ShadowOffset = 0.70710678118654752;
constexpr double ShadowBlur = 2.0;
}  // namespace

TLinkLabel::TLinkLabel(QWidget* Parent)
    : QLabel(Parent), FShadow(new QGraphicsDropShadowEffect(this)) {
  // Without tracking, Qt sends move events only while a button is held, and MouseMoved() would
  // miss plain hovering.
  setMouseTracking(true);
  FShadow->setOffset(ShadowOffset, ShadowOffset);
  FShadow->setBlurRadius(ShadowBlur);
  FShadow->setColor(QColor(0x00, 0x00, 0xFF));
  FShadow->setEnabled(false);
  // The label takes ownership of the effect here; it stays installed for good, and entering or
  // leaving only switches it on or off.
  setGraphicsEffect(FShadow);
}

void TLinkLabel::enterEvent(QEnterEvent* Event) {
  FShadow->setEnabled(true);
  QLabel::enterEvent(Event);
}

void TLinkLabel::leaveEvent(QEvent* Event) {
  FShadow->setEnabled(false);
  FPressed = false;
  QLabel::leaveEvent(Event);
}

void TLinkLabel::mouseMoveEvent(QMouseEvent* Event) {
  emit MouseMoved();
  QLabel::mouseMoveEvent(Event);
}

void TLinkLabel::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton) FPressed = true;
  QLabel::mousePressEvent(Event);
}

// The release of any button ends the press: left down, right down and up, then left up emits
// nothing, because the right release has already cleared FPressed.
void TLinkLabel::mouseReleaseEvent(QMouseEvent* Event) {
  const bool WasPressed = FPressed;
  FPressed = false;
  QLabel::mouseReleaseEvent(Event);
  // A release dragged outside the label's rectangle is no click.
  if (WasPressed && Event->button() == Qt::LeftButton &&
      rect().contains(Event->position().toPoint()))
    emit Clicked();
}

}  // namespace tallivo
