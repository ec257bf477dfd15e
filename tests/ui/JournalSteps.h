// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's steps as the work journal tests make them, each by the
// user's gesture (a click, an action, a dialog answered), and the window's
// state as they compare it: the list, the groups with their codes, items and
// steps, the FEC open and whether the lettering is saved.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "AutoLetteringCommands.h"
#include "AutoLetteringDialog.h"
#include "FecAccountAnswer.h"
#include "FecSamples.h"
#include "FecSession.h"
#include "FileDialogAnswers.h"
#include "FormDriver.h"
#include "LetteringCommands.h"
#include "MessageDialogs.h"
#include "UMain.h"

namespace tallivo::test {

// Customer C001's open lines: invoices and the payments that balance them,
// by one, two or three lines. C002 is another account.
inline TRows JournalFecRows() {
  const auto Line = [](const char* Num, const char* Aux, const char* Piece, const char* Debit,
                       const char* Credit) {
    return std::vector<std::string>{"VE",
                                    "Ventes",
                                    Num,
                                    "20240105",
                                    "411000",
                                    "Clients",
                                    Aux,
                                    "Client",
                                    Piece,
                                    "20240105",
                                    "Écriture " + std::string(Piece),
                                    Debit,
                                    Credit,
                                    "",
                                    "",
                                    "20240105",
                                    "",
                                    ""};
  };
  return {
      HeaderDebitCredit,
      Line("1", "C001", "F001", "1200,00", "0,00"),
      Line("2", "C001", "F002", "480,00", "0,00"),
      Line("3", "C001", "F003", "99,90", "0,00"),
      Line("4", "C001", "VIR01", "0,00", "1200,00"),
      Line("5", "C001", "VIR02", "0,00", "300,00"),
      Line("6", "C001", "VIR03", "0,00", "180,00"),
      Line("7", "C001", "VIR04", "0,00", "99,90"),
      Line("8", "C001", "F004", "45,10", "0,00"),
      Line("9", "C002", "F100", "80,25", "0,00"),
  };
}

// Ten invoices of customer C001, each paid by a payment that quotes it
// ("Règlement F101"), amounts all different: ten groups, each sure.
inline TRows TenGroupsFecRows() {
  TRows Rows{HeaderDebitCredit};
  for (int Group = 1; Group <= 10; ++Group) {
    const std::string Invoice = "F1" + std::string(Group < 10 ? "0" : "") + std::to_string(Group);
    const std::string Amount = std::to_string(100 + Group * 37) + "," + std::to_string(10 + Group);
    const std::string Date = "202403" + std::string(Group < 10 ? "0" : "") + std::to_string(Group);
    Rows.push_back({"VE", "Ventes", std::to_string(Group), Date, "411000", "Clients", "C001",
                    "Client", Invoice, Date, "Facture " + Invoice, Amount, "0,00", "", "", Date, "",
                    ""});
    Rows.push_back({"BQ", "Banque", std::to_string(20 + Group), Date, "411000", "Clients", "C001",
                    "Client", "VIR" + std::to_string(Group), Date, "Règlement " + Invoice, "0,00",
                    Amount, "", "", Date, "", ""});
  }
  return Rows;
}

inline std::string JournalFecBytes() {
  return Render(JournalFecRows(), TFecForm{});
}

// Answers every message dialog as a user who goes on would: "Oui", "OK",
// "Remplacer", and Recovery for the journal's question.
inline void AnswerDialogsGoingOn(TDialogResult Recovery = TDialogResult::Resume) {
  SetDialogAnswerer([Recovery](const TDialogRequest& Request) {
    if (Request.Buttons.testFlag(TDialogButton::Resume)) return Recovery;
    if (Request.Buttons.testFlag(TDialogButton::Yes)) return TDialogResult::Yes;
    if (Request.Buttons.testFlag(TDialogButton::Replace)) return TDialogResult::Replace;
    return TDialogResult::Ok;
  });
}

// Cents as the list shows an amount: "-0,50", "1234,05".
inline QString CentsText(long long Cents) {
  const QString Sign = Cents < 0 ? QStringLiteral("-") : QString();
  Cents = std::llabs(Cents);
  return Sign + QString::number(Cents / 100) + u',' +
         QString::number(Cents % 100).rightJustified(2, u'0');
}

class TJournalSteps {
 public:
  explicit TJournalSteps(TFormMain& Form) : FForm(Form) {}

