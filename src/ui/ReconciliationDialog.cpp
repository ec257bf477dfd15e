// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReconciliationDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "ErrorDisplay.h"
#include "FecSession.h"
#include "FileDialogs.h"
#include "LetteredFecCopy.h"
#include "MessageDialogs.h"
#include "ReconciliationRun.h"
#include "ResultsExport.h"
#include "RunProgress.h"
#include "StepActions.h"
#include "amounts/ExactAmountText.h"
#include "amounts/FormatSettings.h"
#include "amounts/TextEncoding.h"
#include "bank/ReconStatementTable.h"
#include "bank/StatementEntries.h"
#include "ledger/FecDateText.h"
#include "ledger/FecFile.h"
#include "ledger/SameFile.h"
#include "workbooks/Workbook.h"
#include "workbooks/XlsxWriter.h"
#include "yearend/FileLettering.h"

namespace tallivo {

namespace {

// Matches a bank statement with the open lines of one FEC account and lets the user point the
// groups found. The first showEvent() starts the run; RunFinished() takes its result, computes the
// reconciliation statement and fills both tables, once. From then on pointing, undo and redo
// change only the lettering in FSource, and Refresh() hides or shows rows to follow it. Matches
// are indices into FStatement.Transactions and FLedger, so neither may be reordered or changed
// while FResult is in use. The save handlers build their bytes first and all go through Write().
QString AmountText(const std::string& Canonical) {
  return QString::fromStdU16String(ExactAmountText(Canonical, FormatSettings));
}

QString AmountText(const TFecDecimal& Value) {
  return AmountText(CanonicalText(Value));
}

// Pads to fixed widths, so that 5 March 2024 reads 05/03/2024.
QString DateText(const TBankDate& Date) {
  return QStringLiteral("%1/%2/%3")
      .arg(Date.Day, 2, 10, QLatin1Char('0'))
      .arg(Date.Month, 2, 10, QLatin1Char('0'))
      .arg(Date.Year, 4, 10, QLatin1Char('0'));
}

QString FecDate(const std::string& Date) {
  return QString::fromStdString(FecDateFrench(Date));
}

// Drops the dashes of the ISO form, 2024-03-05 becoming 20240305, which is how the date is passed
// to BooksBalance().
std::string Compact(const TBankDate& Date) {
  std::string Iso = BankDateIso(Date);
  Iso.erase(std::remove(Iso.begin(), Iso.end(), '-'), Iso.end());
  return Iso;
}

QString RuleText(TReconRule Rule) {
  switch (Rule) {
    case TReconRule::Reference:
      return QStringLiteral("référence");
    case TReconRule::Combination:
      return QStringLiteral("montant exact");
    case TReconRule::Review:
      return QStringLiteral("proposition");
  }
  return {};
}

// French keeps the singular for zero as well as for one, hence N > 1: 0 gives "0 groupe sûr" and 2
// gives "2 groupes sûrs".
QString Plural(std::size_t N, const char* One, const char* Many) {
  return QString::number(N) + u' ' + QString::fromUtf8(N > 1 ? Many : One);
}

// The item belongs to nobody until setItem() hands it to a table, which then owns it.
QTableWidgetItem* Cell(const QString& Text) {
  auto* Item = new QTableWidgetItem(Text);
  Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return Item;
}

QTableWidgetItem* AmountCell(const QString& Text) {
  QTableWidgetItem* Item = Cell(Text);
  Item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return Item;
}

QTableWidget* NewTable(QWidget* Parent, const QString& Name, const QStringList& Headers) {
  auto* Table = new QTableWidget(0, static_cast<int>(Headers.size()), Parent);
  Table->setObjectName(Name);
  Table->setHorizontalHeaderLabels(Headers);
  Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Table->setSelectionBehavior(QAbstractItemView::SelectRows);
  Table->setTextElideMode(Qt::ElideRight);
  Table->setWordWrap(false);
  Table->verticalHeader()->hide();
  // Every column fits its contents by default; callers then stretch the label columns, which take
  // the remaining width and cut long texts short.
  Table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  return Table;
}

}  // namespace

TReconciliationDialog::TReconciliationDialog(TSource Source, TBankStatement Statement,
                                             QWidget* Parent)
    : QDialog(Parent), FSource(std::move(Source)), FStatement(std::move(Statement)) {
  setObjectName(QStringLiteral("DlgRapprochement"));
  const TFecAccount& Account = FSource.File.Accounts().at(FSource.Account);
  setWindowTitle(QStringLiteral("Rapprochement bancaire — %1 · compte %2")
                     .arg(QFileInfo(FSource.StatementPath).fileName(),
                          QString::fromStdU16String(Account.Key)));
  setSizeGripEnabled(true);

  // Every open line of the account in the file, those pointed since it was
  // opened included: a run again after pointing finds their statement lines
  // matched, and shows their groups as pointed.
  FLedger = FSource.File.UnletteredEntries(FSource.Account);
  const std::optional<TBankDate> Date = ReconDate(FStatement);
  // Computed once, here: neither pointing nor a balance typed later changes the books' side. A
  // statement without a reconciliation date passes an empty string.
  FBooksBalance = BooksBalance(FSource.File, Account.Key, Date ? Compact(*Date) : std::string());
  // Stays empty when the statement gives no closing balance; the user can then type one in FSolde.
  if (FStatement.Closing) FBankBalance = FStatement.Closing->Amount;

  FState = new QLabel(this);
  FState->setObjectName(QStringLiteral("LbEtatRapprochement"));
  FState->setWordWrap(true);
  FRunProgress =
      new TRunProgress(*this, QStringLiteral("ProgressRapprochement"),
                       QStringLiteral("Btn_ArreterRapprochement"), [this] { ArreterClick(); });

  FGroups = NewTable(this, QStringLiteral("TabGroupesRapprochement"),
                     {QStringLiteral("Pointer"), QStringLiteral("Date relevé"),
                      QStringLiteral("Libellé du relevé"), QStringLiteral("Montant relevé"),
                      QStringLiteral("Date FEC"), QStringLiteral("Pièce"),
                      QStringLiteral("Libellé du FEC"), QStringLiteral("Montant FEC"),
                      QStringLiteral("Écart"), QStringLiteral("Règle"), QStringLiteral("État")});
  FGroups->horizontalHeader()->setSectionResizeMode(ColLibelleReleve, QHeaderView::Stretch);
  FGroups->horizontalHeader()->setSectionResizeMode(ColLibelleFec, QHeaderView::Stretch);
  // A group of several lines shows one per text line within a cell, so the row height has to
  // follow the contents.
  FGroups->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

  FSingles = NewTable(this, QStringLiteral("TabLignesSeules"),
                      {QStringLiteral("Côté"), QStringLiteral("Date"), QStringLiteral("Pièce"),
                       QStringLiteral("Libellé"), QStringLiteral("Montant")});
  FSingles->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);

