// SPDX-License-Identifier: GPL-3.0-or-later
// A FEC in the window: recognised by the open-file command, an account
// chosen, its unlettered lines in the list; lettering that must balance; the
// lettered copy, which differs from the source only in the fields lettered
// here; malformed files refused with the line named; the quit question.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <functional>
#include <semaphore>

#include "DialogAnswers.h"
#include "FecAccountAnswer.h"
#include "FecAccountDialog.h"
#include "FecReading.h"
#include "FecSamples.h"
#include "FecSession.h"
#include "FileDialogAnswers.h"
#include "FormDriver.h"
#include "LetteringCommands.h"
#include "ListItemIds.h"
#include "TableRows.h"
#include "TestFolder.h"

using namespace tallivo;
using tallivo::test::TAccountAnswer;
using tallivo::test::TFecForm;
using tallivo::test::TRows;

namespace {

// Line n of the file is row n - 1. Customer C001 has two invoices lettered
// together already (AAB), and seven open lines: invoices of 1200,00, 480,00
// and 99,90, payments of 1200,00, 300,00 and 180,00, a credit note of 99,90.
// Supplier 401000 is wholly lettered.
TRows CustomerRows() {
  const auto Line = [](const char* Journal, const char* Num, const char* Date, const char* Compte,
                       const char* CompteLib, const char* Aux, const char* AuxLib,
                       const char* Piece, const char* Lib, const char* Debit, const char* Credit,
                       const char* Let, const char* DateLet) {
    return std::vector<std::string>{Journal, Journal, Num,     Date, Compte, CompteLib,
                                    Aux,     AuxLib,  Piece,   Date, Lib,    Debit,
                                    Credit,  Let,     DateLet, Date, "",     ""};
  };
  const char* Dupont = "Dupont Électricité";
  return {
      test::HeaderDebitCredit,
      Line("VE", "1", "20240105", "411000", "Clients", "C001", Dupont, "F001", "Facture F001",
           "1200,00", "0,00", "", ""),
      Line("VE", "1", "20240105", "706000", "Prestations", "", "", "F001", "Facture F001", "0,00",
           "1200,00", "", ""),
      Line("VE", "2", "20240110", "411000", "Clients", "C001", Dupont, "F002", "Facture F002",
           "350,50", "0,00", "AAB", "20240201"),
      Line("BQ", "3", "20240201", "411000", "Clients", "C001", Dupont, "VIR01", "Virement F002",
           "0,00", "350,50", "AAB", "20240201"),
      Line("VE", "4", "20240120", "411000", "Clients", "C001", Dupont, "F004", "Facture F004",
           "480,00", "0,00", "", ""),
      Line("VE", "4", "20240120", "706000", "Prestations", "", "", "F004", "Facture F004", "0,00",
           "480,00", "", ""),
      Line("VE", "5", "20240125", "411000", "Clients", "C001", Dupont, "F005", "Facture F005",
           "99,90", "0,00", "", ""),
      Line("VE", "5", "20240125", "706000", "Prestations", "", "", "F005", "Facture F005", "0,00",
           "99,90", "", ""),
      Line("BQ", "6", "20240215", "411000", "Clients", "C001", Dupont, "VIR02", "Règlement F001",
           "0,00", "1200,00", "", ""),
      Line("BQ", "6", "20240215", "512000", "Banque", "", "", "VIR02", "Règlement F001", "1200,00",
           "0,00", "", ""),
      Line("BQ", "7", "20240301", "411000", "Clients", "C001", Dupont, "VIR03", "Acompte F004",
           "0,00", "300,00", "", ""),
      Line("BQ", "8", "20240305", "411000", "Clients", "C001", Dupont, "VIR04", "Solde F004",
           "0,00", "180,00", "", ""),
      Line("VE", "9", "20240310", "411000", "Clients", "C001", Dupont, "AV01", "Avoir F005", "0,00",
           "99,90", "", ""),
      Line("VE", "10", "20240220", "411000", "Clients", "C002", "Martin & Fils", "F003",
           "Facture F003", "80,25", "0,00", "", ""),
      Line("AC", "11", "20240301", "401000", "Fournisseurs", "", "", "F100", "Achat F100", "0,00",
           "50,00", "AAA", "20240310"),
      Line("BQ", "12", "20240310", "401000", "Fournisseurs", "", "", "VIR10", "Paiement F100",
           "50,00", "0,00", "AAA", "20240310"),
  };
}

const QStringList CustomerItems{"1200,00", "480,00",  "99,90", "-1200,00",
                                "-300,00", "-180,00", "-99,90"};

// The rows with EcritureLet and DateLet of file line Line set.
void Letter(TRows& Rows, std::size_t Line, const std::string& Code, const std::string& Date) {
  Rows[Line - 1][13] = Code;
  Rows[Line - 1][14] = Date;
}

// Holds the next FEC read on its thread before it starts, its progress
// dialog shown at once; once the dialog is up, runs Action on it from the
// window's event loop, then lets the read go. Whatever the file's size, the
// dialog is up while the read waits.
class THeldRead {
 public:
  explicit THeldRead(std::function<void(QProgressDialog&)> Action) {
    SetFecProgressDelay(std::chrono::milliseconds(0));
    SetFecReadStartHook([this] {
      Started.release();
      Gate.try_acquire_for(std::chrono::minutes(1));
    });
    QObject::connect(&Poll, &QTimer::timeout, [this, Action = std::move(Action)] {
      for (QWidget* Window : QApplication::topLevelWidgets()) {
        auto* Dialog = qobject_cast<QProgressDialog*>(Window);
        if (Dialog == nullptr || Dialog->objectName() != "ProgressLectureFec" ||
            !Dialog->isVisible() || !Started.try_acquire())
          continue;
        Poll.stop();
        Seen = true;
        Action(*Dialog);
        Gate.release();
        return;
      }
    });
    Poll.start(10);
  }
  ~THeldRead() {
    Poll.stop();
    SetFecReadStartHook({});
    SetFecProgressDelay(std::chrono::milliseconds(400));
  }
  THeldRead(const THeldRead&) = delete;
  THeldRead& operator=(const THeldRead&) = delete;

