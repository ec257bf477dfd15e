// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text cells bound for a spreadsheet: the CSV files and tab-separated copies
// Tallivo writes. Labels and references come from the user's files, and a
// spreadsheet runs a cell that begins like a formula.

#include <string>
#include <string_view>

namespace tallivo {

// Text as one text cell: a leading apostrophe when it begins with "=", "+",
// "-", "@", a tab or a carriage return, which spreadsheets take as the start
// of a formula (or skip to reach one); spreadsheets read the apostrophe as
// "text". Any other text as it is. Amounts are numbers, not text cells: they
// are never passed here. Never throws but bad_alloc.
std::u16string GuardedTextCell(std::u16string_view Text);

// GuardedTextCell for a cell of a tab-separated row, where no quoting is
// understood: a tab, carriage return or line feed left inside would start a
// new cell or row, so each becomes a space (after the guard has looked at the
// first character). Never throws but bad_alloc.
std::u16string TabSeparatedTextCell(std::u16string_view Text);

}  // namespace tallivo
