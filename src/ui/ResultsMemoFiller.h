// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TResultsMemoFiller: copies a run's result lines into the results memo. A
// long list goes in a slice at a time from the event loop, so that a million
// lines never freeze the window while the memo lays them out.

#include <QObject>
#include <QTimer>
#include <string>
#include <vector>

class QPlainTextEdit;

namespace tallivo {

class TResultsMemoFiller : public QObject {
  Q_OBJECT

 public:
  explicit TResultsMemoFiller(QPlainTextEdit& Memo);

  // Replaces the memo's text with Lines, one per line. Up to SliceLines go in
  // at once; the rest follows at the next turns of the event loop. Lines must
  // stay unchanged until Filled() or Cancel().
  void Fill(const std::vector<std::u16string>& Lines);
  // Stops a fill under way; the memo keeps what it has.
  void Cancel();
  bool IsFilling() const { return FTimer.isActive(); }

  static constexpr int SliceLines = 20000;

 signals:
  // Every line is in the memo.
  void Filled();

 private:
  void AppendSlice();

  QPlainTextEdit& FMemo;
  QTimer FTimer;
  const std::vector<std::u16string>* FLines = nullptr;
  size_t FNext = 0;
};

}  // namespace tallivo
