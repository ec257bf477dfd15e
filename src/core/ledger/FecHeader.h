// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The FEC reader's header (internal to the ledger room): the column names,
// matched whatever their case, accents and the variants exports write, the
// separator that splits the first line into the most of them, and the
// columns a file must have.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "amounts/TextDecoding.h"
#include "ledger/FecFile.h"
#include "ledger/FecRecords.h"

namespace tallivo::fec {

// Known names a first line needs to be taken for a FEC header. Half of the 18
// and more: no column of amounts has such a header by chance, while a FEC
// that lost a few columns is still recognised and refused with the reason.
inline constexpr std::size_t KnownNamesForHeader = 10;

// The field a header name stands for, std::nullopt for a name of no field.
std::optional<TFecField> FieldNamed(std::u16string_view Name);

// The first line split by the separator that gives the most known names.
struct THeader {
  char Separator;
  std::vector<TSpan> Names;
  std::size_t Next;  // where the first data record starts
  std::size_t LineEnds;
};

// The header of Bytes (after a BOM), std::nullopt when no separator gives
// KnownNamesForHeader known names. Encoding, when given, receives the
// encoding the names were decoded in. Never throws but bad_alloc.
std::optional<THeader> SplitHeader(std::string_view Bytes, TTextEncoding* Encoding);

// Every column of Header found (Columns[field] its 0-based column, -1 when
// missing), names decoded in NamesEncoding, and the form of the amounts.
// Throws EFecError (line 1) for a column named twice or a required one
// missing: the 18 standard fields, with Debit and Credit or Montant and Sens.
TFecAmountForm ReadColumns(std::string_view Bytes, const THeader& Header,
                           TTextEncoding NamesEncoding, std::array<int, FecFieldCount>& Columns);

}  // namespace tallivo::fec
