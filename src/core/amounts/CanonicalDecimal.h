// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exact decimal a text writes, as one plain ASCII string, so that
// amounts read from cells and amounts typed by hand can be compared and
// handed on without any rounding.

#include <string>

#include "amounts/AmountTextRead.h"

namespace tallivo {

// Number written out exactly in the form "-1234.56": an optional "-", the
// integer part without leading zeros (a single "0" when it is zero), then "."
// and the fraction digits when there are any. The fraction keeps every digit
// the number has, trailing zeros included ("1,50" gives "1.50"); a positive
// exponent is expanded into integer zeros ("1,5E2" gives "150"), a negative
// one into fraction digits ("1,5E-2" gives "0.015"). A zero never carries the
// "-": "-0,00" gives "0.00". Never throws but bad_alloc.
std::string CanonicalDecimal(const TScannedNumber& Number);

}  // namespace tallivo
