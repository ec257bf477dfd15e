// SPDX-License-Identifier: GPL-3.0-or-later
// The help and welcome panels: the question before the example replaces a
// list, and the two link labels.

#include <QMouseEvent>
#include <QTest>
#include <memory>

#include "DialogAnswers.h"
#include "FormDriver.h"
#include "LinkLabel.h"
#include "WebAddress.h"

using namespace tallivo;

// Lets TDialogResult serve as a column of the test data, which Qt Test stores by meta-type.
Q_DECLARE_METATYPE(tallivo::TDialogResult)

class THelpPanelsTest : public QObject, protected TFormFixture {
  Q_OBJECT

  QList<QUrl> Opened;

 private slots:
  // Set on the class before any window exists: init() opens a new one for each data row.
  void initTestCase() { TPanelAnimation::SetTimeScale(0.1); }
  void cleanupTestCase() { TPanelAnimation::SetTimeScale(1.0); }

  void init() {
    Opened.clear();
    // The same test object serves every row, so the record is emptied and the opener set again
    // each time. A clicked link then lands in Opened.
    SetWebAddressOpener([this](const QUrl& Url) { Opened << Url; });
    QVERIFY(OpenForm());
  }

  void cleanup() {
    CloseForm();
    // The recorder captures this object; it stays in place until the window that may call it is
    // gone.
    SetWebAddressOpener({});
  }

  void exampleAsksBeforeReplacing_data() {
    QTest::addColumn<QStringList>("Before");
    QTest::addColumn<TDialogResult>("Answer");
    QTest::addColumn<bool>("Asked");
    QTest::addColumn<bool>("Loaded");
    QTest::newRow("empty list: loaded without a question")
        << QStringList{} << TDialogResult::None << false << true;
    QTest::newRow("Oui: the list is replaced")
        << QStringList{"7"} << TDialogResult::Yes << true << true;
    QTest::newRow("Non: nothing changes") << QStringList{"7"} << TDialogResult::No << true << false;
    // None here is the answer to a question that was asked; in the first row it is queued but
    // never taken.
    QTest::newRow("Esc: nothing changes")
        << QStringList{"7"} << TDialogResult::None << true << false;
  }

  // Nothing else keeps the user's list: "Charger l'exemple" asks before
  // replacing one, and only "Oui" goes on.
  void exampleAsksBeforeReplacing() {
    QFETCH(QStringList, Before);
    QFETCH(TDialogResult, Answer);
    QFETCH(bool, Asked);
    QFETCH(bool, Loaded);
    TDialogAnswers Answers;
    AddAmounts(*Form, Before);
    // A sum other than the example's 145,88, so that either outcome shows in the field.
    Find<QLineEdit>("Ed_Cible")->setText("9");
    QVERIFY(ShowHelpPanel(*Form));

    // Queued ahead of the click, because the question is asked and answered while the click is
    // being handled.
    Answers.Queue(Answer);
    QTest::mouseClick(Find<QPushButton>("Btn_Exemple"), Qt::LeftButton);

    // A failed QCOMPARE leaves the function, so Requests[0] is read below only when it exists.
    QCOMPARE(Answers.Requests.size(), size_t(Asked ? 1 : 0));
    if (Asked) {
      QCOMPARE(Answers.Requests[0].Text,
               QStringLiteral("La liste des montants sera remplacée par l'exemple. Continuer ?"));
      QCOMPARE(Answers.Requests[0].Kind, TDialogKind::Confirmation);
      QCOMPARE(Answers.Requests[0].Buttons, TDialogButton::Yes | TDialogButton::No);
    }
    // After a refusal no search starts, and WaitForResults() would run to its 120-second limit;
    // hence the return.
    if (!Loaded) {
      QCOMPARE(ItemTexts(*Form), Before);
      QCOMPARE(Find<QLineEdit>("Ed_Cible")->text(), QStringLiteral("9"));
      QVERIFY(PanelInView(*Form, "FA_Aide"));
      return;
    }
    QCOMPARE(ItemTexts(*Form), ExampleItems(u','));
    QCOMPARE(Find<QLineEdit>("Ed_Cible")->text(), QStringLiteral("145,88"));
    // Nothing clicks the search button here: loading the example starts the search itself, and the
    // memo is read once the results are in view.
    QVERIFY(WaitForResults(*Form));
    QCOMPARE(MemoLines(*Form), ExampleLines(u','));
  }