  bool Seen = false;  // the dialog was up while the read waited

 private:
  QTimer Poll;
  std::binary_semaphore Started{0};
  std::binary_semaphore Gate{0};
};

}  // namespace

Q_DECLARE_METATYPE(TFecForm)

class TFecWindowTest : public QObject, protected TFormFixture {
  Q_OBJECT

  TTestFolder Folder;

  // Selects the item Text and searches for its counterpart.
  bool SearchCounterpart(const QString& Text) {
    const QList<QListWidgetItem*> Found = List()->findItems(Text, Qt::MatchExactly);
    if (Found.size() != 1) return false;
    List()->setCurrentItem(Found.front());
    Action("ActContrepartie")->trigger();
    return WaitForResults(*Form);
  }

  void LetterLine(const QString& Text) {
    const int Line = static_cast<int>(MemoLines(*Form).indexOf(Text));
    QVERIFY2(Line >= 0, qPrintable(Text + " in " + MemoLines(*Form).join(" | ")));
    Memo()->setTextCursor(QTextCursor(Memo()->document()->findBlockByNumber(Line)));
    Action("ActLettrer")->trigger();
  }

 private slots:
  void initTestCase() {
    TPanelAnimation::SetTimeScale(0.05);
    QVERIFY(Folder.isValid());
  }
  void cleanupTestCase() { TPanelAnimation::SetTimeScale(1.0); }
  void init() { QVERIFY(OpenForm()); }
  void cleanup() { CloseForm(); }

  // Every form the reader takes fills the list alike; labels are decoded.
  void openForms_data() {
    QTest::addColumn<TFecForm>("Shape");
    QTest::newRow("tab, Debit/Credit, UTF-8") << TFecForm{};
    QTest::newRow("pipe, Montant/Sens") << TFecForm{.MontantSens = true, .Separator = '|'};
    QTest::newRow("UTF-8 with BOM, CRLF") << TFecForm{.LineEnd = "\r\n", .Bom = true};
    QTest::newRow("ISO-8859-15, no final line end")
        << TFecForm{.FinalLineEnd = false, .Latin9 = true};
  }

