// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProposalsExport.h"

#include <QFileInfo>
#include <QStringList>

#include "FileDialogs.h"
#include "MessageDialogs.h"
#include "ResultsExport.h"
#include "amounts/FormatSettings.h"
#include "amounts/SpreadsheetCells.h"
#include "workbooks/Workbook.h"

namespace tallivo {

namespace {

// Turns the proposed lettering groups into a table and saves it as CSV or as a workbook.
// SaveProposals() asks for a path, has ProposalsTable() build typed cells, then passes them to
// TableCsv() or XlsxBytes(), so both formats hold the same rows. Amounts, numbers and dates travel
// as exact strings, never as floating-point values, and CsvText() writes each according to its
// kind. A failure in either branch ends up in one text, which feeds a single warning.
TTableCell Text(std::u16string Value) {
  return {TTableCellKind::Text, std::move(Value), {}};
}

TTableCell Number(TTableCellKind Kind, std::string Exact) {
  return {Kind, {}, std::move(Exact)};
}

// AAAAMMJJ as AAAA-MM-JJ; "" stays "".
std::string IsoDate(const std::string& Date) {
  // Any text that is not eight characters long passes through unchanged; 20240131 becomes
  // 2024-01-31.
  if (Date.size() != 8) return Date;
  return Date.substr(0, 4) + "-" + Date.substr(4, 2) + "-" + Date.substr(6, 2);
}

// Looks at the characters without parsing: "-0.00" holds nothing but "-", "0" and ".", so it is
// zero, and so is an empty string; "0.05" is not.
bool IsZero(const std::string& Exact) {
  return Exact.find_first_not_of("-0.") == std::string::npos;
}

QString CsvText(const TTableCell& Cell, QChar DecimalSeparator, QChar Separator) {
  QString Text;
  switch (Cell.Kind) {
    case TTableCellKind::Empty:
      return {};
    case TTableCellKind::Text:
      // Only texts go through the guard, so a negative amount keeps its leading minus sign.
      Text = QString::fromStdU16String(GuardedTextCell(Cell.Text));
      break;
    case TTableCellKind::Amount:
      Text = QString::fromStdString(Cell.Exact);
      Text.replace(u'.', DecimalSeparator);
      break;
    case TTableCellKind::Integer:
    case TTableCellKind::Date:
      Text = QString::fromStdString(Cell.Exact);
      break;
  }
  const bool Quote = Text.contains(Separator) || Text.contains(u'"') || Text.contains(u'\r') ||
                     Text.contains(u'\n');
  if (!Quote) return Text;
  // Inner quotes are doubled before the outer pair is added; the other order would double the
  // enclosing ones too. The text a"b comes out as "a""b".
  Text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return u'"' + Text + u'"';
}

}  // namespace

TTable ProposalsTable(const std::vector<TAutoLine>& Lines, const TAutoResult& Result, bool Fec,
                      const TRuleText& Rule) {
  TTable Table;
  Table.Sheet = u"Propositions";
  Table.Headers = {u"Groupe", u"Règle", u"Ligne"};
  if (Fec) Table.Headers.insert(Table.Headers.end(), {u"Date", u"Pièce", u"Libellé"});
  Table.Headers.insert(Table.Headers.end(), {u"Montant", u"Écart"});
  for (std::size_t G = 0; G < Result.Groups.size(); ++G) {
    const TAutoGroup& Group = Result.Groups[G];
    bool First = true;
    for (const std::size_t Member : Group.Members) {
      const TAutoLine& Line = Lines.at(Member);
      // The cells must be pushed in the order of the headers above, the three FEC columns under
      // the same condition, or the columns shift.
      std::vector<TTableCell> Row{Number(TTableCellKind::Integer, std::to_string(G + 1)),
                                  Text(Rule(Group).toStdU16String()),
                                  Number(TTableCellKind::Integer, std::to_string(Line.Line))};
      if (Fec) {
        Row.push_back(Line.Date.empty() ? TTableCell{}
                                        : Number(TTableCellKind::Date, IsoDate(Line.Date)));
        Row.push_back(Text(Line.PieceRef));
        Row.push_back(Text(Line.Label));
      }
      Row.push_back(Number(TTableCellKind::Amount, Line.Amount));
      // The gap belongs to the group, not to the line: shown once, it is counted once when the
      // column is summed.
      Row.push_back(First && !IsZero(Group.Gap) ? Number(TTableCellKind::Amount, Group.Gap)
                                                : TTableCell{});
      First = false;
      Table.Rows.push_back(std::move(Row));
    }
  }
  return Table;
}

QByteArray TableCsv(const TTable& Table, QChar DecimalSeparator) {
  const QChar Separator = DecimalSeparator == u',' ? u';' : u',';
  const QString LineEnd = QStringLiteral("\r\n");
  QStringList Header;
  for (const std::u16string& Name : Table.Headers)
    Header << CsvText(Text(Name), DecimalSeparator, Separator);
  QString Out = Header.join(Separator) + LineEnd;
  for (const std::vector<TTableCell>& Row : Table.Rows) {
    QStringList Cells;
    for (const TTableCell& Cell : Row) Cells << CsvText(Cell, DecimalSeparator, Separator);
    Out += Cells.join(Separator) + LineEnd;
  }
  return QByteArrayLiteral("\xEF\xBB\xBF") + Out.toUtf8();
}

void SaveProposals(QWidget* Parent, const std::vector<TAutoLine>& Lines, const TAutoResult& Result,
                   bool Fec, const TRuleText& Rule) {
  const QString Path = AskSaveFileName(
      Parent, {.Mode = TFileDialogMode::Save,
               .Caption = QStringLiteral("Enregistrer les propositions"),
               .Filter = QStringLiteral("Classeurs Excel (*.xlsx);;Fichiers CSV (*.csv);;"
                                        "Tous les fichiers (*)"),
               .DefaultSuffix = QStringLiteral("xlsx"),
               .ProposedName = QStringLiteral("propositions.xlsx")});
  if (Path.isEmpty()) return;
  const TTable Table = ProposalsTable(Lines, Result, Fec, Rule);
  QString Why;
  // Only a csv suffix, in upper or lower case, selects CSV; any other name, even one without a
  // suffix, gets workbook contents.
  if (QFileInfo(Path).suffix().compare(u"csv", Qt::CaseInsensitive) == 0) {
    Why = WriteWholeFile(Path, TableCsv(Table, QChar(FormatSettings.DecimalSeparator)));
  } else {
    try {
      // The workbook is built in full before the file is touched, so a table that XlsxBytes()
      // refuses leaves an existing file as it was.
      const std::string Bytes = XlsxBytes(Table);
      Why = WriteWholeFile(Path, QByteArray(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
    } catch (const EWorkbookError& Error) {
      Why = QString::fromUtf8(Error.what());
    }
  }
  if (Why.isEmpty()) return;
  ShowMessageDialog(
      Parent,
      QStringLiteral("Les propositions n'ont pas pu être enregistrées dans « %1 » : %2.\n"
                     "Aucun fichier n'a été modifié.")
          .arg(Path, Why),
      TDialogKind::Warning, TDialogButton::Ok);
}

}  // namespace tallivo
