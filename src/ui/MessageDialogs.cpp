// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageDialogs.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <array>
#include <utility>

namespace tallivo {

namespace {

TDialogAnswerer& Answerer() {
  static TDialogAnswerer Instance;
  return Instance;
}

// The result a button stands for, kept on the button itself.
constexpr char ResultProperty[] = "tallivoDialogResult";

// A message box that opens at the centre of its screen rather than over its
// parent, and that Esc or the close box end without pressing any button (a
// message box otherwise maps Esc onto "Non" or a lone "OK").
class TTallivoMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* Event) override {
    QMessageBox::showEvent(Event);
    if (Event->spontaneous()) return;
    const QScreen* Screen = parentWidget() ? parentWidget()->screen() : screen();
    if (Screen == nullptr) Screen = QGuiApplication::primaryScreen();
    if (Screen == nullptr) return;
    QRect Frame = frameGeometry();
    Frame.moveCenter(Screen->availableGeometry().center());
    move(Frame.topLeft());
  }

  void keyPressEvent(QKeyEvent* Event) override {
    if (Event->matches(QKeySequence::Cancel)) {
      reject();
      return;
    }
    QMessageBox::keyPressEvent(Event);
  }

  // QMessageBox refuses the close box unless some button stands for Esc.
  void closeEvent(QCloseEvent* Event) override { QDialog::closeEvent(Event); }
};

QString TitleOf(TDialogKind Kind) {
  switch (Kind) {
    case TDialogKind::Warning:
      return QStringLiteral("Avertissement");
    case TDialogKind::Information:
      return QStringLiteral("Informations");
    case TDialogKind::Confirmation:
      return QStringLiteral("Confirmer");
    case TDialogKind::Error:
      break;
  }
  return {};
}

QMessageBox::Icon IconOf(TDialogKind Kind) {
  switch (Kind) {
    case TDialogKind::Warning:
      return QMessageBox::Warning;
    case TDialogKind::Information:
      return QMessageBox::Information;
    case TDialogKind::Confirmation:
      return QMessageBox::Question;
    case TDialogKind::Error:
      break;
  }
  return QMessageBox::NoIcon;
}

struct TButtonEntry {
  TDialogButton Button;
  const char* Text;
  TDialogResult Result;
};

constexpr std::array<TButtonEntry, 6> ButtonOrder{{
    {TDialogButton::Yes, "Oui", TDialogResult::Yes},
    {TDialogButton::No, "Non", TDialogResult::No},
    {TDialogButton::Ok, "OK", TDialogResult::Ok},
    {TDialogButton::Add, "Ajouter", TDialogResult::Add},
    {TDialogButton::Replace, "Remplacer", TDialogResult::Replace},
    {TDialogButton::Cancel, "Annuler", TDialogResult::Cancel},
}};

// Buttons of one role keep the order they were added in, except on platforms
// whose dialog layout reverses that role; put them back left to right then.
void KeepLeftToRight(QMessageBox& Box, const QList<QPushButton*>& Buttons) {
  if (Buttons.size() < 2) return;
  const auto* ButtonBox = Box.findChild<QDialogButtonBox*>();
  if (ButtonBox == nullptr || ButtonBox->layout() == nullptr) return;
  const QLayout& Layout = *ButtonBox->layout();
  if (Layout.indexOf(Buttons.front()) < Layout.indexOf(Buttons.back())) return;
  for (QPushButton* Button : Buttons) Box.removeButton(Button);
  for (auto It = Buttons.rbegin(); It != Buttons.rend(); ++It)
    Box.addButton(*It, QMessageBox::ActionRole);
}

}  // namespace

std::unique_ptr<QMessageBox> CreateMessageDialog(QWidget* Parent, const QString& Text,
                                                 TDialogKind Kind, TDialogButtons Buttons) {
  auto Box = std::make_unique<TTallivoMessageBox>(Parent);
  Box->setWindowTitle(TitleOf(Kind));
  Box->setIcon(IconOf(Kind));
  Box->setTextFormat(Qt::PlainText);
  Box->setText(Text);
  if (auto* Label = Box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    Label->setWordWrap(true);
    Label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }

  QList<QPushButton*> Added;
  for (const TButtonEntry& Entry : ButtonOrder) {
    if (!Buttons.testFlag(Entry.Button)) continue;
    // One role for all, so that none is reordered against the others.
    QPushButton* Button = Box->addButton(QString::fromUtf8(Entry.Text), QMessageBox::ActionRole);
    Button->setProperty(ResultProperty, static_cast<int>(Entry.Result));
    Added.push_back(Button);
  }
  KeepLeftToRight(*Box, Added);

  QPushButton* Default = nullptr;
  for (QPushButton* Button : Added) {
    const auto Result = static_cast<TDialogResult>(Button->property(ResultProperty).toInt());
    if (Result == TDialogResult::Ok ||
        ((Result == TDialogResult::Yes || Result == TDialogResult::Add) && Default == nullptr))
      Default = Button;
  }
  if (Default != nullptr) Box->setDefaultButton(Default);

  return Box;
}

TDialogResult DialogResultOf(const QMessageBox& Box) {
  const QAbstractButton* Clicked = Box.clickedButton();
  if (Clicked == nullptr) return TDialogResult::None;
  const QVariant Result = Clicked->property(ResultProperty);
  return Result.isValid() ? static_cast<TDialogResult>(Result.toInt()) : TDialogResult::None;
}

TDialogResult ShowMessageDialog(QWidget* Parent, const QString& Text, TDialogKind Kind,
                                TDialogButtons Buttons) {
  if (Answerer()) return Answerer()(TDialogRequest{Text, Kind, Buttons});

  const auto Box = CreateMessageDialog(Parent, Text, Kind, Buttons);
  Box->exec();
  const TDialogResult Result = DialogResultOf(*Box);
  // Some window managers leave no window active after a dialog closes; the
  // window relies on being activated again (its amount field takes the focus).
  if (Parent != nullptr && Parent->window()->isVisible()) Parent->window()->activateWindow();
  return Result;
}

void SetDialogAnswerer(TDialogAnswerer NewAnswerer) {
  Answerer() = std::move(NewAnswerer);
}

}  // namespace tallivo
