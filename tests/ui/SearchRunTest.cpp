// SPDX-License-Identifier: GPL-3.0-or-later
// A search from end to end: the sum and the list checked, the counters and
// the results, "Arrêter", the commands a run refuses, closing during a run,
// and the limit of 20 amounts.

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <memory>

#include "ActivityIndicator.h"
#include "DialogAnswers.h"
#include "FormDriver.h"

using namespace tallivo;

// Drives the real window through clicks and typed text, then reads the labels, the result memo and
// the dialogs asked for. A test sets up its locale, its dialog answers and its amounts, clicks
// "Rechercher", and waits for the panels to settle before it checks the outcome. To act in the
// middle of a run, a test registers callbacks with WatchNotifications and posts its clicks to the
// form, which handles them while the engine is still searching. The _data slots supply the rows
// that the tests read back with QFETCH, and the two types declared here need a metatype to travel
// in such rows.
Q_DECLARE_METATYPE(tallivo::TDialogResult)
Q_DECLARE_METATYPE(tallivo::TFormatSettings)

class TSearchRunTest : public QObject, protected TFormFixture {
  Q_OBJECT

  QString Text(const char* Label) { return LabelText(*Form, Label); }
  QPushButton* Button(const char* Name) { return Find<QPushButton>(Name); }

  // The example's amounts typed into the list, its sum typed, "Rechercher".
  void SearchExample() {
    AddAmounts(*Form, ExampleItems(u','));
    // The sum is written with a comma, so callers need a format whose decimal separator is a
    // comma: with a decimal point the same text is refused, as sumReadOrRefused shows.
    Find<QLineEdit>("Ed_Cible")->setText("145,88");
    QTest::mouseClick(Button("Btn_Rechercher"), Qt::LeftButton);
  }

  // "on" or "off" for each button named.
  QStringList EnabledStates(std::initializer_list<const char*> Names) {
    QStringList States;
    // The states keep the order of Names, so the expected lists must name the buttons in the order
    // of the call.
    for (const char* Name : Names)
      States << QStringLiteral("%1 %2").arg(Name, Button(Name)->isEnabled() ? "on" : "off");
    return States;
  }

 private slots:
  // The scale is set on the class, not on one panel, so cleanupTestCase has to put 1.0 back.
  void initTestCase() { TPanelAnimation::SetTimeScale(0.1); }
  void cleanupTestCase() { TPanelAnimation::SetTimeScale(1.0); }

  // Qt Test calls init() and cleanup() around each data row too, so no row sees the amounts,
  // results or panel positions of the one before. A failure here skips the test function.
  void init() { QVERIFY(OpenForm()); }
  void cleanup() { CloseForm(); }

  void builtInExample_data() {
    QTest::addColumn<TFormatSettings>("Locale");
    QTest::addColumn<QChar>("Decimal");
    QTest::newRow("decimal comma, blank for thousands") << DecimalComma << QChar(u',');
    QTest::newRow("decimal point, comma for thousands") << DecimalPoint << QChar(u'.');
  }

