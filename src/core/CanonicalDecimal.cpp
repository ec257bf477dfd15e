/*
 * Turns a scanned number into plain decimal text with a full stop by placing the point in the
 * digit string, so nothing is rounded. Leading zeros go, but zeros that end the fraction stay.
 */
#include "CanonicalDecimal.h"

namespace tallivo {

std::string CanonicalDecimal(const TScannedNumber& Number) {
  const std::string& Digits = Number.Digits;
  std::string Integer;
  std::string Fraction;
  if (Number.Exponent >= 0) {
    Integer = Digits;
    Integer.append(static_cast<size_t>(Number.Exponent), '0');
  } else {
    // Widened before the negation because the least int32_t has no positive counterpart. "12345"
    // with Exponent -2 gives "123.45".
    const size_t Places = static_cast<size_t>(-static_cast<int64_t>(Number.Exponent));
    if (Places <= Digits.size()) {
      Integer = Digits.substr(0, Digits.size() - Places);
      Fraction = Digits.substr(Digits.size() - Places);
    } else {
      // "5" with Exponent -3 needs two zeros in front: "0.005".
      Fraction.assign(Places - Digits.size(), '0');
      Fraction += Digits;
    }
  }
  const size_t FirstSignificant = Integer.find_first_not_of('0');
  Integer.erase(0, FirstSignificant == std::string::npos ? Integer.size() : FirstSignificant);
  const bool Zero = Integer.empty() && Fraction.find_first_not_of('0') == std::string::npos;

  std::string Out;
  Out.reserve(Integer.size() + Fraction.size() + 3);
  // Zero loses its sign.
  if (Number.Negative && !Zero) Out.push_back('-');
  if (Integer.empty()) {
    Out.push_back('0');
  } else {
    Out += Integer;
  }
  if (!Fraction.empty()) {
    Out.push_back('.');
    Out += Fraction;
  }
  return Out;
}

}  // namespace tallivo
