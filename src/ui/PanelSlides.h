// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's four panels slide in from the right edge of the client area
// and out of it again: where a panel stands in view and out of view, how long
// a slide takes, and the animation each panel is given.

#include <QString>

class QWidget;

namespace tallivo {

class TPanelAnimation;

// x of a panel in view and of one out of view, beyond the right edge of the
// client area.
inline constexpr double PanelInView = 290.0;
inline constexpr double PanelOutOfView = 780.0;
// One slide, in seconds; a panel coming in waits this long for those going.
inline constexpr double PanelSlideSeconds = 1.5;

// The animation of Panel, owned by it and named Name (its object name, which
// tests find it by). OutOfView: the panel starts out of view, so that its
// first run brings it in. Never null.
TPanelAnimation* MakePanelAnimation(QWidget* Panel, const QString& Name, bool OutOfView);

}  // namespace tallivo
