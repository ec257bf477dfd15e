// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoLetteringDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "AutoLetteringRun.h"
#include "ErrorDisplay.h"
#include "ProposalsExport.h"
#include "amounts/AmountCell.h"
#include "amounts/AmountTextRead.h"
#include "amounts/FormatSettings.h"
#include "amounts/TypedAmount.h"
#include "yearend/Competitors.h"

namespace tallivo {

namespace {

// The values are the column positions of FTable, in the order of its header labels, and also tell
// MembersCell which field to write. Moving one means moving its label; ColumnCount must stay last.
enum TColumn : int {
  ColCheck,
  ColRule,
  ColLines,
  ColDates,
  ColRefs,
  ColLabels,
  ColAmounts,
  ColCompetitors,
  ColGap,
  ColumnCount
};

// The check cell keeps its group's index in FResult.Groups under this role. The index means
// something only for the result that filled the table, so its readers test it against the size.
constexpr int GroupRole = Qt::UserRole;

// These keys name values already stored on users' machines: with a key changed, the saved accounts
// would no longer be found and the defaults would come back.
const QString LossKey = QStringLiteral("LettrageAuto/CompteCharge");
const QString GainKey = QStringLiteral("LettrageAuto/CompteProduit");

// Loading and saving both come through here and so open the same store.
QSettings Settings() {
  return QSettings(QStringLiteral("Tallivo"), QStringLiteral("Tallivo"));
}

// A canonical decimal as the window writes amounts: the decimal separator of
// the settings, digits as they are.
QString AmountText(const std::string& Canonical) {
  QString Text = QString::fromStdString(Canonical);
  Text.replace(u'.', QChar(FormatSettings.DecimalSeparator));
  return Text;
}

// A test on the text, so nothing is lost to rounding: "-0.00" is zero, "0.001" is not. Empty text
// counts as zero.
bool IsZeroText(const std::string& Canonical) {
  return Canonical.find_first_not_of("-0.") == std::string::npos;
}

// AAAAMMJJ as JJ/MM/AAAA; anything else as it is.
QString DateText(const std::string& Date) {
  const QString Text = QString::fromStdString(Date);
  // Only the length is tested: "20240131" becomes "31/01/2024", and text of another length is
  // returned unchanged.
  if (Text.size() != 8) return Text;
  return Text.mid(6, 2) + u'/' + Text.mid(4, 2) + u'/' + Text.left(4);
}

// Only 1 takes the singular, so a count of 0 reads "0 lignes".
QString Plural(std::size_t Count, const QString& One, const QString& Many) {
  return QString::number(Count) + u' ' + (Count == 1 ? One : Many);
}

// The gap is looked at first: a group with one reads "À vérifier · écart" whatever its rule or its
// Sure flag. SaveProposals is given this same function, so the saved proposals can use the table's
// wording.
QString RuleText(const TAutoGroup& Group) {
  if (!IsZeroText(Group.Gap)) return QStringLiteral("À vérifier · écart");
  QString Rule;
  switch (Group.Rule) {
    case TAutoRule::Reference:
      Rule = QStringLiteral("référence");
      break;
    case TAutoRule::Combination:
      Rule = Group.Sure ? QStringLiteral("combinaison unique") : QStringLiteral("combinaison");
      break;
    case TAutoRule::Review:
      Rule = QStringLiteral("dates proches");
      break;
  }
  return (Group.Sure ? QStringLiteral("Sûr · ") : QStringLiteral("À vérifier · ")) + Rule;
}

QTableWidgetItem* TextCell(const QString& Text, bool Number = false) {
  auto* Item = new QTableWidgetItem(Text);
  // Setting the flags outright leaves out editing and checking, so only the check column can be
  // ticked. Alignment to the top keeps a one-line cell level with the first member of its group.
  Item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  Item->setTextAlignment((Number ? Qt::AlignTrailing : Qt::AlignLeading) | Qt::AlignTop);
  return Item;
}

}  // namespace

TAdjustingAccounts LoadAdjustingAccounts() {
  // The defaults answer only while a key has never been saved.
  const QSettings Stored = Settings();
  return {.Loss = Stored.value(LossKey, QStringLiteral("658000")).toString(),
          .Gain = Stored.value(GainKey, QStringLiteral("758000")).toString()};
}

void SaveAdjustingAccounts(const TAdjustingAccounts& Accounts) {
  QSettings Stored = Settings();
  Stored.setValue(LossKey, Accounts.Loss);
  Stored.setValue(GainKey, Accounts.Gain);
}

// Builds the widgets but starts no search: that waits for showEvent, which leaves the caller time
// to hand over the history. The groups of every result refer to FLines by index, so its order must
// not change while the dialog lives.
TAutoLetteringDialog::TAutoLetteringDialog(QWidget* Parent, std::vector<TAutoLine> Lines, bool Fec,
                                           const QString& Caption)
    : QDialog(Parent), FLines(std::move(Lines)), FFec(Fec) {
  setObjectName(QStringLiteral("DlgLettrageAuto"));
  setWindowTitle(QStringLiteral("Lettrage automatique"));
  setSizeGripEnabled(true);
  auto* Layout = new QVBoxLayout(this);

  auto* Title = new QLabel(Caption, this);
  Title->setObjectName(QStringLiteral("LbLettrageAuto"));
  Layout->addWidget(Title);
  FCounts = new QLabel(this);
  FCounts->setObjectName(QStringLiteral("LbComptesAuto"));
  Layout->addWidget(FCounts);
  auto* Rules = new QLabel(
      QStringLiteral("Un groupe n'est <b>sûr</b> (coché) que si aucune autre lecture du compte ne "
                     "peut le concurrencer ; tous les autres sont <b>à vérifier</b>."),
      this);
  Rules->setObjectName(QStringLiteral("LbReglesAuto"));
  Rules->setWordWrap(true);
  Rules->setToolTip(QStringLiteral(
      "Un groupe est sûr quand :\n"
      "• ses pièces se citent (une facture et le règlement qui la nomme) et s'équilibrent ; ou\n"
      "• aucune autre combinaison du compte ne prend l'une de ses lignes, aucune autre ligne du "
      "compte n'a le montant de l'une d'elles, même ancienne, et aucun règlement groupé "
      "(plusieurs factures, plusieurs règlements) ne peut les réunir autrement ; une paire de "
      "montants égaux que rien d'autre dans le compte ne partage, hors dizaines rondes (et, "
      "dans un compte aux prix en euros ronds, hors euros ronds de moins de quatre chiffres), "
      "l'emporte sur les sommes de hasard qui défont une autre telle paire, dont factures et "
      "règlements s'entremêlent dans le temps ou qui séparent des pièces qui se citent, et sur "
      "les sommes de plus de cinq lignes ou de plus de deux lignes contre deux (sauf celle "
      "qui est la seule lecture d'un règlement hors de la paire : la paire reste alors à "
      "vérifier), et un groupe que toute autre lecture ne pourrait former ainsi est sûr lui "
      "aussi ; dans un compte riche en dizaines rondes, un groupe qui n'en compte que n'est "
      "jamais sûr sans ses références (sauf des montants égaux lus ensemble, plus bas) ; une "
      "facture et son avoir qui se citent, dont le reste est payé par une seule ligne, valent une "
      "telle "
      "paire ; une paire datée à rebours de l'habitude du compte (le règlement avant la "
      "facture) reste à vérifier ;\n"
      "• des montants égaux en nombre égal de chaque côté (les mois d'un abonnement et leurs "
      "prélèvements, un prix que bien des factures partagent, en dizaines rondes seulement "
      "quand chaque règlement suit sa facture comme le veut l'habitude du compte) sont lettrés "
      "ensemble quand rien d'autre ne peut prendre l'une de leurs lignes : qui paie quel mois "
      "importe peu, l'ensemble est juste ; une somme de hasard qui les défait ne les "
      "concurrence pas ; de même un groupe et les autres lignes de ses montants quand elles "
      "vont par paires (un avoir égal à un règlement) ; un groupe dont le règlement tombe entre "
      "ses factures n'est jamais sûr ;\n"
      "• une ligne qui cite une pièce encore ouverte n'est jamais sûre sans elle ; un jour du "
      "mois (« 13 ») ou un numéro de pièce que chaque journal donne n'est pas une référence.\n"
      "Un écart toléré ne change pas les groupes exacts : les groupes à écart viennent après, "
      "parmi les lignes restantes."));
  Layout->addWidget(Rules);

  auto* Fields = new QHBoxLayout;
  auto* Form = new QFormLayout;
  FEcart = new QLineEdit(AmountText("0.00"), this);
  FEcart->setObjectName(QStringLiteral("Ed_EcartTolere"));
  FEcart->setMaximumWidth(110);
  FEcart->setAlignment(Qt::AlignTrailing);
  Form->addRow(QStringLiteral("Écart toléré"), FEcart);
  Fields->addLayout(Form);
  const TAdjustingAccounts Accounts = LoadAdjustingAccounts();
  FLoss = new QLineEdit(Accounts.Loss, this);
  FLoss->setObjectName(QStringLiteral("Ed_CompteCharge"));
  FGain = new QLineEdit(Accounts.Gain, this);
  FGain->setObjectName(QStringLiteral("Ed_CompteProduit"));
  auto* AccountsForm = new QFormLayout;
  AccountsForm->addRow(QStringLiteral("Écart perdu (débit)"), FLoss);
  AccountsForm->addRow(QStringLiteral("Écart gagné (crédit)"), FGain);
  // The accounts matter only for a FEC, where a gap is booked. The form's labels are widgets of
  // their own and have to be hidden along with their fields.
  for (QLineEdit* Account : {FLoss, FGain}) {
    Account->setMaximumWidth(110);
    Account->setVisible(FFec);
    AccountsForm->labelForField(Account)->setVisible(FFec);
    // Saved as soon as a field is left, so that the accounts are kept even when the dialog is
    // closed without lettering.
    connect(Account, &QLineEdit::editingFinished, this,
            [this] { SaveAdjustingAccounts(AdjustingAccounts()); });
  }
  Fields->addSpacing(24);
  Fields->addLayout(AccountsForm);
  Fields->addStretch(1);
  Layout->addLayout(Fields);
  // Sent on Enter and also when the field loses the focus, so ToleranceEdited has to cope with a
  // text that has not changed.
  connect(FEcart, &QLineEdit::editingFinished, this, &TAutoLetteringDialog::ToleranceEdited);

  auto* Progress = new QHBoxLayout;
  FProgress = new QProgressBar(this);
  FProgress->setObjectName(QStringLiteral("ProgressLettrageAuto"));
  // A run reports its progress as a fraction, shown in thousandths: 0.5 sets the bar at 500.
  FProgress->setRange(0, 1000);
  FArreter = new QPushButton(QStringLiteral("Arrêter"), this);
  FArreter->setObjectName(QStringLiteral("Btn_ArreterAuto"));
  FArreter->setAutoDefault(false);
  connect(FArreter, &QPushButton::clicked, this, [this] {
    // The waiting tolerance is dropped first. Left in place, it would make RunFinished start a new
    // search as soon as this one had stopped.
    FPending.reset();
    if (FRun) FRun->Stop();
  });
  Progress->addWidget(FProgress, 1);
  Progress->addWidget(FArreter);
  Layout->addLayout(Progress);
  FNotice = new QLabel(this);
  FNotice->setObjectName(QStringLiteral("LbAvisAuto"));
  FNotice->setWordWrap(true);
  FNotice->hide();
  Layout->addWidget(FNotice);

  FTable = new QTableWidget(0, ColumnCount, this);
  FTable->setObjectName(QStringLiteral("TableGroupes"));
  FTable->setHorizontalHeaderLabels({QString(), QStringLiteral("Règle"), QStringLiteral("Lignes"),
                                     QStringLiteral("Dates"), QStringLiteral("Références"),
                                     QStringLiteral("Libellés"), QStringLiteral("Montants"),
                                     QStringLiteral("Concurrents"), QStringLiteral("Écart")});
  FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTable->setWordWrap(false);
  FTable->setTextElideMode(Qt::ElideRight);
  FTable->verticalHeader()->hide();
  FTable->horizontalHeader()->setStretchLastSection(true);
  for (const int Column : {ColDates, ColRefs, ColLabels}) FTable->setColumnHidden(Column, !FFec);
  // The table sends itemChanged for each cell FillTable writes as well as for a user's tick.
  // FFilling keeps the first kind out, or the counts would be redone for every cell over a
  // half-filled table.
  connect(FTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) {
    if (!FFilling && Item->column() == ColCheck) FollowChecks();
  });
  FLeftPane = new QWidget(this);
  auto* LeftLayout = new QVBoxLayout(FLeftPane);
  LeftLayout->setContentsMargins(0, 0, 0, 0);
  auto* LeftTitle = new QLabel(QStringLiteral("Lignes sans groupe"), FLeftPane);
  LeftTitle->setObjectName(QStringLiteral("LbLignesRestantes"));
  FLeft = new QTableWidget(0, 5, FLeftPane);
  FLeft->setObjectName(QStringLiteral("TableRestantes"));
  FLeft->setHorizontalHeaderLabels({QStringLiteral("Ligne"), QStringLiteral("Date"),
                                    QStringLiteral("Pièce"), QStringLiteral("Libellé"),
                                    QStringLiteral("Montant")});
  FLeft->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FLeft->setSelectionBehavior(QAbstractItemView::SelectRows);
  FLeft->setTextElideMode(Qt::ElideRight);
  FLeft->verticalHeader()->hide();
  FLeft->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Column 3 holds the labels, the one text of unbounded length: it takes the room the others
  // leave.
  FLeft->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
  for (const int Column : {1, 2, 3}) FLeft->setColumnHidden(Column, !FFec);
  LeftLayout->addWidget(LeftTitle);
  LeftLayout->addWidget(FLeft);
  FLeftPane->hide();
  FRivalsPane = new QWidget(this);
  auto* RivalsLayout = new QVBoxLayout(FRivalsPane);
  RivalsLayout->setContentsMargins(0, 0, 0, 0);
  FRivalsTitle = new QLabel(FRivalsPane);
  FRivalsTitle->setObjectName(QStringLiteral("LbConcurrents"));
  FRivals = new QTableWidget(0, 5, FRivalsPane);
  FRivals->setObjectName(QStringLiteral("TableConcurrents"));
  FRivals->setHorizontalHeaderLabels({QStringLiteral("Lignes"), QStringLiteral("Dates"),
                                      QStringLiteral("Pièces"), QStringLiteral("Libellés"),
                                      QStringLiteral("Montants")});
  FRivals->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FRivals->setWordWrap(false);
  FRivals->setTextElideMode(Qt::ElideRight);
  FRivals->verticalHeader()->hide();
  FRivals->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  FRivals->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
  for (const int Column : {1, 2, 3}) FRivals->setColumnHidden(Column, !FFec);
  RivalsLayout->addWidget(FRivalsTitle);
  RivalsLayout->addWidget(FRivals);
  FRivalsPane->hide();
  // Only the new current row is taken from the signal. It is -1 when no cell is current, and
  // ShowRivals then hides its pane.
  connect(FTable, &QTableWidget::currentCellChanged, this,
          [this](int Row) { RunHandler(this, [this, Row] { ShowRivals(Row); }); });
  auto* Split = new QSplitter(Qt::Vertical, this);
  Split->addWidget(FTable);
  Split->addWidget(FRivalsPane);
  Split->addWidget(FLeftPane);
  Split->setStretchFactor(0, 3);
  Split->setStretchFactor(1, 1);
  Layout->addWidget(Split, 1);

