// SPDX-License-Identifier: GPL-3.0-or-later
// Lettering in the window: a combination line lettered by a double-click or
// by "Lettrer cette combinaison", its items out of the list and its code in
// front; lines sharing an item greyed and refused; undo back to the first
// group; a list edited since the search refused; the counterpart search,
// whatever the list's length, and forgotten when another command replaces
// it; clicks on no line; the copy of the groups.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QTextBlock>

#include "DialogAnswers.h"
#include "FormDriver.h"
#include "LetteringCommands.h"

using namespace tallivo;

namespace {

// One user action and what the window shows after it.
struct TUiStep {
  QString Action;  // "double-click", "menu", "ctrl+z", "type"
  int Line;        // the memo line clicked, or the amount typed for "type"
  QStringList List;
  QStringList Codes;  // the code in front of each memo line, "" for none
  QList<int> Grey;    // lines that cannot be lettered, the lettered ones aside
  QString Warning;    // a part of the message shown, "" when none is
};

// 1 to 6 searched for 7. The engine lists, in this order:
// 0 "1 + 2 + 4", 1 "3 + 4", 2 "2 + 5", 3 "1 + 6"; line 0 shares an amount
// with each of the others.
const QStringList Six{"1", "2", "3", "4", "5", "6"};
const QStringList SixLines{"1,00 + 2,00 + 4,00 = 7,00", "3,00 + 4,00 = 7,00", "2,00 + 5,00 = 7,00",
                           "1,00 + 6,00 = 7,00"};
const QString Shared = QStringLiteral("utilise un montant déjà lettré");
const QString Edited = QStringLiteral("relancez la recherche");

}  // namespace

Q_DECLARE_METATYPE(QList<TUiStep>)

class TLetteringTest : public QObject, protected TFormFixture {
  Q_OBJECT

  bool Search(const QStringList& Amounts, const QString& Sum) {
    AddAmounts(*Form, Amounts);
    Find<QLineEdit>("Ed_Cible")->setText(Sum);
    QTest::mouseClick(Find<QPushButton>("Btn_Rechercher"), Qt::LeftButton);
    return WaitForResults(*Form);
  }

  // Where line Line of the memo shows, in its viewport.
  QPoint LinePoint(int Line) {
    QTextCursor Cursor(Memo()->document()->findBlockByNumber(Line));
    return Memo()->cursorRect(Cursor).center() + QPoint(20, 0);
  }

  // Where the empty space below the last line shows.
  QPoint BelowLastLine() {
    QTextCursor End(Memo()->document());
    End.movePosition(QTextCursor::End);
    return QPoint(20, Memo()->cursorRect(End).bottom() + 12);
  }

  void RightClick(int Line) { RightClickAt(LinePoint(Line)); }
  void RightClickAt(const QPoint& Point) {
    QTest::mousePress(Memo()->viewport(), Qt::RightButton, {}, Point);
    QTest::mouseRelease(Memo()->viewport(), Qt::RightButton, {}, Point);
    // The context menu may have opened: the test triggers the action itself.
    if (QWidget* Popup = QApplication::activePopupWidget()) Popup->close();
  }

  QStringList Codes() {
    QStringList Codes;
    for (const QString& Line : MemoLines(*Form))
      Codes << (Line.size() > 6 && Line.mid(3, 3) == u" : " ? Line.left(3) : QString());
    return Codes;
  }

  QList<int> GreyLines() {
    QList<int> Grey;
    for (int Line = 0; Line < Memo()->document()->blockCount(); ++Line)
      if (Form->Lettering().Memo().IsGrey(Line)) Grey << Line;
    return Grey;
  }

 private slots:
  void initTestCase() { TPanelAnimation::SetTimeScale(0.05); }
  void cleanupTestCase() { TPanelAnimation::SetTimeScale(1.0); }
  void init() { QVERIFY(OpenForm()); }
  void cleanup() { CloseForm(); }

