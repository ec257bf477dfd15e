// SPDX-License-Identifier: GPL-3.0-or-later
// Amounts in bulk: a column or a Débit / Crédit pair pasted into the list, a
// faulty paste, a paste into the amount field, files opened or dropped, and
// the list's menu and tooltip.

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

#include "AmountItem.h"
#include "ContextMenus.h"
#include "DialogAnswers.h"
#include "FileDialogAnswers.h"
#include "FormDriver.h"

using namespace tallivo;

Q_DECLARE_METATYPE(tallivo::TFormatSettings)

namespace {

const QRgb Blue = 0xFF0000FF;
const QRgb Red = 0xFFFF0000;

// "text colour exact" for each item, so that one comparison shows all three.
QStringList ItemsSeen(const QListWidget& List) {
  QStringList Seen;
  for (int Row = 0; Row < List.count(); ++Row) {
    const QListWidgetItem* Item = List.item(Row);
    Seen << QStringLiteral("%1 %2 %3")
                .arg(Item->text(),
                     Item->foreground().color().rgba() == Red    ? "red"
                     : Item->foreground().color().rgba() == Blue ? "blue"
                                                                 : "?",
                     Item->data(AmountExactRole).toString());
  }
  return Seen;
}

void WriteFile(const QString& Path, const QByteArray& Bytes) {
  QFile File(Path);
  QVERIFY(File.open(QIODevice::WriteOnly));
  QCOMPARE(File.write(Bytes), Bytes.size());
}

}  // namespace

class TBulkAmountsTest : public QObject, protected TFormFixture {
  Q_OBJECT

  QLineEdit* Field() { return Find<QLineEdit>("Ed_AjoutMontant"); }

  // Pastes into Edit through its context menu's Paste, or with Ctrl+V; false
  // when the menu has no Paste.
  bool PasteInto(QLineEdit* Edit, bool FromMenu) {
    if (!FromMenu) {
      QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
      return true;
    }
    const std::unique_ptr<QMenu> Menu = TContextMenu::Of(*Edit).Build(QPoint(2, 2));
    QAction* Paste = nullptr;
    for (QAction* Entry : Menu->actions())
      if (Entry->text().startsWith("&Paste")) Paste = Entry;
    if (Paste == nullptr) return false;
    Paste->trigger();
    return true;
  }

  // Ctrl+V with the list focused.
  void PasteIntoList(const QString& Text) {
    QApplication::clipboard()->setText(Text);
    List()->setFocus();
    QTest::keyClick(List(), Qt::Key_V, Qt::ControlModifier);
  }

 private slots:
  void initTestCase() { TPanelAnimation::SetTimeScale(0.1); }
  void cleanupTestCase() { TPanelAnimation::SetTimeScale(1.0); }

  void init() { QVERIFY(OpenForm()); }
  void cleanup() { CloseForm(); }

  void pasteIntoList_data() {
    QTest::addColumn<TFormatSettings>("Locale");
    QTest::addColumn<QString>("Clipboard");
    QTest::addColumn<QStringList>("Items");
    // Grouping and currency go, the digits stay as written, the locale's
    // decimal separator is shown, and a negative gets "-".
    const QString Column = QStringLiteral("1 234,56 €\n(12,5)\n-3\n\n0,10\n");
    QTest::newRow("column, decimal comma")
        << DecimalComma << Column
        << QStringList{"1234,56 blue 1234.56", "-12,5 red -12.5", "-3 red -3", "0,10 blue 0.10"};
    QTest::newRow("column, decimal point")
        << DecimalPoint << Column
        << QStringList{"1234.56 blue 1234.56", "-12.5 red -12.5", "-3 red -3", "0.10 blue 0.10"};
    // As a spreadsheet copies two columns: tab-separated, CRLF, a header.
    const QString Pair = QStringLiteral("Débit\tCrédit\r\n100,00\t\r\n\t25,50\r\n1.234,56\t0\r\n");
    QTest::newRow("Débit / Crédit pair, decimal comma")
        << DecimalComma << Pair
        << QStringList{"100,00 blue 100.00", "-25,50 red -25.50", "1234,56 blue 1234.56"};
    QTest::newRow("Débit / Crédit pair, decimal point")
        << DecimalPoint << Pair
        << QStringList{"100.00 blue 100.00", "-25.50 red -25.50", "1234.56 blue 1234.56"};
  }

