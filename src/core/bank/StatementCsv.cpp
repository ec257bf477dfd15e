// SPDX-License-Identifier: GPL-3.0-or-later
#include "bank/StatementCsv.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "amounts/AmountCell.h"
#include "amounts/CsvReader.h"
#include "amounts/TextDecoding.h"
#include "amounts/TextEncoding.h"

namespace tallivo {

namespace {

// Reads a bank statement from a table, either CSV bytes or records already cut into cells. A first
// pass looks for the header, a record whose folded column names give a date and an amount, or a
// debit and a credit. A second pass starts again from the first record with TStatementTableReader:
// lines above the header give the account, currency and balances, lines below it give
// transactions, label continuations or balances. The header's line number divides the two, so both
// passes must number the records alike.
constexpr std::size_t HeaderSearchLines = 30;
constexpr TFormatSettings CellSettings{u',', u' '};
constexpr char16_t Separators[] = {u';', u'\t', u','};

// A column name as compared: lower case, accents off the Latin letters,
// without blanks, quotes, apostrophes, "." and "_".
std::u16string Folded(std::u16string_view Name) {
  static constexpr std::u16string_view From = u"àâäáãåçéèêëíìîïñóòôöõúùûüýÿ";
  static constexpr std::u16string_view To = u"aaaaaaceeeeiiiinooooouuuuyy";
  std::u16string out;
  for (char16_t c : Name) {
    if (c == u' ' || c == u'\u00A0' || c == u'\u202F' || c == u'"' || c == u'\'' ||
        c == u'\u2019' || c == u'\t' || c == u'.' || c == u'_')
      continue;
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    // Accented capitals lie 0x20 below their small letters, so É becomes é here and e on the next
    // line; the accent table needs small letters only. The multiplication sign sits in that range
    // without being a letter.
    if (c >= u'\u00C0' && c <= u'\u00DE' && c != u'\u00D7') c = static_cast<char16_t>(c + 0x20);
    if (const auto at = From.find(c); at != std::u16string_view::npos) c = To[at];
    out.push_back(c);
  }
  return out;
}

bool StartsWith(std::u16string_view Text, std::u16string_view Start) {
  // A text shorter than Start yields a shorter piece and compares unequal, so no length test is
  // needed.
  return Text.substr(0, Start.size()) == Start;
}

// Positions of the columns in a record. Names has one entry per header cell, used or not, so that
// a column's position also finds its name for error messages.
struct TColumns {
  std::optional<std::size_t> Date, ValueDate, Amount, Debit, Credit, Cheque, Reference;
  std::vector<std::size_t> Labels;
  std::vector<std::string> Names;  // as the header writes them, UTF-8, trimmed
  bool Euros = false;
  // Debit alone or credit alone is not enough: half of the movements would have no amount.
  bool Complete() const { return Date && (Amount || (Debit && Credit)); }
};

TColumns HeaderColumns(const std::vector<std::u16string>& Cells) {
  TColumns columns;
  // The first column of a kind wins: with two booking dates side by side, the left one is used.
  // Label columns are instead all collected, in their order.
  const auto take = [](std::optional<std::size_t>& Column, std::size_t At) {
    if (!Column) Column = At;
  };
  for (std::size_t i = 0; i < Cells.size(); ++i) {
    columns.Names.emplace_back(TrimmedText(ToUtf8(Cells[i])));
    const std::u16string name = Folded(Cells[i]);
    // The order of the tests decides: "datedevaleur" also starts with "date" and must be tried as
    // a value date first, and a name containing "cheque" is a cheque column whatever it starts
    // with.
    if (name.find(u"cheque") != std::u16string::npos) {
      take(columns.Cheque, i);
    } else if (StartsWith(name, u"datevaleur") || StartsWith(name, u"datedevaleur") ||
               name == u"valeur") {
      take(columns.ValueDate, i);
    } else if (StartsWith(name, u"date")) {
      take(columns.Date, i);
    } else if (StartsWith(name, u"libelle") || StartsWith(name, u"intitule") ||
               StartsWith(name, u"detail") || StartsWith(name, u"description")) {
      columns.Labels.push_back(i);
    } else if (StartsWith(name, u"montant")) {
      take(columns.Amount, i);
      columns.Euros = columns.Euros || name.find(u"eur") != std::u16string::npos;
    } else if (StartsWith(name, u"debit")) {
      take(columns.Debit, i);
      columns.Euros = columns.Euros || name.find(u"eur") != std::u16string::npos;
    } else if (StartsWith(name, u"credit")) {
      take(columns.Credit, i);
    } else if (StartsWith(name, u"reference")) {
      take(columns.Reference, i);
    }
  }
  return columns;
}

// The separator and the header's line, when one is found among the first lines.
struct THeaderFound {
  char16_t Separator = u';';
  std::size_t Line = 0;
  TColumns Columns;
};

// Consumes up to 30 records from Next, so the caller needs a fresh source to read the table
// itself.
std::optional<THeaderFound> FindHeaderIn(const TNextTableRecord& Next, char16_t Separator) {
  TCsvRecord record;
  for (std::size_t n = 0; n < HeaderSearchLines && Next(record); ++n) {
    TColumns columns = HeaderColumns(record.Cells);
    if (columns.Complete()) return THeaderFound{Separator, record.Line, std::move(columns)};
  }
  return std::nullopt;
}

std::optional<THeaderFound> FindHeader(std::u16string_view Text) {
  // The first separator that yields a complete header is taken. The comma comes last, as it also
  // turns up inside amounts and labels of files separated otherwise.
  for (const char16_t separator : Separators) {
    if (Text.find(separator) == std::u16string_view::npos) continue;
    TCsvReader reader(Text, separator);
    if (auto found =
            FindHeaderIn([&](TCsvRecord& Record) { return reader.Next(Record); }, separator))
      return found;
  }
  return std::nullopt;
}

[[noreturn]] void RefuseWithoutHeader() {
  throw EBankStatementError(0, "",
                            "aucune ligne d'en-tête « Date » avec « Montant », ou « Débit » "
                            "et « Crédit », dans les 30 premières lignes.");
}

// The record's cells in UTF-8, blanks around off, each converted once.
std::vector<std::string> Utf8Cells(const std::vector<std::u16string>& Cells) {
  std::vector<std::string> out;
  out.reserve(Cells.size());
  for (const auto& cell : Cells) out.emplace_back(TrimmedText(ToUtf8(cell)));
  return out;
}

std::string Utf8Cell(const std::vector<std::string>& Cells, std::optional<std::size_t> At) {
  // A record may have fewer cells than the header; the missing ones read as empty.
  if (!At || *At >= Cells.size()) return {};
  return Cells[*At];
}

std::optional<TBankDate> CellDate(std::string_view Text) {
  const auto date = ReadFecDate(TrimmedText(Text));
  if (!date) return std::nullopt;
  return BankDateFromCompact(date->CompactText());
}

// The first JJ/MM/AAAA (or AAAA-MM-JJ) inside a text: "Solde au 31/10/2025".
std::optional<TBankDate> DateInside(std::string_view Text) {
  for (std::size_t at = 0; at + 8 <= Text.size(); ++at) {
    // Ten characters are tried before eight, so that "31/10/2025" is not taken for a date with a
    // two-digit year. The two digit tests below serve the same end: a candidate may neither start
    // nor stop in the middle of a number.
    for (const std::size_t length : {std::size_t{10}, std::size_t{8}}) {
      if (at + length > Text.size()) continue;
      if (at > 0 && Text[at - 1] >= '0' && Text[at - 1] <= '9') continue;
      if (at + length < Text.size() && Text[at + length] >= '0' && Text[at + length] <= '9')
        continue;
      if (const auto date = CellDate(Text.substr(at, length))) return date;
    }
  }
  return std::nullopt;
}

// The cell as the FEC's reader takes an amount first ("-1 234,56",
// "1.234,56"): the same exact value, without the float the cell reader also
// works out; the cell reader then for the rest ("12,50 €", "(3,00)", "5-").
std::optional<TFecDecimal> CellAmount(std::u16string_view Cell, std::string_view Utf8) {
  if (!TrimmedText(Utf8).empty()) {
    if (const auto fast = ReadFecAmountAnyForm(TrimmedText(Utf8))) return fast;
  }
  const TCellReading reading = ReadAmountCell(Cell, CellSettings);
  // No amount is an ordinary answer here: ReadBalance tries every cell of its line, while Amount
  // turns it into an error.
  if (reading.Status != TCellStatus::Amount) return std::nullopt;
  return ReadFecAmount(reading.Amount.Exact);
}

TFecDecimal Magnitude(TFecDecimal Value) {
  if (Value.Mantissa < 0) Value.Mantissa = -Value.Mantissa;
  return Value;
}

TFecDecimal Negated(TFecDecimal Value) {
  Value.Mantissa = -Value.Mantissa;
  return Value;
}

// Checks the form only, not the check digits: with spaces removed, two capitals, two digits, then
// capitals or digits, 15 to 34 characters in all. Small letters do not pass.
bool IsIban(std::string_view Text) {
  std::string compact;
  for (char c : Text)
    if (c != ' ') compact += c;
  if (compact.size() < 15 || compact.size() > 34) return false;
  const auto upper = [](char C) { return C >= 'A' && C <= 'Z'; };
  const auto digit = [](char C) { return C >= '0' && C <= '9'; };
  return upper(compact[0]) && upper(compact[1]) && digit(compact[2]) && digit(compact[3]) &&
         std::all_of(compact.begin() + 4, compact.end(),
                     [&](char C) { return upper(C) || digit(C); });
}

// Holds the state of one table: the statement being built, the columns and the current line's
// cells. Read moves the statement out, so an instance reads a single table.
class TStatementTableReader {
 public:
  // Next gives the table's records from the first, Header among them.
  TBankStatement Read(const THeaderFound& Header, const TNextTableRecord& Next) {
    FStatement.Form = TStatementForm::Csv;
    // Known before the lines above the header are read: a balance there in
    // the Débit column is overdrawn.
    FColumns = Header.Columns;
    if (FColumns.Euros) FStatement.Currency = "EUR";
    TCsvRecord record;
    while (Next(record)) {
      // An unclosed quote takes the text after it into one cell, so the following lines could be
      // lost unnoticed; the whole file is refused instead.
      if (record.UnclosedQuote) throw EBankStatementError(record.Line, "", "guillemet non fermé.");
      if (std::all_of(record.Cells.begin(), record.Cells.end(),
                      [](const std::u16string& Cell) { return IsBlankCell(Cell); }))
        continue;
      if (record.Line < Header.Line) {
        ReadDetails(record);
      } else if (record.Line > Header.Line) {
        ReadLine(record);
      }
    }
    CheckBalances(FStatement);
    return std::move(FStatement);
  }

