// SPDX-License-Identifier: GPL-3.0-or-later
#include "lettering/LetteringBook.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "amounts/ExactAmountText.h"
#include "amounts/SpreadsheetCells.h"
#include "ledger/FecDateText.h"
#include "ledger/FecValues.h"

namespace tallivo {

namespace {

// Keeps the lettered groups of a session as a stack, with a set of the lettered ids beside it for
// quick lookups. BeginSearch supplies the items and the mapping from result lines to positions;
// Check resolves a line through that mapping and decides whether it can be lettered. Letter and
// LetterLines build their groups completely before they take codes and touch the stack and the
// set, while Undo and UndoStep pop from the top and reverse both. The saved state, the refusal
// messages and the exported table are worked out from these groups and outcomes.
std::u16string Ascii(std::string_view Text) {
  return std::u16string(Text.begin(), Text.end());
}

std::u16string WithSeparator(std::string_view Canonical, char16_t DecimalSeparator) {
  std::u16string text = Ascii(Canonical);
  std::replace(text.begin(), text.end(), u'.', DecimalSeparator);
  return text;
}

// The exact sum of Items; std::nullopt when an amount does not read.
std::optional<TFecDecimal> Sum(const std::vector<TBookItem>& Items) {
  // The total starts at zero, so an empty list would count as balanced; LineItems returns no empty
  // list, which keeps that case out of Check.
  TFecDecimal total;
  for (const TBookItem& item : Items) {
    const std::optional<TFecDecimal> amount = ReadFecAmount(item.Amount);
    if (!amount) return std::nullopt;
    total = AddFec(total, *amount);
  }
  return total;
}

}  // namespace

TLetteringBook::TLetteringBook(std::string_view CodeFloor, bool FecGroups)
    : FCodes(CodeFloor), FFecGroups(FecGroups) {}

void TLetteringBook::BeginSearch(std::vector<TBookItem> Items, TLinePositions Lines,
                                 std::optional<TBookItem> Counterpart,
                                 TLineAdjustments Adjustments) {
  ++FSearch;
  FItems = std::move(Items);
  FLines = std::move(Lines);
  FCounterpart = std::move(Counterpart);
  FAdjustments = std::move(Adjustments);
  FEdited = false;
}

void TLetteringBook::ListEdited() {
  FEdited = true;
}

std::optional<std::vector<int>> TLetteringBook::LinePositions(std::size_t Line) const {
  if (!FLines) return std::nullopt;
  std::optional<std::vector<int>> positions = FLines(Line);
  if (!positions) return std::nullopt;
  // A mapping that names a position the search never had is the caller's
  // fault; the line is then no combination of this search.
  for (const int position : *positions)
    if (position < 0 || static_cast<std::size_t>(position) >= FItems.size()) return std::nullopt;
  return positions;
}

// Copies the items, so callers may move from the result without disturbing FItems. The empty
// combination gives std::nullopt even when there is a counterpart: a counterpart is not lettered
// alone.
std::optional<std::vector<TBookItem>> TLetteringBook::LineItems(std::size_t Line) const {
  const std::optional<std::vector<int>> positions = LinePositions(Line);
  if (!positions || positions->empty()) return std::nullopt;
  std::vector<TBookItem> items;
  items.reserve(positions->size() + 1);
  for (const int position : *positions) items.push_back(FItems[static_cast<std::size_t>(position)]);
  if (FCounterpart) items.push_back(*FCounterpart);
  return items;
}

std::string TLetteringBook::LineAdjustment(std::size_t Line) const {
  return FAdjustments ? FAdjustments(Line) : std::string();
}

// The order of the tests decides which refusal is reported when several apply.
TLetterOutcome TLetteringBook::Check(std::size_t Line) const {
  if (!FLines) return {.Refusal = TLetterRefusal::NoSearch, .Code = {}, .Difference = {}};
  // Asked first, so that a lettered line still answers with its code after the list was edited,
  // and is not reported as merely sharing an item with a group, which is true of it as well.
  if (const std::optional<std::string> code = CodeOfLine(Line))
    return {.Refusal = TLetterRefusal::AlreadyLettered, .Code = *code, .Difference = {}};
  const std::optional<std::vector<TBookItem>> items = LineItems(Line);
  if (!items) return {.Refusal = TLetterRefusal::NotACombination, .Code = {}, .Difference = {}};
  // An edited list comes first: its lines may name items that are gone.
  if (FEdited) return {.Refusal = TLetterRefusal::ListEdited, .Code = {}, .Difference = {}};
  for (const TBookItem& item : *items)
    if (IsLettered(item.Id))
      return {.Refusal = TLetterRefusal::UsesLetteredItem, .Code = {}, .Difference = {}};
  if (FFecGroups) {
    // The counterpart is among these items, so it too must have a FEC line.
    for (const TBookItem& item : *items)
      if (item.FecLine == 0)
        return {.Refusal = TLetterRefusal::NotFromFec, .Code = {}, .Difference = {}};
    std::optional<TFecDecimal> total = Sum(*items);
    // The adjusting line is booked in the group's code: the group balances
    // with it.
    if (const std::string adjustment = LineAdjustment(Line); total && !adjustment.empty()) {
      // An adjustment that does not read leaves no total, and the group is refused with "?" as its
      // difference. One that reads is added: items summing to 4.56 with an adjustment of "-4.56"
      // come to zero.
      const std::optional<TFecDecimal> booked = ReadFecAmount(adjustment);
      total = booked ? std::optional(AddFec(*total, *booked)) : std::nullopt;
    }
    // A zero mantissa means zero whatever the number of decimals. The sum is exact, so there is no
    // tolerance: a group off by 0.01 is refused.
    if (!total || total->Mantissa != 0)
      return {.Refusal = TLetterRefusal::NotBalanced,
              .Code = {},
              .Difference = total ? CanonicalText(*total) : std::string("?")};
  }
  // Peek throws when the codes are spent; that exception becomes a refusal here, so callers see
  // one kind of answer.
  try {
    return {.Refusal = TLetterRefusal::None, .Code = FCodes.Peek(), .Difference = {}};
  } catch (const ELetterCodesExhausted&) {
    return {.Refusal = TLetterRefusal::NoCodeLeft, .Code = {}, .Difference = {}};
  }
}

// Everything that can refuse runs before the code is taken, on local copies, which is how a
// refusal leaves the book as it was.
TLetterOutcome TLetteringBook::Letter(std::size_t Line, const TRowOf& RowOf) {
  TLetterOutcome outcome = Check(Line);
  if (outcome.Refusal != TLetterRefusal::None) return outcome;

  TLetterGroup group;
  group.Search = FSearch;
  group.Line = Line;
  std::optional<std::vector<TBookItem>> items = LineItems(Line);
  if (!items) return {.Refusal = TLetterRefusal::NotACombination, .Code = {}, .Difference = {}};
  for (TBookItem& item : *items) {
    const int row = RowOf(item.Id);
    if (row < 0) return {.Refusal = TLetterRefusal::ListEdited, .Code = {}, .Difference = {}};
    group.Items.push_back({.Item = std::move(item), .Row = row});
  }
  // Undo relies on increasing rows. Items from rows 5 and 2 go back at 2 first, then at 5; the
  // other way round, inserting at 2 would push the first one down to 6.
  std::sort(group.Items.begin(), group.Items.end(),
            [](const TLetteredItem& A, const TLetteredItem& B) { return A.Row < B.Row; });
  group.Code = FCodes.Take();
  group.Step = ++FSteps;
  group.Adjustment = LineAdjustment(Line);
  // The ids are read before the group is moved into FGroups. Both containers must hold the same
  // ids, since IsLettered looks only at the set.
  for (const TLetteredItem& lettered : group.Items) FLettered.insert(lettered.Item.Id);
  FGroups.push_back(std::move(group));
  return outcome;
}

// Works in three stages: check each line and collect its items and rows, take one code per group,
// then shift the rows and record the groups. The first two can refuse; the book's groups and
// lettered ids change only in the third.
TStepOutcome TLetteringBook::LetterLines(const std::vector<std::size_t>& Lines,
                                         const TRowOf& RowOf) {
  const auto refused = [](TLetterRefusal Refusal, std::size_t Line) {
    return TStepOutcome{
        .Outcome = {.Refusal = Refusal, .Code = {}, .Difference = {}}, .Line = Line, .Groups = 0};
  };
  std::vector<TLetterGroup> groups;
  groups.reserve(Lines.size());
  // Check knows only the groups already recorded, so items shared between lines of this step are
  // caught here. A line listed twice is refused this way, and so is a second line when the search
  // has a counterpart, because each line includes it.
  std::unordered_set<TItemId> inStep;
  int lastRow = 0;
  for (const std::size_t line : Lines) {
    const TLetterOutcome check = Check(line);
    if (check.Refusal != TLetterRefusal::None) return {.Outcome = check, .Line = line, .Groups = 0};
    std::optional<std::vector<TBookItem>> items = LineItems(line);
    if (!items) return refused(TLetterRefusal::NotACombination, line);
    TLetterGroup group;
    group.Search = FSearch;
    group.Line = line;
    group.Adjustment = LineAdjustment(line);
    for (TBookItem& item : *items) {
      if (!inStep.insert(item.Id).second) return refused(TLetterRefusal::UsesLetteredItem, line);
      const int row = RowOf(item.Id);
      if (row < 0) return refused(TLetterRefusal::ListEdited, line);
      lastRow = std::max(lastRow, row);
      group.Items.push_back({.Item = std::move(item), .Row = row});
    }
    groups.push_back(std::move(group));
  }

  std::vector<std::string> codes;
  codes.reserve(groups.size());
  try {
    while (codes.size() < groups.size()) codes.push_back(FCodes.Take());
  } catch (const ELetterCodesExhausted&) {
    // Gives back the codes taken so far, so the refused step uses none. Groups and Lines run in
    // parallel, so the number of codes obtained is the index of the first line left without one:
    // with two codes for three lines, Lines[2] is reported.
    for (const std::string& code : codes) FCodes.Release(code);
    return refused(TLetterRefusal::NoCodeLeft, Lines[codes.size()]);
  }

  // Each item's row once the earlier groups of the step have left the list:
  // its row before the step less the items of those groups above it, counted
  // in a Fenwick tree over the rows.
  std::vector<int> takenAbove(static_cast<std::size_t>(lastRow) + 2, 0);
  // Counts the taken rows strictly above Row. Row r is stored at tree index r + 1, because index 0
  // would end the walk; for Row 6 the loop adds node 6 (rows 4 and 5) and node 4 (rows 0 to 3).
  const auto countAbove = [&takenAbove](int Row) {
    int count = 0;
    for (auto at = static_cast<std::size_t>(Row); at > 0; at &= at - 1) count += takenAbove[at];
    return count;
  };
  // Adds the lowest set bit to reach each node whose range covers this row: row 4 starts at node
  // 5, then goes to 6 and 8 as far as the tree extends.
  const auto markTaken = [&takenAbove](int Row) {
    for (auto at = static_cast<std::size_t>(Row) + 1; at < takenAbove.size(); at += at & (~at + 1))
      ++takenAbove[at];
  };
  const std::size_t step = ++FSteps;
  // Copied now, because the loop below moves the codes into their groups.
  std::string firstCode = codes.empty() ? std::string() : codes.front();
  for (std::size_t g = 0; g < groups.size(); ++g) {
    TLetterGroup& group = groups[g];
    std::vector<int> before;
    before.reserve(group.Items.size());
    // Rows are shifted only for earlier groups, so this group's own rows are kept aside and marked
    // after the loop. If the first group takes rows 1 and 4 and the second rows 2 and 5, the
    // second records 2 - 1 = 1 and 5 - 2 = 3. Marking inside the loop would let items of one group
    // shift each other.
    for (TLetteredItem& lettered : group.Items) {
      before.push_back(lettered.Row);
      lettered.Row -= countAbove(lettered.Row);
    }
    for (const int row : before) markTaken(row);
    std::sort(group.Items.begin(), group.Items.end(),
              [](const TLetteredItem& A, const TLetteredItem& B) { return A.Row < B.Row; });
    group.Code = std::move(codes[g]);
    group.Step = step;
    for (const TLetteredItem& lettered : group.Items) FLettered.insert(lettered.Item.Id);
    FGroups.push_back(std::move(group));
  }
  return {
      .Outcome = {.Refusal = TLetterRefusal::None, .Code = std::move(firstCode), .Difference = {}},
      .Line = 0,
      .Groups = groups.size()};
}

// Only the last group can be taken back: its rows describe the list as it stood after the earlier
// groups had left, so they fit only once the later groups are back.
std::optional<TLetterGroup> TLetteringBook::Undo() {
  if (FGroups.empty()) return std::nullopt;
  TLetterGroup group = std::move(FGroups.back());
  FGroups.pop_back();
  FCodes.Release(group.Code);
  for (const TLetteredItem& lettered : group.Items) FLettered.erase(lettered.Item.Id);
  return group;
}

std::vector<TLetterGroup> TLetteringBook::UndoStep() {
  std::vector<TLetterGroup> groups;
  if (FGroups.empty()) return groups;
  // Read before the loop, which pops the group it comes from. Letter gives each group a step of
  // its own, so after a Letter this takes back just one group.
  const std::size_t step = FGroups.back().Step;
  while (!FGroups.empty() && FGroups.back().Step == step) groups.push_back(std::move(*Undo()));
  return groups;
}

bool TLetteringBook::UsesLetteredItem(std::size_t Line) const {
  // Asked of every line of a search: its positions are looked up without
  // copying its items.
  const std::optional<std::vector<int>> positions = LinePositions(Line);
  // Tested before the counterpart, so a notice line stays false even when the counterpart is
  // lettered.
  if (!positions || positions->empty()) return false;
  if (FCounterpart && IsLettered(FCounterpart->Id)) return true;
  return std::any_of(positions->begin(), positions->end(), [this](int Position) {
    return IsLettered(FItems[static_cast<std::size_t>(Position)].Id);
  });
}

bool TLetteringBook::SearchUsesLetteredItem() const {
  if (FLettered.empty()) return false;
  if (FCounterpart && IsLettered(FCounterpart->Id)) return true;
  return std::any_of(FItems.begin(), FItems.end(),
                     [this](const TBookItem& Item) { return IsLettered(Item.Id); });
}

// The search number is compared along with the line, so groups of earlier searches do not answer.
// An undone group has left FGroups, and its line then has no code again.
std::optional<std::string> TLetteringBook::CodeOfLine(std::size_t Line) const {
  for (const TLetterGroup& group : FGroups)
    if (group.Search == FSearch && group.Line == Line) return group.Code;
  return std::nullopt;
}

bool TLetteringBook::IsLettered(TItemId Id) const {
  return FLettered.contains(Id);
}

std::vector<TFecLettering> TLetteringBook::FecLetterings() const {
  std::vector<TFecLettering> letterings;
  if (!FFecGroups) return letterings;
  for (const TLetterGroup& group : FGroups)
    for (const TLetteredItem& lettered : group.Items)
      if (lettered.Item.FecLine != 0)
        letterings.push_back({.Line = lettered.Item.FecLine, .Code = group.Code});
  // Sorting by line makes the result independent of the order of lettering, which Unsaved needs to
  // compare two states entry by entry.
  std::sort(letterings.begin(), letterings.end(),
            [](const TFecLettering& A, const TFecLettering& B) { return A.Line < B.Line; });
  return letterings;
}

bool TLetteringBook::Unsaved() const {
  const std::vector<TFecLettering> now = FecLetterings();
  // Given both ends, std::equal also compares the lengths, so a group added or undone counts as a
  // change. Undoing a group and lettering it again with the same code brings back the saved state.
  return !std::equal(now.begin(), now.end(), FSaved.begin(), FSaved.end(),
                     [](const TFecLettering& A, const TFecLettering& B) {
                       return A.Line == B.Line && A.Code == B.Code;
                     });
}

void TLetteringBook::MarkSaved() {
  FSaved = FecLetterings();
}

// Reads Code only for AlreadyLettered and Difference only for NotBalanced.
std::u16string LetterRefusalMessage(const TLetterOutcome& Outcome,
                                    const TFormatSettings& Settings) {
  switch (Outcome.Refusal) {
    case TLetterRefusal::None:
      return {};
    case TLetterRefusal::NoSearch:
      return u"Aucune recherche à lettrer : lancez d'abord une recherche.";
    case TLetterRefusal::NotACombination:
      return u"Cette ligne n'est pas une combinaison : il n'y a rien à lettrer.";
    case TLetterRefusal::AlreadyLettered:
      return u"Cette combinaison est déjà lettrée (" + Ascii(Outcome.Code) + u").";
    case TLetterRefusal::UsesLetteredItem:
      return u"Cette combinaison utilise un montant déjà lettré : elle ne peut plus être "
             u"lettrée.";
    case TLetterRefusal::ListEdited:
      return u"La liste des montants a changé depuis la recherche : relancez la recherche "
             u"avant de lettrer.";
    case TLetterRefusal::NotFromFec:
      return u"Cette combinaison utilise un montant qui ne vient pas du FEC : elle ne peut pas "
             u"y être lettrée.";
    case TLetterRefusal::NotBalanced:
      // "?" stands for a sum that could not be made.
      return u"Un lettrage du FEC doit s'équilibrer : cette combinaison laisse un écart de " +
             (Outcome.Difference == "?" ? u"?" : ExactAmountText(Outcome.Difference, Settings)) +
             u". Cherchez la somme 0 ou utilisez « Chercher la contrepartie ».";
    case TLetterRefusal::NoCodeLeft:
      return u"Plus aucun code de lettrage libre : ZZZ est atteint.";
  }
  return {};
}

std::u16string LetteringsTable(const std::vector<TLetterGroup>& Groups, char16_t DecimalSeparator) {
  // Decided over all the groups before the header is written: one FEC item anywhere gives every
  // row the six columns.
  const bool fec = std::any_of(Groups.begin(), Groups.end(), [](const TLetterGroup& Group) {
    return std::any_of(Group.Items.begin(), Group.Items.end(),
                       [](const TLetteredItem& Lettered) { return Lettered.Item.FecLine != 0; });
  });
  std::u16string table = u"Code\tMontant";
  if (fec) table += u"\tDate\tPièce\tLibellé\tLigne";
  table += u'\n';
  for (const TLetterGroup& group : Groups) {
    for (const TLetteredItem& lettered : group.Items) {
      const TBookItem& item = lettered.Item;
      table += Ascii(group.Code) + u'\t' + WithSeparator(item.Amount, DecimalSeparator);
      if (fec) {
        // This tab opens the Date cell; an item without a FEC line adds three more, leaving four
        // empty cells.
        table += u'\t';
        if (item.FecLine != 0)
          table += Ascii(FecDateIso(item.FecDate)) + u'\t' + TabSeparatedTextCell(item.FecPiece) +
                   u'\t' + TabSeparatedTextCell(item.FecLabel) + u'\t' +
                   Ascii(std::to_string(item.FecLine));
        else
          table += u"\t\t\t";
      }
      table += u'\n';
    }
  }
  return table;
}

std::u16string OppositeAmountText(std::string_view Canonical, char16_t DecimalSeparator) {
  std::string_view digits = Canonical;
  const bool negative = !digits.empty() && digits.front() == '-';
  if (negative) digits.remove_prefix(1);
  // True when no digit other than 0 is present, so that "0.00" does not become "-0,00". In "12"
  // the 1 is found and the minus sign is added.
  const bool zero = digits.find_first_not_of("0.") == std::string_view::npos;
  return (negative || zero ? u"" : u"-") + WithSeparator(digits, DecimalSeparator);
}

}  // namespace tallivo
