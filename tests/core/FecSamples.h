// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small FEC made for the tests (a customer account with invoices and
// payments), and the forms it can be written in. The sample is held as rows
// of fields and turned into bytes here, without the reader, so that expected
// copies can be built the same way.

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "amounts/AmountText.h"
#include "ledger/FecFile.h"

namespace tallivo::test {

using TRows = std::vector<std::vector<std::string>>;

inline const std::vector<std::string> HeaderDebitCredit = {
    "JournalCode", "JournalLib",  "EcritureNum", "EcritureDate", "CompteNum",     "CompteLib",
    "CompAuxNum",  "CompAuxLib",  "PieceRef",    "PieceDate",    "EcritureLib",   "Debit",
    "Credit",      "EcritureLet", "DateLet",     "ValidDate",    "Montantdevise", "Idevise"};

// Lines 2 to 8 of the file. C001 holds two invoices, a payment lettered with
// one of them (AAB) and a payment of the other; C002 one invoice.
inline TRows SampleRows() {
  return {
      HeaderDebitCredit,
      {"VE", "Ventes", "1", "20240105", "411000", "Clients", "C001", "Dupont Électricité", "F001",
       "20240105", "Facture F001", "1200,00", "0,00", "", "", "20240105", "", ""},
      {"VE", "Ventes", "1", "20240105", "706000", "Prestations", "", "", "F001", "20240105",
       "Facture F001", "0,00", "1200,00", "", "", "20240105", "", ""},
      {"VE", "Ventes", "2", "20240110", "411000", "Clients", "C001", "Dupont Électricité", "F002",
       "20240110", "Facture F002", "350,50", "0,00", "AAB", "20240201", "20240110", "", ""},
      {"BQ", "Banque", "3", "20240201", "411000", "Clients", "C001", "Dupont Électricité", "VIR01",
       "20240201", "Virement Dupont", "0,00", "350,50", "AAB", "20240201", "20240201", "", ""},
      {"BQ", "Banque", "4", "20240215", "411000", "Clients", "C001", "Dupont Électricité", "VIR02",
       "20240215", "Règlement F001", "0,00", "1200,00", "", "", "20240215", "", ""},
      {"VE", "Ventes", "5", "20240220", "411000", "Clients", "C002", "Martin & Fils", "F003",
       "20240220", "Facture F003", "80,25", "0,00", "", "", "20240220", "", ""},
      {"VE", "Ventes", "5", "20240220", "706000", "Prestations", "", "", "F003", "20240220",
       "Facture F003", "0,00", "80,25", "", "", "20240220", "", ""},
  };
}

// Appends a balanced entry of two lines: Amount (Debit − Credit, "1200,00"
// or "-1200,00") on Compte and Aux, its opposite on Other, both numbered
// Number, dated Date (AAAAMMJJ), with Piece and Label.
inline void AddEntry(TRows& Rows, const std::string& Journal, const std::string& Number,
                     const std::string& Date, const std::string& Compte, const std::string& Aux,
                     const std::string& Piece, const std::string& Label, const std::string& Amount,
                     const std::string& Other) {
  const bool debit = Amount.empty() || Amount[0] != '-';
  const std::string value = debit ? Amount : Amount.substr(1);
  Rows.push_back({Journal, "Journal", Number, Date, Compte, "Compte", Aux,
                  Aux.empty() ? "" : "Tiers", Piece, Date, Label, debit ? value : "0,00",
                  debit ? "0,00" : value, "", "", Date, "", ""});
  Rows.push_back({Journal, "Journal", Number, Date, Other, "Contrepartie", "", "", Piece, Date,
                  Label, debit ? "0,00" : value, debit ? value : "0,00", "", "", Date, "", ""});
}

// How the rows are written out.
struct TFecForm {
  bool MontantSens = false;  // Montant and Sens in place of Debit and Credit
  char Separator = '\t';
  const char* LineEnd = "\n";
  bool FinalLineEnd = true;
  bool Bom = false;
  bool Latin9 = false;       // ISO-8859-15 rather than UTF-8
  bool UpperNames = false;   // header names in capitals
  bool ExtraColumn = false;  // a nineteenth column the reader does not know
};

// Debit/Credit (fields 11, 12) -> Montant/Sens, the non-zero side.
inline TRows ToMontantSens(TRows Rows) {
  Rows[0][11] = "Montant";
  Rows[0][12] = "Sens";
  for (std::size_t i = 1; i < Rows.size(); ++i) {
    auto& r = Rows[i];
    const bool debit = r[11] != "0,00" && !r[11].empty();
    r[11] = debit ? r[11] : r[12];
    r[12] = debit ? "D" : "C";
  }
  return Rows;
}

// UTF-8 -> ISO-8859-15 for the few letters the tests use.
inline std::string Latin9(const std::string& Utf8) {
  static const std::pair<const char*, char> Map[] = {
      {"\xC3\x89", '\xC9'}, {"\xC3\xA9", '\xE9'}, {"\xC3\xA8", '\xE8'}, {"\xE2\x82\xAC", '\xA4'}};
  std::string out = Utf8;
  for (const auto& [from, to] : Map) {
    for (std::size_t at; (at = out.find(from)) != std::string::npos;) {
      out.replace(at, std::string(from).size(), 1, to);
    }
  }
  return out;
}

inline std::string Render(TRows Rows, const TFecForm& Form) {
  if (Form.MontantSens) Rows = ToMontantSens(std::move(Rows));
  std::string bytes = Form.Bom ? "\xEF\xBB\xBF" : "";
  for (std::size_t i = 0; i < Rows.size(); ++i) {
    auto row = Rows[i];
    if (Form.ExtraColumn) row.push_back(i == 0 ? "NatOp" : "X");
    for (std::size_t j = 0; j < row.size(); ++j) {
      std::string field = row[j];
      if (i == 0 && Form.UpperNames) {
        for (auto& c : field) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
      }
      if (j > 0) bytes += Form.Separator;
      bytes += field;
    }
    if (i + 1 < Rows.size() || Form.FinalLineEnd) bytes += Form.LineEnd;
  }
  return Form.Latin9 ? Latin9(bytes) : bytes;
}

// Customers C000, C001, … (Accounts of them, at most 1000), each an
// invoice and its payment naming it: one sure group each, every entry
// balanced.
inline std::string ManyCustomers(int Accounts) {
  TRows rows{HeaderDebitCredit};
  for (int a = 0; a < Accounts; ++a) {
    const std::string number = std::to_string(a);
    const std::string key =
        "C" + std::string(3 - std::min<std::size_t>(3, number.size()), '0') + number;
    const std::string piece = "F" + key;
    const std::string amount = std::to_string(100 + a) + ",00";
    AddEntry(rows, "VE", std::to_string(2 * a + 1), "20240105", "411000", key, piece,
             "Facture " + piece, amount, "706000");
    AddEntry(rows, "BQ", std::to_string(2 * a + 2), "20240205", "411000", key, "V" + number,
             "Règlement " + piece, "-" + amount, "512000");
  }
  return Render(rows, {});
}

}  // namespace tallivo::test

namespace tallivo {

inline void PrintTo(const TFecAccount& A, std::ostream* Out) {
  *Out << "{" << ToUtf8(A.Key) << ", " << ToUtf8(A.Label) << ", " << (A.Auxiliary ? "aux" : "gen")
       << ", " << A.LineCount << " lines, " << A.UnletteredCount << " open, " << A.UnletteredBalance
       << ", highest '" << A.HighestCode << "'}";
}

inline void PrintTo(const TFecUnbalanced& U, std::ostream* Out) {
  *Out << "{" << ToUtf8(U.Journal) << " " << ToUtf8(U.Number) << ", line " << U.Line << ", "
       << U.Gap << "}";
}

inline void PrintTo(const TFecEntry& E, std::ostream* Out) {
  *Out << "{line " << E.Line << ", " << E.Amount << ", " << E.Date << ", " << ToUtf8(E.PieceRef)
       << ", " << ToUtf8(E.Label) << "}";
}

}  // namespace tallivo