  // "Charger l'exemple" on an empty list: the 18 amounts (only -12 in red),
  // the sum, and a search whose counters count up in steps of 1000 to 2^18
  // and whose two lines come in order.
  void builtInExample() {
    QFETCH(TFormatSettings, Locale);
    QFETCH(QChar, Decimal);
    // Declared before the first amount is entered, since the format decides how amounts are read
    // and shown. As a local object it is also destroyed when a failing QCOMPARE returns early.
    TFormatSettingsScope Pinned(Locale);
    TDialogAnswers Answers;
    QStringList Counts;
    // Registered before the click that leads to the run, so that the first count is not missed.
    // The label itself is read, not the position passed in, which checks what the user sees at
    // each notification.
    WatchNotifications(*Form, {}, [&](int32_t) { Counts << Text("LbNbTest"); });
    QVERIFY(ShowHelpPanel(*Form));

    QTest::mouseClick(Button("Btn_Exemple"), Qt::LeftButton);

    QCOMPARE(ItemTexts(*Form), ExampleItems(Decimal));
    auto* List = Find<QListWidget>("TheListeMontants");
    // The colours are ARGB with full alpha: 0xFFFF0000 is opaque red, 0xFF0000FF opaque blue. Row
    // 2 is the third amount, the -12.
    for (int Row = 0; Row < List->count(); ++Row)
      QCOMPARE(List->item(Row)->foreground().color().rgba(), Row == 2 ? 0xFFFF0000 : 0xFF0000FF);
    QCOMPARE(Find<QLineEdit>("Ed_Cible")->text(), QStringLiteral("145") + Decimal + "88");
    // Compared before the wait: the number of combinations, 2^18, is already on its label when the
    // click returns.
    QCOMPARE(Text("LbNbPossible"), QStringLiteral("262144"));
    QVERIFY(WaitForResults(*Form));

    QCOMPARE(Text("LbNbTest"), QStringLiteral("262144"));
    QCOMPARE(Text("LbNbSolution"), QStringLiteral("2"));
    QCOMPARE(MemoLines(*Form), ExampleLines(Decimal));
    // 262144 combinations give 262 full thousands, 1000 to 262000, plus one last notification at
    // 262144, hence 263 texts. The loop below stops one short of the end because that last text is
    // no multiple of 1000.
    QCOMPARE(Counts.size(), qsizetype(263));
    for (qsizetype I = 0; I + 1 < Counts.size(); ++I)
      QCOMPARE(Counts[I], QString::number((I + 1) * 1000));
    QCOMPARE(Counts.back(), QStringLiteral("262144"));
    QVERIFY(Answers.Requests.empty());
  }

  // Each row has exactly three amounts, because typedSearch expects 2^3 = 8 combinations for all
  // of them. The first two rows also mix "." and "," in the typed amounts, while the result line
  // shows only the separator of the row's format.
  void typedSearch_data() {
    QTest::addColumn<TFormatSettings>("Locale");
    QTest::addColumn<QStringList>("Amounts");
    QTest::addColumn<QString>("Sum");
    QTest::addColumn<QStringList>("Lines");
    QTest::addColumn<QString>("Solutions");
    QTest::newRow("1,10 + 2,20 found for 3,30")
        << DecimalComma << QStringList{"1.10", "2,20", "5"} << "3,30"
        << QStringList{"1,10 + 2,20 = 3,30"} << "1";
    QTest::newRow("1.10 + 2.20 found for 3.30 with a decimal point")
        << DecimalPoint << QStringList{"1,10", "2.20", "5"} << "3.30"
        << QStringList{"1.10 + 2.20 = 3.30"} << "1";
    // With the first amount as bit 0, the lone 5 is mask 4 and all three amounts are mask 7, so
    // the shorter match comes first.
    QTest::newRow("two matches in the engine's order")
        << DecimalComma << QStringList{"-2", "2", "5"} << "5"
        << QStringList{"5,00 = 5,00", "-2,00 + 2,00 + 5,00 = 5,00"} << "2";
    // 1, 2 and 4 add up to 7 at most, so 8 is out of reach. The notice is expected as a line of
    // the memo, not as a dialog.
    QTest::newRow("no match: Pas de solution")
        << DecimalComma << QStringList{"1", "2", "4"} << "8"
        << QStringList{"Information - Pas de solution"} << "0";
    // The engine matches the sum exactly as typed, not its 32-bit value,
    // which 0,3 shares.
    QTest::newRow("0,30000001 is not 0,1 + 0,2")
        << DecimalComma << QStringList{"0,1", "0,2", "0,4"} << "0,30000001"
        << QStringList{"Information - Pas de solution"} << "0";
  }

  // Typed amounts, typed sum, "Rechercher": the counters and the results.
  void typedSearch() {
    QFETCH(TFormatSettings, Locale);
    QFETCH(QStringList, Amounts);
    QFETCH(QString, Sum);
    QFETCH(QStringList, Lines);
    QFETCH(QString, Solutions);
    TFormatSettingsScope Pinned(Locale);
    TDialogAnswers Answers;
    AddAmounts(*Form, Amounts);
    Find<QLineEdit>("Ed_Cible")->setText(Sum);

    QTest::mouseClick(Button("Btn_Rechercher"), Qt::LeftButton);
    QCOMPARE(Text("LbNbPossible"), QStringLiteral("8"));
    QVERIFY(WaitForResults(*Form));

    QCOMPARE(MemoLines(*Form), Lines);
    QCOMPARE(Text("LbNbTest"), QStringLiteral("8"));
    QCOMPARE(Text("LbNbSolution"), Solutions);
    QVERIFY(Answers.Requests.empty());
  }

