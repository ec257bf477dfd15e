// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsExport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTextDocument>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "ContextMenus.h"
#include "ErrorDisplay.h"
#include "FileDialogs.h"
#include "MessageDialogs.h"
#include "PanelAnimation.h"
#include "ResultsMemoFiller.h"
#include "amounts/FormatSettings.h"
#include "amounts/SpreadsheetCells.h"
#include "ledger/FecDateText.h"
#include "lettering/LetteringBook.h"

namespace tallivo {

namespace {

// Turns the search lines kept by the book into rows, and the rows into tab-separated clipboard
// text or CSV bytes for a file. The memo gives only the number of lines; amounts and FEC details
// come from the book, so Rows() waits for a fill under way to end before it counts. Both formats
// go through the same Heading and Cells, and differ in the text-cell filter, the separator, the
// line end and the quoting. Saving depends on the state of the results panel, copying does not.
const QString LineEnd = QStringLiteral("\r\n");

// Inner quotes are doubled before the outer pair goes on, so a"b becomes "a""b"; the other order
// would double the outer pair too.
QString CsvCell(const QString& Cell, QChar Separator) {
  const bool Quote = Cell.contains(Separator) || Cell.contains(u'"') || Cell.contains(u'\r') ||
                     Cell.contains(u'\n');
  if (!Quote) return Cell;
  QString Quoted = Cell;
  Quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return u'"' + Quoted + u'"';
}

QString Guarded(const QString& Text) {
  return QString::fromStdU16String(GuardedTextCell(Text.toStdU16String()));
}

QString TabSeparated(const QString& Text) {
  return QString::fromStdU16String(TabSeparatedTextCell(Text.toStdU16String()));
}

// One FEC row is enough to widen the whole table. FecLine 0 marks an amount that comes from no
// FEC.
bool HasFecRows(const QList<TResultRow>& Rows) {
  return std::any_of(Rows.begin(), Rows.end(),
                     [](const TResultRow& Row) { return Row.FecLine != 0; });
}

// The cells of a row, those of the FEC columns when Fec: text cells passed
// through Text, the others (numbers and dates) as they are.
QStringList Cells(const TResultRow& Row, bool Fec, QString (*Text)(const QString&)) {
  QStringList Cells{QString::number(Row.Combination), Row.Amount};
  if (!Fec) return Cells;
  // Four empty cells keep this row six cells wide, in step with Heading, when other rows carry FEC
  // details.
  if (Row.FecLine == 0) return Cells << QString() << QString() << QString() << QString();
  return Cells << Row.Date << Text(Row.Piece) << Text(Row.Label) << QString::number(Row.FecLine);
}

// The order of the names must follow the order in which Cells lays out its values; nothing else
// ties the two together.
QStringList Heading(bool Fec) {
  QStringList Names{QStringLiteral("Combinaison"), QStringLiteral("Montant")};
  if (Fec)
    Names << QStringLiteral("Date") << QStringLiteral("Pièce") << QStringLiteral("Libellé")
          << QStringLiteral("Ligne");
  return Names;
}

}  // namespace

QList<TResultRow> ResultRows(const TLetteringBook& Book, std::size_t LineCount,
                             QChar DecimalSeparator) {
  QList<TResultRow> Rows;
  const std::vector<TBookItem>& Items = Book.SearchItems();
  int Combination = 0;
  for (std::size_t Line = 0; Line < LineCount; ++Line) {
    const std::optional<std::vector<int>> Positions = Book.LinePositions(Line);
    if (!Positions) continue;
    ++Combination;
    for (const int Position : *Positions) {
      const TBookItem& Item = Items[static_cast<std::size_t>(Position)];
      TResultRow Row;
      Row.Combination = Combination;
      Row.Amount = QString::fromStdString(Item.Amount);
      // The book's amounts use "." whatever the locale: "1234.5" becomes "1234,5" when
      // DecimalSeparator is ",".
      Row.Amount.replace(u'.', DecimalSeparator);
      if (Item.FecLine != 0) {
        Row.Date = QString::fromStdString(FecDateIso(Item.FecDate));
        Row.Piece = QString::fromStdU16String(Item.FecPiece);
        Row.Label = QString::fromStdU16String(Item.FecLabel);
        Row.FecLine = Item.FecLine;
      }
      Rows.push_back(std::move(Row));
    }
  }
  return Rows;
}

QString SpreadsheetText(const QList<TResultRow>& Rows) {
  const bool Fec = HasFecRows(Rows);
  QString Text = Heading(Fec).join(u'\t') + u'\n';
  for (const TResultRow& Row : Rows) Text += Cells(Row, Fec, TabSeparated).join(u'\t') + u'\n';
  return Text;
}

QByteArray ResultsCsv(const QList<TResultRow>& Rows, QChar DecimalSeparator) {
  // With a decimal comma, "," between cells would force quotes around each amount such as 12,50;
  // ";" keeps them plain.
  const QChar Separator = DecimalSeparator == u',' ? u';' : u',';
  const bool Fec = HasFecRows(Rows);
  QString Text = Heading(Fec).join(Separator) + LineEnd;
  for (const TResultRow& Row : Rows) {
    QStringList Line = Cells(Row, Fec, Guarded);
    // Quoting comes after the guard that Cells has applied, so whatever the guard adds ends up
    // inside the quotes.
    for (QString& Cell : Line) Cell = CsvCell(Cell, Separator);
    Text += Line.join(Separator) + LineEnd;
  }
  // The byte order mark lets spreadsheets recognise UTF-8; without it some read the accents of
  // "Pièce" and "Libellé" in a local code page.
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
    // The reason is read first, since a later system call could overwrite it. Once cancelled, the
    // file at Path can no longer be replaced by the partial one.
    File.cancelWriting();
    return Why;
  }
  // Only here does the temporary file take the place of Path; on each earlier return an existing
  // file is left as it was.
  if (!File.commit()) return File.errorString();
  return {};
}

