// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/FecHeader.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace tallivo {

namespace {

// Recognises the header line of an accounting export and maps its columns to fields. SplitHeader
// tries each separator on that line and keeps the split in which FieldNamed knows the most names;
// IsFecHeader asks only whether one was kept. ReadColumns then turns a kept header into column
// indexes, throwing on a repeated or missing column. Names must stay in the order of TFecField's
// values, since FecFieldName and FieldNamed go between index and enumerator by a cast.
constexpr std::array<std::string_view, FecFieldCount> Names = {
    "JournalCode", "JournalLib",    "EcritureNum", "EcritureDate", "CompteNum",
    "CompteLib",   "CompAuxNum",    "CompAuxLib",  "PieceRef",     "PieceDate",
    "EcritureLib", "Debit",         "Credit",      "EcritureLet",  "DateLet",
    "ValidDate",   "Montantdevise", "Idevise",     "Montant",      "Sens"};

// Other names exports give the same columns, folded (FoldedName).
struct TAlias {
  std::u16string_view Name;
  TFecField Field;
};
constexpr TAlias Aliases[] = {
    {u"journallibelle", TFecField::JournalLib},
    {u"comptelibelle", TFecField::CompteLib},
    {u"compteauxnum", TFecField::CompAuxNum},
    {u"compteauxlib", TFecField::CompAuxLib},
    {u"ecriturelettrage", TFecField::EcritureLet},
    {u"datelettrage", TFecField::DateLet},
    {u"devise", TFecField::Idevise},
};

// A header name as compared: without spaces and quotes, accents taken off
// the Latin letters, lower case.
std::u16string FoldedName(std::u16string_view Name) {
  // From and To are paired by position: a letter added to one needs its plain letter at the same
  // index in the other.
  static constexpr std::u16string_view From = u"àâäáãåçéèêëíìîïñóòôöõúùûüýÿ";
  static constexpr std::u16string_view To = u"aaaaaaceeeeiiiinooooouuuuyy";
  std::u16string out;
  for (char16_t c : Name) {
    if (c == u' ' || c == u'\u00A0' || c == u'\u202F' || c == u'"' || c == u'\'' || c == u'\t')
      continue;
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    // These capitals sit 0x20 below their small letters, U+00D7 (the multiplication sign) being no
    // letter. This must come before the lookup, as From holds small letters only: "É" becomes "é",
    // then "e".
    if (c >= u'\u00C0' && c <= u'\u00DE' && c != u'\u00D7') c = static_cast<char16_t>(c + 0x20);
    if (const auto at = From.find(c); at != std::u16string_view::npos) c = To[at];
    out.push_back(c);
  }
  return out;
}

// Whether a line's first bytes are valid UTF-8 as far as they go, for the
// header read before the whole file is checked.
TTextEncoding HeaderEncoding(std::string_view Line) {
  return IsValidUtf8(Line) ? TTextEncoding::Utf8 : TTextEncoding::Windows1252;
}

}  // namespace

std::string_view FecFieldName(TFecField Field) {
  return Names.at(static_cast<std::size_t>(Field));
}

bool IsFecHeader(std::string_view Bytes) {
  return fec::SplitHeader(Bytes, nullptr).has_value();
}

