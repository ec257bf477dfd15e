// SPDX-License-Identifier: GPL-3.0-or-later
#include "LetteringCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <algorithm>
#include <utility>

#include "AmountItem.h"
#include "ContextMenus.h"
#include "ErrorDisplay.h"
#include "ListItemIds.h"
#include "MessageDialogs.h"
#include "amounts/AmountTextRead.h"
#include "amounts/FormatSettings.h"
#include "amounts/TypedAmount.h"

namespace tallivo {

namespace {

// Carries out the lettering commands of the memo and the list: the book checks a line, its items
// leave the list and its code goes in front of it, and an undo reverses this. The book records
// what is lettered, FTaken owns the items that are out of the list, and FMarks writes to the memo.
// Lines refer to the search last given through SearchStarted() or LetterStep(), so that call comes
// before any lettering. After a change, RefreshLines() brings the colours up to date and
// FollowState() the menu commands.
QAction* AddCommand(QWidget& Widget, const char* Name, const QString& Text) {
  auto* Action = new QAction(Text, &Widget);
  Action->setObjectName(QString::fromLatin1(Name));
  Widget.addAction(Action);
  return Action;
}

}  // namespace

// The memo is the QObject parent, so this object is deleted with it. The list, memo, sum field and
// window are used in place, not owned, and must stay alive as long as the commands can run.
TLetteringCommands::TLetteringCommands(QListWidget& List, QPlainTextEdit& Memo, QLineEdit& Sum,
                                       QWidget& Window, std::function<bool()> Search)
    : QObject(&Memo),
      FList(List),
      FMemo(Memo),
      FMemoViewport(Memo.viewport()),
      FSum(Sum),
      FWindow(Window),
      FSearch(std::move(Search)),
      FIds(new TListItemIds(List)),
      FMarks(Memo),
      FBook(std::make_unique<TLetteringBook>()) {
  setObjectName(QStringLiteral("LetteringCommands"));
  TContextMenu::Of(Memo);
  TContextMenu::Of(List);
  // Makes a slot that runs a member function through RunHandler(). Handler is captured by value,
  // because Guarded() has long returned when the action is triggered.
  const auto Guarded = [this](void (TLetteringCommands::*Handler)()) {
    return [this, Handler] { RunHandler(&FWindow, [this, Handler] { (this->*Handler)(); }); };
  };

  FLettrer = AddCommand(Memo, "ActLettrer", QStringLiteral("Lettrer cette combinaison"));
  connect(FLettrer, &QAction::triggered, this, Guarded(&TLetteringCommands::LettrerClick));
  FAnnuler = AddCommand(Memo, "ActAnnulerLettrage", QStringLiteral("Annuler le dernier lettrage"));
  FAnnuler->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  // Makes Ctrl+Z work wherever the focus is in the window, not just in the memo.
  FAnnuler->setShortcutContext(Qt::WindowShortcut);
  connect(FAnnuler, &QAction::triggered, this, Guarded(&TLetteringCommands::AnnulerLettrageClick));
  FCopier = AddCommand(Memo, "ActCopierLettrages", QStringLiteral("Copier les lettrages"));
  connect(FCopier, &QAction::triggered, this, Guarded(&TLetteringCommands::CopierLettragesClick));
  FContrepartie = AddCommand(List, "ActContrepartie", QStringLiteral("Chercher la contrepartie"));
  connect(FContrepartie, &QAction::triggered, this,
          Guarded(&TLetteringCommands::ContrepartieClick));

  // The book is told of the edits FIds reports; the removals and insertions of lettering itself
  // are kept from it by SetQuiet() in TakeOut() and PutBack().
  connect(FIds, &TListItemIds::Edited, this, [this] { FBook->ListEdited(); });
  connect(&List, &QListWidget::itemSelectionChanged, this, &TLetteringCommands::FollowState);
  Memo.viewport()->installEventFilter(this);
  FollowState();
}

// The lettered items are out of the list and belong to FTaken.
TLetteringCommands::~TLetteringCommands() = default;

// Copies what the book needs from an item, giving the item an id if it has none. The exact amount
// stored with the item comes before its text, which is read only when there is no stored one.
TBookItem TLetteringCommands::BookItem(QListWidgetItem& Item) const {
  TBookItem Book;
  Book.Id = TListItemIds::EnsureId(Item);
  const QVariant Exact = Item.data(AmountExactRole);
  if (Exact.isValid()) {
    Book.Amount = Exact.toString().toStdString();
  } else {
    // A typed amount: the list only holds texts that read.
    try {
      Book.Amount = TypedExactDecimal(Item.text().toStdU16String(), FormatSettings);
    } catch (const EConvertError&) {
    }
  }
  // An item without this data gives 0, which stands for "not from a FEC": date, piece and label
  // are then left unset.
  Book.FecLine = static_cast<std::size_t>(Item.data(FecLineRole).toULongLong());
  if (Book.FecLine != 0) {
    Book.FecDate = Item.data(FecDateRole).toString().toStdString();
    Book.FecPiece = Item.data(FecPieceRole).toString().toStdU16String();
    Book.FecLabel = Item.data(FecLabelRole).toString().toStdU16String();
  }
  return Book;
}

// A combination that is refused for another reason still counts, so the menu command stays enabled
// and LetterLine() can say why it is refused.
bool TLetteringCommands::IsCombinationLine(int Line) const {
  if (Line < 0 || Line >= FMarks.LineCount()) return false;
  const TLetterRefusal Refusal = FBook->Check(static_cast<std::size_t>(Line)).Refusal;
  return Refusal != TLetterRefusal::NoSearch && Refusal != TLetterRefusal::NotACombination;
}

// Uses up the pending counterpart: both fields are cleared as they are read, so one request serves
// one search.
TSearchItems TLetteringCommands::TakeSearchItems() {
  TSearchItems Search;
  TItemId Counterpart = std::exchange(FPendingCounterpart, 0);
  // A sum typed since the request makes the search an ordinary one: its
  // lines do not sum to the counterpart's opposite.
  if (FSum.text() != std::exchange(FPendingSum, QString())) Counterpart = 0;
  Search.Items.reserve(FList.count());
  for (int Row = 0; Row < FList.count(); ++Row) {
    QListWidgetItem* Item = FList.item(Row);
    // The counterpart is kept out of Items, and positions are counted without it: with the
    // counterpart at row 1 of 4, rows 0, 2 and 3 become positions 0, 1 and 2.
    if (Counterpart != 0 && TListItemIds::IdOf(*Item) == Counterpart)
      Search.Counterpart = Item;
    else
      Search.Items.push_back(Item);
  }
  return Search;
}

// Forgets the pending counterpart when another search takes the request's place. While
// ContrepartieClick() is itself asking, the call is ignored, or its own search would lose the
// counterpart.
void TLetteringCommands::SearchRequestReplaced() {
  if (FAskingSearch) return;
  FPendingCounterpart = 0;
  FPendingSum.clear();
}

// The book receives copies of the items' data, in the order of Items, which is the order the
// positions in Lines refer to. The old marks are wiped because they belong to the previous
// search's lines.
void TLetteringCommands::SearchStarted(const TSearchItems& Items, TLinePositions Lines) {
  std::vector<TBookItem> Book;
  Book.reserve(static_cast<std::size_t>(Items.Items.size()));
  for (QListWidgetItem* Item : Items.Items) Book.push_back(BookItem(*Item));
  std::optional<TBookItem> Counterpart;
  if (Items.Counterpart != nullptr) Counterpart = BookItem(*Items.Counterpart);
  FBook->BeginSearch(std::move(Book), std::move(Lines), std::move(Counterpart));
  FMarks.SetLineMarks({}, {});
  FClickedOffLines = false;
  FollowState();
}

void TLetteringCommands::RefreshLines() {
  std::vector<int> Grey;
  std::vector<int> Lettered;
  if (!FBook->Groups().empty()) {
    // A new search over the list holds no lettered item (they left the
    // list): its lines, a million perhaps, need no look.
    if (FBook->SearchUsesLetteredItem()) {
      const int Count = FMarks.LineCount();
      for (int Line = 0; Line < Count; ++Line)
        if (FBook->UsesLetteredItem(static_cast<std::size_t>(Line))) Grey.push_back(Line);
    }
    // Groups of earlier searches carry line numbers of another memo text, so they are left out.
    // The book's groups come in the order they were lettered, hence the sort that SetLineMarks()
    // relies on.
    for (const TLetterGroup& Group : FBook->Groups())
      if (Group.Search == FBook->SearchNumber()) Lettered.push_back(static_cast<int>(Group.Line));
    std::sort(Lettered.begin(), Lettered.end());
  }
  FMarks.SetLineMarks(Grey, Lettered);
}

// The new book knows none of the old steps, so the items in FTaken could never be put back;
// clearing it deletes them.
void TLetteringCommands::Restart(std::string_view CodeFloor, bool FecGroups) {
  FBook = std::make_unique<TLetteringBook>(CodeFloor, FecGroups);
  FFecGroups = FecGroups;
  FTaken.clear();
  FPendingCounterpart = 0;
  FPendingSum.clear();
  FClickedOffLines = false;
  FMarks.SetLineMarks({}, {});
  FollowState();
}

void TLetteringCommands::LettrerClick() {
  // After a right click off the lines the cursor may still stand on an earlier line, which must
  // not be lettered instead.
  if (FClickedOffLines) return;
  LetterLine(FMarks.CursorLine());
}

// Letters one line: check, letter in the book, take the items out, write the code, redraw. Quietly
// drops the warning for a line that is no combination or has no search; other refusals are still
// shown.
void TLetteringCommands::LetterLine(int Line, bool Quietly) {
  if (Line < 0 || Line >= FMarks.LineCount()) return;
  const auto At = static_cast<std::size_t>(Line);
  const TLetterOutcome Check = FBook->Check(At);
  if (Quietly && (Check.Refusal == TLetterRefusal::NotACombination ||
                  Check.Refusal == TLetterRefusal::NoSearch))
    return;
  if (Check.Refusal != TLetterRefusal::None) {
    Warn(QString::fromStdU16String(LetterRefusalMessage(Check, FormatSettings)));
    return;
  }
  // The book knows items by id and the list by row. Rows shift with every edit, so the map is
  // built anew for each lettering; -1 tells the book that an item is no longer in the list.
  std::unordered_map<TItemId, int> Rows;
  for (int Row = 0; Row < FList.count(); ++Row)
    Rows.emplace(TListItemIds::IdOf(*FList.item(Row)), Row);
  const TLetterOutcome Outcome = FBook->Letter(At, [&Rows](TItemId Id) {
    const auto Found = Rows.find(Id);
    return Found == Rows.end() ? -1 : Found->second;
  });
  if (Outcome.Refusal != TLetterRefusal::None) {
    Warn(QString::fromStdU16String(LetterRefusalMessage(Outcome, FormatSettings)));
    return;
  }
  // The group just lettered is the last in the book. Its rows hold only while the list is
  // unchanged, so its items leave before anything else happens.
  TakeOut(FBook->Groups().back());
  FMarks.SetCode(Line, QString::fromStdString(Outcome.Code));
  RefreshLines();
  FollowState();
}

bool TLetteringCommands::LetterStep(const std::vector<std::vector<TItemId>>& Groups,
                                    std::vector<std::string> Adjustments) {
  std::unordered_map<TItemId, int> Rows;
  for (int Row = 0; Row < FList.count(); ++Row)
    Rows.emplace(TListItemIds::IdOf(*FList.item(Row)), Row);
  std::vector<TBookItem> Items;
  std::vector<std::vector<int>> Positions;
  for (const std::vector<TItemId>& Group : Groups) {
    std::vector<int>& Members = Positions.emplace_back();
    for (const TItemId Id : Group) {
      const auto Found = Rows.find(Id);
      if (Found == Rows.end()) {
        // The memo's lines are this step's: none of the previous search's
        // may be lettered through them.
        FBook->BeginSearch({}, [](std::size_t) { return std::optional<std::vector<int>>(); });
        FMarks.SetLineMarks({}, {});
        FollowState();
        Warn(QString::fromStdU16String(LetterRefusalMessage(
            {.Refusal = TLetterRefusal::ListEdited, .Code = {}, .Difference = {}},
            FormatSettings)));
        return false;
      }
      // The groups' items are laid end to end: groups of 2 and 3 items get the positions {0, 1}
      // and {2, 3, 4}.
      Members.push_back(static_cast<int>(Items.size()));
      Items.push_back(BookItem(*FList.item(Found->second)));
    }
  }
  // A group with no adjustment gets an empty string, and adjustments beyond the last group are
  // dropped.
  Adjustments.resize(Groups.size());
  FBook->BeginSearch(
      std::move(Items),
      [Positions](std::size_t Line) -> std::optional<std::vector<int>> {
        if (Line >= Positions.size()) return std::nullopt;
        return Positions[Line];
      },
      std::nullopt,
      [Adjustments = std::move(Adjustments)](std::size_t Line) {
        return Line < Adjustments.size() ? Adjustments[Line] : std::string();
      });
  FMarks.SetLineMarks({}, {});
  std::vector<std::size_t> Lines(Groups.size());
  for (std::size_t Line = 0; Line < Lines.size(); ++Line) Lines[Line] = Line;
  const TStepOutcome Outcome = FBook->LetterLines(Lines, [&Rows](TItemId Id) {
    const auto Found = Rows.find(Id);
    return Found == Rows.end() ? -1 : Found->second;
  });
  if (Outcome.Outcome.Refusal != TLetterRefusal::None) {
    Warn(
        QStringLiteral("Groupe %1 : %2")
            .arg(Outcome.Line + 1)
            .arg(QString::fromStdU16String(LetterRefusalMessage(Outcome.Outcome, FormatSettings))));
    FollowState();
    return false;
  }
  const std::vector<TLetterGroup>& All = FBook->Groups();
  for (std::size_t I = All.size() - Outcome.Groups; I < All.size(); ++I) {
    TakeOut(All[I]);
    FMarks.SetCode(static_cast<int>(All[I].Line), QString::fromStdString(All[I].Code));
  }
  RefreshLines();
  FollowState();
  return true;
}

// Moves the group's items from the list to FTaken, which owns them until PutBack() or Restart().
// Group.Items has to be in increasing row order for the reverse walk to be right.
void TLetteringCommands::TakeOut(const TLetterGroup& Group) {
  FIds->SetQuiet(true);
  // From the last row up, so that the rows above stay where they were.
  for (auto It = Group.Items.rbegin(); It != Group.Items.rend(); ++It)
    FTaken[It->Item.Id].reset(FList.takeItem(It->Row));
  FIds->SetQuiet(false);
}

void TLetteringCommands::PutBack(const TLetterGroup& Group) {
  FIds->SetQuiet(true);
  // By increasing row: each lands where it stood once those above it are in.
  for (const TLetteredItem& Lettered : Group.Items) {
    const auto Found = FTaken.find(Lettered.Item.Id);
    if (Found == FTaken.end()) continue;
    // The row is capped at the end of the list, which may have become shorter: row 8 in a list of
    // 5 inserts at 5. release() hands the item to the list, so erasing the entry afterwards does
    // not delete it.
    FList.insertItem(std::min(Lettered.Row, FList.count()), Found->second.release());
    FTaken.erase(Found);
  }
  FIds->SetQuiet(false);
}

void TLetteringCommands::AnnulerLettrageClick() {
  // A step lettered at once (automatic lettering) comes back whole.
  const std::vector<TLetterGroup> Step = FBook->UndoStep();
  if (Step.empty()) return;
  for (const TLetterGroup& Group : Step) {
    PutBack(Group);
    // Once another search fills the memo, the same line number is a different line, so only groups
    // of the current search have a code to remove.
    if (Group.Search == FBook->SearchNumber())
      FMarks.RemoveCode(static_cast<int>(Group.Line), QString::fromStdString(Group.Code));
  }
  RefreshLines();
  FollowState();
}

void TLetteringCommands::CopierLettragesClick() {
  QApplication::clipboard()->setText(
      QString::fromStdU16String(LetteringsTable(FBook->Groups(), FormatSettings.DecimalSeparator)));
}

void TLetteringCommands::ContrepartieClick() {
  const QList<QListWidgetItem*> Selected = FList.selectedItems();
  if (Selected.isEmpty()) return;
  QListWidgetItem& Item = *Selected.front();
  const TBookItem Amount = BookItem(Item);
  FSum.setText(QString::fromStdU16String(
      OppositeAmountText(Amount.Amount, FormatSettings.DecimalSeparator)));
  FPendingCounterpart = Amount.Id;
  // Read back from the field, so that TakeSearchItems() compares the field with its own text even
  // if the field altered what was set.
  FPendingSum = FSum.text();
  bool Asked = false;
  {
    // Keeps SearchRequestReplaced() from dropping the counterpart during FSearch(), and is reset
    // even if that throws. The block must close before the call below, which would otherwise do
    // nothing.
    const QScopedValueRollback<bool> Asking(FAskingSearch, true);
    Asked = FSearch();
  }
  if (!Asked) SearchRequestReplaced();
}

// GroupsChanged() is emitted on each call, a mere change of selection included, so a receiver
// cannot conclude from it that the groups differ.
void TLetteringCommands::FollowState() {
  const bool Groups = !FBook->Groups().empty();
  FAnnuler->setEnabled(Groups);
  FCopier->setEnabled(Groups);
  FContrepartie->setEnabled(!FList.selectedItems().isEmpty());
  FLettrer->setEnabled(!FClickedOffLines);
  emit GroupsChanged();
}

bool TLetteringCommands::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FMemoViewport) {
    if (Event->type() == QEvent::MouseButtonDblClick) {
      const auto& Mouse = static_cast<const QMouseEvent&>(*Event);
      if (Mouse.button() == Qt::LeftButton) {
        // A double click on no line letters nothing.
        const int Line = FMarks.LineAt(Mouse.position().toPoint());
        // Returning true keeps the event from the memo, which would otherwise select the word
        // under the mouse.
        if (Line < 0) return true;
        FMarks.MoveCursorTo(Line);
        RunHandler(&FWindow, [this, Line] { LetterLine(Line, true); });
        return true;
      }
    } else if (Event->type() == QEvent::MouseButtonPress) {
      const auto& Mouse = static_cast<const QMouseEvent&>(*Event);
      // The menu's "Lettrer cette combinaison" acts on the clicked line, and
      // on none after a click on no line.
      if (Mouse.button() == Qt::RightButton) {
        const int Line = FMarks.LineAt(Mouse.position().toPoint());
        // For a click on no line, Line is -1: the cursor stays put and the next statement turns
        // the command off. The press then goes on to the memo as usual.
        FMarks.MoveCursorTo(Line);
        FClickedOffLines = !IsCombinationLine(Line);
        FollowState();
      }
    }
  }
  return QObject::eventFilter(Watched, Event);
}

void TLetteringCommands::Warn(const QString& Text) {
  ShowMessageDialog(&FWindow, Text, TDialogKind::Warning, TDialogButton::Ok);
}

}  // namespace tallivo
