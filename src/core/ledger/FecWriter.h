// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lettered copy of a FEC: the source's bytes with the EcritureLet and
// DateLet fields of some lines replaced, and nothing else changed (encoding,
// BOM, separator, quotes, line ends, a missing final line end, other
// columns). DateLet is written in the file's date form (TFecFile::DateForm).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/FecFile.h"

namespace tallivo {

// One line to letter: its 1-based line in the file and its code.
struct TFecLettering {
  std::size_t Line = 0;
  std::string Code;
};

// The copy of File.Bytes() where each lettered line's EcritureLet holds its
// code and its DateLet holds Date (given AAAAMMJJ, written in the file's
// form); the whole field is replaced, blanks included, inside its quotes when
// it has them. Codes and dates are ASCII, which every encoding read writes the
// same. The order of Letterings does not matter; none is an exact copy.
// Throws std::invalid_argument (French what()) when Date is not a valid
// AAAAMMJJ date, a code is not a lettering code (IsLetterCode), a line is not
// an entry of File, is already lettered, or comes twice. Never changes File.
std::string WriteLetteredFec(const TFecFile& File, const std::vector<TFecLettering>& Letterings,
                             std::string_view Date);

}  // namespace tallivo
