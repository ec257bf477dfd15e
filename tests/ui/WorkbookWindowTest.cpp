// SPDX-License-Identifier: GPL-3.0-or-later
// Workbooks in the window: an .xlsx, .ods or .xls opened by the menu, a drop
// or `tallivo FILE` (found from its bytes, whatever its name), the sheet and
// column asked when the workbook leaves the choice, the refusals, and the
// results saved as .xlsx.

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "DialogAnswers.h"
#include "FileDialogs.h"
#include "FormDriver.h"
#include "ResultsExport.h"
#include "SheetColumnAnswer.h"
#include "SheetColumnDialog.h"
#include "StartupFile.h"
#include "TestFolder.h"
#include "amounts/FormatSettings.h"
#include "workbooks/Workbook.h"
#include "workbooks/XlsxReader.h"

using namespace tallivo;
using tallivo::test::TSheetColumnAnswer;

namespace {

QString Corpus(const QString& Name) {
  return QStringLiteral(TALLIVO_WORKBOOK_DATA "/") + Name;
}

}  // namespace

class TWorkbookWindowTest : public QObject, protected TFormFixture {
  Q_OBJECT

  TTestFolder Folder;

  // The corpus file copied under Name: the reader goes by the bytes.
  QString Copy(const QString& File, const QString& Name) {
    const QByteArray Bytes = TTestFolder::Read(Corpus(File));
    return Folder.Write(Name, Bytes.toStdString());
  }

 private slots:
  void initTestCase() { QVERIFY(Folder.isValid()); }
  void init() { QVERIFY(OpenForm()); }
  void cleanup() { CloseForm(); }

  // Two sheets with amounts: the question lists both; the sheet chosen
  // fills the list. A column choice: the column chosen. Every form alike.
  void opensThroughTheQuestion_data() {
    QTest::addColumn<QString>("File");
    QTest::addColumn<QString>("Sheet");
    QTest::addColumn<QString>("Column");
    QTest::addColumn<int>("Choices");
    QTest::addColumn<QStringList>("Items");
    for (const QString Kind : {"xlsx", "ods", "xls"}) {
      QTest::addRow("%s: two sheets, Banque", qPrintable(Kind))
          << "deux-feuilles." + Kind << "Banque"
          << ""
          << 2
          // .xlsx and .ods keep the "0.00" format's decimals; libfreexl gives no formats.
          << (Kind == "xls" ? QStringList{"100", "-40,25", "0,07"}
                            : QStringList{"100,00", "-40,25", "0,07"});
      QTest::addRow("%s: two columns, C", qPrintable(Kind))
          << "colonnes." + Kind << "Feuil1"
          << "C" << 1
          << (Kind == "xls" ? QStringList{"120", "60,6", "10"}
                            : QStringList{"120,00", "60,60", "10,00"});
    }
  }
  void opensThroughTheQuestion() {
    QFETCH(QString, File);
    QFETCH(QString, Sheet);
    QFETCH(QString, Column);
    QFETCH(int, Choices);
    QFETCH(QStringList, Items);
    TSheetColumnAnswer Answer(TWorkbookPick{Sheet.toStdU16String(), Column.toStdU16String()});
    TDialogAnswers Answers;
    Open(Copy(File, "classeur.bin"));
    QCOMPARE(Answer.Asked, 1);
    QCOMPARE(static_cast<int>(Answer.Shown.size()), Choices);
    QCOMPARE(ItemTexts(*Form), Items);
    QVERIFY(Answers.Requests.empty());
  }

  // Cancelled: nothing added, nothing said.
  void cancelLeavesTheList() {
    TSheetColumnAnswer Answer(std::nullopt);
    TDialogAnswers Answers;
    Open(Copy("deux-feuilles.xlsx", "deux.xlsx"));
    QCOMPARE(Answer.Asked, 1);
    QVERIFY(ItemTexts(*Form).isEmpty());
    QVERIFY(Answers.Requests.empty());
  }

  // A broken workbook, and a faulty cell: a warning, the list as it was.
  void refusals_data() {
    QTest::addColumn<QByteArray>("Bytes");
    QTest::addColumn<QString>("Warning");
    QTest::newRow("broken zip") << QByteArray("PK\x03\x04 broken", 11)
                                << "Le classeur « %1 » n'a pas pu être lu ; aucun montant n'a "
                                   "été ajouté.\nLe classeur est abîmé : son archive zip ne se lit "
                                   "pas.";
    QTest::newRow("faulty cell") << TTestFolder::Read(Corpus("faute.ods"))
                                 << "Aucun montant n'a été ajouté :\nFeuil1!A3 : « abc » n'est pas "
                                    "un montant.";
  }
  void refusals() {
    QFETCH(QByteArray, Bytes);
    QFETCH(QString, Warning);
    TSheetColumnAnswer Answer(std::nullopt);
    TDialogAnswers Answers;
    const QString Path = Folder.Write("refus.xlsx", Bytes.toStdString());
    Open(Path);
    QCOMPARE(Answer.Asked, 0);
    QVERIFY(ItemTexts(*Form).isEmpty());
    QCOMPARE(Answers.Requests.size(), size_t(1));
    QCOMPARE(Answers.Requests[0].Text, Warning.contains("%1") ? Warning.arg(Path) : Warning);
  }

