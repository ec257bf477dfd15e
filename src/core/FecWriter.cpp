/*
 * Produces a copy of a FEC in which chosen lines receive a lettering code and a date, every other
 * byte staying as it was. All requests are checked first, then turned into byte ranges to replace,
 * and the copy is assembled in one pass over the source. A bad request throws before any output is
 * built.
 */
#include "FecWriter.h"

#include <algorithm>
#include <stdexcept>

#include "FecValues.h"
#include "LetterCodes.h"

namespace tallivo {

namespace {

std::invalid_argument LineError(std::size_t Line, const std::string& Message) {
  return std::invalid_argument("Ligne " + std::to_string(Line) + " : " + Message);
}

// A byte range of the source to write anew.
struct TPatch {
  // End is one past the last byte, so an empty field has Begin equal to End and the patch is a
  // pure insertion. Text is a view: the lettering or date string behind it must outlive the patch.
  std::size_t Begin;
  std::size_t End;
  std::string_view Text;
};

}  // namespace

std::string WriteLetteredFec(const TFecFile& File, const std::vector<TFecLettering>& Letterings,
                             std::string_view Date) {
  if (!IsFecDate(Date)) {
    throw std::invalid_argument("Date de lettrage incorrecte : \xC2\xAB " + std::string(Date) +
                                " \xC2\xBB (attendu AAAAMMJJ).");
  }
  std::vector<std::size_t> lines;
  lines.reserve(Letterings.size());
  for (const auto& lettering : Letterings) lines.push_back(lettering.Line);
  std::sort(lines.begin(), lines.end());
  if (const auto twice = std::adjacent_find(lines.begin(), lines.end()); twice != lines.end()) {
    throw LineError(*twice, "l'écriture est lettrée deux fois.");
  }
  const std::string date = WriteFecDate(Date, File.DateForm());
  std::vector<TPatch> patches;
  patches.reserve(2 * Letterings.size());
  for (const auto& lettering : Letterings) {
    const auto entry = File.EntryAtLine(lettering.Line);
    if (!entry) throw LineError(lettering.Line, "ce n'est pas une écriture du fichier.");
    if (!IsLetterCode(lettering.Code)) {
      throw LineError(lettering.Line,
                      "code de lettrage incorrect : \xC2\xAB " + lettering.Code + " \xC2\xBB.");
    }
    if (File.IsLettered(*entry)) throw LineError(lettering.Line, "l'écriture est déjà lettrée.");
    for (const auto& [field, text] :
         {std::pair{TFecField::EcritureLet, std::string_view(lettering.Code)},
          std::pair{TFecField::DateLet, std::string_view(date)}}) {
      const std::size_t begin = File.FieldOffset(*entry, field);
      patches.push_back({begin, begin + File.Field(*entry, field).size(), text});
    }
  }
  // Letterings come in any order and DateLet may precede EcritureLet in the file, yet the copy
  // loop needs ascending offsets, or patch.Begin - from would wrap around.
  std::sort(patches.begin(), patches.end(),
            [](const TPatch& A, const TPatch& B) { return A.Begin < B.Begin; });
  const std::string_view source = File.Bytes();
  std::string copy;
  copy.reserve(source.size() + patches.size() * 8);
  std::size_t from = 0;
  for (const auto& patch : patches) {
    copy.append(source.substr(from, patch.Begin - from));
    copy.append(patch.Text);
    from = patch.End;
  }
  copy.append(source.substr(from));
  return copy;
}

}  // namespace tallivo
