#include "UMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGraphicsDropShadowEffect>
#include <QIcon>
#include <QKeyEvent>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "AccessibleNames.h"
#include "ActivityIndicator.h"
#include "AmountImport.h"
#include "AmountItem.h"
#include "AmountText.h"
#include "ErrorDisplay.h"
#include "LinkLabel.h"
#include "MessageDialogs.h"
#include "PanelAnimation.h"
#include "ResultsExport.h"
#include "ResultsMemoFiller.h"
#include "StyleBook.h"
#include "StyledButton.h"
#include "SvgImage.h"
#include "TypedAmount.h"
#include "WebAddress.h"
#include "ui_UMain.h"

namespace tallivo {

namespace {

constexpr int ClientWidth = 730;
constexpr int ClientHeight = 276;

// The panels' slide: x of a panel in view and of one out of view, beyond the
// right edge of the client area.
constexpr double PanelInView = 290.0;
constexpr double PanelOutOfView = 780.0;
constexpr double SlideSeconds = 1.5;

// Off unless asked for: QT_LOGGING_RULES="tallivo.search.debug=true".
Q_LOGGING_CATEGORY(SearchLog, "tallivo.search", QtInfoMsg)

// The built-in example: its sum is 145 and 88 hundredths.
constexpr std::array<float, 18> ExampleAmounts{
    10.42f, 175.23f, -12.0f, 69.61f, 117.85f, 5.69f,   46.0f, 20.0f,  47.07f,
    72.6f,  32.99f,  32.64f, 15.88f, 63.56f,  115.44f, 25.0f, 17.78f, 2.75f,
};

QString FromU16(const std::u16string& Text) {
  return QString::fromStdU16String(Text);
}

}  // namespace

TFormMain::TFormMain(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TFormMain>()) {
  InitResources();
  ui->setupUi(this);

  // Fixed single border: system menu, minimise and close, no maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(ClientWidth, ClientHeight);
  setAttribute(Qt::WA_StyledBackground);
  setWindowIcon(QIcon(QStringLiteral(":/icons/tallivo.svg")));

  ui->LbInfoLink->setText(QString::fromUtf8(TALLIVO_HOME_URL));
  ui->LabelLink->ShadowEffect()->setObjectName(QStringLiteral("ShadowEffect"));
  ui->LbInfoLink->ShadowEffect()->setObjectName(QStringLiteral("ShadowEffectVorkan"));
  ApplyStyleBook(*this);
  NameControlsForScreenReaders(*this);

  FMemoFiller = new TResultsMemoFiller(*ui->memoResultat);
  CreateAnimations();
  ConnectHandlers();
  // Added commands: context menus, shortcuts, drag and drop.
  new TResultsExport(*ui->memoResultat, *FA_Resultat);
  new TAmountImport(*ui->TheListeMontants, *ui->Ed_AjoutMontant, *this);
  FormCreate();
  PlaceAtScreenCentre();
}

// Frees TheLettrage before the controls.
TFormMain::~TFormMain() = default;

void TFormMain::CreateAnimations() {
  const auto Make = [](QWidget* Panel, const char* Name, bool Inverse) {
    auto* Animation = new TPanelAnimation(Panel);
    Animation->setObjectName(QString::fromLatin1(Name));
    Animation->SetDuration(SlideSeconds);
    Animation->SetStartValue(PanelInView);
    Animation->SetStopValue(PanelOutOfView);
    Animation->SetInverse(Inverse);
    return Animation;
  };
  // The welcome panel starts in view, the three others out of it.
  FA_Executer = Make(ui->Gb_Executer, "FA_Executer", true);
  FA_Aide = Make(ui->Gb_Aide, "FA_Aide", true);
  FA_Resultat = Make(ui->Gb_Resultat, "FA_Resultat", true);
  FA_Accueil = Make(ui->Gb_Accueil, "FA_Accueil", false);
}

void TFormMain::ConnectHandlers() {
  // Every handler runs through RunHandler(): an error it lets out is shown
  // here and goes no further.
  const auto Guarded = [this](void (TFormMain::*Handler)()) {
    return [this, Handler] { RunHandler(this, [this, Handler] { (this->*Handler)(); }); };
  };
  connect(ui->BtnAjouter, &QPushButton::clicked, this, Guarded(&TFormMain::Btn_AjouterClick));
  connect(ui->Btn_Effacer, &QPushButton::clicked, this, Guarded(&TFormMain::Btn_EffacerClick));
  const auto PanelCommand = [this](TPanelCommand Command) {
    return [this, Command] { RunPanelCommand(Command); };
  };
  connect(ui->Btn_EffacerTout, &QPushButton::clicked, this,
          PanelCommand(&TFormMain::Btn_EffacerToutClick));
  connect(ui->Btn_Rechercher, &QPushButton::clicked, this,
          PanelCommand(&TFormMain::Btn_RechercherClick));
  connect(ui->Btn_Annuler, &QPushButton::clicked, this, Guarded(&TFormMain::Btn_AnnulerClick));
  connect(ui->Btn_Aide, &QPushButton::clicked, this, PanelCommand(&TFormMain::Btn_AideClick));
  connect(ui->Btn_Exemple, &QPushButton::clicked, this, PanelCommand(&TFormMain::Btn_ExempleClick));
  connect(ui->Btn_Quitter, &QPushButton::clicked, this, Guarded(&TFormMain::Btn_QuitterClick));
  ui->Ed_AjoutMontant->installEventFilter(this);

  for (TLinkLabel* Link : {ui->LabelLink, ui->LbInfoLink}) {
    connect(Link, &TLinkLabel::Clicked, this,
            [this, Link] { RunHandler(this, [this, Link] { LabelLinkClick(*Link); }); });
    connect(Link, &TLinkLabel::MouseMoved, this,
            [this, Link] { RunHandler(this, [this, Link] { LabelLinkMouseMove(*Link); }); });
  }

  for (TPanelAnimation* Animation : {FA_Aide, FA_Resultat, FA_Accueil}) {
    connect(Animation, &TPanelAnimation::Finished, this,
            [this, Animation] { RunHandler(this, [this, Animation] { Inverser(*Animation); }); });
  }
  connect(FA_Executer, &TPanelAnimation::Finished, this, Guarded(&TFormMain::FA_ExecuterFinish));
}

void TFormMain::PlaceAtScreenCentre() {
  const QScreen* Screen = screen();
  if (Screen == nullptr) return;
  QRect Frame(QPoint(), size());
  Frame.moveCenter(Screen->availableGeometry().center());
  move(Frame.topLeft());
}

bool TFormMain::event(QEvent* Event) {
  const bool Result = QWidget::event(Event);
  if (Event->type() == QEvent::WindowActivate) RunHandler(this, [this] { FormActivate(); });
  return Result;
}

bool TFormMain::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == ui->Ed_AjoutMontant && Event->type() == QEvent::KeyPress) {
    bool Handled = false;
    RunHandler(this,
               [&] { Handled = Ed_AjoutMontantKeyDown(static_cast<const QKeyEvent&>(*Event)); });
    return Handled;
  }
  return QWidget::eventFilter(Watched, Event);
}