  FEtatText = new QLabel(this);
  FEtatText->setObjectName(QStringLiteral("LbEtatDeRapprochement"));
  FEtatText->setTextInteractionFlags(Qt::TextSelectableByMouse);
  FSolde = new QLineEdit(this);
  FSolde->setObjectName(QStringLiteral("Ed_SoldeReleve"));
  FSolde->setPlaceholderText(QStringLiteral("solde du relevé"));
  FSolde->setToolTip(
      QStringLiteral("Le solde de fin du relevé, quand le fichier ne le donne pas."));
  if (FBankBalance) FSolde->setText(AmountText(*FBankBalance));
  // This signal comes on Enter or when the field loses the focus, so a half-typed amount is not
  // judged at each key.
  connect(FSolde, &QLineEdit::editingFinished, this,
          [this] { RunHandler(this, [this] { SoldeEdited(); }); });
  auto* SoldeLabel = new QLabel(QStringLiteral("Solde du relevé :"), this);
  SoldeLabel->setBuddy(FSolde);
  auto* Etat = new QHBoxLayout;
  Etat->addWidget(FEtatText, 1);
  auto* SoldeBox = new QVBoxLayout;
  SoldeBox->addWidget(SoldeLabel);
  SoldeBox->addWidget(FSolde);
  SoldeBox->addStretch(1);
  Etat->addLayout(SoldeBox);

