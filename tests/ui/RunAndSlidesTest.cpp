// SPDX-License-Identifier: GPL-3.0-or-later
// Commands that come while panels slide, "Arrêter" clicked more than once,
// and quitting while a run is about to start: whatever the timing, the window
// ends with one panel in view, the one the last command asked for, and the
// results of the runs that really happened.

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <memory>

#include "DialogAnswers.h"
#include "FormDriver.h"

using namespace tallivo;

Q_DECLARE_METATYPE(tallivo::TDialogResult)

namespace {

// When a step's click is made: the moment is looked for, and the click made
// anyway if the slide was missed, since the outcome must not depend on it.
enum class TMoment { AtRest, ProgressLeaving, ResultsArriving, HelpArriving, HelpLeaving };

struct TStep {
  TMoment When;
  const char* Button;
};

}  // namespace

Q_DECLARE_METATYPE(QList<TStep>)

class TRunAndSlidesTest : public QObject, protected TFormFixture {
  Q_OBJECT

  TPanelAnimation* Animation(const char* Name) { return Find<TPanelAnimation>(Name); }

  bool Sliding(const char* AnimationName, bool Arriving) {
    const TPanelAnimation* A = Animation(AnimationName);
    return A->IsRunning() && A->Inverse() == Arriving;
  }

  bool Reached(TMoment When) {
    switch (When) {
      case TMoment::AtRest:
        return PanelsAtRest(*Form);
      case TMoment::ProgressLeaving:
        return Sliding("FA_Executer", false);
      case TMoment::ResultsArriving:
        return Sliding("FA_Resultat", true) && Find("Gb_Resultat")->x() < 780;
      case TMoment::HelpArriving:
        return Sliding("FA_Aide", true) && Find("Gb_Aide")->x() < 780;
      case TMoment::HelpLeaving:
        return Sliding("FA_Aide", false);
    }
    return false;
  }

  // The panels in view once every slide is over, each checked at its place.
  QStringList PanelsInView() {
    QStringList InView;
    const std::pair<const char*, const char*> Panels[] = {{"FA_Accueil", "Gb_Accueil"},
                                                          {"FA_Aide", "Gb_Aide"},
                                                          {"FA_Executer", "Gb_Executer"},
                                                          {"FA_Resultat", "Gb_Resultat"}};
    for (const auto& [AnimationName, PanelName] : Panels) {
      const bool In = !Animation(AnimationName)->Inverse();
      if (In) InView << AnimationName;
      if (Find(PanelName)->x() != (In ? 290 : 780))
        InView << QStringLiteral("%1 at x = %2").arg(PanelName).arg(Find(PanelName)->x());
    }
    return InView;
  }

  // Counts the runs that reach their final notification.
  void WatchRuns() {
    RunsDone = 0;
    WatchNotifications(*Form, {}, [this](int32_t) {
      if (!Form->Lettrage().IsRunning()) ++RunsDone;
    });
  }
  int RunsDone = 0;

 private slots:
  // Slides long enough for a click to land inside one, short enough to keep
  // the test quick.
  void initTestCase() { TPanelAnimation::SetTimeScale(0.25); }
  void cleanupTestCase() { TPanelAnimation::SetTimeScale(1.0); }

  void init() { QVERIFY(OpenForm()); }
  void cleanup() { CloseForm(); }

