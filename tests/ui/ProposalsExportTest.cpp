// SPDX-License-Identifier: GPL-3.0-or-later
// The automatic lettering's proposals saved from its dialog: one row per line
// of each group, as .xlsx (read back: numbers, dates, texts) or as CSV
// (guarded texts, the decimal separator of the settings).

#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include "AutoLetteringDialog.h"
#include "DialogAnswers.h"
#include "FormDriver.h"
#include "ProposalsExport.h"
#include "TestFolder.h"
#include "workbooks/Workbook.h"
#include "workbooks/XlsxReader.h"

using namespace tallivo;

namespace {

// Invoice F1 and its payment quoting it, and two lines that balance alone.
std::vector<TAutoLine> Lines() {
  return {{2, "1200.00", "20240105", u"F1", u"Facture F1"},
          {3, "-1200.00", "20240110", u"F1", u"=Règlement F1"},
          {4, "50.00", "20240201", u"F2", u"Facture F2"},
          {5, "-50.00", "20240203", u"R2", u"Virement"}};
}

QString Rule(const TAutoGroup& Group) {
  return Group.Sure ? QStringLiteral("Sûr") : QStringLiteral("À vérifier");
}

}  // namespace

class TProposalsExportTest : public QObject {
  Q_OBJECT

  TTestFolder Folder;

  TAutoResult Result() {
    TAutoResult Result;
    Result.Groups = {{{0, 1}, true, TAutoRule::Reference, 0, false, "0"},
                     {{2, 3}, false, TAutoRule::Review, 1, false, "0.00"}};
    return Result;
  }

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(Folder.isValid());
  }

  void csvGuardsAndSeparates() {
    const QByteArray Csv = TableCsv(ProposalsTable(Lines(), Result(), true, Rule), u',');
    QCOMPARE(Csv, QByteArray("\xEF\xBB\xBFGroupe;Règle;Ligne;Date;Pièce;Libellé;Montant;Écart\r\n"
                             "1;Sûr;2;2024-01-05;F1;Facture F1;1200,00;\r\n"
                             "1;Sûr;3;2024-01-10;F1;'=Règlement F1;-1200,00;\r\n"
                             "2;À vérifier;4;2024-02-01;F2;Facture F2;50,00;\r\n"
                             "2;À vérifier;5;2024-02-03;R2;Virement;-50,00;\r\n"));
  }

  // From the dialog, on a plain list: no FEC columns; the .xlsx reads back.
  void savedFromTheDialog() {
    TFormatSettingsScope Settings(DecimalComma);
    std::vector<TAutoLine> Plain;
    for (const TAutoLine& Line : Lines()) Plain.push_back({Line.Line, Line.Amount, {}, {}, {}});
    TAutoLetteringDialog Dialog(nullptr, Plain, false, QStringLiteral("Liste"));
    Dialog.show();
    QTRY_VERIFY(Dialog.Proposals() > 0 && !Dialog.IsRunning());
    auto* Save = Dialog.findChild<QPushButton*>("Btn_EnregistrerPropositions");
    QVERIFY(Save != nullptr);
    QVERIFY(Save->isEnabled());
    TFileDialogAnswers Files;
    TDialogAnswers Answers;
    const QString Path = Folder.filePath("propositions.xlsx");
    Files.Queue(Path);
    QTest::mouseClick(Save, Qt::LeftButton);
    QVERIFY(Answers.Requests.empty());
    const QByteArray Bytes = TTestFolder::Read(Path);
    const TWorkbook Book = ReadXlsx(std::string_view(Bytes.constData(), size_t(Bytes.size())));
    const auto& Rows = Book.Sheets.at(0).Rows;
    QCOMPARE(Book.Sheets[0].Name, std::u16string(u"Propositions"));
    QCOMPARE(Rows.front().Cells.size(), size_t(5));  // Groupe, Règle, Ligne, Montant, Écart
    QVERIFY(Rows.size() > 1);
    QStringList Amounts;
    for (std::size_t I = 1; I < Rows.size(); ++I) {
      QCOMPARE(Rows[I].Cells.at(3).Kind, TWorkbookCellKind::Number);
      Amounts << QString::fromStdU16String(CellText(Rows[I].Cells[3]));
    }
    Amounts.sort();
    QCOMPARE(Amounts, (QStringList{"-1200.00", "-50.00", "1200.00", "50.00"}));
  }
};

QTEST_MAIN(TProposalsExportTest)
#include "ProposalsExportTest.moc"
