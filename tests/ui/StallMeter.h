// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The longest stand-still of the event loop while a test runs, measured by a
// timer that should tick every 10 ms: a window that waits on a worker thread
// stops its ticks for as long as it waits.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>

namespace tallivo::test {

class TStallMeter : public QObject {
 public:
  TStallMeter() {
    FClock.start();
    connect(&FTimer, &QTimer::timeout, this,
            [this] { FLongest = std::max(FLongest, FClock.restart()); });
    FTimer.start(10);
  }
  // Also counts the time since the last tick, so that a wait that is still
  // going (or that ended the test) is not missed.
  qint64 Longest() const { return std::max(FLongest, FClock.elapsed()); }

 private:
  QTimer FTimer;
  QElapsedTimer FClock;
  qint64 FLongest = 0;
};

}  // namespace tallivo::test
