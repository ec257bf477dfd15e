// SPDX-License-Identifier: GPL-3.0-or-later
// Automatic lettering in the window: the dialog's proposals (sure groups
// checked, groups to review unchecked), the checked groups lettered in one
// step that one Ctrl+Z takes back whole, the lettered copy, a plain list of
// amounts, and the tolerance field proposing again.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <algorithm>

#include "AutoAccounts.h"
#include "AutoLetteringDialog.h"
#include "DialogAnswers.h"
#include "FecAccountAnswer.h"
#include "FecAccountDialog.h"
#include "FecSamples.h"
#include "FecSession.h"
#include "FileDialogAnswers.h"
#include "FormDriver.h"
#include "LetteringCommands.h"
#include "StallMeter.h"
#include "TestFolder.h"
#include "ledger/FecValues.h"

using namespace tallivo;
using tallivo::test::TRows;

namespace {

// A long account: a customer billed daily for years, 20 000 open lines
// (generated with planted groups), whose lettering takes a second or more.
std::vector<TAutoLine> LongList() {
  bench::TAccountGenerator Generator(20000);
  bench::TAccountShape Shape;
  Shape.Groups = 7400;
  return bench::OpenLines(Generator.Account("C00001", "Grand client", Shape));
}

// Customer C001's open lines, by file line: two invoices each paid with a
// reference to it (2 with 8, 4 with 9 and 10), two invoices of 250,00 and
// two payments of 250,00 that name neither (6, 7, 11, 12: any pairing
// balances, so none is sure), and an invoice of 1234,56 paid 1230,00 (13,
// 14: 4,56 short). C002 is another account.
TRows CustomerRows() {
  const auto Line = [](const char* Journal, const char* Num, const char* Date, const char* Compte,
                       const char* Aux, const char* Piece, const char* Lib, const char* Debit,
                       const char* Credit) {
    const bool Customer = *Aux != '\0';
    return std::vector<std::string>{Journal, Journal,
                                    Num,     Date,
                                    Compte,  Customer ? "Clients" : "Divers",
                                    Aux,     Customer ? "Dupont Électricité" : "",
                                    Piece,   Date,
                                    Lib,     Debit,
                                    Credit,  "",
                                    "",      Date,
                                    "",      ""};
  };
  return {
      test::HeaderDebitCredit,
      Line("VE", "1", "20240105", "411000", "C001", "F001", "Facture F001", "1200,00", "0,00"),
      Line("VE", "1", "20240105", "706000", "", "F001", "Facture F001", "0,00", "1200,00"),
      Line("VE", "2", "20240120", "411000", "C001", "F002", "Facture F002", "480,00", "0,00"),
      Line("VE", "2", "20240120", "706000", "", "F002", "Facture F002", "0,00", "480,00"),
      Line("VE", "3", "20240201", "411000", "C001", "F003", "Facture F003", "250,00", "0,00"),
      Line("VE", "4", "20240203", "411000", "C001", "F004", "Facture F004", "250,00", "0,00"),
      Line("BQ", "5", "20240215", "411000", "C001", "VIR01", "Règlement F001", "0,00", "1200,00"),
      Line("BQ", "6", "20240301", "411000", "C001", "VIR02", "Acompte F002", "0,00", "300,00"),
      Line("BQ", "7", "20240305", "411000", "C001", "VIR03", "Solde F002", "0,00", "180,00"),
      Line("BQ", "8", "20240310", "411000", "C001", "VIR04", "Virement Dupont", "0,00", "250,00"),
      Line("BQ", "9", "20240312", "411000", "C001", "VIR05", "Virement Dupont", "0,00", "250,00"),
      Line("VE", "10", "20240315", "411000", "C001", "F005", "Facture F005", "1234,56", "0,00"),
      Line("BQ", "11", "20240401", "411000", "C001", "VIR06", "Virement Dupont", "0,00", "1230,00"),
      Line("VE", "12", "20240220", "411000", "C002", "F100", "Facture F100", "80,25", "0,00"),
  };
}

const QStringList CustomerItems{"1200,00", "480,00",  "250,00",  "250,00",  "-1200,00", "-300,00",
                                "-180,00", "-250,00", "-250,00", "1234,56", "-1230,00"};

// The table's column of file lines and of check boxes.
constexpr int CheckColumn = 0;
constexpr int LinesColumn = 2;

}  // namespace

