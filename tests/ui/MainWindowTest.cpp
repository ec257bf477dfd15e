// SPDX-License-Identifier: GPL-3.0-or-later
// The window at start-up, its keyboard rules, the focus on activation and the
// question asked before it closes.

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "ActivityIndicator.h"
#include "DialogAnswers.h"
#include "FormDriver.h"
#include "PanelAnimation.h"
#include "UMain.h"

using namespace tallivo;

// Lets QFETCH and addColumn carry the answer in a QVariant. It must stand at global scope and
// before the first test that uses the type as a column.
Q_DECLARE_METATYPE(tallivo::TDialogResult)

namespace {
// The two ways a user asks the window to close. closeAnswered_data pairs each with the same three
// answers, so both have to lead to the same question.
enum class TCloseWay { QuitterButton, CloseBox };
// What the user does to the real message box. Escape, CloseBox and Non must all keep the window,
// but they reach the box by different routes, so each has its own row.
enum class TRealAnswer { Escape, CloseBox, Enter, Non };
}  // namespace

// Declared outside the unnamed namespace because the macro specialises a Qt template, which can't
// be done inside it. The enums stay visible here because they belong to the same source file.
Q_DECLARE_METATYPE(TCloseWay)
Q_DECLARE_METATYPE(TRealAnswer)

class TMainWindowTest : public QObject, protected TFormFixture {
  Q_OBJECT

  void RequestClose(TCloseWay Way) {
    // Both branches return once the question has been answered, so callers check the outcome
    // straight after the call, without waiting.
    if (Way == TCloseWay::QuitterButton)
      QTest::mouseClick(Find<QPushButton>("Btn_Quitter"), Qt::LeftButton);
    else
      Form->close();
  }

 private slots:
  // The time scale is a static setting shared by the animations, not a property of one form. It is
  // set once here and put back to 1.0 in cleanupTestCase.
  void initTestCase() { TPanelAnimation::SetTimeScale(0.1); }
  // Runs before each test function and again before each data row, so a row that closed or moved
  // something leaves nothing to the next. If the form fails to open, Qt Test skips that row's test
  // body.
  void init() { QVERIFY(OpenForm()); }
  void cleanup() { CloseForm(); }

  void controlsByName_data() {
    QTest::addColumn<QString>("Name");
    QTest::addColumn<QString>("Class");
    QTest::addColumn<QString>("Parent");
    // Each row holds object name, class and parent's object name. The class is compared with what
    // moc records, so types of the namespace need their "tallivo::" prefix. When a control is
    // added or renamed, its row here has to follow.
    const char* Rows[][3] = {
        {"Gb_ListeMontants", "QGroupBox", "FormMain"},
        {"BtnAjouter", "QPushButton", "Gb_ListeMontants"},
        {"Ed_AjoutMontant", "QLineEdit", "Gb_ListeMontants"},
        {"Btn_Effacer", "QPushButton", "Gb_ListeMontants"},
        {"Ed_Cible", "QLineEdit", "Gb_ListeMontants"},
        {"Btn_EffacerTout", "QPushButton", "Gb_ListeMontants"},
        {"TheListeMontants", "QListWidget", "Gb_ListeMontants"},
        {"Label2", "QLabel", "Gb_ListeMontants"},
        {"Gb_Executer", "QGroupBox", "FormMain"},
        {"Btn_Annuler", "QPushButton", "Gb_Executer"},
        {"Img_Annuler", "tallivo::TSvgImage", "Btn_Annuler"},
        {"AniIndicator", "tallivo::TActivityIndicator", "Gb_Executer"},
        {"LabelTextePossibilite", "QLabel", "Gb_Executer"},
        {"FA_Executer", "tallivo::TPanelAnimation", "Gb_Executer"},
        {"LabelTexteTests", "QLabel", "Gb_Executer"},
        {"LbTexteSolution", "QLabel", "Gb_Executer"},
        {"LbNbPossible", "QLabel", "Gb_Executer"},
        {"LbNbTest", "QLabel", "Gb_Executer"},
        {"LbNbSolution", "QLabel", "Gb_Executer"},
        {"Image1", "tallivo::TSvgImage", "Gb_Executer"},
        {"Btn_Quitter", "tallivo::TStyledButton", "FormMain"},
        {"Btn_Aide", "tallivo::TStyledButton", "FormMain"},
        {"Image_Aide", "tallivo::TSvgImage", "Btn_Aide"},
        {"Btn_Rechercher", "tallivo::TStyledButton", "FormMain"},
        {"Image_Rechercher", "tallivo::TSvgImage", "Btn_Rechercher"},
        {"Gb_Aide", "QGroupBox", "FormMain"},
        {"Btn_Exemple", "tallivo::TStyledButton", "Gb_Aide"},
        {"ImageExemple", "tallivo::TSvgImage", "Btn_Exemple"},
        {"LabelAide1", "QLabel", "Gb_Aide"},
        {"Image_Aide2", "tallivo::TSvgImage", "Gb_Aide"},
        {"LabelAide3", "QLabel", "Gb_Aide"},
        {"LabelAide2", "QLabel", "Gb_Aide"},
        {"LabelLink", "tallivo::TLinkLabel", "Gb_Aide"},
        {"ShadowEffect", "QGraphicsDropShadowEffect", "LabelLink"},
        {"FA_Aide", "tallivo::TPanelAnimation", "Gb_Aide"},
        {"Gb_Resultat", "QGroupBox", "FormMain"},
        {"memoResultat", "QPlainTextEdit", "Gb_Resultat"},
        {"FA_Resultat", "tallivo::TPanelAnimation", "Gb_Resultat"},
        {"Gb_Accueil", "QGroupBox", "FormMain"},
        {"Image2", "tallivo::TSvgImage", "Gb_Accueil"},
        {"LbInfo1", "QLabel", "Gb_Accueil"},
        {"FA_Accueil", "tallivo::TPanelAnimation", "Gb_Accueil"},
        {"LbInfo2", "QLabel", "Gb_Accueil"},
        {"LbInfo3", "QLabel", "Gb_Accueil"},
        {"LbInfoLink", "tallivo::TLinkLabel", "Gb_Accueil"},
        {"ShadowEffectVorkan", "QGraphicsDropShadowEffect", "LbInfoLink"},
    };
    // The object name is also the row's tag, so a failure names the control at once.
    for (const auto& Row : Rows) QTest::newRow(Row[0]) << Row[0] << Row[1] << Row[2];
  }