  FPointer = new QPushButton(QStringLiteral("Pointer la sélection"), this);
  FPointer->setObjectName(QStringLiteral("Btn_PointerSelection"));
  FEnregistrerFec = new QPushButton(QStringLiteral("Enregistrer le FEC lettré…"), this);
  FEnregistrerFec->setObjectName(QStringLiteral("Btn_EnregistrerFecRapproche"));
  FEnregistrerEtat = new QPushButton(QStringLiteral("Enregistrer l'état…"), this);
  FEnregistrerEtat->setObjectName(QStringLiteral("Btn_EnregistrerEtat"));
  FEnregistrerEcritures = new QPushButton(QStringLiteral("Enregistrer les écritures…"), this);
  FEnregistrerEcritures->setObjectName(QStringLiteral("Btn_EnregistrerEcritures"));
  FEnregistrerEcritures->setToolTip(
      QStringLiteral("Les opérations du relevé absentes du FEC, en écritures à importer."));
  auto* Fermer = new QPushButton(QStringLiteral("Fermer"), this);
  Fermer->setObjectName(QStringLiteral("Btn_FermerRapprochement"));
  connect(FPointer, &QPushButton::clicked, this,
          [this] { RunHandler(this, [this] { PointerClick(); }); });
  connect(FEnregistrerFec, &QPushButton::clicked, this,
          [this] { RunHandler(this, [this] { EnregistrerFecClick(); }); });
  connect(FEnregistrerEtat, &QPushButton::clicked, this,
          [this] { RunHandler(this, [this] { EnregistrerEtatClick(); }); });
  connect(FEnregistrerEcritures, &QPushButton::clicked, this,
          [this] { RunHandler(this, [this] { EnregistrerEcrituresClick(); }); });
  // Rejecting ends in done(), which also lets go of a run still under way.
  connect(Fermer, &QPushButton::clicked, this, &QDialog::reject);
  auto* Buttons = new QHBoxLayout;
  Buttons->addWidget(FPointer);
  Buttons->addStretch(1);
  Buttons->addWidget(FEnregistrerFec);
  Buttons->addWidget(FEnregistrerEtat);
  Buttons->addWidget(FEnregistrerEcritures);
  Buttons->addWidget(Fermer);

  FSteps = new TStepActions(
      *this,
      {.UndoName = QStringLiteral("ActAnnulerPointage"),
       .UndoText = QStringLiteral("Annuler le dernier pointage"),
       .RedoName = QStringLiteral("ActRetablirPointage"),
       .RedoText = QStringLiteral("Rétablir le pointage")},
      [this] { AnnulerClick(); }, [this] { RetablirClick(); });

  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(FState);
  Layout->addLayout(FRunProgress->Row());
  Layout->addWidget(FGroups, 3);
  auto* SinglesTitle = new QLabel(QStringLiteral("Lignes d'un seul côté"), this);
  Layout->addWidget(SinglesTitle);
  Layout->addWidget(FSingles, 2);
  Layout->addLayout(Etat);
  Layout->addLayout(Buttons);

  if (const QScreen* Screen = Parent != nullptr ? Parent->screen() : nullptr) {
    // Capped by both a fixed size and a share of the screen: 1280 x 800 available gives 1216 x
    // 720, while 1920 x 1080 gives 1400 x 860. Without a parent the layout's own size is kept.
    const QSize Available = Screen->availableSize();
    resize(std::min(1400, Available.width() * 95 / 100),
           std::min(860, Available.height() * 9 / 10));
  }
  FState->setText(
      QStringLiteral("Rapprochement de %1 avec %2 du compte %3…")
          .arg(Plural(FStatement.Transactions.size(), "ligne du relevé", "lignes du relevé"),
               Plural(FLedger.size(), "ligne ouverte", "lignes ouvertes"),
               QString::fromStdU16String(Account.Key)));
  // No result exists yet, so this shows the title and a placeholder in place of the figures.
  ShowEtat();
  Refresh();
}

TReconciliationDialog::~TReconciliationDialog() = default;

void TReconciliationDialog::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // A dialog can be shown more than once, for instance after being hidden; a second run would fill
  // the tables again and lose the user's checkmarks.
  if (FStarted) return;
  FStarted = true;
  FRun = std::make_unique<TReconciliationRun>(FStatement, FLedger);
  FRunProgress->Start(FRun, [this] { RunFinished(); });
  // Brings the progress row in line with the run that has just started.
  Refresh();
}

