// The results, out of the window: the rows taken from the result lines, the
// text "Copier pour un tableur" puts on the clipboard, the CSV file and a
// save that fails.

#include <sys/resource.h>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>

#include "ContextMenus.h"
#include "DialogAnswers.h"
#include "FileDialogAnswers.h"
#include "FormDriver.h"
#include "ResultsExport.h"

using namespace tallivo;

Q_DECLARE_METATYPE(tallivo::TResultRow)
Q_DECLARE_METATYPE(QList<tallivo::TResultRow>)

namespace {

QByteArray ReadAll(const QString& Path) {
  QFile File(Path);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("<unreadable>");
}

void WriteAll(const QString& Path, const QByteArray& Bytes) {
  QFile File(Path);
  QVERIFY(File.open(QIODevice::WriteOnly));
  QCOMPARE(File.write(Bytes), Bytes.size());
}

// Lowers the largest file this process may write, so that a write fails
// part-way the way a full disk makes it fail (root included, which no
// permission stops); puts the limit back when it goes out of scope. The
// signal such a write raises is ignored meanwhile, so that it fails with
// EFBIG instead of ending the process.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t Bytes) {
    FSavedHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &FSaved);
    rlimit Limit = FSaved;
    Limit.rlim_cur = Bytes;
    setrlimit(RLIMIT_FSIZE, &Limit);
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &FSaved);
    std::signal(SIGXFSZ, FSavedHandler);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  rlimit FSaved{};
  void (*FSavedHandler)(int) = SIG_DFL;
};

// The example's rows, decimal comma.
const QString ExampleSpreadsheetText = QStringLiteral(
    "Combinaison\tMontant\n"
    "1\t10,42\n1\t-12,00\n1\t5,69\n1\t46,00\n1\t20,00\n1\t32,99\n1\t25,00\n1\t17,78\n"
    "2\t69,61\n2\t32,64\n2\t15,88\n2\t25,00\n2\t2,75\n");

const QByteArray ExampleCsv = QByteArrayLiteral(
    "\xEF\xBB\xBF"
    "Combinaison;Montant\r\n"
    "1;10,42\r\n1;-12,00\r\n1;5,69\r\n1;46,00\r\n1;20,00\r\n1;32,99\r\n1;25,00\r\n1;17,78\r\n"
    "2;69,61\r\n2;32,64\r\n2;15,88\r\n2;25,00\r\n2;2,75\r\n");

}  // namespace

class TResultsExportTest : public QObject, protected TFormFixture {
  Q_OBJECT

  QPlainTextEdit* Memo() { return Find<QPlainTextEdit>("memoResultat"); }
  QAction* Action(const char* Name) { return Form->findChild<QAction*>(Name); }

  // "Charger l'exemple" and its search, up to the results panel in view.
  bool SearchExample() {
    if (!ShowHelpPanel(*Form)) return false;
    QTest::mouseClick(Find<QPushButton>("Btn_Exemple"), Qt::LeftButton);
    return WaitForResults(*Form);
  }

 private slots:
  void initTestCase() { TPanelAnimation::SetTimeScale(0.1); }
  void cleanupTestCase() { TPanelAnimation::SetTimeScale(1.0); }

  void init() { QVERIFY(OpenForm()); }
  void cleanup() { CloseForm(); }