 private:
  // A line before the table: the account, the currency or a balance.
  void ReadDetails(const TCsvRecord& Record) {
    if (IsBalance(Record)) {
      ReadBalance(Record);
      return;
    }
    for (std::size_t i = 0; i < Record.Cells.size(); ++i) {
      const std::string cell(TrimmedText(ToUtf8(Record.Cells[i])));
      const std::u16string name = Folded(Record.Cells[i]);
      // An IBAN replaces an account number found earlier, and FIban then keeps later "compte"
      // cells from replacing it.
      if (IsIban(cell)) {
        FStatement.Account.clear();
        for (char c : cell)
          if (c != ' ') FStatement.Account += c;
        FIban = true;
      } else if (!FIban && (StartsWith(name, u"numerodecompte") || StartsWith(name, u"compte") ||
                            StartsWith(name, u"n°decompte") || StartsWith(name, u"n°compte"))) {
        // The number follows the colon in the same cell ("Compte : 12345") or, without a colon,
        // fills the next cell. An empty value leaves the account as it was.
        const std::size_t colon = cell.find(':');
        std::string value;
        if (colon != std::string::npos) {
          value = std::string(TrimmedText(std::string_view(cell).substr(colon + 1)));
        } else if (i + 1 < Record.Cells.size()) {
          value = std::string(TrimmedText(ToUtf8(Record.Cells[i + 1])));
        }
        if (!value.empty()) FStatement.Account = value;
        if (IsIban(value)) FIban = true;
      } else if (name == u"devise" && i + 1 < Record.Cells.size()) {
        FStatement.Currency = std::string(TrimmedText(ToUtf8(Record.Cells[i + 1])));
      }
    }
  }