void TReconciliationDialog::done(int Result) {
  // The run is let go: its thread ends at its next step, without us.
  FRun.reset();
  QDialog::done(Result);
}

void TReconciliationDialog::ArreterClick() {
  if (!FRun) return;
  // This only asks for the stop. The run ends later, and RunFinished() then finds Stopped set and
  // proposes nothing.
  FRun->Stop();
  FRunProgress->StopAsked(*FState);
}

void TReconciliationDialog::RunFinished() {
  // done() may have dropped the run before this call arrives; there is then nothing to show.
  if (!FRun) return;
  const TReconciliationRun& Run = TakeFinishedRun(FRun);
  // A failed run and a stopped one both return with FHasResult still false, so pointing and the
  // two exports that need a result stay disabled.
  if (Run.Failure()) {
    FState->setText(QString::fromStdString(*Run.Failure()));
    Refresh();
    return;
  }
  if (Run.Result().Stopped) {
    FState->setText(QStringLiteral("Rapprochement arrêté : rien n'est proposé."));
    Refresh();
    return;
  }
  // The dialog keeps its own result: everything after this point reads FResult and no longer needs
  // the run.
  FResult = Run.Result();
  FHasResult = true;
  // Has to come before ShowEtat(), which reads FEtat as soon as FHasResult is true.
  ComputeEtat();
  FillTables();
  // Sure groups are counted and the rest deduced: 12 matches of which 9 are sure read as 9 checked
  // and 3 to verify.
  const auto Sure = static_cast<std::size_t>(std::count_if(
      FResult.Matches.begin(), FResult.Matches.end(), [](const TReconMatch& M) { return M.Sure; }));
  QString State = QStringLiteral("%1 (cochés), %2 à vérifier (non cochés). ")
                      .arg(Plural(Sure, "groupe sûr", "groupes sûrs"),
                           QString::number(FResult.Matches.size() - Sure));
  if (FSource.AccountInList)
    State += QStringLiteral(
        "Le compte est ouvert dans la liste de la fenêtre : il s'y lettre, pas ici.");
  else
    State += QStringLiteral("Cochez les groupes à pointer, puis « Pointer la sélection ».");
  FState->setText(State);
  ShowEtat();
  // Needed after FillTables(): FLedger includes lines pointed since the file was opened, and this
  // call hides the groups they make up.
  Refresh();
  // Emitted last, so that listeners find the tables, texts and buttons in their final state.
  emit Filled();
}

// To be called again whenever the result or the bank balance changes. Pointing does not call for
// it, since the lettering is not among the inputs: a matched group counts as matched whether it
// has been pointed or not.
void TReconciliationDialog::ComputeEtat() {
  FEtat = ReconStatementOf(FStatement, FLedger, FResult, FBooksBalance, FBankBalance);
}

