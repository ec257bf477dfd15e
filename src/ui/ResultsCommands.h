// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TResultsCommands: the link-styled commands under the results memo, each
// offered only while the memo's lines call for it:
// - Btn_RechercheEtendue "Rechercher parmi les N montants", N the list's
//   count, kept up to date, after the 20-amount engine's notice;
// - Btn_SommesProches "Afficher les sommes les plus proches", after
//   "Information - Pas de solution".
// While one shows, the memo is made shorter so that the command never covers
// its lines.

#include <QObject>
#include <string>
#include <utility>
#include <vector>

class QAbstractItemModel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tallivo {

class TResultsCommands : public QObject {
  Q_OBJECT

 public:
  enum class TOffer { None, ExtendedSearch, NearestSums };

  // The buttons are laid out in the .ui below the memo's full height; Memo's
  // height there is its height with no command shown. Lives as a child of
  // Memo.
  TResultsCommands(QPlainTextEdit& Memo, QPushButton& ExtendedSearch, QPushButton& NearestSums,
                   const QListWidget& List);

  // What a run's result lines call for: the extended search after the
  // engine's 20-amount notice alone, the nearest sums after "Pas de
  // solution", else nothing. Both searches write the latter only as their
  // last line, and no combination line reads as a notice, so only the first
  // and last lines are looked at: a million lines cost nothing here.
  static TOffer OfferFor(const std::vector<std::u16string>& Lines);

  // Button shows beside the commands, in their row, whenever What is
  // offered, and goes with it.
  void AddCompanion(TOffer What, QPushButton& Button);

  void Offer(TOffer What);
  TOffer Offered() const { return FOffered; }

 private:
  // Counts through the list's model: the model signals its last reset while
  // the list is being destroyed, when the list is no longer a QListWidget.
  void FollowListCount();
  void ShowListCount();

  QPlainTextEdit& FMemo;
  QPushButton& FExtendedSearch;
  QPushButton& FNearestSums;
  const QAbstractItemModel& FListModel;
  int FMemoFullHeight;
  TOffer FOffered = TOffer::None;
  std::vector<std::pair<TOffer, QPushButton*>> FCompanions;
};

}  // namespace tallivo
