// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The aged balance as a workbook, beside its CSV (AgedBalanceCsv.h).

#include <QByteArray>

#include "workbooks/XlsxWriter.h"
#include "yearend/AgedBalance.h"

namespace tallivo {

// One sheet "Balance âgée": the CSV's heading and rows (each side's accounts
// and total, "Total général" last), the balance and the buckets as numbers
// (exact decimals), and a last column "Au" holding the balance's date as a
// date on every row, so that a row copied elsewhere still says when.
TTable AgedBalanceTable(const TAgedBalance& Balance);

// The .xlsx bytes of AgedBalanceTable. Throws EWorkbookError (French) when
// the file cannot be made.
QByteArray AgedBalanceXlsx(const TAgedBalance& Balance);

}  // namespace tallivo
