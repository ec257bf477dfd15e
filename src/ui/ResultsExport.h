#pragma once
// The search results, out of the window: "Copier pour un tableur" puts them on
// the clipboard as tab-separated rows, "Enregistrer les résultats…" writes
// them as a CSV file. Both give one row per amount of each combination line:
// the combination's 1-based number among the combination lines, and the
// amount as the line writes it, less its group separators. Notices are left
// out.
//
// The group separators go because spreadsheets take a grouped amount for text
// when the group separator is not theirs: LibreOffice Calc in French reads
// "1 234,56" with the narrow no-break space (U+202F, the French locale's
// separator) as text, not as a number.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QPlainTextEdit;

namespace tallivo {

class TPanelAnimation;

// Whether a result line is a combination ("a + b = sum"); otherwise it is a
// notice ("Attention - …", "Information - …") or a count.
bool IsCombinationLine(const QString& Line);

struct TResultRow {
  int Combination;
  QString Amount;
  bool operator==(const TResultRow&) const = default;
};

// The rows of Lines: for each combination line "a + b + … = sum", one row per
// amount a, b, … in the line's order, each without ThousandSeparator (NUL
// for none). The empty combination (" = 0,00") takes a number but gives no
// row. Reads no number.
QList<TResultRow> ResultRows(const QStringList& Lines, QChar ThousandSeparator);

// "Combinaison\tMontant", then one "number\tamount" per row; every row ends
// with "\n".
QString SpreadsheetText(const QList<TResultRow>& Rows);

// The same rows as a CSV file: UTF-8 with a byte order mark, CRLF line ends,
// ";" between cells when DecimalSeparator is "," and "," otherwise; a cell
// that holds the separator, a quote or a line break is quoted as RFC 4180
// has it.
QByteArray ResultsCsv(const QList<TResultRow>& Rows, QChar DecimalSeparator);

// Writes Bytes to Path as a whole or not at all: an existing file is replaced
// only once every byte is written (QSaveFile). Returns an empty string on
// success, else why it failed.
QString WriteWholeFile(const QString& Path, const QByteArray& Bytes);

// The two commands, added to Memo (and so to its context menu):
// ActCopierTableur and ActEnregistrerResultats, the latter also on Ctrl+S
// while the results panel is in view (Results not inverse). Lives as a child
// of Memo.
class TResultsExport : public QObject {
  Q_OBJECT

 public:
  TResultsExport(QPlainTextEdit& Memo, TPanelAnimation& Results);

  void CopierTableurClick();
  void EnregistrerResultatsClick();

 private:
  QList<TResultRow> Rows() const;
  void FollowPanel();

  QPlainTextEdit& FMemo;
  TPanelAnimation& FResults;
  QAction* FCopier;
  QAction* FEnregistrer;
};

}  // namespace tallivo
