// SPDX-License-Identifier: GPL-3.0-or-later
#include "amounts/AmountReader.h"

#include <charconv>
#include <optional>

#include "amounts/CsvReader.h"
#include "amounts/TextDecoding.h"

namespace tallivo {

namespace {

// Where the amount of a line is.
struct TColumns {
  // ByPosition stays in force when no header names a column: the cells are then taken by their
  // place in the line. The three indexes count from 0, and each is read only under the layout that
  // sets it.
  enum TLayout { ByPosition, ByAmount, ByDebitCredit } Layout = ByPosition;
  size_t Amount = 0;
  size_t Debit = 0;
  size_t Credit = 0;
};

// std::to_chars writes no terminating NUL, so the copy stops at the pointer it returns. A 64-bit
// line number has at most 20 digits, which fit the buffer.
std::u16string LinePrefix(size_t Line) {
  char digits[24];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), Line).ptr;
  std::u16string out = u"Ligne ";
  for (const char* p = digits; p != end; ++p) out.push_back(static_cast<char16_t>(*p));
  out += u" : ";
  return out;
}

// Asks IsBlankCell about a one-character view, so the blanks trimmed here are the ones
// ReadAmountCell ignores.
bool IsBlank(char16_t C) {
  return IsBlankCell(std::u16string_view(&C, 1));
}

// A cell as a message quotes it: without its blanks around, cut when long.
std::u16string Quoted(std::u16string_view Cell) {
  constexpr size_t Longest = 40;
  while (!Cell.empty() && IsBlank(Cell.front())) Cell.remove_prefix(1);
  while (!Cell.empty() && IsBlank(Cell.back())) Cell.remove_suffix(1);
  std::u16string out = u"« ";
  if (Cell.size() > Longest) {
    // Not between the two halves of a surrogate pair.
    const bool splitsPair = Cell[Longest - 1] >= 0xD800 && Cell[Longest - 1] <= 0xDBFF;
    // With a high surrogate at index 39, its low half would fall outside the cut, so 39 units are
    // kept instead of 40.
    out.append(Cell.substr(0, splitsPair ? Longest - 1 : Longest));
    out += u"…";
  } else {
    out.append(Cell);
  }
  out += u" »";
  return out;
}

// Expects a reading that is neither Amount nor Empty: whatever is not one of the two statuses
// tested gets the last message. ReadSingle and ReadPair deal with empty cells themselves.
std::u16string CellFault(const TCellReading& Reading, std::u16string_view Cell) {
  if (Reading.Status == TCellStatus::TooLarge)
    return Quoted(Cell) + u" est trop grand pour un montant.";
  if (Reading.Status == TCellStatus::TooManyDecimals)
    return Quoted(Cell) + u" a trop de décimales pour un montant.";
  return Quoted(Cell) + u" n'est pas un montant.";
}

constexpr std::u16string_view NoAmount = u"pas de montant.";

// A header name to compare: its first word, lower case, without accents;
// Whole tells whether the word is all the cell holds.
std::string FirstWord(std::u16string_view Cell, bool& Whole) {
  std::string word;
  size_t i = 0;
  while (i < Cell.size() && IsBlank(Cell[i])) ++i;
  for (; i < Cell.size(); ++i) {
    const char16_t c = Cell[i];
    // Skipping the mark lets "e" followed by U+0301 compare like the single character "é".
    if (c >= 0x0300 && c <= 0x036F) continue;  // a combining accent
    char letter = '\0';
    if (c >= u'a' && c <= u'z') {
      letter = static_cast<char>(c);
    } else if (c >= u'A' && c <= u'Z') {
      letter = static_cast<char>(c - u'A' + u'a');
    } else if (c >= 0xC0 && c <= 0xFF) {
      // Latin-1 letters with an accent, upper case then lower case.
      constexpr char Bases[] =
          "aaaaaa"
          "\0"
          "ceeeeiiii"
          "dnooooo"
          "\0"
          "ouuuuy"
          "\0\0";
      // Both cases are 0x20 apart, so the remainder folds them together: U+00C9 and U+00E9 both
      // give index 9, an "e". Entries that are NUL have no base letter here and end the word.
      letter = Bases[(c - 0xC0) % 0x20];
    }
    // A blank, digit or punctuation mark ends the word: "Montant (EUR)" gives "montant" with Whole
    // false, while "Montant " with a blank after it is still whole.
    if (letter == '\0') break;
    word.push_back(letter);
  }
  while (i < Cell.size() && IsBlank(Cell[i])) ++i;
  Whole = i == Cell.size();
  return word;
}

// Word must already be folded by FirstWord. The length test allows one extra letter, so "montants"
// matches "montant" but "montantss" does not.
bool IsName(const std::string& Word, std::string_view Name) {
  return Word == Name ||
         (Word.size() == Name.size() + 1 && Word.starts_with(Name) && Word.back() == 's');
}

