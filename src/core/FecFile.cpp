/*
 * Parses a FEC accounting file held in memory, checks it line by line and groups its entries by
 * account. Parse keeps the raw bytes and records where each field starts; the accessors later cut
 * fields out of those bytes and decode them on demand. While reading, it gathers one draft per
 * account, then sorts the drafts and turns them into the final account list. A fault in the
 * content is reported as an EFecError with its line number.
 */
#include "FecFile.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <unordered_map>

#include "FecValues.h"
#include "LetterCodes.h"
#include "TextEncoding.h"

namespace tallivo {

namespace {

// Indexed by the numeric value of TFecField, so both must keep the same order. Montant and Sens
// come last, as the other way to give an amount.
constexpr std::array<std::string_view, FecFieldCount> Names = {
    "JournalCode", "JournalLib",    "EcritureNum", "EcritureDate", "CompteNum",
    "CompteLib",   "CompAuxNum",    "CompAuxLib",  "PieceRef",     "PieceDate",
    "EcritureLib", "Debit",         "Credit",      "EcritureLet",  "DateLet",
    "ValidDate",   "Montantdevise", "Idevise",     "Montant",      "Sens"};

// Known names a first line needs to be taken for a FEC header. Half of the 18
// and more: no column of amounts has such a header by chance, while a FEC
// that lost a few columns is still recognised and refused with the reason.
constexpr std::size_t KnownNamesForHeader = 10;

std::string_view TrimBlanks(std::string_view Text) {
  while (!Text.empty() && Text.front() == ' ') Text.remove_prefix(1);
  while (!Text.empty() && Text.back() == ' ') Text.remove_suffix(1);
  return Text;
}

// Changes only A to Z, independent of the locale; bytes of accented letters pass unchanged.
char AsciiLower(char C) {
  return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}

// Matches without regard to ASCII case or surrounding spaces. The sizes are compared first because
// std::equal reads as many characters from Names[i] as Name has.
std::optional<TFecField> FieldNamed(std::string_view Name) {
  Name = TrimBlanks(Name);
  for (std::size_t i = 0; i < FecFieldCount; ++i) {
    if (Names[i].size() == Name.size() &&
        std::equal(Name.begin(), Name.end(), Names[i].begin(),
                   [](char A, char B) { return AsciiLower(A) == AsciiLower(B); })) {
      return static_cast<TFecField>(i);
    }
  }
  return std::nullopt;
}

std::size_t BomLength(std::string_view Bytes) {
  return Bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

// The line starting at Begin: its text without CR/LF, and where the next starts.
struct TLineSpan {
  // End of the text, before any CR.
  std::size_t TextEnd;
  std::size_t Next;
};

// Begin must not be past the end of Bytes. For "ab\r\ncd" from 0, TextEnd is 2 and Next is 4. A
// last line without LF ends with the bytes, and a CR alone does not end a line.
TLineSpan LineAt(std::string_view Bytes, std::size_t Begin) {
  const void* lf = std::memchr(Bytes.data() + Begin, '\n', Bytes.size() - Begin);
  const std::size_t end =
      lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - Bytes.data()) : Bytes.size();
  // The test against Begin keeps the look back inside this line.
  const std::size_t textEnd = end > Begin && Bytes[end - 1] == '\r' ? end - 1 : end;
  return {textEnd, lf ? end + 1 : end};
}

std::vector<std::string_view> Split(std::string_view Line, char Separator) {
  std::vector<std::string_view> fields;
  std::size_t begin = 0;
  // Running one step past the end pushes the last field too, so "a||b" gives three fields and an
  // empty line gives one empty field.
  for (std::size_t i = 0; i <= Line.size(); ++i) {
    if (i == Line.size() || Line[i] == Separator) {
      fields.push_back(Line.substr(begin, i - begin));
      begin = i + 1;
    }
  }
  return fields;
}

struct THeader {
  char Separator;
  std::vector<std::string_view> Names;
};

// Splits the first line by each candidate separator and keeps the split with the most known names.
// The returned names are views into Bytes, which must outlive them.
std::optional<THeader> SplitHeader(std::string_view Bytes) {
  const std::size_t begin = BomLength(Bytes);
  const std::string_view line = Bytes.substr(begin, LineAt(Bytes, begin).TextEnd - begin);
  std::optional<THeader> best;
  std::size_t bestKnown = 0;
  for (const char separator : {'\t', '|'}) {
    THeader header{separator, Split(line, separator)};
    std::array<bool, FecFieldCount> seen{};
    std::size_t known = 0;
    for (const auto name : header.Names) {
      // A repeated name counts once here, so that repeats cannot reach the threshold; Parse
      // refuses them later.
      if (const auto field = FieldNamed(name); field && !seen[static_cast<std::size_t>(*field)]) {
        seen[static_cast<std::size_t>(*field)] = true;
        ++known;
      }
    }
    // The strict comparison leaves a tie to the tab, which is tried first.
    if (known > bestKnown) {
      bestKnown = known;
      best = std::move(header);
    }
  }
  if (bestKnown < KnownNamesForHeader) return std::nullopt;
  return best;
}

// An account while the lines are read; its key and label still raw bytes.
struct TAccountDraft {
  // A view into the file's bytes, like Label; both are decoded once the reading is over.
  std::string_view Key;
  std::string_view Label;
  bool Auxiliary = false;
  std::size_t LineCount = 0;
  // Entries whose EcritureLet is blank; only these make up Balance, while LineCount takes in all
  // entries.
  std::size_t UnletteredCount = 0;
  TFecDecimal Balance;
  std::string HighestCode;
  std::vector<std::size_t> Entries;
};

}  // namespace

std::string_view FecFieldName(TFecField Field) {
  return Names.at(static_cast<std::size_t>(Field));
}

EFecError::EFecError(std::size_t Line, const std::string& Message)
    : std::runtime_error(Line > 0 ? "Ligne " + std::to_string(Line) + " : " + Message : Message),
      FLine(Line) {}

// Looks at the first line only. Parse may still refuse the file, for instance over a missing or
// repeated column.
bool IsFecHeader(std::string_view Bytes) {
  return SplitHeader(Bytes).has_value();
}

namespace {

// Decodes with the file's own encoding, so that messages are UTF-8 even when the file is not.
std::string Shown(const TFecFile& File, std::string_view Raw) {
  return ToUtf8(DecodeAs(Raw, File.Encoding()));
}

std::string Quoted(const TFecFile& File, std::string_view Raw) {
  return "\xC2\xAB " + Shown(File, Raw) + " \xC2\xBB";
}

// Debit − Credit, or Montant signed by Sens. Throws EFecError naming the line.
TFecDecimal EntryAmount(const TFecFile& File, std::size_t Entry) {
  const std::size_t line = File.EntryLine(Entry);
  const auto amount = [&](TFecField Which) {
    const std::string_view raw = File.Field(Entry, Which);
    const auto value = ReadFecAmount(raw);
    if (!value) {
      throw EFecError(line, "montant " + std::string(FecFieldName(Which)) +
                                " incorrect : " + Quoted(File, raw) + ".");
    }
    return *value;
  };
  // A debit of 100.00 and a credit of 30.50 give 69.50. In the other form, 12.50 with sens C gives
  // -12.50.
  if (File.AmountForm() == TFecAmountForm::DebitCredit) {
    return SubtractFec(amount(TFecField::Debit), amount(TFecField::Credit));
  }
  TFecDecimal value = amount(TFecField::Montant);
  const std::string_view sens = TrimBlanks(File.Field(Entry, TFecField::Sens));
  if (sens == "D" || sens == "d") return value;
  if (sens == "C" || sens == "c") return {-value.Mantissa, value.Scale};
  if (sens.empty()) throw EFecError(line, "le sens (Sens) manque.");
  throw EFecError(line, "sens " + Quoted(File, sens) + " incorrect (attendu D ou C).");
}

void CheckDate(const TFecFile& File, std::size_t Entry, TFecField Which, bool Required) {
  const std::string_view raw = TrimBlanks(File.Field(Entry, Which));
  const std::string name(FecFieldName(Which));
  // A blank date is an error only where the date is required.
  if (raw.empty()) {
    if (Required) throw EFecError(File.EntryLine(Entry), "la date " + name + " manque.");
    return;
  }
  if (!IsFecDate(raw)) {
    throw EFecError(File.EntryLine(Entry),
                    "date " + name + " incorrecte : " + Quoted(File, raw) + " (attendu AAAAMMJJ).");
  }
}

std::string FieldsMessage(std::size_t Got, std::size_t Expected) {
  return std::to_string(Got) + (Got > 1 ? " champs" : " champ") + " au lieu de " +
         std::to_string(Expected) + ".";
}

}  // namespace

TFecFile TFecFile::Parse(std::string Bytes) {
  TFecFile file;
  file.FBytes = std::move(Bytes);
  // This view, the header names and the draft keys all point into FBytes, which must not change
  // until parsing ends.
  const std::string_view bytes = file.FBytes;
  const std::size_t bom = BomLength(bytes);
  file.FHasBom = bom > 0;
  // A BOM settles the encoding. Without one, the whole file must be valid UTF-8, or it is read as
  // ISO 8859-15.
  file.FEncoding =
      file.FHasBom || IsValidUtf8(bytes) ? TTextEncoding::Utf8 : TTextEncoding::Iso8859_15;

  const auto header = SplitHeader(bytes);
  if (!header) throw EFecError(1, "l'en-tête n'est pas celui d'un FEC.");
  file.FSeparator = header->Separator;
  file.FFieldsPerLine = header->Names.size();
  // -1 marks a column that the header does not have.
  file.FColumns.fill(-1);
  for (std::size_t i = 0; i < header->Names.size(); ++i) {
    const auto field = FieldNamed(header->Names[i]);
    // Unknown columns are allowed; they still count in FFieldsPerLine.
    if (!field) continue;
    int& column = file.FColumns[static_cast<std::size_t>(*field)];
    if (column >= 0) {
      throw EFecError(1, "la colonne " + std::string(FecFieldName(*field)) + " figure deux fois.");
    }
    column = static_cast<int>(i);
  }
  const auto has = [&](TFecField Which) {
    return file.FColumns[static_cast<std::size_t>(Which)] >= 0;
  };
  const auto missing = [](TFecField Which) {
    return EFecError(1, "la colonne " + std::string(FecFieldName(Which)) + " manque.");
  };
  // Every column up to Idevise is required except Debit and Credit, which depend on the amount
  // form chosen below.
  for (std::size_t i = 0; i <= static_cast<std::size_t>(TFecField::Idevise); ++i) {
    const auto which = static_cast<TFecField>(i);
    if (which != TFecField::Debit && which != TFecField::Credit && !has(which))
      throw missing(which);
  }
  // Debit and Credit win when both forms are complete. Otherwise the error names the absent half
  // of the pair that was begun: Montant alone asks for Sens, Debit alone asks for Credit, and with
  // none of the four it asks for Debit.
  if (has(TFecField::Debit) && has(TFecField::Credit)) {
    file.FAmountForm = TFecAmountForm::DebitCredit;
  } else if (has(TFecField::Montant) && has(TFecField::Sens)) {
    file.FAmountForm = TFecAmountForm::MontantSens;
  } else if (!has(TFecField::Debit) && !has(TFecField::Credit) &&
             (has(TFecField::Montant) || has(TFecField::Sens))) {
    throw missing(has(TFecField::Montant) ? TFecField::Sens : TFecField::Montant);
  } else {
    throw missing(has(TFecField::Debit) ? TFecField::Credit : TFecField::Debit);
  }

  std::unordered_map<std::string_view, std::size_t> accountOfKey;
  std::vector<TAccountDraft> drafts;
  const std::size_t perLine = file.FFieldsPerLine;
  // Growing the offsets line by line would copy them over and over.
  const auto lineCount = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
  // Each entry stores one start per field and one closing offset. Header and blank lines are
  // counted too, so the reserve is large enough.
  file.FStarts.reserve(lineCount * (perLine + 1));
  file.FLineOfEntry.reserve(lineCount);
  std::size_t line = 1;
  for (std::size_t pos = LineAt(bytes, bom).Next; pos < bytes.size();) {
    ++line;
    const TLineSpan span = LineAt(bytes, pos);
    if (span.TextEnd == pos) {
      pos = span.Next;
      continue;
    }
    const std::size_t base = file.FStarts.size();
    file.FStarts.push_back(pos);
    const char* const textEnd = bytes.data() + span.TextEnd;
    // Each field starts one byte after a separator. When the last byte is a separator, p reaches
    // textEnd and memchr, given a length of zero, ends the loop.
    for (const char* p = bytes.data() + pos;
         (p = static_cast<const char*>(
              std::memchr(p, file.FSeparator, static_cast<std::size_t>(textEnd - p)))) != nullptr;
         ++p) {
      file.FStarts.push_back(static_cast<std::size_t>(p - bytes.data()) + 1);
    }
    // One start per field has been stored so far, so the difference is the field count. This must
    // be checked before anything is read by column.
    if (file.FStarts.size() - base != perLine) {
      throw EFecError(line, FieldsMessage(file.FStarts.size() - base, perLine));
    }
    // The closing offset acts as if a separator followed the text, so that the last field ends
    // like the others. "a|bc" at byte 100 stores 100, 102 and 105, and its second field runs from
    // 102 up to 104.
    file.FStarts.push_back(span.TextEnd + 1);
    const std::size_t entry = file.FLineOfEntry.size();
    file.FLineOfEntry.push_back(line);
    pos = span.Next;

    // The checks read through Field, so the offsets and the line number have to be stored before
    // this point.
    CheckDate(file, entry, TFecField::EcritureDate, true);
    CheckDate(file, entry, TFecField::PieceDate, false);
    CheckDate(file, entry, TFecField::DateLet, false);
    CheckDate(file, entry, TFecField::ValidDate, false);
    const TFecDecimal amount = EntryAmount(file, entry);
    const std::string_view compte = TrimBlanks(file.Field(entry, TFecField::CompteNum));
    if (compte.empty()) throw EFecError(line, "le numéro de compte (CompteNum) manque.");
    const std::string_view aux = TrimBlanks(file.Field(entry, TFecField::CompAuxNum));
    // The auxiliary account takes precedence: entries with the same CompAuxNum form one account
    // even if their CompteNum differ.
    const std::string_view key = aux.empty() ? compte : aux;

    // The map holds an index, not a pointer, because drafts may move as it grows. For a key
    // already present, the size passed here is ignored.
    const auto [found, added] = accountOfKey.try_emplace(key, drafts.size());
    if (added) {
      drafts.emplace_back();
      drafts.back().Key = key;
      // The first entry with a key decides this, and with it which label column is read.
      drafts.back().Auxiliary = !aux.empty();
    }
    TAccountDraft& account = drafts[found->second];
    // The first label that is not blank is kept.
    if (account.Label.empty()) {
      account.Label = TrimBlanks(
          file.Field(entry, account.Auxiliary ? TFecField::CompAuxLib : TFecField::CompteLib));
    }
    ++account.LineCount;
    account.Entries.push_back(entry);
    const std::string_view letter = TrimBlanks(file.Field(entry, TFecField::EcritureLet));
    if (letter.empty()) {
      ++account.UnletteredCount;
      try {
        // Only unlettered entries enter the balance. An overflow is turned into an error that
        // names the line and the account.
        account.Balance = AddFec(account.Balance, amount);
      } catch (const std::overflow_error&) {
        throw EFecError(line, "le solde du compte " + Shown(file, key) + " est trop grand.");
      }
    } else if (IsLetterCode(letter) && letter > account.HighestCode) {
      // Codes compare as strings, so "AAC" replaces "AAB". Lettering that is not a letter code
      // still keeps its entry out of the balance.
      account.HighestCode = std::string(letter);
    }
  }

  std::vector<std::size_t> order(drafts.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Sorts indexes rather than drafts, by the raw bytes of the key, so "10" comes before "9". Keys
  // are unique, which makes the order definite.
  std::sort(order.begin(), order.end(),
            [&](std::size_t A, std::size_t B) { return drafts[A].Key < drafts[B].Key; });
  for (const std::size_t i : order) {
    TAccountDraft& draft = drafts[i];
    TFecAccount account;
    account.Key = DecodeAs(draft.Key, file.FEncoding);
    account.Label = DecodeAs(draft.Label, file.FEncoding);
    account.Auxiliary = draft.Auxiliary;
    account.LineCount = draft.LineCount;
    account.UnletteredCount = draft.UnletteredCount;
    account.UnletteredBalance = CanonicalText(draft.Balance);
    account.HighestCode = std::move(draft.HighestCode);
    // Both lists grow together, so one index finds an account and its entries.
    file.FAccounts.push_back(std::move(account));
    file.FEntriesOfAccount.push_back(std::move(draft.Entries));
  }
  return file;
}

// Throws std::out_of_range for a column that the header lacks, such as Montant in a file that has
// only Debit and Credit.
std::size_t TFecFile::Column(TFecField Which) const {
  const int column = FColumns.at(static_cast<std::size_t>(Which));
  if (column < 0) {
    throw std::out_of_range("the file has no column " + std::string(FecFieldName(Which)));
  }
  return static_cast<std::size_t>(column);
}

std::optional<std::size_t> TFecFile::EntryAtLine(std::size_t Line) const {
  // Line numbers were stored in rising order, which the binary search needs. The header and blank
  // lines have no entry and give std::nullopt.
  const auto it = std::lower_bound(FLineOfEntry.begin(), FLineOfEntry.end(), Line);
  if (it == FLineOfEntry.end() || *it != Line) return std::nullopt;
  return static_cast<std::size_t>(it - FLineOfEntry.begin());
}

std::size_t TFecFile::FieldOffset(std::size_t Entry, TFecField Which) const {
  if (Entry >= EntryCount()) throw std::out_of_range("no such FEC entry");
  // With 18 fields per line, column 3 of entry 2 is at index 2 * 19 + 3 = 41. The offset counts
  // from the start of the file, BOM included.
  return FStarts[Entry * (FFieldsPerLine + 1) + Column(Which)];
}

// The raw field, spaces included, as a view into FBytes that must not outlive the file.
std::string_view TFecFile::Field(std::size_t Entry, TFecField Which) const {
  const std::size_t begin = FieldOffset(Entry, Which);
  // The next start less one is the separator; for the last column it is the end of the text,
  // thanks to the closing offset.
  const std::size_t end = FStarts[Entry * (FFieldsPerLine + 1) + Column(Which) + 1] - 1;
  return std::string_view(FBytes).substr(begin, end - begin);
}

std::u16string TFecFile::FieldText(std::size_t Entry, TFecField Which) const {
  return DecodeAs(TrimBlanks(Field(Entry, Which)), FEncoding);
}

bool TFecFile::IsLettered(std::size_t Entry) const {
  return !TrimBlanks(Field(Entry, TFecField::EcritureLet)).empty();
}

// The key must match exactly, case included; stored keys were trimmed and decoded by Parse.
std::optional<std::size_t> TFecFile::FindAccount(std::u16string_view Key) const {
  for (std::size_t i = 0; i < FAccounts.size(); ++i) {
    if (FAccounts[i].Key == Key) return i;
  }
  return std::nullopt;
}

std::vector<TFecEntry> TFecFile::UnletteredEntries(std::size_t Account) const {
  std::vector<TFecEntry> entries;
  // Entries come out in file order, as Parse stored them. An account index out of range throws
  // std::out_of_range.
  for (const std::size_t entry : FEntriesOfAccount.at(Account)) {
    if (IsLettered(entry)) continue;
    // Amounts are not stored; each is read again from its fields, which Parse has already checked.
    entries.push_back({EntryLine(entry), CanonicalText(EntryAmount(*this, entry)),
                       std::string(TrimBlanks(Field(entry, TFecField::EcritureDate))),
                       FieldText(entry, TFecField::PieceRef),
                       FieldText(entry, TFecField::EcritureLib)});
  }
  return entries;
}

std::vector<TFecEntry> TFecFile::UnletteredEntries(std::u16string_view Key) const {
  const auto account = FindAccount(Key);
  // An unknown key belongs to no line, hence the 0.
  if (!account) throw EFecError(0, "Le compte " + ToUtf8(Key) + " n'est pas dans le fichier.");
  return UnletteredEntries(*account);
}

}  // namespace tallivo
