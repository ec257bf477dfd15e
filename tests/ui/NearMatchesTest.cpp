// SPDX-License-Identifier: GPL-3.0-or-later
// Near matches in the window: "Avec un écart toléré…" offered beside
// "Afficher les sommes les plus proches" after a search with no match and
// nowhere else, the gap asked in its own dialog, and the near combinations
// appended with their gap; the dialog's field on its own.

#include <QDialogButtonBox>
#include <QLabel>
#include <QTest>
#include <optional>
#include <string>

#include "ActivityIndicator.h"
#include "FormDriver.h"
#include "ToleranceDialog.h"

using namespace tallivo;

namespace {

// Answers the tolerance dialog in place of the user while in scope, and
// counts the questions.
class TToleranceAnswers {
 public:
  explicit TToleranceAnswers(std::optional<std::string> Answer) {
    SetToleranceAnswerer([this, Answer] {
      ++Asked;
      return Answer;
    });
  }
  ~TToleranceAnswers() { SetToleranceAnswerer({}); }
  TToleranceAnswers(const TToleranceAnswers&) = delete;
  TToleranceAnswers& operator=(const TToleranceAnswers&) = delete;

  int Asked = 0;
};

QStringList Repeated(const QString& Line, int Count) {
  QStringList Lines;
  for (int I = 0; I < Count; ++I) Lines << Line;
  return Lines;
}

}  // namespace

class TNearMatchesTest : public QObject, protected TFormFixture {
  Q_OBJECT

  QPushButton* Button(const char* Name) { return Find<QPushButton>(Name); }

  bool Search(const QStringList& Amounts, const QString& Sum) {
    AddAmounts(*Form, Amounts);
    Find<QLineEdit>("Ed_Cible")->setText(Sum);
    QTest::mouseClick(Button("Btn_Rechercher"), Qt::LeftButton);
    return WaitForResults(*Form);
  }

  bool RunOver() {
    return Button("Btn_Rechercher")->isEnabled() &&
           !Find<TActivityIndicator>("AniIndicator")->IsMoving();
  }

  // The command shown, clear of the memo and of its neighbour, both texts
  // whole.
  bool CommandInPlace() {
    const QPushButton* Command = Button("Btn_SommesTolerees");
    const QPushButton* Nearest = Button("Btn_SommesProches");
    const auto Fits = [](const QPushButton* B) {
      return B->fontMetrics().horizontalAdvance(B->text()) <= B->contentsRect().width();
    };
    return Command->isVisible() && Command->parentWidget() == Find("Gb_Resultat") &&
           !Command->geometry().intersects(Find("memoResultat")->geometry()) &&
           !Command->geometry().intersects(Nearest->geometry()) && Fits(Command) && Fits(Nearest);
  }

 private slots:
  void initTestCase() { TPanelAnimation::SetTimeScale(0.1); }
  void cleanupTestCase() { TPanelAnimation::SetTimeScale(1.0); }

  void init() { QVERIFY(OpenForm()); }
  void cleanup() { CloseForm(); }

  void nearMatches_data() {
    QTest::addColumn<QStringList>("Amounts");
    QTest::addColumn<QString>("Sum");
    QTest::addColumn<bool>("Extended");
    QTest::addColumn<QString>("Tolerance");
    QTest::addColumn<QStringList>("Lines");
    // The nearer first, whichever its side.
    QTest::newRow("after the 20-amount engine: by distance, either side")
        << QStringList{"1", "2,5", "4"} << "6" << false << "1.00"
        << QStringList{"Information - Pas de solution", "Écart toléré : 1,00",
                       "2,50 + 4,00 = 6,50 ; écart : +0,50", "1,00 + 4,00 = 5,00 ; écart : -1,00",
                       "2 combinaison(s) proche(s)"};
    QTest::newRow("nothing within the gap")
        << QStringList{"1", "2", "4"} << "8" << false << "0.5"
        << QStringList{"Information - Pas de solution", "Écart toléré : 0,50",
                       "0 combinaison(s) proche(s)"};
    // 21 sums of 2,00 and 210 of 4,00 at the same distance: the 20 listed
    // are the fewest amounts first, the count takes them all.
    QTest::newRow("after the long-list search: the first 20, every one counted")
        << Repeated("2", 21) << "3" << true << "1"
        << QStringList{"0 combinaison(s) sur 21 montants", "Information - Pas de solution",
                       "Écart toléré : 1,00"} +
               Repeated("2,00 = 2,00 ; écart : -1,00", 20) +
               QStringList{"231 combinaison(s) proche(s)"};
  }

