// SPDX-License-Identifier: GPL-3.0-or-later
#include "SvgImage.h"

#include <QPainter>
#include <QSvgRenderer>

namespace tallivo {

// Keeps one renderer for the current path and draws it afresh at each paint, scaled to the
// widget's size.
TSvgImage::TSvgImage(QWidget* Parent) : QWidget(Parent) {
  setAttribute(Qt::WA_TranslucentBackground);
}

void TSvgImage::SetSource(const QString& Path) {
  if (Path == FSource) return;
  FSource = Path;
  // The old renderer is a child of this widget and would otherwise stay until the widget goes.
  delete FRenderer;
  FRenderer = Path.isEmpty() ? nullptr : new QSvgRenderer(Path, this);
  update();
}

bool TSvgImage::MouseTransparent() const {
  return testAttribute(Qt::WA_TransparentForMouseEvents);
}

void TSvgImage::SetMouseTransparent(bool Value) {
  setAttribute(Qt::WA_TransparentForMouseEvents, Value);
}

bool TSvgImage::HasPicture() const {
  // A path that cannot be loaded still leaves a renderer, but an invalid one.
  return FRenderer != nullptr && FRenderer->isValid();
}

void TSvgImage::paintEvent(QPaintEvent*) {
  if (!HasPicture()) return;
  QPainter Painter(this);
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Follows a disabled button it sits on.
  if (!isEnabled()) Painter.setOpacity(0.45);
  QSizeF Size = FRenderer->viewBoxF().size();
  if (Size.isEmpty()) Size = FRenderer->defaultSize();
  // A 24 x 24 picture in a 50 x 30 widget becomes 30 x 30 and, once centred, leaves 10 on each
  // side.
  Size.scale(QSizeF(size()), Qt::KeepAspectRatio);
  QRectF Target(QPointF(), Size);
  Target.moveCenter(QRectF(rect()).center());
  FRenderer->render(&Painter, Target);
}

}  // namespace tallivo