  void commandsDuringSlides_data() {
    QTest::addColumn<QList<TStep>>("Steps");
    QTest::addColumn<QList<TDialogResult>>("Answers");
    QTest::addColumn<QString>("InView");
    QTest::addColumn<int>("Runs");
    QTest::addColumn<QStringList>("Memo");
    const QStringList Found{"1,00 + 2,00 = 3,00", "3,00 = 3,00"};
    using M = TMoment;
    QTest::newRow("Rechercher again as the progress panel leaves: a second run")
        << QList<TStep>{{M::AtRest, "Btn_Rechercher"}, {M::ProgressLeaving, "Btn_Rechercher"}}
        << QList<TDialogResult>{} << "FA_Resultat" << 2 << Found;
    QTest::newRow("Rechercher again as the results arrive, then once more at rest")
        << QList<TStep>{{M::AtRest, "Btn_Rechercher"},
                        {M::ResultsArriving, "Btn_Rechercher"},
                        {M::AtRest, "Btn_Rechercher"}}
        << QList<TDialogResult>{} << "FA_Resultat" << 3 << Found;
    QTest::newRow("Effacer tout (Non) as help arrives, then Aide works")
        << QList<TStep>{{M::AtRest, "Btn_Aide"},
                        {M::HelpArriving, "Btn_EffacerTout"},
                        {M::AtRest, "Btn_Aide"}}
        << QList<TDialogResult>{TDialogResult::No} << "FA_Aide" << 0 << QStringList{};
    QTest::newRow("Charger l'exemple again as help leaves, Oui both times")
        << QList<TStep>{{M::AtRest, "Btn_Aide"},
                        {M::AtRest, "Btn_Exemple"},
                        {M::HelpLeaving, "Btn_Exemple"}}
        << QList<TDialogResult>{TDialogResult::Yes, TDialogResult::Yes} << "FA_Resultat" << 2
        << ExampleLines(u',');
    QTest::newRow("Rechercher as help arrives: the search wins")
        << QList<TStep>{{M::AtRest, "Btn_Aide"}, {M::HelpArriving, "Btn_Rechercher"}}
        << QList<TDialogResult>{} << "FA_Resultat" << 1 << Found;
    QTest::newRow("Aide then Rechercher as the progress panel leaves: the last one wins")
        << QList<TStep>{{M::AtRest, "Btn_Rechercher"},
                        {M::ProgressLeaving, "Btn_Aide"},
                        {M::ProgressLeaving, "Btn_Rechercher"}}
        << QList<TDialogResult>{} << "FA_Resultat" << 2 << Found;
    QTest::newRow("Rechercher then Aide as the results arrive: help, no second run")
        << QList<TStep>{{M::AtRest, "Btn_Rechercher"},
                        {M::ResultsArriving, "Btn_Rechercher"},
                        {M::ResultsArriving, "Btn_Aide"}}
        << QList<TDialogResult>{} << "FA_Aide" << 1 << Found;
  }

  void commandsDuringSlides() {
    QFETCH(QList<TStep>, Steps);
    QFETCH(QList<TDialogResult>, Answers);
    QFETCH(QString, InView);
    QFETCH(int, Runs);
    QFETCH(QStringList, Memo);
    TDialogAnswers Dialogs;
    for (TDialogResult Answer : Answers) Dialogs.Queue(Answer);
    WatchRuns();
    AddAmounts(*Form, {"1", "2", "3"});
    Find<QLineEdit>("Ed_Cible")->setText("3");

    for (const TStep& Step : Steps) {
      // Missed on a slow machine, the moment passes and the click comes later.
      (void)QTest::qWaitFor([&] { return Reached(Step.When); }, 20000);
      QTest::mouseClick(Find<QPushButton>(Step.Button), Qt::LeftButton);
    }
    QTRY_VERIFY_WITH_TIMEOUT(PanelsAtRest(*Form) && !Form->Lettrage().IsRunning(), 60000);

    QCOMPARE(PanelsInView(), QStringList{InView});
    QCOMPARE(RunsDone, Runs);
    QCOMPARE(MemoLines(*Form), Memo);
    QVERIFY(Dialogs.Answers.empty());
  }