  void stepsOfLettering_data() {
    QTest::addColumn<QList<TUiStep>>("Steps");
    const QStringList None{"", "", "", ""};
    QTest::newRow("letter, letter a line sharing an item, undo, letter again") << QList<TUiStep>{
        {"double-click", 1, {"1", "2", "5", "6"}, {"", "AAA", "", ""}, {0}, ""},
        {"double-click", 0, {"1", "2", "5", "6"}, {"", "AAA", "", ""}, {0}, Shared},
        {"menu", 0, {"1", "2", "5", "6"}, {"", "AAA", "", ""}, {0}, Shared},
        {"ctrl+z", 0, Six, None, {}, ""},
        {"menu", 0, {"3", "5", "6"}, {"AAA", "", "", ""}, {1, 2, 3}, ""},
        {"double-click", 2, {"3", "5", "6"}, {"AAA", "", "", ""}, {1, 2, 3}, Shared}};
    // Each undo gives back the last group, items at their rows, down to the
    // first; one more does nothing.
    QTest::newRow("three groups undone back to the first")
        << QList<TUiStep>{{"menu", 1, {"1", "2", "5", "6"}, {"", "AAA", "", ""}, {0}, ""},
                          {"double-click", 2, {"1", "6"}, {"", "AAA", "AAB", ""}, {0}, ""},
                          {"double-click", 3, {}, {"", "AAA", "AAB", "AAC"}, {0}, ""},
                          {"ctrl+z", 0, {"1", "6"}, {"", "AAA", "AAB", ""}, {0}, ""},
                          {"ctrl+z", 0, {"1", "2", "5", "6"}, {"", "AAA", "", ""}, {0}, ""},
                          {"ctrl+z", 0, Six, None, {}, ""},
                          {"ctrl+z", 0, Six, None, {}, ""}};
    // The lines name items of the list as the search saw it.
    QTest::newRow("the list edited since the search") << QList<TUiStep>{
        {"double-click", 1, {"1", "2", "5", "6"}, {"", "AAA", "", ""}, {0}, ""},
        {"type", 8, {"1", "2", "5", "6", "8"}, {"", "AAA", "", ""}, {0}, ""},
        {"double-click", 2, {"1", "2", "5", "6", "8"}, {"", "AAA", "", ""}, {0}, Edited},
        {"ctrl+z", 0, {"1", "2", "3", "4", "5", "6", "8"}, None, {}, ""},
        {"menu", 3, {"1", "2", "3", "4", "5", "6", "8"}, None, {}, Edited}};
  }

  void stepsOfLettering() {
    QFETCH(QList<TUiStep>, Steps);
    TDialogAnswers Answers;
    QVERIFY(Search(Six, "7"));
    QCOMPARE(MemoLines(*Form), SixLines);
    for (qsizetype I = 0; I < Steps.size(); ++I) {
      const TUiStep& Step = Steps[I];
      const std::size_t Asked = Answers.Requests.size();
      if (Step.Action == u"double-click") {
        QTest::mouseDClick(Memo()->viewport(), Qt::LeftButton, {}, LinePoint(Step.Line));
      } else if (Step.Action == u"menu") {
        RightClick(Step.Line);
        QCOMPARE(Memo()->textCursor().blockNumber(), Step.Line);
        Action("ActLettrer")->trigger();
      } else if (Step.Action == u"ctrl+z") {
        List()->setFocus();
        QTest::keyClick(List(), Qt::Key_Z, Qt::ControlModifier);
      } else {
        AddAmounts(*Form, {QString::number(Step.Line)});
      }
      const QByteArray Where = "step " + QByteArray::number(I) + " " + Step.Action.toUtf8();
      QVERIFY2(ItemTexts(*Form) == Step.List, Where + ": " + ItemTexts(*Form).join(u' ').toUtf8());
      QVERIFY2(Codes() == Step.Codes, Where + ": " + Codes().join(u',').toUtf8());
      QVERIFY2(GreyLines() == Step.Grey, Where);
      for (int Line = 0; Line < Codes().size(); ++Line)
        QVERIFY2(Form->Lettering().Memo().IsShownLettered(Line) == !Codes()[Line].isEmpty(), Where);
      if (Step.Warning.isEmpty()) {
        QVERIFY2(Answers.Requests.size() == Asked, Where);
      } else {
        QVERIFY2(Answers.Requests.size() == Asked + 1, Where);
        QVERIFY2(Answers.Requests.back().Text.contains(Step.Warning),
                 Where + ": " + Answers.Requests.back().Text.toUtf8());
        QCOMPARE(Answers.Requests.back().Kind, TDialogKind::Warning);
      }
    }
    // Whatever the steps, the line's text behind its code is the engine's.
    const QStringList Lines = MemoLines(*Form);
    for (qsizetype Line = 0; Line < Lines.size(); ++Line)
      QCOMPARE(Codes()[Line].isEmpty() ? Lines[Line] : Lines[Line].mid(6), SixLines[Line]);
  }

