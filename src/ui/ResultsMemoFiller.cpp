// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsMemoFiller.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>

namespace tallivo {

TResultsMemoFiller::TResultsMemoFiller(QPlainTextEdit& Memo) : QObject(&Memo), FMemo(Memo) {
  FTimer.setInterval(0);
  connect(&FTimer, &QTimer::timeout, this, &TResultsMemoFiller::AppendSlice);
}

void TResultsMemoFiller::Fill(const std::vector<std::u16string>& Lines) {
  Cancel();
  FLines = &Lines;
  FNext = 0;
  AppendSlice();
}

void TResultsMemoFiller::Cancel() {
  FTimer.stop();
  FLines = nullptr;
}

void TResultsMemoFiller::AppendSlice() {
  if (FLines == nullptr) return;
  const size_t End = std::min(FLines->size(), FNext + size_t{SliceLines});
  QString Slice;
  for (size_t Line = FNext; Line < End; ++Line) {
    if (Line > 0) Slice += u'\n';
    Slice += QString::fromStdU16String((*FLines)[Line]);
  }
  if (FNext == 0) {
    // Leaves the view and the cursor at the top.
    FMemo.setPlainText(Slice);
  } else {
    // The memo is read-only, so its end is where the previous slice stopped.
    QTextCursor Cursor(FMemo.document());
    Cursor.movePosition(QTextCursor::End);
    Cursor.insertText(Slice);
  }
  FNext = End;
  if (FNext < FLines->size()) {
    FTimer.start();
    return;
  }
  Cancel();
  emit Filled();
}

}  // namespace tallivo