  auto* Buttons = new QDialogButtonBox(this);
  FLettrer =
      Buttons->addButton(QStringLiteral("Lettrer la sélection"), QDialogButtonBox::AcceptRole);
  FLettrer->setObjectName(QStringLiteral("Btn_LettrerSelection"));
  // The action role makes the button send its click without closing the dialog, so proposals can
  // be saved before any lettering.
  FEnregistrer = Buttons->addButton(QStringLiteral("Enregistrer les propositions…"),
                                    QDialogButtonBox::ActionRole);
  FEnregistrer->setObjectName(QStringLiteral("Btn_EnregistrerPropositions"));
  FEnregistrer->setAutoDefault(false);
  connect(FEnregistrer, &QPushButton::clicked, this, [this] {
    // FProposals above 0 means that at least one search has run to its end, so FResult belongs to
    // a finished run.
    if (!IsRunning() && FProposals > 0) SaveProposals(this, FLines, FResult, FFec, RuleText);
  });
  QPushButton* Fermer = Buttons->addButton(QStringLiteral("Fermer"), QDialogButtonBox::RejectRole);
  Fermer->setObjectName(QStringLiteral("Btn_FermerAuto"));
  // Enter in the tolerance field proposes again; it must never letter.
  FLettrer->setAutoDefault(false);
  Fermer->setAutoDefault(false);
  // Accepting goes through this test rather than straight to accept(): with a search under way or
  // nothing ticked, the dialog stays open.
  connect(Buttons, &QDialogButtonBox::accepted, this, [this] {
    if (!IsRunning() && !CheckedGroups().empty()) accept();
  });
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  Layout->addWidget(Buttons);

