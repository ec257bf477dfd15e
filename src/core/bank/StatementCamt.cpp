// SPDX-License-Identifier: GPL-3.0-or-later
#include "bank/StatementCamt.h"

#include "bank/XmlLines.h"

namespace tallivo {

namespace {

// Turns a CAMT.053 document into one statement per account. Read checks the document's root, hands
// each Stmt to ReadStatement, then fills in missing openings and calls CheckBalances once
// everything is merged. ReadStatement points FCurrent at the account's statement, and Entry,
// CheckCurrency and the balance code work on that one through Current(), so FCurrent has to be set
// before they run. A missing or malformed element goes through Refuse, which throws with the
// element's line, so no partial result comes back. Read moves the statements out, hence one reader
// serves one call.
class TCamtReader {
 public:
  explicit TCamtReader(std::string_view Bytes) : FDocument(Bytes) {}

  std::vector<TBankStatement> Read() {
    const pugi::xml_node report = Path(FDocument.Root(), "BkToCstmrStmt");
    if (LocalName(FDocument.Root()) != "Document" || !Child(report, "Stmt"))
      throw EBankStatementError(FDocument.LineOf(FDocument.Root()), "Stmt",
                                "pas de relevé Document/BkToCstmrStmt/Stmt.");
    for (pugi::xml_node node = report.first_child(); node; node = node.next_sibling())
      if (LocalName(node) == "Stmt") ReadStatement(node);
    // Runs only after the last Stmt: an OPBD found in a later Stmt of the same account must still
    // win over a PRCD seen earlier, and the balances can only be checked against the full list of
    // transactions.
    for (std::size_t i = 0; i < FStatements.size(); ++i) {
      if (!FStatements[i].Opening) FStatements[i].Opening = FPrevious[i];
      CheckBalances(FStatements[i]);
    }
    return std::move(FStatements);
  }

 private:
  TBankStatement& Current() { return FStatements[FCurrent]; }
  const TBankStatement& Current() const { return FStatements[FCurrent]; }

  // One Stmt, added to the statement of its account (several days of one
  // account in one file make one statement, like a CFONB file's sections).
  void ReadStatement(pugi::xml_node Statement) {
    std::string account = PathText(Statement, "Acct/Id/IBAN");
    if (account.empty()) account = PathText(Statement, "Acct/Id/Othr/Id");
    // The size serves as "not found": it stays past the end unless an account matches, and is then
    // exactly the index of the statement added below.
    FCurrent = FStatements.size();
    for (std::size_t i = 0; i < FStatements.size(); ++i)
      if (FStatements[i].Account == account) FCurrent = i;
    if (FCurrent == FStatements.size()) {
      TBankStatement& added = FStatements.emplace_back();
      added.Form = TStatementForm::Camt053;
      added.Account = account;
      added.Currency = PathText(Statement, "Acct/Ccy");
      // Grows in step with FStatements, since Read and the PRCD case use one index for both.
      FPrevious.emplace_back();
    }
    // The reference holds through the loops below because they add transactions, never another
    // statement.
    TBankStatement& statement = Current();
    std::size_t entries = 0;
    for (pugi::xml_node node = Statement.first_child(); node; node = node.next_sibling())
      entries += LocalName(node) == "Ntry";
    statement.Transactions.reserve(statement.Transactions.size() + entries);
    for (pugi::xml_node node = Statement.first_child(); node; node = node.next_sibling()) {
      const std::string_view name = LocalName(node);
      if (name == "Bal") {
        const std::string code = PathText(node, "Tp/CdOrPrtry/Cd");
        // Once an opening is set, later OPBD elements are not even parsed, whereas each CLBD is
        // parsed and replaces the one before. With three daily Stmts merged, day 1's opening and
        // day 3's closing remain.
        if (code == "OPBD" && !statement.Opening) statement.Opening = Balance(node);
        if (code == "PRCD" && !FPrevious[FCurrent]) FPrevious[FCurrent] = Balance(node);
        if (code == "CLBD") statement.Closing = Balance(node);
      } else if (name == "Ntry") {
        Entry(node);
      }
    }
  }

  [[noreturn]] void Refuse(pugi::xml_node Node, std::string_view Name,
                           const std::string& Message) const {
    throw EBankStatementError(FDocument.LineOf(Node), std::string(Name), Message);
  }

  pugi::xml_node Required(pugi::xml_node Node, std::string_view Names) const {
    const pugi::xml_node found = Path(Node, Names);
    if (!found) Refuse(Node, Names, "l'élément manque dans " + std::string(LocalName(Node)) + ".");
    return found;
  }

