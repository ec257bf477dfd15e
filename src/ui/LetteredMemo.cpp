#include "LetteredMemo.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

namespace tallivo {

namespace {

const QString CodeMark = QStringLiteral(" : ");
constexpr int CodeLength = 3;

bool StartsWithCode(const QString& Line) {
  if (Line.size() < CodeLength + CodeMark.size()) return false;
  for (int I = 0; I < CodeLength; ++I)
    if (Line[I] < u'A' || Line[I] > u'Z') return false;
  return Line.mid(CodeLength, CodeMark.size()) == CodeMark;
}

}  // namespace

QString LetterCodePrefix(const QString& Code) {
  return Code + CodeMark;
}

QString WithoutLetterCode(const QString& Line) {
  return StartsWithCode(Line) ? Line.mid(CodeLength + CodeMark.size()) : Line;
}

int TLetteredMemo::LineCount() const {
  // An empty memo still has one empty block, which is no result line.
  return FMemo.document()->isEmpty() ? 0 : FMemo.document()->blockCount();
}

int TLetteredMemo::CursorLine() const {
  return FMemo.textCursor().blockNumber();
}

int TLetteredMemo::LineAt(const QPoint& Pos) const {
  return FMemo.cursorForPosition(Pos).blockNumber();
}

void TLetteredMemo::MoveCursorTo(int Line) {
  const QTextBlock Block = FMemo.document()->findBlockByNumber(Line);
  if (!Block.isValid()) return;
  QTextCursor Cursor(Block);
  FMemo.setTextCursor(Cursor);
}

void TLetteredMemo::SetCode(int Line, const QString& Code) {
  if (Line < 0 || Line >= LineCount()) return;
  const QTextBlock Block = FMemo.document()->findBlockByNumber(Line);
  QTextCursor Cursor(Block);
  Cursor.insertText(LetterCodePrefix(Code));
}

void TLetteredMemo::RemoveCode(int Line, const QString& Code) {
  if (Line < 0 || Line >= LineCount()) return;
  const QTextBlock Block = FMemo.document()->findBlockByNumber(Line);
  const QString Prefix = LetterCodePrefix(Code);
  if (!Block.text().startsWith(Prefix)) return;
  QTextCursor Cursor(Block);
  Cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor,
                      static_cast<int>(Prefix.size()));
  Cursor.removeSelectedText();
}

void TLetteredMemo::SetGreyLines(const std::vector<int>& Lines) {
  QList<QTextEdit::ExtraSelection> Selections;
  const int Count = LineCount();
  for (const int Line : Lines) {
    if (Line < 0 || Line >= Count) continue;
    QTextEdit::ExtraSelection Selection;
    Selection.cursor = QTextCursor(FMemo.document()->findBlockByNumber(Line));
    Selection.cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    Selection.format.setForeground(QColor(Qt::gray));
    Selections.push_back(Selection);
  }
  FMemo.setExtraSelections(Selections);
}

bool TLetteredMemo::IsGrey(int Line) const {
  const QList<QTextEdit::ExtraSelection> Selections = FMemo.extraSelections();
  return std::any_of(
      Selections.begin(), Selections.end(), [Line](const QTextEdit::ExtraSelection& Selection) {
        return Selection.cursor.hasSelection() && Selection.cursor.block().blockNumber() == Line;
      });
}

}  // namespace tallivo
