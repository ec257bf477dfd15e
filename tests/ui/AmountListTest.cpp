// SPDX-License-Identifier: GPL-3.0-or-later
// The amount list: what a typed amount becomes (or why it is refused), the
// Enter key, "Effacer" and its selection, "Effacer tout".

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "AmountItem.h"
#include "DialogAnswers.h"
#include "FormDriver.h"

using namespace tallivo;

Q_DECLARE_METATYPE(tallivo::TDialogResult)
Q_DECLARE_METATYPE(tallivo::TFormatSettings)

namespace {
const QColor Blue = QColor::fromRgba(0xFF0000FF);
const QColor Red = QColor::fromRgba(0xFFFF0000);
}  // namespace

class TAmountListTest : public QObject, protected TFormFixture {
  Q_OBJECT

  QLineEdit* AmountField() { return Find<QLineEdit>("Ed_AjoutMontant"); }

 private slots:
  void initTestCase() { TPanelAnimation::SetTimeScale(0.1); }
  void cleanupTestCase() { TPanelAnimation::SetTimeScale(1.0); }

  void init() { QVERIFY(OpenForm()); }
  void cleanup() { CloseForm(); }

  void addTypedAmount_data() {
    QTest::addColumn<TFormatSettings>("Locale");
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<QString>("Item");
    QTest::addColumn<QColor>("Colour");
    QTest::addColumn<QString>("Error");
    QTest::addColumn<QString>("FieldAfter");

    QTest::newRow("12.5 with a decimal comma: 12,5 in blue") << DecimalComma << "12.5"
                                                             << "12,5" << Blue << ""
                                                             << "";
    QTest::newRow("-3 between blanks: -3 in red") << DecimalComma << "  -3  "
                                                  << "-3" << Red << ""
                                                  << "";
    // -0 is not below 0.
    QTest::newRow("-0 in blue") << DecimalComma << "-0"
                                << "-0" << Blue << ""
                                << "";
    // The item keeps the text as typed, not the value written anew.
    QTest::newRow("0,50 kept as typed, not as 0,5") << DecimalComma << "0,50"
                                                    << "0,50" << Blue << ""
                                                    << "";
    QTest::newRow("3,25 with a decimal point: 3.25") << DecimalPoint << "3,25"
                                                     << "3.25" << Blue << ""
                                                     << "";
    QTest::newRow("-7.5 with a decimal point: kept, in red") << DecimalPoint << "-7.5"
                                                             << "-7.5" << Red << ""
                                                             << "";
    // Every character of code 32 or less counts as a blank, not only spaces.
    QTest::newRow("tab and control characters around are removed") << DecimalComma << "\t4.75\x01"
                                                                   << "4,75" << Blue << ""
                                                                   << "";

    QTest::newRow("abc refused, field keeps it")
        << DecimalComma << "abc"
        << "" << QColor() << "'abc' n'est pas une valeur en virgule flottante correcte."
        << "abc";
    // The thousands separator is not read: 1.234,50 becomes 1,234,50.
    QTest::newRow("1.234,50 refused as 1,234,50")
        << DecimalComma << "1.234,50"
        << "" << QColor() << "'1,234,50' n'est pas une valeur en virgule flottante correcte."
        << "1,234,50";
    QTest::newRow("inner blanks stay and are refused")
        << DecimalComma << " 12 . 5 "
        << "" << QColor() << "'12 , 5' n'est pas une valeur en virgule flottante correcte."
        << "12 , 5";
    QTest::newRow("1E39 beyond the float range")
        << DecimalComma << "1E39"
        << "" << QColor() << "Débordement en virgule flottante."
        << "1E39";
    QTest::newRow("-3,5e38 beyond the float range")
        << DecimalPoint << "-3,5e38"
        << "" << QColor() << "Débordement en virgule flottante."
        << "-3.5e38";

    // Nothing at all, not even the normalisation of the field.
    QTest::newRow("blanks only: nothing") << DecimalComma << " \t "
                                          << "" << QColor() << ""
                                          << " \t ";
    QTest::newRow("empty: nothing") << DecimalComma << ""
                                    << "" << QColor() << ""
                                    << "";
  }

