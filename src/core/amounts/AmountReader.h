// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Many amounts at once, from text pasted out of a spreadsheet or from an
// exported file: one amount per line, a Débit / Crédit pair of cells, or
// named columns under a header line. Reading is all or nothing.
//
// Line rules, the same for every source:
// - each cell is read by ReadAmountCell (AmountCell.h);
// - a line whose cells are all blank is skipped;
// - the first line that is not skipped is a header when no cell of it holds
//   an ASCII digit. Its columns are found by their first word, case and
//   accents ignored, a final "s" allowed: "Montant", or "Débit" and
//   "Crédit"; when a name is on several columns, the one whose whole cell is
//   the name wins. Other columns are ignored. A header naming none of them,
//   of one or two cells, is skipped and the lines read as without one.
// - under a "Montant" header the amount is that column's cell; under
//   "Débit" / "Crédit", and without a header in a line of two cells, the
//   amount is the debit, or the credit turned negative: one side empty or
//   zero (the other side then gives the amount; both zero give the debit's
//   zero), never both sides non-zero;
// - without a header a line holds one or two cells; blank cells at its end
//   do not count.
// Any fault names its line by the 1-based number of the line it starts on,
// counting every line of the text (the header and the skipped lines too):
//   "Ligne 3 : « abc » n'est pas un montant."
//   "Ligne 3 : « 1e99999 » est trop grand pour un montant."
//   "Ligne 3 : « 1,111… » a trop de décimales pour un montant."
//   "Ligne 3 : débit « 12,50 » et crédit « 3 » tous deux non nuls."
//   "Ligne 3 : plus de deux cellules, sans en-tête « Montant » ou « Débit » et « Crédit »."
//   "Ligne 3 : pas de montant."                (the amount cells are blank)
//   "Ligne 3 : guillemet non fermé."
//   "Ligne 1 : plusieurs colonnes « Montant »."   (also « Débit », « Crédit »)
//   "Ligne 1 : colonnes « Montant » et « Débit » / « Crédit » à la fois."
//   "Ligne 1 : colonne « Débit » sans colonne « Crédit »."   (or the reverse)
//   "Ligne 1 : aucune colonne « Montant », ni « Débit » et « Crédit »."
// The cell is quoted without its surrounding blanks, cut to 40 UTF-16 units
// followed by "…" when longer. One message per faulty line, the first fault
// of the line.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "amounts/AmountCell.h"
#include "amounts/FormatSettings.h"

namespace tallivo {

struct TLineError {
  size_t Line;             // 1-based
  std::u16string Message;  // "Ligne <Line> : ..."
};

struct TAmountReading {
  // The amounts in line order; empty whenever Errors is not.
  std::vector<TCellAmount> Amounts;
  // The 1-based line of each amount, by position.
  std::vector<size_t> Lines;
  // One per faulty line, in line order; every faulty line is listed.
  std::vector<TLineError> Errors;
  // The cell separator the text was read with (NUL: one cell per line).
  char16_t Separator = u'\t';
};

// Text pasted from a spreadsheet: cells separated by tabs, lines by CR LF,
// LF or CR, cells in double quotes as spreadsheets put them on the
// clipboard. A leading U+FEFF is ignored. Never throws but bad_alloc.
TAmountReading ReadPastedAmounts(std::u16string_view Text, const TFormatSettings& Settings);

// A .txt, .csv or .tsv file's bytes: decoded by DecodeTextFile
// (TextDecoding.h), then read as ReadAmountText does.
TAmountReading ReadAmountFile(std::string_view Bytes, const TFormatSettings& Settings);

// Decoded text whose separator is not known. The candidates are tried in
// the order tab, ";", none (one cell per line), ",", the characters that do
// not occur in the text left out; the first under which the text reads
// without a fault is taken. When none does, the one with the fewest faulty
// lines (the first of them on a tie) gives the errors. "None" comes before
// the comma because a column of decimal commas ("0,5") also reads as
// debit/credit pairs under the comma, with other values. Cells in quotes
// follow RFC 4180 (CsvReader.h), so a comma CSV writes "1 234,56" in quotes.
// Never throws but bad_alloc.
TAmountReading ReadAmountText(std::u16string_view Text, const TFormatSettings& Settings);

// Decoded text with a known separator (NUL: one cell per line).
TAmountReading ReadAmountLines(std::u16string_view Text, char16_t Separator,
                               const TFormatSettings& Settings);

// The warning listing faulty lines: the first Shown messages, one per line,
// then a line "…" when there are more. Never throws but bad_alloc.
std::u16string FaultyLinesMessage(const std::vector<TLineError>& Errors, size_t Shown = 10);

}  // namespace tallivo
