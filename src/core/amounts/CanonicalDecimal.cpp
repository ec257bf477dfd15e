// SPDX-License-Identifier: GPL-3.0-or-later
#include "amounts/CanonicalDecimal.h"

namespace tallivo {

// Places the decimal point in the scanned digits by string work alone, so no digit is rounded. A
// positive exponent appends zeros, a negative one splits the digits or pads them in front, and
// only then are leading integer zeros dropped and the sign settled.
std::string CanonicalDecimal(const TScannedNumber& Number) {
  const std::string& digits = Number.Digits;
  std::string integer;
  std::string fraction;
  if (Number.Exponent >= 0) {
    integer = digits;
    integer.append(static_cast<size_t>(Number.Exponent), '0');
  } else {
    const size_t places = static_cast<size_t>(-static_cast<int64_t>(Number.Exponent));
    if (places <= digits.size()) {
      integer = digits.substr(0, digits.size() - places);
      fraction = digits.substr(digits.size() - places);
    } else {
      // Digits "15" with Exponent -3 need three places, so one zero goes in front and the fraction
      // is "015".
      fraction.assign(places - digits.size(), '0');
      fraction += digits;
    }
  }
  const size_t firstSignificant = integer.find_first_not_of('0');
  integer.erase(0, firstSignificant == std::string::npos ? integer.size() : firstSignificant);
  const bool zero = integer.empty() && fraction.find_first_not_of('0') == std::string::npos;

  std::string out;
  out.reserve(integer.size() + fraction.size() + 3);
  if (Number.Negative && !zero) out.push_back('-');
  if (integer.empty()) {
    out.push_back('0');
  } else {
    out += integer;
  }
  if (!fraction.empty()) {
    out.push_back('.');
    out += fraction;
  }
  return out;
}

}  // namespace tallivo