TResultsExport::TResultsExport(QPlainTextEdit& Memo, TPanelAnimation& Results,
                               std::function<const TLetteringBook&()> Book)
    : QObject(&Memo), FMemo(Memo), FResults(Results), FBook(std::move(Book)) {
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
  // Window-wide, so that Ctrl+S works wherever the focus is in the window, not only in the memo.
  FEnregistrer->setShortcutContext(Qt::WindowShortcut);
  connect(FEnregistrer, &QAction::triggered, this,
          [this] { RunHandler(FMemo.window(), [this] { EnregistrerResultatsClick(); }); });
  Memo.addAction(FEnregistrer);

  // Connected after the window's own finish handler, which flips the flag.
  connect(&FResults, &TPanelAnimation::Finished, this, &TResultsExport::FollowPanel);
  // Finished tells only of later slides, so the starting state has to be read once here.
  FollowPanel();
}

QList<TResultRow> TResultsExport::Rows() const {
  // A long result list reaches the memo a slice at a time: let it finish (or
  // be cancelled) so that every line is taken.
  if (const auto* Filler =
          FMemo.findChild<TResultsMemoFiller*>(QString(), Qt::FindDirectChildrenOnly))
    while (Filler->IsFilling()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // An empty memo still has one empty block, which is no result line.
  const QTextDocument& Document = *FMemo.document();
  // Blocks that are no combination, such as notices, are counted too; ResultRows drops them
  // because the book maps them to nothing.
  const auto LineCount = static_cast<std::size_t>(Document.isEmpty() ? 0 : Document.blockCount());
  return ResultRows(FBook(), LineCount, QChar(FormatSettings.DecimalSeparator));
}

void TResultsExport::FollowPanel() {
  // Disabling the action also turns off its shortcut, so Ctrl+S does nothing while the panel is
  // inverse.
  FEnregistrer->setEnabled(!FResults.Inverse());
}

void TResultsExport::CopierTableurClick() {
  QApplication::clipboard()->setText(SpreadsheetText(Rows()));
}

void TResultsExport::EnregistrerResultatsClick() {
  // The method is public and can be called without the action, whose disabled state would then
  // stop nothing.
  if (FResults.Inverse()) return;
  QWidget* Window = FMemo.window();
  const QString Path = AskSaveFileName(
      Window, {.Mode = TFileDialogMode::Save,
               .Caption = QStringLiteral("Enregistrer les résultats"),
               .Filter = QStringLiteral("Fichiers CSV (*.csv);;Tous les fichiers (*)"),
               .DefaultSuffix = QStringLiteral("csv"),
               .ProposedName = QStringLiteral("resultats.csv")});
  if (Path.isEmpty()) return;

  // Rows are gathered only once a path is chosen, so a cancelled dialog never waits for a memo
  // fill.
  const QString Why =
      WriteWholeFile(Path, ResultsCsv(Rows(), QChar(FormatSettings.DecimalSeparator)));
  if (Why.isEmpty()) return;
  // The promise that no file was changed rests on WriteWholeFile replacing Path only at its
  // commit. Path and Why go in through a single arg() call, so a "%2" inside the path is not taken
  // for a placeholder.
  ShowMessageDialog(Window,
                    QStringLiteral("Les résultats n'ont pas pu être enregistrés dans « %1 » : %2.\n"
                                   "Aucun fichier n'a été modifié ; les résultats restent "
                                   "affichés.")
                        .arg(Path, Why),
                    TDialogKind::Warning, TDialogButton::Ok);
}

}  // namespace tallivo