  // Only the first cell that is not blank decides, so a transaction whose label begins with
  // "Solde" is not taken for a balance when its date comes before it.
  bool IsBalance(const TCsvRecord& Record) const {
    for (const auto& cell : Record.Cells) {
      if (IsBlankCell(cell)) continue;
      const std::u16string name = Folded(cell);
      return StartsWith(name, u"solde") || StartsWith(name, u"nouveausolde") ||
             StartsWith(name, u"anciensolde");
    }
    return false;
  }

  void ReadBalance(const TCsvRecord& Record) {
    std::u16string first;
    for (const auto& cell : Record.Cells)
      if (!IsBlankCell(cell)) {
        first = Folded(cell);
        break;
      }
    // "Solde initial" and "Ancien solde" are openings; a line with none of the words, such as
    // "Solde au 31/10/2025", is a closing.
    const bool opening = std::any_of(
        std::begin(OpeningWords), std::end(OpeningWords),
        [&](std::u16string_view Word) { return first.find(Word) != std::u16string::npos; });
    TBankBalance balance;
    std::optional<std::size_t> amountAt;
    for (std::size_t i = 0; i < Record.Cells.size(); ++i) {
      const std::string cell = ToUtf8(Record.Cells[i]);
      // The first date found is kept, whether it fills its cell or stands inside a text. For the
      // amount it is the last readable cell that counts, and its column is remembered for the
      // sign.
      if (!balance.Date) balance.Date = CellDate(cell);
      if (!balance.Date) balance.Date = DateInside(cell);
      if (const auto amount = CellAmount(Record.Cells[i], cell)) {
        balance.Amount = *amount;
        amountAt = i;
      }
    }
    if (!amountAt) throw EBankStatementError(Record.Line, "Solde", "pas de montant.");
    // In a Débit / Crédit table, a balance in the Débit column is overdrawn.
    if (FColumns.Debit && amountAt == FColumns.Debit)
      balance.Amount = Negated(Magnitude(balance.Amount));
    // The first opening and the last closing are kept, so subtotals between them do not disturb
    // either.
    if (opening) {
      if (!FStatement.Opening) FStatement.Opening = balance;
    } else {
      FStatement.Closing = balance;
    }
  }

