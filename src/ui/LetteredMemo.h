// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TLetteredMemo: how lettering shows in the results memo. A lettered line
// starts with its code and " : " ("AAA : 10,42 + …"); lines that can no
// longer be lettered are drawn grey. The text changes only by the codes, so
// the memo's line n stays the search's result line n.

#include <QColor>
#include <QString>
#include <vector>

class QPlainTextEdit;
class QPoint;

namespace tallivo {

// "AAA : ", the start of a lettered line.
QString LetterCodePrefix(const QString& Code);
// Line without a lettering code in front; any other line as it is.
QString WithoutLetterCode(const QString& Line);

class TLetteredMemo {
 public:
  explicit TLetteredMemo(QPlainTextEdit& Memo) : FMemo(Memo) {}

  int LineCount() const;
  // The 0-based line holding the text cursor.
  int CursorLine() const;
  // The 0-based line shown at Pos (viewport coordinates); -1 above the first
  // line or below the last, and when the memo is empty.
  int LineAt(const QPoint& Pos) const;
  // Puts the text cursor at the start of Line.
  void MoveCursorTo(int Line);

  // Writes Code in front of Line, or takes it away. Lines past the end and a
  // line without that code in front are left alone.
  void SetCode(int Line, const QString& Code);
  void RemoveCode(int Line, const QString& Code);

  // From now on, Grey lines are drawn grey (they can no longer be lettered)
  // and Lettered lines dark green and bold; the others in the memo's own
  // colour. A line in both is drawn as lettered. Lines past the end are left
  // out.
  void SetLineMarks(const std::vector<int>& Grey, const std::vector<int>& Lettered);
  bool IsGrey(int Line) const;
  bool IsShownLettered(int Line) const;

 private:
  QPlainTextEdit& FMemo;
};

}  // namespace tallivo
