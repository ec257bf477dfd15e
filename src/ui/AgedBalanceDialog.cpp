// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgedBalanceDialog.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedBarSeries>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include "AgedBalanceExport.h"
#include "ErrorDisplay.h"
#include "FileDialogs.h"
#include "MessageDialogs.h"
#include "ResultsExport.h"
#include "amounts/ExactAmountText.h"
#include "amounts/FormatSettings.h"
#include "ledger/FecFile.h"
#include "lettering/ThirdPartyAccounts.h"
#include "workbooks/Workbook.h"
#include "yearend/AgedBalanceCsv.h"

namespace tallivo {

namespace {

// Shows an aged balance as a table and a stacked chart, and saves it to a file. The constructor
// builds the widgets, chooses the first date and calls Recompute, which replaces FBalance and then
// refills the table and the chart from it; a new date in the field takes the same path.
// EnregistrerClick writes that same FBalance, so the file holds the figures on display. Amounts
// stay decimal strings throughout, except for the bar heights.
constexpr int AmountColumns = 1 + static_cast<int>(AgedBucketCount);  // Solde and the buckets

QString Text(std::u16string_view Text) {
  return QString::fromStdU16String(std::u16string(Text));
}

QString AmountText(const std::string& Canonical) {
  return QString::fromStdU16String(ExactAmountText(Canonical, FormatSettings));
}

// The form Recompute takes: 5 March 2024 gives "20240305".
std::string CompactDate(const QDate& Date) {
  return Date.toString(QStringLiteral("yyyyMMdd")).toStdString();
}

}  // namespace

// The accounts are picked out of File once and the lettered lines are kept as the dialog's own
// copy, so every Recompute uses both as they were at opening. Lines lettered afterwards in the
// window do not reach an open dialog.
TAgedBalanceDialog::TAgedBalanceDialog(const TFecFile& File, std::vector<std::size_t> LetteredLines,
                                       const QString& Title, const QString& Folder, QWidget* Parent)
    : QDialog(Parent),
      FFile(File),
      FAccounts(ThirdPartyAccounts(File)),
      FLettered(std::move(LetteredLines)),
      FFolder(Folder) {
  setObjectName(QStringLiteral("DlgBalanceAgee"));
  setWindowTitle(QStringLiteral("Balance âgée — ") + Title);
  setSizeGripEnabled(true);

  auto* Top = new QHBoxLayout;
  auto* DateLabel = new QLabel(QStringLiteral("Balance au :"), this);
  FDate = new QDateEdit(this);
  FDate->setObjectName(QStringLiteral("EdDateBalance"));
  FDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  FDate->setCalendarPopup(true);
  DateLabel->setBuddy(FDate);
  Top->addWidget(DateLabel);
  Top->addWidget(FDate);
  Top->addStretch(1);

  // Key, label, balance, then one column per bucket: with five buckets, 2 + 6 = 8 columns.
  // FillTable counts on this order when it writes to column 2 and to column 3 + b.
  FTable = new QTableWidget(0, 2 + AmountColumns, this);
  FTable->setObjectName(QStringLiteral("TabBalanceAgee"));
  QStringList Heading{QStringLiteral("Compte"), QStringLiteral("Libellé"), QStringLiteral("Solde")};
  for (std::size_t b = 0; b < AgedBucketCount; ++b) Heading << Text(AgedBucketTitle(b));
  FTable->setHorizontalHeaderLabels(Heading);
  FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  FTable->setTextElideMode(Qt::ElideRight);
  FTable->verticalHeader()->hide();
  FTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Has to follow the call above, which sets the mode of every section and would undo this one.
  FTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

  // The view made from it below takes ownership; FChart is kept so that FillChart can refill it.
  FChart = new QChart;
  FChart->setObjectName(QStringLiteral("ChartBalanceAgee"));
  FChart->setTitle(QStringLiteral("Les plus gros soldes, par ancienneté"));
  FChart->legend()->setAlignment(Qt::AlignBottom);
  auto* ChartView = new QChartView(FChart, this);
  ChartView->setObjectName(QStringLiteral("VueGraphiqueBalance"));
  ChartView->setRenderHint(QPainter::Antialiasing);
  ChartView->setMinimumHeight(260);

  auto* Split = new QSplitter(Qt::Vertical, this);
  Split->addWidget(FTable);
  Split->addWidget(ChartView);
  Split->setStretchFactor(0, 3);
  Split->setStretchFactor(1, 2);

  auto* Buttons = new QDialogButtonBox(this);
  // ActionRole leaves the dialog open after a save, whereas the RejectRole of the other button
  // makes the box emit rejected, which closes it.
  auto* Save = Buttons->addButton(QStringLiteral("Enregistrer…"), QDialogButtonBox::ActionRole);
  Save->setObjectName(QStringLiteral("Btn_EnregistrerBalance"));
  Save->setToolTip(QStringLiteral("En CSV ou en classeur Excel (.xlsx), selon le type choisi"));
  auto* Close = Buttons->addButton(QStringLiteral("Fermer"), QDialogButtonBox::RejectRole);
  Close->setObjectName(QStringLiteral("Btn_Fermer"));
  connect(Save, &QPushButton::clicked, this,
          [this] { RunHandler(this, [this] { EnregistrerClick(); }); });
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* Layout = new QVBoxLayout(this);
  Layout->addLayout(Top);
  Layout->addWidget(Split, 1);
  Layout->addWidget(Buttons);

  const std::string Last = LastEntryDate(File);
  const QDate LastDate =
      QDate::fromString(QString::fromStdString(Last), QStringLiteral("yyyyMMdd"));
  // A date that does not parse gives an invalid QDate, and today is used instead.
  FDate->setDate(LastDate.isValid() ? LastDate : QDate::currentDate());
  // Called directly because dateChanged is connected only afterwards. Connected before setDate, it
  // could compute the balance there and then again here.
  Recompute(CompactDate(FDate->date()));
  connect(FDate, &QDateEdit::dateChanged, this, [this](const QDate& Date) {
    RunHandler(this, [this, Date] { Recompute(CompactDate(Date)); });
  });

  // Sized to the screen it opens on.
  if (const QScreen* Screen = Parent != nullptr ? Parent->screen() : nullptr) {
    const QSize Available = Screen->availableSize();
    // At most nine tenths of the space available: 1366 x 768 gives min(1100, 1229) by min(800,
    // 691), so 1100 x 691. Without a parent no size is set here.
    resize(std::min(1100, Available.width() * 9 / 10), std::min(800, Available.height() * 9 / 10));
  }
}

// FBalance must be replaced before the two fills, which read nothing else. The date field is not
// moved, so a caller passing another date leaves the field showing the old one.
void TAgedBalanceDialog::Recompute(const std::string& Date) {
  FBalance = AgedBalance(FFile, FAccounts, Date, FLettered);
  FillTable();
  FillChart();
}

void TAgedBalanceDialog::FillTable() {
  FTable->clearSpans();
  FTable->setRowCount(0);
  // Appends one row. A null Sums marks a side's heading: its text spans the full width and no
  // amounts are written.
  const auto AddRow = [this](const QString& Key, const QString& Label, const TAgedSums* Sums,
                             bool Bold) {
    const int Row = FTable->rowCount();
    FTable->insertRow(Row);
    QFont Font = FTable->font();
    Font.setBold(Bold);
    const auto Put = [&](int Column, const QString& Value, bool Amount) {
      auto* Item = new QTableWidgetItem(Value);
      Item->setFont(Font);
      // Gives the full text where the column is too narrow and elides it.
      Item->setToolTip(Value);
      if (Amount) Item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      FTable->setItem(Row, Column, Item);
    };
    Put(0, Key, false);
    Put(1, Label, false);
    if (Sums == nullptr) {
      FTable->setSpan(Row, 0, 1, FTable->columnCount());
      return;
    }
    Put(2, AmountText(Sums->Balance), true);
    for (std::size_t b = 0; b < AgedBucketCount; ++b)
      Put(3 + static_cast<int>(b), AmountText(Sums->Amounts[b]), true);
  };
  // Goes through the accounts once per side, so the rows come out grouped by side whatever the
  // order of Accounts. The index s serves both as the TAgedSide value and as the place in
  // SideTotals, so the two must keep the same numbering.
  for (std::size_t s = 0; s < AgedSideCount; ++s) {
    const auto Side = static_cast<TAgedSide>(s);
    bool Any = false;
    for (const TAgedAccount& Account : FBalance.Accounts) {
      if (Account.Side != Side) continue;
      // The heading waits for the side's first account, so a side without accounts gets neither
      // heading nor total.
      if (!Any) AddRow(Text(AgedSideName(Side)), QString(), nullptr, true);
      Any = true;
      AddRow(Text(Account.Key), Text(Account.Label), &Account.Sums, false);
    }
    if (Any) AddRow(Text(AgedSideTotalName(Side)), QString(), &FBalance.SideTotals[s], true);
  }
  // Added even when there are no accounts, and is then the only row.
  AddRow(QStringLiteral("Total général"), QString(), &FBalance.Totals, true);
}

void TAgedBalanceDialog::FillChart() {
  // Deletes the series along with their bar sets, so no pointer to them may be kept from one fill
  // to the next.
  FChart->removeAllSeries();
  for (QAbstractAxis* Axis : FChart->axes()) {
    // removeAxis hands the axis back to the caller, hence the delete. Without this step each new
    // date would add another pair of axes.
    FChart->removeAxis(Axis);
    delete Axis;
  }
  // Indices into FBalance.Accounts. The category names and every bar set below follow this one
  // order, which is what puts each bar above its own account.
  const std::vector<std::size_t> Shown = LargestBalances(FBalance, ChartAccounts);
  auto* Series = new QStackedBarSeries;
  Series->setObjectName(QStringLiteral("SerieBalanceAgee"));
  QStringList Categories;
  for (const std::size_t At : Shown) Categories << Text(FBalance.Accounts[At].Key);
  for (std::size_t b = 0; b < AgedBucketCount; ++b) {
    // One set per bucket, holding one value per account shown; the series stacks the sets on each
    // other.
    auto* Set = new QBarSet(Text(AgedBucketTitle(b)));
    // A bar's height is for the eye: the exact amounts are in the table.
    for (const std::size_t At : Shown)
      *Set << QString::fromStdString(FBalance.Accounts[At].Sums.Amounts[b]).toDouble();
    Series->append(Set);
  }
  // The series has to be in the chart before any axis can be attached to it, and each axis
  // likewise before attachAxis.
  FChart->addSeries(Series);
  auto* Accounts = new QBarCategoryAxis;
  Accounts->append(Categories);
  FChart->addAxis(Accounts, Qt::AlignBottom);
  Series->attachAxis(Accounts);
  auto* Amounts = new QValueAxis;
  Amounts->setLabelFormat(QStringLiteral("%.0f"));
  FChart->addAxis(Amounts, Qt::AlignLeft);
  Series->attachAxis(Amounts);
  // Round ticks (-40000, -20000, 0, …) rather than the extremes split in
  // four, and zero among them.
  Amounts->setTickCount(6);
  // Comes after attachAxis, from which the axis gets the range of the data, and after
  // setTickCount, since it starts from both. It may settle on a tick count other than 6.
  Amounts->applyNiceNumbers();
}

void TAgedBalanceDialog::EnregistrerClick() {
  // The proposed name carries the date of the balance being saved, taken from FBalance and not
  // from the date field.
  const QString Path = AskSaveFileName(
      this,
      {.Mode = TFileDialogMode::Save,
       .Caption = QStringLiteral("Enregistrer la balance âgée"),
       .Filter = QStringLiteral("Fichiers CSV (*.csv);;Classeurs Excel (*.xlsx);;"
                                "Tous les fichiers (*)"),
       .DefaultSuffix = QStringLiteral("csv"),
       .ProposedName = QDir(FFolder).filePath(
           QStringLiteral("balance-agee-%1.csv").arg(QString::fromStdString(FBalance.Date)))});
  if (Path.isEmpty()) return;
  // The form is the name's: the file dialog gives the chosen filter's suffix
  // to a name typed without one.
  QString Why;
  // Only the suffix xlsx, in any case, makes a workbook. Any other name, or one with no suffix,
  // gets CSV.
  if (QFileInfo(Path).suffix().compare(u"xlsx", Qt::CaseInsensitive) == 0) {
    try {
      // The workbook's bytes are complete before WriteWholeFile is entered, so a workbook that
      // cannot be made leaves a file already at Path as it was.
      Why = WriteWholeFile(Path, AgedBalanceXlsx(FBalance));
    } catch (const EWorkbookError& Error) {
      Why = QString::fromUtf8(Error.what());
    }
  } else {
    Why = WriteWholeFile(Path, QByteArray::fromStdString(AgedBalanceCsv(FBalance, FormatSettings)));
  }
  // An empty Why means the file was written; otherwise both kinds of failure share the message
  // below. Its two-argument arg() fills both places in one pass, so a path that contains "%2" is
  // shown as it is.
  if (Why.isEmpty()) return;
  ShowMessageDialog(this,
                    QStringLiteral("La balance âgée n'a pas pu être enregistrée dans « %1 » : %2.")
                        .arg(Path, Why),
                    TDialogKind::Warning, TDialogButton::Ok);
}

}  // namespace tallivo
