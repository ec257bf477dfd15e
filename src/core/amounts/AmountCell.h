// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One cell of a spreadsheet or an accounting export to one amount, in the
// forms French spreadsheets and exports write ("1 234,56 €", "(12,50)",
// "1.234,56", "12,50-"), keeping the exact decimal the cell writes.

#include <string>
#include <string_view>

#include "amounts/FormatSettings.h"

namespace tallivo {

// An amount read from a cell.
struct TCellAmount {
  // The exact decimal written, in the form CanonicalDecimal gives: "-1234.56",
  // digits as written (trailing zeros kept, "0" before a bare fraction), "."
  // as the separator, "-" only for a negative non-zero amount.
  std::string Exact;
  // The text the amount list shows, the way a typed amount shows: Exact with
  // the settings' decimal separator (the full stop when that is NUL), so that
  // StrToAmount reads it back with those settings. "1 234,56 €" gives
  // "1234,56"; "(12,5)" gives "-12,5".
  std::u16string Shown;
  // The 32-bit value StrToAmount gives for Shown (a zero is +0).
  float Value = 0.0f;

  friend bool operator==(const TCellAmount&, const TCellAmount&) = default;
};

enum class TCellStatus {
  Amount,       // Amount holds the amount
  Empty,        // nothing but blanks
  NotAnAmount,  // any text that is none of the accepted forms
  TooLarge,     // an amount whose magnitude no 32-bit float holds
  // An amount of ordinary size written with more decimals than can be read
  // ("1," and 5 000 digits): its digits overflow before its point is placed.
  TooManyDecimals,
};

struct TCellReading {
  TCellStatus Status = TCellStatus::Empty;
  TCellAmount Amount;  // only meaningful when Status is Amount
};

// Reads one cell. Accepted, with blanks (space, tab, U+00A0, U+202F, U+2007)
// around any of the parts:
// - digits with a decimal separator "," or "."; with both characters in the
//   amount, the last one is the decimal separator and the other groups digits
//   ("1.234,56", "1,234.56"); a single one is always the decimal separator
//   ("1,234" is 1.234). The separator needs a digit after it ("5," is not an
//   amount); "0" stands in for no digit before it (",5" is 0.5);
// - digits grouped by three with one kind of group character throughout: a
//   space, U+00A0, U+202F, U+2007, "'" or U+2019 ("1 234 567,89"), or the
//   other of "," and "." as above; the first group has one to three digits,
//   every other group exactly three;
// - one sign: a leading "-", "+" or U+2212, a trailing "-" or U+2212, or
//   parentheses around the whole for a negative;
// - one currency mark, "€" or "EUR" (upper case), before or after the digits,
//   inside the parentheses.
// Anything else is NotAnAmount: letters, "1,2,3", "12..5", "1 23,4", two
// signs, two currency marks, a lone sign or currency mark. An amount beyond
// the 32-bit range (2^128 - 2^103 and above) is TooLarge; one whose digits
// cannot be read although its magnitude is in range is TooManyDecimals. A zero is never
// negative ("-0,00" gives Exact "0.00"). Never throws but bad_alloc.
TCellReading ReadAmountCell(std::u16string_view Cell, const TFormatSettings& Settings);

// Whether Cell holds nothing but the blanks ReadAmountCell ignores around an
// amount (space, tab, U+00A0, U+202F, U+2007).
bool IsBlankCell(std::u16string_view Cell);

// The amount with its sign turned over, a zero staying unsigned: what a
// credit amounts to. Never throws but bad_alloc.
TCellAmount NegatedAmount(const TCellAmount& Amount);

// Whether the amount is zero, whatever digits it writes ("0,00").
bool IsZeroAmount(const TCellAmount& Amount);

}  // namespace tallivo
