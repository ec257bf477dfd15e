// SPDX-License-Identifier: GPL-3.0-or-later
// The aged balance in the window: the dialog's table with customers and
// suppliers apart, the chart's series holding the buckets' sums of the
// largest balances, the CSV or the workbook saved from the FEC's folder, and
// a lettering made in the window counted before the copy is written.

#include <QAction>
#include <QBarSet>
#include <QChart>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>

#include "AgedBalanceDialog.h"
#include "AutoLetteringDialog.h"
#include "DialogAnswers.h"
#include "FecAccountAnswer.h"
#include "FecSamples.h"
#include "FileDialogAnswers.h"
#include "FormDriver.h"
#include "TableRows.h"
#include "TestFolder.h"
#include "workbooks/CalcCsv.h"
#include "workbooks/Workbook.h"
#include "workbooks/WorkbookRead.h"

using namespace tallivo;

namespace {

std::vector<std::string> Row(const char* Num, const char* Date, const char* Compte, const char* Aux,
                             const char* Piece, const char* Lib, const char* Debit,
                             const char* Credit) {
  return {"OD",  "Divers", Num, Date, Compte, "Compte", Aux, *Aux ? "Tiers" : "", Piece, Date, Lib,
          Debit, Credit,   "",  "",   Date,   "",       ""};
}

// At 30/06/2024 (the last entry): C001 owes 1200,00 invoiced 05/01 (177
// days) and paid 15/05 (46 days), with a reference, and 480,00 from 20/05
// (41 days); C002 80,25 from 25/06; supplier F001 is owed 300,00 from 01/03
// (121 days).
std::string Sample() {
  return test::Render(
      {test::HeaderDebitCredit,
       Row("1", "20240105", "411000", "C001", "F001", "Facture F001", "1200,00", "0,00"),
       Row("1", "20240105", "706000", "", "F001", "Facture F001", "0,00", "1200,00"),
       Row("2", "20240515", "411000", "C001", "VIR01", "Règlement F001", "0,00", "1200,00"),
       Row("2", "20240515", "512000", "", "VIR01", "Règlement F001", "1200,00", "0,00"),
       Row("3", "20240520", "411000", "C001", "F002", "Facture F002", "480,00", "0,00"),
       Row("3", "20240520", "706000", "", "F002", "Facture F002", "0,00", "480,00"),
       Row("4", "20240625", "411000", "C002", "F003", "Facture F003", "80,25", "0,00"),
       Row("4", "20240625", "706000", "", "F003", "Facture F003", "0,00", "80,25"),
       Row("5", "20240301", "401000", "F001", "A77", "Achat A77", "0,00", "300,00"),
       Row("5", "20240301", "607000", "", "A77", "Achat A77", "300,00", "0,00"),
       Row("6", "20240630", "512000", "", "X", "Frais", "0,00", "1,00"),
       Row("6", "20240630", "627000", "", "X", "Frais", "1,00", "0,00")},
      {});
}

}  // namespace

class TAgedBalanceWindowTest : public QObject, protected TFormFixture {
  Q_OBJECT

  TTestFolder Folder;

  TAgedBalanceDialog* Dialog() { return Find<TAgedBalanceDialog>("DlgBalanceAgee"); }
  QTableWidget* Table() { return Dialog()->findChild<QTableWidget*>("TabBalanceAgee"); }

  void OpenCustomer() {
    test::TAccountAnswer Account(u"C001");
    Open(Folder.Write("FEC2024.txt", Sample()));
  }

  // The bytes saved as Name in the test's folder from the dialog on the
  // sample; empty when the save went wrong.
  QByteArray Save(const QString& Name) {
    OpenCustomer();
    Action("ActBalanceAgee")->trigger();
    if (Dialog() == nullptr) return {};
    TFileDialogAnswers Files;
    const QString Path = Folder.filePath(Name);
    QFile::remove(Path);
    Files.Queue(Path);
    QTest::mouseClick(Dialog()->findChild<QPushButton*>("Btn_EnregistrerBalance"), Qt::LeftButton);
    if (Files.Requests.size() != 1 ||
        !Files.Requests[0].Filter.contains(QStringLiteral("Classeurs Excel (*.xlsx)")))
      return {};
    return TTestFolder::Read(Path);
  }

