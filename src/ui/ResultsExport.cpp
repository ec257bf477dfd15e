#include "ResultsExport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QSaveFile>

#include "ContextMenus.h"
#include "ErrorDisplay.h"
#include "FileDialogs.h"
#include "FormatSettings.h"
#include "LetteredMemo.h"
#include "MessageDialogs.h"
#include "PanelAnimation.h"
#include "ResultsMemoFiller.h"

namespace tallivo {

namespace {

const QString SumMark = QStringLiteral(" = ");
const QString PlusMark = QStringLiteral(" + ");

QString CsvCell(const QString& Cell, QChar Separator) {
  const bool Quote = Cell.contains(Separator) || Cell.contains(u'"') || Cell.contains(u'\r') ||
                     Cell.contains(u'\n');
  if (!Quote) return Cell;
  QString Quoted = Cell;
  Quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return u'"' + Quoted + u'"';
}

}  // namespace

bool IsCombinationLine(const QString& Line) {
  // The long-list search's counts and nearest sums ("12 combinaison(s) sur
  // 25 montants", "Plus proche en dessous : …") hold no " = ".
  return Line.contains(SumMark) && !Line.startsWith(QStringLiteral("Attention - ")) &&
         !Line.startsWith(QStringLiteral("Information - "));
}

QList<TResultRow> ResultRows(const QStringList& Lines, QChar ThousandSeparator) {
  QList<TResultRow> Rows;
  int Combination = 0;
  for (const QString& Line : Lines) {
    if (!IsCombinationLine(Line)) continue;
    ++Combination;
    // A lettered line starts with its code, which is no amount.
    const QString Body = WithoutLetterCode(Line);
    // The sum is written last, after the only " = " of the line; an amount
    // text holds neither " = " nor " + ".
    const qsizetype SumAt = Body.lastIndexOf(SumMark);
    const QString Amounts = SumAt < 0 ? Body : Body.left(SumAt);
    if (Amounts.isEmpty()) continue;
    for (QString Amount : Amounts.split(PlusMark)) {
      if (!ThousandSeparator.isNull()) Amount.remove(ThousandSeparator);
      Rows.push_back({Combination, Amount});
    }
  }
  return Rows;
}

QString SpreadsheetText(const QList<TResultRow>& Rows) {
  QString Text = QStringLiteral("Combinaison\tMontant\n");
  for (const TResultRow& Row : Rows)
    Text += QString::number(Row.Combination) + u'\t' + Row.Amount + u'\n';
  return Text;
}

QByteArray ResultsCsv(const QList<TResultRow>& Rows, QChar DecimalSeparator) {
  const QChar Separator = DecimalSeparator == u',' ? u';' : u',';
  const QString LineEnd = QStringLiteral("\r\n");
  QString Text = QStringLiteral("Combinaison") + Separator + QStringLiteral("Montant") + LineEnd;
  for (const TResultRow& Row : Rows)
    Text += QString::number(Row.Combination) + Separator + CsvCell(Row.Amount, Separator) + LineEnd;
  return QByteArrayLiteral("\xEF\xBB\xBF") + Text.toUtf8();
}

QString WriteWholeFile(const QString& Path, const QByteArray& Bytes) {
  QSaveFile File(Path);
  // Unbuffered, so that write() tells how much reached the file: a buffered
  // QSaveFile takes a write cut short by a full disk for a whole one and
  // commits the truncated file.
  if (!File.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return File.errorString();
  if (File.write(Bytes) != Bytes.size()) {
    // The system's reason (a full disk, a file too large); Qt reports none
    // for a write that stops part-way.
    const QString Why = qt_error_string();
    File.cancelWriting();
    return Why;
  }
  if (!File.commit()) return File.errorString();
  return {};
}

TResultsExport::TResultsExport(QPlainTextEdit& Memo, TPanelAnimation& Results)
    : QObject(&Memo), FMemo(Memo), FResults(Results) {
  setObjectName(QStringLiteral("ResultsExport"));
  TContextMenu::Of(Memo);

  FCopier = new QAction(QStringLiteral("Copier pour un tableur"), &Memo);
  FCopier->setObjectName(QStringLiteral("ActCopierTableur"));
  connect(FCopier, &QAction::triggered, this,
          [this] { RunHandler(FMemo.window(), [this] { CopierTableurClick(); }); });
  Memo.addAction(FCopier);

  FEnregistrer = new QAction(QStringLiteral("Enregistrer les résultats…"), &Memo);
  FEnregistrer->setObjectName(QStringLiteral("ActEnregistrerResultats"));
  FEnregistrer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  FEnregistrer->setShortcutContext(Qt::WindowShortcut);
  connect(FEnregistrer, &QAction::triggered, this,
          [this] { RunHandler(FMemo.window(), [this] { EnregistrerResultatsClick(); }); });
  Memo.addAction(FEnregistrer);

  // Connected after the window's own finish handler, which flips the flag.
  connect(&FResults, &TPanelAnimation::Finished, this, &TResultsExport::FollowPanel);
  FollowPanel();
}

QList<TResultRow> TResultsExport::Rows() const {
  // A long result list reaches the memo a slice at a time: let it finish (or
  // be cancelled) so that every line is taken.
  if (const auto* Filler =
          FMemo.findChild<TResultsMemoFiller*>(QString(), Qt::FindDirectChildrenOnly))
    while (Filler->IsFilling()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  const QString Text = FMemo.toPlainText();
  return ResultRows(Text.isEmpty() ? QStringList() : Text.split(u'\n'),
                    QChar(FormatSettings.ThousandSeparator));
}

void TResultsExport::FollowPanel() {
  FEnregistrer->setEnabled(!FResults.Inverse());
}

void TResultsExport::CopierTableurClick() {
  QApplication::clipboard()->setText(SpreadsheetText(Rows()));
}

void TResultsExport::EnregistrerResultatsClick() {
  if (FResults.Inverse()) return;
  QWidget* Window = FMemo.window();
  const QString Path = AskSaveFileName(
      Window, {.Mode = TFileDialogMode::Save,
               .Caption = QStringLiteral("Enregistrer les résultats"),
               .Filter = QStringLiteral("Fichiers CSV (*.csv);;Tous les fichiers (*)"),
               .DefaultSuffix = QStringLiteral("csv"),
               .ProposedName = QStringLiteral("resultats.csv")});
  if (Path.isEmpty()) return;

  const QString Why =
      WriteWholeFile(Path, ResultsCsv(Rows(), QChar(FormatSettings.DecimalSeparator)));
  if (Why.isEmpty()) return;
  ShowMessageDialog(Window,
                    QStringLiteral("Les résultats n'ont pas pu être enregistrés dans « %1 » : %2.\n"
                                   "Aucun fichier n'a été modifié ; les résultats restent "
                                   "affichés.")
                        .arg(Path, Why),
                    TDialogKind::Warning, TDialogButton::Ok);
}

}  // namespace tallivo