void TFormMain::closeEvent(QCloseEvent* Event) {
  if (FCloseAfterRun) {
    // Asked and answered during the run: the window closes once it has
    // returned, and not before.
    Event->setAccepted(!FSearchRunning);
    return;
  }
  if (FCloseQuestionOpen) {
    // Asked already: the open question answers for this request too.
    Event->ignore();
    return;
  }
  bool CanClose = false;
  FCloseQuestionOpen = true;
  RunHandler(this, [&] { CanClose = FormCloseQuery(); });
  FCloseQuestionOpen = false;
  if (std::exchange(FRunWaitsForAnswer, false) && !CanClose) {
    // The progress panel arrived while the question was open; its run
    // starts now, from the event loop rather than inside this close request.
    QTimer::singleShot(0, this, [this] { RunHandler(this, [this] { StartSearchRun(); }); });
  }
  if (CanClose) {
    FPendingPanelCommand = nullptr;
    FMemoFiller->Cancel();
  }
  if (CanClose && FSearchRunning) {
    // The run is below this event on the stack and still uses the window:
    // stop it, and close once it has returned (StartSearchRun).
    FCloseAfterRun = true;
    TheLettrage->Abort();
    CanClose = false;
  }
  Event->setAccepted(CanClose);
}

// ---------------------------------------------------------------------------
// Window events

