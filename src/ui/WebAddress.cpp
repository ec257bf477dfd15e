// SPDX-License-Identifier: GPL-3.0-or-later
#include "WebAddress.h"

#include <QDesktopServices>
#include <utility>

namespace tallivo {

namespace {

TWebAddressOpener& Opener() {
  static TWebAddressOpener Instance;
  return Instance;
}

}  // namespace

bool OpenWebAddress(const QString& Address) {
  const QUrl Url(Address.trimmed());
  // QUrl gives the scheme in lower case. A file, a mail or a script address
  // handed to the desktop could run something; only the web is opened.
  if (!Url.isValid() || (Url.scheme() != u"http" && Url.scheme() != u"https")) return false;
  if (Opener())
    Opener()(Url);
  else
    QDesktopServices::openUrl(Url);
  return true;
}

void SetWebAddressOpener(TWebAddressOpener NewOpener) {
  Opener() = std::move(NewOpener);
}

}  // namespace tallivo
