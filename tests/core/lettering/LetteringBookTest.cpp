// SPDX-License-Identifier: GPL-3.0-or-later
#include "lettering/LetteringBook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "amounts/TextEncoding.h"

namespace tallivo {
namespace {

// A list of six items and a search over all of them whose result lines are:
// 0 a notice, 1 = {0, 2}, 2 = {2, 3} (shares position 2 with line 1),
// 3 = {1, 4}, 4 = {5}.
const std::vector<TBookItem> SixItems{
    {.Id = 11, .Amount = "10.42", .FecLine = 0}, {.Id = 12, .Amount = "-3", .FecLine = 0},
    {.Id = 13, .Amount = "5.50", .FecLine = 0},  {.Id = 14, .Amount = "7", .FecLine = 0},
    {.Id = 15, .Amount = "8.25", .FecLine = 0},  {.Id = 16, .Amount = "1000", .FecLine = 0},
};

std::optional<std::vector<int>> SixLines(std::size_t Line) {
  static const std::map<std::size_t, std::vector<int>> Lines{
      {1, {0, 2}}, {2, {2, 3}}, {3, {1, 4}}, {4, {5}}};
  const auto Found = Lines.find(Line);
  if (Found == Lines.end()) return std::nullopt;
  return Found->second;
}

std::vector<TItemId> AllIds() {
  std::vector<TItemId> Ids;
  for (const TBookItem& Item : SixItems) Ids.push_back(Item.Id);
  return Ids;
}

// Plays the window's part: a list of item ids from which lettered items are
// taken and to which undone ones come back at their rows.
class TListDouble {
 public:
  explicit TListDouble(std::vector<TItemId> Ids) : FIds(std::move(Ids)) {}

  TRowOf RowOf() const {
    return [this](TItemId Id) {
      const auto Found = std::find(FIds.begin(), FIds.end(), Id);
      return Found == FIds.end() ? -1 : static_cast<int>(Found - FIds.begin());
    };
  }
  void Take(const TLetterGroup& Group) {
    for (const TLetteredItem& Lettered : Group.Items)
      FIds.erase(std::find(FIds.begin(), FIds.end(), Lettered.Item.Id));
  }
  void PutBack(const TLetterGroup& Group) {
    for (const TLetteredItem& Lettered : Group.Items)
      FIds.insert(FIds.begin() + std::min<std::ptrdiff_t>(Lettered.Row, std::ssize(FIds)),
                  Lettered.Item.Id);
  }
  void Append(TItemId Id) { FIds.push_back(Id); }
  const std::vector<TItemId>& Ids() const { return FIds; }