  void openForms() {
    QFETCH(TFecForm, Shape);
    TDialogAnswers Answers;
    TAccountAnswer Account(u"C001");
    Open(Folder.Write("forms.txt", test::Render(CustomerRows(), Shape)));
    QCOMPARE(Account.Asked, 1);
    QCOMPARE(ItemTexts(*Form), CustomerItems);
    QVERIFY(Answers.Requests.empty());  // an empty list is replaced unasked
    const auto C001 = std::find_if(Account.Shown.begin(), Account.Shown.end(),
                                   [](const TFecAccount& A) { return A.Key == u"C001"; });
    QVERIFY(C001 != Account.Shown.end());
    QCOMPARE(QString::fromStdU16String(C001->Label), QString("Dupont Électricité"));
    QCOMPARE(C001->UnletteredCount, std::size_t{7});
    QVERIFY(List()->item(8 - 6)->toolTip().contains("Facture F005"));
    QVERIFY(Action("ActEnregistrerFec")->isEnabled());
  }

  // A malformed FEC is refused with its line named; the list stays.
  void malformedFec_data() {
    QTest::addColumn<int>("Row");
    QTest::addColumn<int>("Field");  // -1: the field is dropped
    QTest::addColumn<QString>("Value");
    QTest::addColumn<QString>("Named");
    QTest::newRow("a column missing from the header") << 0 << 13 << "Lettrage"
                                                      << "Ligne 1";
    QTest::newRow("a line with a field too few") << 3 << -1 << ""
                                                 << "Ligne 4";
    QTest::newRow("a bad amount") << 5 << 11 << "48O,00"
                                  << "Ligne 6";
    QTest::newRow("a bad date") << 7 << 3 << "20241301"
                                << "Ligne 8";
  }

  void malformedFec() {
    QFETCH(int, Row);
    QFETCH(int, Field);
    QFETCH(QString, Value);
    QFETCH(QString, Named);
    TRows Rows = CustomerRows();
    auto& Fields = Rows[static_cast<std::size_t>(Row)];
    if (Field < 0)
      Fields.pop_back();
    else
      Fields[static_cast<std::size_t>(Field)] = Value.toStdString();
    TDialogAnswers Answers;
    TAccountAnswer Account(u"C001");
    AddAmounts(*Form, {"5"});
    Open(Folder.Write("malformed.txt", test::Render(Rows, {})));
    QCOMPARE(ItemTexts(*Form), QStringList{"5"});
    QCOMPARE(Account.Asked, 0);
    QCOMPARE(Answers.Requests.size(), std::size_t{1});
    QVERIFY2(Answers.Requests[0].Text.contains(Named), qPrintable(Answers.Requests[0].Text));
    QVERIFY(!Action("ActEnregistrerFec")->isEnabled());
  }

  // The list is replaced only after the usual question, and only on Yes.
  void replacingTheListAsksFirst() {
    TDialogAnswers Answers;
    TAccountAnswer Account(u"C001");
    const QString Path = Folder.Write("ask.txt", test::Render(CustomerRows(), {}));
    AddAmounts(*Form, {"5", "6"});
    Answers.Queue(TDialogResult::No);
    Open(Path);
    QCOMPARE(ItemTexts(*Form), (QStringList{"5", "6"}));
    QCOMPARE(Answers.Requests.back().Kind, TDialogKind::Confirmation);
    QVERIFY(Answers.Requests.back().Text.contains("remplacée"));
    Answers.Queue(TDialogResult::Yes);
    Open(Path);
    QCOMPARE(ItemTexts(*Form), CustomerItems);
  }

  // A FEC item's tooltip says where it comes from.
  void itemToolTip() {
    TDialogAnswers Answers;
    TAccountAnswer Account(u"C001");
    Open(Folder.Write("tooltip.txt", test::Render(CustomerRows(), {})));
    // Rows: lines 2, 6, 8, 10, 12, 13, 14.
    QCOMPARE(List()->item(3)->toolTip(),
             QString("Ligne 10 · 15/02/2024 · journal BQ · pièce VIR02 · Règlement F001"));
    QCOMPARE(List()->item(0)->toolTip(),
             QString("Ligne 2 · 05/01/2024 · journal VE · pièce F001 · Facture F001"));
  }

