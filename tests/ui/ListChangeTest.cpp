// SPDX-License-Identifier: GPL-3.0-or-later
// The list becoming another list: a file opened into a list that holds
// amounts asks whether to add or replace, and the old results go; clearing or
// replacing the list ends a FEC session (asking first when its lettering is
// not saved) and the undo history of the old list; a FEC account's
// counterpart past 20 lines.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>

#include "DialogAnswers.h"
#include "FecAccountAnswer.h"
#include "FecAccountDialog.h"
#include "FecSamples.h"
#include "FileDialogAnswers.h"
#include "FormDriver.h"
#include "LetteringCommands.h"
#include "TestFolder.h"

using namespace tallivo;
using tallivo::test::TRows;

namespace {

// A FEC whose customer C001 has one open line per amount ("1200,00" a debit,
// "-1740,00" a credit), each in an entry of its own balanced by a sales or
// bank line.
std::string CustomerFec(const QStringList& Amounts) {
  TRows Rows{test::HeaderDebitCredit};
  int Num = 0;
  for (const QString& Signed : Amounts) {
    ++Num;
    const bool Credit = Signed.startsWith(u'-');
    const std::string Amount = (Credit ? Signed.mid(1) : Signed).toStdString();
    const std::string Number = std::to_string(Num);
    const std::string Date = "202401" + std::string(Num < 10 ? "0" : "") + Number;
    const std::string Journal = Credit ? "BQ" : "VE";
    const std::string Piece = (Credit ? "VIR" : "F") + Number;
    const auto Line = [&](const char* Compte, const char* Aux, const std::string& Debit,
                          const std::string& CreditSide) {
      return std::vector<std::string>{
          Journal, Journal, Number, Date,  Compte,     "Compte", Aux, Aux[0] ? "Dupont" : "",
          Piece,   Date,    Piece,  Debit, CreditSide, "",       "",  Date,
          "",      ""};
    };
    Rows.push_back(Line("411000", "C001", Credit ? "0,00" : Amount, Credit ? Amount : "0,00"));
    Rows.push_back(
        Line(Credit ? "512000" : "706000", "", Credit ? Amount : "0,00", Credit ? "0,00" : Amount));
  }
  return test::Render(Rows, {});
}

const QString Unsaved =
    QStringLiteral("Les lettrages ne sont pas enregistrés. Continuer quand même ?");
const QString ClearQuestion = QStringLiteral("confirmez l'éffacement de la liste");

}  // namespace

Q_DECLARE_METATYPE(tallivo::TDialogResult)
Q_DECLARE_METATYPE(QList<tallivo::TDialogResult>)

class TListChangeTest : public QObject, protected TFormFixture {
  Q_OBJECT

  TTestFolder Folder;

  bool Search(const QString& Sum) {
    Find<QLineEdit>("Ed_Cible")->setText(Sum);
    QTest::mouseClick(Find<QPushButton>("Btn_Rechercher"), Qt::LeftButton);
    return WaitForResults(*Form);
  }

  bool SearchCounterpart(const QString& Text) {
    const QList<QListWidgetItem*> Found = List()->findItems(Text, Qt::MatchExactly);
    if (Found.size() != 1) return false;
    List()->setCurrentItem(Found.front());
    Action("ActContrepartie")->trigger();
    return WaitForResults(*Form);
  }

  // Letters the memo line Text through the menu's command.
  void LetterLine(const QString& Text) {
    const int Line = static_cast<int>(MemoLines(*Form).indexOf(Text));
    QVERIFY2(Line >= 0, qPrintable(Text + " in " + MemoLines(*Form).join(" | ")));
    Memo()->setTextCursor(QTextCursor(Memo()->document()->findBlockByNumber(Line)));
    Action("ActLettrer")->trigger();
    QVERIFY2(MemoLines(*Form)[Line].startsWith(u"AA"), qPrintable(MemoLines(*Form)[Line]));
  }

  void Undo() {
    List()->setFocus();
    QTest::keyClick(List(), Qt::Key_Z, Qt::ControlModifier);
  }

