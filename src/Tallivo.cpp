// SPDX-License-Identifier: GPL-3.0-or-later
// Tallivo: finds which amounts of a list add up to a given sum.

#include <QApplication>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

#include "StartupFile.h"
#include "UMain.h"
#include "amounts/FormatSettings.h"

int main(int argc, char* argv[]) {
  // The number settings come first: the window reads them as it is built.
  tallivo::LoadFormatSettings();

  QApplication Application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tallivo"));
  QGuiApplication::setDesktopFileName(QStringLiteral("tallivo"));

  // The window speaks French whatever the user's language, and so do Qt's
  // own menus and dialogs in it (Copier, Tout sélectionner, the file dialogs)
  // wherever Qt's French translation is installed.
  QTranslator QtFrench;
  if (QtFrench.load(QStringLiteral("qtbase_fr"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&QtFrench);

  tallivo::TFormMain FormMain;
  FormMain.show();
  // A file named on the command line opens once the window is up, so that
  // its questions and warnings come over the window.
  QTimer::singleShot(0, &FormMain, [&FormMain] {
    tallivo::OpenStartupFile(FormMain, QApplication::arguments().mid(1));
  });
  return QApplication::exec();
}