  QListWidget& List() { return *FindIn<QListWidget>(FForm, "TheListeMontants"); }
  QPlainTextEdit& Memo() { return *FindIn<QPlainTextEdit>(FForm, "memoResultat"); }
  QAction& Action(const char* Name) { return *FindIn<QAction>(FForm, Name); }

  void Add(const QString& Amount) { AddAmounts(FForm, {Amount}); }

  void Delete(int Row) {
    List().setCurrentRow(Row, QItemSelectionModel::ClearAndSelect);
    QTest::mouseClick(FindIn<QPushButton>(FForm, "Btn_Effacer"), Qt::LeftButton);
  }

  void Paste(const QString& Column) {
    QApplication::clipboard()->setText(Column);
    Action("ActCollerMontants").trigger();
  }

  // Searches Sum and waits for the results.
  bool Search(const QString& Sum) {
    FindIn<QLineEdit>(FForm, "Ed_Cible")->setText(Sum);
    QTest::mouseClick(FindIn<QPushButton>(FForm, "Btn_Rechercher"), Qt::LeftButton);
    return WaitForResults(FForm);
  }

  // "Lettrer cette combinaison" on memo line Line.
  void Letter(int Line) {
    const QTextBlock Block = Memo().document()->findBlockByNumber(Line);
    if (!Block.isValid()) return;
    Memo().setTextCursor(QTextCursor(Block));
    Action("ActLettrer").trigger();
  }

  void Undo() { Action("ActAnnulerLettrage").trigger(); }

  // Searches 0 and letters the first line of two amounts; false when none.
  bool LetterAPair() {
    if (!Search(QStringLiteral("0,00"))) return false;
    const QStringList Lines = MemoLines(FForm);
    for (int Line = 0; Line < Lines.size(); ++Line) {
      if (Lines[Line].count(QStringLiteral(" + ")) != 1) continue;
      Letter(Line);
      return true;
    }
    return false;
  }

  void OpenFec(const QString& Path) {
    TAccountAnswer Account(u"C001");
    TFileDialogAnswers Files;
    Files.Queue(Path);
    Action("ActOuvrirFichier").trigger();
  }

  // "Lettrage automatique…", then "Lettrer la sélection" on its first
  // proposal (the sure groups), or the dialog closed when none is checked.
  bool AutoLetter() {
    Action("ActLettrageAuto").trigger();
    const auto Dialog = [this] {
      return FForm.findChild<TAutoLetteringDialog*>(QStringLiteral("DlgLettrageAuto"));
    };
    if (Dialog() == nullptr) return true;  // too few amounts: a warning
    if (!QTest::qWaitFor([&] { return Dialog() == nullptr || Dialog()->Proposals() > 0; }, 60000))
      return false;
    if (TAutoLetteringDialog* Open = Dialog()) {
      auto* Button = Open->findChild<QPushButton*>(QStringLiteral("Btn_LettrerSelection"));
      if (Button != nullptr && Button->isEnabled())
        QTest::mouseClick(Button, Qt::LeftButton);
      else
        Open->reject();
    }
    return QTest::qWaitFor([&] { return Dialog() == nullptr; }, 60000);
  }

  void Save(const QString& Path) {
    TFileDialogAnswers Files;
    Files.Queue(Path);
    Action("ActEnregistrerFec").trigger();
  }

  // "Effacer tout", and the panels' slides waited for.
  bool ClearAll() {
    QTest::mouseClick(FindIn<QPushButton>(FForm, "Btn_EffacerTout"), Qt::LeftButton);
    return QTest::qWaitFor([this] { return PanelsAtRest(FForm); }, 60000);
  }

  // Two to three of the list's amounts summed, with a decimal comma; empty
  // when the list holds fewer than two.
  QString SumOf(std::mt19937& Random) {
    const int Count = List().count();
    if (Count < 2) return {};
    std::vector<int> Rows(static_cast<std::size_t>(Count));
    for (int I = 0; I < Count; ++I) Rows[static_cast<std::size_t>(I)] = I;
    std::shuffle(Rows.begin(), Rows.end(), Random);
    const int Taken = Count >= 3 ? 2 + static_cast<int>(Random() % 2) : 2;
    long long Cents = 0;
    for (int I = 0; I < Taken; ++I) {
      const QString Text = List().item(Rows[static_cast<std::size_t>(I)])->text();
      Cents += std::llround(QString(Text).remove(u' ').replace(u',', u'.').toDouble() * 100.0);
    }
    return CentsText(Cents);
  }

