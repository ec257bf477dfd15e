// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The automatic lettering's proposals out of its dialog
// ("Enregistrer les propositions…"): one row per line of each group, as an
// .xlsx workbook or a CSV file, chosen by the name's suffix (the file
// dialog's filter gives it).

#include <QByteArray>
#include <QChar>
#include <QString>
#include <functional>
#include <vector>

#include "lettering/AutoLettering.h"
#include "workbooks/XlsxWriter.h"

class QWidget;

namespace tallivo {

// How the dialog names a group's rule ("Sûr · référence").
using TRuleText = std::function<QString(const TAutoGroup& Group)>;

// "Groupe", "Règle", "Ligne", then for a FEC "Date", "Pièce", "Libellé",
// then "Montant" and "Écart": one row per member of each group in the
// result's order, the group's 1-based number, its rule, the line's number,
// date (a date), piece and label (texts), amount (a number), and the group's
// gap on its first row when it is not zero.
TTable ProposalsTable(const std::vector<TAutoLine>& Lines, const TAutoResult& Result, bool Fec,
                      const TRuleText& Rule);

// A table as a CSV file, written as the results' CSV is (ResultsExport.h):
// UTF-8 with a byte order mark, CRLF, ";" between cells when
// DecimalSeparator is "," (else ","), amounts with DecimalSeparator, dates
// AAAA-MM-JJ, texts guarded against formulas and quoted when they must be.
QByteArray TableCsv(const TTable& Table, QChar DecimalSeparator);

// Asks where to save the proposals and writes them; warns when the file
// cannot be written.
void SaveProposals(QWidget* Parent, const std::vector<TAutoLine>& Lines, const TAutoResult& Result,
                   bool Fec, const TRuleText& Rule);

}  // namespace tallivo