  // Two amounts of equal value: the line letters the very item it used, not
  // the first one of that value.
  void lettersTheVeryItems() {
    QVERIFY(Search({"5", "3", "5,00", "2"}, "8"));
    QCOMPARE(MemoLines(*Form), (QStringList{"5,00 + 3,00 = 8,00", "3,00 + 5,00 = 8,00"}));
    QTest::mouseDClick(Memo()->viewport(), Qt::LeftButton, {}, LinePoint(1));
    QCOMPARE(ItemTexts(*Form), (QStringList{"5", "2"}));
    QCOMPARE(GreyLines(), QList<int>{0});
    Action("ActAnnulerLettrage")->trigger();
    QCOMPARE(ItemTexts(*Form), (QStringList{"5", "3", "5,00", "2"}));
  }

  // The long-list search's lines are lettered alike: its count line is no
  // combination, and line n is its nth combination.
  void extendedSearchLines() {
    TDialogAnswers Answers;
    QStringList Amounts;
    for (int I = 1; I <= 21; ++I) Amounts << QString::number(I);
    QVERIFY(Search(Amounts, "5"));
    QTest::mouseClick(Find<QPushButton>("Btn_RechercheEtendue"), Qt::LeftButton);
    QVERIFY(WaitForResults(*Form));
    QCOMPARE(MemoLines(*Form), (QStringList{"3 combinaison(s) sur 21 montants", "5,00 = 5,00",
                                            "1,00 + 4,00 = 5,00", "2,00 + 3,00 = 5,00"}));
    QTest::mouseDClick(Memo()->viewport(), Qt::LeftButton, {}, LinePoint(0));
    QCOMPARE(ItemTexts(*Form), Amounts);
    QTest::mouseDClick(Memo()->viewport(), Qt::LeftButton, {}, LinePoint(2));
    QStringList Left = Amounts;
    Left.removeAt(3);
    Left.removeAt(0);
    QCOMPARE(ItemTexts(*Form), Left);
    QCOMPARE(MemoLines(*Form)[2], QString("AAA : 1,00 + 4,00 = 5,00"));
    QVERIFY(Answers.Requests.empty());
  }

  // A double-click on a notice does nothing and says nothing.
  void noticeLineIsLeftAlone() {
    TDialogAnswers Answers;
    QVERIFY(Search({"1", "2", "3"}, "100"));
    QCOMPARE(MemoLines(*Form), QStringList{"Information - Pas de solution"});
    QTest::mouseDClick(Memo()->viewport(), Qt::LeftButton, {}, LinePoint(0));
    QCOMPARE(ItemTexts(*Form), (QStringList{"1", "2", "3"}));
    QVERIFY(Answers.Requests.empty());
    QCOMPARE(MemoLines(*Form), QStringList{"Information - Pas de solution"});
  }

  // The counterpart: the sum becomes the opposite of the selected amount,
  // the search leaves that amount out, and lettering a match takes it along.
  void counterpartFlow() {
    TDialogAnswers Answers;
    AddAmounts(*Form, {"100", "-60", "-40", "-30", "-70", "25"});
    QVERIFY(!Action("ActContrepartie")->isEnabled());
    List()->setCurrentRow(0);
    QVERIFY(Action("ActContrepartie")->isEnabled());
    Action("ActContrepartie")->trigger();
    QVERIFY(WaitForResults(*Form));
    QCOMPARE(Find<QLineEdit>("Ed_Cible")->text(), QString("-100"));
    QCOMPARE(LabelText(*Form, "LbNbPossible"), QString("32"));  // five amounts, not six
    QCOMPARE(MemoLines(*Form),
             (QStringList{"-60,00 + -40,00 = -100,00", "-30,00 + -70,00 = -100,00"}));

    QTest::mouseDClick(Memo()->viewport(), Qt::LeftButton, {}, LinePoint(1));
    QCOMPARE(ItemTexts(*Form), (QStringList{"-60", "-40", "25"}));
    QCOMPARE(MemoLines(*Form)[1], QString("AAA : -30,00 + -70,00 = -100,00"));
    // The other line needs the counterpart, lettered now.
    QCOMPARE(GreyLines(), QList<int>{0});
    QTest::mouseDClick(Memo()->viewport(), Qt::LeftButton, {}, LinePoint(0));
    QCOMPARE(Answers.Requests.size(), std::size_t{1});
    QCOMPARE(ItemTexts(*Form), (QStringList{"-60", "-40", "25"}));

    Action("ActCopierLettrages")->trigger();
    QCOMPARE(QApplication::clipboard()->text(),
             QString("Code\tMontant\nAAA\t100\nAAA\t-30\nAAA\t-70\n"));

    Action("ActAnnulerLettrage")->trigger();
    QCOMPARE(ItemTexts(*Form), (QStringList{"100", "-60", "-40", "-30", "-70", "25"}));
    // The next search is an ordinary one again, over every item.
    QTest::mouseClick(Find<QPushButton>("Btn_Rechercher"), Qt::LeftButton);
    QVERIFY(WaitForResults(*Form));
    QCOMPARE(LabelText(*Form, "LbNbPossible"), QString("64"));
  }

