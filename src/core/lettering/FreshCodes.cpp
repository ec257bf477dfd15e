// SPDX-License-Identifier: GPL-3.0-or-later
#include "lettering/FreshCodes.h"

#include <stdexcept>
#include <utility>

#include "ledger/FecFile.h"

namespace tallivo {

namespace {

// Turns three-letter codes into base-26 indexes and back, so that handing out a code is a walk
// over integers. CodesInFile flags the indexes a file's lines hold. TFreshCodes counts up from the
// index after the highest code, then calls InFile once, restarts at index 0 and skips the flagged
// codes until it is back at its starting point.
constexpr std::size_t CodeCount = 26 * 26 * 26;

// The code's index ignoring case; std::nullopt when Text is not three letters.
std::optional<std::size_t> IndexIgnoringCase(std::string_view Text) {
  const auto first = Text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  Text = Text.substr(first, Text.find_last_not_of(' ') - first + 1);
  if (Text.size() != 3) return std::nullopt;
  std::size_t index = 0;
  for (const char c : Text) {
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (upper < 'A' || upper > 'Z') return std::nullopt;
    // A counts as 0 and the last letter weighs least: "AAB" gives 1, "ABA" 26 and "ZZZ" 17575, the
    // last index of a TCodeSet.
    index = index * 26 + static_cast<std::size_t>(upper - 'A');
  }
  return index;
}

std::string CodeAt(std::size_t Index) {
  return {static_cast<char>('A' + Index / 676), static_cast<char>('A' + Index / 26 % 26),
          static_cast<char>('A' + Index % 26)};
}

}  // namespace

TCodeSet CodesInFile(const TFecFile& File) {
  TCodeSet held(CodeCount, false);
  if (!File.ColumnOf(TFecField::EcritureLet)) return held;
  for (std::size_t entry = 0; entry < File.EntryCount(); ++entry) {
    if (const auto index = IndexIgnoringCase(File.Field(entry, TFecField::EcritureLet)))
      held[*index] = true;
  }
  return held;
}

TFreshCodes::TFreshCodes(std::string_view Highest, std::function<const TCodeSet&()> InFile)
    : FNext(0), FInFile(std::move(InFile)) {
  if (Highest.empty()) return;
  const auto index = IndexIgnoringCase(Highest);
  // IndexIgnoringCase strips blanks, so the length test is what refuses " AAB".
  if (!index || Highest.size() != 3)
    throw std::invalid_argument("not a lettering code: '" + std::string(Highest) + "'");
  FNext = FAfterHighest = *index + 1;
}

std::optional<std::string> TFreshCodes::Next() {
  if (FHeld == nullptr) {
    if (FNext < CodeCount) return CodeAt(FNext++);
    FHeld = &FInFile();
    FNext = 0;
  }
  // Below the account's highest only: the codes after it were handed out.
  while (FNext < FAfterHighest && (*FHeld)[FNext]) ++FNext;
  // With an empty Highest this bound is 0: the first pass covered every code, so the second has
  // none to give.
  if (FNext >= FAfterHighest) return std::nullopt;
  return CodeAt(FNext++);
}

}  // namespace tallivo
