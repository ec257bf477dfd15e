// SPDX-License-Identifier: GPL-3.0-or-later
#include "amounts/SpreadsheetCells.h"

#include <algorithm>

namespace tallivo {

// Builds text cells a spreadsheet will not take for formulas. The tab-separated variant applies
// the guard first and flattens separators second, so a leading tab still earns its apostrophe: a
// tab then "=1" becomes apostrophe, space, "=1".
std::u16string GuardedTextCell(std::u16string_view Text) {
  constexpr std::u16string_view FormulaStarts = u"=+-@\t\r";
  const bool guard = !Text.empty() && FormulaStarts.find(Text.front()) != std::u16string_view::npos;
  std::u16string cell;
  cell.reserve(Text.size() + 1);
  if (guard) cell += u'\'';
  cell += Text;
  return cell;
}

std::u16string TabSeparatedTextCell(std::u16string_view Text) {
  std::u16string cell = GuardedTextCell(Text);
  std::replace_if(
      cell.begin(), cell.end(), [](char16_t C) { return C == u'\t' || C == u'\r' || C == u'\n'; },
      u' ');
  return cell;
}

}  // namespace tallivo