  void sumReadOrRefused_data() {
    QTest::addColumn<TFormatSettings>("Locale");
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<QString>("Shown");
    QTest::addColumn<QString>("Warning");
    QTest::newRow("145,88 refused with a decimal point") << DecimalPoint << "145,88"
                                                         << "145,88"
                                                         << "145,88 n'est pas un montant correct";
    QTest::newRow("145.88 accepted with a decimal point") << DecimalPoint << "145.88"
                                                          << "145.88"
                                                          << "";
    QTest::newRow("145.88 shown back as 145,88 and accepted with a decimal comma")
        << DecimalComma << "145.88"
        << "145,88"
        << "";
    // Only "." is rewritten: blanks stay, and the reading takes them.
    QTest::newRow("blanks around kept and accepted") << DecimalComma << " 12.5 "
                                                     << " 12,5 "
                                                     << "";
    QTest::newRow("empty sum refused") << DecimalComma << ""
                                       << ""
                                       << " n'est pas un montant correct";
    // The largest 32-bit float is about 3.4E38, so 1E39 is a well-formed number that still cannot
    // be held.
    QTest::newRow("1E39 beyond the float range refused") << DecimalComma << "1E39"
                                                         << "1E39"
                                                         << "1E39 n'est pas un montant correct";
    // The "." becomes a comma before the sum is read, which leaves two commas, and the warning
    // quotes the rewritten text, not the typed one.
    QTest::newRow("1.234,5 refused as 1,234,5") << DecimalComma << "1.234,5"
                                                << "1,234,5"
                                                << "1,234,5 n'est pas un montant correct";
  }

  // A sum that cannot be read stops the search before anything changes.
  void sumReadOrRefused() {
    QFETCH(TFormatSettings, Locale);
    QFETCH(QString, Typed);
    QFETCH(QString, Shown);
    QFETCH(QString, Warning);
    TFormatSettingsScope Pinned(Locale);
    TDialogAnswers Answers;
    // Three amounts are the least a search takes, so only the sum can cause a refusal here. They
    // also give the 8 combinations checked below.
    AddAmounts(*Form, {"1", "2", "3"});
    // A marker in the memo: a search that starts clears it, a refused one must leave it in place.
    Find<QPlainTextEdit>("memoResultat")->setPlainText("earlier results");
    Find<QLineEdit>("Ed_Cible")->setText(Typed);

    QTest::mouseClick(Button("Btn_Rechercher"), Qt::LeftButton);

    // The field is checked for both outcomes, as the rewriting of "." takes place even when the
    // sum is then refused.
    QCOMPARE(Find<QLineEdit>("Ed_Cible")->text(), Shown);
    if (Warning.isEmpty()) {
      QVERIFY(Answers.Requests.empty());
      QCOMPARE(Text("LbNbPossible"), QStringLiteral("8"));
      QCOMPARE(MemoLines(*Form), QStringList());
      // The click only sets the panel moving; these checks come before the wait, so they show the
      // state at the start of the search.
      QVERIFY(FindIn<TPanelAnimation>(*Form, "FA_Executer")->IsRunning());
      // The run must end before cleanup() closes the form, since closing during a run asks a
      // question.
      QVERIFY(WaitForResults(*Form));
      return;
    }
    QCOMPARE(Answers.Requests.size(), size_t(1));
    QCOMPARE(Answers.Requests[0].Text, Warning);
    QCOMPARE(Answers.Requests[0].Kind, TDialogKind::Warning);
    QCOMPARE(Answers.Requests[0].Buttons, TDialogButtons(TDialogButton::Ok));
    QCOMPARE(Text("LbNbPossible"), QStringLiteral("0"));
    QCOMPARE(MemoLines(*Form), QStringList{"earlier results"});
    QVERIFY(PanelsAtRest(*Form));
  }

  void fewerThanThreeAmounts_data() {
    QTest::addColumn<QStringList>("Amounts");
    QTest::newRow("empty list") << QStringList{};
    QTest::newRow("two amounts") << QStringList{"2", "3"};
  }

