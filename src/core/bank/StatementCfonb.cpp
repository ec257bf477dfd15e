// SPDX-License-Identifier: GPL-3.0-or-later
#include "bank/StatementCfonb.h"

#include <algorithm>
#include <deque>

#include "amounts/TextDecoding.h"
#include "amounts/TextEncoding.h"

namespace tallivo {

namespace {

// Reads CFONB 120 files in two stages. SplitRecords first cuts the bytes into views of exactly 120
// bytes, then TCfonbReader runs them in order through a small state machine: 01 opens a section,
// 04 adds a transaction, 05 extends the last one's label, 07 closes the section. FOpen, FCurrent
// and FLastTransaction carry that state from record to record, and a record that does not fit it
// throws. Sections of one account accumulate in one statement, whose balances are checked after
// the last record.
constexpr std::size_t RecordLength = 120;

// Text owns nothing: it views either the caller's bytes or a padded copy, and both must outlive
// the record.
struct TRecord {
  std::string_view Text;  // exactly RecordLength bytes once padded
  std::size_t Line = 0;
};

// Zone [From, To] (1-based, inclusive) of a record.
std::string_view Zone(std::string_view Record, std::size_t From, std::size_t To) {
  // Zone(r, 35, 40) is substr(34, 6). It relies on the record being a full 120 bytes, as substr
  // would shorten a zone past the end or throw.
  return Record.substr(From - 1, To - From + 1);
}

bool IsAscii(std::string_view Text) {
  // The cast matters where char is signed: there a byte such as 0xE9 is negative and would pass as
  // less than 0x80.
  return std::all_of(Text.begin(), Text.end(),
                     [](char C) { return static_cast<unsigned char>(C) < 0x80; });
}

// The records, each padded to 120 characters in Padded when its line is
// shorter.
std::vector<TRecord> SplitRecords(std::string_view Bytes, std::deque<std::string>& Padded) {
  std::vector<TRecord> records;
  const bool lineEnds = Bytes.find_first_of("\r\n") != std::string_view::npos;
  if (!lineEnds) {
    // With no line ends, records follow each other every 120 bytes and the line is the record's
    // rank. A blank tail is dropped; in a file of 250 bytes, 10 last bytes that are not blank are
    // refused as record 3.
    for (std::size_t at = 0, line = 1; at < Bytes.size(); at += RecordLength, ++line) {
      const std::string_view text = Bytes.substr(at, RecordLength);
      if (text.size() < RecordLength && !TrimmedText(text).empty())
        throw EBankStatementError(line, "",
                                  "enregistrement de " + std::to_string(text.size()) +
                                      " caractères au lieu de 120 (fichier coupé ?).");
      if (text.size() == RecordLength) records.push_back({text, line});
    }
    return records;
  }
  std::size_t line = 1;
  for (std::size_t at = 0; at < Bytes.size(); ++line) {
    std::size_t end = Bytes.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = Bytes.size();
    std::string_view text = Bytes.substr(at, end - at);
    at = end;
    // CR LF counts as one line end, and so does a CR or an LF alone. Blank lines yield no record
    // but still advance the count, so that errors name the line an editor shows.
    if (at < Bytes.size() && Bytes[at] == '\r') ++at;
    if (at < Bytes.size() && Bytes[at] == '\n') ++at;
    if (TrimmedText(text).empty()) continue;
    if (text.size() > RecordLength)
      throw EBankStatementError(
          line, "",
          "enregistrement de " + std::to_string(text.size()) + " caractères au lieu de 120.");
    // A 96-byte line gets 24 spaces, after which every zone can be cut without testing the length.
    // Lines over 120 bytes have been refused above, even when the excess is blanks.
    if (text.size() < RecordLength) {
      Padded.push_back(std::string(text) + std::string(RecordLength - text.size(), ' '));
      text = Padded.back();
    }
    records.push_back({text, line});
  }
  return records;
}

// "311025" is rearranged to "20251031"; BankDateFromCompact then judges whether the characters
// form a real date.
std::optional<TBankDate> ShortDate(std::string_view Text) {
  if (Text.size() != 6) return std::nullopt;
  const std::string compact = "20" + std::string(Text.substr(4, 2)) +
                              std::string(Text.substr(2, 2)) + std::string(Text.substr(0, 2));
  return BankDateFromCompact(compact);
}

class TCfonbReader {
 public:
  // SplitRecords writes into FPadded while FRecords is being initialised, so FPadded must stay
  // declared before FRecords: members are built in the order of declaration.
  explicit TCfonbReader(std::string_view Bytes) : FRecords(SplitRecords(Bytes, FPadded)) {}

