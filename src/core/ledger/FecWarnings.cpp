// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/FecWarnings.h"

#include "amounts/ExactAmountText.h"
#include "amounts/TextEncoding.h"

namespace tallivo {

// Builds the French sentence about entries whose debit and credit differ, and wraps it as a list
// of UTF-8 warnings. FecWarnings passes the file's unbalanced entries to UnbalancedWarning and
// adds its text only when it is not empty, so a balanced file gives an empty list.
std::u16string UnbalancedWarning(const std::vector<TFecUnbalanced>& Unbalanced,
                                 const TFormatSettings& Settings) {
  constexpr std::size_t Named = 10;
  if (Unbalanced.empty()) return {};
  const std::size_t count = Unbalanced.size();
  std::u16string text;
  // Decimal digits are ASCII, so each char widens to the same UTF-16 unit.
  for (const char c : std::to_string(count)) text.push_back(static_cast<char16_t>(c));
  text += count > 1 ? u" écritures ne s'équilibrent pas : " : u" écriture ne s'équilibre pas : ";
  for (std::size_t i = 0; i < count && i < Named; ++i) {
    if (i > 0) text += u", ";
    text += Unbalanced[i].Number.empty() ? u"(sans numéro)" : Unbalanced[i].Number;
    text += u" (écart ";
    text += ExactAmountText(Unbalanced[i].Gap, Settings);
    text += u")";
  }
  // Ten entries end with ". "; with eleven, ten are named and the ellipsis follows.
  text += count > Named ? u", … " : u". ";
  text += u"Le fichier est peut-être incomplet.";
  return text;
}

std::vector<std::string> FecWarnings(const TFecFile& File, const TFormatSettings& Settings) {
  std::vector<std::string> warnings;
  if (const std::u16string unbalanced = UnbalancedWarning(File.Unbalanced(), Settings);
      !unbalanced.empty())
    warnings.push_back(ToUtf8(unbalanced));
  return warnings;
}

}  // namespace tallivo
