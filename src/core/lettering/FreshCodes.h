// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The codes an automatic lettering hands out to one account of a FEC. Codes
// go on after the account's highest; once ZZZ is reached, the codes below it
// that the file holds nowhere (in no account, in neither case) are handed
// out, lowest first: a code the file already holds is never given again, so
// that no group can be read as part of another, even by software that
// compares codes without case. When those are spent too, there is no code.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallivo {

class TFecFile;

// One flag per code AAA … ZZZ, in the codes' order (index 0 is AAA).
using TCodeSet = std::vector<bool>;

// The codes found in the file's EcritureLet, ignoring case and blanks around
// ("aab" and " AAB" both hold AAB). Other texts there are ignored. One pass
// over the file's lines.
TCodeSet CodesInFile(const TFecFile& File);

class TFreshCodes {
 public:
  // Highest: the account's highest code ("" for none; lower case allowed).
  // InFile is called once, and only when the codes after Highest are spent;
  // what it returns must outlive this object.
  // Throws std::invalid_argument when Highest is neither "" nor three letters.
  TFreshCodes(std::string_view Highest, std::function<const TCodeSet&()> InFile);

  // The next code, std::nullopt when none is left.
  std::optional<std::string> Next();

 private:
  std::size_t FNext;              // the index to try next
  std::size_t FAfterHighest = 0;  // the index after the account's highest
  std::function<const TCodeSet&()> FInFile;
  // Once past ZZZ, the codes the file holds; codes are then taken from AAA.
  const TCodeSet* FHeld = nullptr;
};

}  // namespace tallivo
