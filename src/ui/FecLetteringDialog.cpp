// SPDX-License-Identifier: GPL-3.0-or-later
#include "FecLetteringDialog.h"

#include <QColor>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "AutoLetteringDialog.h"
#include "ErrorDisplay.h"
#include "FecLetteringRun.h"
#include "FecSession.h"
#include "FileDialogs.h"
#include "HeldColumns.h"
#include "LetteredFecCopy.h"
#include "MessageDialogs.h"
#include "ResultsExport.h"
#include "RunProgress.h"
#include "StepActions.h"
#include "amounts/ExactAmountText.h"
#include "amounts/FormatSettings.h"
#include "ledger/FecFile.h"
#include "ledger/SameFile.h"
#include "lettering/ThirdPartyAccounts.h"
#include "yearend/FileLettering.h"

namespace tallivo {

namespace {

// A cell that sorts by a number rather than by its text ("1 200,00" after
// "980,00"). The number is for the order alone: the text is the exact one.
class TNumberItem : public QTableWidgetItem {
 public:
  // Letters the third-party accounts of a FEC from one table. The first showEvent() starts a run
  // over FAccounts; RunFinished() takes its results, one per account in the same order, and fills
  // the rows. FLettering is the shared state: the sure groups' button, the per-account dialog,
  // undo and redo change it, then Refresh() recomputes the last two columns and the totals. As
  // sorting moves rows, an account is found by the index stored in its first cell, not by its row
  // number. EnregistrerClick() writes the copy from FLettering and the window's own letterings.
  TNumberItem(const QString& Text, double Key) : QTableWidgetItem(Text) {
    setData(Qt::UserRole + 1, Key);
    setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  // The table sorts through this operator. Columns made with Count() or Amount() hold such items
  // in each row, so both sides have a key.
  bool operator<(const QTableWidgetItem& Other) const override {
    return data(Qt::UserRole + 1).toDouble() < Other.data(Qt::UserRole + 1).toDouble();
  }
};

QTableWidgetItem* Count(std::size_t Value) {
  return new TNumberItem(QString::number(Value), static_cast<double>(Value));
}

QTableWidgetItem* Amount(const std::string& Canonical) {
  return new TNumberItem(QString::fromStdU16String(ExactAmountText(Canonical, FormatSettings)),
                         QString::fromStdString(Canonical).toDouble());
}

QString AmountText(const std::string& Canonical) {
  return QString::fromStdU16String(ExactAmountText(Canonical, FormatSettings));
}

// Looks for a character other than '-', '0' and '.', so no rounding is involved: "0.00" is zero,
// "0.05" is not because of its 5. An empty text counts as zero.
bool IsZero(const std::string& Canonical) {
  return Canonical.find_first_not_of("-0.") == std::string::npos;
}

// French keeps the singular for zero: 0 gives "0 compte", 2 gives "2 comptes".
QString Plural(std::size_t N, const char* One, const char* Many) {
  return QString::number(N) + u' ' + QString::fromUtf8(N > 1 ? Many : One);
}

}  // namespace

// FAccounts holds indices in File.Accounts(), not accounts, and stays the same for the dialog's
// life: FResults[i] belongs to FAccounts[i]. No thread starts here; the run waits for the first
// showEvent().
TFecLetteringDialog::TFecLetteringDialog(
    const TFecFile& File, TFileLettering& Lettering, std::size_t ListAccount,
    std::function<std::vector<TFecLettering>()> WindowLetterings, const QString& SourcePath,
    QWidget* Parent)
    : QDialog(Parent),
      FFile(File),
      FLettering(Lettering),
      FListAccount(ListAccount),
      FWindowLetterings(std::move(WindowLetterings)),
      FSourcePath(SourcePath),
      FAccounts(ThirdPartyAccounts(File)) {
  setObjectName(QStringLiteral("DlgLettrageFec"));
  setWindowTitle(QStringLiteral("Lettrage automatique du FEC — ") +
                 QFileInfo(SourcePath).fileName());
  setSizeGripEnabled(true);

  FState = new QLabel(this);
  FState->setObjectName(QStringLiteral("LbEtatFec"));
  FState->setWordWrap(true);
  FRunProgress = new TRunProgress(*this, QStringLiteral("ProgressLettrageFec"),
                                  QStringLiteral("Btn_ArreterFec"), [this] { ArreterClick(); });

  FTable = new QTableWidget(0, ColumnCount, this);
  FTable->setObjectName(QStringLiteral("TabComptesFec"));
  FTable->setHorizontalHeaderLabels(
      {QStringLiteral("Compte"), QStringLiteral("Tiers"), QStringLiteral("Lignes ouvertes"),
       QStringLiteral("Groupes sûrs"), QStringLiteral("À vérifier"),
       QStringLiteral("Lignes restantes"), QStringLiteral("Solde avant"),
       QStringLiteral("Solde après"), QStringLiteral("Lignes lettrées")});
  FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  FTable->setSelectionMode(QAbstractItemView::SingleSelection);
  FTable->setTextElideMode(Qt::ElideRight);
  FTable->verticalHeader()->hide();
  FTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  FTable->horizontalHeader()->setSectionResizeMode(ColTiers, QHeaderView::Stretch);
  // Sorting, once on, orders by the indicator: the accounts in their order
  // at first (a header's own default is descending).
  FTable->horizontalHeader()->setSortIndicator(ColCompte, Qt::AscendingOrder);
  connect(FTable, &QTableWidget::cellDoubleClicked, this,
          [this](int Row, int) { RunHandler(this, [this, Row] { OpenRow(Row); }); });

  FTotals = new QLabel(this);
  FTotals->setObjectName(QStringLiteral("LbTotauxFec"));
  FTotals->setWordWrap(true);

  FLettrerSurs = new QPushButton(QStringLiteral("Lettrer tous les groupes sûrs"), this);
  FLettrerSurs->setObjectName(QStringLiteral("Btn_LettrerSurs"));
  auto* Voir = new QPushButton(QStringLiteral("Voir les propositions du compte…"), this);
  Voir->setObjectName(QStringLiteral("Btn_VoirCompte"));
  FEnregistrer = new QPushButton(QStringLiteral("Enregistrer le FEC lettré…"), this);
  FEnregistrer->setObjectName(QStringLiteral("Btn_EnregistrerFecLettre"));
  auto* Fermer = new QPushButton(QStringLiteral("Fermer"), this);
  Fermer->setObjectName(QStringLiteral("Btn_FermerFec"));
  connect(FLettrerSurs, &QPushButton::clicked, this,
          [this] { RunHandler(this, [this] { LettrerSursClick(); }); });
  connect(Voir, &QPushButton::clicked, this, [this] {
    RunHandler(this, [this] {
      // The warning is for an idle, filled table without a current row. In the other cases
      // OpenRow() decides, and it ignores row -1 and calls made during a run.
      if (!IsRunning() && FTable->currentRow() < 0 && FTable->rowCount() > 0)
        Warn(QStringLiteral("Choisissez d'abord un compte dans le tableau."));
      else
        OpenRow(FTable->currentRow());
    });
  });
  connect(FEnregistrer, &QPushButton::clicked, this,
          [this] { RunHandler(this, [this] { EnregistrerClick(); }); });
  connect(Fermer, &QPushButton::clicked, this, &QDialog::reject);
  auto* Buttons = new QHBoxLayout;
  Buttons->addWidget(FLettrerSurs);
  Buttons->addWidget(Voir);
  Buttons->addStretch(1);
  Buttons->addWidget(FEnregistrer);
  Buttons->addWidget(Fermer);

  FSteps = new TStepActions(
      *this,
      {.UndoName = QStringLiteral("ActAnnulerLettrageFec"),
       .UndoText = QStringLiteral("Annuler le dernier lettrage"),
       .RedoName = QStringLiteral("ActRetablirLettrageFec"),
       .RedoText = QStringLiteral("Rétablir le lettrage")},
      [this] { AnnulerClick(); }, [this] { RetablirClick(); });

  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(FState);
  Layout->addLayout(FRunProgress->Row());
  Layout->addWidget(FTable, 1);
  Layout->addWidget(FTotals);
  Layout->addLayout(Buttons);

  // At most 1200 by 760, and at most nine tenths of the parent's screen: 1280 by 800 available
  // gives 1152 by 720. Without a parent the size is left to Qt.
  if (const QScreen* Screen = Parent != nullptr ? Parent->screen() : nullptr) {
    const QSize Available = Screen->availableSize();
    resize(std::min(1200, Available.width() * 9 / 10), std::min(760, Available.height() * 9 / 10));
  }
  FState->setText(QStringLiteral("Lettrage automatique de %1 de tiers…")
                      .arg(Plural(FAccounts.size(), "compte", "comptes")));
  Refresh();
}

TFecLetteringDialog::~TFecLetteringDialog() = default;

void TFecLetteringDialog::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // Show events come again each time the dialog is hidden and shown; the flag keeps a second run
  // from starting.
  if (FStarted) return;
  FStarted = true;
  FRun = std::make_unique<TFecLetteringRun>(FFile, FAccounts, TAutoOptions{});
  FRunProgress->Start(FRun, [this] { RunFinished(); });
  // Comes after FRun is set, since IsRunning() reads it to switch the progress row and the
  // buttons.
  Refresh();
}

// accept(), reject() and the window's close button all pass through done(), so this one override
// covers each way of closing.
void TFecLetteringDialog::done(int Result) {
  // Closing stops the run; its threads end at their next step.
  if (FRun) FRun->Stop();
  QDialog::done(Result);
}

// Only asks for the stop: FRun stays set, and IsRunning() true, until RunFinished() is called. A
// click that comes after the end finds FRun null and does nothing.
void TFecLetteringDialog::ArreterClick() {
  if (!FRun) return;
  FRun->Stop();
  FRunProgress->StopAsked(*FState);
}

void TFecLetteringDialog::RunFinished() {
  TFecLetteringRun& Run = TakeFinishedRun(FRun);
  // On a failure FResults stays empty, so Refresh() clears the totals, keeps the sure groups'
  // button disabled and returns before it looks for rows that were never filled.
  if (Run.Failure()) {
    FState->setText(QString::fromStdString(*Run.Failure()));
    Refresh();
    return;
  }
  FResults = Run.Results();
  // One stopped account is enough for the message to speak of a stopped run.
  const bool Stopped =
      std::any_of(FResults.begin(), FResults.end(), [](const TAutoResult& R) { return R.Stopped; });
  QString State = Stopped ? QStringLiteral(
                                "Lettrage arrêté : les comptes non terminés n'ont pas "
                                "de propositions. ")
                          : QString();
  const auto GivenUp = static_cast<std::size_t>(std::count_if(
      FResults.begin(), FResults.end(), [](const TAutoResult& R) { return !R.GivenUp.empty(); }));
  if (GivenUp > 0)
    State += QStringLiteral("%1 (en orange, la raison en infobulle). ")
                 .arg(Plural(GivenUp, "compte abandonné", "comptes abandonnés"));
  State += QStringLiteral("Double-cliquez un compte pour voir ses propositions.");
  // When the list holds no account, FListAccount is npos, which is larger than any index, and the
  // sentence is left out.
  if (FListAccount < FFile.Accounts().size())
    State += QStringLiteral(" Le compte %1, ouvert dans la liste, se lettre dans la fenêtre.")
                 .arg(QString::fromStdU16String(FFile.Accounts()[FListAccount].Key));
  FState->setText(State);
  // The order matters: Refresh() looks up with RowOf() the rows that FillTable() creates, and
  // would get -1 for them before. Filled comes last, when the cells and totals are complete.
  FillTable();
  Refresh();
  emit Filled();
}

// A linear search through the index stored under Qt::UserRole, which follows the row when the user
// sorts.
int TFecLetteringDialog::RowOf(std::size_t Account) const {
  for (int Row = 0; Row < FTable->rowCount(); ++Row)
    if (FTable->item(Row, ColCompte)->data(Qt::UserRole).toULongLong() == Account) return Row;
  return -1;
}

void TFecLetteringDialog::FillTable() {
  const THeldColumns Held(*FTable->horizontalHeader());
  // With sorting on, setting a cell of the sorted column could move its row at once, and the next
  // cells would land on another account's row.
  FTable->setSortingEnabled(false);
  FTable->setRowCount(static_cast<int>(FAccounts.size()));
  for (std::size_t i = 0; i < FAccounts.size(); ++i) {
    const TFecAccount& Account = FFile.Accounts()[FAccounts[i]];
    const TAutoResult& Result = FResults[i];
    const auto Row = static_cast<int>(i);
    auto* Key = new QTableWidgetItem(QString::fromStdU16String(Account.Key));
    // The account's index in FFile.Accounts(), which RowOf() and OpenRow() read back. It must be
    // set on this column's item.
    Key->setData(Qt::UserRole, static_cast<qulonglong>(FAccounts[i]));
    FTable->setItem(Row, ColCompte, Key);
    auto* Label = new QTableWidgetItem(QString::fromStdU16String(Account.Label));
    Label->setToolTip(Label->text());
    FTable->setItem(Row, ColTiers, Label);
    const auto Sure = static_cast<std::size_t>(std::count_if(
        Result.Groups.begin(), Result.Groups.end(), [](const TAutoGroup& G) { return G.Sure; }));
    FTable->setItem(Row, ColOuvertes, Count(Account.UnletteredCount));
    FTable->setItem(Row, ColSurs, Count(Sure));
    // The groups that are not sure: 7 groups with 5 sure ones show 2 to review.
    FTable->setItem(Row, ColAVerifier, Count(Result.Groups.size() - Sure));
    FTable->setItem(Row, ColRestantes, Count(Result.Unmatched.size()));
    FTable->setItem(Row, ColSoldeAvant, Amount(Account.UnletteredBalance));
    // An account given up says why, on every cell of its row.
    if (!Result.GivenUp.empty())
      for (int Column = ColCompte; Column <= ColSoldeAvant; ++Column) {
        // The loop stops at ColSoldeAvant because the two columns after it get their items from
        // Refresh(); item() would still return null for them here.
        FTable->item(Row, Column)->setToolTip(QString::fromStdString(Result.GivenUp));
        FTable->item(Row, Column)->setBackground(QColor(0xFF, 0xE0, 0xB2));
      }
  }
  // Sorts at once by the header's indicator. From here on, row i need not be FAccounts[i].
  FTable->setSortingEnabled(true);
}

// Callable at any time: before there are results it only updates the progress row, the buttons and
// the undo and redo actions, and clears the totals. It must follow each change of FLettering, or
// the balances and counts on screen would be stale.
void TFecLetteringDialog::Refresh() {
  const bool Running = IsRunning();
  FRunProgress->ShowRunning(Running);
  FLettrerSurs->setEnabled(!Running && !FResults.empty());
  FSteps->Refresh(FLettering);
  if (FResults.empty()) {
    FTotals->clear();
    return;
  }
  std::vector<std::size_t> Window;
  // The lines lettered in the main window, read afresh each time, so that OpenBalance() can take
  // them into account along with those lettered here.
  if (FWindowLetterings)
    for (const TFecLettering& L : FWindowLetterings()) Window.push_back(L.Line);
  const THeldColumns Held(*FTable->horizontalHeader());
  const bool Sorting = FTable->isSortingEnabled();
  // Sorting is off for the same reason as in FillTable(), then put back as it was. The rows keep
  // their sorted order meanwhile, hence the lookup with RowOf() for each account.
  FTable->setSortingEnabled(false);
  std::vector<std::string> Before, After;
  std::size_t Open = 0, Sure = 0, Review = 0, Left = 0, Lettered = 0;
  for (std::size_t i = 0; i < FAccounts.size(); ++i) {
    const int Row = RowOf(FAccounts[i]);
    const std::string Balance = OpenBalance(FFile, FAccounts[i], FLettering, Window);
    const std::size_t Here = FLettering.LetteredCount(FAccounts[i]);
    // setItem() deletes the cell's former item, so no pointer to an item of these two columns may
    // be kept across a Refresh().
    FTable->setItem(Row, ColSoldeApres, Amount(Balance));
    FTable->setItem(Row, ColLettrees, Count(Here));
    // The balance as the file gives it; it does not change with what is lettered here, unlike the
    // one pushed to After.
    Before.push_back(FFile.Accounts()[FAccounts[i]].UnletteredBalance);
    After.push_back(Balance);
    Open += FFile.Accounts()[FAccounts[i]].UnletteredCount;
    // The conditional picks which counter to increase: two sure groups and one other add 2 to Sure
    // and 1 to Review.
    for (const TAutoGroup& G : FResults[i].Groups) (G.Sure ? Sure : Review) += 1;
    Left += FResults[i].Unmatched.size();
    Lettered += Here;
  }
  FTable->setSortingEnabled(Sorting);
  // The balances are summed from their canonical texts, not from the doubles that serve as sorting
  // keys.
  FTotals->setText(
      QStringLiteral("Total : %1, %2, %3, %4 à vérifier, %5 ; solde avant %6, après %7 ; %8.")
          .arg(Plural(FAccounts.size(), "compte", "comptes"),
               Plural(Open, "ligne ouverte", "lignes ouvertes"),
               Plural(Sure, "groupe sûr", "groupes sûrs"), QString::number(Review),
               Plural(Left, "ligne sans groupe", "lignes sans groupe"),
               AmountText(SumOfAmounts(Before)), AmountText(SumOfAmounts(After)),
               Plural(Lettered, "ligne lettrée ici", "lignes lettrées ici")));
}

// Gathers, over all accounts but the list's, the sure groups that have no gap and whose lines are
// all still open, then letters them together. FResults is not updated by earlier letterings, so
// each line has to be checked again here.
void TFecLetteringDialog::LettrerSursClick() {
  if (FResults.empty()) return;
  std::vector<TFecLettering> Window;
  if (FWindowLetterings) Window = FWindowLetterings();
  std::vector<TFileGroup> Groups;
  for (std::size_t i = 0; i < FAccounts.size(); ++i) {
    if (FAccounts[i] == FListAccount) continue;
    const std::vector<TAutoLine> Lines = AutoLinesOf(FFile, FAccounts[i]);
    for (const TAutoGroup& Group : FResults[i].Groups) {
      if (!Group.Sure || !IsZero(Group.Gap)) continue;
      TFileGroup Lettered{FAccounts[i], {}};
      bool Free = true;
      for (const std::size_t Member : Group.Members) {
        const std::size_t Line = Lines.at(Member).Line;
        // A single line already lettered, here or in the window, rules out the whole group: the
        // remaining lines alone would not be the group that was found to balance.
        Free = Free && !FLettering.IsLettered(Line) &&
               std::none_of(Window.begin(), Window.end(),
                            [Line](const TFecLettering& L) { return L.Line == Line; });
        Lettered.Lines.push_back(Line);
      }
      if (Free) Groups.push_back(std::move(Lettered));
    }
  }
  // Returning here also keeps an empty step out of the undo history.
  if (Groups.empty()) {
    Warn(QStringLiteral("Aucun groupe sûr n'est à lettrer."));
    return;
  }
  // All the groups go in one call, which makes them one step to undo.
  FLettering.LetterStep(Groups);
  FState->setText(QStringLiteral("%1 en une étape (Ctrl+Z l'annule).")
                      .arg(Plural(Groups.size(), "groupe sûr lettré", "groupes sûrs lettrés")));
  Refresh();
}

// The results are left as they are, so after an undo the same sure groups can be lettered again
// without a new run.
void TFecLetteringDialog::AnnulerClick() {
  UndoLetteringStep(FLettering, *FState);
  Refresh();
}

void TFecLetteringDialog::RetablirClick() {
  RedoLetteringStep(FLettering, *FState);
  Refresh();
}

// FAccountDialog is a QPointer, which becomes null when the dialog is deleted; the cast then gives
// null as well.
TAutoLetteringDialog* TFecLetteringDialog::AccountDialog() const {
  return qobject_cast<TAutoLetteringDialog*>(FAccountDialog.data());
}

void TFecLetteringDialog::OpenRow(int Row) {
  if (Row < 0 || Row >= FTable->rowCount() || IsRunning()) return;
  // Read from the clicked row's first cell, since after sorting Row says nothing of the account's
  // place in FAccounts.
  const std::size_t Account = FTable->item(Row, ColCompte)->data(Qt::UserRole).toULongLong();
  const QString Key = QString::fromStdU16String(FFile.Accounts().at(Account).Key);
  if (Account == FListAccount) {
    Warn(QStringLiteral("Le compte %1 est ouvert dans la liste : lettrez-le dans la fenêtre "
                        "(Lettrage automatique…, Ctrl+L).")
             .arg(Key));
    return;
  }
  std::vector<TAutoLine> Lines;
  for (TAutoLine& Line : AutoLinesOf(FFile, Account))
    if (!FLettering.IsLettered(Line.Line)) Lines.push_back(std::move(Line));
  // A group needs at least two lines.
  if (Lines.size() < 2) {
    Warn(QStringLiteral("Le compte %1 n'a plus assez de lignes ouvertes à lettrer.").arg(Key));
    return;
  }
  const QString Caption = QStringLiteral("Compte %1 · %2 · %3")
                              .arg(Key, QString::fromStdU16String(FFile.Accounts()[Account].Label),
                                   Plural(Lines.size(), "ligne ouverte", "lignes ouvertes"));
  // Keeps to one account dialog at a time, as FAccountDialog can follow only one.
  if (FAccountDialog) FAccountDialog->close();
  auto* Dialog = new TAutoLetteringDialog(this, std::move(Lines), true, Caption);
  Dialog->SetHistory(AutoHistoryOf(FFile, Account, FLettering.Letterings()));
  Dialog->setAttribute(Qt::WA_DeleteOnClose);
  FAccountDialog = Dialog;
  // The dialog is deleted later, from the event loop, so its lines and checked groups can still be
  // read while this handler runs.
  connect(Dialog, &QDialog::accepted, this, [this, Dialog, Account] {
    RunHandler(this,
               [&] { LetterAccountGroups(Account, Dialog->Lines(), Dialog->CheckedGroups()); });
  });
  // open() returns at once, unlike exec(): the lettering is done in the handler above, not after
  // this line.
  Dialog->open();
}

// Letters the checked groups without a gap as one step and only counts the others for the message.
// Lines must be the vector the groups were computed on, because their members are positions in it.
void TFecLetteringDialog::LetterAccountGroups(std::size_t Account,
                                              const std::vector<TAutoLine>& Lines,
                                              const std::vector<TAutoGroup>& Groups) {
  std::vector<TFileGroup> Step;
  std::size_t Near = 0;
  for (const TAutoGroup& Group : Groups) {
    // A near group needs its adjusting entry: the window's own lettering
    // books it, one account at a time.
    if (!IsZero(Group.Gap)) {
      ++Near;
      continue;
    }
    TFileGroup Lettered{Account, {}};
    for (const std::size_t Member : Group.Members) Lettered.Lines.push_back(Lines.at(Member).Line);
    Step.push_back(std::move(Lettered));
  }
  // With nothing but near groups checked, no step is made, so Ctrl+Z still takes back the previous
  // one.
  if (!Step.empty()) FLettering.LetterStep(Step);
  QString State = QStringLiteral("%1 du compte %2 en une étape (Ctrl+Z l'annule).")
                      .arg(Plural(Step.size(), "groupe lettré", "groupes lettrés"),
                           QString::fromStdU16String(FFile.Accounts()[Account].Key));
  if (Near > 0)
    State += QStringLiteral(
                 " %1 à écart : ouvrez le compte dans la fenêtre pour le lettrer avec "
                 "son écriture d'écart.")
                 .arg(Plural(Near, "groupe", "groupes"));
  FState->setText(State);
  Refresh();
}

void TFecLetteringDialog::EnregistrerClick() {
  const QString Path = AskSaveFileName(this, LetteredFecRequest(FSourcePath));
  if (Path.isEmpty()) return;
  // Checked before any byte is written, because writing over the source would destroy the original
  // FEC.
  if (IsSameFile(Path.toStdU16String(), FSourcePath.toStdU16String())) {
    Warn(
        QStringLiteral("Le FEC lettré est une copie : choisissez un autre fichier que "
                       "l'original."));
    return;
  }
  const std::optional<std::string> Bytes =
      LetteredFecBytes(this, FFile, FLettering, FWindowLetterings);
  // Without bytes nothing is written and the lettering is not marked as saved.
  if (!Bytes) return;
  const QString Failure =
      WriteWholeFile(Path, QByteArray(Bytes->data(), static_cast<qsizetype>(Bytes->size())));
  // An empty text means success; otherwise it is the reason, shown to the user along with the
  // path.
  if (!Failure.isEmpty()) {
    Warn(QStringLiteral("Le FEC lettré n'a pas pu être enregistré dans « %1 » : %2.")
             .arg(Path, Failure));
    return;
  }
  // Reached only after a successful write. Marking earlier would make lettering that a cancelled
  // or failed save left out of any file count as saved.
  FLettering.MarkSaved();
  FState->setText(QStringLiteral("FEC lettré enregistré dans « %1 ».").arg(Path));
}

void TFecLetteringDialog::Warn(const QString& Text) {
  ShowMessageDialog(this, Text, TDialogKind::Warning, TDialogButton::Ok);
}

}  // namespace tallivo