  // "Ajouter" normalises the field, reads it through the amount rules and
  // adds the item, or shows the reading error and keeps the field.
  void addTypedAmount() {
    QFETCH(TFormatSettings, Locale);
    QFETCH(QString, Typed);
    QFETCH(QString, Item);
    QFETCH(QColor, Colour);
    QFETCH(QString, Error);
    QFETCH(QString, FieldAfter);
    TFormatSettingsScope Pinned(Locale);
    TDialogAnswers Answers;

    AmountField()->setText(Typed);
    QTest::mouseClick(Find<QPushButton>("BtnAjouter"), Qt::LeftButton);

    QCOMPARE(AmountField()->text(), FieldAfter);
    if (Error.isEmpty()) {
      QVERIFY(Answers.Requests.empty());
    } else {
      QCOMPARE(Answers.Requests.size(), size_t(1));
      QCOMPARE(Answers.Requests[0].Text, Error);
      QCOMPARE(Answers.Requests[0].Kind, TDialogKind::Error);
    }
    if (Item.isEmpty()) {
      QCOMPARE(List()->count(), 0);
      return;
    }
    QCOMPARE(ItemTexts(*Form), QStringList{Item});
    QCOMPARE(List()->item(0)->foreground().color(), Colour);
    QVERIFY(Qt::Alignment(List()->item(0)->textAlignment()).testFlag(Qt::AlignTrailing));
    // Ready for the next amount.
    QTRY_COMPARE(QApplication::focusWidget(), AmountField());
  }

  void enterAddsOnce_data() {
    QTest::addColumn<int>("Key");
    QTest::addColumn<int>("Modifiers");
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<int>("Items");
    QTest::addColumn<int>("Errors");
    QTest::newRow("Return adds") << int(Qt::Key_Return) << int(Qt::NoModifier) << "5.5" << 1 << 0;
    QTest::newRow("Enter of the keypad adds")
        << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "5.5" << 1 << 0;
    QTest::newRow("refused with Return: one error, no item")
        << int(Qt::Key_Return) << int(Qt::NoModifier) << "x" << 0 << 1;
  }

  // Enter in the amount field does what "Ajouter" does, once: the field
  // does not report it further (returnPressed), and no button is pressed.
  void enterAddsOnce() {
    QFETCH(int, Key);
    QFETCH(int, Modifiers);
    QFETCH(QString, Typed);
    QFETCH(int, Items);
    QFETCH(int, Errors);
    TDialogAnswers Answers;
    QSignalSpy Returned(AmountField(), &QLineEdit::returnPressed);
    QSignalSpy Added(Find<QPushButton>("BtnAjouter"), &QPushButton::clicked);

    AmountField()->setFocus();
    QTRY_VERIFY(AmountField()->hasFocus());
    QTest::keyClicks(AmountField(), Typed);
    QTest::keyClick(AmountField(), Qt::Key(Key), Qt::KeyboardModifiers(Modifiers));

    QCOMPARE(List()->count(), Items);
    QCOMPARE(Answers.Requests.size(), size_t(Errors));
    QCOMPARE(Returned.count(), 0);
    QCOMPARE(Added.count(), 0);
  }

  // The colour set on an item is the colour it is drawn in (a style sheet
  // rule for the items would silently win over it), against the trailing
  // edge.
  void itemsDrawnInTheirColour() {
    AddAmounts(*Form, {"-3", "5"});
    List()->clearSelection();
    List()->setCurrentRow(-1);
    // Where a row's ink of one colour starts from the left, or -1 when the
    // row holds none of it.
    const auto InkStart = [this](int Row, auto IsInk) {
      const QImage Picture = List()->viewport()->grab().toImage();
      const QRect Rect = List()->visualItemRect(List()->item(Row)) & Picture.rect();
      for (int X = Rect.left(); X <= Rect.right(); ++X)
        for (int Y = Rect.top(); Y <= Rect.bottom(); ++Y)
          if (IsInk(Picture.pixelColor(X, Y))) return X;
      return -1;
    };
    const auto Red = [](QColor C) { return C.red() > 180 && C.green() < 90 && C.blue() < 90; };
    const auto Blue = [](QColor C) { return C.blue() > 180 && C.red() < 90 && C.green() < 90; };
    // The list lays its items out at the next turn of the event loop.
    QTRY_VERIFY(InkStart(0, Red) >= 0);
    QVERIFY(InkStart(0, Blue) < 0);
    QVERIFY(InkStart(1, Blue) >= 0);
    QVERIFY(InkStart(1, Red) < 0);
    // Short texts against the trailing edge leave the left half empty.
    QVERIFY(InkStart(0, Red) > List()->viewport()->width() / 2);
    QVERIFY(InkStart(1, Blue) > List()->viewport()->width() / 2);
  }