  // The dialog itself: the column box follows the sheet, enabled only where
  // there is a column to choose (saying why where there is none), each column
  // named by its header or, without one, by its first amounts; the pick is
  // what is selected.
  void dialogFollowsTheSheet() {
    const TFormatSettings Before = FormatSettings;
    FormatSettings = {u',', u' '};
    const std::vector<TSheetChoice> Choices{
        {u"Factures", {}},
        {u"Relevé", {{u"B", u"HT", {}}, {u"C", u"TTC", {}}}},
        {u"Brouillon", {{u"A", u"", {"1234.5", "-12"}}, {u"B", u"", {}}}}};
    TSheetColumnDialog Dialog(Form.get(), "deux.xlsx", Choices);
    QCOMPARE(Dialog.objectName(), QString("DlgFeuilleColonne"));
    auto* Sheets = Dialog.findChild<QComboBox*>("CmbFeuille");
    auto* Columns = Dialog.findChild<QComboBox*>("CmbColonne");
    QVERIFY(Sheets && Columns);
    QVERIFY(!Columns->isEnabled());
    QCOMPARE(Columns->currentText(), QString("la feuille se lit telle quelle"));
    QCOMPARE(Dialog.Chosen().Sheet, std::u16string(u"Factures"));
    QVERIFY(Dialog.Chosen().Column.empty());
    Sheets->setCurrentIndex(1);
    QVERIFY(Columns->isEnabled());
    QCOMPARE(Columns->count(), 2);
    QCOMPARE(Columns->itemText(1), QString("C (TTC)"));
    Columns->setCurrentIndex(1);
    QCOMPARE(Dialog.Chosen().Sheet, std::u16string(u"Relevé"));
    QCOMPARE(Dialog.Chosen().Column, std::u16string(u"C"));
    Sheets->setCurrentIndex(2);
    QCOMPARE(Columns->itemText(0), QString("A : 1 234,50 ; -12,00…"));
    QCOMPARE(Columns->itemText(1), QString("B"));
    QCOMPARE(Dialog.Chosen().Column, std::u16string(u"A"));
    FormatSettings = Before;
  }

  // `tallivo FILE` with a workbook, and the real dialog answered by a click:
  // the modal question is found once it opens.
  void startupFileAsksInTheDialog() {
    TDialogAnswers Answers;
    QTimer::singleShot(0, qApp, [] {
      QTRY_VERIFY(qobject_cast<QDialog*>(QApplication::activeModalWidget()) != nullptr);
      auto* Dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QCOMPARE(Dialog->objectName(), QString("DlgFeuilleColonne"));
      Dialog->findChild<QComboBox*>("CmbFeuille")->setCurrentIndex(1);
      Dialog->accept();
    });
    QVERIFY(OpenStartupFile(*Form, {Copy("deux-feuilles.ods", "deux.ods")}));
    QCOMPARE(ItemTexts(*Form), (QStringList{"100,00", "-40,25", "0,07"}));
  }

  // A user's round: the workbook dropped, its sheet chosen, the search run,
  // the results saved as .xlsx: read back, the amounts are numbers.
  void dropSearchAndSaveAsXlsx() {
    const QString Path = DropSearchAndSave();
    QVERIFY(!Path.isEmpty());
    // The save dialog opens beside the dropped workbook, not in the home folder.
    QCOMPARE(DialogFolder(), QFileInfo(Path).absolutePath());
    const QByteArray Bytes = TTestFolder::Read(Path);
    const TWorkbook Book = ReadXlsx(std::string_view(Bytes.constData(), size_t(Bytes.size())));
    const auto& Rows = Book.Sheets.at(0).Rows;
    QCOMPARE(Rows.size(), size_t(4));
    QCOMPARE(Rows[0].Cells.at(1).Text, std::u16string(u"Montant"));
    QStringList Amounts;
    for (size_t I = 1; I < Rows.size(); ++I) {
      QCOMPARE(Rows[I].Cells.at(1).Kind, TWorkbookCellKind::Number);
      Amounts << QString::fromStdU16String(CellText(Rows[I].Cells[1]));
    }
    QCOMPARE(Amounts, (QStringList{"100.00", "-40.25", "0.07"}));
  }