namespace fec {

std::optional<TFecField> FieldNamed(std::u16string_view Name) {
  const std::u16string folded = FoldedName(Name);
  for (std::size_t i = 0; i < FecFieldCount; ++i) {
    const std::string_view name = Names[i];
    // The sizes are compared first because std::equal reads as many characters of folded as name
    // has.
    if (name.size() == folded.size() &&
        std::equal(name.begin(), name.end(), folded.begin(), [](char A, char16_t B) {
          const char lower = A >= 'A' && A <= 'Z' ? static_cast<char>(A - 'A' + 'a') : A;
          return static_cast<char16_t>(lower) == B;
        })) {
      return static_cast<TFecField>(i);
    }
  }
  if (folded == u"idevise") return TFecField::Idevise;
  for (const auto& alias : Aliases) {
    if (alias.Name == folded) return alias.Field;
  }
  return std::nullopt;
}

std::optional<THeader> SplitHeader(std::string_view Bytes, TTextEncoding* Encoding) {
  const std::size_t begin = BomLength(Bytes);
  // An empty file may have no buffer at all: memchr takes none.
  const void* lf = Bytes.size() > begin
                       ? std::memchr(Bytes.data() + begin, '\n', Bytes.size() - begin)
                       : nullptr;
  const std::size_t firstLineEnd =
      lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - Bytes.data()) : Bytes.size();
  // A BOM settles UTF-8 without looking at the names; otherwise the first line alone decides.
  const TTextEncoding encoding =
      begin > 0 ? TTextEncoding::Utf8 : HeaderEncoding(Bytes.substr(begin, firstLineEnd - begin));
  if (Encoding) *Encoding = encoding;
  std::optional<THeader> best;
  std::size_t bestKnown = 0;
  // Only a strictly higher count replaces the best split, so on a tie the separator listed first
  // wins.
  for (const char separator : {'\t', '|', ';'}) {
    // The header's fields, counted first, then taken.
    const TRecord counted = SplitRecord(Bytes, begin, separator, nullptr, 0, false);
    if (counted.Fault == TRecordFault::QuoteOpen) continue;
    // InnerLineEnds counts the line feeds inside quoted names and the 1 stands for the header's
    // own line: a name broken over two lines gives 2.
    THeader header{separator, std::vector<TSpan>(counted.Fields), counted.Next,
                   counted.InnerLineEnds + 1};
    SplitRecord(Bytes, begin, separator, header.Names.data(), header.Names.size(), false);
    std::array<bool, FecFieldCount> seen{};
    std::size_t known = 0;
    for (const auto& name : header.Names) {
      // Names are short; anything long is no name.
      if (name.End - name.Begin > 64) continue;
      const auto field =
          FieldNamed(DecodeAs(Bytes.substr(name.Begin, name.End - name.Begin), encoding));
      // A field counts once however often it is named: "Debit;Debit;Credit" scores 2, not 3.
      if (field && !seen[static_cast<std::size_t>(*field)]) {
        seen[static_cast<std::size_t>(*field)] = true;
        ++known;
      }
    }
    if (known > bestKnown) {
      bestKnown = known;
      best = std::move(header);
    }
  }
  if (bestKnown < KnownNamesForHeader) return std::nullopt;
  return best;
}

TFecAmountForm ReadColumns(std::string_view Bytes, const THeader& Header,
                           TTextEncoding NamesEncoding, std::array<int, FecFieldCount>& Columns) {
  Columns.fill(-1);
  for (std::size_t i = 0; i < Header.Names.size(); ++i) {
    const TSpan& name = Header.Names[i];
    // The same limit as in SplitHeader, so that both take the same columns for known ones.
    if (name.End - name.Begin > 64) continue;
    const auto field =
        FieldNamed(DecodeAs(Bytes.substr(name.Begin, name.End - name.Begin), NamesEncoding));
    if (!field) continue;
    int& column = Columns[static_cast<std::size_t>(*field)];
    // Two spellings of one field clash too: "Devise" and "Idevise" both give Idevise.
    if (column >= 0) {
      throw EFecError(1, "la colonne " + std::string(FecFieldName(*field)) + " figure deux fois.");
    }
    column = static_cast<int>(i);
  }
  const auto has = [&](TFecField Which) { return Columns[static_cast<std::size_t>(Which)] >= 0; };
  const auto missing = [](TFecField Which) {
    return EFecError(1, "la colonne " + std::string(FecFieldName(Which)) + " manque.");
  };
  // Relies on the enum's order: the fields up to Idevise are required, while Montant and Sens come
  // after it. Debit and Credit are left to the checks below, since the other pair can replace
  // them.
  for (std::size_t i = 0; i <= static_cast<std::size_t>(TFecField::Idevise); ++i) {
    const auto which = static_cast<TFecField>(i);
    if (which != TFecField::Debit && which != TFecField::Credit && !has(which))
      throw missing(which);
  }
  // Debit and Credit win when a file has both pairs.
  if (has(TFecField::Debit) && has(TFecField::Credit)) return TFecAmountForm::DebitCredit;
  if (has(TFecField::Montant) && has(TFecField::Sens)) return TFecAmountForm::MontantSens;
  if (!has(TFecField::Debit) && !has(TFecField::Credit) &&
      (has(TFecField::Montant) || has(TFecField::Sens))) {
    throw missing(has(TFecField::Montant) ? TFecField::Sens : TFecField::Montant);
  }
  // Reached with just one of Debit and Credit, whose partner is named, or with no amount column at
  // all, where Debit is named.
  throw missing(has(TFecField::Debit) ? TFecField::Credit : TFecField::Debit);
}

}  // namespace fec

}  // namespace tallivo
