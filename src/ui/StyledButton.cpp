// SPDX-License-Identifier: GPL-3.0-or-later
#include "StyledButton.h"

#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <algorithm>

#include "SvgImage.h"

namespace tallivo {

namespace {

// Paints a whole button from colours that the setters store and the style sheet can supply.
// FFaceColor is the face as shown now: mouse events choose a target, the animation moves
// FFaceColor towards it, and each step asks for a repaint. The focus glow is a graphics effect
// outside that painting, switched by focus and by its colour, and the picture is a child widget
// placed again on each resize. An invalid colour means "not set": its layer is left out or a
// fallback is used.
constexpr double CornerRadius = 3.0;
// One less than CornerRadius because the inset line runs 1 pixel inside the outline, which keeps
// the two curves parallel.
constexpr double InsetRadius = 2.0;
// Depth of the inner glow in pixels, and the opacity of both glows.
constexpr int PressedGlowDepth = 6;
constexpr double GlowOpacity = 0.9;
constexpr double FocusGlowBlur = 7.0;
// A blurred shadow fades fast from the edge; this brings it to a glow's strength.
constexpr double FocusGlowBoost = 3.0;
// The text element: docked to the bottom, margins 5 left and right, 3 above and below.
constexpr int TextSideMargin = 5;
constexpr int TextVerticalMargin = 3;
constexpr int StyleImageSize = 50;
constexpr int StyleImageTop = 5;

// Scales the colour's own alpha instead of replacing it: alpha 0.5 at opacity 0.9 gives 0.45.
QColor WithOpacity(QColor Color, double Opacity) {
  Color.setAlphaF(static_cast<float>(Color.alphaF() * Opacity));
  return Color;
}

}  // namespace

TStyledButton::TStyledButton(QWidget* Parent)
    : QPushButton(Parent), FFocusGlow(new QGraphicsDropShadowEffect(this)) {
  // Enter presses the focused button, as Space does.
  setAutoDefault(true);
  setAttribute(Qt::WA_Hover);
  FFaceAnimation.setDuration(HoverMilliseconds);
  connect(&FFaceAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& Value) {
    FFaceColor = Value.value<QColor>();
    update();
  });
  FFocusGlow->setOffset(0.0, 0.0);
  FFocusGlow->setBlurRadius(FocusGlowBlur);
  // Stays off until UpdateFocusGlow() finds both the focus and a valid colour.
  FFocusGlow->setEnabled(false);
  setGraphicsEffect(FFocusGlow);
}

TStyledButton::~TStyledButton() = default;

void TStyledButton::SetStyleName(const QString& Name) {
  if (Name == FStyleName) return;
  FStyleName = Name;
  // The style sheet selects on this name: polish again to take its settings.
  style()->unpolish(this);
  style()->polish(this);
  update();
}

void TStyledButton::SetRestColor(const QColor& Color) {
  FRestColor = Color;
  // During a fade FFaceColor belongs to the animation, so the new colour shows at once only on a
  // button that is neither hovered nor fading.
  if (!FHovered && FFaceAnimation.state() != QAbstractAnimation::Running) FFaceColor = Color;
  update();
}

void TStyledButton::SetHoverColor(const QColor& Color) {
  FHoverColor = Color;
  if (FHovered && FFaceAnimation.state() != QAbstractAnimation::Running) FFaceColor = Color;
  update();
}

void TStyledButton::SetBaseColor(const QColor& Color) {
  FBaseColor = Color;
  update();
}

void TStyledButton::SetGradientMidColor(const QColor& Color) {
  FGradientMidColor = Color;
  update();
}

void TStyledButton::SetGradientEndColor(const QColor& Color) {
  FGradientEndColor = Color;
  update();
}

void TStyledButton::SetOutlineColor(const QColor& Color) {
  FOutlineColor = Color;
  update();
}

void TStyledButton::SetInsetColor(const QColor& Color) {
  FInsetColor = Color;
  update();
}

void TStyledButton::SetPressedGlowColor(const QColor& Color) {
  FPressedGlowColor = Color;
  update();
}

void TStyledButton::SetFocusGlowColor(const QColor& Color) {
  FFocusGlowColor = Color;
  QColor Glow = Color;
  // Capped because the boost can pass full opacity: alpha 1.0 gives 1.0 * 0.9 * 3 = 2.7, drawn as
  // 1.0, while alpha 0.2 gives 0.54.
  Glow.setAlphaF(static_cast<float>(std::min(1.0, Color.alphaF() * GlowOpacity * FocusGlowBoost)));
  FFocusGlow->setColor(Glow);
  UpdateFocusGlow();
}

void TStyledButton::SetStyleText(const QString& Text) {
  FStyleText = Text;
  update();
}

void TStyledButton::SetStyleImage(const QString& Path) {
  if (Path == FStyleImage) return;
  FStyleImage = Path;
  // Made on the first path that is not empty: an empty one equals the initial FStyleImage and has
  // already returned. The child has missed earlier resize events, so it is placed here.
  if (FImage == nullptr) {
    FImage = new TSvgImage(this);
    FImage->SetMouseTransparent(true);
    PlaceImage();
  }
  FImage->SetSource(Path);
  // Also needed for a new picture: a child created after its parent was shown stays hidden until
  // made visible.
  FImage->setVisible(!Path.isEmpty());
}

// Centres the picture across the width: a button 120 wide puts it at (120 - 50) / 2 = 35.
void TStyledButton::PlaceImage() {
  if (FImage != nullptr)
    FImage->setGeometry((width() - StyleImageSize) / 2, StyleImageTop, StyleImageSize,
                        StyleImageSize);
}

