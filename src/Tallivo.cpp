// Tallivo: finds which amounts of a list add up to a given sum.

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "FormatSettings.h"
#include "UMain.h"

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
  return QApplication::exec();
}