  // Sized to the screen it opens on, never past it.
  QSize Size(1100, 760);
  // Width and height are bounded separately: on a screen with 1280 x 720 available, 95 % is 1216 x
  // 684 and the dialog opens at 1100 x 684. Without a parent the size stays as it is.
  if (const QScreen* Screen = Parent != nullptr ? Parent->screen() : nullptr)
    Size = Size.boundedTo(Screen->availableSize() * 0.95);
  resize(Size);
  // Puts the counts and buttons in their starting state, with no result and nothing ticked.
  FollowChecks();
}

// Defined here, where the run's type is complete, as a std::unique_ptr needs in order to delete
// it.
TAutoLetteringDialog::~TAutoLetteringDialog() = default;

void TAutoLetteringDialog::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // The button box made its accept button the default as it was shown:
  // Enter in the tolerance field would then letter.
  FLettrer->setDefault(false);
  // A dialog can be shown more than once; only the first time starts a search.
  if (FStarted) return;
  FStarted = true;
  StartRun("0");
}

// Accepting, cancelling and closing the dialog all end here, so the search is over by the time it
// closes, whichever way it goes.
void TAutoLetteringDialog::done(int Result) {
  // Waits for the thread: it answers a stop promptly.
  FPending.reset();
  FRun.reset();
  if (Result == QDialog::Accepted) SaveAdjustingAccounts(AdjustingAccounts());
  // Called last because it closes the dialog and emits accepted: by then the run is gone and the
  // accounts are stored. FResult and the ticks are left alone, since the receiver still reads them
  // through CheckedGroups.
  QDialog::done(Result);
}

