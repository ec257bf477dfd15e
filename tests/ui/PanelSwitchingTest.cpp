// SPDX-License-Identifier: GPL-3.0-or-later
// Panel switching: which panel slides when, the Inverse flags, and the
// buttons and indicator that follow the panels' arrivals and departures.

#include <QPushButton>
#include <QTest>

#include "ActivityIndicator.h"
#include "DialogAnswers.h"
#include "FormDriver.h"
#include "PanelAnimation.h"
#include "UMain.h"

using namespace tallivo;

class TPanelSwitchingTest : public QObject, protected TFormFixture {
  Q_OBJECT

  // One line per finished slide, written after the window's finish handler
  // has run: which panel, where it is now, and the state of the controls
  // that follow the panels.
  QStringList Log;

  TPanelAnimation* Animation(const char* Name) { return Find<TPanelAnimation>(Name); }
  QWidget* Panel(const char* Name) { return Find(Name); }

  void WaitForRest() {
    QTRY_VERIFY_WITH_TIMEOUT(
        [this] {
          for (const TPanelAnimation* A : Form->findChildren<TPanelAnimation*>())
            if (A->IsRunning()) return false;
          return true;
        }(),
        60000);
  }

  // The controls that follow the panels.
  QString ControlsState() {
    return QStringLiteral("Exemple %1, Annuler %2, indicator %3")
        .arg(Find("Btn_Exemple")->isEnabled() ? "on" : "off",
             Find("Btn_Annuler")->isEnabled() ? "on" : "off",
             Find<TActivityIndicator>("AniIndicator")->IsMoving() ? "moving" : "still");
  }
  // ControlsState() and PanelXs() at the last notification of a run.
  QString DuringRun;
  QList<int> XsDuringRun;

  // The window as it rests: the x of each panel in the order welcome, help,
  // progress, results.
  QList<int> PanelXs() {
    return {Panel("Gb_Accueil")->x(), Panel("Gb_Aide")->x(), Panel("Gb_Executer")->x(),
            Panel("Gb_Resultat")->x()};
  }

 private slots:
  void initTestCase() { TPanelAnimation::SetTimeScale(0.1); }

  void init() {
    QVERIFY(OpenForm());
    Log.clear();
    for (TPanelAnimation* A : Form->findChildren<TPanelAnimation*>()) {
      connect(A, &TPanelAnimation::Finished, this, [this, A] {
        Log << QStringLiteral("%1 %2 | %3")
                   .arg(A->objectName(), A->Inverse() ? "out" : "in", ControlsState());
      });
    }
    DuringRun.clear();
    XsDuringRun.clear();
    // The progress panel's arrival starts a run, here of an empty list, which
    // ends at its one notification; what the run saw is kept from there.
    TLettrage::TProgressEvent Avancement = Form->Lettrage().OnChange();
    Form->Lettrage().SetOnChange([this, Avancement](TLettrage& Sender, int32_t Position) {
      DuringRun = ControlsState();
      XsDuringRun = PanelXs();
      Avancement(Sender, Position);
    });
  }

  void cleanup() {
    CloseForm();
    TPanelAnimation::SetTimeScale(0.1);
  }

  // From the start, "Aide": the welcome panel leaves first, then the help
  // panel comes; "Charger l'exemple" is usable once the help panel is in.
  void aideFromStart() {
    QTest::mouseClick(Find<QPushButton>("Btn_Aide"), Qt::LeftButton);
    // Both run at once: the help panel waits out its delay meanwhile.
    QVERIFY(Animation("FA_Accueil")->IsRunning());
    QVERIFY(Animation("FA_Aide")->IsRunning());
    // The panel leaving goes at once; the one coming waits for it to be gone.
    QCOMPARE(Animation("FA_Accueil")->Delay(), 0.0);
    QCOMPARE(Animation("FA_Aide")->Delay(), 1.5);
    QCOMPARE(Panel("Gb_Aide")->x(), 780);
    WaitForRest();
    QCOMPARE(Log, QStringList({
                      "FA_Accueil out | Exemple off, Annuler off, indicator still",
                      "FA_Aide in | Exemple on, Annuler off, indicator still",
                  }));
    QCOMPARE(PanelXs(), QList<int>({780, 290, 780, 780}));
    QVERIFY(Animation("FA_Accueil")->Inverse());
    QVERIFY(!Animation("FA_Aide")->Inverse());
  }

