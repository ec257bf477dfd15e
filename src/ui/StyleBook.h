// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's look: the style sheet compiled in from resources/tallivo.qss
// and the window's font.

class QWidget;

namespace tallivo {

// Makes the compiled-in pictures and style sheet available (they live in a
// static library, which the linker would otherwise leave out). Idempotent.
void InitResources();

// Gives Window the style sheet and the font every control of it uses unless
// the style sheet says otherwise: the desktop's family, 12 pixels, semi-
// condensed so that the fixed-size labels hold their texts.
void ApplyStyleBook(QWidget& Window);

}  // namespace tallivo