TAdjustingAccounts TAutoLetteringDialog::AdjustingAccounts() const {
  return {.Loss = FLoss->text().trimmed(), .Gain = FGain->text().trimmed()};
}

// Turns the field's text into a canonical decimal, first as a typed amount, then as a table cell.
// Tolerance left empty means that neither reading worked.
void TAutoLetteringDialog::ToleranceEdited() {
  std::string Tolerance;
  const std::u16string Text =
      NormaliseSum(FEcart->text().trimmed().toStdU16String(), FormatSettings);
  try {
    // An empty field means no tolerance and reads as "0", rather than being refused.
    Tolerance = Text.empty() ? std::string("0") : TypedExactDecimal(Text, FormatSettings);
  } catch (const EConvertError&) {
    // Read as the command line reads --tolerance: "1 000,00", "5,00 €".
    const TCellReading Cell = ReadAmountCell(Text, FormatSettings);
    if (Cell.Status == TCellStatus::Amount) Tolerance = Cell.Amount.Exact;
  }
  // Only a negative zero loses its sign: "-0.00" becomes "0.00", while "-1.50" keeps it and is
  // refused just below.
  if (!Tolerance.empty() && Tolerance.front() == '-' &&
      Tolerance.find_first_not_of("-0.") == std::string::npos)
    Tolerance.erase(0, 1);  // "-0,00" is no gap
  // A refused text only shows the notice: a search under way goes on, and the proposals and the
  // tolerance in force stay as they were.
  if (Tolerance.empty() || Tolerance.front() == '-') {
    FNotice->setText(QStringLiteral("« %1 » n'est pas un écart correct : il faut un montant "
                                    "positif ou nul.")
                         .arg(FEcart->text()));
    FNotice->show();
    return;
  }
  // Compared, as text, with the tolerance that will be in force: the waiting one if there is one,
  // else that of the current or last run. With "0" running and "5" waiting, typing "0" again is
  // therefore a change and replaces the "5".
  if (Tolerance == (FPending ? *FPending : FTolerance)) return;
  StartRun(std::move(Tolerance));
}

