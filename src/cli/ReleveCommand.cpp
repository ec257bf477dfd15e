// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReleveCommand.h"

#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

#include "CommandErrors.h"
#include "CommandLineValues.h"
#include "InputFiles.h"
#include "amounts/ExactAmountText.h"
#include "amounts/FormatSettings.h"
#include "amounts/TextEncoding.h"
#include "bank/StatementRead.h"
#include "bank/StatementWorkbook.h"

namespace tallivo::cli {

namespace {

// Reads a bank statement and lists it on standard output, as one JSON object or as French text.
// Run gets the bytes, hands them to ReadStatement and passes the resulting TBankStatement to
// WriteJson or WriteText, which only read it. A statement that is refused goes to
// SayStatementError and ends with status 2 before anything is listed. RunReleve runs the whole
// inside ReportErrors, which deals with the errors Run lets through.
constexpr int Read = 0, BadInput = 2;

const char* FormLabel(TStatementForm Form) {
  switch (Form) {
    case TStatementForm::Csv:
      return "CSV";
    case TStatementForm::Ofx:
      return "OFX";
    case TStatementForm::Camt053:
      return "CAMT.053";
    case TStatementForm::Cfonb120:
      return "CFONB 120";
  }
  // Reached only by a value outside the cases above. The switch has no default, so a compiler that
  // checks enum switches can point out a form added later.
  return "";
}

// Used by the text listing alone: WriteJson writes CanonicalText directly, so its amounts do not
// depend on FormatSettings.
std::string Shown(const TFecDecimal& Amount) {
  return ToUtf8(ExactAmountText(CanonicalText(Amount), FormatSettings));
}

// Cuts the ISO text by position: "2024-03-07" gives "07", "03" and "2024", hence 07/03/2024. This
// holds only for a four-digit year and two-digit month and day.
std::string French(const TBankDate& Date) {
  const std::string iso = BankDateIso(Date);
  return iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4);
}

nlohmann::ordered_json TextOrNull(const std::string& Text) {
  return Text.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(Text);
}

// No balance gives null for the whole member; a balance without a date keeps its object and has
// null for the date alone.
nlohmann::ordered_json BalanceJson(const std::optional<TBankBalance>& Balance) {
  if (!Balance) return nullptr;
  nlohmann::ordered_json out;
  out["date"] = Balance->Date ? nlohmann::ordered_json(BankDateIso(*Balance->Date))
                              : nlohmann::ordered_json(nullptr);
  out["amount"] = CanonicalText(Balance->Amount);
  return out;
}

// "line" is the file's line for the line-based forms, the rank for the XML ones.
bool ByLine(TStatementForm Form) {
  // Both writers choose between Line and Rank through this test, so a transaction has the same
  // number in JSON and in text.
  return Form == TStatementForm::Csv || Form == TStatementForm::Cfonb120;
}

void WriteJson(const TBankStatement& Statement) {
  nlohmann::ordered_json out;
  // For a workbook, "format" holds the workbook kind instead of the statement form, and "sheet"
  // exists only in that case.
  if (Statement.Workbook.empty()) {
    out["format"] = StatementFormName(Statement.Form);
  } else {
    out["format"] = Statement.Workbook;
    out["sheet"] = Statement.Sheet;
  }
  out["account"] = TextOrNull(Statement.Account);
  out["currency"] = TextOrNull(Statement.Currency);
  out["opening"] = BalanceJson(Statement.Opening);
  out["closing"] = BalanceJson(Statement.Closing);
  // Made an array before the loop, so a statement without transactions gives [] and not a missing
  // member. "details" is set up the same way below.
  out["transactions"] = nlohmann::ordered_json::array();
  for (const TBankTransaction& t : Statement.Transactions) {
    nlohmann::ordered_json j;
    j["line"] = ByLine(Statement.Form) ? t.Line : t.Rank;
    j["date"] = BankDateIso(t.Date);
    j["value_date"] = t.ValueDate ? nlohmann::ordered_json(BankDateIso(*t.ValueDate))
                                  : nlohmann::ordered_json(nullptr);
    j["amount"] = CanonicalText(t.Amount);
    j["label"] = t.Label;
    j["references"] = {{"cheque", TextOrNull(t.Cheque)},
                       {"bank_id", TextOrNull(t.BankId)},
                       {"end_to_end", TextOrNull(t.EndToEnd)}};
    j["details"] = nlohmann::ordered_json::array();
    for (const TFecDecimal& detail : t.Details) j["details"].push_back(CanonicalText(detail));
    out["transactions"].push_back(std::move(j));
  }
  if (!Statement.Warnings.empty()) out["warnings"] = Statement.Warnings;
  // Labels decoded from a bank's file may still hold bytes that are not
  // UTF-8 (a CFONB label in another code page): replaced, never a failure.
  std::cout << out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

void WriteText(const TBankStatement& Statement) {
  if (Statement.Workbook.empty())
    std::cout << "Relevé " << FormLabel(Statement.Form);
  else
    std::cout << "Relevé classeur ." << Statement.Workbook << ", feuille « " << Statement.Sheet
              << " »";
  std::cout << ", compte "
            << (Statement.Account.empty() ? std::string("non précisé") : Statement.Account);
  if (!Statement.Currency.empty()) std::cout << " (" << Statement.Currency << ")";
  std::cout << "\n";
  // Prints nothing for an absent balance, where the JSON has null; a balance without a date only
  // loses its "au …" part.
  const auto balance = [](const char* Name, const std::optional<TBankBalance>& Balance) {
    if (!Balance) return;
    std::cout << Name;
    if (Balance->Date) std::cout << " au " << French(*Balance->Date);
    std::cout << " : " << Shown(Balance->Amount) << "\n";
  };
  balance("Solde d'ouverture", Statement.Opening);
  const char* where = ByLine(Statement.Form) ? "ligne " : "opération ";
  for (const TBankTransaction& t : Statement.Transactions) {
    std::cout << where << (ByLine(Statement.Form) ? t.Line : t.Rank) << " : " << French(t.Date);
    if (t.ValueDate) std::cout << " (valeur " << French(*t.ValueDate) << ")";
    std::cout << " " << Shown(t.Amount) << " " << t.Label;
    if (!t.Cheque.empty()) std::cout << " ; chèque " << t.Cheque;
    if (!t.BankId.empty()) std::cout << " ; réf. " << t.BankId;
    if (!t.EndToEnd.empty()) std::cout << " ; de bout en bout " << t.EndToEnd;
    if (t.BatchCount > 0) std::cout << " ; lot de " << t.BatchCount;
    if (!t.Details.empty()) {
      std::cout << " ; détail";
      for (std::size_t i = 0; i < t.Details.size(); ++i)
        std::cout << (i == 0 ? " " : " + ") << Shown(t.Details[i]);
    }
    std::cout << "\n";
  }
  balance("Solde de clôture", Statement.Closing);
  const std::size_t count = Statement.Transactions.size();
  // French takes the plural from two up: 0 and 1 both print "opération".
  std::cout << count << (count > 1 ? " opérations" : " opération") << "\n";
}

// "Ligne 7, champ Montant : …" as it reads after the program's name.
std::string AfterName(std::string Message) {
  // Lowers the first letter only for these three openings, so a message starting with a name or an
  // acronym keeps its capital. The shift is plain ASCII: 'L' (76) becomes 'l' (108).
  if (Message.rfind("Ligne", 0) == 0 || Message.rfind("Champ", 0) == 0 ||
      Message.rfind("Feuille", 0) == 0)
    Message[0] = static_cast<char>(Message[0] - 'A' + 'a');
  if (!Message.empty() && Message.back() == '.') Message.pop_back();
  return Message;
}

}  // namespace

void SayStatementError(const std::string& File, const EBankStatementError& Error) {
  std::string message = AfterName(Error.what());
  // The error comes by reference, so its dynamic type is still there to test. The option is added
  // after AfterName has dropped the final dot, and so continues the sentence.
  if (dynamic_cast<const EStatementSheetChoice*>(&Error) != nullptr)
    message += " avec --feuille NOM";
  Say(File + " : " + message);
}

namespace {

int Run(const TReleveArgs& Args) {
  if (Args.File.empty()) throw TUsageError{"--releve : il manque le fichier du relevé."};
  const std::string bytes = ReadTextInput(Args.File);
  TBankStatement statement;
  // Covers the parsing alone: an error from ReadTextInput passes on to ReportErrors.
  try {
    statement = ReadStatement(bytes, Args.Account, Args.Sheet);
  } catch (const EBankStatementError& e) {
    SayStatementError(Args.File, e);
    return BadInput;
  }
  // Warnings do not stop the listing or change the status.
  for (const auto& warning : statement.Warnings) Say(warning);
  if (Args.Json)
    WriteJson(statement);
  else
    WriteText(statement);
  std::cout.flush();
  return Read;
}

}  // namespace

int RunReleve(const TReleveArgs& Args) {
  return ReportErrors([&] { return Run(Args); }, "mémoire insuffisante pour lire ce fichier.");
}

}  // namespace tallivo::cli
