// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A FEC's dates (AAAAMMJJ, as EcritureDate holds them) written for a
// spreadsheet and for a person.

#include <string>
#include <string_view>

namespace tallivo {

// "20240131" as "2024-01-31", the form spreadsheets read as a date in every
// language. Any text that is not eight digits is given back as it is (an
// empty one empty). Never throws but bad_alloc.
std::string FecDateIso(std::string_view FecDate);

// "20240131" as "31/01/2024"; any other text as it is. Never throws but
// bad_alloc.
std::string FecDateFrench(std::string_view FecDate);

}  // namespace tallivo