  void resultRows_data() {
    QTest::addColumn<QStringList>("Lines");
    QTest::addColumn<QChar>("Group");
    QTest::addColumn<QList<TResultRow>>("Rows");
    QTest::newRow("one amount per row, numbered by line")
        << QStringList{"1,00 + -2,00 = -1,00", "-1,00 = -1,00"} << QChar(u' ')
        << QList<TResultRow>{{1, "1,00"}, {1, "-2,00"}, {2, "-1,00"}};
    // A notice is neither copied nor counted: the combination after it is 1.
    QTest::newRow("notices skipped and not numbered")
        << QStringList{"Attention - Le montant a rechercher est zéro! ", "5,00 + -5,00 = 0,00",
                       "Information - Pas de solution"}
        << QChar(u' ') << QList<TResultRow>{{1, "5,00"}, {1, "-5,00"}};
    // The empty combination is a combination line with no amount.
    QTest::newRow("empty combination numbered, no row")
        << QStringList{" = 0,00", "2,00 = 0,00"} << QChar(u' ') << QList<TResultRow>{{2, "2,00"}};
    // The French locale's narrow no-break space would make Calc read text.
    QTest::newRow("narrow no-break space groups dropped")
        << QStringList{QString("1\u202F234,56 + -1\u202F000\u202F000,00 = -998\u202F765,44")}
        << QChar(0x202F) << QList<TResultRow>{{1, "1234,56"}, {1, "-1000000,00"}};
    QTest::newRow("comma groups dropped with a decimal point")
        << QStringList{"1,234.56 + 7.00 = 1,241.56"} << QChar(u',')
        << QList<TResultRow>{{1, "1234.56"}, {1, "7.00"}};
    QTest::newRow("no group separator: amounts as written")
        << QStringList{"1234,56 + -0,50 = 1234,06"} << QChar()
        << QList<TResultRow>{{1, "1234,56"}, {1, "-0,50"}};
    // The long-list search writes its count and nearest sums among the lines.
    QTest::newRow("counts and nearest-sum headings skipped")
        << QStringList{"2 combinaison(s) sur 25 montants (les 1000 premières)", "5,00 = 5,00",
                       "Plus proche en dessous : 7,00 (écart -1,00)", "1 combinaison(s)"}
        << QChar(u' ') << QList<TResultRow>{{1, "5,00"}};
    // A lettered line's code is no amount.
    QTest::newRow("lettering code left out")
        << QStringList{"AAB : 10,42 + -3,00 = 7,42"} << QChar(u' ')
        << QList<TResultRow>{{1, "10,42"}, {1, "-3,00"}};
    QTest::newRow("a line that merely starts like a notice word is a combination")
        << QStringList{"Attention-1,00 = 1,00"} << QChar(u' ')
        << QList<TResultRow>{{1, "Attention-1,00"}};
  }

  void resultRows() {
    QFETCH(QStringList, Lines);
    QFETCH(QChar, Group);
    QFETCH(QList<TResultRow>, Rows);
    QCOMPARE(ResultRows(Lines, Group), Rows);
  }

  void resultsCsv_data() {
    QTest::addColumn<QChar>("Decimal");
    QTest::addColumn<QList<TResultRow>>("Rows");
    QTest::addColumn<QByteArray>("Csv");
    QTest::newRow("decimal comma: semicolons")
        << QChar(u',') << QList<TResultRow>{{1, "1 234,50"}, {2, "-3,00"}}
        << QByteArray(
               "\xEF\xBB\xBF"
               "Combinaison;Montant\r\n1;1 234,50\r\n2;-3,00\r\n");
    // With a decimal point the group separator is often ",": such a cell is
    // quoted so that it stays one cell.
    QTest::newRow("decimal point: commas, grouped amount quoted")
        << QChar(u'.') << QList<TResultRow>{{1, "1,234.50"}, {1, "7.00"}}
        << QByteArray(
               "\xEF\xBB\xBF"
               "Combinaison,Montant\r\n1,\"1,234.50\"\r\n1,7.00\r\n");
    QTest::newRow("no rows: the header alone") << QChar(u',') << QList<TResultRow>{}
                                               << QByteArray(
                                                      "\xEF\xBB\xBF"
                                                      "Combinaison;Montant\r\n");
  }

  void resultsCsv() {
    QFETCH(QChar, Decimal);
    QFETCH(QList<TResultRow>, Rows);
    QFETCH(QByteArray, Csv);
    QCOMPARE(ResultsCsv(Rows, Decimal), Csv);
  }