QString TStyledButton::DisplayText() const {
  return FStyleText.isEmpty() ? text() : FStyleText;
}

bool TStyledButton::FocusGlowShown() const {
  return FFocusGlow->isEnabled();
}

// Starts from the colour shown now, so a mouse that leaves halfway through a fade turns it back
// without a jump. Before any face colour is set, start and end are both Target and the colour
// appears at once. An invalid target changes nothing.
void TStyledButton::AnimateFaceTo(const QColor& Target) {
  if (!Target.isValid()) return;
  FFaceAnimation.stop();
  FFaceAnimation.setStartValue(FFaceColor.isValid() ? FFaceColor : Target);
  FFaceAnimation.setEndValue(Target);
  FFaceAnimation.start();
}

// Works out the state afresh from focus and colour, so the same call serves focus gained, focus
// lost and a new colour.
void TStyledButton::UpdateFocusGlow() {
  FFocusGlow->setEnabled(hasFocus() && FFocusGlowColor.isValid());
}

void TStyledButton::enterEvent(QEnterEvent* Event) {
  FHovered = true;
  AnimateFaceTo(FHoverColor);
  QPushButton::enterEvent(Event);
}

void TStyledButton::leaveEvent(QEvent* Event) {
  FHovered = false;
  AnimateFaceTo(FRestColor);
  QPushButton::leaveEvent(Event);
}

void TStyledButton::focusInEvent(QFocusEvent* Event) {
  QPushButton::focusInEvent(Event);
  UpdateFocusGlow();
}

void TStyledButton::focusOutEvent(QFocusEvent* Event) {
  QPushButton::focusOutEvent(Event);
  UpdateFocusGlow();
}

void TStyledButton::changeEvent(QEvent* Event) {
  // A disabled button gets no leave event: settle on the rest colour.
  if (Event->type() == QEvent::EnabledChange && !isEnabled()) {
    FHovered = false;
    // Stopping leaves FFaceColor at whatever shade the fade had reached, hence the assignment that
    // follows.
    FFaceAnimation.stop();
    FFaceColor = FRestColor;
  }
  QPushButton::changeEvent(Event);
}

void TStyledButton::resizeEvent(QResizeEvent* Event) {
  QPushButton::resizeEvent(Event);
  PlaceImage();
}

// QPushButton's own painting is not called, so everything visible on the face comes from here. The
// order is bottom to top: face, pressed glow, outline, inset line, text.
void TStyledButton::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  Painter.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) Painter.setOpacity(0.55);

  // Half a pixel in, so that a 1-pixel pen centred on the edge fills whole pixels: at width 100
  // the sides lie at 0.5 and 99.5, covering columns 0 and 99.
  const QRectF Body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath Shape;
  Shape.addRoundedRect(Body, CornerRadius, CornerRadius);
  const QColor Face = FFaceColor.isValid() ? FFaceColor : palette().color(QPalette::Button);

  if (FBaseColor.isValid()) {
    Painter.fillPath(Shape, FBaseColor);
    QLinearGradient Gloss(Body.topLeft(), Body.bottomLeft());
    Gloss.setColorAt(0.0, Face);
    // The stops at 0.499 and 0.5 make a hard edge at mid-height instead of a blend: in a body 100
    // high the colour switches between 49.9 and 50.
    Gloss.setColorAt(0.499, FGradientMidColor.isValid() ? FGradientMidColor : Qt::transparent);
    Gloss.setColorAt(0.5, FGradientEndColor.isValid() ? FGradientEndColor : Qt::transparent);
    Gloss.setColorAt(1.0, FGradientEndColor.isValid() ? FGradientEndColor : Qt::transparent);
    Painter.fillPath(Shape, Gloss);
  } else {
    Painter.fillPath(Shape, Face);
  }

  if (isDown() && FPressedGlowColor.isValid()) {
    // Rings fading from the edge inwards.
    Painter.save();
    Painter.setClipPath(Shape);
    for (int Ring = 0; Ring < PressedGlowDepth; ++Ring) {
      // Ring 0 has the full 0.9 opacity, ring 3 has 0.45 and ring 5 has 0.15, at insets of 1, 4
      // and 6 pixels.
      const double Fade = 1.0 - static_cast<double>(Ring) / PressedGlowDepth;
      Painter.setPen(QPen(WithOpacity(FPressedGlowColor, GlowOpacity * Fade), 1.0));
      const double Inset = 1.0 + Ring;
      Painter.drawRoundedRect(Body.adjusted(Inset, Inset, -Inset, -Inset), CornerRadius,
                              CornerRadius);
    }
    // Lifts the clip, which would otherwise cut the outer half of the outline, since its pen
    // straddles the edge of Shape.
    Painter.restore();
  }

  if (FOutlineColor.isValid()) {
    Painter.setPen(QPen(FOutlineColor, 1.0));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawPath(Shape);
  }
  if (FInsetColor.isValid()) {
    Painter.setPen(QPen(FInsetColor, 1.0));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRoundedRect(Body.adjusted(1.0, 1.0, -1.0, -1.0), InsetRadius, InsetRadius);
  }

  const int LineHeight = fontMetrics().height();
  const QRect TextRect(TextSideMargin, height() - TextVerticalMargin - LineHeight,
                       std::max(0, width() - 2 * TextSideMargin), LineHeight);
  // A disabled button is already drawn faded as a whole.
  Painter.setPen(palette().color(QPalette::Active, QPalette::ButtonText));
  Painter.drawText(TextRect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                   DisplayText());
}

}  // namespace tallivo