void TFormMain::FormCreate() {
  TheLettrage = std::make_unique<TLettrage>();
  TheLettrage->SetOnChange(
      [this](TLettrage& Sender, int32_t Position) { Avancement(Sender, Position); });
}

void TFormMain::FormActivate() {
  ui->Ed_AjoutMontant->setFocus(Qt::ActiveWindowFocusReason);
}

bool TFormMain::FormCloseQuery() {
  // Only "Oui" closes: Esc or the dialog's close box keep the window open, as
  // "Non" does, since nothing saves the list.
  return ShowMessageDialog(this, QStringLiteral("Voulez-vous vraiment quitter ?"),
                           TDialogKind::Confirmation,
                           TDialogButton::Yes | TDialogButton::No) == TDialogResult::Yes;
}

void TFormMain::Btn_QuitterClick() {
  close();
}

// ---------------------------------------------------------------------------
// Amount list

void TFormMain::Btn_AjouterClick() {
  QLineEdit& Field = *ui->Ed_AjoutMontant;
  const std::optional<std::u16string> Normalised =
      NormaliseAddedAmount(Field.text().toStdU16String(), FormatSettings);
  if (!Normalised) return;
  Field.setText(FromU16(*Normalised));

  // A text that is no amount throws from here: the field keeps its
  // normalised text for the user to mend, and no item is added.
  const QString Text = Field.text();
  const float Value = StrToAmount(Text.toStdU16String(), FormatSettings);
  AddAmountItem(*ui->TheListeMontants, Text, Value);

  Field.clear();
  Field.setFocus();
}

bool TFormMain::Ed_AjoutMontantKeyDown(const QKeyEvent& Event) {
  if (Event.key() != Qt::Key_Return && Event.key() != Qt::Key_Enter) return false;
  // Handled even when the amount is refused, so that the key goes no further
  // (the field would report it as returnPressed).
  RunHandler(this, [this] { Btn_AjouterClick(); });
  return true;
}

void TFormMain::Btn_EffacerClick() {
  QListWidget& List = *ui->TheListeMontants;
  const QList<QListWidgetItem*> Selected = List.selectedItems();
  if (Selected.isEmpty()) return;
  const int Row = List.row(Selected.front());
  delete List.takeItem(Row);
  // The selection stays in place, so that "Effacer" again deletes the next
  // amount; an emptied list has none.
  if (List.count() == 0) return;
  List.setCurrentRow(std::min(Row, List.count() - 1), QItemSelectionModel::ClearAndSelect);
}

void TFormMain::Btn_EffacerToutClick() {
  if (ShowMessageDialog(this, QStringLiteral("confirmez l'éffacement de la liste"),
                        TDialogKind::Information,
                        TDialogButton::Yes | TDialogButton::No) == TDialogResult::Yes)
    ui->TheListeMontants->clear();
  ui->Ed_Cible->clear();
  FMemoFiller->Cancel();
  ui->memoResultat->clear();
  AfficherPanneau(*FA_Accueil);
}

// ---------------------------------------------------------------------------
// Search run