  // Under 3 or past 20 other items, the counterpart is searched by the
  // long-list search among the other items only, and lettering a match
  // takes the selected item along.
  void counterpartWhateverTheLength_data() {
    QTest::addColumn<QStringList>("Amounts");
    QTest::addColumn<QStringList>("Lines");
    QTest::addColumn<QStringList>("Left");
    QTest::addColumn<QString>("Copied");
    QTest::newRow("one other item")
        << QStringList{"50", "-50"}
        << QStringList{"1 combinaison(s) sur 1 montants", "-50,00 = -50,00"} << QStringList{}
        << "Code\tMontant\nAAA\t50\nAAA\t-50\n";
    QTest::newRow("two other items")
        << QStringList{"100", "-60", "-40"}
        << QStringList{"1 combinaison(s) sur 2 montants", "-60,00 + -40,00 = -100,00"}
        << QStringList{} << "Code\tMontant\nAAA\t100\nAAA\t-60\nAAA\t-40\n";
    // 96 + 234 + 3150 - 1740 is 1740 too, but only with the payment itself.
    QStringList Account{"-1740", "96", "1200", "234", "3150", "540"};
    for (int I = 1; I <= 19; ++I) Account << QString::number(5000 + I);
    QStringList Rest = Account;
    Rest.removeAt(5);
    Rest.removeAt(2);
    Rest.removeAt(0);
    QTest::newRow("24 other items")
        << Account
        << QStringList{"1 combinaison(s) sur 24 montants", "1 200,00 + 540,00 = 1 740,00"} << Rest
        << "Code\tMontant\nAAA\t-1740\nAAA\t1200\nAAA\t540\n";
  }