  // The table's rows as "key|label|balance|buckets…".
  QStringList Rows() { return test::TableRows(*Table()); }

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    TPanelAnimation::SetTimeScale(0.05);
    QVERIFY(Folder.isValid());
  }
  void cleanupTestCase() { TPanelAnimation::SetTimeScale(1.0); }
  void init() { QVERIFY(OpenForm()); }
  void cleanup() { CloseForm(); }

  void tableAndChartHoldTheBuckets() {
    OpenCustomer();
    Action("ActBalanceAgee")->trigger();
    QVERIFY(Dialog() != nullptr);
    QVERIFY(Dialog()->isVisible());
    QCOMPARE(Dialog()->Balance().Date, std::string("20240630"));
    const QStringList Expected{"Clients|||||||",
                               "C001|Tiers|480,00|0,00|-720,00|0,00|1 200,00|0,00",
                               "C002|Tiers|80,25|80,25|0,00|0,00|0,00|0,00",
                               "Total clients||560,25|80,25|-720,00|0,00|1 200,00|0,00",
                               "Fournisseurs|||||||",
                               "F001|Tiers|-300,00|0,00|0,00|0,00|-300,00|0,00",
                               "Total fournisseurs||-300,00|0,00|0,00|0,00|-300,00|0,00",
                               "Total général||260,25|80,25|-720,00|0,00|900,00|0,00"};
    QCOMPARE(Rows(), Expected);

    // One bar set per bucket; the categories by magnitude: C001, F001, C002.
    const auto Series = Dialog()->Chart()->series();
    QCOMPARE(Series.size(), 1);
    const auto* Bars = qobject_cast<QStackedBarSeries*>(Series.front());
    QVERIFY(Bars != nullptr);
    QCOMPARE(Bars->count(), 5);
    const QList<QList<qreal>> Values{
        {0, 0, 80.25}, {-720, 0, 0}, {0, 0, 0}, {1200, -300, 0}, {0, 0, 0}};
    for (int B = 0; B < 5; ++B) {
      QList<qreal> Got;
      for (int I = 0; I < Bars->barSets()[B]->count(); ++I) Got << Bars->barSets()[B]->at(I);
      QCOMPARE(Got, Values[B]);
    }
    QCOMPARE(Bars->barSets()[4]->label(), QString("> 180 j"));

    // An earlier date: what was entered after it is gone (C001's payment and
    // F002, C002), and the ages count from it.
    Dialog()->Recompute("20240301");
    QCOMPARE(Rows().size(), 7);
    QCOMPARE(Rows()[1], QString("C001|Tiers|1 200,00|0,00|1 200,00|0,00|0,00|0,00"));
  }

  void savedAsCsvFromTheFecsFolder() {
    OpenCustomer();
    Action("ActBalanceAgee")->trigger();
    TFileDialogAnswers Files;
    const QString Path = Folder.filePath("balance.csv");
    Files.Queue(Path);
    QTest::mouseClick(Dialog()->findChild<QPushButton*>("Btn_EnregistrerBalance"), Qt::LeftButton);
    QCOMPARE(Files.Requests.size(), std::size_t{1});
    QCOMPARE(Files.Requests[0].ProposedName, Folder.filePath("balance-agee-20240630.csv"));
    const QByteArray Csv = TTestFolder::Read(Path);
    QVERIFY2(Csv.startsWith("\xEF\xBB\xBF"
                            "Compte;Libellé;Solde;0-30 j;31-60 j;61-90 j;91-180 j;> 180 j\r\n"),
             Csv.constData());
    QVERIFY(Csv.contains("C001;Tiers;480,00;0,00;-720,00;0,00;1200,00;0,00\r\n"));
    QVERIFY(Csv.endsWith("Total général;;260,25;80,25;-720,00;0,00;900,00;0,00\r\n"));
  }

  // The workbook read back: the CSV's rows, each amount a number to the
  // cent, the balance's date a date on every row, an empty label no cell.
  void savedAsXlsx() {
    const QByteArray Bytes = Save("balance.xlsx");
    QVERIFY(!Bytes.isEmpty());
    const TWorkbook Book = ReadWorkbook(std::string_view(Bytes.constData(), size_t(Bytes.size())));
    QCOMPARE(Book.Sheets.size(), size_t(1));
    QCOMPARE(Book.Sheets[0].Name, std::u16string(u"Balance âgée"));
    QStringList Rows, Kinds;
    for (const TWorkbookRow& Row : Book.Sheets[0].Rows) {
      QStringList Cells(9), Kind(9, QStringLiteral("-"));
      for (const TWorkbookCell& Cell : Row.Cells) {
        Cells[Cell.Column] = QString::fromStdU16String(CellText(Cell));
        Kind[Cell.Column] = Cell.Kind == TWorkbookCellKind::Text     ? QStringLiteral("T")
                            : Cell.Kind == TWorkbookCellKind::Number ? QStringLiteral("N")
                                                                     : QStringLiteral("D");
      }
      Rows << Cells.join(u'|');
      Kinds << Kind.join(QString());
    }
    const QStringList Expected{"Compte|Libellé|Solde|0-30 j|31-60 j|61-90 j|91-180 j|> 180 j|Au",
                               "C001|Tiers|480.00|0.00|-720.00|0.00|1200.00|0.00|30/06/2024",
                               "C002|Tiers|80.25|80.25|0.00|0.00|0.00|0.00|30/06/2024",
                               "Total clients||560.25|80.25|-720.00|0.00|1200.00|0.00|30/06/2024",
                               "F001|Tiers|-300.00|0.00|0.00|0.00|-300.00|0.00|30/06/2024",
                               "Total fournisseurs||-300.00|0.00|0.00|0.00|-300.00|0.00|30/06/2024",
                               "Total général||260.25|80.25|-720.00|0.00|900.00|0.00|30/06/2024"};
    QCOMPARE(Rows, Expected);
    QCOMPARE(Kinds[0], QString("TTTTTTTTT"));
    QCOMPARE(Kinds[1], QString("TTNNNNNND"));
    QCOMPARE(Kinds[3], QString("T-NNNNNND"));
  }

  // The form follows the name's suffix, whatever its case; the dialog
  // offers both.
  void formByTheName_data() {
    QTest::addColumn<QString>("Name");
    QTest::addColumn<bool>("Workbook");
    QTest::newRow("balance.xlsx -> workbook") << "balance.xlsx" << true;
    QTest::newRow("BALANCE.XLSX -> workbook") << "BALANCE.XLSX" << true;
    QTest::newRow("balance.csv -> CSV") << "balance.csv" << false;
    QTest::newRow("balance.txt -> CSV") << "balance.txt" << false;
  }
  void formByTheName() {
    QFETCH(QString, Name);
    QFETCH(bool, Workbook);
    const QByteArray Bytes = Save(Name);
    QCOMPARE(WorkbookFormOf(std::string_view(Bytes.constData(), size_t(Bytes.size()))) ==
                 TWorkbookForm::Xlsx,
             Workbook);
    QCOMPARE(Bytes.startsWith("\xEF\xBB\xBF"
                              "Compte;"),
             !Workbook);
  }

  // LibreOffice Calc opens the workbook (converted headless to CSV, texts
  // quoted): amounts are numbers, the date a date. Skipped where LibreOffice
  // is not installed.
  void savedXlsxOpensInLibreOffice() {
    if (!test::HasCalc()) QSKIP("LibreOffice (soffice) is not installed");
    const QByteArray Bytes = Save("calc.xlsx");
    QVERIFY(!Bytes.isEmpty());
    const QByteArray Csv =
        QByteArray::fromStdString(test::CalcCsv(Bytes.toStdString(), "calc.xlsx"));
    QVERIFY2(Csv.contains("\"C001\";\"Tiers\";480.00;0.00;-720.00;0.00;1,200.00;0.00;30/06/2024\n"),
             Csv.constData());
    QVERIFY2(Csv.endsWith("\"Total général\";;260.25;80.25;-720.00;0.00;900.00;0.00;30/06/2024\n"),
             Csv.constData());
  }

  // The reference group lettered with Ctrl+L, not yet saved: the balance
  // counts it as lettered.
  void reflectsALetteringInTheWindow() {
    TDialogAnswers Answers;
    OpenCustomer();
    Action("ActLettrageAuto")->trigger();
    const auto Auto = [this] { return Find<TAutoLetteringDialog>("DlgLettrageAuto"); };
    QVERIFY(QTest::qWaitFor([&] { return Auto() != nullptr && Auto()->Proposals() > 0; }, 60000));
    QTest::mouseClick(Auto()->findChild<QPushButton*>("Btn_LettrerSelection"), Qt::LeftButton);
    QTRY_VERIFY(ItemTexts(*Form) == QStringList{"480,00"});
    Action("ActBalanceAgee")->trigger();
    QCOMPARE(Rows()[1], QString("C001|Tiers|480,00|0,00|480,00|0,00|0,00|0,00"));
  }
};

QTEST_MAIN(TAgedBalanceWindowTest)
#include "AgedBalanceWindowTest.moc"