// Takes the same route as leaving the field, so a faulty or unchanged tolerance starts nothing.
void TAutoLetteringDialog::Propose() {
  ToleranceEdited();
}

void TAutoLetteringDialog::StartRun(std::string Tolerance) {
  // One run at a time. While one is alive the new tolerance waits in FPending, the run is told to
  // stop, and RunFinished takes over from there. A later edit replaces the waiting one: "1", "2"
  // then "5" typed during the stop lead to a single run, with "5".
  if (FRun) {
    FPending = std::make_unique<std::string>(std::move(Tolerance));
    FRun->Stop();
    return;
  }
  FTolerance = std::move(Tolerance);
  FNotice->hide();
  TAutoOptions Options;
  Options.Tolerance = FTolerance;
  FRun = std::make_unique<TAutoLetteringRun>(FLines, Options, FHistory);
  // A run's signals may still be queued once it is gone (stopped by a close
  // or replaced): only the current run's count.
  TAutoLetteringRun* Run = FRun.get();
  connect(Run, &TAutoLetteringRun::Progressed, this, [this, Run](double Done) {
    if (FRun.get() == Run) FProgress->setValue(static_cast<int>(Done * 1000.0));
  });
  connect(Run, &TAutoLetteringRun::Finished, this, [this, Run] {
    if (FRun.get() == Run) RunFinished();
  });
  FProgress->setValue(0);
  FProgress->show();
  FArreter->show();
  FArreter->setEnabled(true);
  // FRun has to be set by now: the progress bar, the counts and the buttons all follow from
  // whether a run is there.
  FollowChecks();
  // Started last, once the signals are connected and the bar is reset, so that no report from the
  // run can be missed.
  FRun->Start();
}

