// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening a web address with the desktop's default program, and a seam
// through which tests see the request instead of a browser starting.

#include <QString>
#include <QUrl>
#include <functional>

namespace tallivo {

// Asks the desktop to open Address with its default program when Address is
// an http or https address (the scheme in any case); anything else is left
// alone. Returns whether the request was made; what the desktop then does is
// not looked at.
bool OpenWebAddress(const QString& Address);

// Test seam: while set, OpenWebAddress() hands the address it would open to
// Opener and starts nothing. An empty function brings the desktop back.
using TWebAddressOpener = std::function<void(const QUrl&)>;
void SetWebAddressOpener(TWebAddressOpener Opener);

}  // namespace tallivo
