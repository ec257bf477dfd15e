// SPDX-License-Identifier: GPL-3.0-or-later
#include "AccessibleNames.h"

#include <QLabel>
#include <QWidget>

namespace tallivo {

namespace {

// Gives the window's controls their accessible names and descriptions from a fixed table, keyed by
// Qt object name. NameControlsForScreenReaders walks that table, sets the texts on the widgets it
// finds under the form, then goes through the second table to make each counter the buddy of its
// caption label. An object name that matches no widget is passed over without a message, so
// renaming a control in the form means changing its entry here too.
struct TAccessibleText {
  // Must match the widget's objectName exactly, case included, because findChild compares the
  // whole name. It is read as Latin-1, while the two texts below are read as UTF-8 for their
  // accents.
  const char* ObjectName;
  // Empty: the control's own text is its name (the counters, the links).
  const char* Name;
  // Empty: the widget's description is left as it was.
  const char* Description;
};

const TAccessibleText Controls[] = {
    {"Ed_AjoutMontant", "Montant à ajouter",
     "Tapez un montant puis Entrée ; le point ou la virgule sépare les décimales."},
    {"BtnAjouter", "Ajouter", "Ajoute le montant tapé à la fin de la liste."},
    {"TheListeMontants", "Liste des montants",
     "Les montants parmi lesquels chercher. Menu contextuel : coller des montants, ouvrir un "
     "fichier."},
    {"Btn_Effacer", "Effacer", "Retire de la liste le montant sélectionné."},
    {"Btn_EffacerTout", "Effacer tout", "Vide la liste, la somme et les résultats."},
    {"Ed_Cible", "Somme à rechercher", ""},
    {"Btn_Rechercher", "Rechercher",
     "Cherche les combinaisons de montants dont la somme est la somme à rechercher."},
    {"Btn_Aide", "Aide", "Affiche l'aide et l'exemple."},
    {"Btn_Quitter", "Quitter", "Ferme Tallivo."},
    {"Btn_Annuler", "Arrêter", "Arrête la recherche en cours et montre ce qu'elle a trouvé."},
    {"AniIndicator", "Recherche en cours", ""},
    {"LbNbPossible", "", "Nombre de possibilités"},
    {"LbNbTest", "", "Possibilités testées"},
    {"LbNbSolution", "", "Solutions trouvées"},
    {"memoResultat", "Résultats de la recherche", "Une ligne par combinaison trouvée."},
    {"Btn_RechercheEtendue", "",
     "Cherche parmi tous les montants de la liste, au-delà de 20, par une recherche exacte."},
    {"Btn_SommesProches", "",
     "Ajoute aux résultats les sommes atteignables les plus proches, en dessous et au-dessus."},
    {"Btn_SommesTolerees", "",
     "Demande un écart toléré, puis ajoute aux résultats les combinaisons dont la somme est à "
     "cet écart près, avec leur écart."},
    {"Btn_Exemple", "Charger l'exemple", "Remplace la liste par un exemple et lance sa recherche."},
    {"LabelLink", "", "Ouvre cette adresse dans le navigateur."},
    {"LbInfoLink", "", "Ouvre cette adresse dans le navigateur."},
};

// Each counter and the caption written before it.
const std::pair<const char*, const char*> Captions[] = {
    {"LabelTextePossibilite", "LbNbPossible"},
    {"LabelTexteTests", "LbNbTest"},
    {"LbTexteSolution", "LbNbSolution"},
};

}  // namespace

// Call it once the form's children exist and have their object names: the search sees only the
// tree as it stands at the call.
void NameControlsForScreenReaders(QWidget& Form) {
  for (const TAccessibleText& Control : Controls) {
    auto* Widget = Form.findChild<QWidget*>(QString::fromLatin1(Control.ObjectName));
    if (Widget == nullptr) continue;
    // An empty entry is skipped rather than set. For LbNbPossible the name stays untouched and
    // only the description is written.
    if (*Control.Name != '\0') Widget->setAccessibleName(QString::fromUtf8(Control.Name));
    if (*Control.Description != '\0')
      Widget->setAccessibleDescription(QString::fromUtf8(Control.Description));
  }
  for (const auto& [CaptionName, CounterName] : Captions) {
    auto* Caption = Form.findChild<QLabel*>(QString::fromLatin1(CaptionName));
    auto* Counter = Form.findChild<QWidget*>(QString::fromLatin1(CounterName));
    // Both are checked because setBuddy(nullptr) would clear a buddy the label already had.
    if (Caption != nullptr && Counter != nullptr) Caption->setBuddy(Counter);
  }
}

}  // namespace tallivo