void TReconciliationDialog::FillTables() {
  FGroups->setRowCount(static_cast<int>(FResult.Matches.size()));
  for (std::size_t i = 0; i < FResult.Matches.size(); ++i) {
    const TReconMatch& Match = FResult.Matches[i];
    const auto Row = static_cast<int>(i);
    // One entry per line of the group. The statement lists and the FEC lists may differ in length,
    // as when one bank line matches three entries, so text lines correspond within a side but not
    // across the two sides.
    QStringList Dates, Labels, Amounts, FecDates, Pieces, FecLabels, FecAmounts, Tip;
    for (const std::size_t S : Match.Statement) {
      const TBankTransaction& T = FStatement.Transactions[S];
      Dates << DateText(T.Date);
      Labels << QString::fromStdString(T.Label);
      Amounts << AmountText(T.Amount);
      Tip << QStringLiteral("Relevé, ligne %1 : %2")
                 .arg(StatementLineNumber(FStatement, S))
                 .arg(QString::fromStdString(T.Label));
    }
    for (const std::size_t L : Match.Ledger) {
      const TFecEntry& E = FLedger[L];
      FecDates << FecDate(E.Date);
      Pieces << QString::fromStdU16String(E.PieceRef);
      FecLabels << QString::fromStdU16String(E.Label);
      FecAmounts << AmountText(E.Amount);
      Tip << QStringLiteral("FEC, ligne %1 : %2")
                 .arg(E.Line)
                 .arg(QString::fromStdU16String(E.Label));
    }
    auto* Check = new QTableWidgetItem;
    // The match index travels with the checkbox item, so the other methods find a row's match
    // without assuming that row and index are equal.
    Check->setData(Qt::UserRole, static_cast<qulonglong>(i));
    Check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // Groups that are not sure start unchecked: they are pointed only if the user ticks them.
    Check->setCheckState(Match.Sure ? Qt::Checked : Qt::Unchecked);
    FGroups->setItem(Row, ColPointer, Check);
    const QString Joined = QStringLiteral("\n");
    FGroups->setItem(Row, ColDateReleve, Cell(Dates.join(Joined)));
    FGroups->setItem(Row, ColLibelleReleve, Cell(Labels.join(Joined)));
    FGroups->setItem(Row, ColMontantReleve, AmountCell(Amounts.join(Joined)));
    FGroups->setItem(Row, ColDateFec, Cell(FecDates.join(Joined)));
    FGroups->setItem(Row, ColPiece, Cell(Pieces.join(Joined)));
    FGroups->setItem(Row, ColLibelleFec, Cell(FecLabels.join(Joined)));
    FGroups->setItem(Row, ColMontantFec, AmountCell(FecAmounts.join(Joined)));
    // The gap is a whole number of cents, read with two decimals: 150 stands for 1.50. An exact
    // match leaves the cell empty rather than showing a zero.
    FGroups->setItem(
        Row, ColEcart,
        AmountCell(Match.GapCents == 0 ? QString() : AmountText(TFecDecimal{Match.GapCents, 2})));
    FGroups->setItem(Row, ColRegle, Cell(RuleText(Match.Rule)));
    FGroups->setItem(Row, ColEtat,
                     Cell(Match.Sure ? QStringLiteral("sûr") : QStringLiteral("à vérifier")));
    // The label columns may be cut short, so the tooltip repeats each line in full with its line
    // number, on all columns but the checkbox one.
    for (int Column = ColDateReleve; Column < ColumnCount; ++Column)
      FGroups->item(Row, Column)->setToolTip(Tip.join(Joined));
  }

  FSingles->setRowCount(0);
  // Appends one row. The label goes into the tooltip as well, because its column is elided when
  // too narrow.
  auto Add = [this](const QString& Side, const QString& Date, const QString& Piece,
                    const QString& Label, const QString& Amount) {
    const int Row = FSingles->rowCount();
    FSingles->insertRow(Row);
    FSingles->setItem(Row, 0, Cell(Side));
    FSingles->setItem(Row, 1, Cell(Date));
    FSingles->setItem(Row, 2, Cell(Piece));
    FSingles->setItem(Row, 3, Cell(Label));
    FSingles->item(Row, 3)->setToolTip(Label);
    FSingles->setItem(Row, 4, AmountCell(Amount));
  };
  for (const std::size_t S : FResult.UnmatchedStatement) {
    const TBankTransaction& T = FStatement.Transactions[S];
    Add(QStringLiteral("Relevé seul : à passer"), DateText(T.Date), QString(),
        QString::fromStdString(T.Label), AmountText(T.Amount));
  }
  // Shared by the entries left over and by those that cancel each other out; only the wording of
  // the first column tells them apart.
  auto AddLedger = [&](std::size_t L, const QString& Side) {
    const TFecEntry& E = FLedger[L];
    Add(Side, FecDate(E.Date), QString::fromStdU16String(E.PieceRef),
        QString::fromStdU16String(E.Label), AmountText(E.Amount));
  };
  for (const std::size_t L : FResult.UnmatchedLedger)
    AddLedger(L, QStringLiteral("FEC seul : en suspens"));
  // Each offset is a set of FEC lines; they get one row each, set after set, so the lines of a set
  // stay together.
  for (const auto& Offset : FResult.Offsets)
    for (const std::size_t L : Offset) AddLedger(L, QStringLiteral("FEC : s'annulent"));
}

