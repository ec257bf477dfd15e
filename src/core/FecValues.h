#pragma once
// The values inside a FEC's fields: amounts (decimal comma) as exact decimals,
// their canonical text, and AAAAMMJJ dates. Pure byte work: every character
// these read is ASCII, so the file's encoding does not matter here.

#include <optional>
#include <string>
#include <string_view>

namespace tallivo {

// 128 bits: an account's balance over any number of lines stays exact.
__extension__ using TFecInt = __int128;

// Mantissa / 10^Scale, exactly; Scale is the number of decimals written.
struct TFecDecimal {
  TFecInt Mantissa = 0;
  int Scale = 0;
};

// Reads an amount field: blanks (U+0020) around, an optional "+" or "-",
// digits, then optionally "," (the FEC's separator) or "." and digits.
// An empty or blank field is zero. At most 27 significant digits and 9
// decimals. std::nullopt for anything else ("1 234,56", "12,", ",5", "1e3",
// "12,50-"). Never throws.
std::optional<TFecDecimal> ReadFecAmount(std::string_view Text);

// A + B and A - B, exact, at the larger of the two scales. Throw
// std::overflow_error past 10^37 or so (never with amounts ReadFecAmount gives
// and fewer than 10^9 of them).
TFecDecimal AddFec(const TFecDecimal& A, const TFecDecimal& B);
TFecDecimal SubtractFec(const TFecDecimal& A, const TFecDecimal& B);

// The canonical text: "-" when negative, the integer part without leading
// zeros ("0" at least), "." and exactly Scale decimals when Scale > 0. Zero is
// never "-0". "-1234.50" for Mantissa -123450, Scale 2.
std::string CanonicalText(const TFecDecimal& Value);

// True for eight ASCII digits AAAAMMJJ naming a real day of the Gregorian
// calendar (leap years included), years 0001 to 9999.
bool IsFecDate(std::string_view Text);

}  // namespace tallivo
