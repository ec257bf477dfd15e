// SPDX-License-Identifier: GPL-3.0-or-later
// Bank reconciliation from the window: the command in both menus, the
// groups side by side with the sure ones checked, two groups to review
// pointed in one step that one Ctrl+Z takes back and Ctrl+Maj+Z makes again,
// the statement's difference (and a balance the file does not give), the
// three saves, the refusals, and a long run stopped or closed without
// holding the window's thread.

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>

#include "ContextMenus.h"
#include "DialogAnswers.h"
#include "FecAccountAnswer.h"
#include "FileDialogAnswers.h"
#include "FormDriver.h"
#include "ReconMonths.h"
#include "ReconciliationCommands.h"
#include "ReconciliationDialog.h"
#include "StallMeter.h"
#include "TestFolder.h"
#include "YearEndCommands.h"
#include "amounts/TextEncoding.h"
#include "yearend/FileLettering.h"

using namespace tallivo;

namespace {

const char* const Header =
    "JournalCode\tJournalLib\tEcritureNum\tEcritureDate\tCompteNum\tCompteLib\tCompAuxNum\t"
    "CompAuxLib\tPieceRef\tPieceDate\tEcritureLib\tDebit\tCredit\tEcritureLet\tDateLet\t"
    "ValidDate\tMontantdevise\tIdevise\r\n";

std::string Row(const char* Num, const char* Date, const char* Compte, const char* Aux,
                const char* Piece, const char* Lib, const char* Debit, const char* Credit) {
  const std::string aux = Aux;
  return std::string("BQ\tBanque\t") + Num + "\t" + Date + "\t" + Compte + "\tCompte\t" + aux +
         "\t" + (aux.empty() ? "" : "Tiers " + aux) + "\t" + Piece + "\t" + Date + "\t" + Lib +
         "\t" + Debit + "\t" + Credit + "\t\t\t" + Date + "\t\t\r\n";
}

// The bank account's lines, by file line: a customer's transfer (2), a
// cheque quoted on the statement (4), two direct debits of 80,00 two days
// apart (6, 8: either statement line fits either, so both are to review) and
// a cheque not cashed yet (10). Books' balance 390,00.
std::string Fec(const char* Bank = "512000", bool SecondBank = false) {
  std::string out = Header;
  out += Row("1", "20251002", Bank, "", "F101", "Client Martin", "1000,00", "0,00");
  out += Row("1", "20251002", "411000", "C001", "F101", "Client Martin", "0,00", "1000,00");
  out += Row("2", "20251003", Bank, "", "1234567", "Cheque Garnier", "0,00", "150,00");
  out += Row("2", "20251003", "401000", "F001", "1234567", "Cheque Garnier", "150,00", "0,00");
  out += Row("3", "20251010", Bank, "", "P1", "Parking", "0,00", "80,00");
  out += Row("3", "20251010", "613200", "", "P1", "Parking", "80,00", "0,00");
  out += Row("4", "20251012", Bank, "", "P2", "Parking", "0,00", "80,00");
  out += Row("4", "20251012", "613200", "", "P2", "Parking", "80,00", "0,00");
  out += Row("5", "20251025", Bank, "", "1234568", "Cheque Leroy", "0,00", "300,00");
  out += Row("5", "20251025", "401000", "F002", "1234568", "Cheque Leroy", "300,00", "0,00");
  if (SecondBank) {
    out += Row("6", "20251005", "512100", "", "T1", "Virement interne", "50,00", "0,00");
    out += Row("6", "20251005", "580000", "", "T1", "Virement interne", "0,00", "50,00");
  }
  return out;
}

// The month on the statement: the transfer, the cheque, the two debits and
// the bank's fee nobody booked. Closing 677,50 explains the books' 390,00.
std::string Statement(bool WithClosing = true) {
  std::string out =
      "Solde initial au 30/09/2025;0,00\n"
      "Date;Libellé;Débit;Crédit\n"
      "02/10/2025;VIR SEPA RECU CLIENT MARTIN;;1 000,00\n"
      "10/10/2025;CHEQUE 1234567;150,00;\n"
      "11/10/2025;PRLV SEPA PARKING;80,00;\n"
      "13/10/2025;PRLV SEPA PARKING;80,00;\n"
      "31/10/2025;FRAIS TENUE DE COMPTE;12,50;\n";
  if (WithClosing) out += "Solde final au 31/10/2025;677,50\n";
  return out;
}

std::string Comma(std::string Canonical) {
  std::replace(Canonical.begin(), Canonical.end(), '.', ',');
  return Canonical;
}

// A generated month of Lines statement lines, as a FEC of its bank account
// (each line against 471000) and a CSV statement: a run that takes a while.
std::pair<std::string, std::string> LongMonth(std::size_t Lines) {
  const bench::TReconMonth month = bench::TReconMonthMaker(7).Make(Lines);
  std::string fec = Header;
  fec += Row("0", "20260301", "411000", "C001", "F1", "Facture", "10,00", "0,00");
  fec += Row("0", "20260301", "706000", "", "F1", "Facture", "0,00", "10,00");
  std::size_t num = 0;
  for (const TFecEntry& e : month.Ledger) {
    const bool debit = e.Amount[0] != '-';
    const std::string amount = Comma(debit ? e.Amount : e.Amount.substr(1));
    const std::string n = std::to_string(++num);
    const std::string piece = ToUtf8(e.PieceRef), label = ToUtf8(e.Label);
    fec += Row(n.c_str(), e.Date.c_str(), "512000", "", piece.c_str(), label.c_str(),
               debit ? amount.c_str() : "0,00", debit ? "0,00" : amount.c_str());
    fec += Row(n.c_str(), e.Date.c_str(), "471000", "", piece.c_str(), label.c_str(),
               debit ? "0,00" : amount.c_str(), debit ? amount.c_str() : "0,00");
  }
  std::string csv = "Date;Libellé;Montant\n";
  for (const TBankTransaction& t : month.Statement.Transactions) {
    const std::string iso = BankDateIso(t.Date);
    csv += iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4) + ";" + t.Label +
           ";" + Comma(CanonicalText(t.Amount)) + "\n";
  }
  return {fec, csv};
}

}  // namespace