  void effacerKeepsSelectionInPlace_data() {
    QTest::addColumn<int>("Selected");
    QTest::addColumn<int>("Presses");
    QTest::addColumn<QStringList>("Left");
    QTest::addColumn<QStringList>("SelectedAfter");
    QTest::newRow("no selection: nothing deleted")
        << -1 << 1 << QStringList{"1", "2", "3", "4"} << QStringList{};
    QTest::newRow("second row: the next takes its place")
        << 1 << 1 << QStringList{"1", "3", "4"} << QStringList{"3"};
    QTest::newRow("pressed again: the next one goes too")
        << 1 << 2 << QStringList{"1", "4"} << QStringList{"4"};
    QTest::newRow("last row: the new last row is selected")
        << 3 << 1 << QStringList{"1", "2", "3"} << QStringList{"3"};
    QTest::newRow("every row: an emptied list has no selection")
        << 0 << 4 << QStringList{} << QStringList{};
  }

  void effacerKeepsSelectionInPlace() {
    QFETCH(int, Selected);
    QFETCH(int, Presses);
    QFETCH(QStringList, Left);
    QFETCH(QStringList, SelectedAfter);
    TDialogAnswers Answers;
    AddAmounts(*Form, {"1", "2", "3", "4"});
    if (Selected >= 0)
      QTest::mouseClick(List()->viewport(), Qt::LeftButton, {},
                        List()->visualItemRect(List()->item(Selected)).center());
    QCOMPARE(List()->selectedItems().size(), Selected >= 0 ? 1 : 0);

    for (int I = 0; I < Presses; ++I)
      QTest::mouseClick(Find<QPushButton>("Btn_Effacer"), Qt::LeftButton);

    QCOMPARE(ItemTexts(*Form), Left);
    QStringList SelectedTexts;
    for (const QListWidgetItem* Item : List()->selectedItems()) SelectedTexts << Item->text();
    QCOMPARE(SelectedTexts, SelectedAfter);
    QVERIFY(Answers.Requests.empty());
  }

  void effacerTout_data() {
    QTest::addColumn<TDialogResult>("Answer");
    QTest::addColumn<QStringList>("Left");
    QTest::newRow("Oui: the list is emptied") << TDialogResult::Yes << QStringList{};
    QTest::newRow("Non: the list stays") << TDialogResult::No << QStringList{"1", "-2"};
    QTest::newRow("Esc: the list stays") << TDialogResult::None << QStringList{"1", "-2"};
  }

  // Whatever the answer, the sum and the results are emptied and the welcome
  // panel comes back.
  void effacerTout() {
    QFETCH(TDialogResult, Answer);
    QFETCH(QStringList, Left);
    TDialogAnswers Answers;
    AddAmounts(*Form, {"1", "-2"});
    Find<QLineEdit>("Ed_Cible")->setText("3");
    Find<QPlainTextEdit>("memoResultat")->setPlainText("1,00 + 2,00 = 3,00");
    Form->Btn_AideClick();
    QTRY_VERIFY_WITH_TIMEOUT(PanelInView(*Form, "FA_Aide"), 30000);

    Answers.Queue(Answer);
    QTest::mouseClick(Find<QPushButton>("Btn_EffacerTout"), Qt::LeftButton);

    QCOMPARE(Answers.Requests.size(), size_t(1));
    QCOMPARE(Answers.Requests[0].Text, QStringLiteral("confirmez l'éffacement de la liste"));
    QCOMPARE(Answers.Requests[0].Kind, TDialogKind::Information);
    QCOMPARE(Answers.Requests[0].Buttons, TDialogButton::Yes | TDialogButton::No);
    QCOMPARE(ItemTexts(*Form), Left);
    QCOMPARE(Find<QLineEdit>("Ed_Cible")->text(), QString());
    QCOMPARE(MemoLines(*Form), QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(PanelInView(*Form, "FA_Accueil"), 30000);
    QVERIFY(FindIn<TPanelAnimation>(*Form, "FA_Aide")->Inverse());
  }
};

QTEST_MAIN(TAmountListTest)
#include "AmountListTest.moc"
