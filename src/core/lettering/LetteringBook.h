// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TLetteringBook: the lettering of one session, kept apart from any window.
// A search ran over some items (position i of its result lines is item
// Items[i]); lettering one of its lines gives that line's items, and the
// search's counterpart when it has one, the next free code; undo gives the
// last group back, code and all. The book refuses, and then changes nothing:
// a notice line, a line already lettered or using a lettered item, any line
// once the list was edited since the search, and, for a FEC, a group whose
// amounts do not sum to zero.
//
// Items are known by ids the caller hands out, stable for an item's life and
// never reused, so that a line letters those very items and not others of
// equal value. Rows are the caller's: the book records the row of each item
// when it is lettered, so that undo can put it back there.
//
// Groups are lettered in steps: one line at a time (Letter), or several lines
// at once (LetterLines), all or none; UndoStep takes a whole step back. A
// line may carry an adjusting amount (a near match booked with an adjusting
// entry): a FEC group then balances with it counted.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "amounts/FormatSettings.h"
#include "ledger/FecWriter.h"
#include "ledger/LetterCodes.h"

namespace tallivo {

using TItemId = std::uint64_t;

struct TBookItem {
  TItemId Id = 0;
  // The exact amount, canonical ("-1234.50", CanonicalDecimal.h).
  std::string Amount;
  // The item's 1-based line in the FEC it was read from; 0 when it was not.
  std::size_t FecLine = 0;
  // For an item from a FEC, what its line says of it: EcritureDate (AAAAMMJJ),
  // PieceRef and EcritureLib. Empty otherwise. (Initialised here, so that an
  // initialiser naming only the fields above stays free of warnings.)
  std::string FecDate{};
  std::u16string FecPiece{};
  std::u16string FecLabel{};
  friend bool operator==(const TBookItem&, const TBookItem&) = default;
};

// A search's result line as positions among its items: std::nullopt for a
// notice line or a line past the end, else 0-based positions, each below the
// number of items the search was given.
using TLinePositions = std::function<std::optional<std::vector<int>>(std::size_t Line)>;

// An item's row in the caller's list, -1 when the list no longer holds it.
using TRowOf = std::function<int(TItemId)>;

// The adjusting amount a result line is lettered with, canonical (Debit −
// Credit on the account, "-4.56"); "" for none, the usual case.
using TLineAdjustments = std::function<std::string(std::size_t Line)>;

struct TLetteredItem {
  TBookItem Item;
  int Row = 0;  // where the item stood when it was lettered
  friend bool operator==(const TLetteredItem&, const TLetteredItem&) = default;
};

struct TLetterGroup {
  std::string Code;
  // By increasing row: putting them back in this order at their rows gives
  // the list as it was.
  std::vector<TLetteredItem> Items;
  std::size_t Search = 0;  // the search the line came from (SearchNumber())
  std::size_t Line = 0;
  // The step that lettered it: groups lettered together share it.
  std::size_t Step = 0;
  // The line's adjusting amount, canonical; "" for none.
  std::string Adjustment;
};

enum class TLetterRefusal : std::uint8_t {
  None,
  NoSearch,          // no search ran, or its line is unknown
  NotACombination,   // a notice line, or a line past the end
  AlreadyLettered,   // this very line holds a code
  UsesLetteredItem,  // the line shares an item with a lettered group
  ListEdited,        // the list changed since the search
  NotFromFec,        // a FEC group with an item the FEC does not hold
  NotBalanced,       // a FEC group whose sum is not zero
  NoCodeLeft         // every code up to ZZZ is held
};

struct TLetterOutcome {
  TLetterRefusal Refusal = TLetterRefusal::None;
  // The code given, or for AlreadyLettered the one the line holds.
  std::string Code;
  // NotBalanced: the group's sum, canonical ("-12.50").
  std::string Difference;
};

// What LetterLines answers: None and the number of groups lettered, or the
// first refusal met and the line it is about (nothing lettered then).
struct TStepOutcome {
  TLetterOutcome Outcome;
  std::size_t Line = 0;
  std::size_t Groups = 0;
};

class TLetteringBook {
 public:
  // CodeFloor: the highest code already used (codes start after it; "" from
  // AAA). FecGroups: every group must come from the FEC and balance. Throws
  // std::invalid_argument when CodeFloor is neither "" nor a code.
  explicit TLetteringBook(std::string_view CodeFloor = {}, bool FecGroups = false);