  // A read long enough to show its progress: the dialog names the file and
  // offers "Annuler"; once the read is over the dialog is gone, and the list
  // is filled, or the refusal shown, as for a quick read.
  void progressShownWhileReading_data() {
    QTest::addColumn<bool>("Faulty");  // an amount of line 6 is not one
    QTest::addColumn<QStringList>("Items");
    QTest::addColumn<QString>("Said");  // the start of the one message shown
    QTest::newRow("a FEC") << false << CustomerItems
                           << "La liste des montants sera remplacée par les 7 lignes";
    QTest::newRow("a FEC with a bad amount")
        << true << QStringList{"5"} << "Le fichier « " + Folder.filePath("lent.txt");
  }

  void progressShownWhileReading() {
    QFETCH(bool, Faulty);
    QFETCH(QStringList, Items);
    QFETCH(QString, Said);
    TRows Rows = CustomerRows();
    if (Faulty) Rows[5][11] = "48O,00";
    TDialogAnswers Answers;
    Answers.Queue(TDialogResult::Yes);
    TAccountAnswer Account(u"C001");
    AddAmounts(*Form, {"5"});
    QString Label;
    QStringList Buttons;
    {
      THeldRead Held([&](QProgressDialog& Dialog) {
        Label = Dialog.labelText();
        for (const QPushButton* Button : Dialog.findChildren<QPushButton*>())
          Buttons << Button->text();
      });
      Open(Folder.Write("lent.txt", test::Render(Rows, {})));
      QVERIFY(Held.Seen);
    }
    QCOMPARE(Label, QString("Lecture de « lent.txt »…"));
    QCOMPARE(Buttons, QStringList{"Annuler"});
    QVERIFY(!Find<QProgressDialog>("ProgressLectureFec"));
    QCOMPARE(ItemTexts(*Form), Items);
    QCOMPARE(Answers.Requests.size(), std::size_t{1});
    QVERIFY2(Answers.Requests[0].Text.startsWith(Said), qPrintable(Answers.Requests[0].Text));
    QCOMPARE(Action("ActEnregistrerFec")->isEnabled(), !Faulty);
  }

  // "Annuler" during the read leaves everything as it was: the list, the FEC
  // open before and its account; nothing is asked.
  void cancelledReadChangesNothing_data() {
    QTest::addColumn<bool>("FecBefore");
    QTest::newRow("over amounts typed") << false;
    QTest::newRow("over a FEC open") << true;
  }

  void cancelledReadChangesNothing() {
    QFETCH(bool, FecBefore);
    TDialogAnswers Answers;
    TAccountAnswer Account(u"C001");
    const QString First = Folder.Write("premier.txt", test::Render(CustomerRows(), {}));
    if (FecBefore)
      Open(First);
    else
      AddAmounts(*Form, {"5", "6"});
    auto* Session = Find<TFecSession>("FecSession");
    const QStringList Items = ItemTexts(*Form);
    const TFecFile* File = Session->File();
    const std::size_t Chosen = Session->Account();
    QList<QVariant> Lines;
    for (int I = 0; I < List()->count(); ++I) Lines << List()->item(I)->data(FecLineRole);

    {
      THeldRead Held([](QProgressDialog& Dialog) {
        QTest::mouseClick(Dialog.findChild<QPushButton*>(), Qt::LeftButton);
      });
      Open(Folder.Write("second.txt", test::Render(CustomerRows(), {.Separator = '|'})));
      QVERIFY(Held.Seen);
    }
    QVERIFY(!Find<QProgressDialog>("ProgressLectureFec"));
    QCOMPARE(ItemTexts(*Form), Items);
    QList<QVariant> LinesAfter;
    for (int I = 0; I < List()->count(); ++I) LinesAfter << List()->item(I)->data(FecLineRole);
    QCOMPARE(LinesAfter, Lines);
    QCOMPARE(Session->File(), File);
    QCOMPARE(Session->Account(), Chosen);
    QCOMPARE(Session->Path(), FecBefore ? First : QString());
    QCOMPARE(Action("ActEnregistrerFec")->isEnabled(), FecBefore);
    QCOMPARE(Account.Asked, FecBefore ? 1 : 0);
    QVERIFY(Answers.Requests.empty());
  }

