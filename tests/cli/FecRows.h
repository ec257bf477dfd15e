// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FEC text for the command line's tests: the header of the 18 columns every
// FEC has, and a data line built from its fields by name, so that a test
// writes only the values its case is about.

#include <algorithm>
#include <string>

namespace tallivo::test {

// The 18 column names, tab-separated, without a line end.
inline const std::string FecColumns =
    "JournalCode\tJournalLib\tEcritureNum\tEcritureDate\tCompteNum\tCompteLib\tCompAuxNum\t"
    "CompAuxLib\tPieceRef\tPieceDate\tEcritureLib\tDebit\tCredit\tEcritureLet\tDateLet\t"
    "ValidDate\tMontantdevise\tIdevise";

// The header line: FecColumns and LF.
inline const std::string FecHeader = FecColumns + "\n";

// The fields of one data line, in the header's order; those left out are empty.
struct TFecRow {
  std::string JournalCode{}, JournalLib{}, EcritureNum{}, EcritureDate{}, CompteNum{}, CompteLib{},
      CompAuxNum{}, CompAuxLib{}, PieceRef{}, PieceDate{}, EcritureLib{}, Debit{}, Credit{},
      EcritureLet{}, DateLet{}, ValidDate{}, Montantdevise{}, Idevise{};
};

// Row as a line of tab-separated fields, ended by LF.
inline std::string FecLine(const TFecRow& Row) {
  std::string line;
  for (const std::string* field :
       {&Row.JournalCode, &Row.JournalLib, &Row.EcritureNum, &Row.EcritureDate, &Row.CompteNum,
        &Row.CompteLib, &Row.CompAuxNum, &Row.CompAuxLib, &Row.PieceRef, &Row.PieceDate,
        &Row.EcritureLib, &Row.Debit, &Row.Credit, &Row.EcritureLet, &Row.DateLet, &Row.ValidDate,
        &Row.Montantdevise})
    line += *field + "\t";
  return line + Row.Idevise + "\n";
}

// Text with each LF made CR, as old Mac exports end their lines.
inline std::string CrOnly(std::string Text) {
  std::replace(Text.begin(), Text.end(), '\n', '\r');
  return Text;
}

}  // namespace tallivo::test