  // The sum is read first (and set on the engine); the list is refused.
  void fewerThanThreeAmounts() {
    QFETCH(QStringList, Amounts);
    TDialogAnswers Answers;
    AddAmounts(*Form, Amounts);
    Find<QLineEdit>("Ed_Cible")->setText("5");

    QTest::mouseClick(Button("Btn_Rechercher"), Qt::LeftButton);

    QCOMPARE(Answers.Requests.size(), size_t(1));
    QCOMPARE(Answers.Requests[0].Text, QStringLiteral("Il faut au moins 3 montants"));
    QCOMPARE(Answers.Requests[0].Kind, TDialogKind::Warning);
    QCOMPARE(Answers.Requests[0].Buttons, TDialogButtons(TDialogButton::Ok));
    // 5 is exact in a 32-bit float, so the comparison needs no tolerance.
    QCOMPARE(Form->Lettrage().Target(), 5.0f);
    QCOMPARE(Text("LbNbPossible"), QStringLiteral("0"));
    QVERIFY(PanelsAtRest(*Form));
  }

  void arreterDuringRun_data() {
    QTest::addColumn<int>("StopAt");
    QTest::addColumn<QStringList>("Lines");
    QTest::addColumn<QString>("Solutions");
    // The example's matches are the masks 99557 and 169992.
    QTest::newRow("at 5000: no line yet, and no notice") << 5000 << QStringList{} << "0";
    // Position 100000 lies past the first match, 99557, and before the second, 169992, so one line
    // is there. At 5000 neither has been reached.
    QTest::newRow("at 100000: the first line only")
        << 100000 << QStringList{ExampleLines(u',').front()} << "1";
  }

  // "Arrêter", clicked as the window handles events at a notification: the
  // run ends at that notification with the lines found so far.
  void arreterDuringRun() {
    QFETCH(int, StopAt);
    QFETCH(QStringList, Lines);
    QFETCH(QString, Solutions);
    QList<int32_t> Positions;
    // The first callback posts the click instead of making it, so that the window handles it as it
    // would a user's. StopAt has to be a position that is notified, a multiple of 1000 here, or
    // the click would never be sent.
    WatchNotifications(
        *Form,
        [&](int32_t Position) {
          if (Position == StopAt)
            Post(Form.get(), [this] { QTest::mouseClick(Button("Btn_Annuler"), Qt::LeftButton); });
        },
        [&](int32_t Position) { Positions << Position; });

    SearchExample();
    QVERIFY(WaitForResults(*Form));

    // The last position recorded is the one at which the click was posted: no further block of
    // 1000 was searched.
    QCOMPARE(Positions.back(), StopAt);
    QCOMPARE(Text("LbNbTest"), QString::number(StopAt));
    QCOMPARE(Text("LbNbSolution"), Solutions);
    QCOMPARE(MemoLines(*Form), Lines);
    QVERIFY(!Button("Btn_Annuler")->isEnabled());
    QVERIFY(!Find<TActivityIndicator>("AniIndicator")->IsMoving());
  }

  // During a run, the commands that would refill the engine or send the
  // progress panel away are disabled and their clicks do nothing; the list
  // can still be edited, and the run keeps the amounts it was given. They
  // come back when the run has returned; "Charger l'exemple" once a panel
  // that enables it has arrived.
  void commandsDuringRun() {
    TDialogAnswers Answers;
    // EnabledStates reports in this order, so the expected DuringRun list below follows it.
    const auto AllButtons = {"Btn_Rechercher", "Btn_Aide",    "Btn_EffacerTout", "Btn_Exemple",
                             "BtnAjouter",     "Btn_Effacer", "Btn_Annuler",     "Btn_Quitter"};
    QStringList DuringRun;
    WatchNotifications(*Form, [&](int32_t Position) {
      if (Position != 5000) return;
      // The states are taken inside the notification itself, before the posted clicks and keys are
      // handled.
      DuringRun = EnabledStates(AllButtons);
      Post(Form.get(), [this] {
        for (const char* Name : {"Btn_Rechercher", "Btn_Aide", "Btn_EffacerTout", "Btn_Exemple"})
          QTest::mouseClick(Button(Name), Qt::LeftButton);
        QTest::keyClicks(Find("Ed_AjoutMontant"), "9");
        QTest::keyClick(Find("Ed_AjoutMontant"), Qt::Key_Return);
      });
    });
    QStringList RightAfter;
    // Only the first Finished is kept, since the buttons may change again as other panels arrive;
    // "Charger l'exemple" is still off at this point and on at the end of the test.
    connect(FindIn<TPanelAnimation>(*Form, "FA_Executer"), &TPanelAnimation::Finished, this, [&] {
      if (RightAfter.isEmpty())
        RightAfter =
            EnabledStates({"Btn_Rechercher", "Btn_Aide", "Btn_EffacerTout", "Btn_Exemple"});
    });

    SearchExample();
    QVERIFY(WaitForResults(*Form));

    QCOMPARE(DuringRun, QStringList({"Btn_Rechercher off", "Btn_Aide off", "Btn_EffacerTout off",
                                     "Btn_Exemple off", "BtnAjouter on", "Btn_Effacer on",
                                     "Btn_Annuler on", "Btn_Quitter on"}));
    QVERIFY(Answers.Requests.empty());
    // The 18 amounts of the example plus the 9 typed during the run.
    QCOMPARE(ItemTexts(*Form).size(), qsizetype(19));
    // Still 2^18: had the nineteenth amount joined the search, the label would show 524288.
    QCOMPARE(Text("LbNbPossible"), QStringLiteral("262144"));
    QCOMPARE(MemoLines(*Form), ExampleLines(u','));
    QVERIFY(FindIn<TPanelAnimation>(*Form, "FA_Aide")->Inverse());
    QCOMPARE(RightAfter, QStringList({"Btn_Rechercher on", "Btn_Aide on", "Btn_EffacerTout on",
                                      "Btn_Exemple off"}));
    QVERIFY(Button("Btn_Exemple")->isEnabled());
  }

