#include "UMain.h"

#include <QCloseEvent>
#include <QGraphicsDropShadowEffect>
#include <QIcon>
#include <QKeyEvent>
#include <QScreen>
#include <initializer_list>

#include "ActivityIndicator.h"
#include "ErrorDisplay.h"
#include "LinkLabel.h"
#include "MessageDialogs.h"
#include "PanelAnimation.h"
#include "StyleBook.h"
#include "StyledButton.h"
#include "SvgImage.h"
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

  CreateAnimations();
  ConnectHandlers();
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
  connect(ui->Btn_EffacerTout, &QPushButton::clicked, this,
          Guarded(&TFormMain::Btn_EffacerToutClick));
  connect(ui->Btn_Rechercher, &QPushButton::clicked, this,
          Guarded(&TFormMain::Btn_RechercherClick));
  connect(ui->Btn_Annuler, &QPushButton::clicked, this, Guarded(&TFormMain::Btn_AnnulerClick));
  connect(ui->Btn_Aide, &QPushButton::clicked, this, Guarded(&TFormMain::Btn_AideClick));
  connect(ui->Btn_Exemple, &QPushButton::clicked, this, Guarded(&TFormMain::Btn_ExempleClick));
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
  bool CanClose = false;
  RunHandler(this, [&] { CanClose = FormCloseQuery(); });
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
  // TODO: not wired yet; comes with the amount list editing.
}

bool TFormMain::Ed_AjoutMontantKeyDown(const QKeyEvent& /*Event*/) {
  // TODO: not wired yet; Enter will run Btn_AjouterClick().
  return false;
}

void TFormMain::Btn_EffacerClick() {
  // TODO: not wired yet; comes with the amount list editing.
}

void TFormMain::Btn_EffacerToutClick() {
  // TODO: not wired yet; comes with the amount list editing.
}

// ---------------------------------------------------------------------------
// Search run

void TFormMain::Btn_RechercherClick() {
  // TODO: not wired yet; comes with the search run.
}

void TFormMain::Avancement(TLettrage& /*Sender*/, int32_t /*Position*/) {
  // TODO: not wired yet; comes with the search run.
}

void TFormMain::Arreter() {
  // TODO: not wired yet; comes with the search run.
}

void TFormMain::Btn_AnnulerClick() {
  // TODO: not wired yet; comes with the search run.
}

void TFormMain::StartSearchRun() {
  // TODO: not wired yet; the run (TheLettrage->Start()) starts here once the
  // progress panel is in view, and returns when it is over.
}

// ---------------------------------------------------------------------------
// Help and welcome panels

void TFormMain::Btn_AideClick() {
  AfficherPanneau(*FA_Aide);
}

void TFormMain::Btn_ExempleClick() {
  // TODO: not wired yet; comes with the built-in example.
}

void TFormMain::LabelLinkClick(QLabel& /*Sender*/) {
  // TODO: not wired yet; opens the label's address.
}

void TFormMain::LabelLinkMouseMove(QLabel& /*Sender*/) {
  // TODO: not wired yet; shows the hand pointer.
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
  ui->Btn_Exemple->setEnabled(!Sender.Inverse());
}

void TFormMain::FA_ExecuterFinish() {
  FA_Executer->SetInverse(!FA_Executer->Inverse());
  const bool Arrived = !FA_Executer->Inverse();
  ui->Btn_Annuler->setEnabled(Arrived);
  ui->AniIndicator->setEnabled(Arrived);
  if (Arrived) StartSearchRun();
}

}  // namespace tallivo