  // Ctrl+V on the list appends the clipboard's amounts after the typed ones,
  // in order, each coloured by its sign and holding its exact decimal.
  void pasteIntoList() {
    QFETCH(TFormatSettings, Locale);
    QFETCH(QString, Clipboard);
    QFETCH(QStringList, Items);
    TFormatSettingsScope Pinned(Locale);
    TDialogAnswers Answers;
    AddAmounts(*Form, {"7"});

    PasteIntoList(Clipboard);

    QCOMPARE(ItemsSeen(*List()).mid(1), Items);
    QCOMPARE(List()->item(0)->text(), QStringLiteral("7"));
    QVERIFY(Answers.Requests.empty());
  }

  // More than 20 amounts are kept; the list takes them all.
  void pasteBeyondTwenty() {
    TDialogAnswers Answers;
    QStringList Lines;
    for (int I = 1; I <= 25; ++I) Lines << QString::number(I);
    QApplication::clipboard()->setText(Lines.join('\n'));
    Action("ActCollerMontants")->trigger();
    QCOMPARE(ItemTexts(*Form), Lines);
  }

  void faultyPaste_data() {
    QTest::addColumn<QString>("Clipboard");
    QTest::addColumn<QStringList>("Named");
    QTest::addColumn<QStringList>("NotNamed");
    // Lines are counted from 1, empty ones included.
    QTest::newRow("one faulty line among good ones")
        << QStringLiteral("12\n\nabc\n13") << QStringList{"Ligne 3 : « abc » n'est pas un montant."}
        << QStringList{"Ligne 1 ", "Ligne 4 "};
    QStringList Many;
    for (int I = 1; I <= 12; ++I) Many << QStringLiteral("x%1").arg(I);
    QTest::newRow("twelve faulty lines: ten named, then …")
        << Many.join('\n')
        << QStringList{"Ligne 1 : « x1 » n'est pas un montant.",
                       "Ligne 10 : « x10 » n'est pas un montant.", "\n…"}
        << QStringList{"Ligne 11 ", "Ligne 12 "};
  }

  // All or nothing: a faulty line adds nothing, and one warning names the
  // faulty lines.
  void faultyPaste() {
    QFETCH(QString, Clipboard);
    QFETCH(QStringList, Named);
    QFETCH(QStringList, NotNamed);
    TDialogAnswers Answers;
    AddAmounts(*Form, {"7"});

    PasteIntoList(Clipboard);

    QCOMPARE(ItemTexts(*Form), QStringList{"7"});
    QCOMPARE(Answers.Requests.size(), size_t(1));
    QCOMPARE(Answers.Requests[0].Kind, TDialogKind::Warning);
    const QString& Text = Answers.Requests[0].Text;
    for (const QString& Part : Named) QVERIFY2(Text.contains(Part), qPrintable(Text));
    for (const QString& Part : NotNamed) QVERIFY2(!Text.contains(Part), qPrintable(Text));
  }

  void pasteIntoField_data() {
    QTest::addColumn<bool>("FromMenu");
    QTest::addColumn<QString>("Clipboard");
    QTest::addColumn<QString>("FieldAfter");
    QTest::addColumn<QStringList>("Items");
    QTest::newRow("Ctrl+V, several lines: to the list") << false << "1,5\n2,5\n"
                                                        << "" << QStringList{"1,5", "2,5"};
    // A spreadsheet ends a single cell with a line break: still one line.
    QTest::newRow("Ctrl+V, one line: into the field") << false << "4,75\n"
                                                      << "4,75" << QStringList{};
    QTest::newRow("menu Paste, several lines: to the list") << true << "1,5\r\n2,5"
                                                            << "" << QStringList{"1,5", "2,5"};
    QTest::newRow("menu Paste, one line: into the field") << true << "4,75"
                                                          << "4,75" << QStringList{};
  }

  // A paste of several lines into the amount field goes to the list; one
  // line stays a plain paste.
  void pasteIntoField() {
    QFETCH(bool, FromMenu);
    QFETCH(QString, Clipboard);
    QFETCH(QString, FieldAfter);
    QFETCH(QStringList, Items);
    TDialogAnswers Answers;
    QApplication::clipboard()->setText(Clipboard);
    Field()->setFocus();

    QVERIFY(PasteInto(Field(), FromMenu));

    QCOMPARE(Field()->text().trimmed(), FieldAfter);
    QCOMPARE(ItemTexts(*Form), Items);
    QVERIFY(Answers.Requests.empty());
  }