  // The focus that disabling "Rechercher" moved on comes back to it after
  // the run, so that Enter searches again as it did before.
  void focusBackOnRechercherAfterRun() {
    SearchExample();
    // The focus is still here because the run has not begun when the click returns. Its
    // notifications come during WaitForResults, which is why the watch can be set after
    // SearchExample.
    QCOMPARE(QApplication::focusWidget(), Button("Btn_Rechercher"));
    QString FocusDuringRun;
    WatchNotifications(*Form, [&](int32_t) {
      const QWidget* Focus = QApplication::focusWidget();
      // Qt returns a null focus widget when no widget has the focus, so the name is read only from
      // a valid pointer.
      FocusDuringRun = Focus != nullptr ? Focus->objectName() : QStringLiteral("(none)");
    });
    QVERIFY(WaitForResults(*Form));
    QVERIFY(FocusDuringRun != QLatin1String("Btn_Rechercher"));
    QCOMPARE(QApplication::focusWidget(), Button("Btn_Rechercher"));
  }

  void closeDuringRun_data() {
    QTest::addColumn<TDialogResult>("Answer");
    QTest::addColumn<bool>("RealDialog");
    QTest::addColumn<int>("Requests");
    QTest::addColumn<bool>("Closes");
    QTest::newRow("Oui: the run stops, the window closes after it")
        << TDialogResult::Yes << false << 1 << true;
    QTest::newRow("Non: the run goes on to its end") << TDialogResult::No << false << 1 << false;
    QTest::newRow("Enter (Oui) in the real dialog: none left open")
        << TDialogResult::Yes << true << 1 << true;
    // The second request comes while the stopped run is still on the stack.
    QTest::newRow("two requests: asked once, closed after the run")
        << TDialogResult::Yes << false << 2 << true;
  }

