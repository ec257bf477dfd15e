// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/FecAccounts.h"

#include <numeric>
#include <stdexcept>
#include <tuple>

#include "amounts/TextEncoding.h"
#include "ledger/FecLineValues.h"
#include "ledger/FecRecords.h"

namespace tallivo {

namespace fec {

// Builds the per-account view of a FEC and answers queries on it. UnbalancedEntries sums the runs
// of each entry and keeps those that do not come to zero. AccountTables sorts the accounts by key
// and groups the entry numbers by account, in one array cut up by the offsets in First. TFecFile's
// queries find an account by key, then go back to the file's bytes for just that account's
// records, so amounts, dates and texts are decoded on demand.
std::vector<TFecUnbalanced> UnbalancedEntries(const std::vector<TEntryRun>& Runs,
                                              TTextEncoding Encoding) {
  // Runs of one entry cut apart by other lines are summed together.
  std::vector<std::size_t> byKey(Runs.size());
  std::iota(byKey.begin(), byKey.end(), std::size_t{0});
  // Sorts indexes, not runs, so that runs of the same journal and number become neighbours. Being
  // stable, it keeps such runs in their order in Runs.
  std::stable_sort(byKey.begin(), byKey.end(), [&](std::size_t A, std::size_t B) {
    return std::tie(Runs[A].Journal, Runs[A].Number) < std::tie(Runs[B].Journal, Runs[B].Number);
  });
  std::vector<TEntryRun> unbalanced;
  for (std::size_t i = 0; i < byKey.size();) {
    TEntryRun whole = Runs[byKey[i]];
    std::size_t j = i + 1;
    for (; j < byKey.size() && Runs[byKey[j]].Journal == whole.Journal &&
           Runs[byKey[j]].Number == whole.Number;
         ++j) {
      const TEntryRun& part = Runs[byKey[j]];
      // The entry is reported at the smallest line of its runs, whichever run is summed first.
      whole.Line = std::min(whole.Line, part.Line);
      try {
        whole.Sum = AddFec(whole.Sum, part.Sum);
      } catch (const std::overflow_error&) {
        throw EFecError(part.Line, "le solde de l'écriture " + Quoted(Encoding, part.Number) +
                                       " est trop grand.");
      }
    }
    // A zero mantissa is a zero sum at any scale, so no rescaling is needed.
    if (whole.Sum.Mantissa != 0) unbalanced.push_back(whole);
    i = j;
  }
  // The groups come out in journal and number order; this puts them in line order for the caller.
  std::sort(unbalanced.begin(), unbalanced.end(),
            [](const TEntryRun& A, const TEntryRun& B) { return A.Line < B.Line; });
  std::vector<TFecUnbalanced> entries;
  entries.reserve(unbalanced.size());
  for (const TEntryRun& entry : unbalanced) {
    entries.push_back({DecodeAs(entry.Journal, Encoding), DecodeAs(entry.Number, Encoding),
                       entry.Line, CanonicalText(entry.Sum)});
  }
  return entries;
}

// Tallies runs parallel to Drafts, and AccountOfEntry holds an index into Drafts for each entry.
// Both Drafts and AccountOfEntry are consumed: codes are moved out of the first and the second is
// emptied.
TAccountTables AccountTables(std::vector<TAccountDraft>& Drafts,
                             const std::vector<TAccountTally>& Tallies,
                             std::vector<std::uint32_t>& AccountOfEntry, TTextEncoding Encoding) {
  TAccountTables tables;
  std::vector<std::uint32_t> order(Drafts.size());
  std::iota(order.begin(), order.end(), std::uint32_t{0});
  std::sort(order.begin(), order.end(),
            [&](std::uint32_t A, std::uint32_t B) { return Drafts[A].Key < Drafts[B].Key; });
  // rank is the inverse of order: order gives the draft at a sorted place, rank the sorted place
  // of a draft.
  std::vector<std::uint32_t> rank(Drafts.size());
  for (std::size_t i = 0; i < order.size(); ++i) rank[order[i]] = static_cast<std::uint32_t>(i);
  tables.First.assign(Drafts.size() + 1, 0);
  // A counting sort. With keys "512" and "401", rank is {1, 0}; for AccountOfEntry {0, 1, 0} the
  // counts {0, 1, 2} add up to First {0, 1, 3}, and Entries becomes {1, 0, 2}. Account r owns
  // Entries from First[r] up to, not including, First[r + 1].
  for (const std::uint32_t a : AccountOfEntry) ++tables.First[rank[a] + 1];
  std::partial_sum(tables.First.begin(), tables.First.end(), tables.First.begin());
  tables.Entries.resize(AccountOfEntry.size());
  {
    // next holds the free place of each account, on a copy because First must stay intact. Entries
    // are taken in rising order, so each account's list keeps the file's order.
    std::vector<std::size_t> next(tables.First.begin(), tables.First.end() - 1);
    for (std::size_t e = 0; e < AccountOfEntry.size(); ++e)
      tables.Entries[next[rank[AccountOfEntry[e]]]++] = e;
  }
  // Swapping with an empty vector gives the memory back before the accounts are built; clear()
  // would keep the capacity.
  std::vector<std::uint32_t>().swap(AccountOfEntry);
  for (const std::uint32_t i : order) {
    TAccountDraft& draft = Drafts[i];
    TFecAccount account;
    account.Key = DecodeAs(draft.Key, Encoding);
    account.Label = draft.LabelQuoted ? Unquoted(DecodeAs(draft.Label, Encoding))
                                      : DecodeAs(draft.Label, Encoding);
    account.Auxiliary = draft.Auxiliary;
    account.LineCount = Tallies[i].LineCount;
    account.UnletteredCount = Tallies[i].UnletteredCount;
    account.UnletteredBalance = CanonicalText(Tallies[i].Balance);
    account.HighestCode = std::move(draft.HighestCode);
    tables.Accounts.push_back(std::move(account));
    // Pushed in step with Accounts, so one index serves both.
    tables.CollectiveOf.push_back(DecodeAs(draft.Collective, Encoding));
  }
  return tables;
}

}  // namespace fec

using fec::TSpan;

// The binary search is a quick first try whose hit is confirmed by equality. A miss proves nothing
// when the orders differ, hence the full scan before giving up.
std::optional<std::size_t> TFecFile::FindAccount(std::u16string_view Key) const {
  const auto at =
      std::lower_bound(FAccounts.begin(), FAccounts.end(), Key,
                       [](const TFecAccount& A, std::u16string_view K) { return A.Key < K; });
  if (at != FAccounts.end() && at->Key == Key)
    return static_cast<std::size_t>(at - FAccounts.begin());
  // Keys are ordered by their bytes, which is not UTF-16 order past ASCII.
  for (std::size_t i = 0; i < FAccounts.size(); ++i) {
    if (FAccounts[i].Key == Key) return i;
  }
  return std::nullopt;
}

std::vector<TFecEntry> TFecFile::UnletteredEntries(std::size_t Account) const {
  return Entries(Account, nullptr);
}

// Codes[i] is the lettering code of the i-th entry returned; earlier contents are dropped.
std::vector<TFecEntry> TFecFile::LetteredEntries(std::size_t Account,
                                                 std::vector<std::string>& Codes) const {
  Codes.clear();
  return Entries(Account, &Codes);
}

// Codes also selects the entries: null keeps those without a lettering code, non-null keeps those
// with one and collects the codes.
std::vector<TFecEntry> TFecFile::Entries(std::size_t Account,
                                         std::vector<std::string>* Codes) const {
  if (Account >= FAccounts.size()) throw std::out_of_range("no such FEC account");
  std::vector<TFecEntry> entries;
  if (Codes == nullptr) entries.reserve(FAccounts[Account].UnletteredCount);
  std::vector<TSpan> spans(FFieldsPerLine + 1);
  fec::TEncodingCheck encoding(FEncoding);
  fec::TLineReader reader(Bytes(), encoding, FAmountForm, FColumns);
  // Reads through spans and reader, so it is valid only once the current record has been split and
  // set. Quotes are undone after decoding.
  const auto text = [&](TFecField Which) {
    const TSpan& span = spans[Column(Which)];
    std::u16string decoded = DecodeAs(reader.Trimmed(Which), FEncoding);
    return span.Quoted ? fec::Unquoted(std::move(decoded)) : decoded;
  };
  // Each record split only as far as the last of the columns read here.
  std::size_t needed = 0;
  // Columns may stand in any order, so the furthest one read sets the limit: if it has index 13,
  // needed is 14. The amount columns depend on the file's amount form. A field read below must be
  // listed here, or its span is not filled for the record.
  for (const TFecField which :
       {TFecField::EcritureLet, TFecField::EcritureDate, TFecField::PieceRef,
        TFecField::EcritureLib, TFecField::JournalCode,
        FAmountForm == TFecAmountForm::DebitCredit ? TFecField::Debit : TFecField::Montant,
        FAmountForm == TFecAmountForm::DebitCredit ? TFecField::Credit : TFecField::Sens})
    needed = std::max(needed, Column(which) + 1);
  for (std::size_t i = FAccountFirst[Account]; i < FAccountFirst[Account + 1]; ++i) {
    const std::size_t entry = FAccountEntries[i];
    fec::SplitRecord(Bytes(), FRecordStart[entry], FSeparator, spans.data(), needed, true);
    reader.Set(spans.data(), 0);
    const std::string_view code = reader.Trimmed(TFecField::EcritureLet);
    // With null Codes an empty code passes and "AA" is skipped; with Codes given it is the
    // reverse.
    if (code.empty() != (Codes == nullptr)) continue;
    if (Codes != nullptr) Codes->emplace_back(code);
    const std::size_t line = EntryLine(entry);
    // Set again with the real line before the date and amount are read.
    reader.Set(spans.data(), line);
    const auto date = ReadFecDate(reader.Trimmed(TFecField::EcritureDate));
    // A date that cannot be read becomes an empty string and the entry is still returned.
    entries.push_back({line, CanonicalText(reader.Amount()),
                       date ? std::string(date->CompactText()) : std::string(),
                       text(TFecField::PieceRef), text(TFecField::EcritureLib),
                       text(TFecField::JournalCode)});
  }
  return entries;
}

std::vector<std::size_t> TFecFile::AuxiliaryAccountsOf(std::u16string_view Collective) const {
  std::vector<std::size_t> accounts;
  for (std::size_t i = 0; i < FAccounts.size(); ++i) {
    // FCollectiveOf is parallel to FAccounts; the result holds indexes into both, in account
    // order.
    if (FAccounts[i].Auxiliary && FCollectiveOf[i] == Collective) accounts.push_back(i);
  }
  return accounts;
}

// A key that is itself an account wins. Otherwise it may be a collective account, which has no
// entries of its own here: the error then lists its auxiliaries to choose from.
std::vector<TFecEntry> TFecFile::UnletteredEntries(std::u16string_view Key) const {
  const auto account = FindAccount(Key);
  if (account) return UnletteredEntries(*account);
  const std::vector<std::size_t> auxiliaries = AuxiliaryAccountsOf(Key);
  if (auxiliaries.empty())
    throw EFecError(0, "Le compte " + ToUtf8(Key) + " n'est pas dans le fichier.");
  constexpr std::size_t Named = 20;
  std::string list;
  // At most 20 accounts are named: with 23, the first 20 are followed by "… (23 comptes
  // auxiliaires en tout)".
  for (std::size_t i = 0; i < auxiliaries.size() && i < Named; ++i) {
    const TFecAccount& aux = FAccounts[auxiliaries[i]];
    const std::size_t open = aux.UnletteredCount;
    // French keeps the singular for 0 as for 1, hence the test above 1.
    list += (i > 0 ? ", " : "") + ToUtf8(aux.Key) + " (" + std::to_string(open) +
            (open > 1 ? " lignes non lettrées)" : " ligne non lettrée)");
  }
  if (auxiliaries.size() > Named)
    list += ", … (" + std::to_string(auxiliaries.size()) + " comptes auxiliaires en tout)";
  throw EFecError(0, "Le compte " + ToUtf8(Key) +
                         " est un compte collectif ; choisissez l'un de ses comptes "
                         "auxiliaires : " +
                         list + ".");
}

}  // namespace tallivo