  // Amt with its sign from CdtDbtInd (Indicator's element).
  TFecDecimal SignedAmount(pugi::xml_node Amount, pugi::xml_node Indicator) const {
    // The sign comes from CdtDbtInd alone, so a minus in the text is refused rather than combined
    // with it, and so is a comma. "12.50" gives 12.50 with CRDT and -12.50 with DBIT.
    const std::string text(TrimmedText(Amount.child_value()));
    const auto value = ReadFecAmount(text);
    if (text.empty() || !value || value->Mantissa < 0 || text.find(',') != std::string::npos)
      Refuse(Amount, "Amt", QuotedField(text) + " n'est pas un montant.");
    const std::string indicator(TrimmedText(Indicator.child_value()));
    if (indicator != "CRDT" && indicator != "DBIT")
      Refuse(Indicator, "CdtDbtInd", QuotedField(indicator) + " n'est ni CRDT ni DBIT.");
    TFecDecimal signedValue = *value;
    if (indicator == "DBIT") signedValue.Mantissa = -signedValue.Mantissa;
    return signedValue;
  }

  void CheckCurrency(pugi::xml_node Amount) const {
    // A missing attribute reads as an empty string in pugixml, so the comparison is made only when
    // both the amount and the account name a currency.
    const std::string currency = Amount.attribute("Ccy").value();
    if (!currency.empty() && !Current().Currency.empty() && currency != Current().Currency)
      Refuse(Amount, "Amt",
             "montant en " + currency + " sur un compte en " + Current().Currency + ".");
  }

  // A date element's day: its Dt, or its DtTm's first ten characters.
  TBankDate Day(pugi::xml_node Holder, std::string_view Name) const {
    return DayOf(Required(Holder, Name));
  }

  // Dt takes precedence: when it is there but empty or malformed, the date is refused without
  // trying DtTm. A DtTm of "2025-03-31T23:59:00+02:00" is cut to "2025-03-31"; the day is kept as
  // written, with no time zone conversion.
  TBankDate DayOf(pugi::xml_node Node) const {
    pugi::xml_node inner = Child(Node, "Dt");
    std::string text = inner ? std::string(TrimmedText(inner.child_value())) : std::string();
    if (!inner) {
      inner = Child(Node, "DtTm");
      if (inner) text = std::string(TrimmedText(inner.child_value())).substr(0, 10);
    }
    if (!inner) Refuse(Node, LocalName(Node), "ni Dt ni DtTm.");
    std::optional<TBankDate> date;
    // Only the length and the two hyphens are tested here; "2025-10-31" becomes "20251031" and
    // BankDateFromCompact decides whether that is a date.
    if (text.size() == 10 && text[4] == '-' && text[7] == '-')
      date = BankDateFromCompact(text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2));
    if (!date)
      Refuse(inner, LocalName(inner), QuotedField(text) + " n'est pas une date AAAA-MM-JJ.");
    return *date;
  }

  TBankBalance Balance(pugi::xml_node Node) const {
    const pugi::xml_node amount = Required(Node, "Amt");
    CheckCurrency(amount);
    TBankBalance balance;
    balance.Amount = SignedAmount(amount, Required(Node, "CdtDbtInd"));
    // A balance may lack a date, unlike an entry, whose BookgDt is required. The Dt tested here is
    // the outer element; Day then looks inside it for its own Dt or DtTm.
    if (Child(Node, "Dt")) balance.Date = Day(Node, "Dt");
    return balance;
  }

  static std::string PartyName(pugi::xml_node Parties, std::string_view Party) {
    const pugi::xml_node party = Child(Parties, Party);
    std::string name = PathText(party, "Nm");
    if (name.empty()) name = PathText(party, "Pty/Nm");
    return name;
  }

  // Skips a part the label already contains, so that a name repeated in the remittance text
  // appears once: "VIR DUPONT" joined with "DUPONT" stays as it is.
  static void Join(std::string& Label, const std::string& Part) {
    if (!Part.empty() && Label.find(Part) == std::string::npos)
      Label += (Label.empty() ? "" : " ") + Part;
  }

