/*
 * Turns pasted text, plain text or file bytes into a list of amounts, or into French messages that
 * each name a faulty line. Records come one by one from TCsvReader. A leading record without
 * digits is taken as a header and settles in TColumns where the amounts stand; otherwise the
 * position of the cells decides. Each further record gives one amount, from a single cell or from
 * a debit and credit pair. One fault anywhere empties the amounts, so a caller gets the whole list
 * or the errors. When the separator is unknown, the whole text is read again for each candidate.
 */
#include "AmountReader.h"

#include <charconv>
#include <optional>

#include "CsvReader.h"
#include "TextDecoding.h"

namespace tallivo {

namespace {

// Where the amount of a line is.
struct TColumns {
  // ByPosition stays in force when there is no header, or a short one that names no known column.
  // The indexes below count only for the layout that uses them.
  enum TLayout { ByPosition, ByAmount, ByDebitCredit } Layout = ByPosition;
  size_t Amount = 0;
  size_t Debit = 0;
  size_t Credit = 0;
};

std::u16string LinePrefix(size_t Line) {
  // Room for the 20 digits of a 64-bit count. to_chars writes no terminating NUL, so the loop
  // below stops at End.
  char Digits[24];
  const auto End = std::to_chars(std::begin(Digits), std::end(Digits), Line).ptr;
  std::u16string Out = u"Ligne ";
  for (const char* P = Digits; P != End; ++P) Out.push_back(static_cast<char16_t>(*P));
  Out += u" : ";
  return Out;
}

// Goes through IsBlankCell so that the blanks skipped here are the same ones that the reading of
// amounts trims.
bool IsBlank(char16_t C) {
  return IsBlankCell(std::u16string_view(&C, 1));
}

// A cell as a message quotes it: without its blanks around, cut when long.
std::u16string Quoted(std::u16string_view Cell) {
  constexpr size_t Longest = 40;
  while (!Cell.empty() && IsBlank(Cell.front())) Cell.remove_prefix(1);
  while (!Cell.empty() && IsBlank(Cell.back())) Cell.remove_suffix(1);
  std::u16string Out = u"« ";
  if (Cell.size() > Longest) {
    // Not between the two halves of a surrogate pair.
    const bool SplitsPair = Cell[Longest - 1] >= 0xD800 && Cell[Longest - 1] <= 0xDBFF;
    // When the 40th unit is a high surrogate it is dropped as well, which leaves 39 units before
    // the ellipsis.
    Out.append(Cell.substr(0, SplitsPair ? Longest - 1 : Longest));
    Out += u"…";
  } else {
    Out.append(Cell);
  }
  Out += u" »";
  return Out;
}

// Meant for NotAnAmount and TooLarge only; both callers deal with an empty cell themselves,
// through NoAmount.
std::u16string CellFault(const TCellReading& Reading, std::u16string_view Cell) {
  if (Reading.Status == TCellStatus::TooLarge)
    return Quoted(Cell) + u" est trop grand pour un montant.";
  return Quoted(Cell) + u" n'est pas un montant.";
}

constexpr std::u16string_view NoAmount = u"pas de montant.";

// A header name to compare: its first word, lower case, without accents;
// Whole tells whether the word is all the cell holds.
std::string FirstWord(std::u16string_view Cell, bool& Whole) {
  std::string Word;
  size_t I = 0;
  while (I < Cell.size() && IsBlank(Cell[I])) ++I;
  for (; I < Cell.size(); ++I) {
    const char16_t C = Cell[I];
    // Skipped rather than ending the word, so "e" followed by U+0301 compares like the single
    // character "é".
    if (C >= 0x0300 && C <= 0x036F) continue;  // a combining accent
    char Letter = '\0';
    if (C >= u'a' && C <= u'z') {
      Letter = static_cast<char>(C);
    } else if (C >= u'A' && C <= u'Z') {
      Letter = static_cast<char>(C - u'A' + u'a');
    } else if (C >= 0xC0 && C <= 0xFF) {
      // Latin-1 letters with an accent, upper case then lower case.
      constexpr char Bases[] =
          "aaaaaa"
          "\0"
          "ceeeeiiii"
          "dnooooo"
          "\0"
          "ouuuuy"
          "\0\0";
      // Upper and lower case lie 0x20 apart and share an entry: "É" (0xC9) and "é" (0xE9) both
      // give index 9, an "e". A NUL entry ends the word like any other non-letter.
      Letter = Bases[(C - 0xC0) % 0x20];
    }
    if (Letter == '\0') break;
    Word.push_back(Letter);
  }
  while (I < Cell.size() && IsBlank(Cell[I])) ++I;
  // "Montant (EUR)" gives "montant" with Whole false; "Montant" followed by blanks still counts as
  // whole.
  Whole = I == Cell.size();
  return Word;
}

// Accepts the plural too: "debits" matches "debit".
bool IsName(const std::string& Word, std::string_view Name) {
  return Word == Name ||
         (Word.size() == Name.size() + 1 && Word.starts_with(Name) && Word.back() == 's');
}

// The one column named Name; nullopt with Fault set when several are.
std::optional<size_t> FindColumn(const std::vector<std::u16string>& Cells, std::string_view Name,
                                 std::u16string_view Shown, std::u16string& Fault) {
  std::vector<size_t> Found, FoundWhole;
  for (size_t I = 0; I < Cells.size(); ++I) {
    bool Whole = false;
    if (!IsName(FirstWord(Cells[I], Whole), Name)) continue;
    Found.push_back(I);
    if (Whole) FoundWhole.push_back(I);
  }
  if (Found.size() == 1) return Found.front();
  // Among several matches, a sole exact one wins: with "Montant" and "Montant HT", the first is
  // taken.
  if (FoundWhole.size() == 1) return FoundWhole.front();
  // ReadHeader passes the same Fault to three searches and the first message is kept. A nullopt
  // alone may just mean that no column has the name, so Fault must be tested too.
  if (!Found.empty() && Fault.empty())
    Fault = u"plusieurs colonnes « " + std::u16string(Shown) + u" ».";
  return std::nullopt;
}

// Cells up to the last one that is not blank.
size_t CountedCells(const std::vector<std::u16string>& Cells) {
  // Only trailing blanks are dropped. A blank cell before an amount still counts, which keeps a
  // lone credit in second position.
  size_t Count = Cells.size();
  while (Count > 0 && IsBlankCell(Cells[Count - 1])) --Count;
  return Count;
}

// The columns a header names; an empty result when it is sound.
std::u16string ReadHeader(const std::vector<std::u16string>& Cells, TColumns& Columns) {
  std::u16string Fault;
  const std::optional<size_t> Amount = FindColumn(Cells, "montant", u"Montant", Fault);
  const std::optional<size_t> Debit = FindColumn(Cells, "debit", u"Débit", Fault);
  const std::optional<size_t> Credit = FindColumn(Cells, "credit", u"Crédit", Fault);
  if (!Fault.empty()) return Fault;
  if (Amount && (Debit || Credit))
    return u"colonnes « Montant » et « Débit » / « Crédit » à la fois.";
  if (Amount) {
    Columns = {TColumns::ByAmount, *Amount, 0, 0};
  } else if (Debit && Credit) {
    Columns = {TColumns::ByDebitCredit, 0, *Debit, *Credit};
  } else if (Debit) {
    return u"colonne « Débit » sans colonne « Crédit ».";
  } else if (Credit) {
    return u"colonne « Crédit » sans colonne « Débit ».";
  } else if (CountedCells(Cells) > 2) {
    return u"aucune colonne « Montant », ni « Débit » et « Crédit ».";
  }
  // Also reached with Columns untouched, when one or two cells name no known column; the lines
  // below are then read by position.
  return {};
}

// A record shorter than the header gives an empty view, so a missing cell reads as a blank one.
std::u16string_view CellAt(const std::vector<std::u16string>& Cells, size_t Index) {
  return Index < Cells.size() ? std::u16string_view(Cells[Index]) : std::u16string_view();
}

// One amount cell; Fault set when it holds no amount.
bool ReadSingle(std::u16string_view Cell, const TFormatSettings& Settings, TCellAmount& Amount,
                std::u16string& Fault) {
  TCellReading Reading = ReadAmountCell(Cell, Settings);
  if (Reading.Status == TCellStatus::Amount) {
    Amount = std::move(Reading.Amount);
    return true;
  }
  Fault =
      Reading.Status == TCellStatus::Empty ? std::u16string(NoAmount) : CellFault(Reading, Cell);
  return false;
}

bool ReadPair(std::u16string_view DebitCell, std::u16string_view CreditCell,
              const TFormatSettings& Settings, TCellAmount& Amount, std::u16string& Fault) {
  TCellReading Debit = ReadAmountCell(DebitCell, Settings);
  TCellReading Credit = ReadAmountCell(CreditCell, Settings);
  // A malformed cell is a fault even when the other side holds a good amount; the debit is
  // reported first.
  for (const auto& [Reading, Cell] : {std::pair{&Debit, DebitCell}, {&Credit, CreditCell}}) {
    if (Reading->Status == TCellStatus::NotAnAmount || Reading->Status == TCellStatus::TooLarge) {
      Fault = CellFault(*Reading, Cell);
      return false;
    }
  }
  const bool HasDebit = Debit.Status == TCellStatus::Amount;
  const bool HasCredit = Credit.Status == TCellStatus::Amount;
  if (!HasDebit && !HasCredit) {
    Fault = NoAmount;
    return false;
  }
  // A zero beside an amount is accepted, so "12,00" with "0,00" reads as 12.
  if (HasDebit && HasCredit && !IsZeroAmount(Debit.Amount) && !IsZeroAmount(Credit.Amount)) {
    Fault = u"débit " + Quoted(DebitCell) + u" et crédit " + Quoted(CreditCell) +
            u" tous deux non nuls.";
    return false;
  }
  // With two zeros the debit is taken. A blank or zero debit with a credit of "12,50" gives
  // -12,50, and a credit of "-5" gives 5.
  if (HasDebit && (!HasCredit || IsZeroAmount(Credit.Amount))) {
    Amount = std::move(Debit.Amount);
  } else {
    Amount = NegatedAmount(Credit.Amount);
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
  // ReadAmountLines skips blank records beforehand, so the count is at least 1 here and the
  // default means three or more.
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

// Tells data from a header: a single ASCII digit in any cell makes the first record data.
bool HasDigit(const std::vector<std::u16string>& Cells) {
  for (const std::u16string& Cell : Cells) {
    for (const char16_t C : Cell) {
      if (C >= u'0' && C <= u'9') return true;
    }
  }
  return false;
}

}  // namespace

TAmountReading ReadAmountLines(std::u16string_view Text, char16_t Separator,
                               const TFormatSettings& Settings) {
  TAmountReading Reading;
  Reading.Separator = Separator;
  // Left in place, the byte order mark would stand before the first header name and keep it from
  // matching.
  if (Text.starts_with(u'\uFEFF')) Text.remove_prefix(1);
  const auto AddFault = [&](size_t Line, std::u16string_view Fault) {
    Reading.Errors.push_back({Line, LinePrefix(Line) + std::u16string(Fault)});
  };

  TCsvReader Reader(Text, Separator);
  TCsvRecord Record;
  TColumns Columns;
  bool First = true;
  std::u16string Fault;
  TCellAmount Amount;
  while (Reader.Next(Record)) {
    // Tested before First, so a record with an unclosed quote is never used as the header.
    if (Record.UnclosedQuote) {
      AddFault(Record.Line, u"guillemet non fermé.");
      continue;
    }
    if (CountedCells(Record.Cells) == 0) continue;
    if (First) {
      First = false;
      if (!HasDigit(Record.Cells)) {
        Fault = ReadHeader(Record.Cells, Columns);
        // Without their columns the lines below cannot be read.
        if (!Fault.empty()) {
          AddFault(Record.Line, Fault);
          break;
        }
        continue;
      }
    }
    if (!ReadLine(Record.Cells, Columns, Settings, Amount, Fault)) {
      AddFault(Record.Line, Fault);
    } else if (Reading.Errors.empty()) {
      // Later lines are still read after a fault, for their messages only. Moving from Amount is
      // fine because each successful ReadLine assigns it anew.
      Reading.Amounts.push_back(std::move(Amount));
    }
  }
  // Drops the amounts gathered before the first fault.
  if (!Reading.Errors.empty()) Reading.Amounts.clear();
  return Reading;
}

TAmountReading ReadPastedAmounts(std::u16string_view Text, const TFormatSettings& Settings) {
  return ReadAmountLines(Text, u'\t', Settings);
}

TAmountReading ReadAmountText(std::u16string_view Text, const TFormatSettings& Settings) {
  std::optional<TAmountReading> Best;
  // The order matters, since the first reading without errors wins. The comma comes last because
  // it is also a decimal separator: split at the comma, "0,50" would pass as debit 0 and credit
  // 50, that is -50.
  for (const char16_t Separator : {u'\t', u';', u'\0', u','}) {
    if (Separator != u'\0' && Text.find(Separator) == std::u16string_view::npos) continue;
    TAmountReading Reading = ReadAmountLines(Text, Separator, Settings);
    if (Reading.Errors.empty()) return Reading;
    // On a tie the earlier separator stays.
    if (!Best || Reading.Errors.size() < Best->Errors.size()) Best = std::move(Reading);
  }
  // Best is set by now, as the NUL candidate is tried whatever the text holds.
  return std::move(*Best);
}

TAmountReading ReadAmountFile(std::string_view Bytes, const TFormatSettings& Settings) {
  return ReadAmountText(DecodeTextFile(Bytes).Text, Settings);
}

// Joins at most Shown messages, without a final newline; three errors with Shown at 2 give two
// messages and a line with the ellipsis.
std::u16string FaultyLinesMessage(const std::vector<TLineError>& Errors, size_t Shown) {
  std::u16string Out;
  for (size_t I = 0; I < Errors.size() && I < Shown; ++I) {
    if (I > 0) Out.push_back(u'\n');
    Out += Errors[I].Message;
  }
  if (Errors.size() > Shown) Out += u"\n…";
  return Out;
}

}  // namespace tallivo