  // One click on "Arrêter" shows the run's lines once, and the clicks after
  // it, while the progress panel is still leaving, change nothing.
  void arreterShowsResultsOnce() {
    QSignalSpy* Changes = nullptr;
    QList<int> ExecuterXs;
    WatchNotifications(*Form, [&](int32_t Position) {
      if (Position != 100000) return;
      Changes = new QSignalSpy(Find<QPlainTextEdit>("memoResultat")->document(),
                               &QTextDocument::contentsChange);
      Post(Form.get(), [this] {
        for (int Click = 0; Click < 10; ++Click)
          QTest::mouseClick(Find<QPushButton>("Btn_Annuler"), Qt::LeftButton);
      });
    });
    AddAmounts(*Form, ExampleItems(u','));
    Find<QLineEdit>("Ed_Cible")->setText("145,88");
    QTest::mouseClick(Find<QPushButton>("Btn_Rechercher"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(Changes != nullptr && Animation("FA_Executer")->IsRunning(), 60000);
    const std::unique_ptr<QSignalSpy> Owner(Changes);
    // Clicked again while the panel leaves: the slide is not started over.
    while (Animation("FA_Executer")->IsRunning()) {
      ExecuterXs << Find("Gb_Executer")->x();
      if (Find<QPushButton>("Btn_Annuler")->isEnabled())
        QTest::mouseClick(Find<QPushButton>("Btn_Annuler"), Qt::LeftButton);
      QTest::qWait(5);
    }
    QVERIFY(WaitForResults(*Form));

    // As many changes as one fill of an empty memo makes.
    QPlainTextEdit Probe;
    QSignalSpy ProbeChanges(Probe.document(), &QTextDocument::contentsChange);
    Probe.setPlainText(Find<QPlainTextEdit>("memoResultat")->toPlainText());
    QCOMPARE(Changes->count(), ProbeChanges.count());
    QVERIFY(std::is_sorted(ExecuterXs.begin(), ExecuterXs.end()));
    QCOMPARE(MemoLines(*Form), QStringList{ExampleLines(u',').front()});
    QCOMPARE(LabelText(*Form, "LbNbTest"), QStringLiteral("100000"));
  }

  void quitAsTheRunStarts_data() {
    QTest::addColumn<TDialogResult>("Answer");
    QTest::addColumn<bool>("Closes");
    QTest::newRow("Oui: no run, the window closes") << TDialogResult::Yes << true;
    QTest::newRow("Non: the run starts once answered") << TDialogResult::No << false;
  }

  // "Quitter" while the progress panel slides in: the question is still
  // open when the panel arrives. The run waits for the answer; after "Oui"
  // it never starts and the window closes at once.
  void quitAsTheRunStarts() {
    QFETCH(TDialogResult, Answer);
    QFETCH(bool, Closes);
    QList<int32_t> Positions;
    WatchNotifications(*Form, [&](int32_t Position) { Positions << Position; });
    bool ArrivedWhileAsked = false;
    SetDialogAnswerer([&](const TDialogRequest&) {
      (void)QTest::qWaitFor([this] { return !Animation("FA_Executer")->Inverse(); }, 20000);
      ArrivedWhileAsked = !Animation("FA_Executer")->Inverse();
      QTest::qWait(50);
      return Answer;
    });
    AddAmounts(*Form, ExampleItems(u','));
    Find<QLineEdit>("Ed_Cible")->setText("145,88");
    QTest::mouseClick(Find<QPushButton>("Btn_Rechercher"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([this] { return Animation("FA_Executer")->IsRunning(); }, 20000));
    QTest::mouseClick(Find<QPushButton>("Btn_Quitter"), Qt::LeftButton);
    SetDialogAnswerer({});

    QVERIFY(ArrivedWhileAsked);
    if (Closes) {
      QVERIFY(!Form->isVisible());
      QTest::qWait(100);
      QVERIFY(Positions.isEmpty());
      QVERIFY(!Form->Lettrage().IsRunning());
    } else {
      QVERIFY(WaitForResults(*Form));
      QVERIFY(Form->isVisible());
      QCOMPARE(Positions.back(), 262144);
      QCOMPARE(MemoLines(*Form), ExampleLines(u','));
    }
  }
};

QTEST_MAIN(TRunAndSlidesTest)
#include "RunAndSlidesTest.moc"
