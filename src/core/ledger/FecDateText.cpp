// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/FecDateText.h"

#include <algorithm>

namespace tallivo {

namespace {

// Rearranges a compact date's characters by position, both writers sharing one test: exactly eight
// ASCII digits. Only that shape is checked, so "20241399" still becomes "2024-13-99" or
// "99/13/2024", while a date already written with dashes comes back unchanged.
bool IsEightDigits(std::string_view Text) {
  return Text.size() == 8 &&
         std::all_of(Text.begin(), Text.end(), [](char C) { return C >= '0' && C <= '9'; });
}

}  // namespace

std::string FecDateIso(std::string_view FecDate) {
  if (!IsEightDigits(FecDate)) return std::string(FecDate);
  std::string date(FecDate.substr(0, 4));
  date += '-';
  date += FecDate.substr(4, 2);
  date += '-';
  date += FecDate.substr(6, 2);
  return date;
}

std::string FecDateFrench(std::string_view FecDate) {
  if (!IsEightDigits(FecDate)) return std::string(FecDate);
  std::string date(FecDate.substr(6, 2));
  date += '/';
  date += FecDate.substr(4, 2);
  date += '/';
  date += FecDate.substr(0, 4);
  return date;
}

}  // namespace tallivo
