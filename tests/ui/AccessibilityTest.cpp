// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader gets from the window: the names and descriptions read
// back through Qt's accessibility interface, the counters tied to their
// captions, and the dialogs' buttons.

#include <QAccessible>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "FormDriver.h"
#include "MessageDialogs.h"

using namespace tallivo;

namespace {

// The marker keeps a missing interface apart from an empty text: with an empty string, a control
// expected to have no description would pass without any interface.
QString Accessible(QObject* Object, QAccessible::Text What) {
  QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(Object);
  return Interface != nullptr ? Interface->text(What) : QStringLiteral("(no interface)");
}

}  // namespace

class TAccessibilityTest : public QObject, protected TFormFixture {
  Q_OBJECT

 private slots:
  // Qt Test runs init and cleanup around each data row, so a text set on a counter in one row
  // never reaches the next.
  void init() { QVERIFY(OpenForm()); }
  void cleanup() { CloseForm(); }

  void controlNames_data() {
    QTest::addColumn<QString>("Control");
    QTest::addColumn<QString>("Name");
    QTest::addColumn<bool>("Described");
    // The styled buttons draw their caption themselves: their name must come
    // from somewhere else than a text property.
    QTest::newRow("Rechercher") << "Btn_Rechercher"
                                << "Rechercher" << true;
    QTest::newRow("Aide") << "Btn_Aide"
                          << "Aide" << true;
    QTest::newRow("Quitter") << "Btn_Quitter"
                             << "Quitter" << true;
    QTest::newRow("Charger l'exemple") << "Btn_Exemple"
                                       << "Charger l'exemple" << true;
    // The object name and the spoken name differ here: the first finds the control, the second is
    // what the user must hear.
    QTest::newRow("Arrêter") << "Btn_Annuler"
                             << "Arrêter" << true;
    QTest::newRow("Ajouter") << "BtnAjouter"
                             << "Ajouter" << true;
    QTest::newRow("Effacer") << "Btn_Effacer"
                             << "Effacer" << true;
    QTest::newRow("Effacer tout") << "Btn_EffacerTout"
                                  << "Effacer tout" << true;
    QTest::newRow("amount field") << "Ed_AjoutMontant"
                                  << "Montant à ajouter" << true;
    // False demands an empty description; it does not mean that the description goes unchecked.
    QTest::newRow("sum field") << "Ed_Cible"
                               << "Somme à rechercher" << false;
    QTest::newRow("amount list") << "TheListeMontants"
                                 << "Liste des montants" << true;
    QTest::newRow("results memo") << "memoResultat"
                                  << "Résultats de la recherche" << true;
    QTest::newRow("indicator") << "AniIndicator"
                               << "Recherche en cours" << false;
  }

  void controlNames() {
    QFETCH(QString, Control);
    QFETCH(QString, Name);
    QFETCH(bool, Described);
    // The search goes by object name and ignores visibility, so a hidden control is found too. A
    // renamed one gives null and stops the row at the next check.
    QWidget* Widget = Form->findChild<QWidget*>(Control);
    QVERIFY(Widget != nullptr);
    QCOMPARE(Accessible(Widget, QAccessible::Name), Name);
    // Only the presence of a description is compared, so its wording can change freely, whereas
    // the name has to match exactly.
    QCOMPARE(!Accessible(Widget, QAccessible::Description).isEmpty(), Described);
  }

  void countersWithTheirCaptions_data() {
    QTest::addColumn<QString>("Counter");
    QTest::addColumn<QString>("Caption");
    QTest::addColumn<QString>("Description");
    QTest::newRow("possible") << "LbNbPossible"
                              << "LabelTextePossibilite"
                              << "Nombre de possibilités";
    QTest::newRow("tested") << "LbNbTest"
                            << "LabelTexteTests"
                            << "Possibilités testées";
    // The caption column holds an object name, compared below with the labelling objects; the
    // description is the text read out.
    QTest::newRow("found") << "LbNbSolution"
                           << "LbTexteSolution"
                           << "Solutions trouvées";
  }

  // A counter is a bare number: its caption labels it, and its name stays
  // the number it shows.
  void countersWithTheirCaptions() {
    QFETCH(QString, Counter);
    QFETCH(QString, Caption);
    QFETCH(QString, Description);
    auto* Label = Form->findChild<QLabel*>(Counter);
    // A known number set after the form is built shows that the name follows the label's text: a
    // fixed accessible name would hide the count from the user.
    Label->setText(QStringLiteral("262144"));
    QCOMPARE(Accessible(Label, QAccessible::Name), QStringLiteral("262144"));
    QCOMPARE(Accessible(Label, QAccessible::Description), Description);
    // No null check is needed: without an interface, the name comparison above would have met the
    // marker and ended the test.
    QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(Label);
    QStringList LabelledBy;
    // Each pair holds a related object's interface and the kind of relation. The Label filter
    // keeps the objects that label the counter; their object names are gathered so that a failure
    // can list them.
    for (const auto& [Other, Relation] : Interface->relations(QAccessible::Label))
      LabelledBy << Other->object()->objectName();
    // The panel's title labels it too.
    QVERIFY2(LabelledBy.contains(Caption), qPrintable(LabelledBy.join(u',')));
  }

  void dialogButtons() {
    // The box is built but never run, so the test does not wait for an answer.
    const auto Box =
        CreateMessageDialog(Form.get(), QStringLiteral("Voulez-vous vraiment quitter ?"),
                            TDialogKind::Confirmation, TDialogButton::Yes | TDialogButton::No);
    QStringList Names;
    for (QAbstractButton* Button : Box->buttons()) Names << Accessible(Button, QAccessible::Name);
    // Sorting makes the comparison independent of the order in which the box lists its buttons.
    // The whole list is compared, so an extra button fails as well as an untranslated one.
    Names.sort();
    QCOMPARE(Names, QStringList({"Non", "Oui"}));
  }
};

// Supplies a main that creates the QApplication the widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TAccessibilityTest)
#include "AccessibilityTest.moc"
