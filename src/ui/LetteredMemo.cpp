// SPDX-License-Identifier: GPL-3.0-or-later
#include "LetteredMemo.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <algorithm>

namespace tallivo {

namespace {

// Puts lettering codes into the results memo's text and colours its lines. Codes are real text,
// inserted and removed at the start of a block, while colours are extra selections laid over the
// document, replaced as a whole by each SetLineMarks(). One block is one result line, so block
// numbers serve as line numbers. IsGrey() and IsShownLettered() read the colours back from the
// memo, with no state kept beside it.
const QString CodeMark = QStringLiteral(" : ");
const QColor GreyColour(Qt::gray);
const QColor LetteredColour(0x1A, 0x6B, 0x2F);
constexpr int CodeLength = 3;

// A code is exactly three letters A to Z: "AAA : 1" starts with one, "AA : 1" and "aaa : 1" do
// not. The size check comes first because the loop indexes Line directly.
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
  if (LineCount() == 0) return -1;
  // cursorForPosition() takes a point past the text to the nearest line, the
  // last one for the empty space below it.
  QTextCursor First(FMemo.document());
  QTextCursor Last(FMemo.document());
  Last.movePosition(QTextCursor::End);
  if (Pos.y() < FMemo.cursorRect(First).top() || Pos.y() > FMemo.cursorRect(Last).bottom())
    return -1;
  return FMemo.cursorForPosition(Pos).blockNumber();
}

void TLetteredMemo::MoveCursorTo(int Line) {
  const QTextBlock Block = FMemo.document()->findBlockByNumber(Line);
  // LineAt() gives -1 for a point on no line; no block has that number, so the cursor stays where
  // it was.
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
  // Moving with the anchor kept selects the prefix alone, 6 characters for a three-letter code.
  Cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor,
                      static_cast<int>(Prefix.size()));
  Cursor.removeSelectedText();
}

// Lettered must be sorted, as binary_search() requires; Grey may come in any order.
void TLetteredMemo::SetLineMarks(const std::vector<int>& Grey, const std::vector<int>& Lettered) {
  QList<QTextEdit::ExtraSelection> Selections;
  const int Count = LineCount();
  const auto Mark = [&](int Line, const QTextCharFormat& Format) {
    if (Line < 0 || Line >= Count) return;
    QTextEdit::ExtraSelection Selection;
    Selection.cursor = QTextCursor(FMemo.document()->findBlockByNumber(Line));
    // An empty line gives an empty selection, which Marked() does not count as a mark.
    Selection.cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    Selection.format = Format;
    Selections.push_back(Selection);
  };
  QTextCharFormat GreyFormat;
  GreyFormat.setForeground(GreyColour);
  for (const int Line : Grey)
    if (!std::binary_search(Lettered.begin(), Lettered.end(), Line)) Mark(Line, GreyFormat);
  QTextCharFormat LetteredFormat;
  LetteredFormat.setForeground(LetteredColour);
  LetteredFormat.setFontWeight(QFont::Bold);
  for (const int Line : Lettered) Mark(Line, LetteredFormat);
  FMemo.setExtraSelections(Selections);
}

namespace {

// The colour alone tells the two kinds of mark apart, so GreyColour and LetteredColour must stay
// different.
bool Marked(const QPlainTextEdit& Memo, int Line, const QColor& Colour) {
  const QList<QTextEdit::ExtraSelection> Selections = Memo.extraSelections();
  return std::any_of(Selections.begin(), Selections.end(),
                     [Line, &Colour](const QTextEdit::ExtraSelection& Selection) {
                       return Selection.cursor.hasSelection() &&
                              Selection.cursor.block().blockNumber() == Line &&
                              Selection.format.foreground().color() == Colour;
                     });
}

}  // namespace

bool TLetteredMemo::IsGrey(int Line) const {
  return Marked(FMemo, Line, GreyColour);
}

bool TLetteredMemo::IsShownLettered(int Line) const {
  return Marked(FMemo, Line, LetteredColour);
}

}  // namespace tallivo
