// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of an account linked by document references: a line's PieceRef
// that looks like a document number ("FA2026-00012"), quoted as a whole word
// in another line's PieceRef or label ("Règlement FA2026-00012 FA2026-00015").

#include <cstddef>
#include <string>
#include <vector>

namespace tallivo {

// Words are runs of letters, digits and the joiners - _ / . inside them;
// joiners at a word's ends are not part of it, and ASCII case does not
// count. A PieceRef is a document reference when it is one such word that
// looks like a document number: letters and digits ("FA2026-00012", "F12"),
// or at least five digits ("202600012"). "12", "13/06" or "2026" are days,
// months, years or small counts, never references. A reference is quoted
// when another line's PieceRef or label holds that word: "FA2026-00012" is
// quoted in "Avoir sur FA2026-00012." but not in "FA2026-000123" nor
// "FA2026-00012-2". A reference of digits alone that another journal uses as
// its own PieceRef is a number both journals give their pieces on their own
// (sales piece 10001, bank piece 10001): no link between those two lines.
// Returns the linked sets (connected lines) of two lines or more, each
// ascending, ordered by first line. PieceRefs and Labels have one entry per
// line; Journals one per line or none (a plain list).
std::vector<std::vector<std::size_t>> ReferenceSets(
    const std::vector<std::u16string>& PieceRefs, const std::vector<std::u16string>& Labels,
    const std::vector<std::u16string>& Journals = {});

// True when Word (one word, as above, upper-cased) looks like a document
// number.
bool IsDocumentReference(const std::u16string& Word);

}  // namespace tallivo