  void exportsCarryTheFecColumns_data() {
    QTest::addColumn<QString>("Piece");  // of the payment, line 10
    QTest::addColumn<QString>("Label");
    QTest::addColumn<QString>("PieceCell");  // in the copies and the CSV
    QTest::addColumn<QString>("LabelCell");
    QTest::addColumn<QString>("LabelCsv");  // quoted when it holds a quote
    QTest::newRow("plain texts") << "VIR02"
                                 << "Règlement F001"
                                 << "VIR02"
                                 << "Règlement F001"
                                 << "Règlement F001";
    // A spreadsheet would run these: they go out as text.
    QTest::newRow("formula-like texts guarded") << "+1+1"
                                                << "=HYPERLINK(\"http://x\")"
                                                << "'+1+1"
                                                << "'=HYPERLINK(\"http://x\")"
                                                << "\"'=HYPERLINK(\"\"http://x\"\")\"";
    QTest::newRow("at sign and minus guarded") << "@SUM(A1)"
                                               << "-Règlement"
                                               << "'@SUM(A1)"
                                               << "'-Règlement"
                                               << "'-Règlement";
  }

  // The results copy, the saved CSV and "Copier les lettrages" give each FEC
  // amount's date, piece, label and line after the usual columns; text cells
  // that begin like a formula are guarded, the amounts stay numbers.
  void exportsCarryTheFecColumns() {
    QFETCH(QString, Piece);
    QFETCH(QString, Label);
    QFETCH(QString, PieceCell);
    QFETCH(QString, LabelCell);
    QFETCH(QString, LabelCsv);
    TRows Rows = CustomerRows();
    Rows[9][8] = Piece.toStdString();
    Rows[9][10] = Label.toStdString();
    TDialogAnswers Answers;
    TAccountAnswer Account(u"C001");
    Open(Folder.Write("columns.txt", test::Render(Rows, {})));

    // The payment alone is the first of the counterpart's combinations.
    QVERIFY(SearchCounterpart("1200,00"));
    QCOMPARE(MemoLines(*Form).value(0), QString("-1 200,00 = -1 200,00"));
    Action("ActCopierTableur")->trigger();
    const QString Copied = QApplication::clipboard()->text();
    QVERIFY2(Copied.startsWith("Combinaison\tMontant\tDate\tPièce\tLibellé\tLigne\n"
                               "1\t-1200,00\t2024-02-15\t" +
                               PieceCell + "\t" + LabelCell + "\t10\n2\t"),
             qPrintable(Copied));

    TFileDialogAnswers Files;
    Files.Queue(Folder.filePath("resultats.csv"));
    Action("ActEnregistrerResultats")->trigger();
    const QString Saved = QString::fromUtf8(TTestFolder::Read(Folder.filePath("resultats.csv")));
    QVERIFY2(Saved.startsWith("\uFEFFCombinaison;Montant;Date;Pièce;Libellé;Ligne\r\n"
                              "1;-1200,00;2024-02-15;" +
                              PieceCell + ";" + LabelCsv + ";10\r\n2;"),
             qPrintable(Saved));
    // Every row of the copy is a row of the file, cell for cell.
    QCOMPARE(Saved.count(u'\n'), Copied.count(u'\n'));

    LetterLine("-1 200,00 = -1 200,00");
    Action("ActCopierLettrages")->trigger();
    QCOMPARE(QApplication::clipboard()->text(),
             "Code\tMontant\tDate\tPièce\tLibellé\tLigne\n"
             "AAC\t1200,00\t2024-01-05\tF001\tFacture F001\t2\n"
             "AAC\t-1200,00\t2024-02-15\t" +
                 PieceCell + "\t" + LabelCell + "\t10\n");
    QVERIFY(Answers.Requests.empty());
  }

  // A FEC group must sum to zero: the refusal gives the difference.
  void unbalancedGroupIsRefused() {
    TDialogAnswers Answers;
    TAccountAnswer Account(u"C001");
    Open(Folder.Write("unbalanced.txt", test::Render(CustomerRows(), {})));
    Find<QLineEdit>("Ed_Cible")->setText("1200");
    QTest::mouseClick(Find<QPushButton>("Btn_Rechercher"), Qt::LeftButton);
    QVERIFY(WaitForResults(*Form));
    LetterLine("1 200,00 = 1 200,00");
    QCOMPARE(Answers.Requests.size(), std::size_t{1});
    // The difference is written as the results write amounts, and the way
    // out is named.
    QCOMPARE(Answers.Requests[0].Text,
             QString("Un lettrage du FEC doit s'équilibrer : cette combinaison laisse un écart de "
                     "1 200,00. Cherchez la somme 0 ou utilisez « Chercher la contrepartie »."));
    QCOMPARE(ItemTexts(*Form), CustomerItems);
  }

