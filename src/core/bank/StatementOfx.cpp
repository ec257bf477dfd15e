// SPDX-License-Identifier: GPL-3.0-or-later
#include "bank/StatementOfx.h"

#include <algorithm>

#include "bank/OfxTags.h"
#include "bank/XmlLines.h"

namespace tallivo {

namespace {

// Only the view moves past the three bytes; nothing is copied.
std::string_view WithoutBom(std::string_view Bytes) {
  if (Bytes.substr(0, 3) == "\xEF\xBB\xBF") Bytes.remove_prefix(3);
  return Bytes;
}

bool IsOfx1(std::string_view Bytes) {
  return TrimmedText(WithoutBom(Bytes)).substr(0, 10) == "OFXHEADER:";
}

// OFX 2's elements as the tags OFX 1 writes: an element with child elements
// is an aggregate, one without is an element with its text.
// OFX nests a few levels deep; a file nested past this is refused before
// the walk's recursion could exhaust the stack.
constexpr int DeepestXml = 100;

// Appends the tags in document order. A Close tag carries the line of its element's start, and
// Node's own tags are left to the caller.
void XmlTags(const TXmlDocument& Document, pugi::xml_node Node, std::vector<TOfxTag>& Tags,
             int Depth = 0) {
  if (Depth > DeepestXml)
    throw EBankStatementError(
        Document.LineOf(Node), std::string(LocalName(Node)),
        "éléments imbriqués sur plus de " + std::to_string(DeepestXml) + " niveaux.");
  for (pugi::xml_node child = Node.first_child(); child; child = child.next_sibling()) {
    // Text, comments and other nodes that are not elements give no tag, so text lying directly in
    // an aggregate is dropped.
    if (child.type() != pugi::node_element) continue;
    // An empty element has no child element, so it becomes an Element with an empty value, not an
    // Open and Close pair.
    const bool aggregate = static_cast<bool>(
        child.find_child([](pugi::xml_node N) { return N.type() == pugi::node_element; }));
    const std::size_t line = Document.LineOf(child);
    const std::string name(LocalName(child));
    if (!aggregate) {
      Tags.push_back(
          {TOfxTagKind::Element, name, std::string(TrimmedText(child.child_value())), line});
      continue;
    }
    Tags.push_back({TOfxTagKind::Open, name, {}, line});
    XmlTags(Document, child, Tags, Depth + 1);
    Tags.push_back({TOfxTagKind::Close, name, {}, line});
  }
}

std::vector<TOfxTag> Tags(std::string_view Bytes) {
  if (IsOfx1(Bytes)) {
    const std::size_t body = Bytes.find('<');
    if (body == std::string_view::npos)
      throw EBankStatementError(0, "OFX", "aucune balise après l'en-tête OFX.");
    const auto firstLine =
        1 + static_cast<std::size_t>(
                std::count(Bytes.begin(), Bytes.begin() + static_cast<std::ptrdiff_t>(body), '\n'));
    return ReadOfxTags(Bytes.substr(body), firstLine);
  }
  const TXmlDocument document(Bytes);
  std::vector<TOfxTag> tags;
  const pugi::xml_node root = document.Root();
  // XmlTags visits only the children, so the root's pair is added around its call. Read needs that
  // first tag to check for OFX.
  tags.push_back({TOfxTagKind::Open, std::string(LocalName(root)), {}, document.LineOf(root)});
  XmlTags(document, root, tags);
  tags.push_back({TOfxTagKind::Close, std::string(LocalName(root)), {}, document.LineOf(root)});
  return tags;
}

std::optional<TBankDate> OfxDate(std::string_view Text) {
  // Only the first eight characters count: "20251031120000" gives 31 October 2025, and the time is
  // ignored. A shorter text is no date.
  if (Text.size() < 8) return std::nullopt;
  return BankDateFromCompact(Text.substr(0, 8));
}

// Walks the flat tag list once, filling one open transaction and one open balance at a time. Read
// moves the statement out, so a reader serves for a single call.
class TOfxReader {
 public:
  explicit TOfxReader(std::vector<TOfxTag> Tags) : FTags(std::move(Tags)) {}

