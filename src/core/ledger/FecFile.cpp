// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/FecFile.h"

#include <algorithm>
#include <stdexcept>

#include "ledger/FecAccounts.h"
#include "ledger/FecHeader.h"
#include "ledger/FecLineValues.h"
#include "ledger/FecRecords.h"
#include "ledger/FecValues.h"
#include "ledger/LetterCodes.h"

namespace tallivo {

// Reads a FEC in one pass over its bytes, then answers questions about its entries. The header
// settles the separator and columns; after that each record is split, checked, and added both to
// the current run of its entry and to the tally of its account. Keys, labels and numbers stay raw
// views of the bytes during the pass, and are decoded into the final tables once the encoding is
// certain. What is kept per record is mainly its start offset, so the field accessors walk the
// record again at each call.
EFecError::EFecError(std::size_t Line, const std::string& Message)
    : std::runtime_error(Line > 0 ? "Ligne " + std::to_string(Line) + " : " + Message : Message),
      FLine(Line) {}

// The reader's parts (FecRecords.h, FecHeader.h, FecLineValues.h, FecAccounts.h).
using namespace fec;

namespace {

// Entries read before the tables per entry are sized for the whole file, and
// the fewest bytes an entry is counted to take then: 17 separators, a date,
// an account and a line end.
constexpr std::size_t EstimatedAfter = 4096;
constexpr std::size_t ShortestRecord = 28;

}  // namespace

// No hook is passed, so this form never throws EFecReadStopped.
TFecFile TFecFile::Parse(std::string Bytes) {
  return Parse(TFileBytes(std::move(Bytes)));
}

TFecFile TFecFile::Parse(TFileBytes Bytes, const TFecReadProgress& Progress) {
  TFecFile file;
  // Moved in before the view is taken: every view made below, those in drafts and runs included,
  // points into the bytes that file now holds.
  file.FBytes = std::move(Bytes);
  const std::string_view bytes = file.FBytes.View();
  const std::size_t bom = BomLength(bytes);
  file.FHasBom = bom > 0;

  const auto header = SplitHeader(bytes, nullptr);
  if (!header) throw EFecError(1, "l'en-tête n'est pas celui d'un FEC.");
  // The header's names are decoded in the file's encoding: known at once
  // when they are not all ASCII, else found as the records are read.
  const std::string_view headerBytes = bytes.substr(0, header->Next);
  const bool asciiHeader = std::all_of(headerBytes.begin(), headerBytes.end(),
                                       [](char C) { return static_cast<unsigned char>(C) < 0x80; });
  TEncodingCheck encoding = file.FHasBom  ? TEncodingCheck(TTextEncoding::Utf8)
                            : asciiHeader ? TEncodingCheck(bytes)
                                          : TEncodingCheck(EncodingOf(bytes));
  // An ASCII header decodes the same in every encoding.
  const TTextEncoding namesEncoding = asciiHeader ? TTextEncoding::Utf8 : encoding.Known();
  file.FSeparator = header->Separator;
  file.FFieldsPerLine = header->Names.size();
  file.FAmountForm = ReadColumns(bytes, *header, namesEncoding, file.FColumns);

  const std::size_t perLine = file.FFieldsPerLine;
  // One line's fields, and one more to tell a line that has too many.
  std::vector<TSpan> spans(perLine + 1);
  TLineReader reader(bytes, encoding, file.FAmountForm, file.FColumns);
  // The loop ends here, so closing lines made only of separators never reach the checks for a date
  // and an account.
  const std::size_t blankTail = BlankTail(bytes, file.FSeparator);

  // The index loads a key as two eight-byte words, which may read past the key; the end of the
  // bytes tells it when that would also run past the file.
  TAccountIndex accountOfKey(bytes.data() + bytes.size());
  // drafts and tallies grow together and share the index's numbering; accountOfEntry grows in step
  // with FRecordStart.
  std::vector<TAccountDraft> drafts;
  std::vector<TAccountTally> tallies;
  std::vector<std::uint32_t> accountOfEntry;
  std::vector<TEntryRun> runs;
  TEntryRun run{{}, {}, 0, {}};
  // A first record with empty JournalCode and EcritureNum would equal the blank run above; this
  // flag makes it open a run of its own all the same, with its line number.
  bool inRun = false;
  bool dateSeen = false;
  // A run at zero adds nothing to its entry's total and can be dropped. An entry split into runs
  // of 100 and -100 keeps both, and they cancel in UnbalancedEntries.
  const auto closeRun = [&] {
    if (inRun && run.Sum.Mantissa != 0) runs.push_back(run);
  };

  std::size_t line = 1 + header->LineEnds;
  std::size_t previousLine = 0;
  for (std::size_t pos = header->Next; pos < bytes.size() && pos < blankTail;) {
    const std::size_t lineHere = line;
    const TRecord record =
        SplitRecord(bytes, pos, file.FSeparator, spans.data(), spans.size(), false);
    // Done before the fields are used, because the messages below decode numbers and keys with
    // encoding.Known().
    encoding.Check(record.Next);
    // Advanced before the empty-line test so that skipped lines still count. A record with two
    // line ends inside quotes moves it by 3, while lineHere stays on the record's first line.
    line += 1 + record.InnerLineEnds;
    if (record.TextEnd == pos) {
      pos = record.Next;
      continue;
    }
    // The quote faults come before the field count, since an open quote swallows the separators
    // after it and would make that count misleading.
    if (record.Fault == TRecordFault::QuoteOpen) {
      throw EFecError(lineHere, "guillemet ouvert au champ " +
                                    std::to_string(record.FaultField + 1) + " et jamais fermé.");
    }
    if (record.Fault == TRecordFault::QuoteFollowed) {
      throw EFecError(lineHere, "le champ " + std::to_string(record.FaultField + 1) +
                                    " a du texte après son guillemet fermant.");
    }
    if (record.Fields != perLine) {
      throw EFecError(lineHere, FieldsMessage(record.Fields, perLine));
    }
    const std::size_t entry = file.FRecordStart.size();
    // Entry 0 passes the test too, so the hook is first called before any record is stored.
    if (Progress && entry % 4096 == 0 && !Progress(pos, bytes.size())) throw EFecReadStopped();
    if (entry == EstimatedAfter) {
      // The tables per entry sized once from the lines so far, rather than
      // grown (and copied) as the rest come, at most one entry for every
      // ShortestRecord bytes left.
      const std::size_t left = bytes.size() - pos;
      const std::size_t perRecord = std::max<std::size_t>(1, (pos - header->Next) / entry);
      // With 100 bytes per record so far and 1,000,000 left, this gives 10,000 plus an eighth,
      // 11,250, below the cap of 35,714; expected is then 4096 + 11,250 + 1 = 15,347. It is only a
      // reservation: the vectors still grow if more entries come.
      const std::size_t expected =
          entry + std::min(left / perRecord + left / perRecord / 8, left / ShortestRecord) + 1;
      file.FRecordStart.reserve(expected);
      accountOfEntry.reserve(expected);
    }
    file.FRecordStart.push_back(pos);
    if (entry == 0 || previousLine + 1 != lineHere) file.FLineJumps.emplace_back(entry, lineHere);
    previousLine = lineHere;
    pos = record.Next;
    reader.Set(spans.data(), lineHere);
    // The account's key, its place in the table fetched meanwhile.
    const std::string_view compte = reader.Trimmed(TFecField::CompteNum);
    const std::string_view aux = reader.Trimmed(TFecField::CompAuxNum);
    const std::string_view key = aux.empty() ? compte : aux;
    // Holds the key's hash and not the address of a slot, so it stays valid if Find grows the
    // table.
    const TAccountIndex::TKey prepared = accountOfKey.Prepare(key);

    // Copied ahead of the loop, so all four dates of a line are read against the form held before
    // that line, even when one of them sets the file's form.
    const TFecDateForm expected = file.FDateForm;
    for (const auto& [which, required] :
         {std::pair{TFecField::EcritureDate, true}, std::pair{TFecField::PieceDate, false},
          std::pair{TFecField::DateLet, false}, std::pair{TFecField::ValidDate, false}}) {
      const auto form = reader.Date(which, required, expected);
      if (form && !dateSeen) {
        file.FDateForm = *form;
        dateSeen = true;
      }
    }
    const TFecDecimal amount = reader.Amount();
    // Required even when CompAuxNum supplies the key. Dates and amount are read first, so their
    // errors win on a line with several faults.
    if (compte.empty()) throw EFecError(lineHere, "le numéro de compte (CompteNum) manque.");

    // Entries: runs of lines with the same JournalCode and EcritureNum.
    const std::string_view journal = reader.Trimmed(TFecField::JournalCode);
    const std::string_view number = reader.Trimmed(TFecField::EcritureNum);
    // Only neighbouring lines are joined here; an entry taken up again further down opens another
    // run, and UnbalancedEntries brings the two together.
    if (!inRun || journal != run.Journal || number != run.Number) {
      closeRun();
      run = {journal, number, lineHere, {}};
      inRun = true;
    }
    try {
      run.Sum = Added(run.Sum, amount);
    } catch (const std::overflow_error&) {
      throw EFecError(lineHere, "le solde de l'écriture " + Quoted(encoding.Known(), number) +
                                    " est trop grand.");
    }

    bool added = false;
    const std::uint32_t found = accountOfKey.Find(prepared, key, added);
    // A new key's index is the number of keys before it, so exactly one draft and one tally must
    // be appended here. Auxiliary and Collective come from this first line and are not changed by
    // later ones.
    if (added) {
      drafts.emplace_back();
      drafts.back().Key = key;
      drafts.back().Auxiliary = !aux.empty();
      if (!aux.empty()) drafts.back().Collective = compte;
      tallies.emplace_back();
    }
    // Taken after the append above, which may move the tallies in memory.
    TAccountTally& tally = tallies[found];
    accountOfEntry.push_back(found);
    // An empty label leaves the flag unset, so the account's next line tries again. Once it is
    // set, the draft need not be touched for the label.
    if (!tally.Labelled) {
      TAccountDraft& draft = drafts[found];
      draft.Label = reader.Trimmed(draft.Auxiliary ? TFecField::CompAuxLib : TFecField::CompteLib);
      tally.Labelled = !draft.Label.empty();
    }
    ++tally.LineCount;
    const std::string_view letter = reader.Trimmed(TFecField::EcritureLet);
    // Only unlettered lines enter the balance; lettered ones count in LineCount alone.
    if (letter.empty()) {
      ++tally.UnletteredCount;
      try {
        tally.Balance = Added(tally.Balance, amount);
      } catch (const std::overflow_error&) {
        throw EFecError(lineHere,
                        "le solde du compte " + Shown(encoding.Known(), key) + " est trop grand.");
      }
    } else if (IsLetterCode(letter) && letter > drafts[found].HighestCode) {
      drafts[found].HighestCode = std::string(letter);
    }
  }
  // No later record closes the last run.
  closeRun();
  // Settled only now, as the last record may still decide it; the decoding of runs and drafts
  // therefore has to follow.
  file.FEncoding = encoding.Final();
  file.FUnbalanced = UnbalancedEntries(runs, file.FEncoding);

  // Accounts are renumbered here from the order met to key order, so the indexes in tallies no
  // longer apply to the file's tables.
  TAccountTables tables = AccountTables(drafts, tallies, accountOfEntry, file.FEncoding);
  file.FAccounts = std::move(tables.Accounts);
  file.FCollectiveOf = std::move(tables.CollectiveOf);
  file.FAccountFirst = std::move(tables.First);
  file.FAccountEntries = std::move(tables.Entries);
  return file;
}

std::size_t TFecFile::Column(TFecField Which) const {
  const int column = FColumns.at(static_cast<std::size_t>(Which));
  if (column < 0) {
    throw std::out_of_range("the file has no column " + std::string(FecFieldName(Which)));
  }
  return static_cast<std::size_t>(column);
}

std::optional<std::size_t> TFecFile::ColumnOf(TFecField Which) const {
  const int column = FColumns.at(static_cast<std::size_t>(Which));
  if (column < 0) return std::nullopt;
  return static_cast<std::size_t>(column);
}

std::size_t TFecFile::EntryLine(std::size_t Entry) const {
  if (Entry >= EntryCount()) throw std::out_of_range("no such FEC entry");
  const auto after =
      std::upper_bound(FLineJumps.begin(), FLineJumps.end(), Entry,
                       [](std::size_t E, const std::pair<std::size_t, std::size_t>& Jump) {
                         return E < Jump.first;
                       });
  const auto& jump = *(after - 1);
  return jump.second + (Entry - jump.first);
}

// Searches the same jumps by line, which works because entries and lines both rise through them.
std::optional<std::size_t> TFecFile::EntryAtLine(std::size_t Line) const {
  const auto after =
      std::upper_bound(FLineJumps.begin(), FLineJumps.end(), Line,
                       [](std::size_t L, const std::pair<std::size_t, std::size_t>& Jump) {
                         return L < Jump.second;
                       });
  if (after == FLineJumps.begin()) return std::nullopt;
  const auto& jump = *(after - 1);
  const std::size_t entry = jump.first + (Line - jump.second);
  const std::size_t end = after == FLineJumps.end() ? EntryCount() : after->first;
  if (entry >= end) return std::nullopt;
  return entry;
}

std::size_t TFecFile::FieldOffset(std::size_t Entry, TFecField Which) const {
  if (Entry >= EntryCount()) throw std::out_of_range("no such FEC entry");
  return fec::FieldSpan(Bytes(), FRecordStart[Entry], FSeparator, Column(Which)).Begin;
}

// The view points into the file's own bytes and is good only as long as they are.
std::string_view TFecFile::Field(std::size_t Entry, TFecField Which) const {
  if (Entry >= EntryCount()) throw std::out_of_range("no such FEC entry");
  const fec::TSpan span = fec::FieldSpan(Bytes(), FRecordStart[Entry], FSeparator, Column(Which));
  return Bytes().substr(span.Begin, span.End - span.Begin);
}

std::pair<std::string_view, std::string_view> TFecFile::FieldPair(std::size_t Entry,
                                                                  TFecField First,
                                                                  TFecField Second) const {
  if (Entry >= EntryCount()) throw std::out_of_range("no such FEC entry");
  const auto [first, second] =
      fec::FieldSpans(Bytes(), FRecordStart[Entry], FSeparator, Column(First), Column(Second));
  return {Bytes().substr(first.Begin, first.End - first.Begin),
          Bytes().substr(second.Begin, second.End - second.Begin)};
}

std::u16string TFecFile::FieldText(std::size_t Entry, TFecField Which) const {
  if (Entry >= EntryCount()) throw std::out_of_range("no such FEC entry");
  const fec::TSpan span = fec::FieldSpan(Bytes(), FRecordStart[Entry], FSeparator, Column(Which));
  // Blanks are trimmed on the raw bytes, then the text is decoded, and doubled quotes are undone
  // last, only for a quoted field: Dupont ""& Fils"" becomes Dupont "& Fils".
  std::u16string text =
      DecodeAs(fec::TrimBlanks(Bytes().substr(span.Begin, span.End - span.Begin)), FEncoding);
  return span.Quoted ? fec::Unquoted(std::move(text)) : text;
}

// A field holding only blanks counts as unlettered.
bool TFecFile::IsLettered(std::size_t Entry) const {
  return !fec::TrimBlanks(Field(Entry, TFecField::EcritureLet)).empty();
}

}  // namespace tallivo