// The one column named Name; nullopt with Fault set when several are.
std::optional<size_t> FindColumn(const std::vector<std::u16string>& Cells, std::string_view Name,
                                 std::u16string_view Shown, std::u16string& Fault) {
  // Two lists are kept so that "Montant" beside "Montant HT" is not ambiguous: both are found, but
  // one alone is a whole-cell match and wins.
  std::vector<size_t> found, foundWhole;
  for (size_t i = 0; i < Cells.size(); ++i) {
    bool whole = false;
    if (!IsName(FirstWord(Cells[i], whole), Name)) continue;
    found.push_back(i);
    if (whole) foundWhole.push_back(i);
  }
  // A single match is taken even when its cell holds more than the name.
  if (found.size() == 1) return found.front();
  if (foundWhole.size() == 1) return foundWhole.front();
  if (!found.empty() && Fault.empty())
    Fault = u"plusieurs colonnes « " + std::u16string(Shown) + u" ».";
  return std::nullopt;
}

// Cells up to the last one that is not blank.
size_t CountedCells(const std::vector<std::u16string>& Cells) {
  // Only the end is trimmed: a blank cell followed by "3" still counts as two, which keeps a lone
  // credit in its second place.
  size_t count = Cells.size();
  while (count > 0 && IsBlankCell(Cells[count - 1])) --count;
  return count;
}

// The columns a header names; an empty result when it is sound.
std::u16string ReadHeader(const std::vector<std::u16string>& Cells, TColumns& Columns) {
  std::u16string fault;
  const std::optional<size_t> amount = FindColumn(Cells, "montant", u"Montant", fault);
  const std::optional<size_t> debit = FindColumn(Cells, "debit", u"Débit", fault);
  const std::optional<size_t> credit = FindColumn(Cells, "credit", u"Crédit", fault);
  // Must come before the tests on the columns: a name found several times also gives nullopt and
  // would otherwise pass for a missing column.
  if (!fault.empty()) return fault;
  if (amount && (debit || credit))
    return u"colonnes « Montant » et « Débit » / « Crédit » à la fois.";
  if (amount) {
    Columns = {TColumns::ByAmount, *amount, 0, 0};
  } else if (debit && credit) {
    Columns = {TColumns::ByDebitCredit, 0, *debit, *credit};
  } else if (debit) {
    return u"colonne « Débit » sans colonne « Crédit ».";
  } else if (credit) {
    return u"colonne « Crédit » sans colonne « Débit ».";
  } else if (CountedCells(Cells) > 2) {
    // One or two unnamed columns can still be read by position, so they fall through with Columns
    // unchanged. With more, position cannot tell which cell is the amount.
    return u"aucune colonne « Montant », ni « Débit » et « Crédit ».";
  }
  return {};
}

// A line shorter than the header gives an empty view, which reads as a blank cell. The view points
// into Cells and must not outlive it.
std::u16string_view CellAt(const std::vector<std::u16string>& Cells, size_t Index) {
  return Index < Cells.size() ? std::u16string_view(Cells[Index]) : std::u16string_view();
}

// One amount cell; Fault set when it holds no amount.
bool ReadSingle(std::u16string_view Cell, const TFormatSettings& Settings, TCellAmount& Amount,
                std::u16string& Fault) {
  TCellReading reading = ReadAmountCell(Cell, Settings);
  if (reading.Status == TCellStatus::Amount) {
    Amount = std::move(reading.Amount);
    return true;
  }
  Fault =
      reading.Status == TCellStatus::Empty ? std::u16string(NoAmount) : CellFault(reading, Cell);
  return false;
}

// Both cells must be an amount or empty before they are weighed against each other. The debit is
// checked first, so its fault is the one reported when both are bad.
bool ReadPair(std::u16string_view DebitCell, std::u16string_view CreditCell,
              const TFormatSettings& Settings, TCellAmount& Amount, std::u16string& Fault) {
  TCellReading debit = ReadAmountCell(DebitCell, Settings);
  TCellReading credit = ReadAmountCell(CreditCell, Settings);
  for (const auto& [reading, cell] : {std::pair{&debit, DebitCell}, {&credit, CreditCell}}) {
    if (reading->Status != TCellStatus::Amount && reading->Status != TCellStatus::Empty) {
      Fault = CellFault(*reading, cell);
      return false;
    }
  }
  const bool hasDebit = debit.Status == TCellStatus::Amount;
  const bool hasCredit = credit.Status == TCellStatus::Amount;
  if (!hasDebit && !hasCredit) {
    Fault = NoAmount;
    return false;
  }
  if (hasDebit && hasCredit && !IsZeroAmount(debit.Amount) && !IsZeroAmount(credit.Amount)) {
    Fault = u"débit " + Quoted(DebitCell) + u" et crédit " + Quoted(CreditCell) +
            u" tous deux non nuls.";
    return false;
  }
  // Debit "12,50" with credit "0" gives 12,50; debit "0" with credit "3" goes to the other branch
  // and gives -3. A credit written "-3" comes out as 3.
  if (hasDebit && (!hasCredit || IsZeroAmount(credit.Amount))) {
    Amount = std::move(debit.Amount);
  } else {
    Amount = NegatedAmount(credit.Amount);
  }
  return true;
}

