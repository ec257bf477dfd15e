// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TToleranceDialog (DlgEcartTolere): the gap allowed around the sum searched,
// asked before the long-list search lists the near combinations. The field
// Ed_EcartTolere takes an amount as the sum field does ("." or the decimal
// separator); OK is enabled only while it reads as an amount of at least 0,
// and LbEcartErreur says why not.

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace tallivo {

class TToleranceDialog : public QDialog {
  Q_OBJECT

 public:
  // Initial: the field's text at opening.
  TToleranceDialog(QWidget* Parent, const QString& Initial);

  // The gap typed as an exact decimal ("5.00"), std::nullopt while it is not
  // an amount of at least 0.
  std::optional<std::string> Tolerance() const;
  // The field's text as typed.
  QString Text() const;

 private:
  void FollowText();

  QLineEdit* FField;
  QLabel* FError;
  QDialogButtonBox* FButtons;
};

// The gap typed in a TToleranceDialog, std::nullopt when it was cancelled.
// Initial is the field's text at opening; on OK it becomes the text typed, so
// the next opening shows it again. With an answerer set, asks it instead.
std::optional<std::string> AskTolerance(QWidget* Parent, QString& Initial);

// Test seam: while set, AskTolerance() returns Answerer's answer (an exact
// decimal, or std::nullopt for a cancel). An empty function brings the
// dialog back.
using TToleranceAnswerer = std::function<std::optional<std::string>()>;
void SetToleranceAnswerer(TToleranceAnswerer Answerer);

}  // namespace tallivo