  void counterpartWhateverTheLength() {
    QFETCH(QStringList, Amounts);
    QFETCH(QStringList, Lines);
    QFETCH(QStringList, Left);
    QFETCH(QString, Copied);
    TDialogAnswers Answers;
    AddAmounts(*Form, Amounts);
    List()->setCurrentRow(0);
    Action("ActContrepartie")->trigger();
    QVERIFY(WaitForResults(*Form));
    QCOMPARE(MemoLines(*Form), Lines);
    QTest::mouseDClick(Memo()->viewport(), Qt::LeftButton, {}, LinePoint(1));
    QVERIFY2(Answers.Requests.empty(),
             qPrintable(Answers.Requests.empty() ? QString() : Answers.Requests[0].Text));
    QCOMPARE(ItemTexts(*Form), Left);
    QCOMPARE(MemoLines(*Form)[1], "AAA : " + Lines[1]);
    Action("ActCopierLettrages")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), Copied);
    Action("ActAnnulerLettrage")->trigger();
    QCOMPARE(ItemTexts(*Form), Amounts);
  }

  // "Chercher la contrepartie" of 6 while a panel slides waits for the
  // slide; when another command or a sum typed meanwhile replaces that
  // search, the 6 is not left out of the next one, nor lettered with it.
  void replacedCounterpartIsForgotten_data() {
    QTest::addColumn<QString>("Replacement");
    QTest::newRow("\"Aide\" clicked again, then 7 searched") << "aide";
    QTest::newRow("7 typed in the sum") << "sum";
    QTest::newRow("\"Effacer tout\" answered Non, then 7 searched") << "effacer";
  }

  void replacedCounterpartIsForgotten() {
    QFETCH(QString, Replacement);
    TDialogAnswers Answers;
    AddAmounts(*Form, Six);
    QTest::mouseClick(Find<QPushButton>("Btn_Aide"), Qt::LeftButton);
    QVERIFY(!PanelsAtRest(*Form));
    List()->setCurrentRow(5);
    Action("ActContrepartie")->trigger();
    QCOMPARE(Find<QLineEdit>("Ed_Cible")->text(), QString("-6"));
    if (Replacement == u"aide") {
      QTest::mouseClick(Find<QPushButton>("Btn_Aide"), Qt::LeftButton);
    } else if (Replacement == u"effacer") {
      Answers.Queue(TDialogResult::No);
      QTest::mouseClick(Find<QPushButton>("Btn_EffacerTout"), Qt::LeftButton);
    } else {
      Find<QLineEdit>("Ed_Cible")->setText("7");
    }
    QVERIFY(!PanelsAtRest(*Form));
    if (Replacement == u"sum") {
      // The search asked for runs once the slide is over, with the sum typed.
      QVERIFY(WaitForResults(*Form));
    } else {
      QTRY_VERIFY_WITH_TIMEOUT(PanelsAtRest(*Form), 30000);
      QCOMPARE(ItemTexts(*Form), Six);
      QVERIFY(!PanelInView(*Form, "FA_Resultat"));
      QVERIFY(Search({}, "7"));
    }
    QCOMPARE(LabelText(*Form, "LbNbPossible"), QString("64"));  // six amounts
    QCOMPARE(MemoLines(*Form), SixLines);
    QTest::mouseDClick(Memo()->viewport(), Qt::LeftButton, {}, LinePoint(0));
    QCOMPARE(ItemTexts(*Form), (QStringList{"3", "5", "6"}));
    Action("ActCopierLettrages")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString("Code\tMontant\nAAA\t1\nAAA\t2\nAAA\t4\n"));
  }

  // A right click or a double click on the empty space below the last line,
  // or on a notice, letters nothing and says nothing; the menu's command is
  // off until a right click on a combination line.
  void clickOnNoCombinationLine_data() {
    QTest::addColumn<QString>("Gesture");  // "right" or "double"
    QTest::addColumn<QString>("Sum");
    QTest::addColumn<int>("Line");  // -1: below the last line
    QTest::newRow("right click below the last line") << "right"
                                                     << "7" << -1;
    QTest::newRow("double click below the last line") << "double"
                                                      << "7" << -1;
    QTest::newRow("right click on a notice") << "right"
                                             << "100" << 0;
  }

  void clickOnNoCombinationLine() {
    QFETCH(QString, Gesture);
    QFETCH(QString, Sum);
    QFETCH(int, Line);
    TDialogAnswers Answers;
    QVERIFY(Search(Six, Sum));
    const QStringList Lines = MemoLines(*Form);
    // The last line is the one a click below it used to reach.
    Memo()->setTextCursor(
        QTextCursor(Memo()->document()->findBlockByNumber(int(Lines.size()) - 1)));
    const QPoint Point = Line < 0 ? BelowLastLine() : LinePoint(Line);
    QVERIFY(Memo()->viewport()->rect().contains(Point));
    if (Gesture == u"double") {
      QTest::mouseDClick(Memo()->viewport(), Qt::LeftButton, {}, Point);
    } else {
      RightClickAt(Point);
      QVERIFY(!Action("ActLettrer")->isEnabled());
      Action("ActLettrer")->trigger();
    }
    QCOMPARE(ItemTexts(*Form), Six);
    QCOMPARE(MemoLines(*Form), Lines);
    QVERIFY(Answers.Requests.empty());
    if (Sum != u"7") return;
    // A right click on a combination line turns the command on for that line.
    RightClick(1);
    QVERIFY(Action("ActLettrer")->isEnabled());
    Action("ActLettrer")->trigger();
    QCOMPARE(ItemTexts(*Form), (QStringList{"1", "2", "5", "6"}));
  }

  // The commands that need a group are off until there is one; the memo's
  // menu holds the lettering commands after its own.
  void commandsFollowTheGroups() {
    QVERIFY(Search(Six, "7"));
    QVERIFY(!Action("ActAnnulerLettrage")->isEnabled());
    QVERIFY(!Action("ActCopierLettrages")->isEnabled());
    QCOMPARE(Action("ActAnnulerLettrage")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    Memo()->setTextCursor(QTextCursor(Memo()->document()->findBlockByNumber(3)));
    Action("ActLettrer")->trigger();
    QVERIFY(Action("ActAnnulerLettrage")->isEnabled());
    QVERIFY(Action("ActCopierLettrages")->isEnabled());
    // Ctrl+Z reaches the command from the read-only memo too.
    QCOMPARE(ItemTexts(*Form), (QStringList{"2", "3", "4", "5"}));
    Memo()->setFocus();
    QTest::keyClick(Memo(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ItemTexts(*Form), Six);
    QVERIFY(Memo()->actions().contains(Action("ActLettrer")));
    QVERIFY(List()->actions().contains(Action("ActContrepartie")));
  }
};

QTEST_MAIN(TLetteringTest)
#include "LetteringTest.moc"
