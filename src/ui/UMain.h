// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TFormMain: Tallivo's one window. The controls come from UMain.ui; this class
// holds the engine and the event handlers, each named after its control and
// event.

#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LongSearchInput.h"
#include "LongSearchRun.h"
#include "search/Class_Lettrage.h"
#include "search/LongSearchResult.h"

class QKeyEvent;
class QLabel;

namespace tallivo {

namespace Ui {
class TFormMain;
}

class TFecSession;
class TLetteringCommands;
class TPanelAnimation;
class TResultsCommands;
class TResultsMemoFiller;
class TRunControl;
struct TSearchItems;

class TFormMain : public QWidget {
  Q_OBJECT

 public:
  explicit TFormMain(QWidget* parent = nullptr);
  ~TFormMain() override;

  TLettrage& Lettrage() const { return *TheLettrage; }
  // Lettering of the results, and the searches' link to it.
  TLetteringCommands& Lettering() const { return *FLettering; }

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

  // The long-list search, offered under the results.
  void Btn_RechercheEtendueClick();
  void Btn_SommesProchesClick();
  // Asks the gap allowed, then lists the combinations within it.
  void Btn_SommesToleresClick();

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
  // Brings the results panel into view: the lines of an automatic lettering
  // are there.
  void ShowResultsPanel();

  // The long-list search of Items, lettered as Items says.
  void StartExtendedSearch(const TSearchItems& Items);
  void StartExtendedRun();
  void ExtendedRunFinished();
  void NearestRunFinished();
  // Runs the search of "Afficher les sommes les plus proches" or of the near
  // combinations (Options.Tolerance), appending its lines to the memo.
  void StartNearestRun(TLongSearchInput Input, TLongSearchOptions Options);

  // The commands that bring a panel into view ("Rechercher", "Aide",
  // "Effacer tout", "Charger l'exemple") wait for the slides under way to
  // end; the last one asked for is the one that then runs.
  using TPanelCommand = void (TFormMain::*)();
  void RunPanelCommand(TPanelCommand Command);
  void RunPendingPanelCommand();
  bool PanelsSliding() const;

  // The list is about to become another one (emptied, replaced, or taking a
  // file's amounts into a FEC's list): asks first when the FEC's lettering
  // is not saved, then ends the FEC session and the lettering of the old
  // list, undo history included. False when the user keeps them.
  bool LeaveList();
  // What a file's amounts do to the list, once the user has chosen.
  bool FillListFromFile(bool Replace);
  void ClearResults();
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
  TLetteringCommands* FLettering = nullptr;
  TFecSession* FFec = nullptr;
  TPanelCommand FPendingPanelCommand = nullptr;

  // The running flag, the quit question during a run, the focus and the
  // diagnostics, for every kind of run.
  TRunControl* FRunControl = nullptr;
  // The current or last run's results are in the memo (or going in).
  bool FResultsShown = false;

  TResultsCommands* FResultsCommands = nullptr;
  // The progress panel's next arrival starts the long-list search of
  // FExtendedInput rather than the engine.
  bool FExtendedNext = false;
  TLongSearchInput FExtendedInput;
  // The long-list searches under way, each on its own thread; the memo takes
  // FExtendedLines a slice at a time.
  std::unique_ptr<TLongSearchRun> FExtendedRun;
  std::unique_ptr<TLongSearchRun> FNearestRun;
  std::vector<std::u16string> FExtendedLines;
  // The combinations the last long-list search listed, for lettering its
  // lines.
  std::vector<TCombination> FExtendedMatches;
  // The gap last typed in the tolerance dialog, shown at its next opening,
  // and the one the near search under way was given.
  QString FToleranceText = QStringLiteral("1,00");
  std::string FNearTolerance;
  // What the last finished slide of the help, results or welcome panel asks
  // of "Charger l'exemple": true after an arrival, false after a departure.
  bool FExempleByPanels = false;
};

}  // namespace tallivo
