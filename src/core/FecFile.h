#pragma once
// TFecFile: a FEC (Fichier des Écritures Comptables) read from its bytes, with
// the byte offsets of every line and field, so that a copy can be written
// byte for byte (FecWriter.h), and its accounts with their unlettered lines.
//
// What is read:
// - the header line names the columns: the 18 standard ones (JournalCode …
//   Idevise), or the same with Montant and Sens in place of Debit and Credit.
//   Names are matched without regard to ASCII case ("MontantDevise" is
//   Montantdevise) and with blanks around ignored; the columns may come in any
//   order, and columns with other names are allowed (kept, never read). When
//   both Debit/Credit and Montant/Sens are there, Debit and Credit are used.
// - the separator is the tab or "|", whichever the header line splits into
//   more known names; fields are never quoted.
// - the encoding: UTF-8 with a BOM, UTF-8, or else ISO-8859-15 (a file that
//   is not valid UTF-8). Separators, amounts, dates and codes are ASCII in all
//   three, so only the texts shown (numbers and labels) are decoded.
// - lines end with LF or CRLF, mixed if need be; the last one may lack it.
//   Empty lines are skipped (they still count in line numbers).
// - amounts: see ReadFecAmount (decimal comma, or point; no grouping). Dates:
//   AAAAMMJJ; EcritureDate is required, PieceDate, DateLet and ValidDate may
//   be empty. Sens is D or C (either case). CompteNum is required. Other
//   fields are not checked.
// Line numbers are 1-based lines of the file, the header being line 1.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "TextDecoding.h"

namespace tallivo {

enum class TFecField : std::uint8_t {
  JournalCode,
  JournalLib,
  EcritureNum,
  EcritureDate,
  CompteNum,
  CompteLib,
  CompAuxNum,
  CompAuxLib,
  PieceRef,
  PieceDate,
  EcritureLib,
  Debit,
  Credit,
  EcritureLet,
  DateLet,
  ValidDate,
  Montantdevise,
  Idevise,
  Montant,
  Sens
};
inline constexpr std::size_t FecFieldCount = 20;

// The field's standard name, as the header writes it ("EcritureLet").
std::string_view FecFieldName(TFecField Field);

enum class TFecAmountForm { DebitCredit, MontantSens };

// A file that looks like a FEC but breaks its rules, or a request about it
// that cannot be met. what() is French, in UTF-8, and starts with
// "Ligne <n> : " when a line is at fault (Line() > 0), e.g.
// "Ligne 12 : 17 champs au lieu de 18.".
class EFecError : public std::runtime_error {
 public:
  EFecError(std::size_t Line, const std::string& Message);
  // The 1-based line at fault; 0 when the error is not about one line.
  std::size_t Line() const { return FLine; }

 private:
  std::size_t FLine;
};

// An account: the lines whose key is Key. The key is CompAuxNum when the line
// has one, else CompteNum (blanks around trimmed, decoded).
struct TFecAccount {
  std::u16string Key;
  // CompAuxLib (for an auxiliary key) or CompteLib of the first line that
  // has one, blanks around trimmed.
  std::u16string Label;
  bool Auxiliary = false;  // the key came from CompAuxNum
  std::size_t LineCount = 0;
  std::size_t UnletteredCount = 0;  // lines whose EcritureLet is empty or blank
  // Sum of Debit − Credit over the unlettered lines, canonical (CanonicalText),
  // with as many decimals as the longest amount among them; "0" for none.
  std::string UnletteredBalance = "0";
  // Highest lettering code (IsLetterCode) in the account's EcritureLet, ""
  // when none; other texts there ("a", "AAAA") do not count.
  std::string HighestCode;
  friend bool operator==(const TFecAccount&, const TFecAccount&) = default;
};

// One unlettered line of an account, for the list and the lettered copy.
struct TFecEntry {
  std::size_t Line = 0;  // 1-based line in the file
  std::string Amount;    // Debit − Credit (or Montant, negated for C), canonical
  std::string Date;      // EcritureDate, AAAAMMJJ
  std::u16string PieceRef;
  std::u16string Label;  // EcritureLib
  friend bool operator==(const TFecEntry&, const TFecEntry&) = default;
};

// True when the first line of Bytes (after a BOM) is a FEC header: split by
// tab or "|", at least 10 of its fields are standard field names. Such a file
// is handed to TFecFile::Parse, which may still refuse it (a column missing).
// Never throws.
bool IsFecHeader(std::string_view Bytes);

class TFecFile {
 public:
  // Reads a whole file. Throws EFecError naming the line for a header that
  // is not a FEC's or lacks a column, a line with the wrong number of fields,
  // a bad amount, date or Sens, or an empty CompteNum; std::bad_alloc.
  static TFecFile Parse(std::string Bytes);

  const std::string& Bytes() const { return FBytes; }
  char Separator() const { return FSeparator; }
  TTextEncoding Encoding() const { return FEncoding; }
  bool HasBom() const { return FHasBom; }
  TFecAmountForm AmountForm() const { return FAmountForm; }
  // Fields per line, the header's count (18, or more with extra columns).
  std::size_t FieldsPerLine() const { return FFieldsPerLine; }

  // Entries are the data lines (not the header, not empty lines), 0-based.
  std::size_t EntryCount() const { return FLineOfEntry.size(); }
  std::size_t EntryLine(std::size_t Entry) const { return FLineOfEntry.at(Entry); }
  // The entry on a 1-based file line; std::nullopt for the header, an empty
  // line or a line past the end.
  std::optional<std::size_t> EntryAtLine(std::size_t Line) const;
  // The field's raw bytes, and the offset of its first byte in Bytes(). Throws
  // std::out_of_range for a bad entry or a column the file does not have
  // (Debit in a Montant/Sens file).
  std::string_view Field(std::size_t Entry, TFecField Which) const;
  std::size_t FieldOffset(std::size_t Entry, TFecField Which) const;
  // The field decoded in the file's encoding, blanks around trimmed.
  std::u16string FieldText(std::size_t Entry, TFecField Which) const;
  bool IsLettered(std::size_t Entry) const;

  // The accounts, ordered by key (byte order of the key as written), each
  // listed even when all its lines are lettered.
  const std::vector<TFecAccount>& Accounts() const { return FAccounts; }
  std::optional<std::size_t> FindAccount(std::u16string_view Key) const;
  // The account's unlettered lines in file order. Throws std::out_of_range for
  // a bad index; the second form throws EFecError (line 0)
  // "Le compte <key> n'est pas dans le fichier." for an unknown key.
  std::vector<TFecEntry> UnletteredEntries(std::size_t Account) const;
  std::vector<TFecEntry> UnletteredEntries(std::u16string_view Key) const;

 private:
  TFecFile() = default;
  std::size_t Column(TFecField Which) const;

  std::string FBytes;
  char FSeparator = '\t';
  TTextEncoding FEncoding = TTextEncoding::Utf8;
  bool FHasBom = false;
  TFecAmountForm FAmountForm = TFecAmountForm::DebitCredit;
  std::size_t FFieldsPerLine = 0;
  std::array<int, FecFieldCount> FColumns{};  // -1 when the file lacks it
  std::vector<std::size_t> FLineOfEntry;
  // FieldsPerLine() + 1 offsets per entry: where each field starts, then one
  // past the end of the line's text (before CR/LF) plus one, so that field i
  // ends one byte before field i + 1 starts.
  std::vector<std::size_t> FStarts;
  std::vector<TFecAccount> FAccounts;
  std::vector<std::vector<std::size_t>> FEntriesOfAccount;
};

}  // namespace tallivo