// Called only through the Finished connection, which has just checked that FRun is the sender, so
// FRun is not null here.
void TAutoLetteringDialog::RunFinished() {
  // Deleted once this handler is over: its signal is still being delivered.
  TAutoLetteringRun& Run = *FRun;
  // Releasing also empties FRun before StartRun can be called below; otherwise the next tolerance
  // would be put back to wait for a run already over. Run stays usable until control returns to
  // the event loop.
  FRun.release()->deleteLater();
  // A tolerance is waiting, so this run was stopped only to make way: its result is dropped and
  // the table keeps the previous proposal. Moving FPending out leaves it null for the run about to
  // start.
  if (FPending) {
    std::unique_ptr<std::string> Next = std::move(FPending);
    StartRun(std::move(*Next));
    return;
  }
  FArreter->setEnabled(false);
  // A failed run leaves an empty result, so the table is cleared and no group of an earlier
  // tolerance can still be lettered.
  if (Run.Failure()) {
    FResult = {};
    FNotice->setText(QString::fromUtf8(Run.Failure()->c_str()));
    FNotice->show();
  } else {
    // A stopped run still hands over the groups it had found. Its notice goes before the one on
    // GivenUp, which shows only for a run that was not stopped.
    FResult = Run.Result();
    // Full only when the work is done.
    if (!FResult.Stopped) FProgress->setValue(1000);
    if (FResult.Stopped) {
      FNotice->setText(
          QStringLiteral("Lettrage automatique arrêté : seuls les groupes trouvés "
                         "jusque-là sont proposés."));
      FNotice->show();
    } else if (!FResult.GivenUp.empty()) {
      FNotice->setText(QStringLiteral("Lettrage sûr abandonné : %1.")
                           .arg(QString::fromUtf8(FResult.GivenUp.c_str())));
      FNotice->show();
    }
  }
  FillTable();
  ++FProposals;
  // FillTable has already called this, but before FProposals was raised: after the very first
  // search the save button would stay disabled without this second call.
  FollowChecks();
  emit Proposed();
}

// Writes one text line per member, in the group's order, so that the second line of every cell in
// a row speaks of the same member. An empty value still takes its line, which keeps the cells in
// step.
QTableWidgetItem* TAutoLetteringDialog::MembersCell(const TAutoGroup& Group, int Field) const {
  QStringList Parts;
  for (const std::size_t Member : Group.Members) {
    const TAutoLine& Line = FLines.at(Member);
    switch (Field) {
      case ColLines:
        Parts << QString::number(Line.Line);
        break;
      case ColDates:
        Parts << DateText(Line.Date);
        break;
      case ColRefs:
        Parts << QString::fromStdU16String(Line.PieceRef);
        break;
      case ColLabels:
        Parts << QString::fromStdU16String(Line.Label);
        break;
      default:
        Parts << AmountText(Line.Amount);
        break;
    }
  }
  QTableWidgetItem* Cell = TextCell(Parts.join(u'\n'), Field == ColLines || Field == ColAmounts);
  // References and labels may be cut to the column's width, so the tooltip holds them whole.
  if (Field == ColLabels || Field == ColRefs) Cell->setToolTip(Cell->text());
  return Cell;
}