  std::vector<TBankStatement> Read() {
    for (const TRecord& record : FRecords) ReadRecord(record);
    // A section still open after the last record has no 07, as in a file cut short. The line
    // reported is that of its 01.
    if (FOpen)
      throw EBankStatementError(FOpenLine, "",
                                "solde d'ouverture (01) sans solde de clôture (07).");
    for (auto& statement : FStatements) CheckBalances(statement);
    return std::move(FStatements);
  }

 private:
  [[noreturn]] void Refuse(const TRecord& Record, const std::string& Field,
                           const std::string& Message) const {
    throw EBankStatementError(Record.Line, Field, Message);
  }

  TBankDate Date(const TRecord& Record, std::size_t From, const std::string& Field) const {
    const std::string_view text = Zone(Record.Text, From, From + 5);
    const auto date = ShortDate(text);
    if (!date) Refuse(Record, Field, QuotedField(text) + " n'est pas une date JJMMAA.");
    return *date;
  }

  // Positions 91 to 104 hold 13 plain digits and one that also carries the sign. With 2 decimals,
  // "0000000001234E" gives the mantissa 12345, so 123.45, and "0000000001234N" gives -123.45.
  // Blanks among the digits are refused, not read as zeros.
  TFecDecimal Amount(const TRecord& Record) const {
    const std::string_view decimalsText = Zone(Record.Text, 20, 20);
    if (decimalsText[0] < '0' || decimalsText[0] > '9')
      Refuse(Record, "nombre de décimales (position 20)",
             QuotedField(decimalsText) + " n'est pas un chiffre.");
    const std::string_view text = Zone(Record.Text, 91, 104);
    // Never returns, since Refuse throws; the lines after a call can therefore count on a valid
    // digit.
    const auto fault = [&] {
      Refuse(Record, "montant (positions 91 à 104)", QuotedField(text) + " n'est pas un montant.");
    };
    const auto last = OverpunchDigit(text.back());
    if (!last) fault();
    TFecInt mantissa = 0;
    for (char c : text.substr(0, text.size() - 1)) {
      if (c < '0' || c > '9') fault();
      mantissa = mantissa * 10 + (c - '0');
    }
    mantissa = mantissa * 10 + last->Digit;
    return {last->Negative ? -mantissa : mantissa, decimalsText[0] - '0'};
  }

  // Decodes after the zone has been cut, so that positions are counted in the record's raw bytes
  // and not in decoded characters.
  std::string Text(std::string_view Raw) const {
    return std::string(TrimmedText(ToUtf8(DecodeTextFile(Raw).Text)));
  }

  TBankStatement& StatementOf(const TRecord& Record) {
    const std::string_view header = Record.Text.substr(0, 32);
    // The account and currency are copied below without decoding, hence the ASCII test before
    // them.
    if (!IsAscii(header)) Refuse(Record, "compte (positions 3 à 32)", "caractères non ASCII.");
    const std::string key = std::string(TrimmedText(Zone(Record.Text, 3, 7))) + " " +
                            std::string(TrimmedText(Zone(Record.Text, 12, 16))) + " " +
                            std::string(TrimmedText(Zone(Record.Text, 22, 32)));
    for (auto& statement : FStatements)
      if (statement.Account == key) return statement;
    TBankStatement& statement = FStatements.emplace_back();
    statement.Form = TStatementForm::Cfonb120;
    statement.Account = key;
    statement.Currency = std::string(TrimmedText(Zone(Record.Text, 17, 19)));
    return statement;
  }

