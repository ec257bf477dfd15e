// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The open lines of an automatic lettering as integers: amounts at one common
// scale (so that every sum is exact), dates as day numbers.

#include <cstdint>
#include <string>
#include <vector>

#include "lettering/AutoLettering.h"

namespace tallivo {

struct TAutoValues {
  int Scale = 0;                 // decimals of the longest amount or of the tolerance
  std::vector<int64_t> Amounts;  // Amount * 10^Scale
  std::vector<int32_t> Days;     // days since 1970-01-01; all 0 without dates
  bool HasDates = false;         // every line has a date
  int64_t Tolerance = 0;         // Tolerance * 10^Scale
  std::vector<std::u16string> PieceRefs, Labels, Journals;
};

// Throws std::invalid_argument (French what()) for an amount or tolerance
// that is not a canonical decimal ("-1200.00"), a negative tolerance, a date
// that is not a valid AAAAMMJJ, dates given to some lines only, or amounts
// whose magnitudes add up beyond 2^62 at the common scale.
TAutoValues ReadAutoValues(const std::vector<TAutoLine>& Lines, const std::string& Tolerance);

// Scaled / 10^Scale as a canonical decimal with Scale decimals ("-4.56",
// "0.00"; "0" at scale 0).
std::string AutoAmountText(int64_t Scaled, int Scale);

}  // namespace tallivo