  TBankStatement Read() {
    if (FTags.empty() || FTags.front().Name != "OFX")
      throw EBankStatementError(FTags.empty() ? 0 : FTags.front().Line, "OFX",
                                "le fichier ne commence pas par <OFX>.");
    FStatement.Form = TStatementForm::Ofx;
    // The open aggregates, innermost last. The views point into the names held by FTags, which
    // must not change during the walk.
    std::vector<std::string_view> path;
    for (const TOfxTag& tag : FTags) {
      if (tag.Kind == TOfxTagKind::Open) {
        path.push_back(tag.Name);
        if (tag.Name == "STMTTRN") Begin(tag);
        if (tag.Name == "LEDGERBAL") FLedger = TLedger{tag.Line, std::nullopt, std::nullopt};
      } else if (tag.Kind == TOfxTagKind::Close) {
        // The innermost aggregate is popped without comparing names, so the path is right only if
        // Open and Close tags come in matching pairs. A Close with nothing open is tolerated here.
        if (!path.empty()) path.pop_back();
        if (tag.Name == "STMTTRN" && FInTransaction) End();
        if (tag.Name == "LEDGERBAL" && FLedger) EndLedger();
      } else {
        const std::string_view parent = path.empty() ? std::string_view() : path.back();
        Element(parent, tag);
      }
    }
    // If the tags run out inside a transaction or balance, it is still completed, under the same
    // checks as one that was closed.
    if (FInTransaction) End();
    if (FLedger) EndLedger();
    // The bank and branch go in front only when both are known: "30004", "00123" and "456" give
    // "30004 00123 456"; without the branch, just "456".
    if (FBankId.empty() || FBranchId.empty())
      FStatement.Account = FAccountId;
    else
      FStatement.Account = FBankId + " " + FBranchId + " " + FAccountId;
    // FStatement is a member, so without std::move the return would copy it.
    return std::move(FStatement);
  }

 private:
  struct TLedger {
    std::size_t Line = 0;
    std::optional<TFecDecimal> Amount;
    std::optional<TBankDate> Date;
  };

  static TFecDecimal Amount(const TOfxTag& Tag) {
    const auto amount = ReadFecAmount(Tag.Value);
    // Blank text is tested separately, so it is refused whatever ReadFecAmount makes of it.
    if (!amount || TrimmedText(Tag.Value).empty())
      throw EBankStatementError(Tag.Line, Tag.Name,
                                QuotedField(Tag.Value) + " n'est pas un montant.");
    return *amount;
  }

  static TBankDate Date(const TOfxTag& Tag) {
    const auto date = OfxDate(Tag.Value);
    if (!date)
      throw EBankStatementError(Tag.Line, Tag.Name,
                                QuotedField(Tag.Value) + " n'est pas une date AAAAMMJJ.");
    return *date;
  }

  void Begin(const TOfxTag& Tag) {
    // A transaction still open is completed first. This must precede the rank below, which counts
    // the transactions already stored.
    if (FInTransaction) End();
    FInTransaction = true;
    FTransaction = TBankTransaction{};
    FTransaction.Line = Tag.Line;
    FTransaction.Rank = FStatement.Transactions.size() + 1;
    // Separate flags tell a missing amount from one given as 0.00, and a missing date from a
    // default one.
    FHasDate = FHasAmount = false;
    FName.clear();
    FMemo.clear();
  }

  // Stores the open transaction, joining NAME and MEMO without repeating text: "VIR LOY" and "VIR
  // LOYER MAI" give the second alone, "CARTE" and "PARIS" give "CARTE PARIS". An empty NAME leaves
  // MEMO, an empty MEMO leaves NAME, with no stray space.
  void End() {
    FInTransaction = false;
    if (!FHasDate)
      throw EBankStatementError(FTransaction.Line, "DTPOSTED", "la date de l'opération manque.");
    if (!FHasAmount)
      throw EBankStatementError(FTransaction.Line, "TRNAMT", "le montant de l'opération manque.");
    // Banks cut NAME at 32 characters and often give the whole text in MEMO.
    if (FMemo.rfind(FName, 0) == 0)
      FTransaction.Label = FMemo;
    else if (FName.find(FMemo) != std::string::npos)
      FTransaction.Label = FName;
    else
      FTransaction.Label = FName + " " + FMemo;
    FStatement.Transactions.push_back(std::move(FTransaction));
  }

