// SPDX-License-Identifier: GPL-3.0-or-later
#include "amounts/CsvReader.h"

namespace tallivo {

// Walks the text once: each Next call reads one record from FPos and leaves FPos where the
// following record starts, with FLine kept in step. For each cell, ReadQuoted takes a quoted part
// if there is one, then Next appends the plain characters up to the separator or line end.
TCsvReader::TCsvReader(std::u16string_view Text, char16_t Separator)
    : FText(Text), FSeparator(Separator) {}

bool TCsvReader::AtLineEnd(size_t At) const {
  return FText[At] == u'\n' || FText[At] == u'\r';
}

void TCsvReader::CountLineEnds(size_t From, size_t To) {
  for (size_t i = From; i < To; ++i) {
    // A CR with an LF after it is left for the LF to count, so CR LF adds one line and not two.
    if (FText[i] == u'\n' ||
        (FText[i] == u'\r' && (i + 1 >= FText.size() || FText[i + 1] != u'\n')))
      ++FLine;
  }
}

// FPos is just after the opening quote; leaves it after the closing one.
void TCsvReader::ReadQuoted(std::u16string& Cell, bool& Unclosed) {
  while (true) {
    const size_t quote = FText.find(u'"', FPos);
    if (quote == std::u16string_view::npos) {
      Cell.append(FText.substr(FPos));
      CountLineEnds(FPos, FText.size());
      FPos = FText.size();
      Unclosed = true;
      return;
    }
    Cell.append(FText.substr(FPos, quote - FPos));
    CountLineEnds(FPos, quote);
    if (quote + 1 < FText.size() && FText[quote + 1] == u'"') {
      Cell.push_back(u'"');
      FPos = quote + 2;
      continue;
    }
    FPos = quote + 1;
    return;
  }
}

bool TCsvReader::Next(TCsvRecord& Record) {
  if (FPos >= FText.size()) return false;
  Record.Line = FLine;
  Record.UnclosedQuote = false;
  const bool separated = FSeparator != u'\0';
  size_t count = 0;
  while (true) {
    if (count == Record.Cells.size()) Record.Cells.emplace_back();
    std::u16string& cell = Record.Cells[count++];
    cell.clear();

    size_t start = FPos;
    // Only start moves over the blanks. When no quote follows them, FPos is still in front of them
    // and they stay in the cell.
    while (start < FText.size() &&
           (FText[start] == u' ' || (FText[start] == u'\t' && FSeparator != u'\t')))
      ++start;
    if (start < FText.size() && FText[start] == u'"') {
      FPos = start + 1;
      ReadQuoted(cell, Record.UnclosedQuote);
    }
    const size_t rest = FPos;
    while (FPos < FText.size() && !(separated && FText[FPos] == FSeparator) && !AtLineEnd(FPos))
      ++FPos;
    cell.append(FText.substr(rest, FPos - rest));

    // A separator that ends the text still loops once more, so "a;" split on ";" gives "a" and an
    // empty cell.
    if (FPos < FText.size() && separated && FText[FPos] == FSeparator) {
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
  // Drops cells left over from a longer previous record.
  Record.Cells.resize(count);
  return true;
}

}  // namespace tallivo
