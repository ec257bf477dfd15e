// SPDX-License-Identifier: GPL-3.0-or-later
#include "StepActions.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QWidget>
#include <utility>

#include "ErrorDisplay.h"
#include "yearend/FileLettering.h"

namespace tallivo {

// Builds both actions as children of the dialog, which frees them along with this object.
// Triggering only runs the callback given. Nothing here watches the lettering, so Refresh() has to
// be called after a change for the enabled states to follow.
TStepActions::TStepActions(QWidget& Dialog, const TNames& Names, std::function<void()> Undo,
                           std::function<void()> Redo)
    : QObject(&Dialog) {
  FUndo = new QAction(Names.UndoText, &Dialog);
  FUndo->setObjectName(Names.UndoName);
  FUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  FRedo = new QAction(Names.RedoText, &Dialog);
  FRedo->setObjectName(Names.RedoName);
  FRedo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  for (QAction* Action : {FUndo, FRedo}) {
    Action->setShortcutContext(Qt::WindowShortcut);
    // With no menu or button to carry the action, adding it to the dialog is what makes its
    // shortcut work.
    Dialog.addAction(Action);
  }
  QWidget* const Parent = &Dialog;
  connect(FUndo, &QAction::triggered, this,
          [Parent, Undo = std::move(Undo)] { RunHandler(Parent, Undo); });
  connect(FRedo, &QAction::triggered, this,
          [Parent, Redo = std::move(Redo)] { RunHandler(Parent, Redo); });
}

void TStepActions::Refresh(const TFileLettering& Lettering) {
  FUndo->setEnabled(Lettering.CanUndo());
  FRedo->setEnabled(Lettering.CanRedo());
}

// When there is no step to take back, State keeps its earlier message.
void UndoLetteringStep(TFileLettering& Lettering, QLabel& State) {
  if (Lettering.UndoStep()) State.setText(QStringLiteral("Dernière étape annulée."));
}

void RedoLetteringStep(TFileLettering& Lettering, QLabel& State) {
  if (Lettering.RedoStep()) State.setText(QStringLiteral("Étape rétablie."));
}

}  // namespace tallivo