  // NtryDtls/Btch/NbOfTxs when given, else the details listed when several.
  std::size_t BatchCount(pugi::xml_node Entry, std::size_t Details) const {
    const pugi::xml_node count = Path(Entry, "NtryDtls/Btch/NbOfTxs");
    if (!count) return Details > 1 ? Details : 0;
    const std::string text(TrimmedText(count.child_value()));
    std::size_t value = 0;
    // Zero doubles as the failure mark, so an empty text, "0" and "12a" all end in the refusal
    // below. The limit is tested before multiplying, which keeps the value at 1000000009 or less:
    // "999999999" passes, "1234567890" is refused at its last digit.
    for (char c : text) {
      if (c < '0' || c > '9' || value > 100000000) {
        value = 0;
        break;
      }
      value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    if (value == 0)
      Refuse(count, "NbOfTxs", QuotedField(text) + " n'est pas un nombre d'opérations.");
    return value;
  }

  void Entry(pugi::xml_node Node) {
    TBankTransaction transaction;
    transaction.Line = FDocument.LineOf(Node);
    transaction.Rank = Current().Transactions.size() + 1;
    // The entry's children in one walk: a year holds tens of thousands.
    pugi::xml_node amount, indicator, booking, value;
    std::vector<pugi::xml_node> details;
    for (pugi::xml_node child = Node.first_child(); child; child = child.next_sibling()) {
      const std::string_view name = LocalName(child);
      if (name == "Amt" && !amount) {
        amount = child;
      } else if (name == "CdtDbtInd" && !indicator) {
        indicator = child;
      } else if (name == "BookgDt" && !booking) {
        booking = child;
      } else if (name == "ValDt" && !value) {
        value = child;
      } else if (name == "AcctSvcrRef" && transaction.BankId.empty()) {
        transaction.BankId = std::string(TrimmedText(child.child_value()));
      } else if (name == "AddtlNtryInf") {
        Join(transaction.Label, std::string(TrimmedText(child.child_value())));
      } else if (name == "NtryDtls") {
        for (pugi::xml_node detail = child.first_child(); detail; detail = detail.next_sibling())
          if (LocalName(detail) == "TxDtls") details.push_back(detail);
      }
    }
    // Called for its exception: when the walk found no such element, Required reports it at the
    // entry's line.
    if (!amount) amount = Required(Node, "Amt");
    if (!indicator) indicator = Required(Node, "CdtDbtInd");
    CheckCurrency(amount);
    transaction.Amount = SignedAmount(amount, indicator);
    transaction.Date = booking ? DayOf(booking) : Day(Node, "BookgDt");
    if (value) transaction.ValueDate = DayOf(value);
    const bool debit = transaction.Amount.Mantissa < 0;
    // A single detail describes the entry itself, so its references, counterparty and texts go
    // onto the transaction. With several, no one of them speaks for the whole entry and only their
    // amounts are kept. The walk above has already put AddtlNtryInf at the head of the label.
    if (details.size() == 1) {
      const pugi::xml_node detail = details.front();
      std::string endToEnd = PathText(detail, "Refs/EndToEndId");
      if (endToEnd != "NOTPROVIDED") transaction.EndToEnd = endToEnd;
      transaction.Cheque = PathText(detail, "Refs/ChqNb");
      const pugi::xml_node parties = Child(detail, "RltdPties");
      // The account holder is one of the two parties; for money going out the other one is the
      // creditor, for money coming in the debtor.
      Join(transaction.Label, PartyName(parties, debit ? "Cdtr" : "Dbtr"));
      const pugi::xml_node remittance = Child(detail, "RmtInf");
      for (pugi::xml_node text = remittance.first_child(); text; text = text.next_sibling())
        if (LocalName(text) == "Ustrd")
          Join(transaction.Label, std::string(TrimmedText(text.child_value())));
    } else {
      for (const pugi::xml_node detail : details) {
        pugi::xml_node detailAmount = Path(detail, "AmtDtls/TxAmt/Amt");
        if (!detailAmount) detailAmount = Required(detail, "Amt");
        // A detail without its own indicator takes the entry's: in a DBIT entry, details of 100.00
        // and 200.00 become -100.00 and -200.00.
        const pugi::xml_node detailIndicator = Child(detail, "CdtDbtInd");
        transaction.Details.push_back(
            SignedAmount(detailAmount, detailIndicator ? detailIndicator : indicator));
      }
    }
    transaction.BatchCount = BatchCount(Node, details.size());
    if (transaction.Label.empty() && details.size() > 1)
      transaction.Label = "lot de " + std::to_string(details.size()) + " opérations";
    Current().Transactions.push_back(std::move(transaction));
  }

  // The xml_node values passed around are pugixml handles that own nothing, so they are usable
  // only while this document lives.
  TXmlDocument FDocument;
  std::vector<TBankStatement> FStatements;
  // Each statement's PRCD balance, its opening when it has no OPBD.
  std::vector<std::optional<TBankBalance>> FPrevious;
  // An index rather than a pointer, because adding a statement may move the others in memory.
  std::size_t FCurrent = 0;
};

}  // namespace

// A plain text search in the first 4096 bytes, without parsing: a true result does not mean that
// ReadCamtStatements will accept the file.
bool LooksLikeCamt(std::string_view Bytes) {
  const std::string_view head = Bytes.substr(0, 4096);
  return head.find('<') != std::string_view::npos &&
         (head.find("camt.053") != std::string_view::npos ||
          head.find("BkToCstmrStmt") != std::string_view::npos);
}

std::vector<TBankStatement> ReadCamtStatements(std::string_view Bytes) {
  return TCamtReader(Bytes).Read();
}

}  // namespace tallivo
