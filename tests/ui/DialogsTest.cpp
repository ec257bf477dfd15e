// SPDX-License-Identifier: GPL-3.0-or-later
// The message dialogs (kinds, buttons, keys, the test seam) and the error
// display (its message rule and the catch at each handler's edge).

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <stdexcept>

#include "DialogAnswers.h"
#include "ErrorDisplay.h"
#include "MessageDialogs.h"
#include "amounts/AmountText.h"

using namespace tallivo;

// Tests the message dialogs at three levels: a box from CreateMessageDialog() shown without
// blocking, a modal one run by ShowMessageDialog() and answered from a polling timer, and the
// answerer seam, where no window opens. The error tests first check the rule for a closing full
// stop, then throw inside RunHandler() and read the request a TDialogAnswers recorded. All but the
// seam test are driven by tables, whose cells Qt Test stores by meta-type, hence these
// declarations. The answerer outlives a test unless removed, so each test that sets one also takes
// it away.
Q_DECLARE_METATYPE(tallivo::TDialogKind)
Q_DECLARE_METATYPE(tallivo::TDialogButtons)
Q_DECLARE_METATYPE(tallivo::TDialogResult)

namespace {

// The texts of the buttons the user can see, left to right.
QStringList VisibleButtonsLeftToRight(const QMessageBox& Box) {
  // Hidden buttons are left out, and a button counts as visible only once its box is shown, so
  // show the box before calling this.
  QList<QAbstractButton*> Buttons;
  for (QAbstractButton* Button : Box.buttons())
    if (Button->isVisible()) Buttons.push_back(Button);
  // The order of buttons() need not be the order on screen, so the positions decide. They are
  // mapped to the box because a button's own x() is relative to its direct parent, which need not
  // be the box.
  std::sort(Buttons.begin(), Buttons.end(), [&](QAbstractButton* A, QAbstractButton* B) {
    return A->mapTo(&Box, QPoint()).x() < B->mapTo(&Box, QPoint()).x();
  });
  QStringList Texts;
  for (QAbstractButton* Button : Buttons) Texts << Button->text();
  return Texts;
}

// What the simulated user does to the open box. Each value needs its case in the switch in
// userActions(); without one the box gets no answer and the test fails on LeftOpen.
enum class TUserAction { Escape, CloseBox, Enter, Space, ClickNon, ClickRemplacer };

}  // namespace

// Has to stand outside the unnamed namespace, since the macro specialises a template that lives in
// the global one.
Q_DECLARE_METATYPE(TUserAction)

class TDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test pairs this with dialogKinds() by the _data suffix and runs that test once per row.
  void dialogKinds_data() {
    QTest::addColumn<TDialogKind>("Kind");
    QTest::addColumn<TDialogButtons>("Buttons");
    QTest::addColumn<QString>("Title");
    QTest::addColumn<int>("Icon");
    QTest::addColumn<QStringList>("Shown");
    QTest::addColumn<QString>("Default");
    // A cell must have exactly its column's type, or Qt Test aborts the run. That is why a lone
    // button is wrapped in TDialogButtons and the icon is cast to int; buttons joined with | need
    // no wrapping.
    QTest::newRow("warning, OK") << TDialogKind::Warning << TDialogButtons(TDialogButton::Ok)
                                 << "Avertissement" << int(QMessageBox::Warning)
                                 << QStringList{"OK"} << "OK";
    QTest::newRow("information, Oui Non: Oui is the default")
        << TDialogKind::Information << (TDialogButton::Yes | TDialogButton::No) << "Informations"
        << int(QMessageBox::Information) << QStringList{"Oui", "Non"} << "Oui";
    QTest::newRow("confirmation, Oui Non")
        << TDialogKind::Confirmation << (TDialogButton::Yes | TDialogButton::No) << "Confirmer"
        << int(QMessageBox::Question) << QStringList{"Oui", "Non"} << "Oui";
    // Asked for in another order, shown Oui Non OK; OK wins the default.
    QTest::newRow("confirmation, all three: OK is the default")
        << TDialogKind::Confirmation << (TDialogButton::Ok | TDialogButton::No | TDialogButton::Yes)
        << "Confirmer" << int(QMessageBox::Question) << QStringList{"Oui", "Non", "OK"} << "OK";
    // The list's question on opening a file; adding, the first, is the
    // default.
    QTest::newRow("confirmation, Ajouter Remplacer Annuler: Ajouter is the default")
        << TDialogKind::Confirmation
        << (TDialogButton::Cancel | TDialogButton::Replace | TDialogButton::Add) << "Confirmer"
        << int(QMessageBox::Question) << QStringList{"Ajouter", "Remplacer", "Annuler"}
        << "Ajouter";
    QTest::newRow("error: no title, no icon")
        << TDialogKind::Error << TDialogButtons(TDialogButton::Ok) << "" << int(QMessageBox::NoIcon)
        << QStringList{"OK"} << "OK";
  }

  // Title, icon, buttons left to right and the default, on the dialog as
  // shown; its text wraps, left-aligned; it opens at the screen's centre.
  void dialogKinds() {
    QFETCH(TDialogKind, Kind);
    QFETCH(TDialogButtons, Buttons);
    QFETCH(QString, Title);
    QFETCH(int, Icon);
    QFETCH(QStringList, Shown);
    QFETCH(QString, Default);

    QWidget Owner;
    // Small and near the corner on purpose: its centre is about (109, 59), so a box centred on its
    // owner would be far from the screen's centre and fail the last check.
    Owner.setGeometry(10, 10, 200, 100);
    Owner.show();
    // The sentence is 58 characters long, so six of them make about 350, too long for one line.
    // Box is declared after Owner and so destroyed before it; the other way round, an owner that
    // is its parent would delete it first.
    const auto Box = CreateMessageDialog(
        &Owner,
        QStringLiteral("Un texte assez long pour passer à la ligne dans la boîte. ").repeated(6),
        Kind, Buttons);
    // show() returns at once, unlike a modal run, so the checks below can look at the open box.
    Box->show();
    QVERIFY(QTest::qWaitForWindowExposed(Box.get()));

    QCOMPARE(Box->windowTitle(), Title);
    QCOMPARE(int(Box->icon()), Icon);
    QCOMPARE(VisibleButtonsLeftToRight(*Box), Shown);
    QVERIFY(Box->defaultButton() != nullptr);
    QCOMPARE(Box->defaultButton()->text(), Default);

    // QMessageBox has no accessor for its text label, so it is found by the object name Qt gives
    // it internally. Should Qt rename it, the null check below fails.
    const auto* Label = Box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(Label != nullptr);
    QVERIFY(Label->wordWrap());
    // Tests the one bit, so any vertical alignment flag set beside it does not matter.
    QVERIFY(Label->alignment() & Qt::AlignLeft);

    // Centred on the screen, not over its owner in the corner.
    const QPoint Centre = Box->screen()->availableGeometry().center();
    // The horizontal and vertical offsets are added: 2 and 2 pixels pass, 3 and 2 do not. The
    // slack leaves room for rounding, as the centre of a QRect is in whole pixels.
    QVERIFY2((Box->frameGeometry().center() - Centre).manhattanLength() <= 4,
             qPrintable(QStringLiteral("centre %1,%2")
                            .arg(Box->frameGeometry().center().x())
                            .arg(Box->frameGeometry().center().y())));
    Box->hide();
  }

  void userActions_data() {
    QTest::addColumn<TDialogButtons>("Buttons");
    QTest::addColumn<TUserAction>("Action");
    QTest::addColumn<TDialogResult>("Expected");
    // A message box maps Esc onto "Non", or onto a lone "OK": not here.
    QTest::newRow("Esc with Oui Non -> none")
        << (TDialogButton::Yes | TDialogButton::No) << TUserAction::Escape << TDialogResult::None;
    QTest::newRow("Esc with OK alone -> none")
        << TDialogButtons(TDialogButton::Ok) << TUserAction::Escape << TDialogResult::None;
    // A message box ignores its close box unless some button stands for Esc.
    QTest::newRow("close box with Oui Non -> none")
        << (TDialogButton::Yes | TDialogButton::No) << TUserAction::CloseBox << TDialogResult::None;
    QTest::newRow("Enter with Oui Non -> Oui")
        << (TDialogButton::Yes | TDialogButton::No) << TUserAction::Enter << TDialogResult::Yes;
    QTest::newRow("Enter with all three -> OK")
        << (TDialogButton::Yes | TDialogButton::No | TDialogButton::Ok) << TUserAction::Enter
        << TDialogResult::Ok;
    QTest::newRow("Space with OK alone -> OK")
        << TDialogButtons(TDialogButton::Ok) << TUserAction::Space << TDialogResult::Ok;
    QTest::newRow("click on Non -> Non")
        << (TDialogButton::Yes | TDialogButton::No) << TUserAction::ClickNon << TDialogResult::No;
    QTest::newRow("click on Remplacer -> Remplacer")
        << (TDialogButton::Add | TDialogButton::Replace | TDialogButton::Cancel)
        << TUserAction::ClickRemplacer << TDialogResult::Replace;
    QTest::newRow("Esc with Ajouter Remplacer Annuler -> none")
        << (TDialogButton::Add | TDialogButton::Replace | TDialogButton::Cancel)
        << TUserAction::Escape << TDialogResult::None;
  }

  // The real modal dialog, run by ShowMessageDialog() and answered by keys
  // and clicks as a user would.
  void userActions() {
    QFETCH(TDialogButtons, Buttons);
    QFETCH(TUserAction, Action);
    QFETCH(TDialogResult, Expected);

    QWidget Owner;
    Owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Owner));
    // Must come before ShowMessageDialog(), which returns only once the box is closed. The timer
    // set up here fires from the box's own event loop.
    const auto LeftOpen = WhenMessageBoxOpens([Action](QMessageBox& Box) {
      switch (Action) {
        case TUserAction::Escape:
          // The focused button does not use Esc, so the event passes up through its parents to the
          // box, as it would from a real keyboard.
          QTest::keyClick(KeyTarget(Box), Qt::Key_Escape);
          break;
        case TUserAction::CloseBox:
          // Goes through the box's close event, the same path as the window's close button.
          Box.close();
          break;
        case TUserAction::Enter:
          QTest::keyClick(KeyTarget(Box), Qt::Key_Return);
          break;
        case TUserAction::Space:
          QTest::keyClick(KeyTarget(Box), Qt::Key_Space);
          break;
        case TUserAction::ClickNon:
          // Buttons are picked by the text the user reads. If none matches, nothing is clicked,
          // the helper closes the box itself and LeftOpen is set. The box outlives the loop even
          // after the click, because its event loop cannot return until this action has.
          for (QAbstractButton* Button : Box.buttons())
            if (Button->text() == QLatin1String("Non")) QTest::mouseClick(Button, Qt::LeftButton);
          break;
        case TUserAction::ClickRemplacer:
          for (QAbstractButton* Button : Box.buttons())
            if (Button->text() == QLatin1String("Remplacer"))
              QTest::mouseClick(Button, Qt::LeftButton);
          break;
      }
    });
    const TDialogResult Result =
        ShowMessageDialog(&Owner, QStringLiteral("Question ?"), TDialogKind::Confirmation, Buttons);
    // Checked before the result: a box the helper had to close may also give None, so an ignored
    // Esc could otherwise pass as the expected answer.
    QVERIFY2(!*LeftOpen, "the dialog ignored the answer");
    QCOMPARE(Result, Expected);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
  }

  // With an answerer set, nothing is shown and the request reaches it whole.
  void answererSeam() {
    std::vector<TDialogRequest> Requests;
    bool ModalSeen = false;
    SetDialogAnswerer([&](const TDialogRequest& Request) {
      ModalSeen = QApplication::activeModalWidget() != nullptr;
      Requests.push_back(Request);
      // No is neither the default of a Oui Non dialog nor what Esc gives, so getting it back shows
      // that the answer came from here.
      return TDialogResult::No;
    });
    const TDialogResult Result =
        ShowMessageDialog(nullptr, QStringLiteral("Texte"), TDialogKind::Warning,
                          TDialogButton::Yes | TDialogButton::No);
    // Removed before the checks, because a failing QCOMPARE returns from the test at once. The
    // lambda would then stay installed with references to locals that are gone.
    SetDialogAnswerer({});

    QCOMPARE(Result, TDialogResult::No);
    QVERIFY(!ModalSeen);
    // Also gives the ModalSeen check its meaning: the flag starts false and would stay so if the
    // answerer had never run. It guards the index used below too.
    QCOMPARE(Requests.size(), size_t(1));
    QCOMPARE(Requests[0].Text, QStringLiteral("Texte"));
    QCOMPARE(Requests[0].Kind, TDialogKind::Warning);
    QCOMPARE(Requests[0].Buttons, TDialogButton::Yes | TDialogButton::No);
  }

  void errorDisplayText_data() {
    QTest::addColumn<QString>("Message");
    QTest::addColumn<QString>("Shown");
    // The last letter, 'e', is 65 in hexadecimal, above the 2E of the full stop, so one is added.
    QTest::newRow("ends in a letter: '.' added") << "Débordement en virgule flottante"
                                                 << "Débordement en virgule flottante.";
    QTest::newRow("ends in '.': as is") << "Fin."
                                        << "Fin.";
    // Every code up to that of "." is left alone, every code above gets one.
    QTest::newRow("ends in '!' (21 < 2E): as is") << "Attention !"
                                                  << "Attention !";
    QTest::newRow("ends in ')' (29 < 2E): as is") << "(voir Aide)"
                                                  << "(voir Aide)";
    QTest::newRow("ends in '-' (2D < 2E): as is") << "a -"
                                                  << "a -";
    QTest::newRow("ends in '/' (2F > 2E): '.' added") << "a/"
                                                      << "a/.";
    QTest::newRow("ends in a digit: '.' added") << "code 12"
                                                << "code 12.";
    QTest::newRow("ends in '?' (3F > 2E): '.' added") << "Pourquoi ?"
                                                      << "Pourquoi ?.";
    QTest::newRow("ends in a quote (27 < 2E): as is") << "'x'"
                                                      << "'x'";
    // A blank is 20, below 2E. The text is not trimmed first, or the 'n' (6E) would have brought a
    // full stop.
    QTest::newRow("ends in a blank: as is") << "fin "
                                            << "fin ";
    QTest::newRow("ends in 'é' (E9): '.' added") << "appelé"
                                                 << "appelé.";
    // Compared as UTF-16: the last unit of U+1F600 is a low surrogate.
    QTest::newRow("ends in an emoji: '.' added")
        << QString::fromUtf8("ok \xF0\x9F\x98\x80") << QString::fromUtf8("ok \xF0\x9F\x98\x80.");
    // There is no last character to compare, and the result must stay empty rather than become a
    // lone full stop.
    QTest::newRow("empty: as is") << ""
                                  << "";
  }

  void errorDisplayText() {
    QFETCH(QString, Message);
    QFETCH(QString, Shown);
    QCOMPARE(ErrorDisplayText(Message), Shown);
  }

  void runHandlerShowsError_data() {
    // A number that selects the case in the test's switch, since exceptions of different types
    // cannot share a column. Row 3 falls to the default case.
    QTest::addColumn<int>("Thrown");
    QTest::addColumn<QString>("Shown");
    // what() is UTF-8: read as Latin-1, the accent would come out garbled.
    QTest::newRow("runtime_error with an accent") << 0 << "Débordement en virgule flottante.";
    QTest::newRow("the engine's EConvertError")
        << 1 << "'abc' n'est pas une valeur en virgule flottante correcte.";
    QTest::newRow("the engine's EOverflow") << 2 << "Débordement en virgule flottante.";
    QTest::newRow("not a std::exception") << 3 << "Erreur inconnue.";
  }

  // An error that leaves a handler shows in an error dialog (OK only); the
  // handler stops there and the caller carries on.
  void runHandlerShowsError() {
    QFETCH(int, Thrown);
    QFETCH(QString, Shown);
    // Set up before RunHandler() so that the error dialog is recorded instead of opening and
    // blocking the test. No answer is queued, so it gets None. Its destructor removes the answerer
    // even when a check below returns early.
    TDialogAnswers Answers;
    bool RanPastThrow = false;
    RunHandler(nullptr, [&] {
      switch (Thrown) {
        case 0:
          // Thrown without a full stop but expected with one, so this row also shows that
          // RunHandler() applies the rule of ErrorDisplayText().
          throw std::runtime_error("Débordement en virgule flottante");
        case 1:
          throw EConvertError(u"abc");
        case 2:
          throw EOverflow();
        default:
          // An int has no what() to show, so the fixed text for unknown errors is expected.
          throw 42;
      }
      RanPastThrow = true;
    });
    QVERIFY(!RanPastThrow);
    QCOMPARE(Answers.Requests.size(), size_t(1));
    QCOMPARE(Answers.Requests[0].Text, Shown);
    QCOMPARE(Answers.Requests[0].Kind, TDialogKind::Error);
    QCOMPARE(Answers.Requests[0].Buttons, TDialogButtons(TDialogButton::Ok));

    // The next handler runs as usual.
    bool Ran = false;
    RunHandler(nullptr, [&] { Ran = true; });
    QVERIFY(Ran);
    // Still the one request from the first handler: a handler that ends normally opens no dialog.
    QCOMPARE(Answers.Requests.size(), size_t(1));
  }
};

// Supplies a main() that creates the QApplication the widgets need. The moc output is included
// after it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TDialogsTest)
#include "DialogsTest.moc"