  void pasteIntoSumField_data() {
    QTest::addColumn<bool>("FromMenu");
    QTest::addColumn<QString>("Clipboard");
    QTest::addColumn<QString>("FieldAfter");  // empty: as the field's own paste
    QTest::newRow("Ctrl+V, a no-break space and a final line break")
        << false << QString("2\u00A0099,50\n") << "2099,50";
    QTest::newRow("menu Paste, a currency sign") << true << QString("87,00 €") << "87,00";
    QTest::newRow("Ctrl+V, the French narrow no-break space")
        << false << QString("1\u202F234,56\r\n") << "1234,56";
    QTest::newRow("Ctrl+V, brackets for a negative") << false << "(12,50)"
                                                     << "-12,50";
    QTest::newRow("Ctrl+V, full stops grouping") << false << "1.234,56"
                                                 << "1234,56";
    QTest::newRow("Ctrl+V, a plain amount") << false << "145,88"
                                            << "145,88";
    // No amount in it: the field's own paste, whose text "Rechercher" then
    // refuses as before.
    QTest::newRow("Ctrl+V, no amount") << false << "abc"
                                       << "";
    QTest::newRow("menu Paste, several lines") << true << "1,5\n2,5\n"
                                               << "";
  }

  // A paste into "Somme à rechercher" reads a spreadsheet cell as the list
  // does and leaves the plain amount; anything else is the field's own paste.
  void pasteIntoSumField() {
    QFETCH(bool, FromMenu);
    QFETCH(QString, Clipboard);
    QFETCH(QString, FieldAfter);
    TDialogAnswers Answers;
    QApplication::clipboard()->setText(Clipboard);
    if (FieldAfter.isEmpty()) {
      QLineEdit Plain;
      Plain.paste();
      FieldAfter = Plain.text();
    }
    auto* Sum = Find<QLineEdit>("Ed_Cible");
    Sum->setFocus();

    QVERIFY(PasteInto(Sum, FromMenu));

    QCOMPARE(Sum->text(), FieldAfter);
    QCOMPARE(ItemTexts(*Form), QStringList{});
    QVERIFY(Answers.Requests.empty());
  }

