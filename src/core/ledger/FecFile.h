// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TFecFile: a FEC (Fichier des Écritures Comptables) read from its bytes,
// with the byte offset of every record, so that a copy can be written byte
// for byte (FecWriter.h), and its accounts with their unlettered lines. The
// bytes are held once (TFileBytes: a memory map, or a buffer handed over);
// the fields of a line are found again when asked for.
//
// What is read:
// - the header line names the columns: the 18 standard ones (JournalCode …
//   Idevise), or the same with Montant and Sens in place of Debit and Credit.
//   Names are matched ignoring case, accents, spaces and surrounding quotes,
//   with the variants exports write (CompteAuxNum for CompAuxNum,
//   CompteAuxLib, JournalLibelle, CompteLibelle, EcritureLettrage, DateLettrage,
//   Devise and IDevise for Idevise); the columns may come in any order, and
//   columns with other names are allowed (kept, never read). When both
//   Debit/Credit and Montant/Sens are there, Debit and Credit are used.
// - the separator is the tab, "|" or ";", whichever the header line splits
//   into more known names. A field may be quoted as RFC 4180 writes it
//   ("Dupont ""& Fils""; Paris"): the quotes are not part of its value, and a
//   quoted field may hold the separator and line ends.
// - the encoding: UTF-8 with a BOM, UTF-8, else Windows-1252 when a byte
//   from 80 to 9F appears (a spreadsheet's save), else ISO-8859-15.
//   Separators, amounts, dates and codes are ASCII in all of them, so only
//   the texts shown (numbers and labels) are decoded.
// - lines end with LF or CRLF, mixed if need be; the last one may lack it.
//   Empty lines are skipped (they still count in line numbers), and so are
//   lines of blanks and separators alone at the end of the file.
// - amounts: see ReadFecAmountAnyForm (decimal comma or point, grouping by
//   threes). Dates: AAAAMMJJ, JJ/MM/AAAA, AAAA-MM-JJ or JJ/MM/AA (ReadFecDate);
//   the form of the first date met is the file's (DateForm()); EcritureDate is
//   required, PieceDate, DateLet and ValidDate may be empty. Sens is D or C
//   (either case), or +1 / 1 for a debit and -1 for a credit. CompteNum is
//   required. Other fields are not checked.
// - an entry (the lines of one EcritureNum within one JournalCode) whose
//   Debit − Credit does not come to zero is listed in Unbalanced(); the file
//   is still read.
// Line numbers are 1-based lines of the file, the header being line 1.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "amounts/TextDecoding.h"
#include "ledger/FecValues.h"
#include "ledger/FileBytes.h"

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
  // has one, as FieldText reads it: quotes undone, blanks around trimmed.
  std::u16string Label;
  bool Auxiliary = false;  // the key came from CompAuxNum
  std::size_t LineCount = 0;
  std::size_t UnletteredCount = 0;  // lines whose EcritureLet is empty or blank
  // Sum of Debit − Credit over the unlettered lines, canonical (CanonicalText),
  // with as many decimals as the longest amount among them; "0" for none.
  std::string UnletteredBalance = "0";
  // Highest lettering code in the account's EcritureLet, ignoring case and
  // given in capitals ("aab" counts as AAB), "" when none; other texts there
  // ("a", "AAAA", "a1b") do not count.
  std::string HighestCode;
  friend bool operator==(const TFecAccount&, const TFecAccount&) = default;
};

// An entry whose lines do not balance: its JournalCode and EcritureNum
// (decoded, blanks around trimmed), its first line, and Debit − Credit over
// its lines, canonical and never "0".
struct TFecUnbalanced {
  std::u16string Journal;
  std::u16string Number;
  std::size_t Line = 0;
  std::string Gap;
  friend bool operator==(const TFecUnbalanced&, const TFecUnbalanced&) = default;
};

// One unlettered line of an account, for the list and the lettered copy.
struct TFecEntry {
  std::size_t Line = 0;  // 1-based line in the file
  std::string Amount;    // Debit − Credit (or Montant, negated for C), canonical
  std::string Date;      // EcritureDate, AAAAMMJJ
  std::u16string PieceRef;
  std::u16string Label;      // EcritureLib
  std::u16string Journal{};  // JournalCode
  friend bool operator==(const TFecEntry&, const TFecEntry&) = default;
};

// A read given up because its progress hook asked it to stop.
class EFecReadStopped : public std::runtime_error {
 public:
  EFecReadStopped() : std::runtime_error("La lecture du FEC a été interrompue.") {}
};

// Told, now and then during a read, how many of the file's bytes have been
// gone through (Done of Total); returns false to stop the read. Called on the
// reading thread, every few thousand lines: it must be cheap.
using TFecReadProgress = std::function<bool(std::size_t Done, std::size_t Total)>;

// True when the first line of Bytes (after a BOM) is a FEC header: split by
// tab, "|" or ";", at least 10 of its fields are field names (or variants). Such a file
// is handed to TFecFile::Parse, which may still refuse it (a column missing).
// Never throws.
bool IsFecHeader(std::string_view Bytes);

