// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/FecWriter.h"

#include <algorithm>
#include <stdexcept>

#include "ledger/FecValues.h"
#include "ledger/LetterCodes.h"

namespace tallivo {

namespace {

// Copies a FEC while putting a lettering code and a date into chosen lines. WriteLetteredFec first
// checks each request and records the byte ranges of its two fields, then makes one forward pass
// that copies the bytes between those ranges and writes the new text in their place. The checks
// finish before copying starts, so a refusal, raised through LineError with the line number in the
// message, yields no partial copy.
std::invalid_argument LineError(std::size_t Line, const std::string& Message) {
  return std::invalid_argument("Ligne " + std::to_string(Line) + " : " + Message);
}

// Where a lettered line's two fields lie in the source.
struct TPlace {
  std::size_t LetterBegin = 0;
  std::size_t LetterEnd = 0;
  std::size_t DateBegin = 0;
  std::size_t DateEnd = 0;
};

}  // namespace

std::string WriteLetteredFec(const TFecFile& File, const std::vector<TFecLettering>& Letterings,
                             std::string_view Date) {
  if (!IsFecDate(Date)) {
    throw std::invalid_argument("Date de lettrage incorrecte : \xC2\xAB " + std::string(Date) +
                                " \xC2\xBB (attendu AAAAMMJJ).");
  }
  // The letterings in line order, which is the order of their bytes.
  std::vector<std::pair<std::size_t, std::size_t>> order;  // (line, index)
  order.reserve(Letterings.size());
  // The index travels with the line so that places can stay in the caller's order and still be
  // visited by line.
  for (std::size_t i = 0; i < Letterings.size(); ++i) order.emplace_back(Letterings[i].Line, i);
  std::sort(order.begin(), order.end());
  // Sorting has made equal lines neighbours. A repeated line would make the copy step back over
  // bytes it has already passed.
  if (const auto twice =
          std::adjacent_find(order.begin(), order.end(),
                             [](const auto& A, const auto& B) { return A.first == B.first; });
      twice != order.end()) {
    throw LineError(twice->first, "l'écriture est lettrée deux fois.");
  }
  const std::string date = WriteFecDate(Date, File.DateForm());
  const std::string_view source = File.Bytes();
  std::vector<TPlace> places(Letterings.size());
  std::size_t size = source.size();
  for (std::size_t i = 0; i < Letterings.size(); ++i) {
    const TFecLettering& lettering = Letterings[i];
    const auto entry = File.EntryAtLine(lettering.Line);
    if (!entry) throw LineError(lettering.Line, "ce n'est pas une écriture du fichier.");
    if (!IsLetterCode(lettering.Code)) {
      throw LineError(lettering.Line,
                      "code de lettrage incorrect : \xC2\xAB " + lettering.Code + " \xC2\xBB.");
    }
    const auto [letter, dateLet] =
        File.FieldPair(*entry, TFecField::EcritureLet, TFecField::DateLet);
    // A field of spaces alone counts as not lettered; its spaces are replaced with it.
    if (letter.find_first_not_of(' ') != std::string_view::npos)
      throw LineError(lettering.Line, "l'écriture est déjà lettrée.");
    // Works only because the field views point into source; a view of a decoded copy would give a
    // meaningless offset.
    const auto offset = [&](std::string_view Field) {
      return static_cast<std::size_t>(Field.data() - source.data());
    };
    places[i] = {offset(letter), offset(letter) + letter.size(), offset(dateLet),
                 offset(dateLet) + dateLet.size()};
    // Keeps the exact final length: two empty fields given code "AA" and an eight-character date
    // add 10 bytes.
    size = size - letter.size() - dateLet.size() + lettering.Code.size() + date.size();
  }
  std::string copy;
  copy.reserve(size);
  std::size_t from = 0;
  // Copies the untouched bytes since the last patch, writes Text, then resumes after the old
  // field. Begin must not be below from, so calls have to come in byte order.
  const auto patch = [&](std::size_t Begin, std::size_t End, std::string_view Text) {
    copy.append(source.substr(from, Begin - from));
    copy.append(Text);
    from = End;
  };
  for (const auto& [line, i] : order) {
    const TPlace& place = places[i];
    const std::string_view code = Letterings[i].Code;
    // The two columns may stand in either order in the file, and patch needs the earlier one
    // first.
    if (place.LetterBegin < place.DateBegin) {
      patch(place.LetterBegin, place.LetterEnd, code);
      patch(place.DateBegin, place.DateEnd, date);
    } else {
      patch(place.DateBegin, place.DateEnd, date);
      patch(place.LetterBegin, place.LetterEnd, code);
    }
  }
  copy.append(source.substr(from));
  return copy;
}

}  // namespace tallivo