class TAutoLetteringTest : public QObject, protected TFormFixture {
  Q_OBJECT

  TTestFolder Folder;

  TAutoLetteringDialog* Dialog() { return Find<TAutoLetteringDialog>("DlgLettrageAuto"); }
  QTableWidget* Table() { return Dialog()->findChild<QTableWidget*>("TableGroupes"); }

  void OpenCustomer(const QString& Path) {
    test::TAccountAnswer Account(u"C001");
    TFileDialogAnswers Files;
    Files.Queue(Path);
    Action("ActOuvrirFichier")->trigger();
  }

  // "Lettrage automatique…", then waits for its first proposal.
  bool RunAutoLettering() {
    Action("ActLettrageAuto")->trigger();
    return QTest::qWaitFor([this] { return Dialog() != nullptr && Dialog()->Proposals() > 0; },
                           60000);
  }

  // The table's rows by their file lines ("2\n8"), with whether each is
  // checked.
  QMap<QString, bool> Rows() {
    QMap<QString, bool> Rows;
    for (int Row = 0; Row < Table()->rowCount(); ++Row)
      Rows.insert(Table()->item(Row, LinesColumn)->text(),
                  Table()->item(Row, CheckColumn)->checkState() == Qt::Checked);
    return Rows;
  }

  // The table's row of the group of those file lines, -1 when none.
  int RowOf(const QString& Lines) {
    for (int Row = 0; Row < Table()->rowCount(); ++Row)
      if (Table()->item(Row, LinesColumn)->text() == Lines) return Row;
    return -1;
  }

  void CheckRow(int Row) { Table()->item(Row, CheckColumn)->setCheckState(Qt::Checked); }

