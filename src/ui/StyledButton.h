// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TStyledButton: the large picture buttons. The style sheet picks a button's
// colours (through the qproperty- settings of its styleName); this class
// draws them and adds what a style sheet cannot: the 0.2 s colour animation
// when the mouse enters or leaves, the inner glow while pressed and the outer
// glow while focused.

#include <QColor>
#include <QPushButton>
#include <QString>
#include <QVariantAnimation>

class QGraphicsDropShadowEffect;

namespace tallivo {

class TSvgImage;

class TStyledButton : public QPushButton {
  Q_OBJECT
  // The name the style sheet selects on ("ButtonStylePerso", ...).
  Q_PROPERTY(QString styleName READ StyleName WRITE SetStyleName)
  // Face colour at rest and under the mouse.
  Q_PROPERTY(QColor restColor READ RestColor WRITE SetRestColor)
  Q_PROPERTY(QColor hoverColor READ HoverColor WRITE SetHoverColor)
  // When valid: the background under a vertical gradient that runs from the
  // face colour (0) to gradientMidColor (0.499) and gradientEndColor (0.5 on).
  // When invalid, the face colour fills the background itself.
  Q_PROPERTY(QColor baseColor READ BaseColor WRITE SetBaseColor)
  Q_PROPERTY(QColor gradientMidColor READ GradientMidColor WRITE SetGradientMidColor)
  Q_PROPERTY(QColor gradientEndColor READ GradientEndColor WRITE SetGradientEndColor)
  Q_PROPERTY(QColor outlineColor READ OutlineColor WRITE SetOutlineColor)
  Q_PROPERTY(QColor insetColor READ InsetColor WRITE SetInsetColor)
  Q_PROPERTY(QColor pressedGlowColor READ PressedGlowColor WRITE SetPressedGlowColor)
  Q_PROPERTY(QColor focusGlowColor READ FocusGlowColor WRITE SetFocusGlowColor)
  // When not empty, shown in place of text().
  Q_PROPERTY(QString styleText READ StyleText WRITE SetStyleText)
  // When not empty, an SVG resource shown 50 x 50, centred, 5 from the top,
  // by a TSvgImage child that lets the clicks through to the button.
  Q_PROPERTY(QString styleImage READ StyleImage WRITE SetStyleImage)

 public:
  explicit TStyledButton(QWidget* Parent = nullptr);
  ~TStyledButton() override;

  QString StyleName() const { return FStyleName; }
  void SetStyleName(const QString& Name);
  QColor RestColor() const { return FRestColor; }
  void SetRestColor(const QColor& Color);
  QColor HoverColor() const { return FHoverColor; }
  void SetHoverColor(const QColor& Color);
  QColor BaseColor() const { return FBaseColor; }
  void SetBaseColor(const QColor& Color);
  QColor GradientMidColor() const { return FGradientMidColor; }
  void SetGradientMidColor(const QColor& Color);
  QColor GradientEndColor() const { return FGradientEndColor; }
  void SetGradientEndColor(const QColor& Color);
  QColor OutlineColor() const { return FOutlineColor; }
  void SetOutlineColor(const QColor& Color);
  QColor InsetColor() const { return FInsetColor; }
  void SetInsetColor(const QColor& Color);
  QColor PressedGlowColor() const { return FPressedGlowColor; }
  void SetPressedGlowColor(const QColor& Color);
  QColor FocusGlowColor() const { return FFocusGlowColor; }
  void SetFocusGlowColor(const QColor& Color);
  QString StyleText() const { return FStyleText; }
  void SetStyleText(const QString& Text);
  QString StyleImage() const { return FStyleImage; }
  void SetStyleImage(const QString& Path);

  // The text the button shows: styleText when set, else text().
  QString DisplayText() const;
  // The face colour as drawn now (moves between rest and hover colours).
  QColor FaceColor() const { return FFaceColor; }
  // Whether the outer focus glow is shown.
  bool FocusGlowShown() const;

  static constexpr int HoverMilliseconds = 200;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void AnimateFaceTo(const QColor& Target);
  void UpdateFocusGlow();
  void PlaceImage();

  QString FStyleName;
  QColor FRestColor;
  QColor FHoverColor;
  QColor FBaseColor;
  QColor FGradientMidColor;
  QColor FGradientEndColor;
  QColor FOutlineColor;
  QColor FInsetColor;
  QColor FPressedGlowColor;
  QColor FFocusGlowColor;
  QString FStyleText;
  QString FStyleImage;
  TSvgImage* FImage = nullptr;
  QColor FFaceColor;
  bool FHovered = false;
  QVariantAnimation FFaceAnimation;
  QGraphicsDropShadowEffect* FFocusGlow;
};

}  // namespace tallivo
