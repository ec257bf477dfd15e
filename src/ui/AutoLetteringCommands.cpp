// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoLetteringCommands.h"

#include <QAction>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

#include "AutoLetteringDialog.h"
#include "ContextMenus.h"
#include "ErrorDisplay.h"
#include "FecSession.h"
#include "FileDialogs.h"
#include "LetteringCommands.h"
#include "ListItemIds.h"
#include "MessageDialogs.h"
#include "ResultsExport.h"
#include "amounts/FormatSettings.h"
#include "ledger/FecFile.h"
#include "ledger/SameFile.h"
#include "lettering/AdjustingEntries.h"
#include "lettering/AutoLettering.h"

namespace tallivo {

namespace {

// Decided on the characters alone, with no conversion: "-0.00" holds nothing but "-", "0" and "."
// and so is zero, while "0.05" stops at the 5. Empty text counts as zero too.
bool IsZeroText(const std::string& Canonical) {
  return Canonical.find_first_not_of("-0.") == std::string::npos;
}

// For "12.50" the point is at 2 and the size is 5, so 5 - 2 - 1 gives 2 decimals. Without a point
// there are none.
std::size_t DecimalsOf(const std::string& Canonical) {
  const std::size_t Point = Canonical.find('.');
  return Point == std::string::npos ? 0 : Canonical.size() - Point - 1;
}

// What a group's line says after its amounts: its sum, which is its gap; an
// exact group's zero written with as many decimals as its amounts have.
QString SumText(const TAutoGroup& Group, const std::vector<TAutoLine>& Lines) {
  const QChar Separator(FormatSettings.DecimalSeparator);
  if (!IsZeroText(Group.Gap)) return QString::fromStdString(Group.Gap).replace(u'.', Separator);
  // The widest amount decides: members "100", "-60.5" and "-39.50" have 0, 1 and 2 decimals, so
  // the zero gets two ("0,00" where the separator is a comma).
  std::size_t Decimals = 0;
  for (const std::size_t Member : Group.Members)
    Decimals = std::max(Decimals, DecimalsOf(Lines.at(Member).Amount));
  return Decimals == 0
             ? QStringLiteral("0")
             : QStringLiteral("0") + Separator + QString(static_cast<qsizetype>(Decimals), u'0');
}

}  // namespace

// The widgets, the lettering and the session are kept by reference and must outlive this object.
// CanStart and ShowLines are called without a test, so neither may be empty.
TAutoLetteringCommands::TAutoLetteringCommands(QListWidget& List, QPlainTextEdit& Memo,
                                               TLetteringCommands& Lettering, TFecSession& Fec,
                                               QWidget& Window, std::function<bool()> CanStart,
                                               std::function<void(const QStringList&)> ShowLines)
    : QObject(&Window),
      FList(List),
      FMemo(Memo),
      FLettering(Lettering),
      FFec(Fec),
      FWindow(Window),
      FCanStart(std::move(CanStart)),
      FShowLines(std::move(ShowLines)) {
  setObjectName(QStringLiteral("AutoLetteringCommands"));
  TContextMenu::Of(List);
  FLettrageAuto = new QAction(QStringLiteral("Lettrage automatique…"), &List);
  FLettrageAuto->setObjectName(QStringLiteral("ActLettrageAuto"));
  FLettrageAuto->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  // With the window as its context, Ctrl+L answers wherever the focus is in the window, not just
  // in the list.
  FLettrageAuto->setShortcutContext(Qt::WindowShortcut);
  List.addAction(FLettrageAuto);
  connect(FLettrageAuto, &QAction::triggered, this,
          [this] { RunHandler(&FWindow, [this] { LettrageAutoClick(); }); });

  TContextMenu::Of(Memo);
  // One action is shared by the list and the memo, so a single change of its state in FollowGroups
  // holds for both menus.
  FEnregistrerEcarts = new QAction(QStringLiteral("Enregistrer les écritures d'écart…"), this);
  FEnregistrerEcarts->setObjectName(QStringLiteral("ActEnregistrerEcarts"));
  List.addAction(FEnregistrerEcarts);
  Memo.addAction(FEnregistrerEcarts);
  connect(FEnregistrerEcarts, &QAction::triggered, this,
          [this] { RunHandler(&FWindow, [this] { EnregistrerEcartsClick(); }); });
  connect(&Lettering, &TLetteringCommands::GroupsChanged, this,
          &TAutoLetteringCommands::FollowGroups);
  // No signal has come yet, so the action gets its first state here; without this call it would
  // show before any gap was booked.
  FollowGroups();
}

// The state is worked out anew from the whole book at each signal rather than kept as a count, so
// it also falls back once no group with an adjustment is left.
void TAutoLetteringCommands::FollowGroups() {
  const std::vector<TLetterGroup>& Groups = FLettering.Book().Groups();
  const bool Adjusted = FFec.File() != nullptr &&
                        std::any_of(Groups.begin(), Groups.end(),
                                    [](const TLetterGroup& G) { return !G.Adjustment.empty(); });
  FEnregistrerEcarts->setVisible(Adjusted);
  FEnregistrerEcarts->setEnabled(Adjusted);
}

// Collects the groups booked with an adjustment, asks for a path, builds the whole FEC in memory
// and only then writes it. Each early return before the write leaves the disk as it was.
void TAutoLetteringCommands::EnregistrerEcartsClick() {
  const TFecFile* File = FFec.File();
  if (File == nullptr) return;
  std::vector<TAdjustedGroup> Groups;
  // The first item's FEC line stands for its whole group. LetterChecked booked the opposite of the
  // gap, so the sign is turned back here: a gap of -0.02 was booked as 0.02 and becomes -0.02
  // again.
  for (const TLetterGroup& Group : FLettering.Book().Groups())
    if (!Group.Adjustment.empty() && !Group.Items.empty())
      Groups.push_back({.Line = Group.Items.front().Item.FecLine,
                        .Code = Group.Code,
                        .Gap = QString::fromStdU16String(OppositeAmountText(Group.Adjustment, u'.'))
                                   .toStdString()});
  if (Groups.empty()) return;

  const QFileInfo Source(FFec.Path());
  // The proposed name keeps all but the last suffix: "a.b.txt" gives "a.b-ecarts.txt", and a
  // source without a suffix gets ".txt".
  const QString Path = AskSaveFileName(
      &FWindow,
      {.Mode = TFileDialogMode::Save,
       .Caption = QStringLiteral("Enregistrer les écritures d'écart"),
       .Filter = QStringLiteral("Fichiers FEC (*.txt *.csv);;Tous les fichiers (*)"),
       .DefaultSuffix = Source.suffix(),
       .ProposedName = Source.completeBaseName() + QStringLiteral("-ecarts.") +
                       (Source.suffix().isEmpty() ? QStringLiteral("txt") : Source.suffix())});
  if (Path.isEmpty()) return;
  // An empty Other matches nothing, which covers a session that has no copy path.
  const auto SamePath = [&Path](const QString& Other) {
    return !Other.isEmpty() && IsSameFile(QFile::encodeName(Path).toStdString(),
                                          QFile::encodeName(Other).toStdString());
  };
  if (SamePath(FFec.Path()) || SamePath(FFec.CopyPath())) {
    Warn(
        QStringLiteral("Les écritures d'écart vont dans un fichier à elles : choisissez un autre "
                       "fichier que le FEC et sa copie lettrée."));
    return;
  }

  // Read from the stored settings, where the dialog saves them, because the dialog that took the
  // accounts is normally gone by now.
  const TAdjustingAccounts Accounts = LoadAdjustingAccounts();
  TAdjustingOptions Options;
  Options.Date = FecToday();
  // The labels name the default accounts; another account gets a label of
  // what is posted to it.
  if (Accounts.Loss.toStdString() != Options.ChargeAccount)
    Options.ChargeLabel = "Écarts de règlement perdus";
  if (Accounts.Gain.toStdString() != Options.ProductAccount)
    Options.ProductLabel = "Écarts de règlement gagnés";
  // Assigned only after the two comparisons above, which need the default accounts still in
  // Options. Set earlier, each account would equal itself and its label would never change.
  Options.ChargeAccount = Accounts.Loss.toStdString();
  Options.ProductAccount = Accounts.Gain.toStdString();
  std::string Bytes;
  // Building comes before writing, so entries refused with std::invalid_argument leave no
  // half-made file. Other exceptions go on to the caller.
  try {
    Bytes = WriteAdjustingFec(*File, AdjustingEntries(*File, Groups, Options), Options);
  } catch (const std::invalid_argument& Error) {
    Warn(QStringLiteral("Les écritures d'écart n'ont pas été enregistrées : %1")
             .arg(QString::fromUtf8(Error.what())));
    return;
  }
  const QString Failure =
      WriteWholeFile(Path, QByteArray(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
  if (!Failure.isEmpty())
    Warn(QStringLiteral("Les écritures d'écart n'ont pas pu être enregistrées dans « %1 » : %2.")
             .arg(Path, Failure));
}

void TAutoLetteringCommands::LettrageAutoClick() {
  // FDialog is a QPointer and turns null when the closed dialog is deleted. A second start must
  // wait for that, since it would clear the FLineItems the open dialog still depends on.
  if (FDialog != nullptr || !FCanStart()) return;
  std::vector<TAutoLine> Lines;
  FLineItems.clear();
  QString Caption;
  const TFecFile* File = FFec.File();
  bool Fec = false;
  if (File != nullptr) {
    // The account's open lines that the list still holds, in list order:
    // those lettered meanwhile have left it, and typed amounts are no FEC
    // lines.
    const std::vector<TAutoLine> Open = AutoLinesOf(*File, FFec.Account());
    // Maps a FEC line number to its index in Open, so that one pass over the list can keep the
    // list's own order.
    std::unordered_map<std::size_t, std::size_t> ByLine;
    for (std::size_t I = 0; I < Open.size(); ++I) ByLine.emplace(Open[I].Line, I);
    for (int Row = 0; Row < FList.count(); ++Row) {
      QListWidgetItem& Item = *FList.item(Row);
      // An item with nothing under FecLineRole reads as 0, so skipping typed amounts relies on no
      // FEC line being numbered 0.
      const auto Found =
          ByLine.find(static_cast<std::size_t>(Item.data(FecLineRole).toULongLong()));
      if (Found == ByLine.end()) continue;
      Lines.push_back(Open[Found->second]);
      FLineItems.push_back(TListItemIds::EnsureId(Item));
    }
    Fec = !Lines.empty();
    if (Fec) {
      const TFecAccount& Account = File->Accounts().at(FFec.Account());
      Caption =
          QStringLiteral("Compte %1 · %2 · %3 lignes ouvertes dans la liste")
              .arg(QString::fromStdU16String(Account.Key), QString::fromStdU16String(Account.Label))
              .arg(Lines.size());
    }
  }
  // Also reached with a FEC open when the list holds none of its open lines. Lines and FLineItems
  // are both still empty then, so the two sources never mix.
  if (!Fec) {
    for (int Row = 0; Row < FList.count(); ++Row) {
      QListWidgetItem& Item = *FList.item(Row);
      TBookItem Book = FLettering.BookItem(Item);
      if (Book.Amount.empty()) continue;
      TAutoLine Line;
      Line.Line = static_cast<std::size_t>(Row) + 1;
      Line.Amount = std::move(Book.Amount);
      Lines.push_back(std::move(Line));
      FLineItems.push_back(Book.Id);
    }
    Caption = QStringLiteral(
                  "Liste des montants · %1 montants, sans dates ni références : "
                  "seules les combinaisons uniques sont sûres")
                  .arg(Lines.size());
  }
  if (Lines.size() < 2) {
    Warn(QStringLiteral("Il faut au moins deux montants pour un lettrage automatique."));
    return;
  }

  auto* Dialog = new TAutoLetteringDialog(&FWindow, std::move(Lines), Fec, Caption);
  // The history has to be set before open(), because the dialog starts its first search as it is
  // shown.
  if (Fec)
    Dialog->SetHistory(AutoHistoryOf(*File, FFec.Account(), FLettering.Book().FecLetterings()));
  Dialog->setAttribute(Qt::WA_DeleteOnClose);
  FDialog = Dialog;
  connect(Dialog, &QDialog::accepted, this,
          [this, Dialog] { RunHandler(&FWindow, [this, Dialog] { LetterChecked(*Dialog); }); });
  // Returns at once; the outcome comes through accepted, and the closed dialog is deleted later,
  // so it is still there when LetterChecked reads it.
  Dialog->open();
}

TAutoLetteringDialog* TAutoLetteringCommands::Dialog() const {
  return FDialog;
}

void TAutoLetteringCommands::LetterChecked(const TAutoLetteringDialog& Dialog) {
  const std::vector<TAutoGroup> Groups = Dialog.CheckedGroups();
  const std::vector<TAutoLine>& Lines = Dialog.Lines();
  if (Groups.empty()) return;
  // Built from the list as it is now: items are found again by id, since rows and pointers from
  // the time the dialog opened may no longer hold.
  std::unordered_map<TItemId, const QListWidgetItem*> Items;
  for (int Row = 0; Row < FList.count(); ++Row)
    Items.emplace(TListItemIds::IdOf(*FList.item(Row)), FList.item(Row));

  std::vector<std::vector<TItemId>> Ids;
  std::vector<std::string> Adjustments;
  QStringList MemoLines;
  for (const TAutoGroup& Group : Groups) {
    // This reference is good only until the next emplace_back, which may move the vector's
    // elements.
    std::vector<TItemId>& Members = Ids.emplace_back();
    QStringList Amounts;
    for (const std::size_t Member : Group.Members) {
      const TItemId Id = FLineItems.at(Member);
      Members.push_back(Id);
      const auto Found = Items.find(Id);
      // An item that has left the list shows as "?", though its id is still handed to LetterStep.
      Amounts << (Found != Items.end() ? Found->second->text() : QStringLiteral("?"));
    }
    MemoLines << Amounts.join(QStringLiteral(" + ")) + QStringLiteral(" = ") +
                     SumText(Group, Lines);
    // A near group of a FEC is booked with an adjusting line of the
    // opposite of its gap, in its code.
    Adjustments.push_back(
        Dialog.IsFec() && !IsZeroText(Group.Gap)
            ? QString::fromStdU16String(OppositeAmountText(Group.Gap, u'.')).toStdString()
            : std::string());
  }
  // The lines are shown before the step is booked and whatever it returns; only the focus depends
  // on the result.
  FShowLines(MemoLines);
  if (FLettering.LetterStep(Ids, std::move(Adjustments))) FocusMemo();
}

void TAutoLetteringCommands::FocusMemo() {
  // The memo holds the lettered lines and takes Ctrl+Z, as after a manual
  // lettering. The window gives the amount field the focus as it becomes
  // active again once the dialog is gone, which would leave Ctrl+Z to the
  // field: the memo takes the focus after that.
  if (FWindow.isActiveWindow()) {
    FMemo.setFocus(Qt::OtherFocusReason);
    return;
  }
  // The flag and the filter go together: both are set here and both cleared at the first
  // activation, so the focus is moved once.
  if (!FFocusMemo) FWindow.installEventFilter(this);
  FFocusMemo = true;
}

bool TAutoLetteringCommands::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == &FWindow && Event->type() == QEvent::WindowActivate && FFocusMemo) {
    FFocusMemo = false;
    FWindow.removeEventFilter(this);
    // Queued: the window's own handling of the activation comes first.
    QTimer::singleShot(0, this, [this] { FMemo.setFocus(Qt::OtherFocusReason); });
  }
  // The event is passed on in every case; the filter only watches.
  return QObject::eventFilter(Watched, Event);
}

void TAutoLetteringCommands::Warn(const QString& Text) {
  ShowMessageDialog(&FWindow, Text, TDialogKind::Warning, TDialogButton::Ok);
}

}  // namespace tallivo
