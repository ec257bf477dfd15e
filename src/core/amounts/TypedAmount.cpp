// SPDX-License-Identifier: GPL-3.0-or-later
#include "amounts/TypedAmount.h"

#include <algorithm>

#include "amounts/AmountTextRead.h"
#include "amounts/CanonicalDecimal.h"

namespace tallivo {

namespace {

// Prepares amounts typed by hand: separators are rewritten to the one in the settings, warnings
// are worded in French, and the exact decimal goes through the scanner. The rewrites do not check
// that the result is a number; only TypedExactDecimal scans it. Nothing is kept between calls.
std::u16string Replaced(std::u16string Text, char16_t From, char16_t To) {
  std::replace(Text.begin(), Text.end(), From, To);
  return Text;
}

}  // namespace

std::u16string TrimBlanks(std::u16string_view Text) {
  // Plain code comparison, so the result does not depend on the locale.
  const auto isBlank = [](char16_t C) { return C <= 32; };
  while (!Text.empty() && isBlank(Text.front())) Text.remove_prefix(1);
  while (!Text.empty() && isBlank(Text.back())) Text.remove_suffix(1);
  return std::u16string(Text);
}

std::optional<std::u16string> NormaliseAddedAmount(std::u16string_view FieldText,
                                                   const TFormatSettings& Settings) {
  if (TrimBlanks(FieldText).empty()) return std::nullopt;
  // Two rewrites, each trimmed, as the field is set twice.
  const char16_t decimal = Settings.DecimalSeparator;
  const std::u16string points = TrimBlanks(Replaced(std::u16string(FieldText), u'.', decimal));
  // With a decimal comma this pass changes nothing and the first did the work; with a decimal
  // point it is the reverse, and "12,50" becomes "12.50" here.
  return TrimBlanks(Replaced(points, u',', decimal));
}

std::u16string NormaliseSum(std::u16string_view FieldText, const TFormatSettings& Settings) {
  return Replaced(std::u16string(FieldText), u'.', Settings.DecimalSeparator);
}

std::u16string SumWarning(std::u16string_view Sum) {
  std::u16string message(Sum);
  message += u" n'est pas un montant correct";
  return message;
}

std::optional<std::u16string> AmountCountWarning(size_t Count) {
  // Three amounts pass, two give the warning.
  if (Count >= MinimumAmountCount) return std::nullopt;
  return u"Il faut au moins 3 montants";
}

std::string TypedExactDecimal(std::u16string_view Text, const TFormatSettings& Settings) {
  return CanonicalDecimal(ScanNumber(Text, Settings));
}

}  // namespace tallivo
