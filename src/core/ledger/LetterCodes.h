// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lettering codes: three capital letters taken in order, AAA, AAB, …, AAZ,
// ABA, …, AZZ, BAA, …, ZZZ (17 576 codes). ZZZ is the last one: asking for a
// code past it is an error (ELetterCodesExhausted), never a wrap to AAA or a
// fourth letter, so a code is never handed out twice.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tallivo {

// No code left after ZZZ. what() is, in UTF-8,
// "Plus aucun code de lettrage libre : ZZZ est atteint."
class ELetterCodesExhausted : public std::runtime_error {
 public:
  ELetterCodesExhausted();
};

// True for exactly three ASCII capitals "A".."Z". Lower case, accents, two or
// four letters are not codes.
bool IsLetterCode(std::string_view Text);

// The code after Code; "" (no code yet) gives "AAA", "AAZ" gives "ABA", "AZZ"
// gives "BAA". Throws ELetterCodesExhausted after "ZZZ", std::invalid_argument
// when Code is neither "" nor a code.
std::string NextLetterCode(std::string_view Code);

// The highest code among Texts in the sequence's order, "" when none is a code.
// Texts that are not codes (an empty field, "aa", "AAAA", "12") are ignored.
std::string HighestLetterCode(const std::vector<std::string>& Texts);

// The codes of one account during a lettering session: each code handed out
// comes after Floor (the highest code the account held before) and is the
// first one not held, so a released code is handed out again first.
class TLetterCodes {
 public:
  // Floor "" starts at AAA. Throws std::invalid_argument when Floor is
  // neither "" nor a code.
  explicit TLetterCodes(std::string_view Floor = {});

  // The code Take() would hand out, without taking it. Throws
  // ELetterCodesExhausted when every code after Floor is held.
  std::string Peek() const;
  // Hands out Peek() and holds it. Throws ELetterCodesExhausted.
  std::string Take();
  // Gives back a code handed out by Take(). Throws std::invalid_argument when
  // Code is not held.
  void Release(std::string_view Code);

  bool IsHeld(std::string_view Code) const;
  const std::string& Floor() const { return FFloor; }

 private:
  std::string FFloor;
  std::size_t FFirst;  // index of the first code after Floor
  std::vector<bool> FHeld;
};

}  // namespace tallivo
