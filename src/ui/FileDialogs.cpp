// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <utility>

namespace tallivo {

namespace {

TFileDialogAnswerer& Answerer() {
  static TFileDialogAnswerer Instance;
  return Instance;
}

// The folder the dialogs open in: the last one used in this session, else the
// user's documents folder when there is one, else their home.
QString& LastFolder() {
  static QString Folder = [] {
    const QString Documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(Documents).isDir() ? Documents : QDir::homePath();
  }();
  return Folder;
}

QString Ask(QWidget* Parent, const TFileDialogRequest& Request) {
  if (Answerer()) return Answerer()(Request);

  QFileDialog Dialog(Parent, Request.Caption, LastFolder(), Request.Filter);
  if (Request.Mode == TFileDialogMode::Open) {
    Dialog.setAcceptMode(QFileDialog::AcceptOpen);
    Dialog.setFileMode(QFileDialog::ExistingFile);
  } else {
    // Replacing an existing file is confirmed inside the dialog (QFileDialog
    // asks unless told not to).
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setFileMode(QFileDialog::AnyFile);
    Dialog.setDefaultSuffix(Request.DefaultSuffix);
    // A name typed without its suffix takes the selected filter's ("*.xlsx"),
    // so that the filter chooses the file's form.
    QObject::connect(&Dialog, &QFileDialog::filterSelected, &Dialog,
                     [&Dialog](const QString& Filter) {
                       const qsizetype Star = Filter.indexOf(QStringLiteral("(*."));
                       if (Star < 0) return;
                       const qsizetype End =
                           Filter.indexOf(QRegularExpression(QStringLiteral("[ )]")), Star + 3);
                       const QString Suffix = Filter.mid(Star + 3, End - Star - 3);
                       if (!Suffix.isEmpty()) Dialog.setDefaultSuffix(Suffix);
                     });
    if (!Request.ProposedName.isEmpty())
      Dialog.selectFile(QDir(LastFolder()).filePath(Request.ProposedName));
  }
  const bool Chosen = Dialog.exec() == QDialog::Accepted && !Dialog.selectedFiles().isEmpty();
  if (Parent != nullptr && Parent->window()->isVisible()) Parent->window()->activateWindow();
  if (!Chosen) return {};
  const QString Path = Dialog.selectedFiles().front();
  LastFolder() = QFileInfo(Path).absolutePath();
  return Path;
}

}  // namespace

QString AskOpenFileName(QWidget* Parent, const TFileDialogRequest& Request) {
  TFileDialogRequest Open = Request;
  Open.Mode = TFileDialogMode::Open;
  return Ask(Parent, Open);
}

QString AskSaveFileName(QWidget* Parent, const TFileDialogRequest& Request) {
  TFileDialogRequest Save = Request;
  Save.Mode = TFileDialogMode::Save;
  return Ask(Parent, Save);
}

QString DialogFolder() {
  return LastFolder();
}

void RememberFolderOf(const QString& FilePath) {
  const QFileInfo File(FilePath);
  if (File.absoluteDir().exists()) LastFolder() = File.absolutePath();
}

void SetFileDialogAnswerer(TFileDialogAnswerer NewAnswerer) {
  Answerer() = std::move(NewAnswerer);
}

}  // namespace tallivo