  void linkOpensItsText_data() {
    QTest::addColumn<QString>("Link");
    QTest::addColumn<QString>("Address");
    QTest::addColumn<bool>("Opens");
    // An empty address keeps the label's own text.
    QTest::newRow("help panel link: the definition") << "LabelLink"
                                                     << "" << true;
    QTest::newRow("welcome panel link: the home page") << "LbInfoLink"
                                                       << "" << true;
    QTest::newRow("http opens") << "LbInfoLink"
                                << "http://example.org/a" << true;
    // QUrl lowers the case of the scheme and host, and the expected address goes through QUrl too,
    // so the two compare equal.
    QTest::newRow("scheme in capitals opens") << "LabelLink"
                                              << "HTTPS://EXAMPLE.ORG/" << true;
    QTest::newRow("file address opens nothing") << "LabelLink"
                                                << "file:///etc/passwd" << false;
    QTest::newRow("mail address opens nothing") << "LbInfoLink"
                                                << "mailto:someone@example.org" << false;
    // Without a scheme, QUrl parses this text as a relative path.
    QTest::newRow("no scheme opens nothing") << "LbInfoLink"
                                             << "www.example.org" << false;
  }

  // A click on a link asks the desktop to open the label's own text, when it
  // is a web address; nothing else in the window changes.
  void linkOpensItsText() {
    QFETCH(QString, Link);
    QFETCH(QString, Address);
    QFETCH(bool, Opens);
    TDialogAnswers Answers;
    auto* Label = Form->findChild<TLinkLabel*>(Link);
    QVERIFY(Label != nullptr);
    if (!Address.isEmpty()) Label->setText(Address);

    // The event is delivered to the label itself, so the panel holding it need not be brought into
    // view first.
    QTest::mouseClick(Label, Qt::LeftButton, {}, Label->rect().center());

    // Comparing whole lists also catches an address opened twice.
    QCOMPARE(Opened, Opens ? QList<QUrl>{QUrl(Label->text())} : QList<QUrl>{});
    QVERIFY(Answers.Requests.empty());
    QVERIFY(PanelsAtRest(*Form));
  }

  void handPointerOverLinks_data() {
    QTest::addColumn<QString>("Link");
    QTest::newRow("help panel link") << "LabelLink";
    QTest::newRow("welcome panel link") << "LbInfoLink";
  }

  // The help panel's question mark tells, in its tooltip, of what the
  // window does beyond the search: each command by the name the menus give.
  void helpTellsOfTheCommands_data() {
    QTest::addColumn<QString>("Subject");
    for (const char* Subject :
         {"Lettrage automatique… (Ctrl+L)", "Lettrage automatique du FEC…", "Balance âgée…",
          "« tallivo FICHIER »", "« ; »", "Windows-1252", "Ctrl+Maj+Z"})
      QTest::newRow(Subject) << QString::fromUtf8(Subject);
  }
  void helpTellsOfTheCommands() {
    QFETCH(QString, Subject);
    QVERIFY2(Find("Image_Aide2")->toolTip().contains(Subject), qPrintable(Subject));
  }

  // Clicked, the question mark shows the same text as a message, for those
  // who never hover over it; the pointer over it says it can be clicked.
  void questionMarkClickedShowsItsText() {
    QWidget* Mark = Find("Image_Aide2");
    QCOMPARE(Mark->cursor().shape(), Qt::PointingHandCursor);
    TDialogAnswers Answers;
    QTest::mouseClick(Mark, Qt::LeftButton);
    QCOMPARE(Answers.Requests.size(), std::size_t{1});
    QCOMPARE(Answers.Requests[0].Text, Mark->toolTip());
    QCOMPARE(Answers.Requests[0].Kind, TDialogKind::Information);
    QVERIFY(Answers.Requests[0].Text.contains("Balance âgée…"));
  }

  // Over a link the pointer is the hand; the rest of the window keeps its
  // own.
  void handPointerOverLinks() {
    QFETCH(QString, Link);
    auto* Label = Form->findChild<TLinkLabel*>(Link);
    QVERIFY(Label != nullptr);
    // Built by hand and sent straight to the label, so the real pointer's position does not
    // matter.
    QMouseEvent Move(QEvent::MouseMove, QPointF(5, 5), Label->mapToGlobal(QPointF(5, 5)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Label, &Move);

    QCOMPARE(Label->cursor().shape(), Qt::PointingHandCursor);
    // A widget with no cursor of its own reports its parent's, so a hand set on the window instead
    // of the label would show up here.
    QCOMPARE(Form->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(Find("Gb_ListeMontants")->cursor().shape(), Qt::ArrowCursor);
  }
};

QTEST_MAIN(THelpPanelsTest)
#include "HelpPanelsTest.moc"
