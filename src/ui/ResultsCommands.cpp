// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsCommands.h"

#include <QAbstractItemModel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "search/ResultNotices.h"

namespace tallivo {

namespace {

// Between the memo's bottom edge and a command.
constexpr int Gap = 3;

}  // namespace

TResultsCommands::TResultsCommands(QPlainTextEdit& Memo, QPushButton& ExtendedSearch,
                                   QPushButton& NearestSums, const QListWidget& List)
    : QObject(&Memo),
      FMemo(Memo),
      FExtendedSearch(ExtendedSearch),
      FNearestSums(NearestSums),
      FListModel(*List.model()),
      FMemoFullHeight(Memo.height()) {
  connect(&FListModel, &QAbstractItemModel::rowsInserted, this, &TResultsCommands::FollowListCount);
  connect(&FListModel, &QAbstractItemModel::rowsRemoved, this, &TResultsCommands::FollowListCount);
  connect(&FListModel, &QAbstractItemModel::modelReset, this, &TResultsCommands::FollowListCount);
  Offer(TOffer::None);
}

TResultsCommands::TOffer TResultsCommands::OfferFor(const std::vector<std::u16string>& Lines) {
  if (Lines.size() == 1 && Lines.front() == NoticeTooMany) return TOffer::ExtendedSearch;
  if (!Lines.empty() && Lines.back() == NoticeNoSolution) return TOffer::NearestSums;
  return TOffer::None;
}

void TResultsCommands::Offer(TOffer What) {
  FOffered = What;
  ShowListCount();
  FExtendedSearch.setVisible(What == TOffer::ExtendedSearch);
  FNearestSums.setVisible(What == TOffer::NearestSums);
  for (const auto& [Offer, Button] : FCompanions) Button->setVisible(What == Offer);
  // The memo ends above the command's top edge (the commands share a place).
  const int Height = What == TOffer::None ? FMemoFullHeight : FExtendedSearch.y() - Gap - FMemo.y();
  FMemo.resize(FMemo.width(), Height);
}

void TResultsCommands::AddCompanion(TOffer What, QPushButton& Button) {
  FCompanions.emplace_back(What, &Button);
  Button.setVisible(FOffered == What);
}

void TResultsCommands::FollowListCount() {
  // Hidden, the command is not worth a new text for every row of a long
  // paste (a fifth of its time): Offer() gives it its count as it shows.
  if (!FExtendedSearch.isHidden()) ShowListCount();
}

void TResultsCommands::ShowListCount() {
  FExtendedSearch.setText(
      QStringLiteral("Rechercher parmi les %1 montants").arg(FListModel.rowCount()));
}

}  // namespace tallivo
