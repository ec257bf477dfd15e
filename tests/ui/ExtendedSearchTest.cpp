// SPDX-License-Identifier: GPL-3.0-or-later
// The long-list search in the window: "Rechercher parmi les N montants"
// offered after the engine's 20-amount notice and nowhere else, its run in
// the progress panel, "Arrêter" and closing during it, and "Afficher les
// sommes les plus proches" after a search with no match.

#include <QApplication>
#include <QTest>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "ActivityIndicator.h"
#include "AmountImport.h"
#include "DialogAnswers.h"
#include "FormDriver.h"
#include "LongSearchRun.h"

using namespace tallivo;

Q_DECLARE_METATYPE(tallivo::TDialogResult)
Q_DECLARE_METATYPE(tallivo::TFormatSettings)

namespace {

// Holds every long-list search at its first report of progress until
// released, so that a click lands while it works; released at the latest
// when it goes out of scope (a window destroyed meanwhile waits for it).
class THeldSearch {
 public:
  THeldSearch() {
    TLongSearchRun::SetProgressHook([this](double) {
      if (FReached.exchange(true)) return;
      const auto Until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
      while (!FReleased && std::chrono::steady_clock::now() < Until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
  }
  ~THeldSearch() {
    Release();
    QTest::qWait(50);
    TLongSearchRun::SetProgressHook({});
  }
  THeldSearch(const THeldSearch&) = delete;
  THeldSearch& operator=(const THeldSearch&) = delete;

  bool Reached() const { return FReached; }
  void Release() { FReleased = true; }

 private:
  std::atomic<bool> FReached{false};
  std::atomic<bool> FReleased{false};
};

QStringList Numbers(int From, int To) {
  QStringList Amounts;
  for (int I = From; I <= To; ++I) Amounts << QString::number(I);
  return Amounts;
}

QStringList Repeated(const QString& Line, int Count) {
  QStringList Lines;
  for (int I = 0; I < Count; ++I) Lines << Line;
  return Lines;
}

}  // namespace

class TExtendedSearchTest : public QObject, protected TFormFixture {
  Q_OBJECT

  QPushButton* Button(const char* Name) { return Find<QPushButton>(Name); }
  QString Text(const char* Label) { return LabelText(*Form, Label); }

  // Amounts typed (or pasted, as a column), the sum typed, "Rechercher",
  // and the results in view.
  bool Search(const QStringList& Amounts, const QString& Sum, bool Pasted = false) {
    if (Pasted)
      Form->findChild<TAmountImport*>()->AddAmountsFromText(Amounts.join(u'\n'));
    else
      AddAmounts(*Form, Amounts);
    Find<QLineEdit>("Ed_Cible")->setText(Sum);
    QTest::mouseClick(Button("Btn_Rechercher"), Qt::LeftButton);
    return WaitForResults(*Form);
  }

  // "Rechercher parmi les N montants", then the results in view.
  bool SearchExtended() {
    QTest::mouseClick(Button("Btn_RechercheEtendue"), Qt::LeftButton);
    return WaitForResults(*Form);
  }

  // The commands shown, each checked to leave every line of the memo in
  // view; with none, the memo has its full height.
  QStringList CommandsShown() {
    QStringList Shown;
    const QRect Memo = Find("memoResultat")->geometry();
    for (const char* Name : {"Btn_RechercheEtendue", "Btn_SommesProches"}) {
      const QWidget* Command = Button(Name);
      if (!Command->isVisible()) continue;
      Shown << Name;
      if (Memo.intersects(Command->geometry()) || Command->parentWidget() != Find("Gb_Resultat"))
        Shown << QStringLiteral("%1 covers the memo").arg(Name);
    }
    if (Shown.isEmpty() && Memo.height() != 233) Shown << QStringLiteral("memo cut short");
    return Shown;
  }

  bool RunOver() {
    return Button("Btn_Rechercher")->isEnabled() &&
           !Find<TActivityIndicator>("AniIndicator")->IsMoving();
  }

 private slots:
  void initTestCase() { TPanelAnimation::SetTimeScale(0.1); }
  void cleanupTestCase() { TPanelAnimation::SetTimeScale(1.0); }

  void init() { QVERIFY(OpenForm()); }
  void cleanup() { CloseForm(); }

  void commandsOffered_data() {
    QTest::addColumn<QStringList>("Amounts");
    QTest::addColumn<QString>("Sum");
    QTest::addColumn<int>("StopAt");  // "Arrêter" at this notification; 0: never
    QTest::addColumn<QStringList>("Lines");
    QTest::addColumn<QStringList>("Shown");
    const QString ZeroNotice = QStringLiteral("Attention - Le montant a rechercher est zéro! ");
    QTest::newRow("21 amounts: the notice offers the extended search")
        << Numbers(1, 21) << "5" << 0
        << QStringList{"Attention - la recherche est limitée à 20 montants"}
        << QStringList{"Btn_RechercheEtendue"};
    QTest::newRow("20 amounts searched: nothing offered")
        << Numbers(1, 20) << "210" << 0 << QStringList{"1,00 + 2,00 + 3,00 + 4,00 + 5,00 + 6,00 + "
                                                       "7,00 + 8,00 + 9,00 + 10,00 + 11,00 + 12,00 "
                                                       "+ 13,00 + 14,00 + 15,00 + 16,00 + 17,00 + "
                                                       "18,00 + 19,00 + 20,00 = 210,00"}
        << QStringList{};
    QTest::newRow("no match: the nearest sums")
        << QStringList{"1", "2", "4"} << "8" << 0 << QStringList{"Information - Pas de solution"}
        << QStringList{"Btn_SommesProches"};
    QTest::newRow("a match: nothing offered") << QStringList{"1", "2", "4"} << "3" << 0
                                              << QStringList{"1,00 + 2,00 = 3,00"} << QStringList{};
    // The zero notice comes first and stands for "Pas de solution" when
    // nothing follows it.
    QTest::newRow("sum 0 with a match: nothing offered")
        << QStringList{"1", "-1", "4"} << "0" << 0 << QStringList{ZeroNotice, "1,00 + -1,00 = 0,00"}
        << QStringList{};
    QTest::newRow("sum 0, no match: nothing offered")
        << QStringList{"1", "2", "4"} << "0" << 0 << QStringList{ZeroNotice} << QStringList{};
    QTest::newRow("stopped before any match: nothing offered")
        << Numbers(1, 20) << "210" << 2000 << QStringList{} << QStringList{};
    // Matches found before the stop, the last one a line like any other.
    QTest::newRow("stopped after matches: nothing offered")
        << Repeated("0", 20) << "0" << 2000 << QStringList{} << QStringList{};
  }

  // Each command shows under the memo only after the search that calls for
  // it, and goes with the memo's lines at the next "Rechercher".
  void commandsOffered() {
    QFETCH(QStringList, Amounts);
    QFETCH(QString, Sum);
    QFETCH(int, StopAt);
    QFETCH(QStringList, Lines);
    QFETCH(QStringList, Shown);
    QCOMPARE(CommandsShown(), QStringList{});
    if (StopAt > 0)
      WatchNotifications(*Form, [&](int32_t Position) {
        if (Position == StopAt)
          Post(Form.get(), [this] { QTest::mouseClick(Button("Btn_Annuler"), Qt::LeftButton); });
      });

    QVERIFY(Search(Amounts, Sum));

    if (StopAt == 0) QCOMPARE(MemoLines(*Form), Lines);
    QCOMPARE(CommandsShown(), Shown);
    if (Shown.contains("Btn_RechercheEtendue")) {
      QCOMPARE(Button("Btn_RechercheEtendue")->text(),
               QStringLiteral("Rechercher parmi les %1 montants").arg(Amounts.size()));
      // The count follows the list the search will read.
      AddAmounts(*Form, {"7"});
      QCOMPARE(Button("Btn_RechercheEtendue")->text(),
               QStringLiteral("Rechercher parmi les %1 montants").arg(Amounts.size() + 1));
    }
    QTest::mouseClick(Button("Btn_Rechercher"), Qt::LeftButton);
    QCOMPARE(CommandsShown(), QStringList{});
    QVERIFY(WaitForResults(*Form));
  }

  void extendedSearch_data() {
    QTest::addColumn<TFormatSettings>("Locale");
    QTest::addColumn<QStringList>("Amounts");
    QTest::addColumn<bool>("Pasted");
    QTest::addColumn<QString>("Sum");
    QTest::addColumn<QStringList>("Lines");
    QTest::addColumn<QString>("Solutions");
    QTest::addColumn<QStringList>("Shown");
    // Fewest amounts first, then by positions.
    QTest::newRow("25 amounts, three ways to make 5")
        << DecimalComma << Numbers(1, 25) << false << "5"
        << QStringList{"3 combinaison(s) sur 25 montants", "5,00 = 5,00", "1,00 + 4,00 = 5,00",
                       "2,00 + 3,00 = 5,00"}
        << "3" << QStringList{};
    QTest::newRow("25 times 1,00 for 3,00: 2300 counted, the first 1000 listed")
        << DecimalComma << Repeated("1", 25) << false << "3"
        << QStringList{"2300 combinaison(s) sur 25 montants (les 1000 premières)"} +
               Repeated("1,00 + 1,00 + 1,00 = 3,00", 1000)
        << "2300" << QStringList{};
    QTest::newRow("decimal point, cents summed exactly")
        << DecimalPoint << Numbers(1, 20) + QStringList{"0.25", "0.75"} << false << "1.00"
        << QStringList{"2 combinaison(s) sur 22 montants", "1.00 = 1.00", "0.25 + 0.75 = 1.00"}
        << "2" << QStringList{};
    // Read in bulk: the items keep their exact decimal; the lines group the
    // thousands.
    QTest::newRow("pasted with group separators and a currency sign")
        << DecimalComma << Repeated("1 234,56 €", 21) << true << "2469,12"
        << QStringList{"210 combinaison(s) sur 21 montants"} +
               Repeated("1 234,56 + 1 234,56 = 2 469,12", 210)
        << "210" << QStringList{};
    QTest::newRow("no match: Pas de solution, the nearest sums offered")
        << DecimalComma << Repeated("2", 21) << false << "3"
        << QStringList{"0 combinaison(s) sur 21 montants", "Information - Pas de solution"} << "0"
        << QStringList{"Btn_SommesProches"};
  }

  // After the notice, "Rechercher parmi les N montants" searches the list in
  // the progress panel and writes the count and the combinations.
  void extendedSearch() {
    QFETCH(TFormatSettings, Locale);
    QFETCH(QStringList, Amounts);
    QFETCH(bool, Pasted);
    QFETCH(QString, Sum);
    QFETCH(QStringList, Lines);
    QFETCH(QString, Solutions);
    QFETCH(QStringList, Shown);
    TFormatSettingsScope Pinned(Locale);
    TDialogAnswers Answers;
    QVERIFY(Search(Amounts, Sum, Pasted));
    QCOMPARE(CommandsShown(), QStringList{"Btn_RechercheEtendue"});

    QTest::mouseClick(Button("Btn_RechercheEtendue"), Qt::LeftButton);
    QCOMPARE(Text("LbNbPossible"), QStringLiteral("—"));
    QCOMPARE(Text("LbNbTest"), QStringLiteral("0 %"));
    QCOMPARE(MemoLines(*Form), QStringList{});
    QCOMPARE(CommandsShown(), QStringList{});
    QVERIFY(WaitForResults(*Form));

    QTRY_COMPARE(MemoLines(*Form), Lines);
    QCOMPARE(Text("LbNbTest"), QStringLiteral("100 %"));
    QCOMPARE(Text("LbNbSolution"), Solutions);
    QCOMPARE(CommandsShown(), Shown);
    QVERIFY(RunOver());
    QVERIFY(!Button("Btn_Annuler")->isEnabled());
    QVERIFY(Answers.Requests.empty());
  }

  // The sum is read as "Rechercher" reads it: a sum changed into no amount
  // since the notice is refused with the same warning, and nothing runs.
  void extendedSearchRefusesABadSum() {
    TDialogAnswers Answers;
    QVERIFY(Search(Numbers(1, 21), "5"));
    Find<QLineEdit>("Ed_Cible")->setText("5,x");

    QTest::mouseClick(Button("Btn_RechercheEtendue"), Qt::LeftButton);

    QCOMPARE(Answers.Requests.size(), size_t(1));
    QCOMPARE(Answers.Requests[0].Text, QStringLiteral("5,x n'est pas un montant correct"));
    QVERIFY(PanelInView(*Form, "FA_Resultat"));
    QCOMPARE(CommandsShown(), QStringList{"Btn_RechercheEtendue"});
  }

  // "Arrêter" while the search works: it stops, the memo says so, and the
  // commands come back.
  void arreterStopsIt() {
    QVERIFY(Search(Numbers(1, 25), "5"));
    THeldSearch Held;
    QTest::mouseClick(Button("Btn_RechercheEtendue"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(Held.Reached(), 30000);
    QVERIFY(PanelInView(*Form, "FA_Executer"));
    QVERIFY(!Button("Btn_Rechercher")->isEnabled());

    QTest::mouseClick(Button("Btn_Annuler"), Qt::LeftButton);
    QVERIFY(!Button("Btn_Annuler")->isEnabled());
    Held.Release();
    QVERIFY(WaitForResults(*Form));

    QCOMPARE(MemoLines(*Form), QStringList{"Information - Recherche interrompue"});
    QCOMPARE(Text("LbNbSolution"), QStringLiteral("—"));
    QCOMPARE(CommandsShown(), QStringList{});
    QVERIFY(RunOver());
  }

  void closeDuringExtendedSearch_data() {
    QTest::addColumn<TDialogResult>("Answer");
    QTest::addColumn<bool>("Closes");
    QTest::newRow("Oui: the search stops, then the window closes") << TDialogResult::Yes << true;
    QTest::newRow("Non: the search goes on to its results") << TDialogResult::No << false;
  }

  // Closing while the search works asks first; after "Oui" the search is
  // stopped and the window closes once its thread is over, not before.
  void closeDuringExtendedSearch() {
    QFETCH(TDialogResult, Answer);
    QFETCH(bool, Closes);
    TDialogAnswers Answers;
    Answers.Queue(Answer);
    QVERIFY(Search(Numbers(1, 25), "5"));
    THeldSearch Held;
    QTest::mouseClick(Button("Btn_RechercheEtendue"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(Held.Reached(), 30000);

    QTest::mouseClick(Button("Btn_Quitter"), Qt::LeftButton);
    QCOMPARE(Answers.Requests.size(), size_t(1));
    QVERIFY(Form->isVisible());
    Held.Release();

    if (Closes) {
      QTRY_VERIFY_WITH_TIMEOUT(!Form->isVisible(), 30000);
      QCOMPARE(MemoLines(*Form), QStringList{"Information - Recherche interrompue"});
    } else {
      QVERIFY(WaitForResults(*Form));
      QVERIFY(Form->isVisible());
      QCOMPARE(MemoLines(*Form).value(0), QStringLiteral("3 combinaison(s) sur 25 montants"));
    }
    QCOMPARE(Answers.Requests.size(), size_t(1));
  }

  void nearestSums_data() {
    QTest::addColumn<QStringList>("Amounts");
    QTest::addColumn<QString>("Sum");
    QTest::addColumn<bool>("Extended");
    QTest::addColumn<QStringList>("Lines");
    QTest::newRow("after the 20-amount engine: a sum on each side")
        << QStringList{"1", "2,5", "4"} << "6" << false
        << QStringList{"Information - Pas de solution",
                       "Plus proche en dessous : 5,00 (écart -1,00)",
                       "1,00 + 4,00 = 5,00",
                       "1 combinaison(s)",
                       "Plus proche au-dessus : 6,50 (écart +0,50)",
                       "2,50 + 4,00 = 6,50",
                       "1 combinaison(s)"};
    QTest::newRow("after the engine: nothing above")
        << QStringList{"1", "2", "4"} << "8" << false
        << QStringList{"Information - Pas de solution",
                       "Plus proche en dessous : 7,00 (écart -1,00)", "1,00 + 2,00 + 4,00 = 7,00",
                       "1 combinaison(s)", "Plus proche au-dessus : aucune somme"};
    // 21 and 210 combinations: 20 of each listed.
    QTest::newRow("after the long-list search: the first 20 of each side")
        << Repeated("2", 21) << "3" << true
        << QStringList{"0 combinaison(s) sur 21 montants", "Information - Pas de solution",
                       "Plus proche en dessous : 2,00 (écart -1,00)"} +
               Repeated("2,00 = 2,00", 20) +
               QStringList{"21 combinaison(s)", "Plus proche au-dessus : 4,00 (écart +1,00)"} +
               Repeated("2,00 + 2,00 = 4,00", 20) + QStringList{"210 combinaison(s)"};
  }

  // "Afficher les sommes les plus proches" appends each side's sum, its gap
  // to the sum searched and its first combinations, then goes.
  void nearestSums() {
    QFETCH(QStringList, Amounts);
    QFETCH(QString, Sum);
    QFETCH(bool, Extended);
    QFETCH(QStringList, Lines);
    QVERIFY(Search(Amounts, Sum));
    if (Extended) QVERIFY(SearchExtended());
    QTRY_COMPARE(CommandsShown(), QStringList{"Btn_SommesProches"});

    QTest::mouseClick(Button("Btn_SommesProches"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(RunOver() && !Button("Btn_SommesProches")->isVisible(), 30000);

    QCOMPARE(MemoLines(*Form), Lines);
    QCOMPARE(CommandsShown(), QStringList{});
    QVERIFY(PanelInView(*Form, "FA_Resultat"));
  }
};

QTEST_MAIN(TExtendedSearchTest)
#include "ExtendedSearchTest.moc"
