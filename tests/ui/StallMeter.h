// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The longest the event loop went without running a 10 ms timer while the
// object lived: how long the window's thread was kept from its events.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>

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
