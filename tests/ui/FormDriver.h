// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test helpers that drive the window as a user would: number settings pinned
// for one test, amounts typed, the panels waited on, and a look inside a run
// through the engine's progress handler.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "FileDialogAnswers.h"
#include "PanelAnimation.h"
#include "UMain.h"
#include "amounts/AmountText.h"

// Sets the process-wide number settings and puts the previous ones back when
// it goes out of scope.
class TFormatSettingsScope {
 public:
  explicit TFormatSettingsScope(tallivo::TFormatSettings Settings)
      : FSaved(tallivo::FormatSettings) {
    tallivo::FormatSettings = Settings;
  }
  ~TFormatSettingsScope() { tallivo::FormatSettings = FSaved; }
  TFormatSettingsScope(const TFormatSettingsScope&) = delete;
  TFormatSettingsScope& operator=(const TFormatSettingsScope&) = delete;

 private:
  tallivo::TFormatSettings FSaved;
};

inline const tallivo::TFormatSettings DecimalComma{u',', u' '};
inline const tallivo::TFormatSettings DecimalPoint{u'.', u','};

template <typename T = QWidget>
T* FindIn(const tallivo::TFormMain& Form, const char* Name) {
  return Form.findChild<T*>(QString::fromLatin1(Name));
}

// A fresh window for every test, shown and active, with the number settings
// pinned to a decimal comma until the test ends. Test classes derive from it
// and call OpenForm() from init() and CloseForm() from cleanup().
class TFormFixture {
 protected:
  bool OpenForm() {
    Settings = std::make_unique<TFormatSettingsScope>(DecimalComma);
    Form = std::make_unique<tallivo::TFormMain>();
    Form->show();
    return QTest::qWaitForWindowActive(Form.get());
  }
  void CloseForm() {
    Form.reset();
    Settings.reset();
  }
  template <typename T = QWidget>
  T* Find(const char* Name) {
    return FindIn<T>(*Form, Name);
  }
  template <typename T = QWidget>
  T* Find(const QString& Name) {
    return Form->findChild<T*>(Name);
  }
  QListWidget* List() { return Find<QListWidget>("TheListeMontants"); }
  QPlainTextEdit* Memo() { return Find<QPlainTextEdit>("memoResultat"); }
  QAction* Action(const char* Name) { return Find<QAction>(Name); }
  // "Ouvrir un fichier de montants…" answered with Path.
  void Open(const QString& Path) {
    TFileDialogAnswers Files;
    Files.Queue(Path);
    Action("ActOuvrirFichier")->trigger();
  }

  std::unique_ptr<TFormatSettingsScope> Settings;
  std::unique_ptr<tallivo::TFormMain> Form;
};

// No panel moving nor waiting to move.
inline bool PanelsAtRest(const tallivo::TFormMain& Form) {
  for (const auto* Animation : Form.findChildren<tallivo::TPanelAnimation*>())
    if (Animation->IsRunning()) return false;
  return true;
}

// Whether the panel of the animation named is in view and still.
inline bool PanelInView(const tallivo::TFormMain& Form, const char* AnimationName) {
  return PanelsAtRest(Form) && !FindIn<tallivo::TPanelAnimation>(Form, AnimationName)->Inverse();
}

inline QStringList ItemTexts(const tallivo::TFormMain& Form) {
  const auto* List = FindIn<QListWidget>(Form, "TheListeMontants");
  QStringList Texts;
  for (int Row = 0; Row < List->count(); ++Row) Texts << List->item(Row)->text();
  return Texts;
}

inline QStringList MemoLines(const tallivo::TFormMain& Form) {
  const QString Text = FindIn<QPlainTextEdit>(Form, "memoResultat")->toPlainText();
  return Text.isEmpty() ? QStringList() : Text.split(u'\n');
}

inline QString LabelText(const tallivo::TFormMain& Form, const char* Name) {
  return FindIn<QLabel>(Form, Name)->text();
}

// "Aide", then waits for the help panel to be in view.
inline bool ShowHelpPanel(tallivo::TFormMain& Form) {
  Form.Btn_AideClick();
  return QTest::qWaitFor([&Form] { return PanelInView(Form, "FA_Aide"); }, 30000);
}

// Waits for a search to end with the results panel in view.
inline bool WaitForResults(tallivo::TFormMain& Form) {
  return QTest::qWaitFor([&Form] { return PanelInView(Form, "FA_Resultat"); }, 120000);
}

// The built-in example's items and the two lines its search finds, written
// with the decimal separator given.
inline QStringList ExampleItems(QChar Decimal) {
  QStringList Items{"10,42", "175,23", "-12,00", "69,61", "117,85", "5,69",
                    "46,00", "20,00",  "47,07",  "72,60", "32,99",  "32,64",
                    "15,88", "63,56",  "115,44", "25,00", "17,78",  "2,75"};
  for (QString& Item : Items) Item.replace(u',', Decimal);
  return Items;
}

inline QStringList ExampleLines(QChar Decimal) {
  QStringList Lines{"10,42 + -12,00 + 5,69 + 46,00 + 20,00 + 32,99 + 25,00 + 17,78 = 145,88",
                    "69,61 + 32,64 + 15,88 + 25,00 + 2,75 = 145,88"};
  for (QString& Line : Lines) Line.replace(u',', Decimal);
  return Lines;
}

// Each amount typed into the field and added with "Ajouter".
inline void AddAmounts(tallivo::TFormMain& Form, const QStringList& Amounts) {
  auto* Field = FindIn<QLineEdit>(Form, "Ed_AjoutMontant");
  for (const QString& Amount : Amounts) {
    Field->setText(Amount);
    QTest::mouseClick(FindIn<QPushButton>(Form, "BtnAjouter"), Qt::LeftButton);
  }
}

// Wraps the window's progress handler: Before runs as a notification arrives
// (so that what it posts is handled by the window's own event processing),
// After once the window has shown it. Either may be empty.
inline void WatchNotifications(tallivo::TFormMain& Form,
                               std::function<void(int32_t Position)> Before,
                               std::function<void(int32_t Position)> After = {}) {
  tallivo::TLettrage::TProgressEvent Avancement = Form.Lettrage().OnChange();
  Form.Lettrage().SetOnChange([Avancement, Before = std::move(Before), After = std::move(After)](
                                  tallivo::TLettrage& Sender, int32_t Position) {
    if (Before) Before(Position);
    Avancement(Sender, Position);
    if (After) After(Position);
  });
}

// Runs Action from the event loop at its next turn: inside a run, from the
// window's event processing at the next notification.
template <typename TAction>
void Post(QObject* Context, TAction Action) {
  QMetaObject::invokeMethod(Context, std::move(Action), Qt::QueuedConnection);
}