  // The memo's context menu: its own edit commands first, then the two added.
  void memoContextMenu() {
    const std::unique_ptr<QMenu> Menu = TContextMenu::Of(*Memo()).Build(QPoint(5, 5));
    QStringList Names;
    for (const QAction* Entry : Menu->actions())
      if (!Entry->isSeparator()) Names << Entry->objectName();
    QVERIFY2(Names.contains("edit-copy"), qPrintable(Names.join(' ')));
    QVERIFY(Names.indexOf("edit-copy") < Names.indexOf("ActCopierTableur"));
    // Other commands may follow: the menu is extended by adding actions.
    QCOMPARE(Names.mid(Names.indexOf("ActCopierTableur"), 2),
             (QStringList{"ActCopierTableur", "ActEnregistrerResultats"}));
    QCOMPARE(Action("ActCopierTableur")->text(), QStringLiteral("Copier pour un tableur"));
    QCOMPARE(Action("ActEnregistrerResultats")->text(),
             QStringLiteral("Enregistrer les résultats…"));
  }

  // After the example's search: the tab-separated rows on the clipboard,
  // while Ctrl+C on a selection still copies just the selection.
  void copierTableurAfterExample() {
    TDialogAnswers Answers;
    QVERIFY(SearchExample());

    Action("ActCopierTableur")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), ExampleSpreadsheetText);

    Memo()->setFocus();
    Memo()->selectAll();
    QTest::keyClick(Memo(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), ExampleLines(u',').join(u'\n'));
    QVERIFY(Answers.Requests.empty());
  }

  // Ctrl+S with the results in view saves the CSV; before any result it does
  // nothing, not even a dialog.
  void saveWithCtrlS() {
    TDialogAnswers Answers;
    TFileDialogAnswers Files;
    QTemporaryDir Folder;
    const QString Path = Folder.filePath("resultats.csv");
    Files.Queue(Path);

    QTest::keyClick(Form.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(Files.Requests.empty());

    QVERIFY(SearchExample());
    QTest::keyClick(Form.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(Files.Requests.size(), size_t(1));
    QCOMPARE(Files.Requests[0].Mode, TFileDialogMode::Save);
    QCOMPARE(ReadAll(Path), ExampleCsv);
    QVERIFY(Answers.Requests.empty());
  }

  void saveFails_data() {
    QTest::addColumn<QString>("Where");
    QTest::addColumn<int>("SizeLimit");
    QTest::newRow("folder missing") << "missing/resultats.csv" << 0;
    QTest::newRow("the name of a folder") << "folder" << 0;
    // The write itself fails part-way, as on a full disk.
    QTest::newRow("write cut short, existing file kept") << "existing.csv" << 40;
  }

  // A save that fails says where and why, replaces nothing and keeps the
  // results on screen.
  void saveFails() {
    QFETCH(QString, Where);
    QFETCH(int, SizeLimit);
    TDialogAnswers Answers;
    TFileDialogAnswers Files;
    QTemporaryDir Folder;
    QVERIFY(QDir(Folder.path()).mkdir("folder"));
    const QByteArray Before = "Combinaison;Montant\r\n9;99,99\r\n";
    WriteAll(Folder.filePath("existing.csv"), Before);
    QVERIFY(SearchExample());
    const QString Path = Folder.filePath(Where);
    Files.Queue(Path);

    {
      std::unique_ptr<TFileSizeLimit> Limit;
      if (SizeLimit > 0) Limit = std::make_unique<TFileSizeLimit>(rlim_t(SizeLimit));
      Action("ActEnregistrerResultats")->trigger();
    }

    QCOMPARE(Answers.Requests.size(), size_t(1));
    QCOMPARE(Answers.Requests[0].Kind, TDialogKind::Warning);
    QVERIFY2(Answers.Requests[0].Text.startsWith(
                 "Les résultats n'ont pas pu être enregistrés dans « " + Path + " » : "),
             qPrintable(Answers.Requests[0].Text));
    QCOMPARE(ReadAll(Folder.filePath("existing.csv")), Before);
    QCOMPARE(QDir(Folder.path()).entryList(QDir::Files), QStringList{"existing.csv"});
    QCOMPARE(MemoLines(*Form), ExampleLines(u','));
  }
};

QTEST_MAIN(TResultsExportTest)
#include "ResultsExportTest.moc"