void TReconciliationDialog::ShowEtat() {
  const std::optional<TBankDate> Date = ReconDate(FStatement);
  // The label renders this as rich text. Only dates, amounts and fixed wording go in; free text
  // from a file would have to be escaped first.
  QString Text = QStringLiteral("<b>État de rapprochement%1</b><br>")
                     .arg(Date ? QStringLiteral(" au ") + DateText(*Date) : QString());
  if (!FHasResult) {
    FEtatText->setText(Text + QStringLiteral("(à la fin du rapprochement)"));
    return;
  }
  // The bank balance and the difference are both optional, and each has its own wording for when
  // it is unknown; the other three figures are there as soon as a result is.
  Text += QStringLiteral("Solde du relevé : %1<br>")
              .arg(FEtat.BankBalance ? AmountText(*FEtat.BankBalance)
                                     : QStringLiteral("inconnu (saisissez-le ci-contre)"));
  Text += QStringLiteral("Opérations du FEC non pointées : %1<br>")
              .arg(AmountText(FEtat.OutstandingLedger));
  Text += QStringLiteral("Opérations du relevé absentes du FEC : %1<br>")
              .arg(AmountText(FEtat.UnbookedStatement));
  Text += QStringLiteral("Solde du FEC : %1<br>").arg(AmountText(FEtat.BooksBalance));
  Text += QStringLiteral("<b>Différence : %1</b>")
              .arg(FEtat.Difference ? AmountText(*FEtat.Difference) : QStringLiteral("inconnue"));
  FEtatText->setText(Text);
}

void TReconciliationDialog::SoldeEdited() {
  const QString Typed = FSolde->text().trimmed();
  std::optional<TFecDecimal> Balance;
  // An emptied field is a valid entry: it makes the balance unknown again, even when the statement
  // had supplied one.
  if (!Typed.isEmpty()) {
    Balance = ReadFecAmountAnyForm(Typed.toStdString());
    // On text that is not an amount, the method returns before FBankBalance is touched, so the
    // figures keep the last accepted balance while the field keeps what was typed.
    if (!Balance) {
      Warn(QStringLiteral("« %1 » n'est pas un montant.").arg(Typed));
      return;
    }
  }
  FBankBalance = Balance;
  // Before the run has ended the balance is only stored; RunFinished() computes the statement with
  // it later.
  if (FHasResult) ComputeEtat();
  ShowEtat();
}

// Searches by the index stored on the checkbox item; -1 when no row carries that match, which is
// the case before the tables are filled.
int TReconciliationDialog::RowOf(std::size_t Match) const {
  for (int Row = 0; Row < FGroups->rowCount(); ++Row)
    if (FGroups->item(Row, ColPointer)->data(Qt::UserRole).toULongLong() == Match) return Row;
  return -1;
}

// Gathers line numbers of the file, not indices into FLedger, from two sources: the whole-file
// lettering and, when a callback was given, the window's own. A line lettered in either is taken.
std::unordered_set<std::size_t> TReconciliationDialog::LetteredLines() const {
  std::unordered_set<std::size_t> Lines;
  for (const TFecLettering& L : FSource.Lettering.Letterings()) Lines.insert(L.Line);
  if (FSource.WindowLetterings)
    for (const TFecLettering& L : FSource.WindowLetterings()) Lines.insert(L.Line);
  return Lines;
}

bool TReconciliationDialog::IsPointed(std::size_t Match) const {
  // Collects every lettering for a single question. Loops should build the set once and use the
  // other overload, as Refresh() does.
  return IsPointed(Match, LetteredLines());
}

bool TReconciliationDialog::IsPointed(std::size_t Match,
                                      const std::unordered_set<std::size_t>& Lettered) const {
  const std::vector<std::size_t>& Lines = FResult.Matches.at(Match).Ledger;
  // The emptiness test matters because all_of is true for an empty range: a match without FEC
  // lines would otherwise count as pointed and be hidden. One free line is enough to keep a group
  // unpointed.
  return !Lines.empty() && std::all_of(Lines.begin(), Lines.end(), [&](std::size_t L) {
    return Lettered.count(FLedger[L].Line) > 0;
  });
}