bool ReadLine(const std::vector<std::u16string>& Cells, const TColumns& Columns,
              const TFormatSettings& Settings, TCellAmount& Amount, std::u16string& Fault) {
  switch (Columns.Layout) {
    case TColumns::ByAmount:
      return ReadSingle(CellAt(Cells, Columns.Amount), Settings, Amount, Fault);
    case TColumns::ByDebitCredit:
      return ReadPair(CellAt(Cells, Columns.Debit), CellAt(Cells, Columns.Credit), Settings, Amount,
                      Fault);
    case TColumns::ByPosition:
      break;
  }
  // ReadAmountLines has already skipped lines without a counted cell, so the default case means
  // three or more.
  switch (CountedCells(Cells)) {
    case 1:
      return ReadSingle(Cells[0], Settings, Amount, Fault);
    case 2:
      return ReadPair(Cells[0], Cells[1], Settings, Amount, Fault);
    default:
      Fault = u"plus de deux cellules, sans en-tête « Montant » ou « Débit » et « Crédit ».";
      return false;
  }
}

// A single digit makes the first line data: "Montant 2024" is read as an amount and reported as a
// fault, not taken as a header.
bool HasDigit(const std::vector<std::u16string>& Cells) {
  for (const std::u16string& cell : Cells) {
    for (const char16_t c : cell) {
      if (c >= u'0' && c <= u'9') return true;
    }
  }
  return false;
}

}  // namespace

TAmountReading ReadAmountLines(std::u16string_view Text, char16_t Separator,
                               const TFormatSettings& Settings) {
  TAmountReading reading;
  reading.Separator = Separator;
  // Left in place, the mark would be part of the first cell, where it is neither a blank nor a
  // letter: a header name or an amount there would not be recognised.
  if (Text.starts_with(u'\uFEFF')) Text.remove_prefix(1);
  const auto addFault = [&](size_t Line, std::u16string_view Fault) {
    reading.Errors.push_back({Line, LinePrefix(Line) + std::u16string(Fault)});
  };

  TCsvReader reader(Text, Separator);
  TCsvRecord record;
  TColumns columns;
  bool first = true;
  std::u16string fault;
  TCellAmount amount;
  while (reader.Next(record)) {
    if (record.UnclosedQuote) {
      addFault(record.Line, u"guillemet non fermé.");
      continue;
    }
    // Skipped before the header test, so blank lines ahead of a header do not use up its turn.
    if (CountedCells(record.Cells) == 0) continue;
    if (first) {
      first = false;
      if (!HasDigit(record.Cells)) {
        fault = ReadHeader(record.Cells, columns);
        // Without their columns the lines below cannot be read.
        if (!fault.empty()) {
          addFault(record.Line, fault);
          break;
        }
        continue;
      }
    }
    if (!ReadLine(record.Cells, columns, Settings, amount, fault)) {
      addFault(record.Line, fault);
    } else if (reading.Errors.empty()) {
      // Once a fault is recorded nothing more is collected, but the loop goes on so that later
      // faulty lines are listed too. Amounts and Lines grow together and keep matching positions.
      reading.Amounts.push_back(std::move(amount));
      reading.Lines.push_back(record.Line);
    }
  }
  // Drops what was collected before the first fault, so a caller cannot take part of a text for
  // the whole.
  if (!reading.Errors.empty()) {
    reading.Amounts.clear();
    reading.Lines.clear();
  }
  return reading;
}

TAmountReading ReadPastedAmounts(std::u16string_view Text, const TFormatSettings& Settings) {
  return ReadAmountLines(Text, u'\t', Settings);
}

TAmountReading ReadAmountText(std::u16string_view Text, const TFormatSettings& Settings) {
  std::optional<TAmountReading> best;
  for (const char16_t separator : {u'\t', u';', u'\0', u','}) {
    // NUL stands for no separator and is tried whatever the text holds, so best has a reading if
    // the loop runs out. Under the comma, "0,5" would be debit 0 and credit 5, that is -5.
    if (separator != u'\0' && Text.find(separator) == std::u16string_view::npos) continue;
    TAmountReading reading = ReadAmountLines(Text, separator, Settings);
    if (reading.Errors.empty()) return reading;
    // The strict comparison keeps the earlier candidate on a tie.
    if (!best || reading.Errors.size() < best->Errors.size()) best = std::move(reading);
  }
  return std::move(*best);
}

TAmountReading ReadAmountFile(std::string_view Bytes, const TFormatSettings& Settings) {
  // The decoded text is a temporary that lasts until the call returns; the reading holds its own
  // strings, so nothing in it points back to that text.
  return ReadAmountText(DecodeTextFile(Bytes).Text, Settings);
}

std::u16string FaultyLinesMessage(const std::vector<TLineError>& Errors, size_t Shown) {
  std::u16string out;
  for (size_t i = 0; i < Errors.size() && i < Shown; ++i) {
    if (i > 0) out.push_back(u'\n');
    out += Errors[i].Message;
  }
  // Twelve errors with Shown at 10 give eleven lines: ten messages, then the ellipsis.
  if (Errors.size() > Shown) out += u"\n…";
  return out;
}

}  // namespace tallivo
