// Tallivo: finds which amounts of a list add up to a given sum.

#include <QApplication>

#include "AmountText.h"
#include "UMain.h"

int main(int argc, char* argv[]) {
  // The number settings come first: the window reads them as it is built.
  tallivo::LoadFormatSettings();

  QApplication Application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tallivo"));
  QGuiApplication::setDesktopFileName(QStringLiteral("tallivo"));

  tallivo::TFormMain FormMain;
  FormMain.show();
  return QApplication::exec();
}