  // The round trip: two groups lettered through their counterparts, the
  // second undone, the copy saved. Codes go on after the account's AAB, and
  // the copy is the source but for the two lines of the group kept.
  void roundTrip() {
    TDialogAnswers Answers;
    TAccountAnswer Account(u"C001");
    const std::string Source = test::Render(CustomerRows(), {});
    const QString SourcePath = Folder.Write("FEC2024.txt", Source);
    Open(SourcePath);

    QVERIFY(SearchCounterpart("1200,00"));
    LetterLine("-1 200,00 = -1 200,00");
    QCOMPARE(MemoLines(*Form)[0], QString("AAC : -1 200,00 = -1 200,00"));
    QCOMPARE(ItemTexts(*Form), (QStringList{"480,00", "99,90", "-300,00", "-180,00", "-99,90"}));
    QVERIFY(SearchCounterpart("480,00"));
    LetterLine("-300,00 + -180,00 = -480,00");
    QCOMPARE(ItemTexts(*Form), (QStringList{"99,90", "-99,90"}));
    Action("ActAnnulerLettrage")->trigger();
    QCOMPARE(ItemTexts(*Form), (QStringList{"480,00", "99,90", "-300,00", "-180,00", "-99,90"}));
    QVERIFY(Answers.Requests.empty());

    // Unsaved: quitting asks the other question, and No keeps the window.
    Answers.Queue(TDialogResult::No);
    QVERIFY(!Form->close());
    QCOMPARE(Answers.Requests.back().Text,
             QString("Les lettrages ne sont pas enregistrés. Quitter quand même ?"));

    TFileDialogAnswers Files;
    const QString CopyPath = Folder.filePath("FEC2024-lettre.txt");
    Files.Queue(CopyPath);
    Action("ActEnregistrerFec")->trigger();
    QCOMPARE(Files.Requests.size(), std::size_t{1});
    // Proposed in the FEC's own folder, whatever folder was used last.
    QCOMPARE(Files.Requests[0].ProposedName, CopyPath);

    TRows Expected = CustomerRows();
    const std::string Today = FecToday();
    Letter(Expected, 2, "AAC", Today);
    Letter(Expected, 10, "AAC", Today);
    const QByteArray Copy = TTestFolder::Read(CopyPath);
    QCOMPARE(Copy, QByteArray::fromStdString(test::Render(Expected, {})));
    QCOMPARE(TTestFolder::Read(SourcePath), QByteArray::fromStdString(Source));

    // Saved: the usual question again.
    Answers.Queue(TDialogResult::No);
    QVERIFY(!Form->close());
    QCOMPARE(Answers.Requests.back().Text, QString("Voulez-vous vraiment quitter ?"));
  }

  // The copy is never written over its source, whatever path leads to it: the
  // source itself, a symbolic or hard link to it, or another spelling.
  void copyOverTheSourceIsRefused_data() {
    QTest::addColumn<QString>("Kind");
    QTest::newRow("the source itself") << "same";
    QTest::newRow("a symbolic link to it") << "symlink";
    QTest::newRow("a symbolic link in another folder") << "symlink-elsewhere";
    QTest::newRow("a hard link to it") << "hardlink";
    QTest::newRow("its path through ..") << "dotdot";
  }
  void copyOverTheSourceIsRefused() {
    QFETCH(QString, Kind);
    TDialogAnswers Answers;
    TAccountAnswer Account(u"C001");
    const std::string Source = test::Render(CustomerRows(), {});
    const QString SourcePath = Folder.Write("source.txt", Source);
    QVERIFY(QDir(Folder.path()).mkpath("sub"));
    const std::filesystem::path Target = SourcePath.toStdString();
    QString Chosen = SourcePath;
    if (Kind == "symlink") {
      Chosen = Folder.filePath("link.txt");
      std::filesystem::create_symlink(Target, Chosen.toStdString());
    } else if (Kind == "symlink-elsewhere") {
      Chosen = Folder.filePath("sub/source-lettre.txt");
      std::filesystem::create_symlink("../source.txt", Chosen.toStdString());
    } else if (Kind == "hardlink") {
      Chosen = Folder.filePath("hard.txt");
      std::filesystem::create_hard_link(Target, Chosen.toStdString());
    } else if (Kind == "dotdot") {
      Chosen = Folder.filePath("sub/../source.txt");
    }
    Open(SourcePath);
    QCOMPARE(ItemTexts(*Form), CustomerItems);
    QVERIFY(SearchCounterpart("1200,00"));
    LetterLine("-1 200,00 = -1 200,00");
    TFileDialogAnswers Files;
    Files.Queue(Chosen);
    Action("ActEnregistrerFec")->trigger();
    QCOMPARE(Answers.Requests.size(), std::size_t{1});
    QCOMPARE(Answers.Requests[0].Text,
             QString("Le FEC lettré est une copie : choisissez un autre fichier que l'original."));
    QCOMPARE(TTestFolder::Read(SourcePath), QByteArray::fromStdString(Source));
    if (Kind.startsWith("symlink")) QVERIFY(QFileInfo(Chosen).isSymLink());
    std::filesystem::remove(Chosen.toStdString());
    std::filesystem::remove(Target);
  }