  // "Aide" with the help panel in view does nothing.
  void aideWithHelpInView() {
    QTest::mouseClick(Find<QPushButton>("Btn_Aide"), Qt::LeftButton);
    WaitForRest();
    Log.clear();

    QTest::mouseClick(Find<QPushButton>("Btn_Aide"), Qt::LeftButton);
    for (const TPanelAnimation* A : Form->findChildren<TPanelAnimation*>())
      QVERIFY2(!A->IsRunning(), qPrintable(A->objectName()));
    QVERIFY(Log.isEmpty());
    QCOMPARE(PanelXs(), QList<int>({780, 290, 780, 780}));
    QVERIFY(Find("Btn_Exemple")->isEnabled());
  }

  // Back to the welcome panel: the help panel's departure disables
  // "Charger l'exemple", the welcome panel's arrival enables it again (any
  // of the help, results and welcome panels sets it).
  void exempleFollowsTheLastSlide() {
    Form->Btn_AideClick();
    WaitForRest();
    Log.clear();

    Form->AfficherPanneau(*Animation("FA_Accueil"));
    WaitForRest();
    QCOMPARE(Log, QStringList({
                      "FA_Aide out | Exemple off, Annuler off, indicator still",
                      "FA_Accueil in | Exemple on, Annuler off, indicator still",
                  }));
    QCOMPARE(PanelXs(), QList<int>({290, 780, 780, 780}));
  }

  // The progress panel's arrival enables "Arrêter" and sets the indicator
  // moving before the run starts; the run's end stops the indicator and
  // brings the results panel, and the progress panel's departure disables
  // "Arrêter"; its slides never touch "Charger l'exemple".
  void progressPanelArrivalAndDeparture() {
    Form->AfficherPanneau(*Animation("FA_Executer"));
    WaitForRest();
    QCOMPARE(DuringRun, QStringLiteral("Exemple off, Annuler on, indicator moving"));
    QCOMPARE(Log, QStringList({
                      "FA_Accueil out | Exemple off, Annuler off, indicator still",
                      "FA_Executer in | Exemple off, Annuler on, indicator still",
                      "FA_Executer out | Exemple off, Annuler off, indicator still",
                      "FA_Resultat in | Exemple on, Annuler off, indicator still",
                  }));
    QCOMPARE(PanelXs(), QList<int>({780, 780, 780, 290}));
    QVERIFY(!Find("AniIndicator")->isEnabled());
  }

  // A second request during a slide acts on the flags as they stand: the
  // welcome panel, still flagged in view while it leaves, starts leaving
  // again from 290; the help panel, still flagged out while it comes, is not
  // sent back, so that both it and the progress panel arrive.
  void secondRequestDuringSlide() {
    // Real time, so that the welcome panel is surely caught on its way.
    TPanelAnimation::SetTimeScale(1.0);
    Form->Btn_AideClick();
    QTRY_VERIFY_WITH_TIMEOUT(Panel("Gb_Accueil")->x() > 290, 30000);
    QVERIFY(Animation("FA_Accueil")->IsRunning());
    QVERIFY(!Animation("FA_Accueil")->Inverse());

    Form->AfficherPanneau(*Animation("FA_Executer"));
    QCOMPARE(Panel("Gb_Accueil")->x(), 290);
    QVERIFY(Animation("FA_Aide")->IsRunning());
    QCOMPARE(Animation("FA_Aide")->Delay(), 1.5);
    WaitForRest();

    // As the progress panel arrives, the help panel is in view beside it;
    // "Charger l'exemple" waits for the run to end.
    QCOMPARE(XsDuringRun, QList<int>({780, 290, 290, 780}));
    QCOMPARE(DuringRun, QStringLiteral("Exemple off, Annuler on, indicator moving"));
    QCOMPARE(Log.mid(0, 3), QStringList({
                                "FA_Accueil out | Exemple off, Annuler off, indicator still",
                                "FA_Aide in | Exemple on, Annuler off, indicator still",
                                "FA_Executer in | Exemple on, Annuler on, indicator still",
                            }));
    // The run's end sends both away for the results.
    QCOMPARE(PanelXs(), QList<int>({780, 780, 780, 290}));
  }

  // Asking for the panel that is leaving does nothing: its flag still says
  // it is in view.
  void requestForLeavingPanel() {
    Form->Btn_AideClick();
    QVERIFY(Animation("FA_Accueil")->IsRunning());
    Form->AfficherPanneau(*Animation("FA_Accueil"));
    QCOMPARE(Animation("FA_Accueil")->Delay(), 0.0);
    WaitForRest();
    QCOMPARE(Log, QStringList({
                      "FA_Accueil out | Exemple off, Annuler off, indicator still",
                      "FA_Aide in | Exemple on, Annuler off, indicator still",
                  }));
    QCOMPARE(PanelXs(), QList<int>({780, 290, 780, 780}));
  }

  void cleanupTestCase() { TPanelAnimation::SetTimeScale(1.0); }
};

QTEST_MAIN(TPanelSwitchingTest)
#include "PanelSwitchingTest.moc"