  void ReadRecord(const TRecord& Record) {
    const std::string_view code = Zone(Record.Text, 1, 2);
    if (code == "01") {
      if (FOpen)
        Refuse(Record, "code (positions 1 et 2)",
               "solde d'ouverture (01) avant le solde de clôture (07) du précédent.");
      TBankStatement& statement = StatementOf(Record);
      // Kept as an index because a later StatementOf may grow the vector and move its elements.
      FCurrent = static_cast<std::size_t>(&statement - FStatements.data());
      FOpen = true;
      FOpenLine = Record.Line;
      // Without this reset, a 05 right after the 01 would extend a transaction of the section
      // before.
      FLastTransaction = false;
      // Read even when the account already has its opening, so a bad date or amount in a later 01
      // is still refused.
      const TBankBalance balance{Date(Record, 35, "date (positions 35 à 40)"), Amount(Record)};
      if (!statement.Opening) statement.Opening = balance;
    } else if (code == "04") {
      TBankStatement& statement = Section(Record);
      TBankTransaction transaction;
      transaction.Line = Record.Line;
      transaction.Rank = statement.Transactions.size() + 1;
      transaction.Date = Date(Record, 35, "date d'opération (positions 35 à 40)");
      // Both blanks and "000000" mean that there is no value date; anything else must be a date.
      if (!TrimmedText(Zone(Record.Text, 43, 48)).empty() && Zone(Record.Text, 43, 48) != "000000")
        transaction.ValueDate = Date(Record, 43, "date de valeur (positions 43 à 48)");
      transaction.Amount = Amount(Record);
      transaction.Label = Text(Zone(Record.Text, 49, 79));
      transaction.BankId = Text(Zone(Record.Text, 105, 120));
      transaction.Type = std::string(TrimmedText(Zone(Record.Text, 33, 34)));
      // Interbank code 01: a cheque, whose number the reference zone holds.
      if (Zone(Record.Text, 33, 34) == "01") transaction.Cheque = transaction.BankId;
      statement.Transactions.push_back(std::move(transaction));
      FLastTransaction = true;
    } else if (code == "05") {
      TBankStatement& statement = Section(Record);
      // The flag stays set after a 05, so several in a row extend the same label. It also
      // guarantees that back() below has a transaction to return.
      if (!FLastTransaction)
        Refuse(Record, "code (positions 1 et 2)", "complément (05) sans opération (04) avant lui.");
      const std::string more = Text(Zone(Record.Text, 49, 118));
      std::string& label = statement.Transactions.back().Label;
      if (!more.empty()) label += (label.empty() ? "" : " ") + more;
    } else if (code == "07") {
      TBankStatement& statement = Section(Record);
      statement.Closing =
          TBankBalance{Date(Record, 35, "date (positions 35 à 40)"), Amount(Record)};
      FOpen = false;
      FLastTransaction = false;
    } else {
      Refuse(Record, "code (positions 1 et 2)",
             QuotedField(code) + " n'est pas un code d'enregistrement (01, 04, 05 ou 07).");
    }
  }

  // The statement of the section a 04, 05 or 07 record belongs to: the one
  // its 01 opened, for the same account.
  TBankStatement& Section(const TRecord& Record) {
    if (!FOpen)
      Refuse(Record, "code (positions 1 et 2)",
             "enregistrement " + std::string(Zone(Record.Text, 1, 2)) +
                 " hors d'une section 01 … 07.");
    TBankStatement& statement = StatementOf(Record);
    // For an account not met before, StatementOf has just added an empty statement; its address
    // differs from the current one, so the record is refused. FStatements[FCurrent] is looked up
    // after that call because the addition may have moved the elements.
    if (&statement != &FStatements[FCurrent])
      Refuse(Record, "compte (positions 3 à 32)",
             "compte " + statement.Account + " dans la section du compte " +
                 FStatements[FCurrent].Account + ".");
    return statement;
  }

  std::deque<std::string> FPadded;  // stable addresses: records view into it
  std::vector<TRecord> FRecords;
  std::vector<TBankStatement> FStatements;
  std::size_t FCurrent = 0;
  bool FOpen = false;
  std::size_t FOpenLine = 0;
  bool FLastTransaction = false;
};

}  // namespace

// "C" gives +3 and "L" gives -3. "}" carries a sign although its digit is 0, because that sign is
// the whole amount's: "123}" is -1230.
std::optional<TOverpunch> OverpunchDigit(char Last) {
  if (Last >= '0' && Last <= '9') return TOverpunch{Last - '0', false};
  if (Last == '{') return TOverpunch{0, false};
  if (Last == '}') return TOverpunch{0, true};
  if (Last >= 'A' && Last <= 'I') return TOverpunch{Last - 'A' + 1, false};
  if (Last >= 'J' && Last <= 'R') return TOverpunch{Last - 'J' + 1, true};
  return std::nullopt;
}

bool LooksLikeCfonb(std::string_view Bytes) {
  if (Bytes.size() < 32 || Bytes.substr(0, 2) != "01") return false;
  std::string_view first = Bytes.substr(0, Bytes.find_first_of("\r\n"));
  // Without line ends the whole file counts as the first line, so only its first 120 bytes are
  // tested.
  if (first.size() > RecordLength && Bytes.find_first_of("\r\n") == std::string_view::npos)
    first = first.substr(0, RecordLength);
  if (first.size() > RecordLength) return false;
  // Keeps out short lines that merely begin with "01", such as a table row starting with a date.
  if (TrimmedText(first).size() < 90) return false;
  return IsAscii(first.substr(0, 32));
}

std::vector<TBankStatement> ReadCfonbStatements(std::string_view Bytes) {
  return TCfonbReader(Bytes).Read();
}

}  // namespace tallivo
