// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tallivo-cli --rapprochement: a bank statement reconciled with the bank
// account of a FEC.
//   tallivo-cli --rapprochement RELEVE --compte 512000 [--feuille NOM] [--json] [--write OUT]
//               [--etat OUT] [--solde MONTANT] [--ecritures OUT] [--compte-frais NUM]
//               [--compte-attente NUM] [--journal J] FEC
// Exit status: 0 when a group is found, 1 when none, 2 on bad input or usage.

#include <optional>
#include <string>

namespace tallivo::cli {

struct TReconcileArgs {
  std::string Statement;  // the statement's file
  std::string Account;    // --compte: the FEC's bank account
  std::string Sheet;      // --feuille: the statement workbook's sheet, "" when not given
  std::string File;       // the FEC
  bool Json = false;
  std::optional<std::string> Write;    // the FEC copy with the sure groups lettered
  std::optional<std::string> Etat;     // the reconciliation statement as CSV
  std::optional<std::string> Balance;  // --solde: the statement's closing balance
  std::optional<std::string> Entries;  // --ecritures: the lines the books lack, to import
  std::optional<std::string> ChargeAccount, SuspenseAccount, Journal;
};

// Reads both files, reconciles (bank/Reconciliation.h) and writes the groups,
// the lines on one side only and the reconciliation statement to standard
// output, as text for people or one JSON object. The statement or the FEC
// (not both) may be "-", standard input. Messages go to standard error
// (CommandErrors.h); returns the exit status.
int RunReconcile(const TReconcileArgs& Args);

}  // namespace tallivo::cli
