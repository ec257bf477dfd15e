// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TLetteringCommands: lettering in the window. A combination line of the
// results memo is lettered by a double-click on it or by ActLettrer "Lettrer
// cette combinaison" (the line holding the text cursor, where the right click
// that opens the menu puts it; off when that click is on no combination
// line, empty space included): its items leave the amount list and the line
// starts with its code. ActAnnulerLettrage "Annuler le dernier
// lettrage" (Ctrl+Z) puts the last group's items back at their rows;
// ActCopierLettrages "Copier les lettrages" copies "Code\tMontant" rows.
// ActContrepartie "Chercher la contrepartie", in the list's menu, searches the
// other items for the opposite of the selected one, which is then lettered
// with the match chosen. A counterpart asked for belongs to the search it
// asked for: when that search is replaced by another command before it runs,
// or the sum is changed meanwhile, it is forgotten. The rules are TLetteringBook's; this class
// moves items and shows what it answers.
//
// Any search can be lettered: it asks TakeSearchItems() for the items to
// search, hands exactly those to its engine in that order, then calls
// SearchStarted() with a mapping from its result lines to positions among
// them. The memo's line n must be the search's result line n.

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "LetteredMemo.h"
#include "lettering/LetteringBook.h"

class QAction;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;

namespace tallivo {

class TListItemIds;

struct TSearchItems {
  // The items to search, in list order.
  QList<QListWidgetItem*> Items;
  // The item whose counterpart is searched for, not among Items; null for an
  // ordinary search.
  QListWidgetItem* Counterpart = nullptr;
};

class TLetteringCommands : public QObject {
  Q_OBJECT

 public:
  // Search starts the window's ordinary search with the sum field as it
  // stands; it returns false when the window cannot search now. Lives as a
  // child of Memo.
  TLetteringCommands(QListWidget& List, QPlainTextEdit& Memo, QLineEdit& Sum, QWidget& Window,
                     std::function<bool()> Search);
  ~TLetteringCommands() override;

  // The items a search about to start must take: every item of the list,
  // less the counterpart when the search is ActContrepartie's (and the sum
  // field still holds its opposite). Asking consumes the counterpart.
  TSearchItems TakeSearchItems();
  // The search waiting for the panels was replaced by another command, or
  // dropped: a counterpart it was to search is forgotten. The search that
  // ActContrepartie is asking for at this moment keeps its own.
  void SearchRequestReplaced();
  // A search over Items has started (its earlier results are gone from the
  // memo); Lines maps its result lines to positions in Items.Items.
  void SearchStarted(const TSearchItems& Items, TLinePositions Lines);
  // Call when the memo has received every line of the search.
  void RefreshLines();

  // Forgets every group (their items are deleted, not put back) and the
  // undo history with them, and starts a new book: codes after CodeFloor,
  // FEC groups when FecGroups. Call it whenever the list becomes another
  // list. Outside FEC groups the items' FEC lines are not looked at.
  void Restart(std::string_view CodeFloor, bool FecGroups);
  const TLetteringBook& Book() const { return *FBook; }
  void MarkSaved() { FBook->MarkSaved(); }

  void LettrerClick();
  void AnnulerLettrageClick();
  void CopierLettragesClick();
  void ContrepartieClick();
  // Letters a line of the memo; a refusal is shown in a message unless
  // Quietly and the line is no combination at all.
  void LetterLine(int Line, bool Quietly = false);
  // Letters Groups (each the ids of list items) in one step, as a search
  // whose result line n is group n: the memo must hold those lines already.
  // Adjustments gives each group's adjusting amount ("" for none). A refusal
  // letters nothing and is shown in a message; returns whether it lettered.
  // One AnnulerLettrageClick() undoes the whole step.
  bool LetterStep(const std::vector<std::vector<TItemId>>& Groups,
                  std::vector<std::string> Adjustments);
  // The item as the book knows it: id (given now if need be), exact amount,
  // FEC line.
  TBookItem BookItem(QListWidgetItem& Item) const;

  TLetteredMemo& Memo() { return FMarks; }

 signals:
  // Groups were lettered, undone or forgotten.
  void GroupsChanged();

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  // Whether Line is a combination of the current search, lettered or not.
  bool IsCombinationLine(int Line) const;
  void TakeOut(const TLetterGroup& Group);
  void PutBack(const TLetterGroup& Group);
  void FollowState();
  void Warn(const QString& Text);

  QListWidget& FList;
  QPlainTextEdit& FMemo;
  // The memo's viewport, watched for double clicks. Kept from the start: the
  // viewport still sends events while the memo is being destroyed, when the
  // memo can no longer be asked for it.
  const QObject* FMemoViewport;
  QLineEdit& FSum;
  QWidget& FWindow;
  std::function<bool()> FSearch;
  TListItemIds* FIds;
  TLetteredMemo FMarks;
  std::unique_ptr<TLetteringBook> FBook;
  // The lettered items, out of the list until undone.
  std::unordered_map<TItemId, std::unique_ptr<QListWidgetItem>> FTaken;
  bool FFecGroups = false;
  TItemId FPendingCounterpart = 0;  // 0: none asked for
  // The sum ActContrepartie wrote for FPendingCounterpart.
  QString FPendingSum;
  // True while ActContrepartie hands its search to the window.
  bool FAskingSearch = false;
  // The last right click in the memo was on no combination line of the
  // current search: ActLettrer is off until the next one, or a new search.
  bool FClickedOffLines = false;
  QAction* FLettrer;
  QAction* FAnnuler;
  QAction* FCopier;
  QAction* FContrepartie;
};

}  // namespace tallivo
