// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunProgress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace tallivo {

// Builds the bar and the stop button for a dialog's run, and changes their visibility, state and
// value as the run goes on.
TRunProgress::TRunProgress(QWidget& Dialog, const QString& BarName, const QString& ArreterName,
                           std::function<void()> Arreter)
    : QObject(&Dialog), FDialog(Dialog) {
  FBar = new QProgressBar(&Dialog);
  FBar->setObjectName(BarName);
  FBar->setRange(0, 1000);
  FArreter = new QPushButton(QStringLiteral("Arrêter"), &Dialog);
  FArreter->setObjectName(ArreterName);
  connect(FArreter, &QPushButton::clicked, this,
          [this, Arreter = std::move(Arreter)] { RunHandler(&FDialog, Arreter); });
  // Made without a parent: the dialog's layout takes ownership when it adds the row.
  FRow = new QHBoxLayout;
  FRow->addWidget(FBar, 1);
  FRow->addWidget(FArreter);
}

void TRunProgress::ShowRunning(bool Running) {
  FBar->setVisible(Running);
  FArreter->setVisible(Running);
}

void TRunProgress::StopAsked(QLabel& State) {
  FArreter->setEnabled(false);
  State.setText(QStringLiteral("Arrêt demandé…"));
}

// The cast truncates, so 0.2579 shows as 257 and the bar is full only once Done reaches 1.
void TRunProgress::ShowDone(double Done) {
  FBar->setValue(static_cast<int>(Done * 1000.0));
}

}  // namespace tallivo