  // Closing during a run asks first; once confirmed, the run stops at that
  // notification, and the window closes only after the run has returned.
  void closeDuringRun() {
    QFETCH(TDialogResult, Answer);
    QFETCH(bool, RealDialog);
    QFETCH(int, Requests);
    QFETCH(bool, Closes);
    std::unique_ptr<TDialogAnswers> Answers;
    // TDialogAnswers is made only for the rows with a prepared answer; without it the real message
    // box opens and is answered by key.
    if (!RealDialog) {
      Answers = std::make_unique<TDialogAnswers>();
      Answers->Queue(Answer);
    }
    // Stays null until the notification at 5000 arms the message box watcher, so the check at the
    // end covers both that it was armed and that its flag is false.
    std::shared_ptr<bool> LeftOpen;
    QList<int32_t> Positions;
    bool HiddenDuringRun = false;
    WatchNotifications(
        *Form,
        [&](int32_t Position) {
          if (Position != 5000) return;
          // Armed before the close request is posted, so the watcher is ready when the box opens.
          if (RealDialog)
            LeftOpen = WhenMessageBoxOpens(
                [](QMessageBox& Box) { QTest::keyClick(KeyTarget(Box), Qt::Key_Return); });
          for (int I = 0; I < Requests; ++I) Post(Form.get(), [this] { Form->close(); });
        },
        [&](int32_t Position) {
          // The flag sticks once set: a window hidden at one notification and shown again at a
          // later one still fails the test.
          Positions << Position;
          HiddenDuringRun = HiddenDuringRun || !Form->isVisible();
        });

    SearchExample();
    // A notification is required as well as panels at rest, so that panels not yet in motion do
    // not pass for the end of a run. The limit is two minutes, but the wait ends as soon as the
    // condition holds.
    QTRY_VERIFY_WITH_TIMEOUT(!Positions.isEmpty() && PanelsAtRest(*Form), 120000);

    QVERIFY(!HiddenDuringRun);
    if (Answers) {
      QCOMPARE(Answers->Requests.size(), size_t(1));
      QCOMPARE(Answers->Requests[0].Text, QStringLiteral("Voulez-vous vraiment quitter ?"));
    } else {
      QVERIFY(LeftOpen && !*LeftOpen);
    }
    // Looks through all top-level windows, so a message box left behind is found whichever way the
    // row answered.
    for (QWidget* Top : QApplication::topLevelWidgets())
      QVERIFY2(!(qobject_cast<QMessageBox*>(Top) && Top->isVisible()), "a dialog is still shown");
    QCOMPARE(Form->isVisible(), !Closes);
    // A confirmed close ends the run at the notification that posted it; after "Non" the search
    // goes through all 2^18 combinations.
    QCOMPARE(Positions.back(), Closes ? 5000 : 262144);
    QCOMPARE(Text("LbNbTest"), QString::number(Positions.back()));
  }

  void twentyAmountsAtMost_data() {
    QTest::addColumn<int>("Count");
    QTest::addColumn<QString>("Sum");
    QTest::addColumn<QString>("Possible");
    QTest::addColumn<QString>("Tested");
    QTest::addColumn<QStringList>("Lines");
    QStringList All;
    // 1 to 20 add up to 210, so only the full set reaches that sum and exactly one line is
    // expected, naming all twenty amounts.
    for (int I = 1; I <= 20; ++I) All << QStringLiteral("%1,00").arg(I);
    QTest::newRow("20 amounts are searched")
        << 20 << "210"
        << "1048576"
        << "1048576" << QStringList{All.join(QStringLiteral(" + ")) + QStringLiteral(" = 210,00")};
    // The engine refuses at once: its notice, and counters at 0.
    QTest::newRow("21 amounts: the notice at once")
        << 21 << "5"
        << "2097152"
        << "0" << QStringList{QStringLiteral("Attention - la recherche est limitée à 20 montants")};
  }

  void twentyAmountsAtMost() {
    QFETCH(int, Count);
    QFETCH(QString, Sum);
    QFETCH(QString, Possible);
    QFETCH(QString, Tested);
    QFETCH(QStringList, Lines);
    QStringList Amounts;
    for (int I = 1; I <= Count; ++I) Amounts << QString::number(I);
    AddAmounts(*Form, Amounts);
    Find<QLineEdit>("Ed_Cible")->setText(Sum);

    QTest::mouseClick(Button("Btn_Rechercher"), Qt::LeftButton);
    // The possible count is shown even for a list the engine refuses: 2^21 = 2097152 for 21
    // amounts, while the tested count stays at 0.
    QCOMPARE(Text("LbNbPossible"), Possible);
    QVERIFY(WaitForResults(*Form));

    QCOMPARE(MemoLines(*Form), Lines);
    QCOMPARE(Text("LbNbTest"), Tested);
    QCOMPARE(Text("LbNbSolution"), QString::number(Count == 20 ? 1 : 0));
    // The refusal has to leave the window as a finished run does: nothing to stop, the indicator
    // still, and "Rechercher" ready again.
    QVERIFY(!Button("Btn_Annuler")->isEnabled());
    QVERIFY(!Find<TActivityIndicator>("AniIndicator")->IsMoving());
    QVERIFY(Button("Btn_Rechercher")->isEnabled());
  }
};

// Supplies main() with the application object the widgets need. The .moc file is included after it
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TSearchRunTest)
#include "SearchRunTest.moc"