  // The dialog lists every account with its label, open lines and balance,
  // and offers only an account with open lines.
  // A file cut after an entry's first line loads, but the account question
  // names the entries that do not balance, so the user knows before going on.
  void cutFecIsWarnedAbout_data() {
    QTest::addColumn<int>("CutLines");
    QTest::addColumn<QString>("Warning");
    QTest::newRow("whole file") << 0 << QString();
    QTest::newRow("last entry lost its counter-line")
        << 1
        << QString(
               "1 écriture ne s'équilibre pas : VT00012 (écart 1 234,56). Le fichier est "
               "peut-être incomplet.");
  }
  void cutFecIsWarnedAbout() {
    QFETCH(int, CutLines);
    QFETCH(QString, Warning);
    const auto Line = [](const char* Journal, const char* Num, const char* Compte, const char* Aux,
                         const char* Debit, const char* Credit) {
      return std::vector<std::string>{Journal, Journal, Num, "20240105", Compte,  "Compte",
                                      Aux,     "",      Num, "20240105", "Vente", Debit,
                                      Credit,  "",      "",  "20240105", "",      ""};
    };
    TRows Rows{test::HeaderDebitCredit, Line("VT", "VT00011", "411000", "C001", "480,00", "0,00"),
               Line("VT", "VT00011", "706000", "", "0,00", "480,00"),
               Line("VT", "VT00012", "411000", "C001", "1234,56", "0,00"),
               Line("VT", "VT00012", "706000", "", "0,00", "1234,56")};
    Rows.resize(Rows.size() - static_cast<std::size_t>(CutLines));
    TDialogAnswers Answers;
    TAccountAnswer Account(u"C001");
    Open(Folder.Write("cut.txt", test::Render(Rows, {})));
    QCOMPARE(Account.Asked, 1);
    QCOMPARE(Account.Warnings, QStringList{Warning});
    // The user may go on: the account's lines are in the list either way.
    QCOMPARE(List()->count(), 2);
  }

  void accountDialog() {
    const TFecFile File = TFecFile::Parse(test::Render(CustomerRows(), {}));
    TFecAccountDialog Dialog(nullptr, "FEC2024.txt", File.Accounts());
    auto* Table = Dialog.findChild<QTableWidget*>("TableComptes");
    QVERIFY(Table != nullptr);
    QCOMPARE(test::TableRows(*Table),
             (QStringList{"401000|Fournisseurs|0|0", "512000|Banque|1|1200,00",
                          "706000|Prestations|3|-1779,90", "C001|Dupont Électricité|7|0,00",
                          "C002|Martin & Fils|1|80,25"}));
    // The wholly lettered supplier comes first but is not selected.
    QCOMPARE(Dialog.Chosen(), std::optional<std::size_t>(1));
    auto* Ok = Dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    QVERIFY(Ok->isEnabled());
    Table->selectRow(0);
    QCOMPARE(Dialog.Chosen(), std::nullopt);
    QVERIFY(!Ok->isEnabled());
  }
};

QTEST_MAIN(TFecWindowTest)
#include "FecWindowTest.moc"