// Recomputes the state of the buttons and rows from the run, the result and the lettering, so it
// must follow each change to one of them.
void TReconciliationDialog::Refresh() {
  const bool Running = IsRunning();
  FRunProgress->ShowRunning(Running);
  // Saving the lettered FEC is not switched here, since it depends on the lettering and not on a
  // result.
  FPointer->setEnabled(FHasResult && !FSource.AccountInList);
  FEnregistrerEtat->setEnabled(FHasResult);
  FEnregistrerEcritures->setEnabled(FHasResult);
  FSteps->Refresh(FSource.Lettering);
  const std::unordered_set<std::size_t> Lettered = LetteredLines();
  // Rows are hidden, not removed, so undoing a step brings a group back with its checkbox as it
  // was.
  for (int Row = 0; Row < FGroups->rowCount(); ++Row)
    FGroups->setRowHidden(
        Row, IsPointed(FGroups->item(Row, ColPointer)->data(Qt::UserRole).toULongLong(), Lettered));
}

void TReconciliationDialog::PointerClick() {
  if (!FHasResult) return;
  if (FSource.AccountInList) {
    Warn(
        QStringLiteral("Le compte est ouvert dans la liste de la fenêtre : lettrez-le là, ou "
                       "ouvrez un autre compte dans la liste pour pointer ici."));
    return;
  }
  // One snapshot serves the whole loop, because nothing is lettered before LetterStep() below.
  const std::unordered_set<std::size_t> Lettered = LetteredLines();
  std::vector<TFileGroup> Groups;
  for (int Row = 0; Row < FGroups->rowCount(); ++Row) {
    const QTableWidgetItem* Check = FGroups->item(Row, ColPointer);
    // A pointed group keeps its checkmark while hidden, so the check state alone would pick it up
    // again.
    if (FGroups->isRowHidden(Row) || Check->checkState() != Qt::Checked) continue;
    TFileGroup Group{FSource.Account, {}};
    bool Free = true;
    for (const std::size_t L : FResult.Matches.at(Check->data(Qt::UserRole).toULongLong()).Ledger) {
      // Converts the index into FLedger to the file's line number, which is what both the lettered
      // set and the lettering use.
      const std::size_t Line = FLedger[L].Line;
      Free = Free && Lettered.count(Line) == 0;
      Group.Lines.push_back(Line);
    }
    if (Free) Groups.push_back(std::move(Group));
  }
  if (Groups.empty()) {
    Warn(QStringLiteral("Aucun groupe coché n'est à pointer."));
    return;
  }
  // All groups go in one call, which makes them a single step: one undo takes them all back, as
  // the message says.
  FSource.Lettering.LetterStep(Groups);
  FState->setText(QStringLiteral("%1 en une étape (Ctrl+Z l'annule).")
                      .arg(Plural(Groups.size(), "groupe pointé", "groupes pointés")));
  Refresh();
}

void TReconciliationDialog::AnnulerClick() {
  // Undo changes the lettering and the status text only; the rows come back through Refresh(),
  // which works out anew what is pointed.
  UndoLetteringStep(FSource.Lettering, *FState);
  Refresh();
}

void TReconciliationDialog::RetablirClick() {
  RedoLetteringStep(FSource.Lettering, *FState);
  Refresh();
}

// Proposes a name beside the FEC. Only the last suffix is dropped: for compta.2023.txt, the stem
// "-etat" and the suffix "csv" give compta.2023-etat.csv in the same folder.
QString TReconciliationDialog::ProposedPath(const QString& Stem, const QString& Suffix) const {
  const QFileInfo Source(FSource.FecPath);
  return QDir(Source.absolutePath())
      .filePath(Source.completeBaseName() + Stem + QStringLiteral(".") + Suffix);
}

