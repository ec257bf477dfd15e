// Lettering in the window: a combination line lettered by a double-click or
// by "Lettrer cette combinaison", its items out of the list and its code in
// front; lines sharing an item greyed and refused; undo back to the first
// group; a list edited since the search refused; the counterpart search; the
// copy of the groups.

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

  QListWidget* List() { return Find<QListWidget>("TheListeMontants"); }
  QPlainTextEdit* Memo() { return Find<QPlainTextEdit>("memoResultat"); }
  QAction* Action(const char* Name) { return Find<QAction>(Name); }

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

  void RightClick(int Line) {
    QTest::mousePress(Memo()->viewport(), Qt::RightButton, {}, LinePoint(Line));
    QTest::mouseRelease(Memo()->viewport(), Qt::RightButton, {}, LinePoint(Line));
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
