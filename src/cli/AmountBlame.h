// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A refused amount of a FEC named as the file writes it: its line, its field
// and its value as written there, not the canonical form the engine holds.

#include <cstddef>
#include <string>

namespace tallivo {
class TFecFile;
}

namespace tallivo::cli {

// Message, about the amount of File's line Line, with "Le montant « 12.00 »"
// made "le montant Debit « 12,00 »" (the line's non-zero Debit or Credit, or
// its Montant), after "ligne Line : ". A message that quotes no amount gets
// the field after the line: "ligne 2, Debit « 12,00 » : les montants …".
std::string BlamedAmount(const TFecFile& File, std::size_t Line, const std::string& Message);

}  // namespace tallivo::cli
