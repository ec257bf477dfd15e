// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values inside a FEC's fields: amounts as exact decimals, their
// canonical text, and dates. Pure byte work: every character these read is
// ASCII or one of the no-break spaces, which are told apart by their bytes in
// every encoding a FEC is read in, so the file's encoding does not matter here.

#include <array>
#include <cstdint>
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

// Reads an amount as accounting software and spreadsheets write it: what
// ReadFecAmount reads, and also the integer part grouped by threes with a
// space, a no-break space (U+00A0 as C2 A0 in UTF-8 or A0 in a single-byte
// encoding), a narrow no-break space (U+202F, E2 80 AF) or "." — one kind of
// grouping per amount. The decimal separator is "," or ".": a single "."
// after the digits is decimal ("1.234" is 1.234), several are grouping
// ("1.234.567"); "1.234,56" and "1 234.56" read as 1234.56. std::nullopt for
// badly grouped amounts ("1 23,00", "12 3456") and all that ReadFecAmount
// refuses but the grouping. Never throws.
std::optional<TFecDecimal> ReadFecAmountAnyForm(std::string_view Text);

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

// The forms of date a FEC is met with: AAAAMMJJ (the law's), JJ/MM/AAAA (a
// French spreadsheet's), AAAA-MM-JJ, and JJ/MM/AA (a French spreadsheet's
// default cell format, years 2000 to 2099).
enum class TFecDateForm : std::uint8_t { Compact, DayMonthYear, YearMonthDay, DayMonthShortYear };

struct TFecDate {
  std::array<char, 8> Compact{};  // AAAAMMJJ
  TFecDateForm Form = TFecDateForm::Compact;
  std::string_view CompactText() const { return {Compact.data(), Compact.size()}; }
};

// A real day written in one of the three forms (blanks around not allowed);
// std::nullopt otherwise. Never throws.
std::optional<TFecDate> ReadFecDate(std::string_view Text);

// An AAAAMMJJ date (IsFecDate) written in Form; in JJ/MM/AA, the year's last
// two digits.
std::string WriteFecDate(std::string_view Compact, TFecDateForm Form);

}  // namespace tallivo
