// SPDX-License-Identifier: GPL-3.0-or-later
// `tallivo FILE`: the file named on the command line opens as "Ouvrir un
// fichier de montants…" opens it: a list of amounts fills the list, a FEC asks
// for its account, a file that cannot be read warns and leaves the list empty.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "DialogAnswers.h"
#include "FecAccountDialog.h"
#include "FormDriver.h"
#include "StartupFile.h"

using namespace tallivo;

namespace {

// Customer C001: an invoice of 1200,00 and its payment open (lines 2 and 4),
// line 3 the sales account.
const char* const Fec =
    "JournalCode\tJournalLib\tEcritureNum\tEcritureDate\tCompteNum\tCompteLib\tCompAuxNum\t"
    "CompAuxLib\tPieceRef\tPieceDate\tEcritureLib\tDebit\tCredit\tEcritureLet\tDateLet\t"
    "ValidDate\tMontantdevise\tIdevise\n"
    "VE\tVentes\t1\t20240105\t411000\tClients\tC001\tDupont\tF001\t20240105\tFacture "
    "F001\t1200,00\t0,00\t\t\t20240105\t\t\n"
    "VE\tVentes\t1\t20240105\t706000\tPrestations\t\t\tF001\t20240105\tFacture F001\t0,00\t"
    "1200,00\t\t\t20240105\t\t\n"
    "BQ\tBanque\t2\t20240110\t411000\tClients\tC001\tDupont\tVIR1\t20240110\tVirement\t"
    "0,00\t1200,00\t\t\t20240110\t\t\n";

}  // namespace

class TStartupFileTest : public QObject, protected TFormFixture {
  Q_OBJECT

  QTemporaryDir Folder;

  QString Write(const QString& Name, const QByteArray& Bytes) {
    const QString Path = Folder.filePath(Name);
    QFile File(Path);
    if (!File.open(QIODevice::WriteOnly)) return {};
    File.write(Bytes);
    return Path;
  }

 private slots:
  void initTestCase() { QVERIFY(Folder.isValid()); }
  void init() { QVERIFY(OpenForm()); }
  void cleanup() {
    CloseForm();
    SetFecAccountAnswerer({});
  }

  // What the list holds once the file is opened, and the warning given (the
  // start of its text), if any. The FEC's account question is answered C001.
  void opensTheFile_data() {
    QTest::addColumn<QString>("Name");
    QTest::addColumn<QByteArray>("Bytes");
    QTest::addColumn<QStringList>("Items");
    QTest::addColumn<QString>("Warning");
    QTest::newRow("a list of amounts") << "montants.csv" << QByteArray("Montant\n12,50\n-3\n")
                                       << QStringList{"12,50", "-3"} << QString();
    QTest::newRow("a FEC, its account chosen")
        << "FEC2024.txt" << QByteArray(Fec) << QStringList{"1200,00", "-1200,00"} << QString();
    QTest::newRow("a file with a faulty line")
        << "faux.txt" << QByteArray("12\nabc\n") << QStringList{}
        << "Ligne 2 : « abc » n'est pas un montant.";
    QTest::newRow("a file that does not exist")
        << "" << QByteArray() << QStringList{} << "Le fichier « %1 » n'a pas pu être ouvert";
    QTest::newRow("a folder") << "dossier" << QByteArray() << QStringList{}
                              << "Le fichier « %1 » n'a pas pu être ouvert";
  }
  void opensTheFile() {
    QFETCH(QString, Name);
    QFETCH(QByteArray, Bytes);
    QFETCH(QStringList, Items);
    QFETCH(QString, Warning);
    QString Path = Folder.filePath(QStringLiteral("absent.txt"));
    if (Name == "dossier") {
      QVERIFY(QDir(Folder.path()).mkpath(Name));
      Path = Folder.filePath(Name);
    } else if (!Name.isEmpty()) {
      Path = Write(Name, Bytes);
    }
    int Asked = 0;
    SetFecAccountAnswerer([&Asked](const std::vector<TFecAccount>& Accounts, const QString&) {
      ++Asked;
      for (std::size_t I = 0; I < Accounts.size(); ++I)
        if (Accounts[I].Key == u"C001") return std::optional<std::size_t>(I);
      return std::optional<std::size_t>();
    });
    TDialogAnswers Answers;

    QCOMPARE(OpenStartupFile(*Form, {Path}), Warning.isEmpty());
    QCOMPARE(ItemTexts(*Form), Items);
    QCOMPARE(Asked, Name.startsWith("FEC") ? 1 : 0);
    if (Warning.isEmpty()) {
      QVERIFY(Answers.Requests.empty());
    } else {
      QCOMPARE(Answers.Requests.size(), std::size_t{1});
      const QString Expected = Warning.contains("%1") ? Warning.arg(Path) : Warning;
      QVERIFY2(Answers.Requests[0].Text.contains(Expected), qPrintable(Answers.Requests[0].Text));
    }
  }

  // Without a file the window starts as always.
  void noFileNamed() {
    TDialogAnswers Answers;
    QVERIFY(!OpenStartupFile(*Form, {}));
    QVERIFY(ItemTexts(*Form).isEmpty());
    QVERIFY(Answers.Requests.empty());
  }
};

QTEST_MAIN(TStartupFileTest)
#include "StartupFileTest.moc"
