// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TAutoLetteringCommands: automatic lettering in the window. ActLettrageAuto
// "Lettrage automatique…" (Ctrl+L, and the amount list's context menu) opens
// DlgLettrageAuto on the list's items: with a FEC account open, its lines
// with their dates, references and labels; on a plain list, the amounts
// alone. The groups the user checks there are lettered in one step (one
// Ctrl+Z takes them all back): the results memo then holds one line per
// group, each with its code, as a manual lettering shows it.
//
// A near group of a FEC (lettered with a gap) is booked with an adjusting
// entry: once one is lettered, ActEnregistrerEcarts "Enregistrer les
// écritures d'écart…" shows in the list's and the memo's menus and writes
// those entries as a FEC of their own, never over the source or the lettered
// copy.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <vector>

#include "lettering/LetteringBook.h"

class QAction;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;

namespace tallivo {

class TAutoLetteringDialog;
class TFecSession;
class TLetteringCommands;

class TAutoLetteringCommands : public QObject {
  Q_OBJECT

 public:
  // CanStart says whether the window may letter now (no search under way);
  // ShowLines replaces the results memo's lines with Lines and brings the
  // results into view. Lives as a child of Window.
  TAutoLetteringCommands(QListWidget& List, QPlainTextEdit& Memo, TLetteringCommands& Lettering,
                         TFecSession& Fec, QWidget& Window, std::function<bool()> CanStart,
                         std::function<void(const QStringList& Lines)> ShowLines);

  void LettrageAutoClick();
  void EnregistrerEcartsClick();

  // The dialog open, null when none.
  TAutoLetteringDialog* Dialog() const;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void LetterChecked(const TAutoLetteringDialog& Dialog);
  void FollowGroups();
  void FocusMemo();
  void Warn(const QString& Text);

  QListWidget& FList;
  QPlainTextEdit& FMemo;
  TLetteringCommands& FLettering;
  TFecSession& FFec;
  QWidget& FWindow;
  std::function<bool()> FCanStart;
  std::function<void(const QStringList&)> FShowLines;
  QAction* FLettrageAuto;
  QAction* FEnregistrerEcarts;
  QPointer<TAutoLetteringDialog> FDialog;
  // The memo is to take the focus once the window is active again.
  bool FFocusMemo = false;
  // The list item of each line the dialog was given.
  std::vector<TItemId> FLineItems;
};

}  // namespace tallivo
