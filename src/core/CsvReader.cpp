/*
 * Splits text into records of cells, one record per call of Next, until the text is used up. FPos
 * and FLine carry the position between calls. A quoted cell goes through ReadQuoted, which may
 * cross line ends and counts them, while Record.Line keeps the line where the record began. A NUL
 * separator makes each record a single cell.
 */
#include "CsvReader.h"

namespace tallivo {

TCsvReader::TCsvReader(std::u16string_view Text, char16_t Separator)
    : FText(Text), FSeparator(Separator) {}

bool TCsvReader::AtLineEnd(size_t At) const {
  return FText[At] == u'\n' || FText[At] == u'\r';
}

void TCsvReader::CountLineEnds(size_t From, size_t To) {
  for (size_t I = From; I < To; ++I) {
    // A CR before an LF is left for the LF to count, so CR LF adds one.
    if (FText[I] == u'\n' ||
        (FText[I] == u'\r' && (I + 1 >= FText.size() || FText[I + 1] != u'\n')))
      ++FLine;
  }
}

// FPos is just after the opening quote; leaves it after the closing one.
void TCsvReader::ReadQuoted(std::u16string& Cell, bool& Unclosed) {
  while (true) {
    const size_t Quote = FText.find(u'"', FPos);
    if (Quote == std::u16string_view::npos) {
      Cell.append(FText.substr(FPos));
      CountLineEnds(FPos, FText.size());
      FPos = FText.size();
      Unclosed = true;
      return;
    }
    Cell.append(FText.substr(FPos, Quote - FPos));
    CountLineEnds(FPos, Quote);
    // A doubled quote stands for one: "a""b" gives a"b.
    if (Quote + 1 < FText.size() && FText[Quote + 1] == u'"') {
      Cell.push_back(u'"');
      FPos = Quote + 2;
      continue;
    }
    FPos = Quote + 1;
    return;
  }
}

bool TCsvReader::Next(TCsvRecord& Record) {
  if (FPos >= FText.size()) return false;
  Record.Line = FLine;
  Record.UnclosedQuote = false;
  const bool Separated = FSeparator != u'\0';
  size_t Count = 0;
  while (true) {
    // Cells of the previous record are reused; the resize at the end drops any surplus.
    if (Count == Record.Cells.size()) Record.Cells.emplace_back();
    std::u16string& Cell = Record.Cells[Count++];
    Cell.clear();

    size_t Start = FPos;
    while (Start < FText.size() &&
           (FText[Start] == u' ' || (FText[Start] == u'\t' && FSeparator != u'\t')))
      ++Start;
    if (Start < FText.size() && FText[Start] == u'"') {
      FPos = Start + 1;
      ReadQuoted(Cell, Record.UnclosedQuote);
    }
    // Without a quote FPos has not moved, so leading blanks stay in the cell. After a quoted part,
    // what follows up to the separator is added to it.
    const size_t Rest = FPos;
    while (FPos < FText.size() && !(Separated && FText[FPos] == FSeparator) && !AtLineEnd(FPos))
      ++FPos;
    Cell.append(FText.substr(Rest, FPos - Rest));

    if (FPos < FText.size() && Separated && FText[FPos] == FSeparator) {
      ++FPos;
      continue;
    }
    if (FPos < FText.size()) {
      // The line end: CR LF is one.
      if (FText[FPos] == u'\r' && FPos + 1 < FText.size() && FText[FPos + 1] == u'\n') ++FPos;
      ++FPos;
      ++FLine;
    }
    break;
  }
  Record.Cells.resize(Count);
  return true;
}

}  // namespace tallivo