  // One step chosen by Random, made as the user would. Folder holds the FEC
  // (FecPath) and the lettered copies. What it did, for the log.
  QString RandomStep(std::mt19937& Random, const QString& FecPath, const QString& Folder) {
    const auto Kind = static_cast<unsigned>(Random() % 100);
    const int Count = List().count();
    if (Kind < 22 && Count < 16) {
      const QString Amount = CentsText(static_cast<long long>(Random() % 40000) - 15000);
      Add(Amount);
      return QStringLiteral("add ") + Amount;
    }
    if (Kind < 30 && Count > 0) {
      const int Row = static_cast<int>(Random() % static_cast<unsigned>(Count));
      Delete(Row);
      return QStringLiteral("delete %1").arg(Row);
    }
    if (Kind < 36 && Count < 12) {
      Paste(QStringLiteral("12,50\n-7,25\n5,75\n"));
      return QStringLiteral("paste");
    }
    if (Kind < 62 && Count >= 3 && Count <= 20) {
      const QString Sum = SumOf(Random);
      Search(Sum);
      const int Lines = Memo().document()->blockCount();
      const int Line = Lines > 0 ? static_cast<int>(Random() % static_cast<unsigned>(Lines)) : 0;
      Letter(Line);
      return QStringLiteral("search %1, letter %2").arg(Sum).arg(Line);
    }
    if (Kind < 74) {
      Undo();
      return QStringLiteral("undo");
    }
    if (Kind < 82) {
      OpenFec(FecPath);
      return QStringLiteral("open FEC");
    }
    if (Kind < 90) {
      AutoLetter();
      return QStringLiteral("automatic lettering");
    }
    if (Kind < 95 && FForm.Fec().HasFile()) {
      Save(Folder + QStringLiteral("/lettre.txt"));
      return QStringLiteral("save");
    }
    ClearAll();
    return QStringLiteral("clear all");
  }

 private:
  TFormMain& FForm;
};

// The state the journal must bring back, as text: the list's items (text,
// exact decimal, FEC line), each group (code, step, items with their rows
// and the adjustment), the FEC open (file name and account) and whether the
// lettering is saved.
inline QString WindowState(const TFormMain& Form) {
  QStringList Parts;
  const auto* List = FindIn<QListWidget>(Form, "TheListeMontants");
  QStringList Items;
  for (int Row = 0; Row < List->count(); ++Row) {
    const QListWidgetItem& Item = *List->item(Row);
    Items << Item.text() + u'/' + Item.data(Qt::UserRole).toString() + u'/' +
                 Item.data(Qt::UserRole + 2).toString();
  }
  Parts << QStringLiteral("list ") + Items.join(u' ');
  const TLetteringBook& Book = Form.Lettering().Book();
  std::size_t Steps = 0;
  std::size_t LastStep = 0;
  for (const TLetterGroup& Group : Book.Groups()) {
    if (Steps == 0 || Group.Step != LastStep) ++Steps;
    LastStep = Group.Step;
    QStringList Members;
    for (const TLetteredItem& Item : Group.Items)
      Members << QString::fromStdString(Item.Item.Amount) + u'@' + QString::number(Item.Row) +
                     u'#' + QString::number(Item.Item.FecLine);
    Parts << QStringLiteral("group %1 step %2 [%3] %4")
                 .arg(QString::fromStdString(Group.Code))
                 .arg(Steps)
                 .arg(Members.join(u' '), QString::fromStdString(Group.Adjustment));
  }
  Parts << QStringLiteral("fec ") +
               (Form.Fec().HasFile()
                    ? QFileInfo(Form.Fec().Path()).fileName() + QStringLiteral(" account ") +
                          QString::number(Form.Fec().Account())
                    : QStringLiteral("none"));
  Parts << (Book.Unsaved() ? QStringLiteral("unsaved") : QStringLiteral("saved"));
  return Parts.join(u'\n');
}

// WindowState() in 16 hex digits, for a line of the kill test's log.
inline QString StateDigest(const TFormMain& Form) {
  return QString::fromLatin1(
      QCryptographicHash::hash(WindowState(Form).toUtf8(), QCryptographicHash::Sha256)
          .toHex()
          .left(16));
}

}  // namespace tallivo::test
