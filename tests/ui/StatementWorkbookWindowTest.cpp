// SPDX-License-Identifier: GPL-3.0-or-later
// A bank statement exported as a workbook, reconciled from the window: a
// workbook of two statements asks for its sheet, as an amounts workbook does,
// and the sheet chosen is the one reconciled; a cancel reconciles nothing.

#include <QAction>
#include <QStandardPaths>
#include <QTest>

#include "DialogAnswers.h"
#include "FecAccountAnswer.h"
#include "FileDialogAnswers.h"
#include "FormDriver.h"
#include "ReconciliationDialog.h"
#include "SheetColumnAnswer.h"

using namespace tallivo;

class TStatementWorkbookWindowTest : public QObject, protected TFormFixture {
  Q_OBJECT

  const QString Data = QStringLiteral(TALLIVO_BANK_DATA);

  TReconciliationDialog* Dialog() { return Find<TReconciliationDialog>("DlgRapprochement"); }

  // The month's FEC open on its bank account, then the statement Statement
  // reconciled from the window's command.
  void Reconcile(const QString& Statement) {
    {
      test::TAccountAnswer Account(u"512000");
      Open(Data + "month-fec.txt");
    }
    TFileDialogAnswers Files;
    Files.Queue(Data + Statement);
    Action("ActRapprochement")->trigger();
  }

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    TPanelAnimation::SetTimeScale(0.05);
  }
  void cleanupTestCase() { TPanelAnimation::SetTimeScale(1.0); }
  void init() { QVERIFY(OpenForm()); }
  void cleanup() { CloseForm(); }

  // Both statement sheets offered, none with a column to choose; "Octobre"
  // reconciled: the month's five groups, its fee on the statement alone.
  void sheetAskedThenReconciled() {
    test::TSheetColumnAnswer Answer(TWorkbookPick{u"Octobre", u""});
    TDialogAnswers Answers;
    Reconcile("two-months.xlsx");
    QCOMPARE(Answer.Asked, 1);
    const std::vector<TSheetChoice> Offered{{u"Octobre", {}}, {u"Novembre", {}}};
    QVERIFY(Answer.Shown == Offered);
    QVERIFY(
        QTest::qWaitFor([this] { return Dialog() != nullptr && !Dialog()->IsRunning(); }, 60000));
    QCOMPARE(Dialog()->Result().Matches.size(), std::size_t(5));
    QCOMPARE(Dialog()->Result().UnmatchedStatement.size(), std::size_t(1));
    QVERIFY(Answers.Requests.empty());
  }

  // The question cancelled: no dialog, no warning.
  void cancelReconcilesNothing() {
    test::TSheetColumnAnswer Answer(std::nullopt);
    TDialogAnswers Answers;
    Reconcile("two-months.ods");
    QCOMPARE(Answer.Asked, 1);
    QTest::qWait(50);
    QCOMPARE(Dialog(), nullptr);
    QVERIFY(Answers.Requests.empty());
  }
};

QTEST_MAIN(TStatementWorkbookWindowTest)
#include "StatementWorkbookWindowTest.moc"
