// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TStepActions: the undo and redo of a dialog's steps of the whole-file
// lettering, two actions of the dialog: Ctrl+Z and Ctrl+Maj+Z wherever the
// focus is in its window, each handled through RunHandler(), each enabled
// only when there is a step to take back or to make again.

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QLabel;
class QWidget;

namespace tallivo {

class TFileLettering;

class TStepActions : public QObject {
 public:
  struct TNames {
    QString UndoName, UndoText;  // object name and text of the Ctrl+Z action
    QString RedoName, RedoText;  // and of the Ctrl+Maj+Z one
  };

  // The actions, added to Dialog; triggered, they call Undo or Redo.
  TStepActions(QWidget& Dialog, const TNames& Names, std::function<void()> Undo,
               std::function<void()> Redo);

  // Each action enabled when Lettering has a step for it.
  void Refresh(const TFileLettering& Lettering);

 private:
  QAction* FUndo;
  QAction* FRedo;
};

// Takes back Lettering's last step; "Dernière étape annulée." on State when
// there was one.
void UndoLetteringStep(TFileLettering& Lettering, QLabel& State);
// Makes again the step last taken back; "Étape rétablie." on State when
// there was one.
void RedoLetteringStep(TFileLettering& Lettering, QLabel& State);

}  // namespace tallivo
