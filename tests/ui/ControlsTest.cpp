// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own widgets: the styled buttons, the activity indicator, the
// link labels and the pictures, as they sit in the window.

#include <QApplication>
#include <QDirIterator>
#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTest>
#include "ActivityIndicator.h"
#include "DialogAnswers.h"
#include "FormDriver.h"
#include "LinkLabel.h"
#include "StyleBook.h"
#include "StyledButton.h"
#include "SvgImage.h"
#include "UMain.h"

using namespace tallivo;

namespace {

void SendEnter(QWidget* Widget) {
  QEnterEvent Enter(QPointF(2, 2), Widget->mapToGlobal(QPointF(2, 2)),
                    Widget->mapToGlobal(QPointF(2, 2)));
  QApplication::sendEvent(Widget, &Enter);
}

void SendLeave(QWidget* Widget) {
  QEvent Leave(QEvent::Leave);
  QApplication::sendEvent(Widget, &Leave);
}

}  // namespace

class TControlsTest : public QObject, protected TFormFixture {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(OpenForm()); }
  void cleanup() { CloseForm(); }

  // Every picture compiled in is an SVG that draws (a broken file would
  // silently draw nothing).
  void everyPictureLoads() {
    InitResources();
    int Count = 0;
    for (QDirIterator It(QStringLiteral(":/icons")); It.hasNext();) {
      const QString Path = It.next();
      QSvgRenderer Renderer(Path);
      QVERIFY2(Renderer.isValid(), qPrintable(Path));
      ++Count;
    }
    QVERIFY(Count > 0);
    for (const TSvgImage* Image : Form->findChildren<TSvgImage*>())
      QVERIFY2(Image->HasPicture(), qPrintable(Image->objectName()));
  }

  void stylesFromSheet_data() {
    QTest::addColumn<QString>("Button");
    QTest::addColumn<QColor>("Rest");
    QTest::addColumn<QColor>("Hover");
    QTest::addColumn<QString>("Shown");
    QTest::newRow("Aide, ButtonStylePerso")
        << "Btn_Aide" << QColor(0xAF, 0xEE, 0xEE) << QColor(0xFA, 0xBE, 0x50) << "Aide";
    QTest::newRow("Charger l'exemple, ButtonStylePerso")
        << "Btn_Exemple" << QColor(0xAF, 0xEE, 0xEE) << QColor(0xFA, 0xBE, 0x50)
        << "Charger l'exemple";
    // The Quitter style shows its own text, whatever the button's.
    QTest::newRow("Btn_Quitter reads Quitter")
        << "Btn_Quitter" << QColor(0xFF, 0xEB, 0xCD) << QColor(0xFF, 0x7F, 0x50) << "Quitter";
  }

  // The style sheet reaches the buttons through their style names (a wrong
  // selector fails silently); the face sits on the rest colour.
  void stylesFromSheet() {
    QFETCH(QString, Button);
    QFETCH(QColor, Rest);
    QFETCH(QColor, Hover);
    QFETCH(QString, Shown);
    const auto* Styled = Form->findChild<TStyledButton*>(Button);
    QVERIFY(Styled != nullptr);
    QCOMPARE(Styled->RestColor(), Rest);
    QCOMPARE(Styled->HoverColor(), Hover);
    QCOMPARE(Styled->FaceColor(), Rest);
    QCOMPARE(Styled->DisplayText(), Shown);
  }

  // The face moves to the hover colour when the mouse enters and back when it
  // leaves.
  void hoverAnimatesFace() {
    auto* Aide = Find<TStyledButton>("Btn_Aide");
    SendEnter(Aide);
    QTRY_COMPARE_WITH_TIMEOUT(Aide->FaceColor(), Aide->HoverColor(), 10000);
    SendLeave(Aide);
    QTRY_COMPARE_WITH_TIMEOUT(Aide->FaceColor(), Aide->RestColor(), 10000);
  }

  // The outer glow follows the focus.
  void focusGlowFollowsFocus() {
    auto* Aide = Find<TStyledButton>("Btn_Aide");
    auto* Rechercher = Find<TStyledButton>("Btn_Rechercher");
    Aide->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(Aide->hasFocus());
    QVERIFY(Aide->FocusGlowShown());
    QVERIFY(!Rechercher->FocusGlowShown());
    Rechercher->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(Rechercher->hasFocus());
    QVERIFY(!Aide->FocusGlowShown());
    QVERIFY(Rechercher->FocusGlowShown());
  }

  // While pressed, an orange-red glow lines the inside of the button.
  void pressedGlowInside() {
    auto* Aide = Find<TStyledButton>("Btn_Aide");
    const QPoint NearEdge(2, Aide->height() / 2);
    const QColor Up = Aide->grab().toImage().pixelColor(NearEdge);
    Aide->setDown(true);
    const QColor Down = Aide->grab().toImage().pixelColor(NearEdge);
    Aide->setDown(false);
    QVERIFY2(Down.red() > Down.green() + 60 && Down.red() > Down.blue() + 60,
             qPrintable(Down.name()));
    QVERIFY2(Up.green() > Up.red(), qPrintable(Up.name()));
  }

  void clickOnPicturePressesButton_data() {
    QTest::addColumn<QString>("Button");
    QTest::addColumn<QString>("Picture");
    QTest::newRow("question mark on Aide") << "Btn_Aide"
                                           << "Image_Aide";
    QTest::newRow("gears on Rechercher") << "Btn_Rechercher"
                                         << "Image_Rechercher";
  }

  // A click where a picture lies on a button goes to the button.
  void clickOnPicturePressesButton() {
    QFETCH(QString, Button);
    QFETCH(QString, Picture);
    TDialogAnswers Answers;
    auto* Target = Form->findChild<QPushButton*>(Button);
    auto* Image = Form->findChild<TSvgImage*>(Picture);
    QVERIFY(Target != nullptr && Image != nullptr);
    QSignalSpy Clicked(Target, &QPushButton::clicked);
    const QPoint InWindow = Image->mapTo(Form.get(), Image->rect().center());
    QTest::mouseClick(Form->windowHandle(), Qt::LeftButton, {}, InWindow);
    QTRY_COMPARE(Clicked.count(), 1);
  }

  // Moving while enabled, still while disabled, with no timer running then;
  // a disabled panel holds it still too.
  void indicatorMovesOnlyWhileEnabled() {
    auto* Indicator = Find<TActivityIndicator>("AniIndicator");
    QVERIFY(!Indicator->isEnabled());
    QVERIFY(!Indicator->IsMoving());

    Indicator->setEnabled(true);
    QVERIFY(Indicator->IsMoving());
    const int Frame = Indicator->Frame();
    QTRY_VERIFY_WITH_TIMEOUT(Indicator->Frame() != Frame, 10000);

    Indicator->parentWidget()->setEnabled(false);
    QVERIFY(!Indicator->IsMoving());
    Indicator->parentWidget()->setEnabled(true);
    QVERIFY(Indicator->IsMoving());

    Indicator->setEnabled(false);
    QVERIFY(!Indicator->IsMoving());
  }

  void linkShadowUnderMouse_data() {
    QTest::addColumn<QString>("Link");
    QTest::addColumn<QString>("Shadow");
    QTest::newRow("help panel link") << "LabelLink"
                                     << "ShadowEffect";
    QTest::newRow("welcome panel link") << "LbInfoLink"
                                        << "ShadowEffectVorkan";
  }

  // The shadow shows only while the mouse is over the label; links are blue
  // and underlined.
  void linkShadowUnderMouse() {
    QFETCH(QString, Link);
    QFETCH(QString, Shadow);
    auto* Label = Form->findChild<TLinkLabel*>(Link);
    QVERIFY(Label != nullptr);
    auto* Effect = Label->findChild<QGraphicsDropShadowEffect*>(Shadow);
    QVERIFY(Effect != nullptr);
    QCOMPARE(Label->graphicsEffect(), Effect);
    QVERIFY(Label->font().underline());
    QCOMPARE(Label->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0xFF));

    QVERIFY(!Effect->isEnabled());
    SendEnter(Label);
    QVERIFY(Effect->isEnabled());
    SendLeave(Label);
    QVERIFY(!Effect->isEnabled());
  }

  // A click is a press and a release over the label; moves are reported.
  void linkReportsClicksAndMoves() {
    auto* Label = Find<TLinkLabel>("LbInfoLink");
    QSignalSpy Clicked(Label, &TLinkLabel::Clicked);
    QSignalSpy Moved(Label, &TLinkLabel::MouseMoved);

    QTest::mouseClick(Label, Qt::LeftButton, {}, Label->rect().center());
    QCOMPARE(Clicked.count(), 1);

    QTest::mousePress(Label, Qt::LeftButton, {}, Label->rect().center());
    QTest::mouseRelease(Label, Qt::LeftButton, {}, QPoint(-20, -20));
    QCOMPARE(Clicked.count(), 1);

    QMouseEvent Move(QEvent::MouseMove, QPointF(5, 5), Label->mapToGlobal(QPointF(5, 5)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Label, &Move);
    QCOMPARE(Moved.count(), 1);
  }
};

QTEST_MAIN(TControlsTest)
#include "ControlsTest.moc"
