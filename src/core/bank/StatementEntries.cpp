// SPDX-License-Identifier: GPL-3.0-or-later
#include "bank/StatementEntries.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "ledger/FecValues.h"

namespace tallivo {

namespace {

// Each tab, CR or LF becomes one space, so free text cannot open a new column or row; a CRLF
// leaves two spaces.
std::string Cell(std::string_view Text) {
  std::string out(Text);
  for (char& c : out)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return out;
}

// Codes are refused where Cell would alter them, and an empty one is refused too; Name tells the
// user which option is at fault.
void Check(const std::string& Name, const std::string& Value) {
  if (Value.empty() || Value.find_first_of("\t\r\n") != std::string::npos)
    throw std::invalid_argument(Name + " : « " + Value + " » ne peut pas aller dans un FEC.");
}

// "1234,50": the FEC's decimal comma, two decimals.
std::string FecAmount(TFecDecimal Value) {
  // The Debit or Credit column carries the sign, so the text must not. Value is a copy: the caller
  // still reads the sign from the transaction.
  if (Value.Mantissa < 0) Value.Mantissa = -Value.Mantissa;
  std::string text = CanonicalText(Value);
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

// 2025-10-31 becomes 20251031.
std::string Compact(const TBankDate& Date) {
  std::string iso = BankDateIso(Date);
  iso.erase(std::remove(iso.begin(), iso.end(), '-'), iso.end());
  return iso;
}

}  // namespace

bool IsBankCharge(std::string_view Label) {
  std::string upper;
  // The cast matters: toupper is undefined for a negative char, which a UTF-8 byte can be.
  for (char c : Label) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* word : {"FRAIS", "COMMISSION", "AGIOS", "COTISATION", "TENUE DE COMPTE",
                           "INTERETS DEBITEURS", "INTÉRÊTS DÉBITEURS"})
    if (upper.find(word) != std::string::npos) return true;
  return false;
}

std::string WriteStatementEntries(const TBankStatement& Statement,
                                  const std::vector<std::size_t>& Lines,
                                  const TStatementEntryOptions& Options) {
  Check("journal", Options.Journal);
  Check("compte de banque", Options.BankAccount);
  Check("compte de frais", Options.ChargeAccount);
  Check("compte d'attente", Options.SuspenseAccount);
  std::string out =
      "JournalCode\tJournalLib\tEcritureNum\tEcritureDate\tCompteNum\tCompteLib\tCompAuxNum\t"
      "CompAuxLib\tPieceRef\tPieceDate\tEcritureLib\tDebit\tCredit\tEcritureLet\tDateLet\t"
      "ValidDate\tMontantdevise\tIdevise\r\n";
  std::size_t number = 0;
  for (std::size_t index : Lines) {
    // A bad index throws here, and the entries already built are lost with it.
    const TBankTransaction& t = Statement.Transactions.at(index);
    const std::string date = Compact(t.Date);
    // Counts the entries written, whereas piece keeps the rank in the statement: a lone
    // transaction of rank 8 gives RAPP1 and RELEVE-8.
    const std::string num = Options.NumberPrefix + std::to_string(++number);
    const std::string piece = "RELEVE-" + std::to_string(t.Rank);
    const std::string label = Cell(t.Label);
    const bool charge = IsBankCharge(t.Label);
    const std::string amount = FecAmount(t.Amount);
    const bool in = t.Amount.Mantissa > 0;
    auto line = [&](const std::string& Account, const std::string& AccountLib, bool Debit) {
      out += Options.Journal + "\t" + Cell(Options.JournalLib) + "\t" + num + "\t" + date + "\t" +
             Account + "\t" + Cell(AccountLib) + "\t\t\t" + piece + "\t" + date + "\t" + label +
             "\t" + (Debit ? amount : "0,00") + "\t" + (Debit ? "0,00" : amount) + "\t\t\t\t\t\r\n";
    };
    // For -12,50, in is false: the bank line has 0,00 in Debit and 12,50 in Credit, and the second
    // line the reverse, so the entry balances.
    line(Options.BankAccount, Options.BankLabel, in);
    line(charge ? Options.ChargeAccount : Options.SuspenseAccount,
         charge ? Options.ChargeLabel : Options.SuspenseLabel, !in);
  }
  return out;
}

}  // namespace tallivo
