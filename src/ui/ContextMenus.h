// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Context menus that others extend by adding actions: a widget's menu is its
// standard one (the edit commands of a text field or memo), if its kind has
// one, followed by the actions added to the widget with addAction(), in the
// order they were added. Adding or removing an action is all it takes to
// change the menu; nothing else needs to know.

#include <QObject>
#include <QPoint>
#include <functional>
#include <memory>

class QLineEdit;
class QMenu;
class QWidget;

namespace tallivo {

class TContextMenu : public QObject {
  Q_OBJECT

 public:
  // Changes the standard part of the menu once built (rerouting one of its
  // commands, say); it runs before the added actions are appended.
  using TStandardMenuHook = std::function<void(QMenu& Menu)>;

  // Gives Widget such a menu, or returns the one it already has. The object
  // is a child of Widget and lives as long as it does.
  static TContextMenu& Of(QWidget& Widget);

  void SetStandardMenuHook(TStandardMenuHook Hook);

  // The menu as it would show at Pos (in the coordinates of the widget's
  // viewport for a scroll area, else of the widget), built but not shown.
  // Never null; may be empty.
  std::unique_ptr<QMenu> Build(const QPoint& Pos) const;

 private:
  explicit TContextMenu(QWidget& Widget);
  void Show(const QPoint& Pos);

  QWidget& FWidget;
  TStandardMenuHook FHook;
};

// Makes the paste entry of Field's standard menu call Paste (with Context as
// the connection's context) rather than the field's own paste.
void ReroutePasteEntry(QMenu& Menu, QLineEdit& Field, QObject& Context,
                       const std::function<void()>& Paste);

}  // namespace tallivo
