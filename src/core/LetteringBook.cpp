/*
 * Keeps the groups of amounts lettered so far, each under one code, and decides whether a line of
 * the current search's results may become a new group. A search supplies the items and a mapping
 * from result lines to item positions; checking a line resolves it through these, and lettering
 * repeats that check before recording anything. Groups and lettered ids outlive the search that
 * made them, and are undone from the latest backwards. The letterings for the FEC are derived from
 * the groups on demand and compared with the last saved set.
 */
#include "LetteringBook.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "FecValues.h"

namespace tallivo {

namespace {

// Widens byte by byte, which is right only for ASCII text such as codes and canonical amounts.
std::u16string Ascii(std::string_view Text) {
  return std::u16string(Text.begin(), Text.end());
}

std::u16string WithSeparator(std::string_view Canonical, char16_t DecimalSeparator) {
  std::u16string Text = Ascii(Canonical);
  std::replace(Text.begin(), Text.end(), u'.', DecimalSeparator);
  return Text;
}

// The exact sum of Items; std::nullopt when an amount does not read.
std::optional<TFecDecimal> Sum(const std::vector<TBookItem>& Items) {
  TFecDecimal Total;
  for (const TBookItem& Item : Items) {
    const std::optional<TFecDecimal> Amount = ReadFecAmount(Item.Amount);
    if (!Amount) return std::nullopt;
    // The total takes the larger scale, so 12.5 and -12.50 sum to mantissa 0 at scale 2.
    Total = AddFec(Total, *Amount);
  }
  return Total;
}

}  // namespace

TLetteringBook::TLetteringBook(std::string_view CodeFloor, bool FecGroups)
    : FCodes(CodeFloor), FFecGroups(FecGroups) {}

void TLetteringBook::BeginSearch(std::vector<TBookItem> Items, TLinePositions Lines,
                                 std::optional<TBookItem> Counterpart) {
  ++FSearch;
  FItems = std::move(Items);
  FLines = std::move(Lines);
  FCounterpart = std::move(Counterpart);
  FEdited = false;
}

void TLetteringBook::ListEdited() {
  FEdited = true;
}

// Resolves a result line to copies of its items, the counterpart last when there is one. Without a
// mapping, or when the line maps to no positions, there is no result, so callers never see an
// empty list.
std::optional<std::vector<TBookItem>> TLetteringBook::LineItems(std::size_t Line) const {
  if (!FLines) return std::nullopt;
  const std::optional<std::vector<int>> Positions = FLines(Line);
  if (!Positions || Positions->empty()) return std::nullopt;
  std::vector<TBookItem> Items;
  Items.reserve(Positions->size() + 1);
  for (const int Position : *Positions) {
    // A mapping that names a position the search never had is the caller's
    // fault; the line is then no combination of this search.
    if (Position < 0 || static_cast<std::size_t>(Position) >= FItems.size()) return std::nullopt;
    Items.push_back(FItems[static_cast<std::size_t>(Position)]);
  }
  if (FCounterpart) Items.push_back(*FCounterpart);
  return Items;
}

// The order of the tests picks the message. A line already lettered also uses lettered items, so
// its own code must be looked for first, or the user would get the vaguer refusal. Nothing is
// changed here, which lets Letter call it before committing.
TLetterOutcome TLetteringBook::Check(std::size_t Line) const {
  if (!FLines) return {.Refusal = TLetterRefusal::NoSearch, .Code = {}, .Difference = {}};
  if (const std::optional<std::string> Code = CodeOfLine(Line))
    return {.Refusal = TLetterRefusal::AlreadyLettered, .Code = *Code, .Difference = {}};
  const std::optional<std::vector<TBookItem>> Items = LineItems(Line);
  if (!Items) return {.Refusal = TLetterRefusal::NotACombination, .Code = {}, .Difference = {}};
  // An edited list comes first: its lines may name items that are gone.
  if (FEdited) return {.Refusal = TLetterRefusal::ListEdited, .Code = {}, .Difference = {}};
  for (const TBookItem& Item : *Items)
    if (IsLettered(Item.Id))
      return {.Refusal = TLetterRefusal::UsesLetteredItem, .Code = {}, .Difference = {}};
  if (FFecGroups) {
    for (const TBookItem& Item : *Items)
      if (Item.FecLine == 0)
        return {.Refusal = TLetterRefusal::NotFromFec, .Code = {}, .Difference = {}};
    // The counterpart takes part in the sum. Testing the mantissa alone is enough, since zero is
    // zero at any scale. Amounts 100.00 and -99.5 leave mantissa 50 at scale 2, reported as
    // "0.50"; an amount that does not read is reported as "?".
    const std::optional<TFecDecimal> Total = Sum(*Items);
    if (!Total || Total->Mantissa != 0)
      return {.Refusal = TLetterRefusal::NotBalanced,
              .Code = {},
              .Difference = Total ? CanonicalText(*Total) : std::string("?")};
  }
  try {
    return {.Refusal = TLetterRefusal::None, .Code = FCodes.Peek(), .Difference = {}};
  } catch (const ELetterCodesExhausted&) {
    return {.Refusal = TLetterRefusal::NoCodeLeft, .Code = {}, .Difference = {}};
  }
}

// Everything that can refuse runs while the group is still a local variable, so a refusal leaves
// the codes, the lettered ids and the groups as they were. The code is taken only after every item
// has a row.
TLetterOutcome TLetteringBook::Letter(std::size_t Line, const TRowOf& RowOf) {
  TLetterOutcome Outcome = Check(Line);
  if (Outcome.Refusal != TLetterRefusal::None) return Outcome;

  TLetterGroup Group;
  Group.Search = FSearch;
  Group.Line = Line;
  std::optional<std::vector<TBookItem>> Items = LineItems(Line);
  if (!Items) return {.Refusal = TLetterRefusal::NotACombination, .Code = {}, .Difference = {}};
  for (TBookItem& Item : *Items) {
    const int Row = RowOf(Item.Id);
    // A negative row means the item is no longer in the list, which is treated like an edited
    // list.
    if (Row < 0) return {.Refusal = TLetterRefusal::ListEdited, .Code = {}, .Difference = {}};
    Group.Items.push_back({.Item = std::move(Item), .Row = Row});
  }
  // Items are kept in list order, not in the order the mapping named them.
  std::sort(Group.Items.begin(), Group.Items.end(),
            [](const TLetteredItem& A, const TLetteredItem& B) { return A.Row < B.Row; });
  Group.Code = FCodes.Take();
  for (const TLetteredItem& Lettered : Group.Items) FLettered.insert(Lettered.Item.Id);
  FGroups.push_back(std::move(Group));
  return Outcome;
}

// Takes back the latest group only. Since Check refuses items already lettered, no other group
// holds these ids, and erasing them makes exactly this group's items available again. The removed
// group is returned with its rows; with no group left the result is empty.
std::optional<TLetterGroup> TLetteringBook::Undo() {
  if (FGroups.empty()) return std::nullopt;
  TLetterGroup Group = std::move(FGroups.back());
  FGroups.pop_back();
  FCodes.Release(Group.Code);
  for (const TLetteredItem& Lettered : Group.Items) FLettered.erase(Lettered.Item.Id);
  return Group;
}

bool TLetteringBook::UsesLetteredItem(std::size_t Line) const {
  const std::optional<std::vector<TBookItem>> Items = LineItems(Line);
  if (!Items) return false;
  return std::any_of(Items->begin(), Items->end(),
                     [this](const TBookItem& Item) { return IsLettered(Item.Id); });
}

// Both the search and the line must match, as line numbers start afresh with each search.
std::optional<std::string> TLetteringBook::CodeOfLine(std::size_t Line) const {
  for (const TLetterGroup& Group : FGroups)
    if (Group.Search == FSearch && Group.Line == Line) return Group.Code;
  return std::nullopt;
}

bool TLetteringBook::IsLettered(TItemId Id) const {
  return FLettered.contains(Id);
}

// Flattens the groups to one lettering per item, leaving out items whose FecLine is 0, which have
// no line in the FEC. Sorting by line makes the result independent of the order of the groups,
// which Unsaved relies on when it compares two such lists.
std::vector<TFecLettering> TLetteringBook::FecLetterings() const {
  std::vector<TFecLettering> Letterings;
  for (const TLetterGroup& Group : FGroups)
    for (const TLetteredItem& Lettered : Group.Items)
      if (Lettered.Item.FecLine != 0)
        Letterings.push_back({.Line = Lettered.Item.FecLine, .Code = Group.Code});
  std::sort(Letterings.begin(), Letterings.end(),
            [](const TFecLettering& A, const TFecLettering& B) { return A.Line < B.Line; });
  return Letterings;
}

// Compares contents instead of keeping a flag, so lettering a line and then undoing it counts as
// unchanged. A group made only of items from outside the FEC does not count either.
bool TLetteringBook::Unsaved() const {
  const std::vector<TFecLettering> Now = FecLetterings();
  return !std::equal(Now.begin(), Now.end(), FSaved.begin(), FSaved.end(),
                     [](const TFecLettering& A, const TFecLettering& B) {
                       return A.Line == B.Line && A.Code == B.Code;
                     });
}

void TLetteringBook::MarkSaved() {
  FSaved = FecLetterings();
}

std::u16string LetterRefusalMessage(const TLetterOutcome& Outcome, char16_t DecimalSeparator) {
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
      return u"Un lettrage du FEC doit s'équilibrer : cette combinaison laisse un écart de " +
             WithSeparator(Outcome.Difference, DecimalSeparator) + u".";
    case TLetterRefusal::NoCodeLeft:
      return u"Plus aucun code de lettrage libre : ZZZ est atteint.";
  }
  // Reached only for a value outside the enumerators, since every case above returns.
  return {};
}

std::u16string LetteringsTable(const std::vector<TLetterGroup>& Groups, char16_t DecimalSeparator) {
  std::u16string Table = u"Code\tMontant\n";
  for (const TLetterGroup& Group : Groups)
    for (const TLetteredItem& Lettered : Group.Items)
      Table +=
          Ascii(Group.Code) + u'\t' + WithSeparator(Lettered.Item.Amount, DecimalSeparator) + u'\n';
  return Table;
}

// Flips the sign in the text itself, without parsing: "-12.50" gives "12,50" and "12.50" gives
// "-12,50" when the separator is a comma. Text made only of zeros and points gets no sign, so
// "0.00" gives "0,00".
std::u16string OppositeAmountText(std::string_view Canonical, char16_t DecimalSeparator) {
  std::string_view Digits = Canonical;
  const bool Negative = !Digits.empty() && Digits.front() == '-';
  if (Negative) Digits.remove_prefix(1);
  const bool Zero = Digits.find_first_not_of("0.") == std::string_view::npos;
  return (Negative || Zero ? u"" : u"-") + WithSeparator(Digits, DecimalSeparator);
}

}  // namespace tallivo
