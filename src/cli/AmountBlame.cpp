// SPDX-License-Identifier: GPL-3.0-or-later
#include "AmountBlame.h"

#include <string_view>

#include "amounts/TextDecoding.h"
#include "amounts/TextEncoding.h"
#include "ledger/FecFile.h"

namespace tallivo::cli {

namespace {

// Rewords an error about an amount so that it quotes the FEC line as written. BlamedAmount looks
// up the entry at the line, Fields picks its amount fields and decodes them from the file's
// encoding, and the result replaces the amount quoted in the message or goes before a message that
// quotes none.
std::string_view Trimmed(std::string_view Text) {
  const auto first = Text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return Text.substr(first, Text.find_last_not_of(' ') - first + 1);
}

// An empty field counts as zero, like "0,00"; text with a letter in it does not, so it is still
// shown.
bool IsZeroText(std::string_view Text) {
  return Text.find_first_not_of("0,. +-") == std::string_view::npos;
}

// "Debit « 12,00 »", "Debit « 1 » et Credit « 2 »", or "Montant « 3 »".
std::string Fields(const TFecFile& File, std::size_t Entry) {
  const auto named = [&](TFecField Which) {
    const std::string_view raw = Trimmed(File.Field(Entry, Which));
    return std::string(FecFieldName(Which)) + " « " + ToUtf8(DecodeAs(raw, File.Encoding())) + " »";
  };
  if (File.AmountForm() == TFecAmountForm::MontantSens) return named(TFecField::Montant);
  const bool debit = !IsZeroText(Trimmed(File.Field(Entry, TFecField::Debit)));
  const bool credit = !IsZeroText(Trimmed(File.Field(Entry, TFecField::Credit)));
  if (debit && credit) return named(TFecField::Debit) + " et " + named(TFecField::Credit);
  // When both fields are zero, Debit is named.
  return named(credit ? TFecField::Credit : TFecField::Debit);
}

}  // namespace

std::string BlamedAmount(const TFecFile& File, std::size_t Line, const std::string& Message) {
  const std::string line = "ligne " + std::to_string(Line);
  const auto entry = File.EntryAtLine(Line);
  if (!entry) return line + " : " + Message;
  const std::string fields = Fields(File, *entry);
  const std::string quoted = "Le montant « ";
  const auto start = Message.find(quoted);
  // Without the opening words, end is npos too, and the message takes the second form.
  const auto end = start == std::string::npos ? start : Message.find(" »", start + quoted.size());
  if (end != std::string::npos)
    return line + " : " + Message.substr(0, start) + "le montant " + fields +
           Message.substr(end + std::string(" »").size());
  std::string rest = Message;
  // Lowers an unaccented capital only, as the sentence now goes on after a colon.
  if (!rest.empty() && rest[0] >= 'A' && rest[0] <= 'Z') rest[0] = static_cast<char>(rest[0] + 32);
  return line + ", " + fields + " : " + rest;
}

}  // namespace tallivo::cli
