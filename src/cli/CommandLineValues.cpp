// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLineValues.h"

#include <iostream>

#include "amounts/AmountCell.h"
#include "amounts/FormatSettings.h"
#include "amounts/TextDecoding.h"

namespace tallivo::cli {

// Turns option texts into checked values or into a TUsageError that names the option. Counts are
// read here digit by digit, while amounts go through ReadAmountCell, and ToleranceOption adds a
// sign rule on top of AmountOption. Nothing is printed on a fault except by a caller that catches
// it and uses Say.
void Say(const std::string& Message) {
  std::cerr << "tallivo-cli : " << Message << "\n";
}

std::string Quoted(const std::string& Text) {
  constexpr std::size_t Longest = 40;
  if (Text.size() <= Longest) return "« " + Text + " »";
  // Text[cut] is the first byte dropped. While it continues a UTF-8 character, the cut moves back
  // to that character's first byte: a two-byte character at bytes 39 and 40 gives a cut of 39.
  std::size_t cut = Longest;
  while (cut > 0 && (static_cast<unsigned char>(Text[cut]) & 0xC0) == 0x80) --cut;
  return "« " + Text.substr(0, cut) + "… »";
}

std::size_t CountOption(const std::string& Option, const std::string& Text, std::size_t Least,
                        std::size_t Most) {
  // Eighteen digits at most keep std::stoull from overflowing; a longer text is refused as not a
  // number, even when it is only leading zeros.
  const bool digits = !Text.empty() && Text.size() <= 18 &&
                      Text.find_first_not_of("0123456789") == std::string::npos;
  if (!digits)
    throw TUsageError{Option + " : « " + Text + " » n'est pas un nombre entier positif."};
  const std::size_t value = std::stoull(Text);
  if (value < Least)
    throw TUsageError{Option + " : « " + Text + " » est trop petit, au moins " +
                      std::to_string(Least) + "."};
  if (value > Most)
    throw TUsageError{Option + " : « " + Text + " » est trop grand, au plus " +
                      std::to_string(Most) + "."};
  return value;
}

std::string AmountOption(const std::string& Option, const std::string& Text) {
  const TCellReading cell = ReadAmountCell(DecodeAs(Text, TTextEncoding::Utf8), FormatSettings);
  switch (cell.Status) {
    case TCellStatus::Amount:
      return cell.Amount.Exact;
    case TCellStatus::TooLarge:
      throw TUsageError{Option + " : " + Quoted(Text) + " est trop grand pour un montant."};
    case TCellStatus::TooManyDecimals:
      throw TUsageError{Option + " : " + Quoted(Text) + " a trop de décimales pour un montant."};
    default:
      throw TUsageError{Option + " : " + Quoted(Text) + " n'est pas un montant."};
  }
}

std::string ToleranceOption(const std::string& Text) {
  const std::string exact = AmountOption("--tolerance", Text);
  if (exact.empty() || exact.front() != '-') return exact;
  // Any character left besides the sign, zeros and point is a nonzero digit: "-0.05" is refused,
  // "-0.00" becomes "0.00".
  if (exact.find_first_not_of("-0.") != std::string::npos)
    throw TUsageError{"--tolerance : « " + Text + " » est négatif."};
  return exact.substr(1);
}

}  // namespace tallivo::cli
