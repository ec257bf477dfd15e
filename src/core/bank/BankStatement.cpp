// SPDX-License-Identifier: GPL-3.0-or-later
#include "bank/BankStatement.h"

#include <algorithm>
#include <cstdio>

namespace tallivo {

// Holds what the statement readers share: dates, the balance check, the error type and the wording
// of French messages. A compact date is checked before it is split, balances are compared by exact
// decimal arithmetic, and errors put the place before the message. The text helpers cut, trim or
// rewrite values without changing the caller's text.
const char* StatementFormName(TStatementForm Form) {
  switch (Form) {
    case TStatementForm::Csv:
      return "csv";
    case TStatementForm::Ofx:
      return "ofx";
    case TStatementForm::Camt053:
      return "camt053";
    case TStatementForm::Cfonb120:
      return "cfonb120";
  }
  return "";
}

std::optional<TBankDate> BankDateFromCompact(std::string_view Compact) {
  // Must come first: number() subtracts '0' from each character without testing it and reads up to
  // index 7.
  if (!IsFecDate(Compact)) return std::nullopt;
  const auto number = [&](std::size_t At, std::size_t Count) {
    int value = 0;
    for (std::size_t i = At; i < At + Count; ++i) value = value * 10 + (Compact[i] - '0');
    return value;
  };
  // "20251001" splits into 2025, 10 and 1.
  return TBankDate{number(0, 4), number(4, 2), number(6, 2)};
}

std::string BankDateIso(const TBankDate& Date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", Date.Year, Date.Month, Date.Day);
  return text;
}

namespace {

std::string ErrorText(std::size_t Line, const std::string& Field, const std::string& Message,
                      const std::string& Sheet) {
  std::string where;
  if (!Sheet.empty()) where = "Feuille « " + Sheet + " »";
  // The first part known takes the capital and the later ones a comma, so a field alone gives
  // "Champ Montant : …" and an error with no place is the bare message.
  if (Line > 0) where += (where.empty() ? "Ligne " : ", ligne ") + std::to_string(Line);
  if (!Field.empty()) where += (where.empty() ? "Champ " : ", champ ") + Field;
  return where.empty() ? Message : where + " : " + Message;
}

}  // namespace

// what() carries the whole sentence, while the parts are kept separately so that a caller can show
// the message without its place.
EBankStatementError::EBankStatementError(std::size_t Line, const std::string& Field,
                                         const std::string& Message, const std::string& Sheet)
    : std::runtime_error(ErrorText(Line, Field, Message, Sheet)),
      FLine(Line),
      FField(Field),
      FMessage(Message),
      FSheet(Sheet) {}

TFecDecimal TransactionTotal(const TBankStatement& Statement) {
  TFecDecimal total;
  for (const auto& transaction : Statement.Transactions) total = AddFec(total, transaction.Amount);
  return total;
}

void CheckBalances(TBankStatement& Statement) {
  if (!Statement.Opening || !Statement.Closing) return;
  // Opening 100.00 with transactions of -30.00 and 5.00 reaches 75.00; a closing balance of 80.00
  // then adds the warning. The warning is appended, so a second call on the same statement would
  // add it again.
  const TFecDecimal reached = AddFec(Statement.Opening->Amount, TransactionTotal(Statement));
  if (SubtractFec(reached, Statement.Closing->Amount).Mantissa == 0) return;
  Statement.Warnings.push_back("Le solde d'ouverture et les opérations mènent à " +
                               FrenchFigure(reached) + ", et non au solde de clôture " +
                               FrenchFigure(Statement.Closing->Amount) +
                               " : relevé coupé ou fusionné ?");
}

std::string QuotedField(std::string_view Text) {
  constexpr std::size_t Shown = 40;
  if (Text.size() <= Shown) return "« " + std::string(Text) + " »";
  // Text is longer than 40 bytes here, so Text[cut] exists. The cut moves back while it would fall
  // on a UTF-8 continuation byte: a two-byte character at bytes 39 and 40 moves it to 39.
  std::size_t cut = Shown;
  while (cut > 0 && (static_cast<unsigned char>(Text[cut]) & 0xC0) == 0x80) --cut;
  return "« " + std::string(Text.substr(0, cut)) + "… »";
}

std::string FrenchFigure(const TFecDecimal& Value) {
  std::string text = CanonicalText(Value);
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

std::string_view TrimmedText(std::string_view Text) {
  const auto blank = [](char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; };
  while (!Text.empty() && blank(Text.front())) Text.remove_prefix(1);
  while (!Text.empty() && blank(Text.back())) Text.remove_suffix(1);
  // A view into the caller's bytes, which must outlive it; all-blank text gives an empty view.
  return Text;
}

}  // namespace tallivo
