// SPDX-License-Identifier: GPL-3.0-or-later
#include "ActivityIndicator.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tallivo {

// Paints a row of bars with a light that moves across them while the widget is enabled. The timer
// steps FFrame from 0 to 39 and round again and asks for a repaint; paintEvent works out the
// light's place from FFrame alone. Enabling and disabling reach FollowEnabled through changeEvent,
// and the constructor calls it once itself to match the timer to the initial state.
TActivityIndicator::TActivityIndicator(QWidget* Parent) : QWidget(Parent) {
  FTimer.setInterval(TickInterval);
  connect(&FTimer, &QTimer::timeout, this, [this] {
    FFrame = (FFrame + 1) % FramesPerSweep;
    update();
  });
  FollowEnabled();
}

void TActivityIndicator::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::EnabledChange) FollowEnabled();
  QWidget::changeEvent(Event);
}

// Leaves FFrame alone, so a light enabled again goes on from where it stopped.
void TActivityIndicator::FollowEnabled() {
  if (isEnabled()) {
    if (!FTimer.isActive()) FTimer.start();
  } else {
    FTimer.stop();
  }
  // Needed when stopping too: with no more ticks, nothing else here would repaint the bars in
  // their idle colour.
  update();
}

void TActivityIndicator::paintEvent(QPaintEvent*) {
  QPainter Painter(this);
  Painter.setRenderHint(QPainter::Antialiasing);

  const double Gap = 2.0;
  // Whole pixels per bar, the remainder shared by both sides: a width of 100 gives floor((100 -
  // 12) / 7) = 12, and Left = (100 - 96) / 2 = 2.
  const double BarWidth = std::floor((width() - Gap * (Bars - 1)) / Bars);
  const double BarHeight = std::max(4.0, height() / 3.0);
  const double Left = (width() - (BarWidth * Bars + Gap * (Bars - 1))) / 2.0;
  const double Top = (height() - BarHeight) / 2.0;

  const QColor Idle(0xC8, 0xD0, 0xD8);
  const QColor Lit(0x1E, 0x7B, 0xD8);
  // Where the light stands, in bars, sweeping from left to right.
  const double Light = static_cast<double>(FFrame) / FramesPerSweep * (Bars + 2) - 1.0;
  for (int Bar = 0; Bar < Bars; ++Bar) {
    double Glow = 0.0;
    // Full at the light, nothing from 1.5 bars away. At frame 20 Light is 20 / 40 * 9 - 1 = 3.5,
    // so bars 3 and 4 glow at about 0.67 and the others stay idle.
    if (isEnabled()) Glow = std::max(0.0, 1.0 - std::abs(Bar - Light) / 1.5);
    const QColor Color =
        QColor::fromRgbF(static_cast<float>(Idle.redF() + (Lit.redF() - Idle.redF()) * Glow),
                         static_cast<float>(Idle.greenF() + (Lit.greenF() - Idle.greenF()) * Glow),
                         static_cast<float>(Idle.blueF() + (Lit.blueF() - Idle.blueF()) * Glow));
    const QRectF BarRect(Left + Bar * (BarWidth + Gap), Top, BarWidth, BarHeight);
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(Color);
    Painter.drawRoundedRect(BarRect, 1.5, 1.5);
  }
}

}  // namespace tallivo
