// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Records and cells of delimited text as RFC 4180 writes them: cells
// separated by one character, records by line ends, a cell in double quotes
// holding separators, line ends and doubled quotes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tallivo {

struct TCsvRecord {
  // The cells in order, quotes taken off and doubled quotes undone; a record
  // has at least one cell (an empty line is one empty cell).
  std::vector<std::u16string> Cells;
  // The 1-based line of the text the record starts on. Every line end counts,
  // those inside quoted cells too, so the next record's Line says where it is.
  size_t Line = 0;
  // The last cell opened a quote that the text never closes; it holds the
  // rest of the text.
  bool UnclosedQuote = false;
};

// Reads records one by one from a text it does not own (the text must
// outlive the reader). Line ends are CR LF, LF or a lone CR; a line end
// after the last record makes no further record.
//
// Leniencies beyond RFC 4180, for hand-made files: blanks (spaces, and tabs
// unless the tab is the separator) before an opening quote are dropped; text
// after a closing quote, up to the next separator or line end, is kept as it
// stands and added to the cell; a quote inside an unquoted cell is an
// ordinary character. Never throws but bad_alloc.
class TCsvReader {
 public:
  // Separator is the cell separator; NUL stands for none, every record then
  // being a single cell (a NUL in the text is then an ordinary character).
  TCsvReader(std::u16string_view Text, char16_t Separator);

  // Fills Record with the next record and returns true, or returns false at
  // the end of the text. Record's storage is reused from call to call.
  bool Next(TCsvRecord& Record);

 private:
  bool AtLineEnd(size_t At) const;
  void ReadQuoted(std::u16string& Cell, bool& Unclosed);
  void CountLineEnds(size_t From, size_t To);

  std::u16string_view FText;
  char16_t FSeparator;
  size_t FPos = 0;
  size_t FLine = 1;
};

}  // namespace tallivo
