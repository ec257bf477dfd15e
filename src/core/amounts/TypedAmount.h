// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules for amounts typed by hand in the window: the amount field's
// normalisation before an amount is added, the sum field's rewrite before a
// search, the minimum number of amounts for a search, and the exact decimal
// of a typed amount. The window shows what these give; it decides nothing.
// The settings are always a parameter: nothing here reads FormatSettings.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "amounts/FormatSettings.h"

namespace tallivo {

// The fewest amounts a search takes.
constexpr size_t MinimumAmountCount = 3;

// Text without every character of code 32 or less (spaces, tabs, line
// breaks, the other control characters) at either end. Other blanks, such as
// U+00A0, stay. Never throws but bad_alloc.
std::u16string TrimBlanks(std::u16string_view Text);

// What the amount field holds once normalised for adding: std::nullopt when
// FieldText is blank once trimmed (nothing happens then, the field is left
// as it is); otherwise FieldText with every "." turned into the settings'
// decimal separator and trimmed, then every "," turned into it and trimmed.
// Either character is thus a decimal point, whatever the locale; no check is
// made here: the caller puts the text back into the field and reads it with
// StrToAmount, which throws EConvertError or EOverflow for the user to see.
// "1.234,50" thus becomes "1,234,50" with a decimal comma, which reading
// refuses. Never throws but bad_alloc.
std::optional<std::u16string> NormaliseAddedAmount(std::u16string_view FieldText,
                                                   const TFormatSettings& Settings);

// The sum field rewritten before a search: every "." turned into the
// settings' decimal separator; no trimming, no other change (a "," stays,
// so with a decimal point "145,88" is refused). Never throws but bad_alloc.
std::u16string NormaliseSum(std::u16string_view FieldText, const TFormatSettings& Settings);

// The warning for a sum that does not read as an amount:
// "<Sum> n'est pas un montant correct", Sum as NormaliseSum gave it.
std::u16string SumWarning(std::u16string_view Sum);

// The warning when Count amounts are too few for a search,
// "Il faut au moins 3 montants"; std::nullopt when there are enough.
std::optional<std::u16string> AmountCountWarning(size_t Count);

// The exact decimal a typed amount writes, as the amount list holds it, in
// the form CanonicalDecimal gives (CanonicalDecimal.h), the same as the
// amount reader's: "12,50" gives "12.50", "-0" gives "0", and an exponent is
// expanded exactly ("1,5E-2" gives "0.015", "1E3" gives "1000"). The text is
// scanned by the reading rules of StrToFloat with Settings; throws
// EConvertError when it is not a number. The magnitude is not checked
// against the 32-bit range (a typed amount beyond it never reaches the list).
std::string TypedExactDecimal(std::u16string_view Text, const TFormatSettings& Settings);

}  // namespace tallivo