  void ClearAll() {
    QTest::mouseClick(Find<QPushButton>("Btn_EffacerTout"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(PanelInView(*Form, "FA_Accueil"), 30000);
  }

  QStringList Texts(const std::vector<TDialogRequest>& Requests, std::size_t From) {
    QStringList Asked;
    for (std::size_t I = From; I < Requests.size(); ++I) Asked << Requests[I].Text;
    return Asked;
  }

 private slots:
  void initTestCase() {
    TPanelAnimation::SetTimeScale(0.05);
    QVERIFY(Folder.isValid());
  }
  void cleanupTestCase() { TPanelAnimation::SetTimeScale(1.0); }
  void init() { QVERIFY(OpenForm()); }
  void cleanup() { CloseForm(); }

  // A file opened into a list that holds amounts: the user adds them or
  // replaces the list, and the old list's results go either way.
  void openingIntoAList_data() {
    QTest::addColumn<QStringList>("Before");
    QTest::addColumn<QString>("File");
    QTest::addColumn<TDialogResult>("Answer");
    QTest::addColumn<QString>("Asked");  // "" when nothing is asked
    QTest::addColumn<QStringList>("After");
    QTest::addColumn<bool>("ResultsKept");
    const QStringList Three{"1", "2", "3"};
    const QStringList Read{"10", "20", "30"};
    const QString File = QStringLiteral("10\n20\n30\n");
    const QString Asked = QStringLiteral("La liste contient déjà 3 montants.");
    QTest::newRow("Ajouter") << Three << File << TDialogResult::Add << Asked << (Three + Read)
                             << false;
    QTest::newRow("Remplacer") << Three << File << TDialogResult::Replace << Asked << Read << false;
    QTest::newRow("Annuler") << Three << File << TDialogResult::Cancel << Asked << Three << true;
    QTest::newRow("Esc") << Three << File << TDialogResult::None << Asked << Three << true;
    // Nothing to add: the file's fault is told, nothing asked.
    QTest::newRow("a faulty file")
        << Three << QStringLiteral("10\nabc\n") << TDialogResult::Add << "" << Three << true;
    QTest::newRow("an empty list")
        << QStringList{} << File << TDialogResult::Add << "" << Read << false;
  }

  void openingIntoAList() {
    QFETCH(QStringList, Before);
    QFETCH(QString, File);
    QFETCH(TDialogResult, Answer);
    QFETCH(QString, Asked);
    QFETCH(QStringList, After);
    QFETCH(bool, ResultsKept);
    TDialogAnswers Answers;
    // Results on screen: those of a search or, for an empty list, of the
    // list lettered away.
    AddAmounts(*Form, {"1", "2", "3"});
    QVERIFY(Search("3"));
    if (Before.isEmpty()) {
      LetterLine("1,00 + 2,00 = 3,00");
      LetterLine("3,00 = 3,00");
    }
    QCOMPARE(ItemTexts(*Form), Before);
    const QStringList Results = MemoLines(*Form);
    QVERIFY(!Results.isEmpty());
    Answers.Queue(Answer);
    Open(Folder.Write("amounts.csv", File.toStdString()));
    QCOMPARE(ItemTexts(*Form), After);
    if (Asked.isEmpty()) {
      QVERIFY(Answers.Requests.empty() || Answers.Requests[0].Kind == TDialogKind::Warning);
    } else {
      QCOMPARE(Answers.Requests.size(), std::size_t{1});
      QCOMPARE(Answers.Requests[0].Text, Asked);
      QCOMPARE(Answers.Requests[0].Kind, TDialogKind::Confirmation);
      QCOMPARE(Answers.Requests[0].Buttons,
               TDialogButton::Add | TDialogButton::Replace | TDialogButton::Cancel);
    }
    QCOMPARE(MemoLines(*Form), ResultsKept ? Results : QStringList());
  }

  // Lettering belongs to the list it was made in: once the list is another
  // one, undo brings none of the old list's items back. Amounts added to the
  // same list leave its lettering alone.
  void undoStaysWithItsList_data() {
    QTest::addColumn<QString>("Gesture");
    QTest::addColumn<QList<TDialogResult>>("Answers");
    QTest::addColumn<QStringList>("AfterUndo");
    const QStringList New{"10", "20", "30"};
    const QStringList Read{"10", "20", "30"};
    QTest::newRow("\"Effacer tout\", then 10, 20, 30 typed")
        << "clear" << QList<TDialogResult>{TDialogResult::Yes} << New;
    QTest::newRow("a file replacing the list")
        << "file" << QList<TDialogResult>{TDialogResult::Replace} << Read;
    QTest::newRow("a file added to the list")
        << "file" << QList<TDialogResult>{TDialogResult::Add}
        << QStringList{"1", "2", "3", "4", "5", "6", "10", "20", "30"};
    QTest::newRow("\"Charger l'exemple\"")
        << "example" << QList<TDialogResult>{TDialogResult::Yes} << ExampleItems(u',');
  }

  void undoStaysWithItsList() {
    QFETCH(QString, Gesture);
    QFETCH(QList<TDialogResult>, Answers);
    QFETCH(QStringList, AfterUndo);
    TDialogAnswers Dialogs;
    AddAmounts(*Form, {"1", "2", "3", "4", "5", "6"});
    QVERIFY(Search("7"));
    LetterLine("3,00 + 4,00 = 7,00");
    for (const TDialogResult Answer : Answers) Dialogs.Queue(Answer);
    if (Gesture == u"clear") {
      ClearAll();
      AddAmounts(*Form, {"10", "20", "30"});
    } else if (Gesture == u"file") {
      Open(Folder.Write("new.csv", "10\n20\n30\n"));
    } else {
      QTest::mouseClick(Find<QPushButton>("Btn_Aide"), Qt::LeftButton);
      QTRY_VERIFY_WITH_TIMEOUT(PanelInView(*Form, "FA_Aide"), 30000);
      QTest::mouseClick(Find<QPushButton>("Btn_Exemple"), Qt::LeftButton);
      QVERIFY(WaitForResults(*Form));
    }
    QVERIFY(Dialogs.Answers.empty());
    Undo();
    QCOMPARE(ItemTexts(*Form), AfterUndo);
    Undo();
    QCOMPARE(ItemTexts(*Form), AfterUndo);
  }

  // After a FEC, "Effacer tout" or a file replacing the list ends the FEC
  // session: the next list is lettered as a plain list, without a restart,
  // and undo never brings the FEC's lines into it. Unsaved lettering is
  // asked about after the gesture's own question, and "Non" keeps the FEC.
  void fecSessionEndsWithItsList_data() {
    QTest::addColumn<QString>("Gesture");
    QTest::addColumn<QList<TDialogResult>>("Answers");
    QTest::addColumn<QStringList>("Asked");
    QTest::addColumn<bool>("Ended");
    const QString Replace = QStringLiteral("La liste contient déjà 2 montants.");
    QTest::newRow("\"Effacer tout\", lettering saved: nothing more asked")
        << "clear saved" << QList<TDialogResult>{TDialogResult::Yes} << QStringList{ClearQuestion}
        << true;
    QTest::newRow("\"Effacer tout\", unsaved, Oui")
        << "clear" << QList<TDialogResult>{TDialogResult::Yes, TDialogResult::Yes}
        << QStringList{ClearQuestion, Unsaved} << true;
    QTest::newRow("\"Effacer tout\", unsaved, Non")
        << "clear" << QList<TDialogResult>{TDialogResult::Yes, TDialogResult::No}
        << QStringList{ClearQuestion, Unsaved} << false;
    QTest::newRow("a file replacing the list, unsaved, Oui")
        << "file" << QList<TDialogResult>{TDialogResult::Replace, TDialogResult::Yes}
        << QStringList{Replace, Unsaved} << true;
    QTest::newRow("a file added to the list, unsaved, Oui")
        << "file" << QList<TDialogResult>{TDialogResult::Add, TDialogResult::Yes}
        << QStringList{Replace, Unsaved} << true;
    QTest::newRow("a file replacing the list, unsaved, Non")
        << "file" << QList<TDialogResult>{TDialogResult::Replace, TDialogResult::No}
        << QStringList{Replace, Unsaved} << false;
  }

  void fecSessionEndsWithItsList() {
    QFETCH(QString, Gesture);
    QFETCH(QList<TDialogResult>, Answers);
    QFETCH(QStringList, Asked);
    QFETCH(bool, Ended);
    TDialogAnswers Dialogs;
    test::TAccountAnswer Account(u"C001");
    Open(Folder.Write("FEC.txt", CustomerFec({"1200,00", "480,00", "-1200,00", "99,90"})));
    QCOMPARE(ItemTexts(*Form), (QStringList{"1200,00", "480,00", "-1200,00", "99,90"}));
    QVERIFY(SearchCounterpart("1200,00"));
    LetterLine("-1 200,00 = -1 200,00");
    const QStringList OpenLines{"480,00", "99,90"};
    QCOMPARE(ItemTexts(*Form), OpenLines);
    QVERIFY(Action("ActEnregistrerFec")->isEnabled());
    if (Gesture == u"clear saved") {
      TFileDialogAnswers Files;
      Files.Queue(Folder.filePath("FEC-lettre.txt"));
      Action("ActEnregistrerFec")->trigger();
    }
    const std::size_t Before = Dialogs.Requests.size();
    for (const TDialogResult Answer : Answers) Dialogs.Queue(Answer);
    if (Gesture.startsWith(u"clear")) {
      ClearAll();
      AddAmounts(*Form, {"10", "20", "5"});
    } else {
      Open(Folder.Write("bank.csv", "10\n20\n5\n"));
    }
    QCOMPARE(Texts(Dialogs.Requests, Before), Asked);
    QCOMPARE(Action("ActEnregistrerFec")->isEnabled(), !Ended);
    if (!Ended) {
      QCOMPARE(ItemTexts(*Form).mid(0, 2), OpenLines);
      QVERIFY(Form->Lettering().Book().Unsaved());
      return;
    }
    // The new amounts are lettered as plain amounts.
    const QStringList Now = ItemTexts(*Form);
    QVERIFY(Search("30"));
    const std::size_t Asking = Dialogs.Requests.size();
    LetterLine("10,00 + 20,00 = 30,00");
    QCOMPARE(Dialogs.Requests.size(), Asking);
    QVERIFY(!Form->Lettering().Book().Unsaved());
    Undo();
    QCOMPARE(ItemTexts(*Form), Now);
    Undo();
    QCOMPARE(ItemTexts(*Form), Now);
    QVERIFY(!Now.contains("1200,00") && !Now.contains("-1200,00"));
  }

  // The counterpart of a payment on a FEC account of 24 open lines: searched
  // among the 23 others, and lettered with the match, which balances.
  void fecCounterpartPastTwenty() {
    TDialogAnswers Dialogs;
    test::TAccountAnswer Account(u"C001");
    QStringList Amounts{"96,00", "1200,00", "-1740,00", "234,00", "3150,00", "540,00"};
    for (int I = 1; I <= 18; ++I) Amounts << QString::number(5000 + I) + ",00";
    Open(Folder.Write("FEC24.txt", CustomerFec(Amounts)));
    QCOMPARE(ItemTexts(*Form), Amounts);
    QVERIFY(SearchCounterpart("-1740,00"));
    QCOMPARE(MemoLines(*Form),
             (QStringList{"1 combinaison(s) sur 23 montants", "1 200,00 + 540,00 = 1 740,00"}));
    LetterLine("1 200,00 + 540,00 = 1 740,00");
    QVERIFY2(Dialogs.Requests.empty(), qPrintable(Texts(Dialogs.Requests, 0).join(" | ")));
    QStringList Left = Amounts;
    Left.removeAt(5);
    Left.removeAt(2);
    Left.removeAt(1);
    QCOMPARE(ItemTexts(*Form), Left);
    // Lines 4, 6 and 12 of the file: each amount's customer line.
    const std::vector<TFecLettering> Letterings = Form->Lettering().Book().FecLetterings();
    QCOMPARE(Letterings.size(), std::size_t{3});
    QCOMPARE(Letterings[0].Line, std::size_t{4});
    QCOMPARE(Letterings[1].Line, std::size_t{6});
    QCOMPARE(Letterings[2].Line, std::size_t{12});
    for (const TFecLettering& Lettering : Letterings) QCOMPARE(Lettering.Code, std::string("AAA"));
  }
};

QTEST_MAIN(TListChangeTest)
#include "ListChangeTest.moc"
