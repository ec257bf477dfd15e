// SPDX-License-Identifier: GPL-3.0-or-later
#include "workbooks/WorkbookAmounts.h"

#include <algorithm>
#include <map>
#include <optional>

#include "amounts/AmountCell.h"

namespace tallivo {

namespace {

// Cells a sheet's rows make once the blank cells between filled ones are
// counted: the bound on the work of reading a sheet spread very wide.
constexpr size_t MostSpreadCells = 16'000'000;

std::u16string Number(size_t Value) {
  std::u16string out;
  for (const char c : std::to_string(Value)) out.push_back(static_cast<char16_t>(c));
  return out;
}

// Looks at the text a cell shows, so a numeric or date cell counts as well as a text with a digit
// in it. Only the digits 0 to 9 count.
bool HasDigit(const TWorkbookRow& Row) {
  for (const TWorkbookCell& cell : Row.Cells)
    for (const char16_t c : CellText(cell))
      if (c >= u'0' && c <= u'9') return true;
  return false;
}

// The header is the first filled row, wherever it stands in the sheet. One digit in it, as in a
// title "Montant 2024", makes the row count as data.
bool StartsWithHeader(const TWorkbookSheet& Sheet) {
  return !Sheet.Rows.empty() && !HasDigit(Sheet.Rows.front());
}

const TWorkbookCell* CellAt(const TWorkbookRow& Row, std::uint32_t Column) {
  // The binary search needs the row's cells sorted by column. The pointer returned points into Row
  // and lasts no longer than its cells do.
  const auto found = std::lower_bound(
      Row.Cells.begin(), Row.Cells.end(), Column,
      [](const TWorkbookCell& Cell, std::uint32_t Wanted) { return Cell.Column < Wanted; });
  return found != Row.Cells.end() && found->Column == Column ? &*found : nullptr;
}

TFaultPlace PlaceIn(const TWorkbookSheet& Sheet, std::optional<std::uint32_t> Alone) {
  // The sheet is held by reference, so it must outlive the returned function. When a column is
  // read alone, the reader is handed rows of one cell and its own column index says nothing about
  // the sheet; Alone then replaces it. Line is 1-based, CellName's row 0-based.
  return [&Sheet, Alone](size_t Line, size_t Column) {
    if (Column == NoColumn) return Sheet.Name + u", ligne " + Number(Line) + u" : ";
    const auto column = Alone ? *Alone : static_cast<std::uint32_t>(Column);
    return CellName(Sheet.Name, static_cast<std::uint32_t>(Line - 1), column) + u" : ";
  };
}

// The sheet as its CSV would read; nullopt when it is spread too wide.
std::optional<TAmountReading> ReadWhole(const TWorkbookSheet& Sheet,
                                        const TFormatSettings& Settings) {
  size_t at = 0, spread = 0;
  bool tooWide = false;
  const TNextAmountRow next = [&](TAmountRow& Row) {
    if (at == Sheet.Rows.size()) return false;
    const TWorkbookRow& row = Sheet.Rows[at++];
    // Rows are never empty, so back() exists, and as cells are sorted it is the rightmost one.
    const size_t width = static_cast<size_t>(row.Cells.back().Column) + 1;
    // Blank cells count, since each row is laid out up to its last filled column. Rows that each
    // reach column 16383 add 16384 apiece, so the 977th passes the bound. The check comes before
    // the resize, so a refused row is not laid out.
    spread += width;
    if (spread > MostSpreadCells) {
      tooWide = true;
      return false;
    }
    // The texts are cleared first because Row may still hold an earlier row's cells, and the loop
    // below writes only the filled columns.
    for (std::u16string& cell : Row.Cells) cell.clear();
    Row.Cells.resize(width);
    for (const TWorkbookCell& cell : row.Cells) Row.Cells[cell.Column] = CellText(cell);
    Row.Line = static_cast<size_t>(row.Row) + 1;
    return true;
  };
  TAmountReading reading = ReadAmountRows(next, Settings, PlaceIn(Sheet, std::nullopt));
  // Returning false looks like the end of the sheet to the reader, so what it gives after a stop
  // is only a partial reading and is dropped.
  if (tooWide) return std::nullopt;
  return reading;
}

// One column alone, under the header row when there is one.
TAmountReading ReadColumn(const TWorkbookSheet& Sheet, std::uint32_t Column,
                          const TFormatSettings& Settings) {
  size_t at = StartsWithHeader(Sheet) ? 1 : 0;
  const TNextAmountRow next = [&](TAmountRow& Row) {
    while (at < Sheet.Rows.size()) {
      const TWorkbookRow& row = Sheet.Rows[at++];
      const TWorkbookCell* cell = CellAt(row, Column);
      // A row without a cell in this column is passed over rather than given as an empty line.
      // Row.Line still carries the sheet's own row number, so the places named in faults stay
      // right.
      if (cell == nullptr) continue;
      Row.Cells.assign(1, CellText(*cell));
      Row.Line = static_cast<size_t>(row.Row) + 1;
      return true;
    }
    return false;
  };
  return ReadAmountRows(next, Settings, PlaceIn(Sheet, Column));
}

// The columns whose every filled cell under the header is an amount.
std::vector<TColumnChoice> AmountColumns(const TWorkbookSheet& Sheet,
                                         const TFormatSettings& Settings) {
  struct TCount {
    size_t Amounts = 0;
    // Once set, it stays set: one filled cell that is no amount rules the column out, and its
    // later cells are not read.
    bool Other = false;
    std::vector<std::string> Firsts;
  };
  constexpr size_t ShownAmounts = 3;
  std::map<std::uint32_t, TCount> counts;
  const bool header = StartsWithHeader(Sheet);
  for (size_t i = header ? 1 : 0; i < Sheet.Rows.size(); ++i) {
    for (const TWorkbookCell& cell : Sheet.Rows[i].Cells) {
      TCount& count = counts[cell.Column];
      if (count.Other) continue;
      const TCellReading reading = ReadAmountCell(CellText(cell), Settings);
      switch (reading.Status) {
        case TCellStatus::Amount:
          ++count.Amounts;
          if (count.Firsts.size() < ShownAmounts) count.Firsts.push_back(reading.Amount.Exact);
          break;
        // A cell whose text reads as empty neither counts as an amount nor rules the column out.
        case TCellStatus::Empty:
          break;
        default:
          count.Other = true;
          break;
      }
    }
  }
  std::vector<TColumnChoice> columns;
  // The map is ordered by column, so the choices run from left to right.
  for (const auto& [column, count] : counts) {
    if (count.Other || count.Amounts == 0) continue;
    TColumnChoice choice{ColumnLetters(column), {}, count.Firsts};
    if (header)
      if (const TWorkbookCell* cell = CellAt(Sheet.Rows.front(), column))
        choice.Header = CellText(*cell);
    columns.push_back(std::move(choice));
  }
  return columns;
}

struct TSheetOutcome {
  std::optional<TAmountReading> Whole;  // nullopt: spread too wide
  std::vector<TColumnChoice> Columns;   // only when Whole does not read
  bool Named = false;                   // a header names the amount columns
  // A reading with even one error does not count, nor does one without faults that found no
  // amount.
  bool Reads() const { return Whole && Whole->Errors.empty() && !Whole->Amounts.empty(); }
  // A table under a header naming its amounts has them, faults and all: its
  // faults are then shown rather than the sheet passed over.
  bool HasAmounts() const {
    return Reads() || !Columns.empty() || (Named && Whole && !Whole->Errors.empty());
  }
};

// Whether the header row names the amount columns, leaving nothing to choose.
bool HeaderDecides(const TWorkbookSheet& Sheet) {
  if (!StartsWithHeader(Sheet)) return false;
  std::vector<std::u16string> cells;
  for (const TWorkbookCell& cell : Sheet.Rows.front().Cells) cells.push_back(CellText(cell));
  return NamesAmountColumns(cells);
}

TSheetOutcome Outcome(const TWorkbookSheet& Sheet, const TFormatSettings& Settings) {
  TSheetOutcome outcome;
  // The whole sheet is tried first. Single columns are examined only when that fails and no header
  // names the amounts. Under such a header Columns stays empty, which later makes the whole
  // reading, faults included, the answer.
  outcome.Whole = ReadWhole(Sheet, Settings);
  outcome.Named = HeaderDecides(Sheet);
  if (!outcome.Reads() && !outcome.Named) outcome.Columns = AmountColumns(Sheet, Settings);
  return outcome;
}

std::u16string Quoted(std::u16string_view Text) {
  return u"« " + std::u16string(Text) + u" »";
}

std::u16string UpperLetters(std::u16string Letters) {
  for (char16_t& c : Letters)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return Letters;
}

}  // namespace

// Works out the outcome of each sheet, settles on one sheet, then on the whole of it or one
// column. A pick comes before what the outcomes suggest. The result carries a reading, choices to
// make, or a refusal; it stays empty when no sheet has a filled row.
TWorkbookAmounts ReadWorkbookAmounts(const TWorkbook& Book, const TWorkbookPick& Pick,
                                     const TFormatSettings& Settings) {
  TWorkbookAmounts result;
  std::vector<TSheetOutcome> outcomes;
  outcomes.reserve(Book.Sheets.size());
  for (const TWorkbookSheet& sheet : Book.Sheets) outcomes.push_back(Outcome(sheet, Settings));
  const auto allChoices = [&] {
    std::vector<TSheetChoice> choices;
    for (size_t i = 0; i < Book.Sheets.size(); ++i)
      if (outcomes[i].HasAmounts())
        choices.push_back({Book.Sheets[i].Name, outcomes[i].Reads() ? std::vector<TColumnChoice>{}
                                                                    : outcomes[i].Columns});
    return choices;
  };

  size_t chosen = Book.Sheets.size();
  if (!Pick.Sheet.empty()) {
    // Names are compared exactly, and the first sheet of that name wins. The sheet count stands
    // for "none found" in chosen.
    for (size_t i = 0; i < Book.Sheets.size() && chosen == Book.Sheets.size(); ++i)
      if (Book.Sheets[i].Name == Pick.Sheet) chosen = i;
    if (chosen == Book.Sheets.size()) {
      result.Refusal = u"Le classeur n'a pas de feuille " + Quoted(Pick.Sheet) + u".";
      result.Choices = allChoices();
      return result;
    }
  } else {
    std::vector<size_t> withAmounts;
    for (size_t i = 0; i < outcomes.size(); ++i)
      if (outcomes[i].HasAmounts()) withAmounts.push_back(i);
    if (withAmounts.size() > 1) {
      result.Choices = allChoices();
      return result;
    }
    if (withAmounts.size() == 1) {
      chosen = withAmounts.front();
    } else {
      // No amounts anywhere: the first filled sheet's faults, if any.
      for (size_t i = 0; i < Book.Sheets.size() && chosen == Book.Sheets.size(); ++i)
        if (!Book.Sheets[i].Rows.empty()) chosen = i;
      if (chosen == Book.Sheets.size()) return result;
    }
  }

  const TWorkbookSheet& sheet = Book.Sheets[chosen];
  const TSheetOutcome& outcome = outcomes[chosen];
  result.Sheet = sheet.Name;
  // A picked column is handled before the too-wide check below, so a sheet spread too wide can
  // still be read one column at a time.
  if (!Pick.Column.empty()) {
    const std::int64_t column = ColumnOfLetters(Pick.Column);
    // ColumnOfLetters accepts any three letters, so the sheet's width is checked here: "XFD" is
    // 16383 and passes, "XFE" is 16384 and is refused.
    if (column < 0 || column >= 16384) {
      result.Refusal = Quoted(Pick.Column) + u" n'est pas un nom de colonne (A, B, …, AA, …).";
      result.Choices = {{sheet.Name, outcome.Columns}};
      return result;
    }
    result.Column = UpperLetters(Pick.Column);
    result.Reading = ReadColumn(sheet, static_cast<std::uint32_t>(column), Settings);
    return result;
  }
  if (!outcome.Whole) {
    result.Refusal = u"La feuille " + Quoted(sheet.Name) + u" est trop étendue pour être lue.";
    return result;
  }
  // With no column to offer, the whole reading is returned even though it has faults or no
  // amounts, so that the caller can show them.
  if (outcome.Reads() || outcome.Columns.empty()) {
    result.Reading = *outcome.Whole;
    return result;
  }
  if (outcome.Columns.size() == 1) {
    result.Column = outcome.Columns.front().Letters;
    result.Reading =
        ReadColumn(sheet, static_cast<std::uint32_t>(ColumnOfLetters(result.Column)), Settings);
    return result;
  }
  result.Choices = {{sheet.Name, outcome.Columns}};
  return result;
}

std::u16string ChoicesText(const std::vector<TSheetChoice>& Choices) {
  std::u16string text;
  // The column wording needs exactly one sheet with columns listed. With several sheets only their
  // names are given, even when some have columns of their own, since the sheet has to be picked
  // first.
  if (Choices.size() == 1 && !Choices.front().Columns.empty()) {
    text = u"La feuille " + Quoted(Choices.front().Sheet) + u" a plusieurs colonnes de montants : ";
    bool first = true;
    for (const TColumnChoice& column : Choices.front().Columns) {
      if (!first) text += u", ";
      first = false;
      text += column.Letters;
      if (!column.Header.empty()) text += u" (" + Quoted(column.Header) + u")";
    }
    return text + u". Choisissez-en une avec --colonne C.";
  }
  text = u"Plusieurs feuilles ont des montants : ";
  bool first = true;
  for (const TSheetChoice& choice : Choices) {
    if (!first) text += u", ";
    first = false;
    text += Quoted(choice.Sheet);
  }
  return text + u". Choisissez-en une avec --feuille NOM.";
}

}  // namespace tallivo
