// SPDX-License-Identifier: GPL-3.0-or-later
#include "LongSearchLines.h"

#include "amounts/ExactAmountText.h"
#include "search/LongSearchReport.h"
#include "search/ResultNotices.h"

namespace tallivo {

// Turns a finished long search into memo lines, one string per line. The exact matches are laid
// out here one by one, while the nearest and near sums are cut out of the text LongSearchText()
// gives, less the exact count the memo already shows. A stopped search gives a single notice in
// the first case and no lines in the others.
QStringList ExtendedSearchLines(const std::vector<std::string>& Amounts,
                                const TLongSearchResult& Result, const TFormatSettings& Settings) {
  if (Result.Stopped) return {QStringLiteral("Information - Recherche interrompue")};
  const TSumMatches& Exact = Result.Exact;
  QString Header = QStringLiteral("%1 combinaison(s) sur %2 montants")
                       .arg(QString::fromStdString(Exact.Count.str()))
                       .arg(Amounts.size());
  // With 250 matches counted, 100 of them kept and 40 amounts, the header reads "250
  // combinaison(s) sur 40 montants (les 100 premières)".
  if (Exact.Truncated()) Header += QStringLiteral(" (les %1 premières)").arg(Exact.Matches.size());
  QStringList Lines{Header};
  for (const TCombination& Match : Exact.Matches)
    Lines << QString::fromStdU16String(MatchLine(Amounts, Match, Exact.Sum, Settings));
  if (Exact.Count == 0) Lines << QString::fromStdU16String(NoticeNoSolution);
  if (Exact.Order == TMatchOrder::Positions && !Exact.Matches.empty())
    Lines << QStringLiteral(
        "Information - Listées par positions : les moins nombreuses n'ont pas été trouvées à "
        "temps");
  return Lines;
}

QStringList NearestSumsLines(const std::vector<std::string>& Amounts,
                             const TLongSearchResult& Result, const TFormatSettings& Settings) {
  if (Result.Stopped) return {};
  // Skipping empty parts keeps a final newline from becoming a blank memo line.
  QStringList Lines = QString::fromStdString(LongSearchText(Amounts, Result, Settings))
                          .split(u'\n', Qt::SkipEmptyParts);
  // The text begins with the exact sum's matches, "0 combinaison(s)" alone
  // when the nearest sums were looked for: the memo says that already.
  if (Result.NearestSearched && !Lines.isEmpty()) Lines.removeFirst();
  return Lines;
}

QStringList NearMatchesLines(const std::vector<std::string>& Amounts, const std::string& Tolerance,
                             const TLongSearchResult& Result, const TFormatSettings& Settings) {
  if (Result.Stopped) return {};
  // The removal below relies on the near matches coming first, one line each, followed by the
  // exact count: with 3 near matches and no exact one, index 3 is dropped.
  QStringList Lines = QString::fromStdString(LongSearchText(Amounts, Result, Settings))
                          .split(u'\n', Qt::SkipEmptyParts);
  // "0 combinaison(s)" for the exact sum: the memo says that already.
  if (Result.Exact.Count == 0) Lines.removeAt(static_cast<qsizetype>(Result.Near.size()));
  // Added after the removal, since a line put in front earlier would shift that index by one.
  Lines.prepend(QStringLiteral("Écart toléré : ") +
                QString::fromStdU16String(ExactAmountText(Tolerance, Settings)));
  return Lines;
}

}  // namespace tallivo
