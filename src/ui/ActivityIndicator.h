// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TActivityIndicator: a small busy indicator in the linear style, a row of
// bars with a light sweeping along it. It moves while enabled and stands still
// while disabled; its timer runs only while it moves.

#include <QTimer>
#include <QWidget>

namespace tallivo {

class TActivityIndicator : public QWidget {
  Q_OBJECT

 public:
  explicit TActivityIndicator(QWidget* Parent = nullptr);

  bool IsMoving() const { return FTimer.isActive(); }
  // Advances at every tick while moving; tests watch it.
  int Frame() const { return FFrame; }

  static constexpr int Bars = 7;
  static constexpr int TickInterval = 30;
  static constexpr int FramesPerSweep = 40;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void changeEvent(QEvent* Event) override;

 private:
  void FollowEnabled();

  QTimer FTimer;
  int FFrame = 0;
};

}  // namespace tallivo
