// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/LetterCodes.h"

namespace tallivo {

namespace {

// Reads a code as a three-digit number in base 26, so that the order of the sequence, the next
// code and a session's bookkeeping all become arithmetic on an index from 0 (AAA) to 17575 (ZZZ).
// IndexOf and CodeAt convert both ways, and IsLetterCode must pass before a text reaches IndexOf.
// A session keeps one flag per index: Take sets the flag of the code Peek finds, Release clears
// it.
constexpr std::size_t CodeCount = 26 * 26 * 26;

// Code must already be three capitals, nothing is checked here: "ABA" gives 0 * 676 + 1 * 26 + 0 =
// 26.
std::size_t IndexOf(std::string_view Code) {
  return static_cast<std::size_t>(Code[0] - 'A') * 676 +
         static_cast<std::size_t>(Code[1] - 'A') * 26 + static_cast<std::size_t>(Code[2] - 'A');
}

std::string CodeAt(std::size_t Index) {
  std::string code(3, 'A');
  code[0] = static_cast<char>('A' + Index / 676);
  code[1] = static_cast<char>('A' + Index / 26 % 26);
  code[2] = static_cast<char>('A' + Index % 26);
  return code;
}

// Index of the first code after Code ("" counts as before AAA).
std::size_t FirstAfter(std::string_view Code) {
  if (Code.empty()) return 0;
  if (!IsLetterCode(Code)) {
    throw std::invalid_argument("not a lettering code: '" + std::string(Code) + "'");
  }
  return IndexOf(Code) + 1;
}

}  // namespace

ELetterCodesExhausted::ELetterCodesExhausted()
    : std::runtime_error("Plus aucun code de lettrage libre : ZZZ est atteint.") {}

bool IsLetterCode(std::string_view Text) {
  if (Text.size() != 3) return false;
  for (const char c : Text) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

std::string NextLetterCode(std::string_view Code) {
  const std::size_t next = FirstAfter(Code);
  // "ZZZ" has index 17575, so the next one equals CodeCount and no code stands for it.
  if (next >= CodeCount) throw ELetterCodesExhausted();
  return CodeAt(next);
}

std::string HighestLetterCode(const std::vector<std::string>& Texts) {
  std::string highest;
  // Same length and all capitals, so the byte order is the sequence's order.
  for (const auto& text : Texts) {
    if (IsLetterCode(text) && text > highest) highest = text;
  }
  return highest;
}

// Floor "ZZZ" is accepted: FFirst is then 17576 and the first Peek throws.
TLetterCodes::TLetterCodes(std::string_view Floor)
    : FFloor(Floor), FFirst(FirstAfter(Floor)), FHeld(CodeCount, false) {}

std::string TLetterCodes::Peek() const {
  for (std::size_t i = FFirst; i < CodeCount; ++i) {
    if (!FHeld[i]) return CodeAt(i);
  }
  throw ELetterCodesExhausted();
}

std::string TLetterCodes::Take() {
  std::string code = Peek();
  FHeld[IndexOf(code)] = true;
  return code;
}

void TLetterCodes::Release(std::string_view Code) {
  if (!IsHeld(Code)) {
    throw std::invalid_argument("lettering code not held: '" + std::string(Code) + "'");
  }
  FHeld[IndexOf(Code)] = false;
}

bool TLetterCodes::IsHeld(std::string_view Code) const {
  // The format test comes first, as it keeps the index within FHeld.
  return IsLetterCode(Code) && FHeld[IndexOf(Code)];
}

}  // namespace tallivo
