// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The open lines of an automatic lettering as integers: amounts at one common
// scale (so that every sum is exact), dates as day numbers.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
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

// A line's amount refused: too large for exact sums at the common scale, or
// the line where the magnitudes' total goes past it. what() is French.
class EAutoAmountRefused : public std::invalid_argument {
 public:
  EAutoAmountRefused(const std::string& Message, std::size_t Line)
      : std::invalid_argument(Message), FLine(Line) {}
  // The TAutoLine's Line.
  std::size_t Line() const { return FLine; }

 private:
  std::size_t FLine;
};

// Throws std::invalid_argument (French what()) for an amount or tolerance
// that is not a canonical decimal ("-1200.00"), a negative tolerance, a date
// that is not a valid AAAAMMJJ, dates given to some lines only, and
// EAutoAmountRefused for amounts whose magnitudes add up beyond 2^62 at the
// common scale.
TAutoValues ReadAutoValues(const std::vector<TAutoLine>& Lines, const std::string& Tolerance);

// Days since 1970-01-01 of an AAAAMMJJ date. Throws std::invalid_argument
// (French what()) for another text.
int32_t AutoDayOf(const std::string& Date);

// Scaled / 10^Scale as a canonical decimal with Scale decimals ("-4.56",
// "0.00"; "0" at scale 0).
std::string AutoAmountText(int64_t Scaled, int Scale);

}  // namespace tallivo