  // The command shows beside the nearest sums, asks the gap, appends the
  // near combinations with their gaps, then goes with the other command.
  void nearMatches() {
    QFETCH(QStringList, Amounts);
    QFETCH(QString, Sum);
    QFETCH(bool, Extended);
    QFETCH(QString, Tolerance);
    QFETCH(QStringList, Lines);
    QVERIFY(Search(Amounts, Sum));
    if (Extended) {
      QTest::mouseClick(Button("Btn_RechercheEtendue"), Qt::LeftButton);
      QVERIFY(WaitForResults(*Form));
    }
    QTRY_VERIFY(CommandInPlace());
    QVERIFY(Button("Btn_SommesProches")->isVisible());

    TToleranceAnswers Answers(Tolerance.toStdString());
    QTest::mouseClick(Button("Btn_SommesTolerees"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(RunOver() && !Button("Btn_SommesTolerees")->isVisible(), 30000);
    QCOMPARE(Answers.Asked, 1);
    QCOMPARE(MemoLines(*Form), Lines);
    QVERIFY(!Button("Btn_SommesProches")->isVisible());
    QVERIFY(PanelInView(*Form, "FA_Resultat"));
  }

  // Cancelling the dialog searches nothing: the memo and both commands stay.
  void cancelKeepsTheOffer() {
    QVERIFY(Search({"1", "2", "4"}, "8"));
    QTRY_VERIFY(CommandInPlace());
    const QStringList Before = MemoLines(*Form);
    TToleranceAnswers Answers(std::nullopt);
    QTest::mouseClick(Button("Btn_SommesTolerees"), Qt::LeftButton);
    QCOMPARE(Answers.Asked, 1);
    QVERIFY(RunOver());
    QCOMPARE(MemoLines(*Form), Before);
    QVERIFY(CommandInPlace());
    QVERIFY(Button("Btn_SommesProches")->isVisible());
  }

  // A search that matches, or one stopped at the 20-amount notice, offers no
  // near search.
  void notOfferedElsewhere_data() {
    QTest::addColumn<QStringList>("Amounts");
    QTest::addColumn<QString>("Sum");
    QTest::newRow("a match") << QStringList{"1", "2", "4"} << "3";
    QTest::newRow("21 amounts") << Repeated("1", 21) << "5";
  }

  void notOfferedElsewhere() {
    QFETCH(QStringList, Amounts);
    QFETCH(QString, Sum);
    QVERIFY(Search(Amounts, Sum));
    QVERIFY(!Button("Btn_SommesTolerees")->isVisible());
  }

  void dialogField_data() {
    QTest::addColumn<QString>("Typed");
    QTest::addColumn<bool>("Accepted");
    QTest::addColumn<QString>("Exact");
    QTest::addColumn<QString>("Error");
    QTest::newRow("decimal comma") << "5,00" << true << "5.00"
                                   << "";
    QTest::newRow("decimal point, as in the sum field") << "4.56" << true << "4.56"
                                                        << "";
    QTest::newRow("zero") << "0" << true << "0"
                          << "";
    QTest::newRow("negative") << "-1" << false << ""
                              << "L'écart ne peut pas être négatif.";
    QTest::newRow("not an amount") << "abc" << false << ""
                                   << "« abc » n'est pas un montant.";
    QTest::newRow("empty: no message") << "" << false << ""
                                       << "";
  }

  // OK only for an amount of at least 0; the reason shown otherwise.
  void dialogField() {
    QFETCH(QString, Typed);
    QFETCH(bool, Accepted);
    QFETCH(QString, Exact);
    QFETCH(QString, Error);
    TToleranceDialog Dialog(Form.get(), QStringLiteral("1,00"));
    auto* Field = Dialog.findChild<QLineEdit*>(QStringLiteral("Ed_EcartTolere"));
    QVERIFY(Field != nullptr);
    QCOMPARE(Field->text(), QStringLiteral("1,00"));
    Field->clear();
    QTest::keyClicks(Field, Typed);
    QCOMPARE(Dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled(),
             Accepted);
    QCOMPARE(Dialog.Tolerance().has_value(), Accepted);
    if (Accepted) QCOMPARE(QString::fromStdString(*Dialog.Tolerance()), Exact);
    QCOMPARE(Dialog.findChild<QLabel*>(QStringLiteral("LbEcartErreur"))->text(), Error);
  }
};

QTEST_MAIN(TNearMatchesTest)
#include "NearMatchesTest.moc"
