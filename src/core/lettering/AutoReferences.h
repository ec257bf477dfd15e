// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of an account linked by document references: a line's PieceRef
// that holds a digit ("FA2026-00012"), quoted as a whole word in another
// line's PieceRef or label ("Règlement FA2026-00012 FA2026-00015").

#include <cstddef>
#include <string>
#include <vector>

namespace tallivo {

// Words are runs of letters, digits and the joiners - _ / . inside them;
// joiners at a word's ends are not part of it, and ASCII case does not
// count. A PieceRef is quoted when it is one such word, holds a digit, and
// another line's PieceRef or label holds that word: "FA2026-00012" is quoted
// in "Avoir sur FA2026-00012." but not in "FA2026-000123" nor "FA2026-00012-2".
// Returns the linked sets (connected lines) of two lines or more, each
// ascending, ordered by first line. PieceRefs and Labels have one entry per
// line.
std::vector<std::vector<std::size_t>> ReferenceSets(const std::vector<std::u16string>& PieceRefs,
                                                    const std::vector<std::u16string>& Labels);

}  // namespace tallivo
