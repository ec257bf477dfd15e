// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's file dialogs: one helper for choosing a file to open and one
// for choosing where to save, and a seam through which tests answer in place
// of the user.

#include <QString>
#include <functional>

class QWidget;

namespace tallivo {

enum class TFileDialogMode { Open, Save };

struct TFileDialogRequest {
  TFileDialogMode Mode;
  QString Caption;
  // Name filters separated by ";;", as QFileDialog takes them; the first is
  // selected.
  QString Filter;
  // Added to a name typed without one (Save only); empty for none.
  QString DefaultSuffix;
  // The file name proposed at opening (Save only); empty for none.
  QString ProposedName;
};

// Asks for an existing file to open. Returns its path, or an empty string
// when the user cancelled. With an answerer set, asks it instead.
QString AskOpenFileName(QWidget* Parent, const TFileDialogRequest& Request);

// Asks where to save. When the chosen file exists, the dialog has the user
// confirm that it is to be replaced before it returns; a refusal keeps the
// dialog open. Returns the path, or an empty string when the user cancelled.
// With an answerer set, asks it instead: its answer counts as confirmed.
QString AskSaveFileName(QWidget* Parent, const TFileDialogRequest& Request);

// The folder the dialogs open in next: the last one used, or the folder of
// the last file opened another way (dropped on the window, given at start),
// so that its results are saved beside it.
QString DialogFolder();
void RememberFolderOf(const QString& FilePath);

// Test seam: while set, both helpers hand every request to Answerer and return
// its answer. An empty function brings the real dialogs back.
using TFileDialogAnswerer = std::function<QString(const TFileDialogRequest&)>;
void SetFileDialogAnswerer(TFileDialogAnswerer Answerer);

}  // namespace tallivo