class TReconciliationWindowTest : public QObject, protected TFormFixture {
  Q_OBJECT

  TTestFolder Folder;
  QString FecPath, StatementPath;

  TReconciliationDialog* Dialog() { return Find<TReconciliationDialog>("DlgRapprochement"); }
  QTableWidget* Groups() { return Dialog()->findChild<QTableWidget*>("TabGroupesRapprochement"); }
  QString EtatText() { return Dialog()->findChild<QLabel*>("LbEtatDeRapprochement")->text(); }
  TFileLettering& Lettering() {
    return *Find<TYearEndCommands>("YearEndCommands")->FileLettering();
  }
  std::vector<std::size_t> LetteredLines() {
    std::vector<std::size_t> Lines;
    for (const TFecLettering& L : Lettering().Letterings()) Lines.push_back(L.Line);
    return Lines;
  }
  void Click(const char* Name) {
    QTest::mouseClick(Dialog()->findChild<QPushButton*>(Name), Qt::LeftButton);
  }
  // The FEC opened with C001 in the list, then the reconciliation of
  // Statement; true once its groups show.
  bool Reconcile(const QString& Fec, const QString& Statement) {
    {
      test::TAccountAnswer Account(u"C001");
      Open(Fec);
    }
    TFileDialogAnswers Files;
    Files.Queue(Statement);
    Action("ActRapprochement")->trigger();
    return QTest::qWaitFor([this] { return Dialog() != nullptr && !Dialog()->IsRunning(); }, 60000);
  }
  // The group whose first ledger line is the FEC's line Line.
  int RowOfLedgerLine(std::size_t Line) {
    const auto& Matches = Dialog()->Result().Matches;
    for (std::size_t i = 0; i < Matches.size(); ++i)
      if (Dialog()->Ledger()[Matches[i].Ledger.front()].Line == Line) return Dialog()->RowOf(i);
    return -1;
  }
  Qt::CheckState Checked(int Row) {
    return Groups()->item(Row, TReconciliationDialog::ColPointer)->checkState();
  }

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    TPanelAnimation::SetTimeScale(0.05);
    QVERIFY(Folder.isValid());
    FecPath = Folder.Write("FEC2025.txt", Fec());
    StatementPath = Folder.Write("releve.csv", Statement());
  }
  void cleanupTestCase() { TPanelAnimation::SetTimeScale(1.0); }
  void init() { QVERIFY(OpenForm()); }
  void cleanup() { CloseForm(); }

  // The one action is offered in the list's menu and in the window's own.
  void actionInBothMenus_data() {
    QTest::addColumn<QString>("Widget");
    QTest::newRow("the list's menu") << QStringLiteral("TheListeMontants");
    QTest::newRow("the window's menu") << QString();
  }
  void actionInBothMenus() {
    QFETCH(QString, Widget);
    QWidget* Owner = Widget.isEmpty() ? Form.get() : Find<QWidget>(Widget);
    QAction* Rapprochement = Action("ActRapprochement");
    QVERIFY(Rapprochement != nullptr);
    QCOMPARE(Rapprochement->text(), QStringLiteral("Rapprochement bancaire…"));
    const std::unique_ptr<QMenu> Menu = TContextMenu::Of(*Owner).Build(QPoint(1, 1));
    QVERIFY(Menu->actions().contains(Rapprochement));
  }

  // The sure groups (a transfer by its amount, a cheque by its number) come
  // checked; the two debits of one amount are to review, unchecked; the fee
  // and the cheque not cashed are on one side only.
  void groupsShownSureChecked() {
    QVERIFY(Reconcile(FecPath, StatementPath));
    QCOMPARE(Groups()->rowCount(), 4);
    using C = TReconciliationDialog;
    const int Transfer = RowOfLedgerLine(2), Cheque = RowOfLedgerLine(4);
    const int Debit1 = RowOfLedgerLine(6), Debit2 = RowOfLedgerLine(8);
    QVERIFY(Transfer >= 0 && Cheque >= 0 && Debit1 >= 0 && Debit2 >= 0);
    QCOMPARE(Checked(Transfer), Qt::Checked);
    QCOMPARE(Checked(Cheque), Qt::Checked);
    QCOMPARE(Checked(Debit1), Qt::Unchecked);
    QCOMPARE(Checked(Debit2), Qt::Unchecked);
    QCOMPARE(Groups()->item(Cheque, C::ColRegle)->text(), QStringLiteral("référence"));
    QCOMPARE(Groups()->item(Debit1, C::ColEtat)->text(), QStringLiteral("à vérifier"));
    QCOMPARE(Groups()->item(Cheque, C::ColLibelleReleve)->text(), QStringLiteral("CHEQUE 1234567"));
    QCOMPARE(Groups()->item(Cheque, C::ColLibelleFec)->text(), QStringLiteral("Cheque Garnier"));
    QCOMPARE(Groups()->item(Cheque, C::ColMontantReleve)->text(), QStringLiteral("-150,00"));
    QCOMPARE(Groups()->item(Cheque, C::ColMontantFec)->text(), QStringLiteral("-150,00"));
    QCOMPARE(Groups()->item(Cheque, C::ColDateReleve)->text(), QStringLiteral("10/10/2025"));
    QCOMPARE(Groups()->item(Cheque, C::ColDateFec)->text(), QStringLiteral("03/10/2025"));
    QCOMPARE(Groups()->item(Cheque, C::ColPiece)->text(), QStringLiteral("1234567"));
    auto* Singles = Dialog()->findChild<QTableWidget*>("TabLignesSeules");
    QCOMPARE(Singles->rowCount(), 2);
    QStringList Sides, Amounts;
    for (int Row = 0; Row < 2; ++Row) {
      Sides << Singles->item(Row, 0)->text();
      Amounts << Singles->item(Row, 4)->text();
    }
    QVERIFY2(Sides.join('|').contains("Relevé seul") && Sides.join('|').contains("FEC seul"),
             qPrintable(Sides.join('|')));
    QVERIFY2(Amounts.contains("-12,50") && Amounts.contains("-300,00"),
             qPrintable(Amounts.join('|')));
    // Every amount column is wide enough for its text: none is elided.
    for (const int Column : {C::ColMontantReleve, C::ColMontantFec})
      QVERIFY(Groups()->columnWidth(Column) >=
              Groups()->fontMetrics().horizontalAdvance(QStringLiteral("-150,00")));
  }

  // The two debits to review checked and pointed with the sure groups in one
  // step: their lines lettered, with codes after the account's highest;
  // Ctrl+Z takes it all back, Ctrl+Maj+Z makes it again.
  void reviewGroupsPointedUndoneAndRedone() {
    QVERIFY(Reconcile(FecPath, StatementPath));
    const int Debit1 = RowOfLedgerLine(6), Debit2 = RowOfLedgerLine(8);
    Groups()->item(Debit1, TReconciliationDialog::ColPointer)->setCheckState(Qt::Checked);
    Groups()->item(Debit2, TReconciliationDialog::ColPointer)->setCheckState(Qt::Checked);
    Click("Btn_PointerSelection");
    const std::vector<std::size_t> All{2, 4, 6, 8};
    QCOMPARE(LetteredLines(), All);
    QStringList Codes;
    for (const TFecLettering& L : Lettering().Letterings()) Codes << QString::fromStdString(L.Code);
    Codes.sort();
    QCOMPARE(Codes, QStringList({"AAA", "AAB", "AAC", "AAD"}));
    for (int Row = 0; Row < Groups()->rowCount(); ++Row) QVERIFY(Groups()->isRowHidden(Row));

    QTest::keyClick(Dialog(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(LetteredLines().empty());
    for (int Row = 0; Row < Groups()->rowCount(); ++Row) QVERIFY(!Groups()->isRowHidden(Row));
    QTest::keyClick(Dialog(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(LetteredLines(), All);
  }

  // Run again on the same statement after pointing: the pointed groups are
  // found again and shown pointed (hidden), their statement lines are not
  // taken for lines the books lack, and the difference stays 0,00.
  void runAgainAfterPointing() {
    QVERIFY(Reconcile(FecPath, StatementPath));
    Click("Btn_PointerSelection");
    QPointer<TReconciliationDialog> First = Dialog();
    Click("Btn_FermerRapprochement");
    QTRY_VERIFY(First.isNull());
    TFileDialogAnswers Files;
    Files.Queue(StatementPath);
    Action("ActRapprochement")->trigger();
    QTRY_VERIFY(Dialog() != nullptr && !Dialog()->IsRunning());
    const auto& Matches = Dialog()->Result().Matches;
    QCOMPARE(Matches.size(), std::size_t{4});
    int Shown = 0;
    for (std::size_t i = 0; i < Matches.size(); ++i) {
      QCOMPARE(Dialog()->IsPointed(i), Matches[i].Sure);
      Shown += Groups()->isRowHidden(Dialog()->RowOf(i)) ? 0 : 1;
    }
    QCOMPARE(Shown, 2);
    QCOMPARE(Dialog()->findChild<QTableWidget*>("TabLignesSeules")->rowCount(), 2);
    QVERIFY2(EtatText().contains("Différence : 0,00"), qPrintable(EtatText()));
  }

  // The difference is 0,00 when the statement gives its closing balance;
  // without it the balance and the difference are said unknown, until the
  // user types the balance.
  void statementDifference_data() {
    QTest::addColumn<bool>("WithClosing");
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<QString>("Difference");
    QTest::newRow("closing balance in the file") << true << QString() << "Différence : 0,00";
    QTest::newRow("no balance: unknown") << false << QString() << "Différence : inconnue";
    QTest::newRow("no balance, typed") << false << "677,50"
                                       << "Différence : 0,00";
    QTest::newRow("no balance, typed wrong") << false << "600,00"
                                             << "Différence : 77,50";
  }
  void statementDifference() {
    QFETCH(bool, WithClosing);
    QFETCH(QString, Typed);
    QFETCH(QString, Difference);
    const QString Path = Folder.Write("sans-solde.csv", Statement(WithClosing));
    QVERIFY(Reconcile(FecPath, Path));
    if (!Typed.isEmpty()) {
      auto* Solde = Dialog()->findChild<QLineEdit*>("Ed_SoldeReleve");
      Solde->setText(Typed);
      emit Solde->editingFinished();
    }
    QVERIFY2(EtatText().contains(Difference), qPrintable(EtatText()));
    QVERIFY(EtatText().contains("Solde du FEC : 390,00"));
    if (!WithClosing && Typed.isEmpty()) QVERIFY(EtatText().contains("inconnu"));
  }

  // Each save writes what it says: the lettered copy (the pointed lines
  // coded, the source untouched), the statement as CSV and as .xlsx, and
  // the entries of the fee; none over the FEC read.
  void savesWriteWhatTheySay() {
    QVERIFY(Reconcile(FecPath, StatementPath));
    Click("Btn_PointerSelection");
    TFileDialogAnswers Files;
    const QString Copy = Folder.filePath("copie.txt"), Etat = Folder.filePath("etat.csv"),
                  Book = Folder.filePath("etat.xlsx"), Entries = Folder.filePath("ecritures.txt");
    for (const QString& Path : {Copy, Etat, Book, Entries}) Files.Queue(Path);
    Click("Btn_EnregistrerFecRapproche");
    Click("Btn_EnregistrerEtat");
    Click("Btn_EnregistrerEtat");
    Click("Btn_EnregistrerEcritures");
    QCOMPARE(Files.Requests.size(), std::size_t{4});
    QCOMPARE(Files.Requests[0].ProposedName, Folder.filePath("FEC2025-lettre.txt"));
    QVERIFY(Files.Requests[1].Filter.contains("*.xlsx"));

    const QByteArray Lettered = TTestFolder::Read(Copy);
    QVERIFY(Lettered.contains("Client Martin\t1000,00\t0,00\tAAA\t"));
    QVERIFY(Lettered.contains("Cheque Leroy\t0,00\t300,00\t\t\t"));
    QCOMPARE(TTestFolder::Read(FecPath), QByteArray::fromStdString(Fec()));
    const QByteArray Csv = TTestFolder::Read(Etat);
    // The bytes tallivo-cli --etat writes for the same month.
    QCOMPARE(Csv, QByteArray("Rubrique;Date;Ligne;Libellé;Montant\r\n"
                             "\"Solde du relevé\";31/10/2025;;\"\";677,50\r\n"
                             "\"Chèque émis ou paiement non débité\";25/10/2025;10;"
                             "\"Cheque Leroy\";-300,00\r\n"
                             "\"Opération du relevé absente du FEC\";31/10/2025;7;"
                             "\"FRAIS TENUE DE COMPTE\";-12,50\r\n"
                             "\"Solde du FEC\";31/10/2025;;\"\";390,00\r\n"
                             "\"Différence\";31/10/2025;;\"\";0,00\r\n"));
    QVERIFY(TTestFolder::Read(Book).startsWith("PK"));
    const QByteArray Written = TTestFolder::Read(Entries);
    QVERIFY2(Written.startsWith("JournalCode\t"), Written.constData());
    QVERIFY(Written.contains("FRAIS TENUE DE COMPTE"));
    QVERIFY(Written.contains("\t627000\t") && Written.contains("\t512000\t"));

    // Never over the source.
    TDialogAnswers Answers;
    Files.Queue(FecPath);
    Click("Btn_EnregistrerEtat");
    QCOMPARE(Answers.Requests.size(), std::size_t{1});
    QCOMPARE(TTestFolder::Read(FecPath), QByteArray::fromStdString(Fec()));
  }

  // What cannot be reconciled says why, and no dialog opens.
  void refusals_data() {
    QTest::addColumn<QString>("FecText");
    QTest::addColumn<QString>("StatementText");
    QTest::addColumn<QString>("Said");
    QTest::newRow("a FEC for a statement")
        << QString::fromStdString(Fec()) << QString::fromStdString(Fec())
        << "n'est pas un relevé bancaire reconnu";
    QTest::newRow("no bank account")
        << QString::fromStdString(Fec("514000")) << QString::fromStdString(Statement())
        << "aucun compte de banque (512…)";
  }
  void refusals() {
    QFETCH(QString, FecText);
    QFETCH(QString, StatementText);
    QFETCH(QString, Said);
    const QString Fec = Folder.Write("refus-fec.txt", FecText.toStdString());
    const QString Releve = Folder.Write("refus-releve.csv", StatementText.toStdString());
    {
      test::TAccountAnswer Account(u"C001");
      Open(Fec);
    }
    TDialogAnswers Answers;
    TFileDialogAnswers Files;
    Files.Queue(Releve);
    Action("ActRapprochement")->trigger();
    QCOMPARE(Answers.Requests.size(), std::size_t{1});
    QVERIFY2(Answers.Requests[0].Text.contains(Said), qPrintable(Answers.Requests[0].Text));
    QVERIFY(Dialog() == nullptr);
  }

  // No FEC open: the window asks for one (its list account too), then, with
  // two bank accounts, which one; only bank accounts are offered.
  void asksForTheFecAndTheBankAccount() {
    const QString Two = Folder.Write("deux-banques.txt", Fec("512000", true));
    TFileDialogAnswers Files;
    Files.Queue(StatementPath);
    Files.Queue(Two);
    test::TAccountAnswer Account(u"512000");
    Action("ActRapprochement")->trigger();
    QCOMPARE(Account.Asked, 2);
    QCOMPARE(Account.Shown.size(), std::size_t{2});
    QCOMPARE(Account.Shown[0].Key, std::u16string(u"512000"));
    QCOMPARE(Account.Shown[1].Key, std::u16string(u"512100"));
    QTRY_VERIFY(Dialog() != nullptr && !Dialog()->IsRunning());
    QCOMPARE(Dialog()->Ledger().size(), std::size_t{5});
    // The list holds 512000 too: it is lettered there, not here.
    QVERIFY(!Dialog()->findChild<QPushButton*>("Btn_PointerSelection")->isEnabled());
  }

  // Arrêter, closing the dialog or closing the window in the middle of a
  // long run: the window's thread is never held, the progress shows, and a
  // stopped run proposes nothing.
  void stopOrCloseDuringLongRun_data() {
    QTest::addColumn<QString>("How");
    QTest::newRow("Arrêter") << QStringLiteral("stop");
    QTest::newRow("dialog closed") << QStringLiteral("dialog");
    QTest::newRow("window closed") << QStringLiteral("window");
  }
  void stopOrCloseDuringLongRun() {
    QFETCH(QString, How);
    static const auto Long = LongMonth(12000);
    const QString Fec = Folder.Write("long-fec.txt", Long.first);
    const QString Releve = Folder.Write("long.csv", Long.second);
    {
      test::TAccountAnswer Account(u"C001");
      Open(Fec);
    }
    TFileDialogAnswers Files;
    Files.Queue(Releve);
    Action("ActRapprochement")->trigger();
    QTRY_VERIFY(Dialog() != nullptr && Dialog()->IsRunning());
    auto* Progress = Dialog()->findChild<QProgressBar*>("ProgressRapprochement");
    QTRY_VERIFY_WITH_TIMEOUT(Progress->value() > 0 || !Dialog()->IsRunning(), 30000);
    QVERIFY(Dialog()->IsRunning());
    TStallMeter Meter;
    if (How == "window") {
      QElapsedTimer Clock;
      Clock.start();
      Form.reset();
      qInfo("window closed in %lld ms", Clock.elapsed());
      QVERIFY2(Clock.elapsed() < 2000, qPrintable(QString::number(Clock.elapsed())));
      return;
    }
    if (How == "dialog") {
      QPointer<TReconciliationDialog> Shown = Dialog();
      Click("Btn_FermerRapprochement");
      QTRY_VERIFY(Shown.isNull());
    } else {
      Click("Btn_ArreterRapprochement");
      QTRY_VERIFY_WITH_TIMEOUT(!Dialog()->IsRunning(), 30000);
      QVERIFY(Dialog()->findChild<QLabel*>("LbEtatRapprochement")->text().contains("arrêté"));
      QCOMPARE(Groups()->rowCount(), 0);
    }
    QTest::qWait(50);
    qInfo("longest wait of the event loop: %lld ms", Meter.Longest());
    QVERIFY2(Meter.Longest() < StallBound, qPrintable(QString::number(Meter.Longest())));
  }
};

QTEST_MAIN(TReconciliationWindowTest)
#include "ReconciliationWindowTest.moc"