  // The pasted cell is searched like a typed sum; typing keeps the field's
  // rules ("." becomes "," at "Rechercher" only).
  void pastedSumIsSearched() {
    TDialogAnswers Answers;
    AddAmounts(*Form, {"2000", "99,50", "7"});
    QApplication::clipboard()->setText(QString("2\u00A0099,50 €\n"));
    auto* Sum = Find<QLineEdit>("Ed_Cible");
    Sum->setFocus();
    QTest::keyClick(Sum, Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(Find<QPushButton>("Btn_Rechercher"), Qt::LeftButton);
    QVERIFY(WaitForResults(*Form));
    QCOMPARE(MemoLines(*Form), QStringList{"2 000,00 + 99,50 = 2 099,50"});
    QVERIFY(Answers.Requests.empty());

    Sum->clear();
    QTest::keyClicks(Sum, "2 099.5");
    QCOMPARE(Sum->text(), QString("2 099.5"));
  }

  void openFile_data() {
    QTest::addColumn<QString>("Name");
    QTest::addColumn<QByteArray>("Bytes");
    QTest::addColumn<QStringList>("Items");
    QTest::newRow("UTF-8 with BOM, one amount per line") << "montants.txt"
                                                         << QByteArray(
                                                                "\xEF\xBB\xBF"
                                                                "12,50 €\r\n-3\r\n1\xE2\x80\xAF"
                                                                "000,25\r\n")
                                                         << QStringList{"12,50", "-3", "1000,25"};
    // "€" is 0x80 and "é" 0xE9 in Windows-1252: neither is UTF-8.
    QTest::newRow("Windows-1252, Débit / Crédit header")
        << "export.csv"
        << QByteArray(
               "D\xE9"
               "bit;Cr\xE9"
               "dit\r\n10,00 \x80;\r\n;4,20 \x80\r\n")
        << QStringList{"10,00", "-4,20"};
    // Other columns are ignored; quoted cells as RFC 4180 has them.
    QTest::newRow("; CSV with a header, amount column found by name")
        << "releve.csv"
        << QByteArray(
               "Date;Libell\xC3\xA9;Montant\n"
               "01/02/2024;\"Loyer; f\xC3\xA9vrier\";-650,00\n"
               "03/02/2024;Salaire;\"2 100,00\"\n")
        << QStringList{"-650,00", "2100,00"};
    QTest::newRow("tab-separated .tsv")
        << "colonnes.tsv" << QByteArray("Montant\tNote\n5,5\ta\n6\tb\n") << QStringList{"5,5", "6"};
  }

  // "Ouvrir un fichier de montants…" with the file chosen in the dialog.
  void openFile() {
    QFETCH(QString, Name);
    QFETCH(QByteArray, Bytes);
    QFETCH(QStringList, Items);
    TDialogAnswers Answers;
    TFileDialogAnswers Files;
    QTemporaryDir Folder;
    WriteFile(Folder.filePath(Name), Bytes);
    Files.Queue(Folder.filePath(Name));

    QTest::keyClick(Form.get(), Qt::Key_O, Qt::ControlModifier);

    QCOMPARE(Files.Requests.size(), size_t(1));
    QCOMPARE(Files.Requests[0].Mode, TFileDialogMode::Open);
    QVERIFY(Files.Requests[0].Filter.contains("*.txt *.csv *.tsv"));
    QCOMPARE(ItemTexts(*Form), Items);
    QVERIFY(Answers.Requests.empty());
  }

  void dropFile_data() {
    QTest::addColumn<QString>("Name");
    QTest::addColumn<bool>("Taken");
    QTest::newRow(".csv taken") << "montants.csv" << true;
    QTest::newRow(".TXT taken, any case") << "MONTANTS.TXT" << true;
    QTest::newRow(".pdf refused") << "montants.pdf" << false;
  }

  // A file dropped on the window, and on the amount field, which would
  // otherwise take the file's address as text. The second drop finds the
  // list holding the first one's amounts and is added to them.
  void dropFile() {
    QFETCH(QString, Name);
    QFETCH(bool, Taken);
    TDialogAnswers Answers;
    Answers.Queue(TDialogResult::Add);
    QTemporaryDir Folder;
    WriteFile(Folder.filePath(Name), "1\n2\n3\n");
    QMimeData Data;
    Data.setUrls({QUrl::fromLocalFile(Folder.filePath(Name))});
    Data.setText(QUrl::fromLocalFile(Folder.filePath(Name)).toString());
    const QPoint At(5, 5);

    QDragEnterEvent Refused(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form.get(), &Refused);
    QCOMPARE(Refused.isAccepted(), Taken);
    if (!Taken) return;

    for (QWidget* Target : {static_cast<QWidget*>(Form.get()), static_cast<QWidget*>(Field())}) {
      QDragEnterEvent Enter(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(Target, &Enter);
      QVERIFY(Enter.isAccepted());
      QDropEvent Drop(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(Target, &Drop);
      QVERIFY(Drop.isAccepted());
    }
    QTRY_COMPARE(ItemTexts(*Form), (QStringList{"1", "2", "3", "1", "2", "3"}));
    QCOMPARE(Field()->text(), QString());
    QCOMPARE(Answers.Requests.size(), size_t(1));
    QCOMPARE(Answers.Requests[0].Text, QString("La liste contient déjà 3 montants."));
  }

  // The list's menu holds the two commands, and its tooltip names them.
  void listMenuAndToolTip() {
    const std::unique_ptr<QMenu> Menu = TContextMenu::Of(*List()).Build(QPoint(2, 2));
    QStringList Names;
    for (const QAction* Entry : Menu->actions()) Names << Entry->objectName();
    // First in the menu; other commands may follow.
    QCOMPARE(Names.mid(0, 2), (QStringList{"ActCollerMontants", "ActOuvrirFichier"}));
    QCOMPARE(Action("ActCollerMontants")->text(), QStringLiteral("Coller des montants"));
    QCOMPARE(Action("ActOuvrirFichier")->text(), QStringLiteral("Ouvrir un fichier de montants…"));
    QVERIFY(List()->toolTip().contains("Coller des montants"));
    QVERIFY(List()->toolTip().contains("Ouvrir un fichier de montants"));
  }
};

QTEST_MAIN(TBulkAmountsTest)
#include "BulkAmountsTest.moc"