void TFormMain::Btn_RechercherClick() {
  // The engine reads the text as the user wrote it and matches the sum
  // exactly as written.
  const QString Sum = FromU16(NormaliseSum(ui->Ed_Cible->text().toStdU16String(), FormatSettings));
  ui->Ed_Cible->setText(Sum);
  bool Readable = true;
  try {
    TheLettrage->SetTarget(Sum.toStdU16String());
  } catch (const EConvertError&) {
    Readable = false;
  } catch (const EOverflow&) {
    Readable = false;
  }
  if (!Readable) {
    ShowMessageDialog(this, FromU16(SumWarning(Sum.toStdU16String())), TDialogKind::Warning,
                      TDialogButton::Ok);
    return;
  }

  QListWidget& List = *ui->TheListeMontants;
  if (const auto TooFew = AmountCountWarning(static_cast<size_t>(List.count()))) {
    ShowMessageDialog(this, FromU16(*TooFew), TDialogKind::Warning, TDialogButton::Ok);
    return;
  }

  ui->LbNbTest->setText(QStringLiteral("0"));
  ui->LbNbSolution->setText(QStringLiteral("0"));
  FMemoFiller->Cancel();
  ui->memoResultat->clear();
  TheLettrage->Clear();
  // Every item was read when it was added; Add() says -1 for a text it cannot
  // read, which the list never holds.
  for (int Row = 0; Row < List.count(); ++Row)
    TheLettrage->Add(List.item(Row)->text().toStdU16String());
  ui->LbNbPossible->setText(FromU16(IntToStr(TheLettrage->Conbination())));
  AfficherPanneau(*FA_Executer);
}

void TFormMain::StartSearchRun() {
  // The commands that would refill the engine or send the progress panel
  // away are refused while the run goes on, so a run never starts inside
  // another; this is the last guard.
  if (FSearchRunning) return;
  if (FCloseQuestionOpen) {
    FRunWaitsForAnswer = true;
    return;
  }
  // The memo may still be taking the previous run's lines, which Start()
  // clears.
  FMemoFiller->Cancel();
  FResultsShown = false;
  // Disabling the focused command ("Rechercher", as a rule) moves the focus
  // on; it goes back once the run is over, unless the user moved it meanwhile.
  const QPointer<QWidget> FocusBefore = QApplication::focusWidget();
  FSearchRunning = true;
  FollowRunState();
  const QPointer<QWidget> FocusDuringRun = QApplication::focusWidget();
  FRunClock.start();
  FFinalNotificationNs = -1;
  FNotifications = 0;

  const auto EndOfRun = [this] {
    FSearchRunning = false;
    FollowRunState();
  };
  try {
    TheLettrage->Start();
  } catch (...) {
    EndOfRun();
    throw;
  }
  EndOfRun();
  if (FocusBefore != nullptr && FocusBefore != FocusDuringRun &&
      QApplication::focusWidget() == FocusDuringRun && FocusBefore->isEnabled())
    FocusBefore->setFocus(Qt::OtherFocusReason);

  if (FFinalNotificationNs >= 0)
    qCDebug(SearchLog).nospace() << TheLettrage->Conbination() << " combinations, "
                                 << FNotifications << " notifications: final notification "
                                 << static_cast<double>(FFinalNotificationNs) / 1e6
                                 << " ms after the progress panel's arrival";
  else
    qCDebug(SearchLog).nospace() << "run stopped after " << FNotifications << " notifications, "
                                 << static_cast<double>(FRunClock.nsecsElapsed()) / 1e6
                                 << " ms after the progress panel's arrival";

  if (FCloseAfterRun) {
    close();
    return;
  }
  RunPendingPanelCommand();
}

void TFormMain::Avancement(TLettrage& Sender, int32_t Position) {
  ++FNotifications;
  if (!Sender.IsRunning()) FFinalNotificationNs = FRunClock.nsecsElapsed();
  // Handles what is pending and returns at once: waiting for the next event
  // (the indicator ticks every 30 ms) would hold the run at every
  // notification.
  QCoreApplication::processEvents();
  ui->LbNbTest->setText(FromU16(IntToStr(Position)));
  ui->LbNbSolution->setText(FromU16(IntToStr(Sender.Soluce())));
  if (!Sender.IsRunning()) Arreter();
}

void TFormMain::Arreter() {
  // "Arrêter" calls this, and so does the notification that follows it: a
  // run's results are shown once, and a further click changes nothing.
  if (FResultsShown) return;
  FResultsShown = true;
  FMemoFiller->Fill(TheLettrage->Resultat());
  AfficherPanneau(*FA_Resultat);
  TheLettrage->Stop();
  ui->AniIndicator->setEnabled(false);
  // Disabled again by the progress panel's departure.
  ui->Btn_Annuler->setEnabled(true);
}

void TFormMain::Btn_AnnulerClick() {
  if (FResultsShown) return;
  ui->Btn_Annuler->setEnabled(false);
  TheLettrage->Abort();
  Arreter();
}

