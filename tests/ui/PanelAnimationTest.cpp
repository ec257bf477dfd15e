// SPDX-License-Identifier: GPL-3.0-or-later
// TPanelAnimation: the curve, the direction of a run, the delay, restarts and
// the finish signal.

#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <vector>

#include "PanelAnimation.h"

using tallivo::TPanelAnimation;

namespace {

// Records every x the panel takes.
class TMoveLog : public QObject {
 public:
  explicit TMoveLog(QWidget& Panel) { Panel.installEventFilter(this); }
  std::vector<int> Xs;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Move) Xs.push_back(static_cast<QWidget*>(Watched)->x());
    return false;
  }
};

}  // namespace

class TPanelAnimationTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QWidget> Window;
  QWidget* Panel = nullptr;
  TPanelAnimation* Animation = nullptr;

 private slots:
  void initTestCase() { TPanelAnimation::SetTimeScale(0.1); }

  void init() {
    Window = std::make_unique<QWidget>();
    Window->resize(800, 100);
    Panel = new QWidget(Window.get());
    Panel->setGeometry(500, 10, 100, 50);
    Animation = new TPanelAnimation(Panel);
    Animation->SetDuration(1.5);
    Animation->SetStartValue(290);
    Animation->SetStopValue(780);
    // Shown, so that each move is reported as it happens.
    Window->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
  }

  void cleanup() {
    Window.reset();
    TPanelAnimation::SetTimeScale(0.1);
  }

  void ease_data() {
    QTest::addColumn<double>("U");
    QTest::addColumn<double>("Expected");
    QTest::newRow("0 -> 0") << 0.0 << 0.0;
    QTest::newRow("below 0 -> 0") << -0.25 << 0.0;
    // The curve jumps at 0: just above it the value is already 2^-10.
    QTest::newRow("just above 0 -> 2^-10") << 1e-12 << 0.0009765625;
    QTest::newRow("0.5 -> 2^-5") << 0.5 << 0.03125;
    QTest::newRow("0.9 -> 1/2") << 0.9 << 0.5;
    QTest::newRow("1 -> 1") << 1.0 << 1.0;
  }

  void ease() {
    QFETCH(double, U);
    QFETCH(double, Expected);
    QVERIFY2(
        qAbs(TPanelAnimation::Ease(U) - Expected) < 1e-9,
        qPrintable(QStringLiteral("e(%1) = %2").arg(U).arg(TPanelAnimation::Ease(U), 0, 'g', 17)));
  }

  // x = 290 + 490 e(T / 1.5), T running up for a run that is not inverse and
  // down from 1.5 for an inverse one.
  void valueAt_data() {
    QTest::addColumn<bool>("Inverse");
    QTest::addColumn<double>("Elapsed");
    QTest::addColumn<double>("Expected");
    QTest::newRow("out: first value 290") << false << 0.0 << 290.0;
    QTest::newRow("out: halfway 290 + 490/32") << false << 0.75 << 305.3125;
    QTest::newRow("out: at 0.9 of the run, halfway in x") << false << 1.35 << 535.0;
    QTest::newRow("out: last value 780") << false << 1.5 << 780.0;
    QTest::newRow("out: past the end stays at 780") << false << 2.0 << 780.0;
    QTest::newRow("in: first value 780") << true << 0.0 << 780.0;
    QTest::newRow("in: after 0.15 s, halfway in x") << true << 0.15 << 535.0;
    QTest::newRow("in: halfway 290 + 490/32") << true << 0.75 << 305.3125;
    QTest::newRow("in: last value 290") << true << 1.5 << 290.0;
  }

  void valueAt() {
    QFETCH(bool, Inverse);
    QFETCH(double, Elapsed);
    QFETCH(double, Expected);
    Animation->SetInverse(Inverse);
    QVERIFY2(qAbs(Animation->ValueAt(Elapsed) - Expected) < 1e-9,
             qPrintable(QString::number(Animation->ValueAt(Elapsed), 'g', 17)));
  }

  void run_data() {
    QTest::addColumn<bool>("Inverse");
    QTest::addColumn<int>("First");
    QTest::addColumn<int>("Last");
    QTest::newRow("not inverse: 290 -> 780") << false << 290 << 780;
    QTest::newRow("inverse: 780 -> 290") << true << 780 << 290;
  }

  // With no delay the first value is applied at once; the panel then moves
  // one way only, ends on the last value, and Finished comes once. The run
  // leaves Inverse alone: flipping it is the owner's business.
  void run() {
    QFETCH(bool, Inverse);
    QFETCH(int, First);
    QFETCH(int, Last);
    Animation->SetInverse(Inverse);
    TMoveLog Log(*Panel);
    QSignalSpy Finished(Animation, &TPanelAnimation::Finished);

    Animation->Start();
    QCOMPARE(Panel->x(), First);
    QVERIFY(Animation->IsRunning());

    QTRY_COMPARE_WITH_TIMEOUT(Finished.count(), 1, 30000);
    QCOMPARE(Panel->x(), Last);
    QCOMPARE(Panel->y(), 10);
    QVERIFY(!Animation->IsRunning());
    QCOMPARE(Animation->Inverse(), Inverse);
    QVERIFY(Log.Xs.size() >= 2);
    for (size_t I = 1; I < Log.Xs.size(); ++I) {
      if (Inverse)
        QVERIFY2(Log.Xs[I] <= Log.Xs[I - 1], "an inverse run moved right");
      else
        QVERIFY2(Log.Xs[I] >= Log.Xs[I - 1], "a run moved left");
    }
  }

  // During the delay the panel stays where it is, even away from the first
  // value; the motion then starts from the first value.
  void delayLeavesPanelInPlace() {
    Animation->SetDelay(1.5);
    TMoveLog Log(*Panel);
    QSignalSpy Finished(Animation, &TPanelAnimation::Finished);

    Animation->Start();
    QCOMPARE(Panel->x(), 500);
    QVERIFY(Animation->IsRunning());

    QTRY_COMPARE_WITH_TIMEOUT(Finished.count(), 1, 30000);
    QCOMPARE(Panel->x(), 780);
    QVERIFY(!Log.Xs.empty());
    // The first move goes back near 290 (the curve starts slowly), not on from 500.
    QVERIFY2(Log.Xs.front() < 500, qPrintable(QString::number(Log.Xs.front())));
  }

  // Starting again while running goes back to the first value at once; the
  // interrupted run never reports its end.
  void restartWhileRunning() {
    // Real time, so that the first run is surely caught under way.
    TPanelAnimation::SetTimeScale(1.0);
    QSignalSpy Finished(Animation, &TPanelAnimation::Finished);
    Animation->Start();
    QTRY_VERIFY_WITH_TIMEOUT(Panel->x() > 290, 30000);
    QCOMPARE(Finished.count(), 0);

    Animation->Start();
    QCOMPARE(Panel->x(), 290);
    QTRY_COMPARE_WITH_TIMEOUT(Finished.count(), 1, 30000);
    QCOMPARE(Panel->x(), 780);
  }

  // The window's finish handlers start animations again, this one included,
  // and may run long jobs: the run must be over before Finished goes out.
  void finishHandlerMayStartAgain() {
    int Finishes = 0;
    connect(Animation, &TPanelAnimation::Finished, this, [&] {
      ++Finishes;
      QVERIFY(!Animation->IsRunning());
      if (Finishes == 1) {
        Animation->SetInverse(true);
        Animation->Start();
      }
    });
    Animation->Start();
    QTRY_COMPARE_WITH_TIMEOUT(Finishes, 2, 30000);
    QCOMPARE(Panel->x(), 290);
    QVERIFY(!Animation->IsRunning());
  }

  void cleanupTestCase() { TPanelAnimation::SetTimeScale(1.0); }
};

QTEST_MAIN(TPanelAnimationTest)
#include "PanelAnimationTest.moc"