  // Amounts from a FEC bring their columns: the date a date, the line a
  // number, a label that begins like a formula a text as it is.
  void resultsOfAFecAsXlsx() {
    const QList<TResultRow> Rows{{1, "1200,00", "2024-01-05", "F001", "=HYPERLINK(1)", 2},
                                 {1, "-1200,00", "2024-01-10", "VIR1", "Virement", 4},
                                 {2, "12,5"}};
    const QByteArray Bytes = ResultsXlsx(Rows);
    const TWorkbook Book = ReadXlsx(std::string_view(Bytes.constData(), size_t(Bytes.size())));
    const auto& Sheet = Book.Sheets.at(0);
    QCOMPARE(Sheet.Name, std::u16string(u"Résultats"));
    QStringList Header;
    for (const TWorkbookCell& Cell : Sheet.Rows.at(0).Cells)
      Header << QString::fromStdU16String(Cell.Text);
    QCOMPARE(Header, (QStringList{"Combinaison", "Montant", "Date", "Pièce", "Libellé", "Ligne"}));
    const auto& First = Sheet.Rows.at(1).Cells;
    QCOMPARE(First.at(1).Kind, TWorkbookCellKind::Number);
    QCOMPARE(CellText(First.at(1)), std::u16string(u"1200.00"));
    QCOMPARE(First.at(2).Kind, TWorkbookCellKind::Date);
    QCOMPARE(CellText(First.at(2)), std::u16string(u"05/01/2024"));
    QCOMPARE(First.at(4).Kind, TWorkbookCellKind::Text);
    QCOMPARE(First.at(4).Text, std::u16string(u"=HYPERLINK(1)"));
    QCOMPARE(CellText(First.at(5)), std::u16string(u"2"));
    QCOMPARE(Sheet.Rows.at(3).Cells.size(), size_t(2));  // a typed amount has no FEC cells
    QCOMPARE(CellText(Sheet.Rows.at(3).Cells.at(1)), std::u16string(u"12.50"));
  }

  // The same file opened by LibreOffice Calc (headless, converted to CSV,
  // texts quoted): the amounts come out as numbers, to the cent. Skipped
  // where LibreOffice is not installed.
  void savedXlsxOpensInLibreOffice() {
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
      QSKIP("LibreOffice (soffice) is not installed");
    const QString Path = DropSearchAndSave();
    QVERIFY(!Path.isEmpty());
    QProcess Calc;
    Calc.setWorkingDirectory(Folder.path());
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert(QStringLiteral("HOME"), Folder.path());
    Calc.setProcessEnvironment(Environment);
    Calc.start(QStringLiteral("soffice"),
               {"--headless", "--convert-to",
                "csv:Text - txt - csv (StarCalc):59,34,76,1,,1033,true,true,true", Path});
    QVERIFY(Calc.waitForFinished(120000));
    QCOMPARE(Calc.exitCode(), 0);
    QCOMPARE(TTestFolder::Read(Folder.filePath("resultats.csv")),
             QByteArray("\"Combinaison\";\"Montant\"\n1;100.00\n1;-40.25\n1;0.07\n"));
  }

 private:
  // The round up to the file saved; "" when a step went wrong.
  QString DropSearchAndSave() {
    TSheetColumnAnswer Answer(TWorkbookPick{u"Banque", u""});
    TDialogAnswers Answers;
    QMimeData Data;
    Data.setUrls({QUrl::fromLocalFile(Copy("deux-feuilles.xlsx", "deux-feuilles.xlsx"))});
    const QPoint At(5, 5);
    QDragEnterEvent Enter(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form.get(), &Enter);
    if (!Enter.isAccepted()) return {};
    QDropEvent Drop(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form.get(), &Drop);
    if (!QTest::qWaitFor([this] { return ItemTexts(*Form).size() == 3; }, 30000)) return {};
    if (ItemTexts(*Form) != QStringList{"100,00", "-40,25", "0,07"}) return {};
    Find<QLineEdit>("Ed_Cible")->setText("59,82");
    QTest::mouseClick(Find<QPushButton>("Btn_Rechercher"), Qt::LeftButton);
    if (!WaitForResults(*Form) || MemoLines(*Form).size() != 1) return {};
    TFileDialogAnswers Files;
    const QString Path = Folder.filePath("resultats.xlsx");
    Files.Queue(Path);
    Action("ActEnregistrerResultats")->trigger();
    if (!Files.Requests.at(0).Filter.contains("Classeurs Excel (*.xlsx)") ||
        !Answers.Requests.empty())
      return {};
    return Path;
  }
};

QTEST_MAIN(TWorkbookWindowTest)
#include "WorkbookWindowTest.moc"