void TAutoLetteringDialog::FillTable() {
  // Set for the whole fill, so that the itemChanged handler ignores the cells written below; the
  // counts are brought up to date once, at the end.
  FFilling = true;
  FTable->setUpdatesEnabled(false);
  // Emptied before the row count changes: if that moves the current cell, ShowRivals finds no
  // check cell and hides its pane.
  FTable->clearContents();
  FTable->setRowCount(static_cast<int>(FResult.Groups.size()));
  const QColor SureColour(0xE8, 0xF5, 0xE9);
  const QColor ReviewColour(0xFF, 0xF8, 0xE1);
  for (std::size_t I = 0; I < FResult.Groups.size(); ++I) {
    const TAutoGroup& Group = FResult.Groups[I];
    const int Row = static_cast<int>(I);
    auto* Check = new QTableWidgetItem;
    Check->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    // Each proposal starts with just the sure groups ticked; ticks the user set on an earlier
    // proposal are not carried over.
    Check->setCheckState(Group.Sure ? Qt::Checked : Qt::Unchecked);
    Check->setData(GroupRole, QVariant::fromValue<qulonglong>(I));
    FTable->setItem(Row, ColCheck, Check);
    FTable->setItem(Row, ColRule, TextCell(RuleText(Group)));
    for (const int Field : {ColLines, ColDates, ColRefs, ColLabels, ColAmounts})
      FTable->setItem(Row, Field, MembersCell(Group, Field));
    // Three cases: too many to count, the number for a group to review, and blank for a sure one.
    QString Competitors;
    if (Group.Uncounted)
      Competitors = QStringLiteral("trop nombreux");
    else if (!Group.Sure)
      Competitors = QString::number(Group.Competitors);
    FTable->setItem(Row, ColCompetitors, TextCell(Competitors, true));
    FTable->setItem(Row, ColGap,
                    TextCell(IsZeroText(Group.Gap) ? QString() : AmountText(Group.Gap), true));
    // item() is null for a cell never set, so this loop needs every column filled above, hidden
    // ones included. A new column must get its cell before this point.
    for (int Column = 0; Column < ColumnCount; ++Column)
      FTable->item(Row, Column)->setBackground(Group.Sure ? SureColour : ReviewColour);
  }
  FTable->resizeColumnsToContents();
  // Long labels and references are elided (whole in their tooltip), so that
  // the amounts, competitors and gaps stay in view.
  if (FTable->columnWidth(ColRefs) > 180) FTable->setColumnWidth(ColRefs, 180);
  int Others = 0;
  for (int Column = 0; Column < ColumnCount; ++Column)
    if (Column != ColLabels && !FTable->isColumnHidden(Column))
      Others += FTable->columnWidth(Column);
  // The labels get what the other visible columns leave, but at least 120 pixels: a viewport of
  // 1000 with 700 taken leaves 300, and with 950 taken the 50 left is raised to 120.
  const int Room = std::max(120, FTable->viewport()->width() - Others);
  if (FTable->columnWidth(ColLabels) > Room) FTable->setColumnWidth(ColLabels, Room);
  // Sizing to the contents fixed the last column's width too: it fills the
  // table again, whatever the proposal before left.
  FTable->horizontalHeader()->setStretchLastSection(false);
  FTable->horizontalHeader()->setStretchLastSection(true);
  // Row heights come last, once the texts and the column widths are settled.
  FTable->resizeRowsToContents();
  FTable->setUpdatesEnabled(true);
  FFilling = false;
  FillLeft();
  FollowChecks();
}

// Works out the rivals afresh each time the current row changes, and shows them only for a group
// to review.
void TAutoLetteringDialog::ShowRivals(int Row) {
  const QTableWidgetItem* Check = Row >= 0 ? FTable->item(Row, ColCheck) : nullptr;
  const auto Index =
      Check != nullptr ? static_cast<std::size_t>(Check->data(GroupRole).toULongLong()) : 0;
  // The null test has to come first: without a check cell, Index is a mere 0 and would point at
  // the first group.
  if (Check == nullptr || Index >= FResult.Groups.size() || FResult.Groups[Index].Sure) {
    FRivalsPane->hide();
    return;
  }
  // The lines of the sure groups compete with nothing.
  std::vector<bool> Taken(FLines.size(), false);
  // Taken runs parallel to FLines, true for each line that a sure group holds. The group looked at
  // is not sure, so it marks none of its own lines by itself.
  for (const TAutoGroup& Group : FResult.Groups)
    if (Group.Sure)
      for (const std::size_t Member : Group.Members) Taken[Member] = true;
  // Left at the defaults: the tolerance typed in the dialog plays no part in this search.
  TAutoOptions Options;
  const TCompetitors Found = CompetingGroups(FLines, FResult.Groups[Index].Members, Taken, Options);
  FRivals->setRowCount(static_cast<int>(Found.Groups.size()));
  for (std::size_t I = 0; I < Found.Groups.size(); ++I) {
    // Only Members is filled in, which is all MembersCell reads of a group. The columns of FRivals
    // are numbered 0 to 4 on their own; the TColumn values passed here just choose the field.
    TAutoGroup Rival;
    Rival.Members = Found.Groups[I];
    const int R = static_cast<int>(I);
    FRivals->setItem(R, 0, MembersCell(Rival, ColLines));
    FRivals->setItem(R, 1, MembersCell(Rival, ColDates));
    FRivals->setItem(R, 2, MembersCell(Rival, ColRefs));
    FRivals->setItem(R, 3, MembersCell(Rival, ColLabels));
    FRivals->setItem(R, 4, MembersCell(Rival, ColAmounts));
  }
  FRivals->resizeRowsToContents();
  QString Title = Found.Groups.empty()
                      ? QStringLiteral("Aucun groupe exact ne concurrence ce groupe.")
                      : QStringLiteral(
                            "Groupes concurrents de ce groupe (ils partagent une de "
                            "ses lignes) :");
  // An incomplete search says so, so that the list is not taken for all the rivals there are.
  if (!Found.Complete) Title += QStringLiteral(" (les premiers seulement)");
  FRivalsTitle->setText(Title);
  FRivalsPane->show();
}

