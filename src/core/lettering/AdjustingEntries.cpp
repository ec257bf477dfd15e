// SPDX-License-Identifier: GPL-3.0-or-later
#include "lettering/AdjustingEntries.h"

#include <algorithm>
#include <stdexcept>

#include "amounts/TextDecoding.h"
#include "ledger/FecValues.h"
#include "ledger/LetterCodes.h"

namespace tallivo {

namespace {

// Books the gap of lettered groups in two steps: AdjustingEntries builds a balanced pair of lines
// per group, then WriteAdjustingFec lays the pairs out under the source's own header, column by
// column. Entries hold neither the date nor the journal, so both steps need the same File and
// Options, and both check the options before anything else. Fields copied from the source stay in
// its bytes, while labels from the options pass through Encoded once, so that the output keeps to
// one encoding. Amounts stay canonical, with a point, until they are written.
std::string Trimmed(std::string_view Text) {
  const auto first = Text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(Text.substr(first, Text.find_last_not_of(' ') - first + 1));
}

// A field of the source as its bytes, quoting undone ("" back to "), blanks
// around trimmed. A quoted field starts right after its opening quote.
std::string SourceValue(const TFecFile& File, std::size_t Entry, TFecField Which) {
  const std::string_view raw = File.Field(Entry, Which);
  const std::size_t offset = File.FieldOffset(Entry, Which);
  std::string value = Trimmed(raw);
  // Only the byte before the field tells that it was quoted; a field at offset 0 has none. Without
  // that quote, doubled quotes are plain text and stay as they are.
  if (offset == 0 || File.Bytes()[offset - 1] != '"') return value;
  std::string unquoted;
  for (std::size_t i = 0; i < value.size(); ++i) {
    unquoted += value[i];
    // The first quote of a pair is kept and the second skipped: A ""B"" becomes A "B".
    if (value[i] == '"' && i + 1 < value.size() && value[i + 1] == '"') ++i;
  }
  return unquoted;
}

// Value as a field of the file: quoted, quotes doubled, when it holds the
// separator or a line end or starts with a quote, as the reader expects.
void AppendField(std::string& Out, const std::string& Value, char Separator) {
  // A quote further inside does not call for quoting: 12" tube is written as it stands, whereas
  // "A" SARL becomes """A"" SARL".
  const bool quote = (!Value.empty() && Value.front() == '"') ||
                     Value.find_first_of(std::string{Separator, '\r', '\n'}) != std::string::npos;
  if (!quote) {
    Out += Value;
    return;
  }
  Out += '"';
  for (char c : Value) {
    if (c == '"') Out += '"';
    Out += c;
  }
  Out += '"';
}

// UTF-8 text in the file's encoding: the Latin encodings take the characters
// they share with Latin-1 (every accented letter of French), "?" for others.
std::string Encoded(const std::string& Utf8, TTextEncoding Encoding) {
  if (Encoding == TTextEncoding::Utf8) return Utf8;
  std::string out;
  for (char16_t c : DecodeAs(Utf8, TTextEncoding::Utf8)) {
    // The values left out above 0xA0 are those where ISO-8859-15 has another character than
    // Latin-1 (0xA4 is its euro sign), so a byte kept here reads the same in both. "é" (0xE9) is
    // kept, "œ" (U+0153) becomes "?".
    const bool shared =
        c < 0x80 || (c >= 0xA0 && c <= 0xFF && c != 0xA4 && c != 0xA6 && c != 0xA8 && c != 0xB4 &&
                     c != 0xB8 && c != 0xBC && c != 0xBD && c != 0xBE);
    out += shared ? static_cast<char>(c) : '?';
  }
  return out;
}

// Tab and "|" are refused whatever separator the file uses. Plain ASCII has the same bytes in
// UTF-8 and the Latin encodings, which is why these options are written without Encoded. The cast
// matters where char is signed: bytes from 0x80 up would be negative and pass the comparison.
void CheckOption(const std::string& Text, const char* Name, char Separator) {
  const bool bad = Text.empty() || std::any_of(Text.begin(), Text.end(), [&](char C) {
                     return C == Separator || C == '\n' || C == '\r' || C == '\t' || C == '|' ||
                            static_cast<unsigned char>(C) >= 0x80;
                   });
  if (bad)
    throw std::invalid_argument(std::string(Name) + " « " + Text +
                                " » ne peut pas être écrit dans le FEC.");
}

// The three labels are not checked here, because Encoded and AppendField adapt them when they are
// used.
void CheckOptions(const TFecFile& File, const TAdjustingOptions& Options) {
  if (!IsFecDate(Options.Date))
    throw std::invalid_argument("La date « " + Options.Date + " » n'est pas une date AAAAMMJJ.");
  CheckOption(Options.Journal, "Le journal", File.Separator());
  CheckOption(Options.ChargeAccount, "Le compte de charge", File.Separator());
  CheckOption(Options.ProductAccount, "Le compte de produit", File.Separator());
}

// Canonical "-4.56" as its magnitude "4.56"; throws unless canonical and not zero.
std::string Magnitude(const std::string& Gap, bool& Negative) {
  // Comparing with CanonicalText refuses amounts that can be read but are spelled another way; the
  // later steps rely on a leading "-" and a "." alone. Negative is set only once Gap has been
  // accepted.
  const auto value = ReadFecAmount(Gap);
  if (!value || Gap.find(',') != std::string::npos || CanonicalText(*value) != Gap ||
      value->Mantissa == 0)
    throw std::invalid_argument("L'écart « " + Gap + " » n'est pas un montant exact non nul.");
  Negative = Gap[0] == '-';
  return Negative ? Gap.substr(1) : Gap;
}

// Decimal digits plus one, keeping the width ("0041" gives "0042", "99" "100").
std::string Incremented(std::string Digits) {
  // Carries from the right on the text itself, so a long number cannot overflow: "0199" turns both
  // nines to 0, then 1 to 2, giving "0200". Only a text all of nines leaves the loop and grows by
  // a digit.
  for (std::size_t i = Digits.size(); i-- > 0;) {
    if (Digits[i] != '9') {
      ++Digits[i];
      return Digits;
    }
    Digits[i] = '0';
  }
  return "1" + Digits;
}

// The journal's last EcritureNum split as prefix and trailing digits; the
// highest number wins.
std::pair<std::string, std::string> LastNumber(const TFecFile& File, const std::string& Journal) {
  std::string prefix, digits;
  // Without leading zeros, a longer text is a larger number and equal lengths compare byte by
  // byte: "0041" gives "41", which beats "9". All zeros give "".
  const auto value = [](const std::string& D) {
    const auto nonZero = D.find_first_not_of('0');
    return nonZero == std::string::npos ? std::string() : D.substr(nonZero);
  };
  for (std::size_t e = 0; e < File.EntryCount(); ++e) {
    if (Trimmed(File.Field(e, TFecField::JournalCode)) != Journal) continue;
    const std::string num = Trimmed(File.Field(e, TFecField::EcritureNum));
    std::size_t cut = num.size();
    while (cut > 0 && num[cut - 1] >= '0' && num[cut - 1] <= '9') --cut;
    const std::string d = num.substr(cut);
    // A number that does not end in a digit cannot be continued, so it does not count.
    if (d.empty()) continue;
    const std::string a = value(d), b = value(digits);
    // The empty test lets a first number of "000" in, though its value is "". On a tie the first
    // one met stays, with its prefix and width. Prefixes are not compared: "A12" wins over "B9",
    // and numbering goes on with "A13".
    if (digits.empty() || a.size() > b.size() || (a.size() == b.size() && a > b)) {
      prefix = num.substr(0, cut);
      digits = d;
    }
  }
  return {prefix, digits};
}

}  // namespace

std::vector<TAdjustingEntry> AdjustingEntries(const TFecFile& File,
                                              const std::vector<TAdjustedGroup>& Groups,
                                              const TAdjustingOptions& Options) {
  CheckOptions(File, Options);
  // Read once: the loop below carries digits on from group to group, so two groups after
  // "OD000041" get "OD000042" and "OD000043".
  auto [prefix, digits] = LastNumber(File, Options.Journal);
  std::vector<TAdjustingEntry> out;
  for (const TAdjustedGroup& group : Groups) {
    // A group that fails a check throws away the whole call, the entries already built included.
    const auto entry = File.EntryAtLine(group.Line);
    if (!entry)
      throw std::invalid_argument("La ligne " + std::to_string(group.Line) +
                                  " n'est pas une écriture du FEC.");
    if (!IsLetterCode(group.Code))
      throw std::invalid_argument("« " + group.Code + " » n'est pas un code de lettrage.");
    bool negative = false;
    const std::string magnitude = Magnitude(group.Gap, negative);
    digits = digits.empty() ? "1" : Incremented(digits);
    TAdjustingEntry adjusting;
    adjusting.EcritureNum = prefix + digits;
    adjusting.Code = group.Code;
    TAdjustingLine& account = adjusting.Lines[0];
    account.CompteNum = SourceValue(File, *entry, TFecField::CompteNum);
    account.CompteLib = SourceValue(File, *entry, TFecField::CompteLib);
    account.CompAuxNum = SourceValue(File, *entry, TFecField::CompAuxNum);
    account.CompAuxLib = SourceValue(File, *entry, TFecField::CompAuxLib);
    account.EcritureLet = group.Code;
    TAdjustingLine& other = adjusting.Lines[1];
    // The group sums to Gap: the account's line takes it back, the other
    // line books it, a debit (loss) for a positive gap.
    const bool loss = !negative;
    // A gap of "4.56" credits the account with 4.56 and debits ChargeAccount; "-4.56" debits the
    // account and credits ProductAccount.
    other.CompteNum = loss ? Options.ChargeAccount : Options.ProductAccount;
    other.CompteLib = Encoded(loss ? Options.ChargeLabel : Options.ProductLabel, File.Encoding());
    (loss ? account.Credit : account.Debit) = magnitude;
    (loss ? other.Debit : other.Credit) = magnitude;
    // The empty side gets as many decimals as the amount: "0.00" beside "4.56", plain "0" beside
    // "12".
    const std::string zero =
        "0" + (magnitude.find('.') == std::string::npos
                   ? std::string()
                   : "." + std::string(magnitude.size() - magnitude.find('.') - 1, '0'));
    for (TAdjustingLine* line : {&account, &other}) {
      // "0" is still the default of a side not filled above; the magnitude itself is never zero.
      if (line->Debit == "0") line->Debit = zero;
      if (line->Credit == "0") line->Credit = zero;
    }
    // Must stay last: account and other refer into adjusting, which is moved from here.
    out.push_back(std::move(adjusting));
  }
  return out;
}

std::string WriteAdjustingFec(const TFecFile& File, const std::vector<TAdjustingEntry>& Entries,
                              const TAdjustingOptions& Options) {
  CheckOptions(File, Options);
  const std::string_view bytes = File.Bytes();
  // The three bytes of the BOM are kept out of the header and put back once, at the head of the
  // output.
  const std::size_t start = File.HasBom() ? 3 : 0;
  std::size_t end = bytes.find('\n', start);
  std::string lineEnd = "\n";
  // A file without a line feed is all header, and its lines end in "\n" unless a "\r" closes it.
  if (end == std::string::npos) end = bytes.size();
  std::size_t headerEnd = end;
  if (headerEnd > start && bytes[headerEnd - 1] == '\r') {
    --headerEnd;
    lineEnd = "\r\n";
  }
  const std::string header(bytes.substr(start, headerEnd - start));

  // Each column's field, as the reader found it (name variants included).
  std::vector<int> fieldOf(File.FieldsPerLine(), -1);
  // Turns ColumnOf around, from column to field. A column that no field claims keeps -1 and is
  // written empty.
  for (std::size_t f = 0; f < FecFieldCount; ++f)
    if (const auto column = File.ColumnOf(static_cast<TFecField>(f)))
      fieldOf[*column] = static_cast<int>(f);
  // Dates in the source's form.
  const std::string date = WriteFecDate(Options.Date, File.DateForm());

  // The decimal separator the source writes.
  char decimal = ',';
  if (File.EntryCount() > 0) {
    const TFecField amount =
        File.AmountForm() == TFecAmountForm::DebitCredit ? TFecField::Debit : TFecField::Montant;
    // One point among the first 50 amounts settles it; whole amounts say nothing, and the comma
    // stays if no point is seen.
    for (std::size_t e = 0; e < File.EntryCount() && e < 50; ++e)
      if (File.Field(e, amount).find('.') != std::string_view::npos) decimal = '.';
  }
  const auto amountText = [&](std::string Canonical) {
    std::replace(Canonical.begin(), Canonical.end(), '.', decimal);
    return Canonical;
  };

  std::string out(File.HasBom() ? bytes.substr(0, 3) : std::string_view());
  out += header + lineEnd;
  const std::string journalLib = Encoded(Options.JournalLib, File.Encoding());
  for (const TAdjustingEntry& entry : Entries) {
    const std::string label = Encoded("Écart de règlement " + entry.Code, File.Encoding());
    for (const TAdjustingLine& line : entry.Lines) {
      // A digit other than 0 makes it a debit: "4.56" is one, "0.00" is not. Montant and Sens both
      // follow from this.
      const bool debit = line.Debit.find_first_not_of("0.") != std::string::npos;
      const char separator = File.Separator();
      for (std::size_t c = 0; c < fieldOf.size(); ++c) {
        if (c > 0) out += separator;
        // The separator is already written, so an unknown column still holds its place.
        if (fieldOf[c] < 0) continue;
        switch (static_cast<TFecField>(fieldOf[c])) {
          case TFecField::JournalCode:
            // Needs no quoting, since CheckOptions has refused separators and line ends in it.
            out += Options.Journal;
            break;
          case TFecField::JournalLib:
            AppendField(out, journalLib, separator);
            break;
          case TFecField::EcritureNum:
            out += entry.EcritureNum;
            break;
          case TFecField::EcritureDate:
          case TFecField::PieceDate:
          case TFecField::ValidDate:
            out += date;
            break;
          case TFecField::CompteNum:
            AppendField(out, line.CompteNum, separator);
            break;
          case TFecField::CompteLib:
            AppendField(out, line.CompteLib, separator);
            break;
          case TFecField::CompAuxNum:
            AppendField(out, line.CompAuxNum, separator);
            break;
          case TFecField::CompAuxLib:
            AppendField(out, line.CompAuxLib, separator);
            break;
          case TFecField::PieceRef:
            out += "ECART-" + entry.Code;
            break;
          case TFecField::EcritureLib:
            AppendField(out, label, separator);
            break;
          case TFecField::Debit:
            out += amountText(line.Debit);
            break;
          case TFecField::Credit:
            out += amountText(line.Credit);
            break;
          case TFecField::EcritureLet:
            out += line.EcritureLet;
            break;
          case TFecField::DateLet:
            // Only the account's line is lettered, so the charge or product line has no lettering
            // date.
            if (!line.EcritureLet.empty()) out += date;
            break;
          case TFecField::Montant:
            // Written without a sign, whichever side it comes from; Sens says which one.
            out += amountText(debit ? line.Debit : line.Credit);
            break;
          case TFecField::Sens:
            out += debit ? "D" : "C";
            break;
          // Left empty, as an entry carries no foreign currency amount.
          case TFecField::Montantdevise:
          case TFecField::Idevise:
            break;
        }
      }
      out += lineEnd;
    }
  }
  return out;
}

}  // namespace tallivo
