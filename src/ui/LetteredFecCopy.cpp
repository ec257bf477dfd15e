// SPDX-License-Identifier: GPL-3.0-or-later
#include "LetteredFecCopy.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>
#include <utility>

#include "FecSession.h"
#include "MessageDialogs.h"
#include "yearend/FileLettering.h"

namespace tallivo {

// Prepares the save of a lettered FEC: LetteredFecRequest() builds the dialog's request from the
// source's path, proposing "a.b-lettre.txt" for "a.b.txt", and LetteredFecBytes() gathers the
// letterings and returns the copy's content, leaving the writing to its caller.
TFileDialogRequest LetteredFecRequest(const QString& SourcePath) {
  const QFileInfo Source(SourcePath);
  const QString Suffix = Source.suffix().isEmpty() ? QStringLiteral("txt") : Source.suffix();
  return {.Mode = TFileDialogMode::Save,
          .Caption = QStringLiteral("Enregistrer le FEC lettré"),
          .Filter = QStringLiteral("Fichiers FEC (*.txt *.csv);;Tous les fichiers (*)"),
          .DefaultSuffix = Source.suffix(),
          .ProposedName =
              QDir(Source.absolutePath())
                  .filePath(Source.completeBaseName() + QStringLiteral("-lettre.") + Suffix)};
}

std::optional<std::string> LetteredFecBytes(
    QWidget* Parent, const TFecFile& File, const TFileLettering& Lettering,
    const std::function<std::vector<TFecLettering>()>& WindowLetterings) {
  std::vector<TFecLettering> All = Lettering.Letterings();
  // An empty function adds nothing. The vector it returns is a temporary, so its letterings can be
  // moved out.
  if (WindowLetterings)
    for (TFecLettering& L : WindowLetterings()) All.push_back(std::move(L));
  // Only invalid_argument becomes a warning and nullopt; any other exception goes on to the
  // caller.
  try {
    return WriteLetteredFec(File, All, FecToday());
  } catch (const std::invalid_argument& Error) {
    ShowMessageDialog(Parent,
                      QStringLiteral("Le FEC lettré n'a pas été enregistré : %1")
                          .arg(QString::fromUtf8(Error.what())),
                      TDialogKind::Warning, TDialogButton::Ok);
    return std::nullopt;
  }
}

}  // namespace tallivo