  // Tests and tools find every control by its name, under its parent.
  void controlsByName() {
    QFETCH(QString, Name);
    QFETCH(QString, Class);
    QFETCH(QString, Parent);
    // The search is recursive, so a second object of the same name anywhere in the form gives 2
    // and fails. The count is checked first because the lines below index the list.
    const QList<QObject*> Found = Form->findChildren<QObject*>(Name);
    QCOMPARE(Found.size(), 1);
    // inherits also accepts a class derived from the expected one. The failure message shows the
    // class actually found.
    QVERIFY2(Found[0]->inherits(qPrintable(Class)), Found[0]->metaObject()->className());
    // parent() is the direct parent: a control moved into an extra container would still be found
    // by name but would fail here.
    QCOMPARE(Found[0]->parent()->objectName(), Parent);
  }

  // The welcome panel in view, the three others out of it, the buttons that
  // need a panel disabled, the engine owned and listened to.
  void startUpState() {
    QCOMPARE(Form->objectName(), QStringLiteral("FormMain"));
    QCOMPARE(Form->windowTitle(), QStringLiteral("Tallivo"));
    QCOMPARE(Form->size(), QSize(730, 276));
    // Equal minimum and maximum sizes are what stops the user from resizing the window.
    QCOMPARE(Form->minimumSize(), Form->maximumSize());
    QVERIFY(!(Form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(Form->windowFlags() & Qt::WindowMinimizeButtonHint);
    const QPoint ScreenCentre = Form->screen()->availableGeometry().center();
    // The distance is horizontal plus vertical: 30 across and 10 down passes, 30 and 11 fails.
    // geometry() leaves out the window frame, so some slack is needed.
    QVERIFY((Form->geometry().center() - ScreenCentre).manhattanLength() <= 40);

    // Inverse tells the two resting places apart: false goes with the panel at x = 290, inside the
    // client area, true with the three parked at x = 780.
    QCOMPARE(Find<TPanelAnimation>("FA_Accueil")->Inverse(), false);
    QCOMPARE(Find("Gb_Accueil")->pos(), QPoint(290, 8));
    for (const char* Panel : {"Executer", "Aide", "Resultat"}) {
      QVERIFY(Find<TPanelAnimation>(QStringLiteral("FA_") + Panel)->Inverse());
      // The client area is 730 wide, so a panel at x = 780 starts 50 pixels past its right edge.
      QCOMPARE(Find(QStringLiteral("Gb_") + Panel)->pos(), QPoint(780, 8));
      // Out of view: beyond the client area.
      QVERIFY(!Form->rect().intersects(Find(QStringLiteral("Gb_") + Panel)->geometry()));
    }
    for (const char* Animation : {"FA_Accueil", "FA_Aide", "FA_Executer", "FA_Resultat"})
      QVERIFY(!Find<TPanelAnimation>(Animation)->IsRunning());

    QVERIFY(!Find("Btn_Exemple")->isEnabled());
    QVERIFY(!Find("Btn_Annuler")->isEnabled());
    QVERIFY(!Find("AniIndicator")->isEnabled());
    QVERIFY(!Find<TActivityIndicator>("AniIndicator")->IsMoving());

    QVERIFY(Form->Lettrage().OnChange() != nullptr);
  }

  // Activation puts the focus in the amount field, wherever it was.
  void activationFocusesAmountField() {
    auto* Amount = Find<QLineEdit>("Ed_AjoutMontant");
    // Focus arrives through the event loop after the window is shown, hence a check that retries.
    QTRY_COMPARE(QApplication::focusWidget(), Amount);

    // A second window takes the activation away from the form. It deletes itself when closed, so
    // the pointer must not be used after close().
    auto* Other = new QWidget;
    Other->setAttribute(Qt::WA_DeleteOnClose);
    Other->show();
    QVERIFY(QTest::qWaitForWindowActive(Other));
    // Set while the form is inactive, this is the field Qt would give the focus back to. Without
    // it the last check could pass merely because the amount field had kept the focus.
    Find("Ed_Cible")->setFocus();
    Other->close();
    QApplication::setActiveWindow(Form.get());
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
    QTRY_COMPARE(QApplication::focusWidget(), Amount);
  }

  // After a real dialog closes, the window is active again and the amount
  // field has the focus, not the button that opened the dialog.
  void focusBackInAmountFieldAfterDialog() {
    auto* Quitter = Find<QPushButton>("Btn_Quitter");
    // The answer must be armed before the click: the click opens the dialog and returns only after
    // it has closed.
    const auto LeftOpen = WhenMessageBoxOpens([](QMessageBox& Box) {
      for (QAbstractButton* Button : Box.buttons())
        if (Button->text() == QLatin1String("Non")) Button->click();
    });
    QTest::mouseClick(Quitter, Qt::LeftButton);
    QVERIFY(!*LeftOpen);
    QVERIFY(Form->isVisible());
    // The window system hands the activation back in its own time, so both this and the focus are
    // retried.
    QTRY_VERIFY(Form->isActiveWindow());
    QTRY_COMPARE(QApplication::focusWidget(), Find<QLineEdit>("Ed_AjoutMontant"));
  }

  // Two ways of closing times three answers. TDialogResult::None stands for a dialog dismissed
  // without choosing a button.
  void closeAnswered_data() {
    QTest::addColumn<TCloseWay>("Way");
    QTest::addColumn<TDialogResult>("Answer");
    QTest::addColumn<bool>("Closes");
    QTest::newRow("Quitter, Oui: closes") << TCloseWay::QuitterButton << TDialogResult::Yes << true;
    QTest::newRow("Quitter, Non: stays") << TCloseWay::QuitterButton << TDialogResult::No << false;
    // Nothing saves the list: Esc or the dialog's close box keep the window.
    QTest::newRow("Quitter, Esc: stays")
        << TCloseWay::QuitterButton << TDialogResult::None << false;
    QTest::newRow("close box, Oui: closes") << TCloseWay::CloseBox << TDialogResult::Yes << true;
    QTest::newRow("close box, Non: stays") << TCloseWay::CloseBox << TDialogResult::No << false;
    QTest::newRow("close box, Esc: stays") << TCloseWay::CloseBox << TDialogResult::None << false;
  }

  void closeAnswered() {
    QFETCH(TCloseWay, Way);
    QFETCH(TDialogResult, Answer);
    QFETCH(bool, Closes);
    TDialogAnswers Answers;
    // Queued before the close request, since the question is put and answered inside RequestClose.
    Answers.Queue(Answer);

    RequestClose(Way);

    // Exactly one: a button that asked and then went through a closing that asked again would give
    // 2. It also guards the indexing below.
    QCOMPARE(Answers.Requests.size(), size_t(1));
    QCOMPARE(Answers.Requests[0].Text, QStringLiteral("Voulez-vous vraiment quitter ?"));
    QCOMPARE(Answers.Requests[0].Kind, TDialogKind::Confirmation);
    QCOMPARE(Answers.Requests[0].Buttons, TDialogButton::Yes | TDialogButton::No);
    // The form object outlives its closing, so a closed window is recognised by no longer being
    // visible.
    QCOMPARE(Form->isVisible(), !Closes);
  }

  void closeWithRealDialog_data() {
    QTest::addColumn<TRealAnswer>("Answer");
    QTest::addColumn<bool>("Closes");
    QTest::newRow("Esc: stays") << TRealAnswer::Escape << false;
    QTest::newRow("dialog's close box: stays") << TRealAnswer::CloseBox << false;
    QTest::newRow("click on Non: stays") << TRealAnswer::Non << false;
    // Oui is the default button.
    QTest::newRow("Enter: Oui, closes") << TRealAnswer::Enter << true;
  }

  // The same through the real dialog, answered with keys and clicks.
  void closeWithRealDialog() {
    QFETCH(TRealAnswer, Answer);
    QFETCH(bool, Closes);
    // The lambda runs while Form->close() is still waiting on the dialog, so it has to be in place
    // first.
    const auto LeftOpen = WhenMessageBoxOpens([Answer](QMessageBox& Box) {
      switch (Answer) {
        case TRealAnswer::Escape:
          QTest::keyClick(KeyTarget(Box), Qt::Key_Escape);
          break;
        case TRealAnswer::CloseBox:
          Box.close();
          break;
        case TRealAnswer::Enter:
          QTest::keyClick(KeyTarget(Box), Qt::Key_Return);
          break;
        case TRealAnswer::Non:
          // The button is found by its French caption, so a change of wording has to be made here
          // too.
          for (QAbstractButton* Button : Box.buttons())
            if (Button->text() == QLatin1String("Non")) QTest::mouseClick(Button, Qt::LeftButton);
          break;
      }
    });
    Form->close();
    // Checked before the visibility: a window that stays open because the dialog took no notice of
    // the key would otherwise pass the "stays" rows.
    QVERIFY2(!*LeftOpen, "the dialog ignored the answer");
    QCOMPARE(Form->isVisible(), !Closes);
  }

  void keysPressFocusedButton_data() {
    // The key is stored as an int and cast back to Qt::Key when used. Qt has separate codes for
    // the main Return key and the keypad's Enter, so each needs a row.
    QTest::addColumn<int>("Key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
  }

  // Enter or Space presses the focused button: here "Aide", whose click
  // starts the slides, and "Quitter", whose click asks before closing.
  void keysPressFocusedButton() {
    QFETCH(int, Key);
    TDialogAnswers Answers;
    // Meant for "Quitter" alone. The count of 1 at the end also shows that pressing "Aide" asked
    // nothing.
    Answers.Queue(TDialogResult::No);

    auto* Aide = Find<QPushButton>("Btn_Aide");
    Aide->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(Aide->hasFocus());
    QTest::keyClick(Aide, Qt::Key(Key));
    // No retry here: the slide has to be started by the key press itself.
    QVERIFY(Find<TPanelAnimation>("FA_Aide")->IsRunning());

    auto* Quitter = Find<QPushButton>("Btn_Quitter");
    Quitter->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(Quitter->hasFocus());
    QTest::keyClick(Quitter, Qt::Key(Key));
    QCOMPARE(Answers.Requests.size(), size_t(1));
    QVERIFY(Form->isVisible());
  }

  void enterElsewhereDoesNothing_data() {
    QTest::addColumn<QString>("Control");
    QTest::newRow("sum field") << "Ed_Cible";
    QTest::newRow("amount list") << "TheListeMontants";
  }

  // The window has no default button: Enter in the sum field or on the list
  // asks nothing and moves no panel.
  void enterElsewhereDoesNothing() {
    QFETCH(QString, Control);
    // No answer is queued, but an unexpected question would still be recorded in Requests and fail
    // the test.
    TDialogAnswers Answers;
    QWidget* Target = Find(Control);
    Target->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(Target->hasFocus());
    QTest::keyClick(Target, Qt::Key_Return);
    QTest::keyClick(Target, Qt::Key_Enter);
    QVERIFY(Answers.Requests.empty());
    // The animations are looked up by type rather than by name, so a panel added later is covered
    // too.
    for (const TPanelAnimation* Animation : Form->findChildren<TPanelAnimation*>())
      QVERIFY2(!Animation->IsRunning(), qPrintable(Animation->objectName()));
    QVERIFY(Form->isVisible());
  }

  // Tab walks the controls in the window's tab order, skipping the disabled
  // ones, and comes back round.
  void tabOrder() {
    Find("BtnAjouter")->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), Find("BtnAjouter"));
    // The walk starts on BtnAjouter and ends there, ten presses later, which proves the loop
    // closes. The memo has its place although its panel is out of view, and the step after it
    // shows that Tab leaves the memo instead of typing into it.
    const QStringList Expected = {"Ed_AjoutMontant",  "Btn_Effacer", "Ed_Cible", "Btn_EffacerTout",
                                  "TheListeMontants", "Btn_Quitter", "Btn_Aide", "Btn_Rechercher",
                                  "memoResultat",     "BtnAjouter"};
    QStringList Visited;
    for (qsizetype I = 0; I < Expected.size(); ++I) {
      // Each press goes to whichever control has the focus by then, since the previous press moved
      // it.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      Visited << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                              : QStringLiteral("(none)"));
    }
    QCOMPARE(Visited, Expected);
  }

  void cleanupTestCase() { TPanelAnimation::SetTimeScale(1.0); }
};

// Supplies main with a QApplication and runs the private slots. The .moc include that follows is
// needed because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TMainWindowTest)
#include "MainWindowTest.moc"