class TFecFile {
 public:
  // Reads a whole file. Throws EFecError naming the line for a header that
  // is not a FEC's or lacks a column, a line with the wrong number of fields,
  // a bad amount, date or Sens, a quote left open, or an empty CompteNum;
  // std::bad_alloc. A field quoted in a message is cut after 40 characters
  // ("…"). Memory beyond the bytes: a few words per entry and per account.
  // With Progress, throws EFecReadStopped as soon as it returns false.
  static TFecFile Parse(std::string Bytes);
  static TFecFile Parse(TFileBytes Bytes, const TFecReadProgress& Progress = {});

  std::string_view Bytes() const { return FBytes.View(); }
  char Separator() const { return FSeparator; }
  TTextEncoding Encoding() const { return FEncoding; }
  bool HasBom() const { return FHasBom; }
  TFecAmountForm AmountForm() const { return FAmountForm; }
  // The form of the file's dates, that of the first one met (AAAAMMJJ for a
  // file without any).
  TFecDateForm DateForm() const { return FDateForm; }
  // The 0-based column of a field in the header, std::nullopt when the file
  // lacks it; whatever name variant the header gives it.
  std::optional<std::size_t> ColumnOf(TFecField Which) const;
  // Fields per line, the header's count (18, or more with extra columns).
  std::size_t FieldsPerLine() const { return FFieldsPerLine; }

  // Entries are the data lines (not the header, not empty lines), 0-based.
  std::size_t EntryCount() const { return FRecordStart.size(); }
  // Throws std::out_of_range for a bad entry.
  std::size_t EntryLine(std::size_t Entry) const;
  // The entry on a 1-based file line; std::nullopt for the header, an empty
  // line or a line past the end.
  std::optional<std::size_t> EntryAtLine(std::size_t Line) const;
  // The field's raw bytes (inside its quotes when quoted, a doubled quote
  // left doubled), and the offset of their first byte in Bytes(). Throws
  // std::out_of_range for a bad entry or a column the file does not have
  // (Debit in a Montant/Sens file).
  std::string_view Field(std::size_t Entry, TFecField Which) const;
  std::size_t FieldOffset(std::size_t Entry, TFecField Which) const;
  // Field of two fields at once, the record walked once; the offset of each
  // is its data() less Bytes().data().
  std::pair<std::string_view, std::string_view> FieldPair(std::size_t Entry, TFecField First,
                                                          TFecField Second) const;
  // The field decoded in the file's encoding, quotes undone, blanks around
  // trimmed.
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
  // The account's lettered lines in file order, and each one's EcritureLet
  // as written, blanks around trimmed (Codes, as many). Throws
  // std::out_of_range for a bad index.
  std::vector<TFecEntry> LetteredEntries(std::size_t Account,
                                         std::vector<std::string>& Codes) const;
  // An unknown key that is the CompteNum of auxiliary accounts (a collective
  // account such as 411000) throws EFecError (line 0) naming it as such and
  // listing those accounts with their unlettered lines.
  std::vector<TFecEntry> UnletteredEntries(std::u16string_view Key) const;
  // The accounts whose key is a CompAuxNum and whose first line has CompteNum
  // Collective (decoded, trimmed), in the order of Accounts().
  std::vector<std::size_t> AuxiliaryAccountsOf(std::u16string_view Collective) const;

  // The entries that do not balance, in file order.
  const std::vector<TFecUnbalanced>& Unbalanced() const { return FUnbalanced; }

 private:
  TFecFile() = default;
  std::size_t Column(TFecField Which) const;
  // The account's unlettered lines, or its lettered ones with their codes
  // when Codes is given.
  std::vector<TFecEntry> Entries(std::size_t Account, std::vector<std::string>* Codes) const;

  TFileBytes FBytes;
  char FSeparator = '\t';
  TTextEncoding FEncoding = TTextEncoding::Utf8;
  bool FHasBom = false;
  TFecAmountForm FAmountForm = TFecAmountForm::DebitCredit;
  TFecDateForm FDateForm = TFecDateForm::Compact;
  std::size_t FFieldsPerLine = 0;
  std::array<int, FecFieldCount> FColumns{};  // -1 when the file lacks it
  // Where each entry's record starts in the bytes.
  std::vector<std::size_t> FRecordStart;
  // (entry, line) where an entry is not on the line after the previous one's
  // first line (the first entry, and after empty lines or quoted line ends);
  // lines in between follow one another.
  std::vector<std::pair<std::size_t, std::size_t>> FLineJumps;
  std::vector<TFecAccount> FAccounts;
  // The CompteNum of each auxiliary account's first line ("" for others).
  std::vector<std::u16string> FCollectiveOf;
  // The entries of account a: FAccountEntries[FAccountFirst[a] .. FAccountFirst[a + 1]).
  std::vector<std::size_t> FAccountFirst;
  std::vector<std::size_t> FAccountEntries;
  std::vector<TFecUnbalanced> FUnbalanced;
};

}  // namespace tallivo
