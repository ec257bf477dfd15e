#pragma once
// TLetteredMemo: how lettering shows in the results memo. A lettered line
// starts with its code and " : " ("AAA : 10,42 + …"); lines that can no
// longer be lettered are drawn grey. The text changes only by the codes, so
// the memo's line n stays the search's result line n.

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
  // The 0-based line holding the text cursor, or shown at Pos (viewport
  // coordinates).
  int CursorLine() const;
  int LineAt(const QPoint& Pos) const;
  // Puts the text cursor at the start of Line.
  void MoveCursorTo(int Line);

  // Writes Code in front of Line, or takes it away. Lines past the end and a
  // line without that code in front are left alone.
  void SetCode(int Line, const QString& Code);
  void RemoveCode(int Line, const QString& Code);

  // Lines (increasing) drawn grey from now on; the others in the memo's own
  // colour. Lines past the end are left out.
  void SetGreyLines(const std::vector<int>& Lines);
  bool IsGrey(int Line) const;

 private:
  QPlainTextEdit& FMemo;
};

}  // namespace tallivo
