// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Amounts in bulk: a column pasted from a spreadsheet or read from a text or
// CSV file is appended to the amount list, in order, through the amount
// reader. All or nothing: when any line is faulty nothing is added and one
// warning names the faulty lines.
//
// Commands, added to the list (and so to its context menu):
// - ActCollerMontants "Coller des montants", Ctrl+V while the list has focus;
// - ActOuvrirFichier "Ouvrir un fichier de montants…", Ctrl+O in the window;
// and, without a command of their own:
// - a paste of several lines into the amount field goes to the list (a paste
//   of one line stays a plain paste into the field);
// - a .txt, .csv or .tsv file dropped anywhere on the window is opened.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class QAction;
class QByteArray;
class QLineEdit;
class QListWidget;
class QMenu;

namespace tallivo {

struct TAmountReading;

// Whether a pasted text holds more than one line once its final line breaks
// are left aside (a spreadsheet ends even a single cell with one).
bool HoldsSeveralLines(const QString& Text);

// Whether Path names a file the list can open: .txt, .csv or .tsv, in any
// case.
bool IsAmountFileName(const QString& Path);

class TAmountImport : public QObject {
  Q_OBJECT

 public:
  // Lives as a child of List. Window receives the dropped files; Field is
  // the amount field whose multi-line pastes go to the list.
  TAmountImport(QListWidget& List, QLineEdit& Field, QWidget& Window);

  // Offered every file's bytes before the amount reader sees them:
  // std::nullopt leaves the file to the reader, a value is the handler's own
  // outcome (true: the list took the file).
  using TFileHandler =
      std::function<std::optional<bool>(const QString& Path, const QByteArray& Bytes)>;
  void SetFileHandler(TFileHandler Handler) { FFileHandler = std::move(Handler); }
  // Asked before a file's amounts join the list, once the user has chosen
  // between adding them and replacing the list ("La liste contient déjà N
  // montants.", asked when the list holds some): Replace for "Remplacer".
  // The handler empties the list itself when it must; false keeps the list
  // as it is and adds nothing. Without a handler, "Remplacer" empties the
  // list.
  using TFillHandler = std::function<bool(bool Replace)>;
  void SetFillHandler(TFillHandler Handler) { FFillHandler = std::move(Handler); }

  void CollerMontantsClick();
  void OuvrirFichierClick();

  // Appends the amounts of Text, or adds nothing and warns. True when added.
  bool AddAmountsFromText(const QString& Text);
  // Reads the file at Path (UTF-8 with or without BOM, else Windows-1252)
  // and appends its amounts, or adds nothing and warns. True when added.
  bool AddAmountsFromFile(const QString& Path);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  // Appends Reading's amounts, or warns with its faulty lines, or with
  // NothingRead when it holds no amount. True when added.
  bool AddReading(const TAmountReading& Reading, const QString& NothingRead);
  void PasteIntoField();
  void RerouteFieldPaste(QMenu& Menu);
  bool FilterDrop(QEvent& Event);
  void Warn(const QString& Text);

  QListWidget& FList;
  QLineEdit& FField;
  QWidget& FWindow;
  QAction* FColler;
  QAction* FOuvrir;
  TFileHandler FFileHandler;
  TFillHandler FFillHandler;
};

}  // namespace tallivo