bool TReconciliationDialog::Write(const QString& Path, const std::string& Bytes,
                                  const QString& What) {
  // Comes before any writing, so that neither of the two files the dialog was opened on can be
  // overwritten by an export.
  if (IsSameFile(Path.toStdU16String(), FSource.FecPath.toStdU16String()) ||
      IsSameFile(Path.toStdU16String(), FSource.StatementPath.toStdU16String())) {
    Warn(QStringLiteral("%1 ne peut pas remplacer le FEC ni le relevé lus : choisissez un autre "
                        "fichier.")
             .arg(What));
    return false;
  }
  const QString Failure =
      WriteWholeFile(Path, QByteArray(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
  if (!Failure.isEmpty()) {
    Warn(
        QStringLiteral("%1 n'a pas pu être enregistré dans « %2 » : %3.").arg(What, Path, Failure));
    return false;
  }
  FState->setText(QStringLiteral("%1 enregistré dans « %2 ».").arg(What, Path));
  return true;
}

void TReconciliationDialog::EnregistrerFecClick() {
  const QString Path = AskSaveFileName(this, LetteredFecRequest(FSource.FecPath));
  if (Path.isEmpty()) return;
  // Without bytes there is nothing to write, and the lettering is not marked as saved.
  const std::optional<std::string> Bytes =
      LetteredFecBytes(this, FSource.File, FSource.Lettering, FSource.WindowLetterings);
  // Marked only once the write has succeeded; after a refusal or a failure the lettering keeps its
  // previous saved state.
  if (Bytes && Write(Path, *Bytes, QStringLiteral("Le FEC lettré"))) FSource.Lettering.MarkSaved();
}

void TReconciliationDialog::EnregistrerEtatClick() {
  if (!FHasResult) return;
  const QString Path = AskSaveFileName(
      this, {.Mode = TFileDialogMode::Save,
             .Caption = QStringLiteral("Enregistrer l'état de rapprochement"),
             .Filter = QStringLiteral(
                 "Fichiers CSV (*.csv);;Classeurs Excel (*.xlsx);;Tous les fichiers (*)"),
             .DefaultSuffix = QStringLiteral("csv"),
             .ProposedName = ProposedPath(QStringLiteral("-etat"), QStringLiteral("csv"))});
  if (Path.isEmpty()) return;
  // Uses FEtat as last computed, so a balance typed in the dialog is part of the saved statement.
  const TTable Table = ReconStatementTable(FStatement, FLedger, FResult, FEtat);
  std::string Bytes;
  // Only an xlsx suffix selects the workbook; any other name gets CSV, the reverse of the default
  // used for the proposals.
  if (QFileInfo(Path).suffix().compare(u"xlsx", Qt::CaseInsensitive) == 0) {
    try {
      Bytes = XlsxBytes(Table);
    } catch (const EWorkbookError& Error) {
      Warn(QStringLiteral("L'état n'a pas été enregistré : %1")
               .arg(QString::fromUtf8(Error.what())));
      return;
    }
  } else {
    Bytes = ReconStatementCsv(Table);
  }
  Write(Path, Bytes, QStringLiteral("L'état de rapprochement"));
}

void TReconciliationDialog::EnregistrerEcrituresClick() {
  if (!FHasResult) return;
  // Checked before asking for a path, so the user is not made to choose a name for an empty file.
  if (FResult.UnmatchedStatement.empty()) {
    Warn(
        QStringLiteral("Aucune opération du relevé ne manque au FEC : il n'y a pas "
                       "d'écriture à passer."));
    return;
  }
  const QString Path = AskSaveFileName(
      this, {.Mode = TFileDialogMode::Save,
             .Caption = QStringLiteral("Enregistrer les écritures à importer"),
             .Filter = QStringLiteral("Fichiers FEC (*.txt);;Tous les fichiers (*)"),
             .DefaultSuffix = QStringLiteral("txt"),
             .ProposedName = ProposedPath(QStringLiteral("-ecritures"), QStringLiteral("txt"))});
  if (Path.isEmpty()) return;
  TStatementEntryOptions Options;
  Options.BankAccount = ToUtf8(FSource.File.Accounts().at(FSource.Account).Key);
  std::string Bytes;
  try {
    // Only the transactions without a match are passed, by index. Refused input comes back as an
    // exception, before the chosen file is touched.
    Bytes = WriteStatementEntries(FStatement, FResult.UnmatchedStatement, Options);
  } catch (const std::invalid_argument& Error) {
    Warn(QStringLiteral("Les écritures n'ont pas été enregistrées : %1")
             .arg(QString::fromUtf8(Error.what())));
    return;
  }
  // The outcome needs no handling here: Write() has already warned or updated the status text.
  Write(Path, Bytes, QStringLiteral("Les écritures à importer"));
}

void TReconciliationDialog::Warn(const QString& Text) {
  ShowMessageDialog(this, Text, TDialogKind::Warning, TDialogButton::Ok);
}

}  // namespace tallivo