  [[noreturn]] void Refuse(const TCsvRecord& Record, std::optional<std::size_t> Column,
                           const std::string& Message) const {
    throw EBankStatementError(Record.Line, Column ? FColumns.Names[*Column] : "", Message);
  }

  TBankDate Date(const TCsvRecord& Record, std::size_t Column) const {
    // Takes the text from FCells, which ReadLine must have filled from the same record.
    const std::string text = Utf8Cell(FCells, Column);
    const auto date = CellDate(text);
    if (!date)
      Refuse(Record, Column,
             text.empty() ? std::string("la date manque.")
                          : QuotedField(text) +
                                " n'est pas une date (JJ/MM/AAAA, JJ/MM/AA ou "
                                "AAAA-MM-JJ).");
    return *date;
  }

  std::optional<TFecDecimal> Amount(const TCsvRecord& Record,
                                    std::optional<std::size_t> Column) const {
    // An absent column, a short record and a blank cell all mean no amount, which the caller
    // judges. A cell with text that is not an amount throws.
    if (!Column || *Column >= Record.Cells.size() || IsBlankCell(Record.Cells[*Column]))
      return std::nullopt;
    const auto amount = CellAmount(Record.Cells[*Column], FCells[*Column]);
    if (!amount)
      Refuse(Record, Column, QuotedField(Utf8Cell(FCells, Column)) + " n'est pas un montant.");
    return amount;
  }

  void ReadLine(const TCsvRecord& Record) {
    FCells = Utf8Cells(Record.Cells);
    const std::string dateText = Utf8Cell(FCells, FColumns.Date);
    // The balance test comes before the others, since such a line would otherwise fail for want of
    // a date. A readable date in the date column makes the line a transaction, whatever its first
    // cell says.
    if (!CellDate(dateText) && IsBalance(Record)) {
      ReadBalance(Record);
      return;
    }
    // IsContinuation is true only when a transaction exists, which makes back() valid.
    if (dateText.empty() && IsContinuation()) {
      JoinLabel(FStatement.Transactions.back().Label);
      return;
    }
    TBankTransaction transaction;
    transaction.Line = Record.Line;
    transaction.Rank = FStatement.Transactions.size() + 1;
    transaction.Date = Date(Record, *FColumns.Date);
    if (FColumns.ValueDate && !Utf8Cell(FCells, FColumns.ValueDate).empty())
      transaction.ValueDate = Date(Record, *FColumns.ValueDate);
    // When the table has an amount column, it is used with its own sign and any debit and credit
    // columns are not read.
    if (FColumns.Amount) {
      const auto amount = Amount(Record, FColumns.Amount);
      if (!amount) Refuse(Record, FColumns.Amount, "pas de montant.");
      transaction.Amount = *amount;
    } else {
      const auto debit = Amount(Record, FColumns.Debit);
      const auto credit = Amount(Record, FColumns.Credit);
      // Some tables write "0,00" in the unused column. A zero therefore does not count as filled:
      // debit "0,00" with credit "125,00" is a credit of 125.00.
      const bool hasDebit = debit && debit->Mantissa != 0;
      const bool hasCredit = credit && credit->Mantissa != 0;
      if (hasDebit && hasCredit)
        Refuse(Record, FColumns.Debit,
               "débit " + QuotedField(Utf8Cell(FCells, FColumns.Debit)) + " et crédit " +
                   QuotedField(Utf8Cell(FCells, FColumns.Credit)) + " tous deux remplis.");
      if (!debit && !credit) Refuse(Record, FColumns.Debit, "ni débit ni crédit.");
      // At least one of the two is present here. Debit "45,90" or "-45,90" both give -45.90. A
      // zero debit beside a blank credit takes the first branch, as there is no credit to read,
      // and gives 0.
      transaction.Amount = hasDebit || !credit ? Negated(Magnitude(*debit)) : Magnitude(*credit);
    }
    JoinLabel(transaction.Label);
    transaction.Cheque = Utf8Cell(FCells, FColumns.Cheque);
    transaction.BankId = Utf8Cell(FCells, FColumns.Reference);
    FStatement.Transactions.push_back(std::move(transaction));
  }

