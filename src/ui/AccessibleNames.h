// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader announces for each control of the window: a name
// where the control's own text does not give one (or gives a number), and a
// description where the name alone does not say what the control does.

class QWidget;

namespace tallivo {

// Names and describes the controls of Form, found by object name, and ties
// each counter to the caption beside it, so that a reader announces
// "Nombre de possibilités" with the count.
void NameControlsForScreenReaders(QWidget& Form);

}  // namespace tallivo
