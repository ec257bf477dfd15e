// SPDX-License-Identifier: GPL-3.0-or-later
#include "ContextMenus.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <utility>

namespace tallivo {

namespace {

constexpr char ObjectName[] = "tallivoContextMenu";

// The edit commands the widget's kind brings, or an empty menu.
std::unique_ptr<QMenu> StandardMenu(QWidget& Widget, const QPoint& Pos) {
  QMenu* Menu = nullptr;
  if (auto* Line = qobject_cast<QLineEdit*>(&Widget))
    Menu = Line->createStandardContextMenu();
  else if (auto* Plain = qobject_cast<QPlainTextEdit*>(&Widget))
    Menu = Plain->createStandardContextMenu(Pos);
  else if (auto* Rich = qobject_cast<QTextEdit*>(&Widget))
    Menu = Rich->createStandardContextMenu(Pos);
  if (Menu == nullptr) return std::make_unique<QMenu>(&Widget);
  // The standard menus are created without a parent; give them one so that
  // they take the widget's style.
  Menu->setParent(&Widget, Menu->windowFlags());
  return std::unique_ptr<QMenu>(Menu);
}

}  // namespace

TContextMenu::TContextMenu(QWidget& Widget) : QObject(&Widget), FWidget(Widget) {
  setObjectName(QString::fromLatin1(ObjectName));
  Widget.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&Widget, &QWidget::customContextMenuRequested, this, &TContextMenu::Show);
}

TContextMenu& TContextMenu::Of(QWidget& Widget) {
  auto* Existing =
      Widget.findChild<TContextMenu*>(QString::fromLatin1(ObjectName), Qt::FindDirectChildrenOnly);
  return Existing != nullptr ? *Existing : *new TContextMenu(Widget);
}

void TContextMenu::SetStandardMenuHook(TStandardMenuHook Hook) {
  FHook = std::move(Hook);
}

std::unique_ptr<QMenu> TContextMenu::Build(const QPoint& Pos) const {
  std::unique_ptr<QMenu> Menu = StandardMenu(FWidget, Pos);
  if (FHook) FHook(*Menu);
  const QList<QAction*> Added = FWidget.actions();
  if (!Added.isEmpty() && !Menu->isEmpty()) Menu->addSeparator();
  Menu->addActions(Added);
  return Menu;
}

void TContextMenu::Show(const QPoint& Pos) {
  std::unique_ptr<QMenu> Menu = Build(Pos);
  if (Menu->isEmpty()) return;
  // A scroll area reports the position in its viewport's coordinates.
  const auto* Area = qobject_cast<QAbstractScrollArea*>(&FWidget);
  const QWidget& Origin = Area != nullptr ? *Area->viewport() : FWidget;
  // Not exec(): an action may close the window, and the menu with it, before
  // exec() would return.
  QMenu* Shown = Menu.release();
  Shown->setAttribute(Qt::WA_DeleteOnClose);
  Shown->popup(Origin.mapToGlobal(Pos));
}

void ReroutePasteEntry(QMenu& Menu, QLineEdit& Field, QObject& Context,
                       const std::function<void()>& Paste) {
  // The field's menu names its entries only by their text (translated like
  // QLineEdit's own, and followed by the shortcut after a tab).
  const QString PasteText = QCoreApplication::translate("QLineEdit", "&Paste");
  for (QAction* Entry : Menu.actions()) {
    if (Entry->objectName() != u"edit-paste" && Entry->text().section(u'\t', 0, 0) != PasteText)
      continue;
    QObject::disconnect(Entry, &QAction::triggered, &Field, nullptr);
    QObject::connect(Entry, &QAction::triggered, &Context, Paste);
  }
}

}  // namespace tallivo
