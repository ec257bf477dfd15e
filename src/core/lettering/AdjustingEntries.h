// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Adjusting entries (écarts de règlement) for near groups that were lettered:
// the small difference between what was owed and what was paid, booked so
// that the group balances once the entry is imported.
//
// One balanced entry of two lines per group, dated Options.Date, in
// Options.Journal:
// - a line on the group's account (CompteNum, CompteLib, CompAuxNum and
//   CompAuxLib copied from one of the group's lines) for the opposite of the
//   gap, lettered with the group's code (EcritureLet, DateLet = Date), so that
//   the group's lines and this line sum to zero;
// - a line for the gap itself on ChargeAccount (658000) when it is a debit:
//   the company lost it (a customer paid less, a supplier was paid more); on
//   ProductAccount (758000) when it is a credit: the company gained it.
// Both lines are labelled "Écart de règlement <code>" and carry PieceRef
// "ECART-<code>". Entries are numbered in the journal (EcritureNum) after the
// journal's highest number in the source, keeping its prefix and width
// ("OD000041" gives "OD000042"), from "1" when the journal has none.
//
// The file written is a FEC of the source's form: its header line as it
// stands (other columns left empty), its separator, its encoding and BOM,
// its line end, its decimal separator, Debit/Credit or Montant/Sens. The
// caller writes it to a file of its own, never over the source or the
// lettered copy (IsSameFile, SameFile.h).

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "ledger/FecFile.h"

namespace tallivo {

struct TAdjustingOptions {
  std::string Journal = "OD";
  std::string JournalLib = "Opérations diverses";  // UTF-8
  std::string ChargeAccount = "658000";
  std::string ChargeLabel = "Charges diverses de gestion courante";  // UTF-8
  std::string ProductAccount = "758000";
  std::string ProductLabel = "Produits divers de gestion courante";  // UTF-8
  std::string Date;  // AAAAMMJJ: EcritureDate, PieceDate, DateLet, ValidDate (today)
};

// A near group as lettered: any one of its lines, its code, its gap.
struct TAdjustedGroup {
  std::size_t Line = 0;  // 1-based file line of one of the group's lines
  std::string Code;      // its lettering code ("AAB")
  std::string Gap;       // the sum of its lines (Debit − Credit), canonical, not zero
};

struct TAdjustingLine {
  // The account's fields as the source's bytes (its encoding, quoting
  // undone; written quoted again where they need it); for the
  // charge or product line, the account and its label (UTF-8 in the options)
  // in the source's encoding, no auxiliary account.
  std::string CompteNum, CompteLib, CompAuxNum, CompAuxLib;
  std::string Debit = "0", Credit = "0";  // canonical, not negative, one of them zero
  std::string EcritureLet;                // the code on the account's line, "" on the other
};

struct TAdjustingEntry {
  std::string EcritureNum;
  std::string Code;
  std::array<TAdjustingLine, 2> Lines;  // the group's account, then 658000 or 758000
};

// The entries for Groups, in their order. Throws std::invalid_argument
// (French what()) when a line is not an entry of File, a code is not a
// lettering code, a gap is not a canonical non-zero decimal, Date is not a
// valid AAAAMMJJ, or a journal or account option is empty or holds the
// separator, a line end, or a non-ASCII character. Never changes File.
std::vector<TAdjustingEntry> AdjustingEntries(const TFecFile& File,
                                              const std::vector<TAdjustedGroup>& Groups,
                                              const TAdjustingOptions& Options);

// The FEC bytes of Entries, as described above; TFecFile::Parse reads them
// back. Same throws as AdjustingEntries for the options.
std::string WriteAdjustingFec(const TFecFile& File, const std::vector<TAdjustingEntry>& Entries,
                              const TAdjustingOptions& Options);

}  // namespace tallivo
