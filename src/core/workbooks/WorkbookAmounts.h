// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A workbook's amounts, read as the CSV of one of its sheets would be
// (AmountReader.h): its cells' texts (CellText) go through the same line
// rules and the same cell reader, and the warnings name the faulty cells
// ("Feuil1!C12 : « abc » n'est pas un montant.", and "Feuil1, ligne 12 : …"
// for a fault of the whole line). A numeric cell reads as the number it
// shows at 15 significant digits, never as the binary value's artefacts.
//
// Which sheet and which column are read:
// - a sheet "has amounts" when it reads as its CSV would without a fault and
//   gives amounts; when its header names "Montant", "Débit" or "Crédit" (its
//   faults are then shown, not the sheet passed over); or when, without such
//   a header, it has amount columns to choose from: columns whose every
//   filled cell below the header (the first filled row when no cell of it
//   holds a digit) reads as an amount, one at least;
// - one sheet with amounts is read; with several and none picked, the caller
//   must choose among them;
// - a sheet that reads as it stands is read so; one that does not, with one
//   amount column, is read by that column; with several, the caller must
//   choose. A picked column is read alone, under its header row.

#include <string>
#include <vector>

#include "amounts/AmountReader.h"
#include "amounts/FormatSettings.h"
#include "workbooks/Workbook.h"

namespace tallivo {

struct TColumnChoice {
  std::u16string Letters;  // "C"
  std::u16string Header;   // the header row's cell of the column; "" without one
  // The column's first amounts, 3 at most, as exact decimals ("100", "50.5"),
  // so that a column without a header can be told from the others.
  std::vector<std::string> Firsts;
  friend bool operator==(const TColumnChoice&, const TColumnChoice&) = default;
};

struct TSheetChoice {
  std::u16string Sheet;
  // The amount columns to choose from; empty when the sheet reads as it stands.
  std::vector<TColumnChoice> Columns;
  friend bool operator==(const TSheetChoice&, const TSheetChoice&) = default;
};

// The caller's choice; an empty field is no choice.
struct TWorkbookPick {
  std::u16string Sheet;
  std::u16string Column;  // letters, "C" or "c"
};

struct TWorkbookAmounts {
  // The amounts and the faults, as AmountReader.h gives them; Lines are the
  // sheet's 1-based row numbers. Empty while a choice is needed.
  TAmountReading Reading;
  std::u16string Sheet;   // the sheet read ("" when none)
  std::u16string Column;  // the column read alone ("" for the line rules)
  // Not empty when the caller must choose: every sheet with amounts (a single
  // one when only its column is in question), each with its columns.
  std::vector<TSheetChoice> Choices;
  // Why a pick cannot be followed (no such sheet, no such column), French;
  // the choices are filled beside it.
  std::u16string Refusal;
};

// Never throws but bad_alloc. A sheet whose rows, blank cells in between
// counted, would make more than 16 million cells is refused (Refusal).
TWorkbookAmounts ReadWorkbookAmounts(const TWorkbook& Book, const TWorkbookPick& Pick,
                                     const TFormatSettings& Settings);

// The choices as a French text for a refusal: the sheets, or the columns of
// the one sheet, and the options that pick them ("--feuille NOM",
// "--colonne C").
std::u16string ChoicesText(const std::vector<TSheetChoice>& Choices);

}  // namespace tallivo
