// SPDX-License-Identifier: GPL-3.0-or-later
// The whole FEC lettered from the window: the dialog's rows, every sure group
// lettered in one step that one Ctrl+Z takes back and Ctrl+Maj+Z makes again,
// an account's groups to review checked and lettered, one copy holding every
// lettering, and the account in the list left to the window.

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>

#include "AutoLetteringDialog.h"
#include "CountingDelegate.h"
#include "DialogAnswers.h"
#include "FecAccountAnswer.h"
#include "FecLetteringDialog.h"
#include "FecSamples.h"
#include "FileDialogAnswers.h"
#include "FormDriver.h"
#include "LetteringCommands.h"
#include "TestFolder.h"
#include "ledger/FecFile.h"

using namespace tallivo;

namespace {

std::vector<std::string> Row(const char* Num, const char* Date, const char* Compte, const char* Aux,
                             const char* Piece, const char* Lib, const char* Debit,
                             const char* Credit) {
  return {
      "OD",  "Divers", Num, Date,  Compte, "Compte", Aux, *Aux ? "Tiers " + std::string(Aux) : "",
      Piece, Date,     Lib, Debit, Credit, "",       "",  Date,
      "",    ""};
}

// Lines by account. C001 (the list's): an invoice and its payment by
// reference (2, 3). C002: the same (4, 5), and two invoices and two payments
// of 250,00 that name none (6 to 9: any pairing balances, all to review).
// F001: a supplier invoice and its payment by reference (10, 11), and an open
// invoice (12).
std::string Sample() {
  return test::Render(
      {test::HeaderDebitCredit,
       Row("1", "20240105", "411000", "C001", "F001", "Facture F001", "100,00", "0,00"),
       Row("2", "20240115", "411000", "C001", "V01", "Règlement F001", "0,00", "100,00"),
       Row("3", "20240110", "411000", "C002", "F002", "Facture F002", "1200,00", "0,00"),
       Row("4", "20240210", "411000", "C002", "V02", "Règlement F002", "0,00", "1200,00"),
       Row("5", "20240301", "411000", "C002", "F003", "Facture F003", "250,00", "0,00"),
       Row("6", "20240302", "411000", "C002", "F004", "Facture F004", "250,00", "0,00"),
       Row("7", "20240310", "411000", "C002", "V03", "Virement", "0,00", "250,00"),
       Row("8", "20240312", "411000", "C002", "V04", "Virement", "0,00", "250,00"),
       Row("9", "20240120", "401000", "F001", "A77", "Achat A77", "0,00", "300,00"),
       Row("10", "20240220", "401000", "F001", "V05", "Paiement A77", "300,00", "0,00"),
       Row("11", "20240320", "401000", "F001", "A78", "Achat A78", "0,00", "45,50"),
       Row("12", "20240330", "512000", "", "X", "Banque", "45,50", "0,00")},
      {});
}

}  // namespace

class TFecLetteringWindowTest : public QObject, protected TFormFixture {
  Q_OBJECT

  TTestFolder Folder;
  QString Source;

  TFecLetteringDialog* Dialog() { return Find<TFecLetteringDialog>("DlgLettrageFec"); }
  QTableWidget* Table() { return Dialog()->findChild<QTableWidget*>("TabComptesFec"); }
  int RowOfKey(const char* Key) {
    for (int R = 0; R < Table()->rowCount(); ++R)
      if (Table()->item(R, 0)->text() == QString::fromLatin1(Key)) return R;
    return -1;
  }
  QString Cell(const char* Key, int Column) {
    const int R = RowOfKey(Key);
    if (R < 0) return QStringLiteral("(no row)");
    return Table()->item(R, Column) ? Table()->item(R, Column)->text() : QString();
  }
  QString Lettered(const char* Key) { return Cell(Key, TFecLetteringDialog::ColLettrees); }