void TAutoLetteringDialog::FillLeft() {
  // Unmatched holds indices into FLines. Each row kept from an earlier proposal has all five of
  // its cells replaced below, so no old text remains.
  FLeft->setRowCount(static_cast<int>(FResult.Unmatched.size()));
  for (std::size_t I = 0; I < FResult.Unmatched.size(); ++I) {
    const TAutoLine& Line = FLines.at(FResult.Unmatched[I]);
    const int Row = static_cast<int>(I);
    FLeft->setItem(Row, 0, TextCell(QString::number(Line.Line), true));
    FLeft->setItem(Row, 1, TextCell(DateText(Line.Date)));
    FLeft->setItem(Row, 2, TextCell(QString::fromStdU16String(Line.PieceRef)));
    auto* Label = TextCell(QString::fromStdU16String(Line.Label));
    Label->setToolTip(Label->text());
    FLeft->setItem(Row, 3, Label);
    FLeft->setItem(Row, 4, TextCell(AmountText(Line.Amount), true));
  }
  FLeftPane->setVisible(!FResult.Unmatched.empty());
}

// Goes by the ticks in the table, not by Group.Sure: the user may have ticked a group to review or
// unticked a sure one. The groups are copied, so they stay valid if a later search replaces
// FResult.
std::vector<TAutoGroup> TAutoLetteringDialog::CheckedGroups() const {
  std::vector<TAutoGroup> Checked;
  for (int Row = 0; Row < FTable->rowCount(); ++Row) {
    const QTableWidgetItem* Check = FTable->item(Row, ColCheck);
    if (Check == nullptr || Check->checkState() != Qt::Checked) continue;
    const auto Index = static_cast<std::size_t>(Check->data(GroupRole).toULongLong());
    // Guards against a tick read while the table and FResult do not match, as between a new result
    // and the refill.
    if (Index < FResult.Groups.size()) Checked.push_back(FResult.Groups[Index]);
  }
  return Checked;
}

void TAutoLetteringDialog::FollowChecks() {
  std::size_t Sure = 0;
  std::size_t Review = 0;
  std::size_t Near = 0;
  for (const TAutoGroup& Group : FResult.Groups) {
    if (Group.Sure)
      ++Sure;
    else
      ++Review;
    // Counted on top of the two above, not beside them: 3 sure and 2 to review, one of these with
    // a gap, read "3 groupes sûrs · 2 à vérifier (dont 1 avec écart)".
    if (!IsZeroText(Group.Gap)) ++Near;
  }
  const std::size_t Checked = CheckedGroups().size();
  // The table still shows the previous proposal during a search, so its counts give way to the
  // search's message and the buttons below are disabled.
  if (IsRunning()) {
    FCounts->setText(
        QStringLiteral("Recherche des groupes parmi %1…")
            .arg(Plural(FLines.size(), QStringLiteral("ligne"), QStringLiteral("lignes"))));
  } else {
    QString Counts = Plural(Sure, QStringLiteral("groupe sûr"), QStringLiteral("groupes sûrs")) +
                     QStringLiteral(" · ") + QString::number(Review) +
                     QStringLiteral(" à vérifier");
    if (Near > 0) Counts += QStringLiteral(" (dont %1 avec écart)").arg(Near);
    Counts += QStringLiteral(" · ") +
              Plural(FResult.Unmatched.size(), QStringLiteral("ligne sans groupe"),
                     QStringLiteral("lignes sans groupe")) +
              QStringLiteral(" — ") +
              Plural(Checked, QStringLiteral("groupe coché"), QStringLiteral("groupes cochés"));
    FCounts->setText(Counts);
  }
  FProgress->setVisible(IsRunning());
  FArreter->setVisible(IsRunning());
  FLettrer->setEnabled(!IsRunning() && Checked > 0);
  FEnregistrer->setEnabled(!IsRunning() && FProposals > 0 && !FResult.Groups.empty());
}

}  // namespace tallivo