  // The line's label cells added to Label, joined by spaces.
  void JoinLabel(std::string& Label) const {
    for (const std::size_t column : FColumns.Labels) {
      std::string part = Utf8Cell(FCells, column);
      // A label on several lines inside its quotes reads as one.
      std::replace_if(
          part.begin(), part.end(), [](char C) { return C == '\r' || C == '\n'; }, ' ');
      part.erase(std::unique(part.begin(), part.end(),
                             [](char A, char B) { return A == ' ' && B == ' '; }),
                 part.end());
      if (!part.empty()) Label += (Label.empty() ? "" : " ") + part;
    }
  }

  // A line with no date and no amount but a label, after a transaction: the
  // rest of that transaction's label, as some banks write a long one.
  bool IsContinuation() const {
    if (FStatement.Transactions.empty()) return false;
    // Columns the table lacks read as empty, so one list serves both table layouts.
    for (const auto column : {FColumns.Amount, FColumns.Debit, FColumns.Credit, FColumns.ValueDate})
      if (!Utf8Cell(FCells, column).empty()) return false;
    return std::any_of(FColumns.Labels.begin(), FColumns.Labels.end(),
                       [&](std::size_t Column) { return !Utf8Cell(FCells, Column).empty(); });
  }

  // Compared with folded text, so each word must be in small letters without accents or spaces.
  static constexpr std::u16string_view OpeningWords[] = {u"initial", u"precedent", u"ouverture",
                                                         u"debut", u"ancien"};

  TBankStatement FStatement;
  TColumns FColumns;
  std::vector<std::string> FCells;  // the line's cells in UTF-8 (ReadLine)
  bool FIban = false;
};

}  // namespace

bool LooksLikeBankCsv(std::string_view Bytes) {
  // The header is among the first lines: cut at a line end, so that no UTF-8
  // character is cut and the encoding guessed is the file's.
  constexpr std::size_t Window = 1 << 16;
  // If the window holds no line feed, rfind gives npos, the sum wraps to 0 and an empty text is
  // searched, so the answer is false.
  if (Bytes.size() > Window) Bytes = Bytes.substr(0, Bytes.rfind('\n', Window) + 1);
  return FindHeader(DecodeTextFile(Bytes).Text).has_value();
}

TBankStatement ReadCsvStatement(std::string_view Bytes) {
  const std::u16string text = DecodeTextFile(Bytes).Text;
  const auto header = FindHeader(text);
  if (!header) RefuseWithoutHeader();
  // A new reader, because the one in FindHeader has already gone past the header and the lines
  // above it are needed too.
  TCsvReader reader(text, header->Separator);
  return TStatementTableReader().Read(*header,
                                      [&](TCsvRecord& Record) { return reader.Next(Record); });
}

bool HasStatementHeader(const TTableRecords& Records) {
  // The records are already cut into cells, so there is no separator to find and the null
  // character only fills the field.
  return FindHeaderIn(Records(HeaderSearchLines), u'\0').has_value();
}

TBankStatement ReadStatementTable(const TTableRecords& Records) {
  const auto header = FindHeaderIn(Records(HeaderSearchLines), u'\0');
  if (!header) RefuseWithoutHeader();
  // Asks for the records a second time, now without the 30-line limit, so that the lines above the
  // header are read as well.
  return TStatementTableReader().Read(*header, Records(SIZE_MAX));
}

}  // namespace tallivo