  // Opens the sample with C001 in the list, then the whole-FEC dialog, and
  // waits for its rows.
  bool OpenDialog() {
    {
      test::TAccountAnswer Account(u"C001");
      Open(Source);
    }
    Action("ActLettrageFec")->trigger();
    return QTest::qWaitFor([this] { return Dialog() != nullptr && !Dialog()->Results().empty(); },
                           60000);
  }
  void Click(const char* Name) {
    QTest::mouseClick(Dialog()->findChild<QPushButton*>(Name), Qt::LeftButton);
  }

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    TPanelAnimation::SetTimeScale(0.05);
    QVERIFY(Folder.isValid());
    Source = Folder.Write("FEC2024.txt", Sample());
  }
  void cleanupTestCase() { TPanelAnimation::SetTimeScale(1.0); }
  void init() { QVERIFY(OpenForm()); }
  void cleanup() { CloseForm(); }

  void oneRowPerThirdParty() {
    QVERIFY(OpenDialog());
    QCOMPARE(Table()->rowCount(), 3);
    // At first in the accounts' order.
    QCOMPARE(Table()->item(0, 0)->text(), QString("C001"));
    QCOMPARE(Table()->item(1, 0)->text(), QString("C002"));
    QCOMPARE(Table()->item(2, 0)->text(), QString("F001"));
    using C = TFecLetteringDialog;
    QCOMPARE(Cell("C002", C::ColTiers), QString("Tiers C002"));
    QCOMPARE(Cell("C002", C::ColOuvertes), QString("6"));
    QCOMPARE(Cell("C002", C::ColSurs), QString("1"));
    QVERIFY(Cell("C002", C::ColAVerifier).toInt() >= 1);
    QCOMPARE(Cell("F001", C::ColRestantes), QString("1"));
    QCOMPARE(Cell("F001", C::ColSoldeAvant), QString("-45,50"));
    QCOMPARE(Cell("F001", C::ColSoldeApres), QString("-45,50"));
    // Sorted by a column, the rows keep their accounts.
    Table()->sortItems(C::ColOuvertes, Qt::DescendingOrder);
    QCOMPARE(Table()->item(0, 0)->text(), QString("C002"));
    QCOMPARE(Table()->item(1, 0)->text(), QString("F001"));
    QCOMPARE(Table()->item(2, 0)->text(), QString("C001"));
    QCOMPARE(Cell("F001", C::ColSoldeAvant), QString("-45,50"));
    const QString Totals = Dialog()->findChild<QLabel*>("LbTotauxFec")->text();
    QVERIFY2(Totals.contains("3 comptes") && Totals.contains("11 lignes ouvertes") &&
                 Totals.contains("3 groupes sûrs"),
             qPrintable(Totals));
  }

  // The sure groups of C002 and F001 in one step, not C001's (the list's);
  // Ctrl+Z takes the step back whole, Ctrl+Maj+Z makes it again.
  void sureGroupsInOneStepUndoneAndRedone() {
    QVERIFY(OpenDialog());
    Click("Btn_LettrerSurs");
    QCOMPARE(Lettered("C002"), QString("2"));
    QCOMPARE(Lettered("F001"), QString("2"));
    QCOMPARE(Lettered("C001"), QString("0"));
    QTest::keyClick(Dialog(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Lettered("C002"), QString("0"));
    QCOMPARE(Lettered("F001"), QString("0"));
    QTest::keyClick(Dialog(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Lettered("C002"), QString("2"));
    QCOMPARE(Lettered("F001"), QString("2"));
    // Lettering them again finds nothing left.
    TDialogAnswers Answers;
    Click("Btn_LettrerSurs");
    QCOMPARE(Answers.Requests.size(), std::size_t{1});
    // Not saved: quitting asks first, and No keeps the window.
    Answers.Queue(TDialogResult::No);
    QVERIFY(!Form->close());
    QCOMPARE(Answers.Requests.back().Text,
             QString("Les lettrages ne sont pas enregistrés. Quitter quand même ?"));
  }

  // C002's proposals opened from its row: two groups to review checked and
  // lettered; the copy written from the dialog and from the window holds
  // every lettering with each account's codes.
  void reviewGroupsCheckedAndOneCopyWritten() {
    QVERIFY(OpenDialog());
    Click("Btn_LettrerSurs");
    Dialog()->OpenRow(RowOfKey("C002"));
    TAutoLetteringDialog* Account = Dialog()->AccountDialog();
    QVERIFY(Account != nullptr);
    QVERIFY(QTest::qWaitFor([Account] { return Account->Proposals() > 0; }, 60000));
    auto* Groups = Account->findChild<QTableWidget*>("TableGroupes");
    QVERIFY(Groups->rowCount() >= 2);
    // Two disjoint pairs of 250,00: the first two rows of the review.
    for (int R = 0; R < 2; ++R) Groups->item(R, 0)->setCheckState(Qt::Checked);
    QTest::mouseClick(Account->findChild<QPushButton*>("Btn_LettrerSelection"), Qt::LeftButton);
    QTRY_COMPARE(Lettered("C002"), QString("6"));
    QCOMPARE(Cell("C002", TFecLetteringDialog::ColSoldeApres), QString("0,00"));

    TFileDialogAnswers Files;
    const QString Copy = Folder.filePath("copie.txt");
    Files.Queue(Copy);
    Click("Btn_EnregistrerFecLettre");
    QCOMPARE(Files.Requests.size(), std::size_t{1});
    QCOMPARE(Files.Requests[0].ProposedName, Folder.filePath("FEC2024-lettre.txt"));
    const QByteArray Bytes = TTestFolder::Read(Copy);
    const TFecFile Lettered = TFecFile::Parse(Bytes.toStdString());
    const auto Key = [&](const char16_t* K) {
      return Lettered.Accounts()[*Lettered.FindAccount(K)];
    };
    QCOMPARE(Key(u"C002").UnletteredCount, std::size_t{0});
    QCOMPARE(Key(u"C002").HighestCode, std::string("AAC"));
    QCOMPARE(Key(u"F001").UnletteredCount, std::size_t{1});
    QCOMPARE(Key(u"C001").UnletteredCount, std::size_t{2});

    // The window's own save writes them too.
    TDialogAnswers Answers;
    const QString FromWindow = Folder.filePath("copie-fenetre.txt");
    Files.Queue(FromWindow);
    Action("ActEnregistrerFec")->trigger();
    QCOMPARE(TTestFolder::Read(FromWindow), Bytes);
  }

  // The window's title names the file and the account in the list, and
  // forgets them when the list is cleared.
  void titleNamesFileAndAccount() {
    {
      test::TAccountAnswer Account(u"C002");
      Open(Source);
    }
    QCOMPARE(Form->windowTitle(), QString("FEC2024.txt — compte C002 (Tiers C002) — Tallivo"));
    TDialogAnswers Answers;
    Answers.Queue(TDialogResult::Yes);
    QTest::mouseClick(Find<QPushButton>("Btn_EffacerTout"), Qt::LeftButton);
    QTRY_COMPARE(Form->windowTitle(), QString("Tallivo"));
  }

  // The counterpart of a payment of 250,00: two invoices of 250,00 match,
  // told apart by their lines' dates and pieces (the memo's tooltips).
  void counterpartLinesTellTheirFecLinesApart() {
    {
      test::TAccountAnswer Account(u"C002");
      Open(Source);
    }
    const QList<QListWidgetItem*> Found = List()->findItems("-250,00", Qt::MatchExactly);
    QVERIFY(!Found.isEmpty());
    List()->setCurrentItem(Found.front());
    Action("ActContrepartie")->trigger();
    QVERIFY(WaitForResults(*Form));
    // The lines of one amount each: "250,00 = 250,00" twice.
    QStringList Details;
    const QStringList Lines = MemoLines(*Form);
    for (int Line = 0; Line < Lines.size(); ++Line) {
      QVERIFY(!Form->Lettering().LineDetails(Line).isEmpty());
      if (Lines[Line] == "250,00 = 250,00") Details << Form->Lettering().LineDetails(Line);
    }
    QCOMPARE(Details.size(), 2);
    QCOMPARE(Details[0], QString("ligne 6 · 01/03/2024 · F003 · Facture F003 · 250,00\n"
                                 "contrepartie : ligne 8 · 10/03/2024 · V03 · Virement · -250,00"));
    QVERIFY(Details[1].startsWith("ligne 7 · 02/03/2024 · F004 · Facture F004 · 250,00\n"));
  }

  // Another file, or another account, replaces the one the dialogs and the
  // whole-file lettering hold: they go first, their threads ended.
  void anotherFileEndsTheYearEndWork() {
    {
      test::TAccountAnswer Account(u"C001");
      Open(Source);
    }
    Action("ActLettrageFec")->trigger();  // its run may still be going
    Action("ActBalanceAgee")->trigger();
    QVERIFY(Dialog() != nullptr);
    TDialogAnswers Answers;
    Answers.Queue(TDialogResult::Yes);  // the list is replaced
    {
      test::TAccountAnswer Account(u"C002");
      Open(Source);
    }
    QVERIFY(Dialog() == nullptr);
    QVERIFY(Find<QWidget>("DlgBalanceAgee") == nullptr);
    QVERIFY(OpenDialog());
    QCOMPARE(Lettered("C002"), QString("0"));
  }

  // One step over many accounts measures the table's cells about once:
  // columns that sized themselves at each cell set measured every row again
  // each time, and a 400-account FEC froze the window for seconds.
  void aStepMeasuresTheCellsOnce() {
    constexpr int Accounts = 120;
    {
      test::TAccountAnswer Account(u"C000");
      Open(Folder.Write("FEC-comptes.txt", test::ManyCustomers(Accounts)));
    }
    Action("ActLettrageFec")->trigger();
    QVERIFY(QTest::qWaitFor([this] { return Dialog() != nullptr && !Dialog()->Results().empty(); },
                            60000));
    QCOMPARE(Table()->rowCount(), Accounts);
    auto* Delegate = new test::TCountingDelegate(Table());
    Table()->setItemDelegate(Delegate);
    QCoreApplication::processEvents();
    Delegate->Measured = 0;
    Click("Btn_LettrerSurs");
    QCoreApplication::processEvents();
    QCOMPARE(Lettered("C119"), QString("2"));
    const long Cells = long{Accounts} * TFecLetteringDialog::ColumnCount;
    QVERIFY2(Delegate->Measured < 4 * Cells, qPrintable(QString::number(Delegate->Measured)));
  }

  // Without a FEC open, both year-end commands ask for one first (the file,
  // then the account), and go on with it; cancelled, nothing opens.
  void withoutAFecTheyAskForOne_data() {
    QTest::addColumn<QString>("Command");
    QTest::addColumn<QString>("Dialog");
    QTest::addColumn<bool>("Chosen");
    QTest::newRow("whole FEC, chosen") << "ActLettrageFec"
                                       << "DlgLettrageFec" << true;
    QTest::newRow("aged balance, chosen") << "ActBalanceAgee"
                                          << "DlgBalanceAgee" << true;
    QTest::newRow("whole FEC, cancelled") << "ActLettrageFec"
                                          << "DlgLettrageFec" << false;
  }
  void withoutAFecTheyAskForOne() {
    QFETCH(QString, Command);
    QFETCH(QString, Dialog);
    QFETCH(bool, Chosen);
    TFileDialogAnswers Files;
    Files.Queue(Chosen ? Source : QString());
    test::TAccountAnswer Account(u"C001");
    Action(Command.toUtf8().constData())->trigger();
    QCOMPARE(Files.Requests.size(), std::size_t{1});
    QCOMPARE(Account.Asked, Chosen ? 1 : 0);
    QCOMPARE(Find<QWidget>(Dialog) != nullptr, Chosen);
    if (Chosen) QCOMPARE(List()->count(), 2);
  }

  // "Voir les propositions du compte…" without a row chosen says what to do.
  void viewWithoutARowAsksForOne() {
    QVERIFY(OpenDialog());
    Table()->setCurrentCell(-1, -1);
    TDialogAnswers Answers;
    Click("Btn_VoirCompte");
    QCOMPARE(Answers.Requests.size(), std::size_t{1});
    QVERIFY(Answers.Requests[0].Text.contains("Choisissez d'abord un compte"));
    QVERIFY(Dialog()->AccountDialog() == nullptr);
  }

  void theListsAccountIsLeftToTheWindow() {
    QVERIFY(OpenDialog());
    TDialogAnswers Answers;
    Dialog()->OpenRow(RowOfKey("C001"));
    QCOMPARE(Answers.Requests.size(), std::size_t{1});
    QVERIFY(Answers.Requests[0].Text.contains("ouvert dans la liste"));
    QVERIFY(Dialog()->AccountDialog() == nullptr);
  }
};

QTEST_MAIN(TFecLetteringWindowTest)
#include "FecLetteringWindowTest.moc"
