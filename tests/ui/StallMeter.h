// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The longest the event loop went without running a 10 ms timer while the
// object lived: how long the window's thread was kept from its events.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>

// The longest stand-still the tests accept. A window thread that waits on a
// worker stands still for seconds; the window's own work once a run ends
// takes a tenth of a second here, but many times that in a sanitized build.
#ifdef TALLIVO_SANITIZED
constexpr qint64 StallBound = 20000;
#else
constexpr qint64 StallBound = 2000;
#endif

class TStallMeter : public QObject {
 public:
  TStallMeter() {
    FClock.start();
    connect(&FTimer, &QTimer::timeout, this,
            [this] { FLongest = std::max(FLongest, FClock.restart()); });
    FTimer.start(10);
  }
  qint64 Longest() const { return std::max(FLongest, FClock.elapsed()); }

 private:
  QTimer FTimer;
  QElapsedTimer FClock;
  qint64 FLongest = 0;
};