void TFormMain::FollowRunState() {
  const bool Idle = !FSearchRunning;
  ui->Btn_Rechercher->setEnabled(Idle);
  ui->Btn_Aide->setEnabled(Idle);
  ui->Btn_EffacerTout->setEnabled(Idle);
  ui->Btn_Exemple->setEnabled(Idle && FExempleByPanels);
}

// ---------------------------------------------------------------------------
// Help and welcome panels

void TFormMain::Btn_AideClick() {
  AfficherPanneau(*FA_Aide);
}

void TFormMain::Btn_ExempleClick() {
  QListWidget& List = *ui->TheListeMontants;
  // Nothing else keeps the user's list: ask before it is replaced.
  if (List.count() > 0 &&
      ShowMessageDialog(this,
                        QStringLiteral("La liste des montants sera remplacée par l'exemple. "
                                       "Continuer ?"),
                        TDialogKind::Confirmation,
                        TDialogButton::Yes | TDialogButton::No) != TDialogResult::Yes)
    return;

  ui->Ed_Cible->setText(QStringLiteral("145") + QChar(FormatSettings.DecimalSeparator) +
                        QStringLiteral("88"));
  List.clear();
  for (const float Amount : ExampleAmounts)
    AddAmountItem(List, FromU16(FloatToStrF(Amount, ffNumber, 8, 2, FormatSettings)), Amount);
  Btn_RechercherClick();
}

void TFormMain::LabelLinkClick(QLabel& Sender) {
  OpenWebAddress(Sender.text());
}

void TFormMain::LabelLinkMouseMove(QLabel& Sender) {
  // Set on the label, the hand shows wherever the mouse is over a link and
  // nowhere else.
  Sender.setCursor(Qt::PointingHandCursor);
}

// ---------------------------------------------------------------------------
// Panel switching. An animation's Inverse flag says where its panel is: true
// out of view, false in view. Only the finish handlers flip it, so during a
// slide it still tells where the panel was before.

void TFormMain::AfficherPanneau(TPanelAnimation& TheAnimation) {
  if (!TheAnimation.Inverse()) return;
  for (TPanelAnimation* Animation : {FA_Accueil, FA_Aide, FA_Executer, FA_Resultat}) {
    if (!Animation->Inverse()) {
      Animation->SetDelay(0.0);
      Animation->Start();
    }
  }
  // Comes in once the panels going out have had the time to leave.
  TheAnimation.SetDelay(SlideSeconds);
  TheAnimation.Start();
}

void TFormMain::Inverser(TPanelAnimation& Sender) {
  Sender.SetInverse(!Sender.Inverse());
  FExempleByPanels = !Sender.Inverse();
  FollowRunState();
  RunPendingPanelCommand();
}

void TFormMain::FA_ExecuterFinish() {
  FA_Executer->SetInverse(!FA_Executer->Inverse());
  const bool Arrived = !FA_Executer->Inverse();
  ui->Btn_Annuler->setEnabled(Arrived);
  ui->AniIndicator->setEnabled(Arrived);
  if (Arrived)
    StartSearchRun();
  else
    RunPendingPanelCommand();
}

bool TFormMain::PanelsSliding() const {
  for (const TPanelAnimation* Animation : {FA_Accueil, FA_Aide, FA_Executer, FA_Resultat})
    if (Animation->IsRunning()) return true;
  return false;
}

void TFormMain::RunPanelCommand(TPanelCommand Command) {
  // A command taken during a slide would act on flags that the slide is
  // about to change: it waits, and a later one replaces it.
  if (PanelsSliding()) {
    FPendingPanelCommand = Command;
    return;
  }
  RunHandler(this, [this, Command] { (this->*Command)(); });
}

void TFormMain::RunPendingPanelCommand() {
  if (FPendingPanelCommand == nullptr || PanelsSliding() || FSearchRunning) return;
  const TPanelCommand Command = std::exchange(FPendingPanelCommand, nullptr);
  RunHandler(this, [this, Command] { (this->*Command)(); });
}

}  // namespace tallivo
