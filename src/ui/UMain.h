#pragma once
// TFormMain: Tallivo's one window. The controls come from UMain.ui; this class
// holds the engine and the event handlers, each named after its control and
// event.

#include <QElapsedTimer>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "Class_Lettrage.h"

class QKeyEvent;
class QLabel;

namespace tallivo {

namespace Ui {
class TFormMain;
}

class TPanelAnimation;
class TResultsMemoFiller;

class TFormMain : public QWidget {
  Q_OBJECT

 public:
  explicit TFormMain(QWidget* parent = nullptr);
  ~TFormMain() override;

  TLettrage& Lettrage() const { return *TheLettrage; }

  // Window events.
  void FormCreate();
  void FormActivate();
  // Whether the window may close: asks the user.
  bool FormCloseQuery();

  // Amount list.
  void Btn_AjouterClick();
  // True when the key was handled and the field must not see it.
  bool Ed_AjoutMontantKeyDown(const QKeyEvent& Event);
  void Btn_EffacerClick();
  void Btn_EffacerToutClick();

  // Search run.
  void Btn_RechercherClick();
  void Avancement(TLettrage& Sender, int32_t Position);
  void Arreter();
  void Btn_AnnulerClick();

  // Help and welcome panels.
  void Btn_AideClick();
  void Btn_ExempleClick();
  void LabelLinkClick(QLabel& Sender);
  void LabelLinkMouseMove(QLabel& Sender);

  void Btn_QuitterClick();

  // Panel switching.
  void AfficherPanneau(TPanelAnimation& TheAnimation);
  void Inverser(TPanelAnimation& Sender);
  void FA_ExecuterFinish();

 protected:
  bool event(QEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

 private:
  void CreateAnimations();
  void ConnectHandlers();
  void PlaceAtScreenCentre();
  void StartSearchRun();

  // The commands that bring a panel into view ("Rechercher", "Aide",
  // "Effacer tout", "Charger l'exemple") wait for the slides under way to
  // end; the last one asked for is the one that then runs.
  using TPanelCommand = void (TFormMain::*)();
  void RunPanelCommand(TPanelCommand Command);
  void RunPendingPanelCommand();
  bool PanelsSliding() const;
  // Enables the commands that a run refuses, or disables them while it goes
  // on; "Charger l'exemple" also follows the panels' slides.
  void FollowRunState();

  std::unique_ptr<Ui::TFormMain> ui;
  std::unique_ptr<TLettrage> TheLettrage;
  TPanelAnimation* FA_Accueil = nullptr;
  TPanelAnimation* FA_Aide = nullptr;
  TPanelAnimation* FA_Executer = nullptr;
  TPanelAnimation* FA_Resultat = nullptr;

  TResultsMemoFiller* FMemoFiller = nullptr;
  TPanelCommand FPendingPanelCommand = nullptr;

  // True while TheLettrage->Start() is on the stack.
  bool FSearchRunning = false;
  // The current or last run's results are in the memo (or going in).
  bool FResultsShown = false;
  // The quit question is open: a run whose panel arrives meanwhile waits for
  // the answer, and does not start at all if the window closes.
  bool FCloseQuestionOpen = false;
  bool FRunWaitsForAnswer = false;
  // What the last finished slide of the help, results or welcome panel asks
  // of "Charger l'exemple": true after an arrival, false after a departure.
  bool FExempleByPanels = false;
  // The user confirmed closing during a run: the window closes, without
  // asking again, once the run has returned.
  bool FCloseAfterRun = false;
  // Diagnostics of the current run (category tallivo.search).
  QElapsedTimer FRunClock;
  qint64 FFinalNotificationNs = -1;
  int FNotifications = 0;
};

}  // namespace tallivo
