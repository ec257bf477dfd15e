// SPDX-License-Identifier: GPL-3.0-or-later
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

#include "AmountImport.h"
#include "ContextMenus.h"
#include "DialogAnswers.h"
#include "FileDialogAnswers.h"
#include "FormDriver.h"
#include "ResultsExport.h"
#include "lettering/LetteringBook.h"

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
    QTest::addColumn<QStringList>("Amounts");  // the search's items, exact
    // The search's lines: positions among the items, "-" for a notice.
    QTest::addColumn<QStringList>("Lines");
    QTest::addColumn<int>("MemoLines");  // the memo may hold lines after them
    QTest::addColumn<QChar>("Decimal");
    QTest::addColumn<QList<TResultRow>>("Rows");
    QTest::newRow("one amount per row, numbered by line")
        << QStringList{"1.00", "-2.00"} << QStringList{"0 1", "1"} << 2 << QChar(u',')
        << QList<TResultRow>{{1, "1,00"}, {1, "-2,00"}, {2, "-2,00"}};
    // A notice is neither copied nor counted: the combination after it is 1.
    QTest::newRow("notices skipped and not numbered")
        << QStringList{"5.00", "-5.00"} << QStringList{"-", "0 1", "-"} << 3 << QChar(u',')
        << QList<TResultRow>{{1, "5,00"}, {1, "-5,00"}};
    // The empty combination is a combination line with no amount.
    QTest::newRow("empty combination numbered, no row")
        << QStringList{"2.00"} << QStringList{"", "0"} << 2 << QChar(u',')
        << QList<TResultRow>{{2, "2,00"}};
    // The memo shows these as 1 000 000,00, 1,2345679E08 and 0,00.
    QTest::newRow("the items' exact decimals, not the 32-bit display")
        << QStringList{"1000000.01", "123456789", "0.005"} << QStringList{"0 1 2"} << 1
        << QChar(u',') << QList<TResultRow>{{1, "1000000,01"}, {1, "123456789"}, {1, "0,005"}};
    QTest::newRow("decimal point") << QStringList{"1234.56", "7.00"} << QStringList{"0 1"} << 1
                                   << QChar(u'.') << QList<TResultRow>{{1, "1234.56"}, {1, "7.00"}};
    // The nearest sums go to the memo after the search's own lines: they are
    // no matches of the sum searched.
    QTest::newRow("lines after the search's own left out")
        << QStringList{"1.00", "2.00"} << QStringList{"-", "0 1"} << 6 << QChar(u',')
        << QList<TResultRow>{{1, "1,00"}, {1, "2,00"}};
    QTest::newRow("a position the search never had: no combination")
        << QStringList{"1.00", "2.00"} << QStringList{"0 7", "1"} << 2 << QChar(u',')
        << QList<TResultRow>{{1, "2,00"}};
  }

  // Each combination's amounts come from the items it used, by position.
  void resultRows() {
    QFETCH(QStringList, Amounts);
    QFETCH(QStringList, Lines);
    QFETCH(int, MemoLines);
    QFETCH(QChar, Decimal);
    QFETCH(QList<TResultRow>, Rows);
    std::vector<TBookItem> Items;
    for (const QString& Amount : Amounts)
      Items.push_back({.Id = Items.size() + 1, .Amount = Amount.toStdString()});
    TLetteringBook Book;
    Book.BeginSearch(Items, [Lines](std::size_t Line) -> std::optional<std::vector<int>> {
      if (Line >= static_cast<std::size_t>(Lines.size()) || Lines[qsizetype(Line)] == "-")
        return std::nullopt;
      std::vector<int> Positions;
      for (const QString& Position : Lines[qsizetype(Line)].split(u' ', Qt::SkipEmptyParts))
        Positions.push_back(Position.toInt());
      return Positions;
    });
    QCOMPARE(ResultRows(Book, std::size_t(MemoLines), Decimal), Rows);
  }

  // A FEC item brings what its line says of it; a counterpart searched for
  // is not in the search's lines, nor in their rows.
  void resultRowsFromFec() {
    TLetteringBook Book("", true);
    const TBookItem Invoice{.Id = 1,
                            .Amount = "1200.00",
                            .FecLine = 2,
                            .FecDate = "20240105",
                            .FecPiece = u"F001",
                            .FecLabel = u"Facture F001"};
    const TBookItem Payment{.Id = 2,
                            .Amount = "-1200.00",
                            .FecLine = 9,
                            .FecDate = "20240215",
                            .FecPiece = u"VIR02",
                            .FecLabel = u"=Règlement"};
    Book.BeginSearch(
        {Payment},
        [](std::size_t Line) -> std::optional<std::vector<int>> {
          if (Line == 0) return std::vector<int>{0};
          return std::nullopt;
        },
        Invoice);
    QCOMPARE(ResultRows(Book, 1, u','), (QList<TResultRow>{{.Combination = 1,
                                                            .Amount = "-1200,00",
                                                            .Date = "2024-02-15",
                                                            .Piece = "VIR02",
                                                            .Label = "=Règlement",
                                                            .FecLine = 9}}));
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
    // Text cells that a spreadsheet would run are guarded; the amounts, lines
    // and dates stay numbers and dates; a row not from the FEC leaves its
    // columns empty.
    QTest::newRow("FEC columns, formula-like texts guarded")
        << QChar(u',')
        << QList<TResultRow>{{1, "-1200,00", "2024-02-15", "=HYPERLINK(\"http://x\";\"y\")", "+1+1",
                              9},
                             {1, "1200,00", "2024-01-05", "@SUM(A1)", "-Avoir; F005", 2},
                             {2, "5,00"}}
        << QByteArray(
               "\xEF\xBB\xBF"
               "Combinaison;Montant;Date;Pi\xC3\xA8"
               "ce;Libell\xC3\xA9;Ligne\r\n"
               "1;-1200,00;2024-02-15;\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\";'+1+1;9\r\n"
               "1;1200,00;2024-01-05;'@SUM(A1);\"'-Avoir; F005\";2\r\n"
               "2;5,00;;;;\r\n");
  }

  void resultsCsv() {
    QFETCH(QChar, Decimal);
    QFETCH(QList<TResultRow>, Rows);
    QFETCH(QByteArray, Csv);
    QCOMPARE(ResultsCsv(Rows, Decimal), Csv);
  }

  void spreadsheetText_data() {
    QTest::addColumn<QList<TResultRow>>("Rows");
    QTest::addColumn<QString>("Text");
    QTest::newRow("two columns without a FEC row")
        << QList<TResultRow>{{1, "1000000,01"}, {1, "-0,005"}}
        << "Combinaison\tMontant\n1\t1000000,01\n1\t-0,005\n";
    // A tab or line break inside a label would start a cell or a row of its
    // own: it becomes a space once the guard has looked at the first one.
    QTest::newRow("FEC columns, texts guarded and kept in their cell")
        << QList<TResultRow>{{1, "-1200,00", "2024-02-15", "\tVIR02", "Solde\nF004", 9},
                             {1, "1200,00", "2024-01-05", "F001", "=1+1", 2},
                             {2, "7,00"}}
        << "Combinaison\tMontant\tDate\tPièce\tLibellé\tLigne\n"
           "1\t-1200,00\t2024-02-15\t' VIR02\tSolde F004\t9\n"
           "1\t1200,00\t2024-01-05\tF001\t'=1+1\t2\n"
           "2\t7,00\t\t\t\t\n";
  }

  void spreadsheetText() {
    QFETCH(QList<TResultRow>, Rows);
    QFETCH(QString, Text);
    QCOMPARE(SpreadsheetText(Rows), Text);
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

  void exportTakesTheItemsAmounts_data() {
    QTest::addColumn<QStringList>("Amounts");
    QTest::addColumn<bool>("Pasted");
    QTest::addColumn<QString>("Sum");
    QTest::addColumn<QString>("Line");  // the memo's line, as it was
    QTest::addColumn<QString>("Text");
    // The memo writes the 32-bit values, which lose the cents of a million,
    // write 123456789 in exponent form and round 0,005 away.
    QTest::newRow("typed amounts beyond 32 bits")
        << QStringList{"1000000,01", "123456789", "0,005"} << false << "124456789,015"
        << "1 000 000,00 + 1,2345679E08 + 0,00 = 1,2445679E08"
        << "Combinaison\tMontant\n1\t1000000,01\n1\t123456789\n1\t0,005\n";
    // Read in bulk, an item keeps the exact decimal of its cell.
    QTest::newRow("pasted cells with groups, currency and brackets")
        << QStringList{"1 000 000,01 €", "(0,005)", "2,50"} << true << "1000000,005"
        << "1 000 000,00 + 0,00 = 1 000 000,00"
        << "Combinaison\tMontant\n1\t1000000,01\n1\t-0,005\n";
  }

  // The copy and the file carry each combination's amounts as the items
  // hold them; the memo's lines stay as they are.
  void exportTakesTheItemsAmounts() {
    QFETCH(QStringList, Amounts);
    QFETCH(bool, Pasted);
    QFETCH(QString, Sum);
    QFETCH(QString, Line);
    QFETCH(QString, Text);
    TDialogAnswers Answers;
    if (Pasted)
      Form->findChild<TAmountImport*>()->AddAmountsFromText(Amounts.join(u'\n'));
    else
      AddAmounts(*Form, Amounts);
    Find<QLineEdit>("Ed_Cible")->setText(Sum);
    QTest::mouseClick(Find<QPushButton>("Btn_Rechercher"), Qt::LeftButton);
    QVERIFY(WaitForResults(*Form));
    QCOMPARE(MemoLines(*Form), QStringList{Line});

    Action("ActCopierTableur")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), Text);
    TFileDialogAnswers Files;
    QTemporaryDir Folder;
    Files.Queue(Folder.filePath("resultats.csv"));
    Action("ActEnregistrerResultats")->trigger();
    QString Csv = Text;
    Csv.replace(u'\t', u';').replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QCOMPARE(ReadAll(Folder.filePath("resultats.csv")), "\xEF\xBB\xBF" + Csv.toUtf8());
    QCOMPARE(MemoLines(*Form), QStringList{Line});
    QVERIFY(Answers.Requests.empty());
  }

  // "Afficher les sommes les plus proches" writes combinations of other sums
  // under the search's lines: none of them is exported as a match of the sum
  // searched.
  void nearestSumsAreNoMatches() {
    TDialogAnswers Answers;
    AddAmounts(*Form, {"1", "2", "4"});
    Find<QLineEdit>("Ed_Cible")->setText("8");
    QTest::mouseClick(Find<QPushButton>("Btn_Rechercher"), Qt::LeftButton);
    QVERIFY(WaitForResults(*Form));
    QTest::mouseClick(Find<QPushButton>("Btn_SommesProches"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(MemoLines(*Form).contains("1,00 + 2,00 + 4,00 = 7,00"), 30000);

    Action("ActCopierTableur")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString("Combinaison\tMontant\n"));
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
