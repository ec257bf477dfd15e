// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelSlides.h"

#include "PanelAnimation.h"

namespace tallivo {

// Builds a panel's slide with the same two positions whichever way it starts: OutOfView only sets
// the inverse flag, so that the first run goes from 780 to 290.
TPanelAnimation* MakePanelAnimation(QWidget* Panel, const QString& Name, bool OutOfView) {
  auto* Animation = new TPanelAnimation(Panel);
  Animation->setObjectName(Name);
  Animation->SetDuration(PanelSlideSeconds);
  Animation->SetStartValue(PanelInView);
  Animation->SetStopValue(PanelOutOfView);
  Animation->SetInverse(OutOfView);
  return Animation;
}

}  // namespace tallivo