 private:
  std::vector<TItemId> FIds;
};

enum class TAction { Letter, Undo, Edit };

struct TStep {
  TAction Action;
  std::size_t Line;  // Letter only
  // Letter: the refusal; Undo: None when a group comes back, NoSearch when
  // there is none.
  TLetterRefusal Expected;
  std::string Code;  // the code given, held (AlreadyLettered) or given back
  std::vector<TItemId> ListAfter;
};

struct TScenario {
  const char* Name;
  std::vector<TStep> Steps;
};

constexpr auto None = TLetterRefusal::None;
const std::vector<TItemId> Full{11, 12, 13, 14, 15, 16};

const std::vector<TScenario> Scenarios{
    // The heart of it: a line sharing an item with a lettered group is
    // refused until the group is undone, and the freed code is given again.
    {"LetterSharedUndoLetterAgain",
     {{TAction::Letter, 1, None, "AAA", {12, 14, 15, 16}},
      {TAction::Letter, 2, TLetterRefusal::UsesLetteredItem, "", {12, 14, 15, 16}},
      {TAction::Undo, 0, None, "AAA", Full},
      {TAction::Letter, 2, None, "AAA", {11, 12, 15, 16}},
      {TAction::Letter, 1, TLetterRefusal::UsesLetteredItem, "", {11, 12, 15, 16}},
      {TAction::Letter, 3, None, "AAB", {11, 16}}}},
    // Undo goes back group after group to the first, each item at its row,
    // then has nothing left.
    {"UndoBackToTheFirst",
     {{TAction::Letter, 3, None, "AAA", {11, 13, 14, 16}},
      {TAction::Letter, 4, None, "AAB", {11, 13, 14}},
      {TAction::Letter, 1, None, "AAC", {14}},
      {TAction::Undo, 0, None, "AAC", {11, 13, 14}},
      {TAction::Undo, 0, None, "AAB", {11, 13, 14, 16}},
      {TAction::Undo, 0, None, "AAA", Full},
      {TAction::Undo, 0, TLetterRefusal::NoSearch, "", Full}}},
    // A list edited since the search refuses every line, lettered items or
    // not; undo still works.
    {"EditThenLetter",
     {{TAction::Letter, 1, None, "AAA", {12, 14, 15, 16}},
      {TAction::Edit, 0, None, "", {12, 14, 15, 16, 99}},
      {TAction::Letter, 3, TLetterRefusal::ListEdited, "", {12, 14, 15, 16, 99}},
      {TAction::Undo, 0, None, "AAA", {11, 12, 13, 14, 15, 16, 99}},
      {TAction::Letter, 3, TLetterRefusal::ListEdited, "", {11, 12, 13, 14, 15, 16, 99}}}},
    // The same line twice names its code; a notice or an unknown line is no
    // combination.
    {"NoticeAndLineLetteredTwice",
     {{TAction::Letter, 0, TLetterRefusal::NotACombination, "", Full},
      {TAction::Letter, 7, TLetterRefusal::NotACombination, "", Full},
      {TAction::Letter, 4, None, "AAA", {11, 12, 13, 14, 15}},
      {TAction::Letter, 4, TLetterRefusal::AlreadyLettered, "AAA", {11, 12, 13, 14, 15}}}},
};

void PrintTo(const TScenario& Scenario, std::ostream* Out) {
  *Out << Scenario.Name;
}

class LetteringSteps : public testing::TestWithParam<TScenario> {};

TEST_P(LetteringSteps, ListAndCodesFollowEachStep) {
  TLetteringBook Book;
  TListDouble List(AllIds());
  Book.BeginSearch(SixItems, SixLines);
  for (std::size_t I = 0; I < GetParam().Steps.size(); ++I) {
    const TStep& Step = GetParam().Steps[I];
    SCOPED_TRACE("step " + std::to_string(I));
    switch (Step.Action) {
      case TAction::Letter: {
        const std::size_t GroupsBefore = Book.Groups().size();
        const TLetterOutcome Outcome = Book.Letter(Step.Line, List.RowOf());
        EXPECT_EQ(Outcome.Refusal, Step.Expected);
        EXPECT_EQ(Outcome.Code, Step.Code);
        if (Outcome.Refusal == None) {
          ASSERT_EQ(Book.Groups().size(), GroupsBefore + 1);
          List.Take(Book.Groups().back());
          EXPECT_EQ(Book.CodeOfLine(Step.Line), Step.Code);
          EXPECT_TRUE(Book.UsesLetteredItem(Step.Line));
        } else {
          EXPECT_EQ(Book.Groups().size(), GroupsBefore);
        }
        break;
      }
      case TAction::Undo: {
        const std::optional<TLetterGroup> Group = Book.Undo();
        EXPECT_EQ(Group.has_value(), Step.Expected == None);
        if (Group) {
          EXPECT_EQ(Group->Code, Step.Code);
          List.PutBack(*Group);
          EXPECT_EQ(Book.CodeOfLine(Group->Line), std::nullopt);
        }
        break;
      }
      case TAction::Edit:
        List.Append(99);
        Book.ListEdited();
        break;
    }
    EXPECT_EQ(List.Ids(), Step.ListAfter);
  }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, LetteringSteps, testing::ValuesIn(Scenarios),
                         [](const testing::TestParamInfo<TScenario>& Info) {
                           return std::string(Info.param.Name);
                         });

// Several lines lettered in one step: all or none, codes in the order given,
// rows recorded so that taking the groups out in order and putting them back
// in UndoStep's order gives the list back, whatever the order of the rows.
struct TBatch {
  const char* Name;
  std::vector<std::size_t> Lines;
  TLetterRefusal Expected;
  std::size_t RefusedLine;  // when refused
  std::vector<std::string> Codes;
  std::vector<TItemId> ListAfter;
};

const std::vector<TBatch> Batches{
    {"RowsInListOrder", {1, 3, 4}, None, 0, {"AAA", "AAB", "AAC"}, {14}},
    // The last rows leave first: the earlier rows must not shift.
    {"LastRowsFirst", {4, 3, 1}, None, 0, {"AAA", "AAB", "AAC"}, {14}},
    // Rows of one group on both sides of an earlier group's rows.
    {"InterleavedRows", {3, 1}, None, 0, {"AAA", "AAB"}, {14, 16}},
    {"OneLine", {2}, None, 0, {"AAA"}, {11, 12, 15, 16}},
    // Lines 1 and 2 share position 2: the step is refused at the second.
    {"LinesSharingAnItem", {4, 1, 2}, TLetterRefusal::UsesLetteredItem, 2, {}, Full},
    {"ALineTwice", {3, 3}, TLetterRefusal::UsesLetteredItem, 3, {}, Full},
    {"ANoticeLine", {1, 0}, TLetterRefusal::NotACombination, 0, {}, Full},
};

void PrintTo(const TBatch& Batch, std::ostream* Out) {
  *Out << Batch.Name;
}

class LetteringBatches : public testing::TestWithParam<TBatch> {};

TEST_P(LetteringBatches, OneStepLettersAllOrNoneAndUndoesWhole) {
  const TBatch& Batch = GetParam();
  TLetteringBook Book;
  TListDouble List(AllIds());
  Book.BeginSearch(SixItems, SixLines);
  const TStepOutcome Outcome = Book.LetterLines(Batch.Lines, List.RowOf());
  EXPECT_EQ(Outcome.Outcome.Refusal, Batch.Expected);
  if (Batch.Expected != None) {
    EXPECT_EQ(Outcome.Line, Batch.RefusedLine);
    EXPECT_EQ(Outcome.Groups, 0u);
    EXPECT_TRUE(Book.Groups().empty());
    EXPECT_EQ(Book.Letter(1, List.RowOf()).Code, "AAA");  // no code was kept
    return;
  }
  ASSERT_EQ(Outcome.Groups, Batch.Lines.size());
  ASSERT_EQ(Book.Groups().size(), Batch.Lines.size());
  for (std::size_t I = 0; I < Batch.Lines.size(); ++I) {
    const TLetterGroup& Group = Book.Groups()[I];
    EXPECT_EQ(Group.Code, Batch.Codes[I]);
    EXPECT_EQ(Group.Line, Batch.Lines[I]);
    EXPECT_EQ(Group.Step, Book.Groups().front().Step);
    EXPECT_EQ(Book.CodeOfLine(Batch.Lines[I]), Batch.Codes[I]);
    List.Take(Group);
  }
  EXPECT_EQ(List.Ids(), Batch.ListAfter);

  const std::vector<TLetterGroup> Undone = Book.UndoStep();
  ASSERT_EQ(Undone.size(), Batch.Lines.size());
  for (const TLetterGroup& Group : Undone) List.PutBack(Group);
  EXPECT_EQ(List.Ids(), Full);
  EXPECT_TRUE(Book.Groups().empty());
  EXPECT_FALSE(Book.UsesLetteredItem(Batch.Lines.front()));
  EXPECT_TRUE(Book.UndoStep().empty());
  // Every code of the step is free again.
  EXPECT_EQ(Book.Letter(Batch.Lines.front(), List.RowOf()).Code, "AAA");
}

INSTANTIATE_TEST_SUITE_P(Batches, LetteringBatches, testing::ValuesIn(Batches),
                         [](const testing::TestParamInfo<TBatch>& Info) {
                           return std::string(Info.param.Name);
                         });

// A step undoes its own groups only: a line lettered alone before it is its
// own step, and a lettered item refuses a later step.
TEST(LetteringBook, UndoStepStopsAtTheStepBefore) {
  TLetteringBook Book;
  TListDouble List(AllIds());
  Book.BeginSearch(SixItems, SixLines);
  ASSERT_EQ(Book.Letter(4, List.RowOf()).Code, "AAA");
  List.Take(Book.Groups().back());
  EXPECT_EQ(Book.LetterLines({1, 4}, List.RowOf()).Outcome.Refusal,
            TLetterRefusal::AlreadyLettered);
  ASSERT_EQ(Book.LetterLines({3, 1}, List.RowOf()).Groups, 2u);
  for (std::size_t I = 1; I < Book.Groups().size(); ++I) List.Take(Book.Groups()[I]);
  EXPECT_EQ(List.Ids(), std::vector<TItemId>{14});

  const std::vector<TLetterGroup> Step = Book.UndoStep();
  ASSERT_EQ(Step.size(), 2u);
  EXPECT_EQ(Step[0].Code, "AAC");  // the last lettered comes back first
  for (const TLetterGroup& Group : Step) List.PutBack(Group);
  EXPECT_EQ(List.Ids(), (std::vector<TItemId>{11, 12, 13, 14, 15}));
  ASSERT_EQ(Book.Groups().size(), 1u);
  const std::vector<TLetterGroup> First = Book.UndoStep();
  ASSERT_EQ(First.size(), 1u);
  List.PutBack(First.front());
  EXPECT_EQ(List.Ids(), Full);
}

// A FEC step: a group that does not balance refuses the whole step; a line
// carrying an adjusting amount balances with it counted, and its group keeps
// the amount.
TEST(LetteringBook, FecStepCountsTheAdjustingAmount) {
  const std::vector<TBookItem> Items{
      {.Id = 1, .Amount = "1234.56", .FecLine = 2},
      {.Id = 2, .Amount = "-1230.00", .FecLine = 3},
      {.Id = 3, .Amount = "80.00", .FecLine = 4},
      {.Id = 4, .Amount = "-80.00", .FecLine = 5},
  };
  const TLinePositions Lines = [](std::size_t Line) -> std::optional<std::vector<int>> {
    if (Line == 0) return std::vector<int>{2, 3};
    if (Line == 1) return std::vector<int>{0, 1};
    return std::nullopt;
  };
  TListDouble List({1, 2, 3, 4});
  TLetteringBook Book("AAB", true);

  Book.BeginSearch(Items, Lines);
  TStepOutcome Outcome = Book.LetterLines({0, 1}, List.RowOf());
  EXPECT_EQ(Outcome.Outcome.Refusal, TLetterRefusal::NotBalanced);
  EXPECT_EQ(Outcome.Outcome.Difference, "4.56");
  EXPECT_EQ(Outcome.Line, 1u);
  EXPECT_TRUE(Book.Groups().empty());

  // The wrong sign leaves twice the gap.
  Book.BeginSearch(Items, Lines, std::nullopt,
                   [](std::size_t Line) { return Line == 1 ? "4.56" : ""; });
  EXPECT_EQ(Book.Check(1).Difference, "9.12");

  Book.BeginSearch(Items, Lines, std::nullopt,
                   [](std::size_t Line) { return Line == 1 ? "-4.56" : ""; });
  Outcome = Book.LetterLines({0, 1}, List.RowOf());
  ASSERT_EQ(Outcome.Outcome.Refusal, TLetterRefusal::None);
  ASSERT_EQ(Book.Groups().size(), 2u);
  EXPECT_EQ(Book.Groups()[0].Adjustment, "");
  EXPECT_EQ(Book.Groups()[1].Adjustment, "-4.56");
  EXPECT_EQ(Book.Groups()[1].Code, "AAD");
  const std::vector<TFecLettering> Fec = Book.FecLetterings();
  ASSERT_EQ(Fec.size(), 4u);
  EXPECT_EQ(Fec[0].Line, 2u);
  EXPECT_EQ(Fec[0].Code, "AAD");
  EXPECT_EQ(Fec[2].Code, "AAC");
}

// Codes go on after the highest one the account already used, and the books
// of two searches share them: the second search's first group gets the next.
TEST(LetteringBook, CodesFollowTheFloorAcrossSearches) {
  TLetteringBook Book("AAZ");
  TListDouble List(AllIds());
  Book.BeginSearch(SixItems, SixLines);
  EXPECT_FALSE(Book.SearchUsesLetteredItem());
  EXPECT_EQ(Book.Letter(1, List.RowOf()).Code, "ABA");
  List.Take(Book.Groups().back());
  EXPECT_TRUE(Book.SearchUsesLetteredItem());
  // A new search over what is left: lines now name other positions, and none
  // of its items is lettered, so none of its lines can be greyed.
  const std::vector<TBookItem> Left{SixItems[1], SixItems[3], SixItems[4], SixItems[5]};
  Book.BeginSearch(Left, [](std::size_t Line) -> std::optional<std::vector<int>> {
    if (Line == 0) return std::vector<int>{0, 2};
    return std::nullopt;
  });
  EXPECT_FALSE(Book.SearchUsesLetteredItem());
  EXPECT_FALSE(Book.UsesLetteredItem(0));
  EXPECT_EQ(Book.CodeOfLine(1), std::nullopt);  // line 1 of the old search
  const TLetterOutcome Outcome = Book.Letter(0, List.RowOf());
  EXPECT_EQ(Outcome.Code, "ABB");
  ASSERT_EQ(Book.Groups().size(), 2u);
  EXPECT_EQ(Book.Groups()[1].Items[0].Item.Id, 12u);
  EXPECT_EQ(Book.Groups()[1].Items[1].Item.Id, 15u);
  // Rows are those of the list as it stood, after the first group left it.
  EXPECT_EQ(Book.Groups()[1].Items[0].Row, 0);
  EXPECT_EQ(Book.Groups()[1].Items[1].Row, 2);
}

// A counterpart search: items 1..4 searched for -100, the counterpart (100)
// sits at row 0 of the list and is lettered with whichever line is taken.
class CounterpartBook : public testing::Test {
 protected:
  const TBookItem Counter{.Id = 9, .Amount = "100.00", .FecLine = 2};
  const std::vector<TBookItem> Others{
      {.Id = 1, .Amount = "-60.00", .FecLine = 3},
      {.Id = 2, .Amount = "-40.00", .FecLine = 5},
      {.Id = 3, .Amount = "-30.00", .FecLine = 6},
      {.Id = 4, .Amount = "-70.00", .FecLine = 8},
  };
  static std::optional<std::vector<int>> Lines(std::size_t Line) {
    if (Line == 0) return std::vector<int>{0, 1};
    if (Line == 1) return std::vector<int>{2, 3};
    if (Line == 2) return std::vector<int>{0};  // -60 alone: leaves 40
    return std::nullopt;
  }
  TListDouble List{{9, 1, 2, 3, 4}};
};

TEST_F(CounterpartBook, TheCounterpartJoinsTheGroupAndOnlyOnce) {
  TLetteringBook Book("", true);
  Book.BeginSearch(Others, Lines, Counter);
  const TLetterOutcome First = Book.Letter(1, List.RowOf());
  ASSERT_EQ(First.Refusal, TLetterRefusal::None);
  const TLetterGroup& Group = Book.Groups().back();
  ASSERT_EQ(Group.Items.size(), 3u);
  EXPECT_EQ(Group.Items[0].Item.Id, 9u);  // by row: the counterpart first
  EXPECT_EQ(Group.Items[0].Row, 0);
  EXPECT_EQ(Group.Items[2].Row, 4);
  List.Take(Group);
  // Every other line now uses the lettered counterpart.
  EXPECT_TRUE(Book.SearchUsesLetteredItem());
  EXPECT_TRUE(Book.UsesLetteredItem(0));
  EXPECT_TRUE(Book.UsesLetteredItem(2));
  EXPECT_EQ(Book.Letter(0, List.RowOf()).Refusal, TLetterRefusal::UsesLetteredItem);

  const std::vector<TFecLettering> Fec = Book.FecLetterings();
  ASSERT_EQ(Fec.size(), 3u);
  EXPECT_EQ(Fec[0].Line, 2u);
  EXPECT_EQ(Fec[1].Line, 6u);
  EXPECT_EQ(Fec[2].Line, 8u);
  EXPECT_EQ(Fec[2].Code, "AAA");
}

// A FEC group must sum to zero, counterpart included; the refusal gives the
// difference and changes nothing.
TEST_F(CounterpartBook, AFecGroupThatDoesNotBalanceIsRefusedWithItsDifference) {
  TLetteringBook Book("", true);
  Book.BeginSearch(Others, Lines, Counter);
  const TLetterOutcome Outcome = Book.Letter(2, List.RowOf());
  EXPECT_EQ(Outcome.Refusal, TLetterRefusal::NotBalanced);
  EXPECT_EQ(Outcome.Difference, "40.00");
  EXPECT_TRUE(Book.Groups().empty());
  EXPECT_EQ(LetterRefusalMessage(Outcome, TFormatSettings{u',', u' '}),
            u"Un lettrage du FEC doit s'équilibrer : cette combinaison laisse un écart de "
            u"40,00. Cherchez la somme 0 ou utilisez « Chercher la contrepartie ».");

  // Without the counterpart, -60 - 40 leaves -100.
  Book.BeginSearch(Others, Lines);
  EXPECT_EQ(Book.Check(0).Difference, "-100.00");
}

struct TDifferenceCase {
  const char* Name;
  std::string Difference;
  TFormatSettings Settings;
  std::u16string Written;
};

void PrintTo(const TDifferenceCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class RefusalDifference : public testing::TestWithParam<TDifferenceCase> {};

// The difference is written as the result lines write amounts: grouped by
// thousands with the settings' separator, at least two decimals.
TEST_P(RefusalDifference, IsWrittenAsTheResultsWriteAmounts) {
  const TDifferenceCase& Case = GetParam();
  const TLetterOutcome Outcome{
      .Refusal = TLetterRefusal::NotBalanced, .Code = {}, .Difference = Case.Difference};
  EXPECT_EQ(
      ToUtf8(LetterRefusalMessage(Outcome, Case.Settings)),
      ToUtf8(u"Un lettrage du FEC doit s'équilibrer : cette combinaison laisse un écart de " +
             Case.Written + u". Cherchez la somme 0 ou utilisez « Chercher la contrepartie »."));
}

const TDifferenceCase DifferenceCases[] = {
    {"thousands grouped", "1740.00", {u',', u' '}, u"1 740,00"},
    {"French narrow no-break space", "-1234567.5", {u',', u'\u202F'}, u"-1\u202F234\u202F567,50"},
    {"decimal point", "1740.00", {u'.', u','}, u"1,740.00"},
    {"no group separator", "1740.125", {u',', u'\0'}, u"1740,125"},
    {"below a thousand", "-0.01", {u',', u' '}, u"-0,01"},
};

INSTANTIATE_TEST_SUITE_P(Differences, RefusalDifference, testing::ValuesIn(DifferenceCases),
                         [](const testing::TestParamInfo<TDifferenceCase>& Info) {
                           std::string Name = Info.param.Name;
                           for (char& C : Name)
                             if (!std::isalnum(static_cast<unsigned char>(C))) C = '_';
                           return Name;
                         });

// Outside a FEC the same unbalanced line is lettered: the sum asked for is
// the user's business.
TEST_F(CounterpartBook, OutsideAFecGroupsNeedNotBalance) {
  TLetteringBook Book;
  Book.BeginSearch(Others, Lines, Counter);
  EXPECT_EQ(Book.Letter(2, List.RowOf()).Refusal, TLetterRefusal::None);
}

// Items that came from a FEC stay in a plain list once its session has
// ended: lettering them there writes nothing back, so nothing waits to be
// saved (quitting must not ask about a copy that cannot be written).
TEST_F(CounterpartBook, OutsideAFecLinesAreNeverLeftUnsaved) {
  TLetteringBook Book;
  Book.BeginSearch(Others, Lines, Counter);
  ASSERT_EQ(Book.Letter(0, List.RowOf()).Refusal, TLetterRefusal::None);
  EXPECT_NE(Book.Groups().back().Items.front().Item.FecLine, 0u);
  EXPECT_TRUE(Book.FecLetterings().empty());
  EXPECT_FALSE(Book.Unsaved());
}

TEST_F(CounterpartBook, AFecGroupWithAnItemFromElsewhereIsRefused) {
  TLetteringBook Book("", true);
  TBookItem Typed = Counter;
  Typed.FecLine = 0;
  Book.BeginSearch(Others, Lines, Typed);
  EXPECT_EQ(Book.Letter(0, List.RowOf()).Refusal, TLetterRefusal::NotFromFec);
}

// Unsaved compares with what was saved: undoing a saved group is a change,
// and lettering the same lines with the same code again is not.
TEST_F(CounterpartBook, UnsavedComparesWithTheLastSave) {
  TLetteringBook Book("", true);
  Book.BeginSearch(Others, Lines, Counter);
  EXPECT_FALSE(Book.Unsaved());
  ASSERT_EQ(Book.Letter(0, List.RowOf()).Refusal, TLetterRefusal::None);
  EXPECT_TRUE(Book.Unsaved());
  Book.MarkSaved();
  EXPECT_FALSE(Book.Unsaved());
  ASSERT_TRUE(Book.Undo());
  EXPECT_TRUE(Book.Unsaved());
  ASSERT_EQ(Book.Letter(0, List.RowOf()).Code, "AAA");
  EXPECT_FALSE(Book.Unsaved());
}

TEST(LetteringBook, NothingToLetterBeforeASearch) {
  TLetteringBook Book;
  EXPECT_EQ(Book.Letter(0, [](TItemId) { return 0; }).Refusal, TLetterRefusal::NoSearch);
  EXPECT_FALSE(Book.Undo());
}

// The copy gives one row per lettered amount, group after group, in the
// decimal separator asked for and without grouping.
TEST(LetteringBook, TableHasOneRowPerLetteredAmount) {
  TLetteringBook Book;
  TListDouble List(AllIds());
  Book.BeginSearch(SixItems, SixLines);
  ASSERT_EQ(Book.Letter(4, List.RowOf()).Refusal, TLetterRefusal::None);
  ASSERT_EQ(Book.Letter(1, List.RowOf()).Refusal, TLetterRefusal::None);
  EXPECT_EQ(LetteringsTable(Book.Groups(), u','),
            u"Code\tMontant\nAAA\t1000\nAAB\t10,42\nAAB\t5,50\n");
  EXPECT_EQ(LetteringsTable({}, u','), u"Code\tMontant\n");
}

// FEC amounts bring their date, piece, label and line; a label that begins
// like a formula goes out as text, one with a tab inside stays in its cell.
TEST_F(CounterpartBook, TableGivesTheFecColumns) {
  TLetteringBook Book("", true);
  TBookItem Payment = Counter;
  Payment.FecDate = "20240215";
  Payment.FecPiece = u"+1+1";
  Payment.FecLabel = u"Règlement\tF001";
  std::vector<TBookItem> Invoices = Others;
  Invoices[2].FecDate = "20240105";
  Invoices[2].FecPiece = u"F001";
  Invoices[2].FecLabel = u"=HYPERLINK(\"http://x\")";
  Invoices[3].FecDate = "20240120";
  Invoices[3].FecPiece = u"F004";
  Invoices[3].FecLabel = u"Facture F004";
  Book.BeginSearch(Invoices, Lines, Payment);
  ASSERT_EQ(Book.Letter(1, List.RowOf()).Refusal, TLetterRefusal::None);
  EXPECT_EQ(ToUtf8(LetteringsTable(Book.Groups(), u',')),
            "Code\tMontant\tDate\tPièce\tLibellé\tLigne\n"
            "AAA\t100,00\t2024-02-15\t'+1+1\tRèglement F001\t2\n"
            "AAA\t-30,00\t2024-01-05\tF001\t'=HYPERLINK(\"http://x\")\t6\n"
            "AAA\t-70,00\t2024-01-20\tF004\tFacture F004\t8\n");
}

// The counterpart's sum keeps the digits as written, and a zero gets no sign.
TEST(LetteringBook, OppositeAmountKeepsTheDigits) {
  EXPECT_EQ(OppositeAmountText("-1234.50", u','), u"1234,50");
  EXPECT_EQ(OppositeAmountText("12", u','), u"-12");
  EXPECT_EQ(OppositeAmountText("0.00", u'.'), u"0.00");
  EXPECT_EQ(OppositeAmountText("0.015", u','), u"-0,015");
}

}  // namespace
}  // namespace tallivo
