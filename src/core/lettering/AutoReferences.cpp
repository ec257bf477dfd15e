// SPDX-License-Identifier: GPL-3.0-or-later
#include "lettering/AutoReferences.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace tallivo {

namespace {

// ASCII digits and letters, and the accented Latin letters up to U+024F without the × and ÷ signs
// that lie among them.
bool IsWordChar(char16_t C) {
  return (C >= u'0' && C <= u'9') || (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') ||
         (C >= 0xC0 && C != 0xD7 && C != 0xF7 && C <= 0x24F);
}

bool IsJoiner(char16_t C) {
  return C == u'-' || C == u'_' || C == u'/' || C == u'.';
}

// Splits on anything that is neither a word character nor a joiner between two of them:
// "fa2026-00012." gives "FA2026-00012".
std::vector<std::u16string> Words(const std::u16string& Text) {
  std::vector<std::u16string> out;
  std::size_t i = 0;
  while (i < Text.size()) {
    if (!IsWordChar(Text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    // end moves only past word characters, so trailing joiners are left out of the word and
    // skipped by the outer loop.
    for (std::size_t j = i; j < Text.size() && (IsWordChar(Text[j]) || IsJoiner(Text[j])); ++j)
      if (IsWordChar(Text[j])) end = j + 1;
    std::u16string word = Text.substr(i, end - i);
    // Only ASCII letters are folded; accented ones must match in case.
    for (char16_t& c : word)
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    out.push_back(std::move(word));
    i = end;
  }
  return out;
}

// Disjoint sets of line indices. The smaller root wins each join, so a set's root is its lowest
// index.
struct TUnion {
  std::vector<std::size_t> Parent;
  explicit TUnion(std::size_t N) : Parent(N) { std::iota(Parent.begin(), Parent.end(), 0); }
  // Halves the path while climbing, which keeps later lookups short.
  std::size_t Find(std::size_t X) {
    while (Parent[X] != X) X = Parent[X] = Parent[Parent[X]];
    return X;
  }
  void Join(std::size_t A, std::size_t B) {
    A = Find(A);
    B = Find(B);
    if (A != B) Parent[std::max(A, B)] = std::min(A, B);
  }
};

bool IsDigit(char16_t C) {
  return C >= u'0' && C <= u'9';
}

}  // namespace

// "FA12" and "20260" qualify; "FACTURE" has no digit, and "2026" or "12-34" too few without a
// letter. Joiners count as neither.
bool IsDocumentReference(const std::u16string& Word) {
  const auto digits = std::count_if(Word.begin(), Word.end(), IsDigit);
  const bool letters = std::any_of(Word.begin(), Word.end(),
                                   [](char16_t C) { return IsWordChar(C) && !IsDigit(C); });
  return digits > 0 && (letters || digits >= 5);
}

// Indexes each line under every word of its PieceRef and label, then looks up each line's own key
// there and joins it with the lines found. Links chain: if B quotes A and C quotes B, all three
// form one set.
std::vector<std::vector<std::size_t>> ReferenceSets(const std::vector<std::u16string>& PieceRefs,
                                                    const std::vector<std::u16string>& Labels,
                                                    const std::vector<std::u16string>& Journals) {
  const std::size_t n = PieceRefs.size();
  std::unordered_map<std::u16string, std::vector<std::size_t>> quoting;
  std::vector<std::u16string> keys(n);
  std::vector<std::u16string> ownPiece(n);  // the PieceRef as one word, upper-cased
  for (std::size_t i = 0; i < n; ++i) {
    std::vector<std::u16string> words = Words(PieceRefs[i]);
    if (words.size() == 1) ownPiece[i] = words[0];
    // A PieceRef of several words gives no key, but its words are still indexed, so the line can
    // quote others.
    if (words.size() == 1 && IsDocumentReference(words[0])) keys[i] = words[0];
    if (i < Labels.size())
      for (auto& w : Words(Labels[i])) words.push_back(std::move(w));
    // Duplicates go, so that a line is listed once under a word found in both its PieceRef and its
    // label.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    for (auto& w : words) quoting[std::move(w)].push_back(i);
  }
  TUnion sets(n);
  std::vector<char> linked(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    if (keys[i].empty()) continue;
    const auto it = quoting.find(keys[i]);
    if (it == quoting.end()) continue;
    // Joiners are let through, so "2026-00012" counts as digits only.
    const bool digitsOnly = std::all_of(keys[i].begin(), keys[i].end(),
                                        [](char16_t C) { return !IsWordChar(C) || IsDigit(C); });
    // The list holds line i itself, as its key is one of its own words. Equal numeric pieces of
    // different journals do not link, whereas a label quoting the number does, whatever the
    // journal.
    for (std::size_t j : it->second)
      if (j != i) {
        // Two journals' own piece numbers that happen to be equal.
        if (digitsOnly && ownPiece[j] == keys[i] && i < Journals.size() && j < Journals.size() &&
            Journals[i] != Journals[j])
          continue;
        sets.Join(i, j);
        linked[i] = linked[j] = 1;
      }
  }
  // Grouping by root in index order gives ascending members and sets ordered by their first line,
  // independent of the hash map's order.
  std::vector<std::vector<std::size_t>> byRoot(n);
  for (std::size_t i = 0; i < n; ++i)
    if (linked[i]) byRoot[sets.Find(i)].push_back(i);
  std::vector<std::vector<std::size_t>> out;
  for (auto& set : byRoot)
    if (set.size() >= 2) out.push_back(std::move(set));
  return out;
}

}  // namespace tallivo