  void ClickLettrer() {
    QTest::mouseClick(Dialog()->findChild<QPushButton*>("Btn_LettrerSelection"), Qt::LeftButton);
  }

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    TPanelAnimation::SetTimeScale(0.05);
    QVERIFY(Folder.isValid());
  }
  void cleanupTestCase() { TPanelAnimation::SetTimeScale(1.0); }
  void init() {
    SaveAdjustingAccounts({.Loss = "658000", .Gain = "758000"});
    QVERIFY(OpenForm());
  }
  void cleanup() { CloseForm(); }

  // One row per group: the groups found by their references are sure and
  // checked; every group to review is unchecked, with its competitors.
  void rowsOfTheDialog() {
    TDialogAnswers Answers;
    OpenCustomer(Folder.Write("rows.txt", test::Render(CustomerRows(), {})));
    QCOMPARE(ItemTexts(*Form), CustomerItems);
    QVERIFY(RunAutoLettering());
    QVERIFY(Dialog()->isVisible());
    QVERIFY(Dialog()->isSizeGripEnabled());

    const QMap<QString, bool> Found = Rows();
    QCOMPARE(Found.value("2\n8", false), true);
    QCOMPARE(Found.value("4\n9\n10", false), true);
    const TAutoResult& Result = Dialog()->Result();
    QCOMPARE(static_cast<std::size_t>(Table()->rowCount()), Result.Groups.size());
    int Review = 0;
    for (int Row = 0; Row < Table()->rowCount(); ++Row) {
      const TAutoGroup& Group = Result.Groups[static_cast<std::size_t>(Row)];
      QCOMPARE(Table()->item(Row, CheckColumn)->checkState() == Qt::Checked, Group.Sure);
      if (Group.Sure) continue;
      ++Review;
      QVERIFY(Table()->item(Row, 1)->text().startsWith("À vérifier"));
      // No 250,00 line may be lettered without the user: any pairing
      // balances.
      QVERIFY(Table()->item(Row, 7)->text().toInt() > 0 || Group.Uncounted);
    }
    QVERIFY(Review > 0);
    for (const QString& Lines : Found.keys())
      for (const char* Line : {"6", "7", "11", "12"})
        QVERIFY2(!Found.value(Lines) || !Lines.split(u'\n').contains(Line), qPrintable(Lines));

    // The row of 2 and 8: its dates, references, labels and amounts.
    const int Row = RowOf("2\n8");
    QCOMPARE(Table()->item(Row, 3)->text(), QString("05/01/2024\n15/02/2024"));
    QCOMPARE(Table()->item(Row, 4)->text(), QString("F001\nVIR01"));
    QCOMPARE(Table()->item(Row, 5)->text(), QString("Facture F001\nRèglement F001"));
    QCOMPARE(Table()->item(Row, 6)->text(), QString("1200,00\n-1200,00"));
    const QString Counts = Dialog()->findChild<QLabel*>("LbComptesAuto")->text();
    QVERIFY2(Counts.contains("2 groupes sûrs"), qPrintable(Counts));
    QVERIFY(Answers.Requests.empty());
  }

  // The checked groups, two to review among them, are lettered in one step:
  // their items leave the list, the memo shows each group with its code;
  // one Ctrl+Z puts every item back where it stood. Lettered again, the
  // copy letters exactly those lines.
  void letterTheCheckedGroupsAndUndoThemAtOnce() {
    TDialogAnswers Answers;
    const std::string Source = test::Render(CustomerRows(), {});
    const QString SourcePath = Folder.Write("FEC2024.txt", Source);
    OpenCustomer(SourcePath);
    QVERIFY(RunAutoLettering());
    // Every group to review whose lines are among the four of 250,00.
    int Checked = 0;
    for (int Row = 0; Row < Table()->rowCount(); ++Row) {
      const TAutoGroup& Group = Dialog()->Result().Groups[static_cast<std::size_t>(Row)];
      if (Group.Sure) continue;
      const QStringList Lines = Table()->item(Row, LinesColumn)->text().split(u'\n');
      if (std::all_of(Lines.begin(), Lines.end(), [](const QString& Line) {
            return QStringList{"6", "7", "11", "12"}.contains(Line);
          })) {
        CheckRow(Row);
        ++Checked;
      }
    }
    QCOMPARE(Checked, 2);
    ClickLettrer();
    QTRY_VERIFY(Dialog() == nullptr);

    QCOMPARE(ItemTexts(*Form), (QStringList{"1234,56", "-1230,00"}));
    QVERIFY(WaitForResults(*Form));
    const QStringList Memo = MemoLines(*Form);
    QCOMPARE(Memo.size(), 4);
    QCOMPARE(Memo[0], QString("AAA : 1200,00 + -1200,00 = 0,00"));
    QCOMPARE(Memo[1], QString("AAB : 480,00 + -300,00 + -180,00 = 0,00"));
    QVERIFY2(Memo[2].startsWith("AAC : 250,00 + -250,00"), qPrintable(Memo[2]));
    QVERIFY2(Memo[3].startsWith("AAD : 250,00 + -250,00"), qPrintable(Memo[3]));
    QCOMPARE(Form->Lettering().Book().Groups().size(), std::size_t{4});

    // One Ctrl+Z: the whole step.
    // The memo, where a manual lettering leaves the focus, has it once the
    // window is active again: Ctrl+Z is not the amount field's own undo.
    Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form.get()));
    QTRY_COMPARE(QApplication::focusWidget(), Find("memoResultat"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ItemTexts(*Form), CustomerItems);
    QVERIFY(Form->Lettering().Book().Groups().empty());
    QVERIFY(!MemoLines(*Form)[0].startsWith("AAA"));
    QVERIFY(!Action("ActAnnulerLettrage")->isEnabled());

    // Ctrl+Maj+Z makes the step again, codes and all; Ctrl+Z takes it back.
    QVERIFY(Action("ActRetablirLettrage")->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(ItemTexts(*Form), (QStringList{"1234,56", "-1230,00"}));
    QCOMPARE(MemoLines(*Form), Memo);
    QCOMPARE(Form->Lettering().Book().Groups().size(), std::size_t{4});
    QVERIFY(!Action("ActRetablirLettrage")->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ItemTexts(*Form), CustomerItems);

    // Again, the sure groups alone this time.
    QVERIFY(RunAutoLettering());
    ClickLettrer();
    QTRY_VERIFY(Dialog() == nullptr);
    QCOMPARE(ItemTexts(*Form),
             (QStringList{"250,00", "250,00", "-250,00", "-250,00", "1234,56", "-1230,00"}));
    TFileDialogAnswers Files;
    const QString CopyPath = Folder.filePath("FEC2024-lettre.txt");
    Files.Queue(CopyPath);
    Action("ActEnregistrerFec")->trigger();
    TRows Expected = CustomerRows();
    const std::string Today = FecToday();
    for (const auto& [Line, Code] : std::vector<std::pair<std::size_t, std::string>>{
             {2, "AAA"}, {8, "AAA"}, {4, "AAB"}, {9, "AAB"}, {10, "AAB"}}) {
      Expected[Line - 1][13] = Code;
      Expected[Line - 1][14] = Today;
    }
    QCOMPARE(TTestFolder::Read(CopyPath), QByteArray::fromStdString(test::Render(Expected, {})));
    QCOMPARE(TTestFolder::Read(SourcePath), QByteArray::fromStdString(Source));
    QVERIFY(Answers.Requests.empty());
  }

  // A step comes after single letterings and goes back alone: the groups
  // lettered by hand before it stay.
  void undoStopsAtTheStepBefore() {
    TDialogAnswers Answers;
    AddAmounts(*Form, {"40", "60", "-100", "17", "-17"});
    auto* List = Find<QListWidget>("TheListeMontants");
    List->setCurrentRow(2);
    Action("ActContrepartie")->trigger();
    QVERIFY(WaitForResults(*Form));
    const int Line = static_cast<int>(MemoLines(*Form).indexOf("40,00 + 60,00 = 100,00"));
    QVERIFY2(Line >= 0, qPrintable(MemoLines(*Form).join(" | ")));
    Form->Lettering().LetterLine(Line);
    QCOMPARE(ItemTexts(*Form), (QStringList{"17", "-17"}));

    QVERIFY(RunAutoLettering());
    QCOMPARE(Rows(), (QMap<QString, bool>{{"1\n2", true}}));
    ClickLettrer();
    QTRY_VERIFY(Dialog() == nullptr);
    QVERIFY(ItemTexts(*Form).isEmpty());
    QCOMPARE(MemoLines(*Form), QStringList{"AAB : 17 + -17 = 0"});

    Action("ActAnnulerLettrage")->trigger();
    QCOMPARE(ItemTexts(*Form), (QStringList{"17", "-17"}));
    QCOMPARE(Form->Lettering().Book().Groups().size(), std::size_t{1});
    Action("ActAnnulerLettrage")->trigger();
    QCOMPARE(ItemTexts(*Form), (QStringList{"40", "60", "-100", "17", "-17"}));
  }

  // A plain list: amounts alone, no dates, references or labels; a unique
  // pair is sure, an amount that two others could balance is to review.
  void plainList() {
    TDialogAnswers Answers;
    AddAmounts(*Form, {"100", "30", "-100", "75,50", "-75,50", "-75,50"});
    QVERIFY(RunAutoLettering());
    for (const int Column : {3, 4, 5}) QVERIFY(Table()->isColumnHidden(Column));
    QVERIFY(!Dialog()->findChild<QLineEdit*>("Ed_CompteCharge")->isVisible());
    const QMap<QString, bool> Found = Rows();
    QCOMPARE(Found.value("1\n3", false), true);
    for (const QString& Lines : Found.keys())
      if (Lines.split(u'\n').contains("4")) QCOMPARE(Found.value(Lines), false);
    ClickLettrer();
    QTRY_VERIFY(Dialog() == nullptr);
    QCOMPARE(ItemTexts(*Form), (QStringList{"30", "75,50", "-75,50", "-75,50"}));
    QCOMPARE(MemoLines(*Form), QStringList{"AAA : 100 + -100 = 0"});
    Action("ActAnnulerLettrage")->trigger();
    QCOMPARE(ItemTexts(*Form), (QStringList{"100", "30", "-100", "75,50", "-75,50", "-75,50"}));
  }

  // "Écart toléré" proposes again: 1234,56 paid 1230,00 comes as a group to
  // review with its gap, unchecked; an exact group stays sure. A tolerance
  // that is not a positive amount is named and proposes nothing.
  void toleranceProposesAgain() {
    TDialogAnswers Answers;
    OpenCustomer(Folder.Write("tolerance.txt", test::Render(CustomerRows(), {})));
    QVERIFY(RunAutoLettering());
    QVERIFY(!Rows().contains("13\n14"));
    auto* Ecart = Dialog()->findChild<QLineEdit*>("Ed_EcartTolere");
    QCOMPARE(Ecart->text(), QString("0,00"));

    Ecart->selectAll();
    QTest::keyClicks(Ecart, "5");
    QTest::keyClick(Ecart, Qt::Key_Return);
    QTRY_COMPARE(Dialog()->Proposals(), 2);
    QVERIFY(Dialog()->isVisible());  // Enter proposes; it does not letter
    QCOMPARE(Dialog()->Tolerance(), std::string("5"));
    const QMap<QString, bool> Found = Rows();
    QCOMPARE(Found.value("2\n8", false), true);
    QVERIFY(Found.contains("13\n14"));
    QCOMPARE(Found.value("13\n14"), false);
    const int Row = RowOf("13\n14");
    QCOMPARE(Table()->item(Row, 8)->text(), QString("4,56"));
    QVERIFY(Table()->item(Row, 1)->text().startsWith("À vérifier"));

    for (const char* Bad : {"abc", "-1"}) {
      Ecart->selectAll();
      QTest::keyClicks(Ecart, Bad);
      QTest::keyClick(Ecart, Qt::Key_Return);
      QVERIFY(!Dialog()->IsRunning());
      QVERIFY(Dialog()->findChild<QLabel*>("LbAvisAuto")->isVisible());
      QVERIFY(Dialog()->findChild<QLabel*>("LbAvisAuto")->text().contains(Bad));
    }
    QCOMPARE(Dialog()->Proposals(), 2);
    QVERIFY(Form->Lettering().Book().Groups().empty());  // Enter never letters
    QVERIFY(Answers.Requests.empty());
  }

  // A group to review opens on its competitors: each pairs one of its
  // 250,00 lines with another 250,00; a sure group has none to show.
  void reviewGroupShowsItsCompetitors() {
    TDialogAnswers Answers;
    OpenCustomer(Folder.Write("rivals.txt", test::Render(CustomerRows(), {})));
    QVERIFY(RunAutoLettering());
    int Review = -1;
    for (int Row = 0; Row < Table()->rowCount() && Review < 0; ++Row)
      if (!Dialog()->Result().Groups[static_cast<std::size_t>(Row)].Sure) Review = Row;
    QVERIFY(Review >= 0);
    const QStringList Lines = Table()->item(Review, LinesColumn)->text().split(u'\n');
    Table()->setCurrentCell(Review, LinesColumn);
    auto* Rivals = Dialog()->findChild<QTableWidget*>("TableConcurrents");
    QVERIFY(Rivals->isVisible());
    QVERIFY(Rivals->rowCount() >= 2);
    for (int R = 0; R < Rivals->rowCount(); ++R) {
      const QStringList Theirs = Rivals->item(R, 0)->text().split(u'\n');
      QVERIFY(Theirs != Lines);
      QVERIFY2(std::any_of(Theirs.begin(), Theirs.end(),
                           [&](const QString& L) { return Lines.contains(L); }),
               qPrintable(Theirs.join(u',')));
      QVERIFY(Rivals->item(R, 4)->text().contains("250,00"));
      QVERIFY(!Rivals->item(R, 1)->text().isEmpty());  // dates, to tell them apart
    }
    Table()->setCurrentCell(RowOf("2\n8"), LinesColumn);
    QVERIFY(!Rivals->isVisible());
  }

  // A label of a few hundred characters is elided, whole in its tooltip:
  // the amounts and the competitors stay in view.
  void longLabelsLeaveTheAmountsInView() {
    TDialogAnswers Answers;
    TRows Rows = CustomerRows();
    const std::string Long = "Règlement F001 " + std::string(300, 'x');
    Rows[7][10] = Long;
    OpenCustomer(Folder.Write("long.txt", test::Render(Rows, {})));
    QVERIFY(RunAutoLettering());
    const int Row = RowOf("2\n8");
    QVERIFY(Table()->item(Row, 5)->toolTip().contains(QString::fromStdString(Long)));
    for (const int Column : {6, 7})
      QVERIFY2(Table()->columnViewportPosition(Column) + Table()->columnWidth(Column) <=
                   Table()->viewport()->width(),
               qPrintable(QString::number(Column)));
  }

  // The lines no group took are listed with what tells them apart: 1234,56
  // and its payment of 1230,00 balance only within a gap.
  void linesLeftAreListed() {
    TDialogAnswers Answers;
    OpenCustomer(Folder.Write("left.txt", test::Render(CustomerRows(), {})));
    QVERIFY(RunAutoLettering());
    auto* Left = Dialog()->findChild<QTableWidget*>("TableRestantes");
    QVERIFY(Left->isVisible());
    QCOMPARE(static_cast<std::size_t>(Left->rowCount()), Dialog()->Result().Unmatched.size());
    QStringList Rows;
    for (int R = 0; R < Left->rowCount(); ++R) {
      QStringList Cells;
      for (int C = 0; C < Left->columnCount(); ++C) Cells << Left->item(R, C)->text();
      Rows << Cells.join(u'|');
    }
    QVERIFY2(Rows.contains("13|15/03/2024|F005|Facture F005|1234,56"), qPrintable(Rows.join(u' ')));
    QVERIFY2(Rows.contains("14|01/04/2024|VIR06|Virement Dupont|-1230,00"),
             qPrintable(Rows.join(u' ')));
    // Within 5,00 they form a group: nothing of them is left.
    auto* Ecart = Dialog()->findChild<QLineEdit*>("Ed_EcartTolere");
    Ecart->setText("5");
    QTest::keyClick(Ecart, Qt::Key_Return);
    QTRY_COMPARE(Dialog()->Proposals(), 2);
    for (int R = 0; R < Left->rowCount(); ++R) QVERIFY(Left->item(R, 0)->text() != "13");
  }

  // The gap typed as the command line takes it: grouped by a plain space
  // where the locale groups by a narrow no-break space, or with its currency.
  void toleranceReadAsTheCommandLineReadsIt() {
    const TFormatSettingsScope NarrowSpace({u',', u'\u202F'});
    TDialogAnswers Answers;
    OpenCustomer(Folder.Write("tolerance-grouped.txt", test::Render(CustomerRows(), {})));
    QVERIFY(RunAutoLettering());
    auto* Ecart = Dialog()->findChild<QLineEdit*>("Ed_EcartTolere");
    int Proposals = Dialog()->Proposals();
    for (const auto& [Typed, Exact] : {std::pair{"1 000,00", "1000.00"},
                                       std::pair{"5,00 €", "5.00"}, std::pair{"-0,00", "0.00"}}) {
      Ecart->setText(QString::fromUtf8(Typed));
      QTest::keyClick(Ecart, Qt::Key_Return);
      ++Proposals;
      QTRY_COMPARE(Dialog()->Proposals(), Proposals);
      QCOMPARE(Dialog()->Tolerance(), std::string(Exact));
      QVERIFY(!Dialog()->findChild<QLabel*>("LbAvisAuto")->isVisible());
    }
    QVERIFY(Answers.Requests.empty());
  }

  // A near group lettered by the user: it balances with its adjusting line,
  // the lettered copy letters its lines, and "Enregistrer les écritures
  // d'écart…" writes the entry (a loss: the customer paid less) to the
  // account kept in the settings, never over the source or the copy.
  void nearGroupGetsItsAdjustingEntry() {
    TDialogAnswers Answers;
    const std::string Source = test::Render(CustomerRows(), {});
    const QString SourcePath = Folder.Write("FEC-ecart.txt", Source);
    OpenCustomer(SourcePath);
    QVERIFY(!Action("ActEnregistrerEcarts")->isVisible());
    QVERIFY(RunAutoLettering());
    auto* Charge = Dialog()->findChild<QLineEdit*>("Ed_CompteCharge");
    QCOMPARE(Charge->text(), QString("658000"));
    Charge->setText("658100");
    QTest::keyClick(Charge, Qt::Key_Return);
    QCOMPARE(LoadAdjustingAccounts().Loss, QString("658100"));
    auto* Ecart = Dialog()->findChild<QLineEdit*>("Ed_EcartTolere");
    Ecart->setText("5,00");
    QTest::keyClick(Ecart, Qt::Key_Return);
    QTRY_COMPARE(Dialog()->Proposals(), 2);
    QVERIFY(RowOf("13\n14") >= 0);
    CheckRow(RowOf("13\n14"));
    ClickLettrer();
    QTRY_VERIFY(Dialog() == nullptr);

    QVERIFY(!ItemTexts(*Form).contains("1234,56"));
    const std::vector<TLetterGroup>& Groups = Form->Lettering().Book().Groups();
    const auto Near = std::find_if(Groups.begin(), Groups.end(),
                                   [](const TLetterGroup& G) { return !G.Adjustment.empty(); });
    QVERIFY(Near != Groups.end());
    QCOMPARE(Near->Adjustment, std::string("-4.56"));
    const QString Code = QString::fromStdString(Near->Code);
    QVERIFY(MemoLines(*Form).contains(Code + " : 1234,56 + -1230,00 = 4,56"));
    QVERIFY(Action("ActEnregistrerEcarts")->isVisible());
    QVERIFY(Action("ActEnregistrerEcarts")->isEnabled());

    TFileDialogAnswers Files;
    const QString CopyPath = Folder.filePath("FEC-ecart-lettre.txt");
    Files.Queue(CopyPath);
    Action("ActEnregistrerFec")->trigger();
    const QByteArray Copy = TTestFolder::Read(CopyPath);
    const TFecFile Lettered = TFecFile::Parse(Copy.toStdString());
    for (const std::size_t Line : {13u, 14u})
      QCOMPARE(QString::fromStdU16String(
                   Lettered.FieldText(*Lettered.EntryAtLine(Line), TFecField::EcritureLet)),
               Code);

    // Neither over the source nor over the copy.
    for (const QString& Taken : {SourcePath, CopyPath}) {
      Files.Queue(Taken);
      Action("ActEnregistrerEcarts")->trigger();
      QVERIFY(Answers.Requests.back().Text.contains("un autre fichier"));
    }
    QCOMPARE(TTestFolder::Read(SourcePath), QByteArray::fromStdString(Source));
    QCOMPARE(TTestFolder::Read(CopyPath), Copy);

    const QString AdjustingPath = Folder.filePath("FEC-ecart-ecarts.txt");
    Files.Queue(AdjustingPath);
    const std::size_t Warnings = Answers.Requests.size();
    Action("ActEnregistrerEcarts")->trigger();
    QCOMPARE(Answers.Requests.size(), Warnings);
    QCOMPARE(Files.Requests.back().ProposedName, QString("FEC-ecart-ecarts.txt"));
    const TFecFile Adjusting = TFecFile::Parse(TTestFolder::Read(AdjustingPath).toStdString());
    QCOMPARE(Adjusting.EntryCount(), std::size_t{2});
    const auto Text = [&Adjusting](std::size_t Entry, TFecField Field) {
      return QString::fromStdU16String(Adjusting.FieldText(Entry, Field));
    };
    const auto Amount = [&Adjusting](std::size_t Entry, TFecField Field) {
      return CanonicalText(*ReadFecAmount(Adjusting.Field(Entry, Field)));
    };
    QCOMPARE(Text(0, TFecField::CompAuxNum), QString("C001"));
    QCOMPARE(Text(0, TFecField::EcritureLet), Code);
    QCOMPARE(Amount(0, TFecField::Credit), std::string("4.56"));
    QCOMPARE(Text(1, TFecField::CompteNum), QString("658100"));
    QCOMPARE(Amount(1, TFecField::Debit), std::string("4.56"));

    // Undone, there is nothing left to write.
    Action("ActAnnulerLettrage")->trigger();
    QVERIFY(!Action("ActEnregistrerEcarts")->isVisible());
  }

  // Closing the dialog letters nothing; fewer than two amounts are refused
  // with a message.
  void closeOrNothingToLetter() {
    TDialogAnswers Answers;
    AddAmounts(*Form, {"5"});
    Action("ActLettrageAuto")->trigger();
    QVERIFY(Dialog() == nullptr);
    QCOMPARE(Answers.Requests.size(), std::size_t{1});
    QVERIFY(Answers.Requests[0].Text.contains("au moins deux montants"));

    AddAmounts(*Form, {"-5"});
    QVERIFY(RunAutoLettering());
    QTest::mouseClick(Dialog()->findChild<QPushButton*>("Btn_FermerAuto"), Qt::LeftButton);
    QTRY_VERIFY(Dialog() == nullptr);
    QCOMPARE(ItemTexts(*Form), (QStringList{"5", "-5"}));
    QVERIFY(Form->Lettering().Book().Groups().empty());
  }

  // Arrêter during a long account: the dialog answers at once (the window's
  // thread never waits on the worker for more than a moment), and the
  // progress never claims the work done.
  void stopDuringLongRun() {
    auto* Long = new TAutoLetteringDialog(Form.get(), LongList(), true, QStringLiteral("C00001"));
    Long->setAttribute(Qt::WA_DeleteOnClose);
    Long->show();
    QTRY_VERIFY(Long->IsRunning());
    QTest::qWait(100);
    QVERIFY2(Long->IsRunning(), "the long list ended before it could be stopped");
    TStallMeter Meter;
    QTest::mouseClick(Long->findChild<QPushButton*>("Btn_ArreterAuto"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!Long->IsRunning(), 5000);
    QTest::qWait(50);
    QVERIFY2(Meter.Longest() < StallBound, qPrintable(QString::number(Meter.Longest())));
    QVERIFY(Long->findChild<QLabel*>("LbAvisAuto")->text().contains("arrêté"));
    QVERIFY(Long->findChild<QProgressBar*>("ProgressLettrageAuto")->value() < 1000);
    Long->close();
  }

  // Closing the dialog in the middle of a long account does not freeze the
  // window.
  void closeDuringLongRun() {
    auto* Long = new TAutoLetteringDialog(Form.get(), LongList(), true, QStringLiteral("C00001"));
    Long->show();
    QTRY_VERIFY(Long->IsRunning());
    QTest::qWait(100);
    TStallMeter Meter;
    QTest::mouseClick(Long->findChild<QPushButton*>("Btn_FermerAuto"), Qt::LeftButton);
    QTRY_VERIFY(!Long->isVisible());
    QTest::qWait(50);
    QVERIFY(!Long->IsRunning());
    QVERIFY2(Meter.Longest() < StallBound, qPrintable(QString::number(Meter.Longest())));
    delete Long;
  }
};

QTEST_MAIN(TAutoLetteringTest)
#include "AutoLetteringTest.moc"