  // A new search over Items; Lines maps its result lines to positions (it is
  // only asked about lines the caller letters or shows). A counterpart, not
  // among Items, is lettered with every line. Adjustments, when given, adds
  // each line's adjusting amount to its sum. Forgets the previous search's
  // lines; groups and undo stay.
  void BeginSearch(std::vector<TBookItem> Items, TLinePositions Lines,
                   std::optional<TBookItem> Counterpart = std::nullopt,
                   TLineAdjustments Adjustments = {});
  // The list was changed by the user: the current search's lines can no
  // longer be lettered. Lettering and undo are not edits.
  void ListEdited();
  bool HasSearch() const { return static_cast<bool>(FLines); }
  // The current search's items (its counterpart is not among them), and the
  // positions among them of the amounts of its result line Line, in the
  // line's order: std::nullopt for a notice line, a line past the end, a
  // mapping that names a position the search never had, or no search; an
  // empty vector for the empty combination.
  const std::vector<TBookItem>& SearchItems() const { return FItems; }
  std::optional<std::vector<int>> LinePositions(std::size_t Line) const;
  bool SearchEdited() const { return FEdited; }
  // Counts the searches begun; groups record it.
  std::size_t SearchNumber() const { return FSearch; }
  const std::optional<TBookItem>& Counterpart() const { return FCounterpart; }

  // What Letter(Line) would answer, without lettering (Code is the code it
  // would give). Never throws but bad_alloc and what Lines throws.
  TLetterOutcome Check(std::size_t Line) const;
  // Letters Line of the current search: its items (and the counterpart) get
  // the next free code and their rows are recorded through RowOf. A refusal
  // changes nothing; an item RowOf does not find is refused as ListEdited.
  TLetterOutcome Letter(std::size_t Line, const TRowOf& RowOf);
  // Letters every line of Lines in one step, in that order (codes follow
  // it), or none of them: a line Letter would refuse, or one sharing an item
  // with an earlier line of Lines (UsesLetteredItem), refuses the step.
  // RowOf gives the rows of the list as it stands before the step; each
  // group records its rows as they are once the groups before it have left
  // the list, so that taking the groups out in order, and putting them back
  // in UndoStep's order, gives the list back.
  TStepOutcome LetterLines(const std::vector<std::size_t>& Lines, const TRowOf& RowOf);
  // Takes the last group back and frees its code; std::nullopt when there is
  // none. Its items may be lettered again.
  std::optional<TLetterGroup> Undo();
  // Takes the last step back, whole: its groups, the last lettered first
  // (the order in which to put their items back); empty when there is none.
  std::vector<TLetterGroup> UndoStep();

  // Whether a line of the current search has an item (counterpart included)
  // in some group. False for a notice line.
  bool UsesLetteredItem(std::size_t Line) const;
  // Whether any item of the current search (counterpart included) is in some
  // group: when none is, no line of it uses a lettered item, and a caller can
  // spare itself asking about each of a million lines.
  bool SearchUsesLetteredItem() const;
  // The code of a line of the current search that was lettered.
  std::optional<std::string> CodeOfLine(std::size_t Line) const;
  bool IsLettered(TItemId Id) const;
  // In the order they were made.
  const std::vector<TLetterGroup>& Groups() const { return FGroups; }

  // The FEC lines of every group with their codes, by increasing line; none
  // outside FEC groups, where an item's FEC line only says where it came
  // from (nothing is written back, so nothing is left unsaved).
  std::vector<TFecLettering> FecLetterings() const;
  // Whether FecLetterings() differs from what was last marked saved (nothing
  // at first): a lettering undone since the save counts as a change.
  bool Unsaved() const;
  void MarkSaved();

 private:
  std::optional<std::vector<TBookItem>> LineItems(std::size_t Line) const;
  std::string LineAdjustment(std::size_t Line) const;

  TLetterCodes FCodes;
  bool FFecGroups;
  std::size_t FSearch = 0;
  std::vector<TBookItem> FItems;
  TLinePositions FLines;
  std::optional<TBookItem> FCounterpart;
  TLineAdjustments FAdjustments;
  bool FEdited = false;
  std::size_t FSteps = 0;
  std::vector<TLetterGroup> FGroups;
  // The ids in FGroups: the greying of a million result lines asks about
  // every item of each.
  std::unordered_set<TItemId> FLettered;
  std::vector<TFecLettering> FSaved;
};

// The message for a refusal, in French. The difference of NotBalanced is
// written as the result lines write amounts (ExactAmountText with Settings:
// "… écart de 1 740,00."), and the message goes on with the ways to a
// balanced group. Empty for None.
std::u16string LetterRefusalMessage(const TLetterOutcome& Outcome, const TFormatSettings& Settings);

// "Code\tMontant", then one "code\tamount" row per lettered amount, group by
// group in the order they were made, items by row; amounts as their exact
// decimal with DecimalSeparator and no grouping. When an amount comes from a
// FEC, the columns Date (AAAA-MM-JJ), Pièce, Libellé and Ligne follow, empty
// for the amounts that do not; Pièce and Libellé as TabSeparatedTextCell
// writes them. Every row ends with "\n".
std::u16string LetteringsTable(const std::vector<TLetterGroup>& Groups, char16_t DecimalSeparator);

// The sum a counterpart search looks for: the opposite of Canonical (an exact
// decimal as CanonicalDecimal writes it), with DecimalSeparator, digits kept
// as written: "-1234.50" gives "1234,50", "12" gives "-12", "0.00" stays
// "0,00". Never throws but bad_alloc.
std::u16string OppositeAmountText(std::string_view Canonical, char16_t DecimalSeparator);

}  // namespace tallivo
