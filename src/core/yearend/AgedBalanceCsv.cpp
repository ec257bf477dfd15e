// SPDX-License-Identifier: GPL-3.0-or-later
#include "yearend/AgedBalanceCsv.h"

#include <algorithm>
#include <vector>

#include "amounts/SpreadsheetCells.h"
#include "amounts/TextEncoding.h"

namespace tallivo {

namespace {

// Builds the CSV as UTF-16 text and converts it to UTF-8 once, at the end. Keys, labels and total
// names go through Cell, which guards and then quotes them; amounts go through Amount, which only
// changes the decimal point. The row lambda in AgedBalanceCsv puts both together in the column
// order of the heading.
std::u16string Cell(std::u16string_view Text, char16_t Separator) {
  std::u16string cell = GuardedTextCell(Text);
  if (cell.find_first_of(std::u16string{Separator, u'"', u'\r', u'\n'}) == std::u16string::npos)
    return cell;
  std::u16string quoted = u"\"";
  for (const char16_t c : cell) {
    // A quote inside a quoted cell is doubled: a"b is written "a""b".
    if (c == u'"') quoted += u'"';
    quoted += c;
  }
  return quoted + u'"';
}

// Canonical amounts are plain ASCII, so each char widens to one UTF-16 unit: "-1234.50" becomes
// "-1234,50". They skip the text guard so that a spreadsheet still sees numbers.
std::u16string Amount(const std::string& Canonical, char16_t DecimalSeparator) {
  std::u16string out(Canonical.begin(), Canonical.end());
  std::replace(out.begin(), out.end(), u'.', DecimalSeparator);
  return out;
}

}  // namespace

std::u16string AgedSideName(TAgedSide Side) {
  switch (Side) {
    case TAgedSide::Customer:
      return u"Clients";
    case TAgedSide::Supplier:
      return u"Fournisseurs";
    case TAgedSide::Other:
      break;
  }
  return u"Autres comptes";
}

std::u16string AgedSideTotalName(TAgedSide Side) {
  switch (Side) {
    case TAgedSide::Customer:
      return u"Total clients";
    case TAgedSide::Supplier:
      return u"Total fournisseurs";
    case TAgedSide::Other:
      break;
  }
  return u"Total autres comptes";
}

std::u16string AgedBucketTitle(std::size_t Bucket) {
  static const char16_t* const titles[AgedBucketCount] = {u"0-30 j", u"31-60 j", u"61-90 j",
                                                          u"91-180 j", u"> 180 j"};
  return Bucket < AgedBucketCount ? titles[Bucket] : u"";
}

std::string AgedBalanceCsv(const TAgedBalance& Balance, const TFormatSettings& Settings) {
  const char16_t decimal = Settings.DecimalSeparator;
  // The cell separator always differs from the decimal one, so an amount never needs quotes.
  const char16_t separator = decimal == u',' ? u';' : u',';
  std::u16string text;
  const auto row = [&](std::u16string_view Key, std::u16string_view Label, const TAgedSums& Sums) {
    text += Cell(Key, separator) + separator + Cell(Label, separator) + separator +
            Amount(Sums.Balance, decimal);
    for (const std::string& amount : Sums.Amounts) text += separator + Amount(amount, decimal);
    text += u"\r\n";
  };
  text += u"Compte";
  text += separator;
  text += u"Libellé";
  text += separator;
  text += u"Solde";
  for (std::size_t b = 0; b < AgedBucketCount; ++b) text += separator + AgedBucketTitle(b);
  text += u"\r\n";
  // Goes through the accounts once per side, so rows are grouped by side whatever the order of
  // Balance.Accounts.
  for (std::size_t s = 0; s < AgedSideCount; ++s) {
    const auto side = static_cast<TAgedSide>(s);
    bool any = false;
    for (const TAgedAccount& account : Balance.Accounts) {
      if (account.Side != side) continue;
      row(account.Key, account.Label, account.Sums);
      any = true;
    }
    // A side without accounts gets no total row, while the general total below is always written.
    if (any) row(AgedSideTotalName(side), u"", Balance.SideTotals[s]);
  }
  row(u"Total général", u"", Balance.Totals);
  return "\xEF\xBB\xBF" + ToUtf8(text);
}

}  // namespace tallivo