  // The balance needs an amount but not a date. A later LEDGERBAL replaces the closing balance of
  // an earlier one.
  void EndLedger() {
    if (!FLedger->Amount) throw EBankStatementError(FLedger->Line, "BALAMT", "le solde manque.");
    FStatement.Closing = TBankBalance{FLedger->Date, *FLedger->Amount};
    FLedger.reset();
  }

  // Parent is the immediate aggregate, so a NAME nested deeper inside STMTTRN is not taken for the
  // transaction's own. Elements that match no branch are ignored, and a repeated one overwrites
  // the value before it.
  void Element(std::string_view Parent, const TOfxTag& Tag) {
    if (FInTransaction && Parent == "STMTTRN") {
      if (Tag.Name == "DTPOSTED") {
        FTransaction.Date = Date(Tag);
        FHasDate = true;
      } else if (Tag.Name == "DTAVAIL") {
        FTransaction.ValueDate = Date(Tag);
      } else if (Tag.Name == "TRNAMT") {
        FTransaction.Amount = Amount(Tag);
        FHasAmount = true;
      } else if (Tag.Name == "TRNTYPE") {
        FTransaction.Type = Tag.Value;
      } else if (Tag.Name == "FITID") {
        FTransaction.BankId = Tag.Value;
      } else if (Tag.Name == "CHECKNUM") {
        FTransaction.Cheque = Tag.Value;
      } else if (Tag.Name == "NAME") {
        FName = Tag.Value;
      } else if (Tag.Name == "MEMO") {
        FMemo = Tag.Value;
      }
    } else if (FLedger && Parent == "LEDGERBAL") {
      if (Tag.Name == "BALAMT") FLedger->Amount = Amount(Tag);
      if (Tag.Name == "DTASOF") FLedger->Date = Date(Tag);
    } else if (Parent == "BANKACCTFROM" || Parent == "CCACCTFROM") {
      if (Tag.Name == "BANKID") FBankId = Tag.Value;
      if (Tag.Name == "BRANCHID") FBranchId = Tag.Value;
      // The same number may come again; only a different one is refused.
      if (Tag.Name == "ACCTID") {
        // One statement per file: a second account would be read into the first.
        if (!FAccountId.empty() && Tag.Value != FAccountId)
          throw EBankStatementError(Tag.Line, Tag.Name,
                                    "second compte " + QuotedField(Tag.Value) +
                                        " après le compte " + QuotedField(FAccountId) +
                                        " : un seul compte par fichier OFX.");
        FAccountId = Tag.Value;
      }
    } else if (Tag.Name == "CURDEF") {
      FStatement.Currency = Tag.Value;
    }
  }

  std::vector<TOfxTag> FTags;
  TBankStatement FStatement;
  TBankTransaction FTransaction;
  // FTransaction, the two flags, FName and FMemo mean something only while FInTransaction is true;
  // Begin resets them all.
  bool FInTransaction = false, FHasDate = false, FHasAmount = false;
  std::string FName, FMemo;
  // Holds a value only between the start and end of a LEDGERBAL, and so serves as its own "open"
  // flag.
  std::optional<TLedger> FLedger;
  std::string FBankId, FBranchId, FAccountId;
};

}  // namespace

bool LooksLikeOfx(std::string_view Bytes) {
  if (IsOfx1(Bytes)) return true;
  // For the XML form, the marker must lie within the first 4096 bytes after any BOM, so a large
  // file of another kind is not searched whole.
  const std::string_view head = WithoutBom(Bytes).substr(0, 4096);
  if (TrimmedText(head).substr(0, 1) != "<") return false;
  return head.find("<?OFX") != std::string_view::npos ||
         head.find("<OFX>") != std::string_view::npos;
}

TBankStatement ReadOfxStatement(std::string_view Bytes) {
  TBankStatement statement = TOfxReader(Tags(Bytes)).Read();
  // Comes after the whole read, since the check needs the transactions and the closing balance
  // together.
  CheckBalances(statement);
  return statement;
}

}  // namespace tallivo
