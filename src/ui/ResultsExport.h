// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search results, out of the window: "Copier pour un tableur" puts them on
// the clipboard as tab-separated rows, "Enregistrer les résultats…" writes
// them as a CSV file. Both give one row per amount of each combination line
// of the search shown: the combination's 1-based number among them, and the
// amount of the item the combination used, its exact decimal as typed or
// read, never the line's display (which rounds to 32 bits and two decimals).
// Notices, counts and the nearest sums appended after the search's lines are
// left out: they are no matches of the sum searched. Amounts from a FEC bring
// their date, piece reference, label and line in columns of their own.
//
// Amounts are written without group separators, which spreadsheets take for
// text when the separator is not theirs (LibreOffice Calc in French reads
// "1 234,56" with U+202F, the French locale's separator, as text). Text
// cells that begin like a formula are guarded (SpreadsheetCells.h).

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>

class QAction;
class QPlainTextEdit;

namespace tallivo {

class TLetteringBook;
class TPanelAnimation;

struct TResultRow {
  int Combination = 0;
  // The exact decimal, with the decimal separator and no grouping.
  QString Amount{};
  // For an amount from a FEC (FecLine > 0): its date (AAAA-MM-JJ), piece
  // reference and label as the file writes them, and its 1-based line there.
  QString Date{};
  QString Piece{};
  QString Label{};
  qulonglong FecLine = 0;
  bool operator==(const TResultRow&) const = default;
};

// The rows of the result lines 0 .. LineCount - 1 of Book's current search:
// each line Book maps to a combination takes the next number (from 1) and
// gives one row per amount in the line's order, each the exact decimal of
// the item it used with DecimalSeparator; the empty combination takes a
// number but gives no row. Lines Book does not map give nothing. A
// counterpart searched for is not in its lines, nor in these rows.
QList<TResultRow> ResultRows(const TLetteringBook& Book, std::size_t LineCount,
                             QChar DecimalSeparator);

// "Combinaison\tMontant", then one "number\tamount" per row; when a row comes
// from a FEC, every row goes on with "\tdate\tpièce\tlibellé\tligne" (empty
// for the others) under "\tDate\tPièce\tLibellé\tLigne". Text cells as
// TabSeparatedTextCell writes them; every row ends with "\n".
QString SpreadsheetText(const QList<TResultRow>& Rows);

// The same rows as a CSV file: UTF-8 with a byte order mark, CRLF line ends,
// ";" between cells when DecimalSeparator is "," and "," otherwise; text
// cells guarded as GuardedTextCell has it; a cell that holds the separator,
// a quote or a line break is quoted as RFC 4180 has it.
QByteArray ResultsCsv(const QList<TResultRow>& Rows, QChar DecimalSeparator);

// Writes Bytes to Path as a whole or not at all: an existing file is replaced
// only once every byte is written (QSaveFile). Returns an empty string on
// success, else why it failed.
QString WriteWholeFile(const QString& Path, const QByteArray& Bytes);

// The two commands, added to Memo (and so to its context menu):
// ActCopierTableur and ActEnregistrerResultats, the latter also on Ctrl+S
// while the results panel is in view (Results not inverse). Book gives the
// book whose current search the memo shows (its line n is the search's line
// n). Lives as a child of Memo.
class TResultsExport : public QObject {
  Q_OBJECT

 public:
  TResultsExport(QPlainTextEdit& Memo, TPanelAnimation& Results,
                 std::function<const TLetteringBook&()> Book);

  void CopierTableurClick();
  void EnregistrerResultatsClick();

 private:
  QList<TResultRow> Rows() const;
  void FollowPanel();

  QPlainTextEdit& FMemo;
  TPanelAnimation& FResults;
  std::function<const TLetteringBook&()> FBook;
  QAction* FCopier;
  QAction* FEnregistrer;
};

}  // namespace tallivo
