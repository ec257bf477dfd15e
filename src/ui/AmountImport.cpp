// SPDX-License-Identifier: GPL-3.0-or-later
#include "AmountImport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include "AmountItem.h"
#include "ContextMenus.h"
#include "ErrorDisplay.h"
#include "FileDialogs.h"
#include "MessageDialogs.h"
#include "SheetColumnDialog.h"
#include "amounts/AmountCell.h"
#include "amounts/AmountReader.h"
#include "amounts/FormatSettings.h"
#include "workbooks/WorkbookAmounts.h"
#include "workbooks/WorkbookRead.h"

namespace tallivo {

namespace {

// Adds amounts to the list from the clipboard, from a file chosen in a dialog or from one dropped
// on the window. The constructor sets up the ways in: two actions on the list, the hook on the
// field's context menu, and an event filter on the window and its children. Text and files are
// each read into a TAmountReading, and AddReading alone fills the list from it, refusing the whole
// reading if any line is faulty. A file first goes to FFileHandler, if set, and the user is asked
// whether to add or replace only once its amounts have been read.
const QString ListToolTip = QStringLiteral(
    "Ctrl+V ou « Coller des montants » (clic droit) : ajoute les montants copiés, "
    "une colonne ou une paire Débit / Crédit d'un tableur.\n"
    "Ctrl+O ou « Ouvrir un fichier de montants… » (clic droit) : ajoute ceux d'un fichier "
    ".txt, .csv ou .tsv, ou d'un classeur .xlsx, .ods ou .xls ; un tel fichier peut aussi être "
    "déposé sur la fenêtre.");

// The single local file a drag carries, when the list can open it.
QString DroppedAmountFile(const QMimeData* Data) {
  if (Data == nullptr || !Data->hasUrls()) return {};
  const QList<QUrl> Urls = Data->urls();
  // Several files at once, or one that is not local, count as no file.
  if (Urls.size() != 1 || !Urls.front().isLocalFile()) return {};
  const QString Path = Urls.front().toLocalFile();
  return IsAmountFileName(Path) ? Path : QString();
}

}  // namespace

// Line ends at the very end do not count, since spreadsheets put one after a single copied cell:
// "12,50\r\n" gives false, "12,50\r\n3" gives true, and empty text false.
bool HoldsSeveralLines(const QString& Text) {
  qsizetype End = Text.size();
  while (End > 0 && (Text[End - 1] == u'\n' || Text[End - 1] == u'\r')) --End;
  for (qsizetype I = 0; I < End; ++I)
    if (Text[I] == u'\n' || Text[I] == u'\r') return true;
  return false;
}

// Looks at the last suffix only, in any case: "Mai.XLSX" passes, "mai.csv.gz" does not. It filters
// drops; a file chosen in the dialog is not held to it.
bool IsAmountFileName(const QString& Path) {
  const QString Suffix = QFileInfo(Path).suffix().toLower();
  return Suffix == u"txt" || Suffix == u"csv" || Suffix == u"tsv" || Suffix == u"xlsx" ||
         Suffix == u"ods" || Suffix == u"xls";
}

// Being a child of List, the object is deleted with it. Build it after the window's other widgets,
// since the loop at the end reaches only the children that exist by then.
TAmountImport::TAmountImport(QListWidget& List, QLineEdit& Field, QWidget& Window)
    : QObject(&List), FList(List), FField(Field), FWindow(Window) {
  setObjectName(QStringLiteral("AmountImport"));
  TContextMenu::Of(List);
  List.setToolTip(ListToolTip);
  // Every item is one line in the same font. Without this the view measures
  // each item when laying out, which took longer than reading a 10 000-line
  // paste.
  List.setUniformItemSizes(true);

  FColler = new QAction(QStringLiteral("Coller des montants"), &List);
  FColler->setObjectName(QStringLiteral("ActCollerMontants"));
  FColler->setShortcut(QKeySequence::Paste);
  // Works only while the list has the focus, so that Ctrl+V in the field remains the field's.
  // Ctrl+O below works across the window.
  FColler->setShortcutContext(Qt::WidgetShortcut);
  connect(FColler, &QAction::triggered, this,
          [this] { RunHandler(&FWindow, [this] { CollerMontantsClick(); }); });
  // A shortcut is live only once its action belongs to a widget, so this call is needed for the
  // key as well as the menu.
  List.addAction(FColler);

  FOuvrir = new QAction(QStringLiteral("Ouvrir un fichier de montants…"), &List);
  FOuvrir->setObjectName(QStringLiteral("ActOuvrirFichier"));
  FOuvrir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  FOuvrir->setShortcutContext(Qt::WindowShortcut);
  connect(FOuvrir, &QAction::triggered, this,
          [this] { RunHandler(&FWindow, [this] { OuvrirFichierClick(); }); });
  List.addAction(FOuvrir);

  // The field's own paste, from the keyboard or its context menu.
  Field.installEventFilter(this);
  TContextMenu::Of(Field).SetStandardMenuHook([this](QMenu& Menu) { RerouteFieldPaste(Menu); });

  // A drag goes to the widget under the mouse that takes drops, or up to its
  // nearest parent that does; watching them all lets a file land anywhere.
  Window.setAcceptDrops(true);
  Window.installEventFilter(this);
  // If the field is among these children it gets the same filter a second time; Qt keeps a single
  // installation per filter object, so its events still arrive once.
  for (QWidget* Child : Window.findChildren<QWidget*>()) Child->installEventFilter(this);
}

void TAmountImport::CollerMontantsClick() {
  AddAmountsFromText(QApplication::clipboard()->text());
}

void TAmountImport::OuvrirFichierClick() {
  const QString Path = AskOpenFileName(
      &FWindow,
      {.Mode = TFileDialogMode::Open,
       .Caption = QStringLiteral("Ouvrir un fichier de montants"),
       .Filter = QStringLiteral("Fichiers de montants (*.txt *.csv *.tsv *.xlsx *.ods *.xls);;"
                                "Tous les fichiers (*)"),
       .DefaultSuffix = QString(),
       .ProposedName = QString()});
  if (!Path.isEmpty()) AddAmountsFromFile(Path);
}

// Returns true only when amounts were added. Unlike a file, pasted text is added to what the list
// holds without a question.
bool TAmountImport::AddAmountsFromText(const QString& Text) {
  return AddReading(ReadPastedAmounts(Text.toStdU16String(), FormatSettings),
                    QStringLiteral("Le presse-papiers ne contient aucun montant."));
}

// Returns true when amounts were added, or whatever FFileHandler answered if it took the file.
// Each check comes before the list is touched, so a file that cannot be read, is faulty or is
// cancelled leaves the old amounts in place.
bool TAmountImport::AddAmountsFromFile(const QString& Path) {
  QFile File(Path);
  if (!File.open(QIODevice::ReadOnly)) {
    Warn(QStringLiteral("Le fichier « %1 » n'a pas pu être ouvert : %2.")
             .arg(Path, File.errorString()));
    return false;
  }
  const QByteArray Bytes = File.readAll();
  // readAll returns what it got even after a failure, so error() is what tells a read cut short
  // from a short file.
  if (File.error() != QFileDevice::NoError) {
    Warn(
        QStringLiteral("Le fichier « %1 » n'a pas pu être lu : %2.").arg(Path, File.errorString()));
    return false;
  }
  // A file dropped or given at start: the next file dialog opens beside it.
  RememberFolderOf(Path);
  // The handler's answer has three cases: no value means that reading goes on here, while true or
  // false is final and is returned as it is.
  if (FFileHandler)
    if (const std::optional<bool> Handled = FFileHandler(Path, Bytes)) return *Handled;
  // Points into Bytes without copying, so it is good only as long as Bytes lives.
  const std::string_view View(Bytes.constData(), static_cast<size_t>(Bytes.size()));
  std::optional<TAmountReading> FromWorkbook;
  // Decided from the content and not from the suffix, which is not passed.
  if (LooksLikeWorkbook(View)) {
    FromWorkbook = ReadWorkbookFile(Path, View);
    // The user has already been told why, or has cancelled the choice of column, so nothing more
    // is shown.
    if (!FromWorkbook) return false;
  }
  const TAmountReading Reading =
      FromWorkbook ? std::move(*FromWorkbook) : ReadAmountFile(View, FormatSettings);
  const QString NothingRead =
      QStringLiteral("Le fichier « %1 » ne contient aucun montant.").arg(Path);
  // A file that adds nothing is refused before anything is asked.
  if (!Reading.Errors.empty() || Reading.Amounts.empty()) return AddReading(Reading, NothingRead);
  bool Replace = false;
  if (FList.count() > 0) {
    switch (ShowMessageDialog(
        &FWindow, QStringLiteral("La liste contient déjà %1 montants.").arg(FList.count()),
        TDialogKind::Confirmation,
        TDialogButton::Add | TDialogButton::Replace | TDialogButton::Cancel)) {
      case TDialogResult::Add:
        break;
      case TDialogResult::Replace:
        Replace = true;
        break;
      // Cancelling, or any result other than the two above, gives up with the list unchanged.
      default:
        return false;
    }
  }
  // A handler, when set, is told whether to replace and can refuse with false. The list is cleared
  // here only when there is no handler.
  if (FFillHandler) {
    if (!FFillHandler(Replace)) return false;
  } else if (Replace) {
    FList.clear();
  }
  return AddReading(Reading, NothingRead);
}

// Gives no value when nothing is to be added. Every such path has shown its warning, except the
// user's own cancelling, which stays silent.
std::optional<TAmountReading> TAmountImport::ReadWorkbookFile(const QString& Path,
                                                              std::string_view Bytes) {
  const QString Name = QFileInfo(Path).fileName();
  // Declared outside the try because the amounts may be read from it twice: once without a pick,
  // and again with the user's.
  TWorkbook Book;
  try {
    Book = ReadWorkbook(Bytes);
  } catch (const EWorkbookError& Error) {
    Warn(QStringLiteral("Le classeur « %1 » n'a pas pu être lu ; aucun montant n'a été ajouté.\n%2")
             .arg(Path, QString::fromUtf8(Error.what())));
    return std::nullopt;
  } catch (const std::bad_alloc&) {
    Warn(QStringLiteral("Le classeur « %1 » est trop grand pour la mémoire disponible ; aucun "
                        "montant n'a été ajouté.")
             .arg(Path));
    return std::nullopt;
  }
  TWorkbookAmounts Read = ReadWorkbookAmounts(Book, {}, FormatSettings);
  // Choices left by the first reading mean that it could not settle on a column by itself, so the
  // user picks one and the workbook is read again with that pick.
  if (!Read.Choices.empty()) {
    const std::optional<TWorkbookPick> Pick = AskSheetColumn(&FWindow, Name, Read.Choices);
    if (!Pick) return std::nullopt;
    Read = ReadWorkbookAmounts(Book, *Pick, FormatSettings);
  }
  // Choices that remain after the pick are a failure too, not a reason to ask again. The refusal's
  // own text comes first when there is one.
  if (!Read.Refusal.empty() || !Read.Choices.empty()) {
    Warn(
        QStringLiteral("Aucun montant n'a été ajouté :\n") +
        QString::fromStdU16String(Read.Refusal.empty() ? ChoicesText(Read.Choices) : Read.Refusal));
    return std::nullopt;
  }
  // A member of a local is not moved on return by itself; without std::move the amounts would be
  // copied.
  return std::move(Read.Reading);
}

// All or nothing: one faulty line and no amount is added, even if the others were read.
// NothingRead is the warning for a source with neither errors nor amounts.
bool TAmountImport::AddReading(const TAmountReading& Reading, const QString& NothingRead) {
  if (!Reading.Errors.empty()) {
    Warn(QStringLiteral("Aucun montant n'a été ajouté :\n") +
         QString::fromStdU16String(FaultyLinesMessage(Reading.Errors)));
    return false;
  }
  if (Reading.Amounts.empty()) {
    Warn(NothingRead);
    return false;
  }

  // One repaint for the lot rather than one per item.
  FList.setUpdatesEnabled(false);
  QListWidgetItem* Last = nullptr;
  for (const TCellAmount& Amount : Reading.Amounts)
    Last = AddAmountItem(FList, QString::fromStdU16String(Amount.Shown), Amount.Value,
                         QString::fromStdString(Amount.Exact));
  FList.setUpdatesEnabled(true);
  // Last is set by now, because an empty reading has already returned above.
  FList.scrollToItem(Last);
  return true;
}

// Returning true keeps the event from the widget it was meant for; the rest goes on as usual.
bool TAmountImport::eventFilter(QObject* Watched, QEvent* Event) {
  switch (Event->type()) {
    case QEvent::KeyPress:
      // The clipboard is read last, only for a paste key in the field. A single line falls through
      // to the field's own paste, while several go to the list.
      if (Watched == &FField && static_cast<QKeyEvent*>(Event)->matches(QKeySequence::Paste) &&
          HoldsSeveralLines(QApplication::clipboard()->text())) {
        RunHandler(&FWindow, [this] { CollerMontantsClick(); });
        return true;
      }
      break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return FilterDrop(*Event);
    default:
      break;
  }
  return QObject::eventFilter(Watched, Event);
}

bool TAmountImport::FilterDrop(QEvent& Event) {
  // The cast holds for the three event types sent here, since Qt's drag enter and drag move events
  // derive from QDropEvent.
  auto& Drag = static_cast<QDropEvent&>(Event);
  const QString Path = DroppedAmountFile(Drag.mimeData());
  // Anything else being dragged is left to the widget's own handling.
  if (Path.isEmpty()) return false;
  // Declares a copy, so that the source does not take the drop for a move and remove its file.
  Drag.setDropAction(Qt::CopyAction);
  Drag.accept();
  // Enter and move events are only accepted, which is what lets the drop follow; the file is
  // opened on the drop alone. Path is captured by value because the drag's data does not outlast
  // the event.
  if (Event.type() == QEvent::Drop) {
    // Opened once the drop has returned: a warning shown inside it would hold
    // the application the file came from.
    QMetaObject::invokeMethod(
        this, [this, Path] { RunHandler(&FWindow, [this, &Path] { AddAmountsFromFile(Path); }); },
        Qt::QueuedConnection);
  }
  return true;
}

// The context menu's counterpart of the key handling in eventFilter. Here the single-line case has
// to call paste() itself, since this runs in place of the menu entry's own action.
void TAmountImport::PasteIntoField() {
  if (HoldsSeveralLines(QApplication::clipboard()->text()))
    CollerMontantsClick();
  else
    FField.paste();
}

void TAmountImport::RerouteFieldPaste(QMenu& Menu) {
  ReroutePasteEntry(Menu, FField, *this,
                    [this] { RunHandler(&FWindow, [this] { PasteIntoField(); }); });
}

void TAmountImport::Warn(const QString& Text) {
  ShowMessageDialog(&FWindow, Text, TDialogKind::Warning, TDialogButton::Ok);
}

}  // namespace tallivo
