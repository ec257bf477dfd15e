#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the month tried in the window: a CFONB 120 statement of November
# 2025 and the FEC of its books. Most lines go together surely (transfers,
# direct debits, cheques by number, a card batch, a cheque deposit); two
# debits of one amount two days apart and two transfers in of one amount
# from two customers are for the user to review; two bank charges are not
# booked and a cheque and a deposit are outstanding. Run from this folder.

ACCOUNT = "00012345678"
OPENING = ("2025-10-31", 1000000)
# Statement: date, cents, label, cheque (or ""), more label (or "").
STATEMENT = [
    ("2025-11-03", 480000, "VIR SEPA RECU", "", "CLIENT MARTIN FACT 2025-201"),
    ("2025-11-04", -125000, "PRLV SEPA URSSAF", "", ""),
    ("2025-11-05", -64000, "CHEQUE 2000101", "2000101", ""),
    ("2025-11-06", 138040, "REMISE CB 000123", "", ""),
    ("2025-11-07", -36000, "PRLV SEPA NACRE EXPERTISE", "", ""),
    ("2025-11-10", -8990, "PRLV SEPA ASSURANCE AXA", "", ""),
    ("2025-11-12", -15000, "PRLV SEPA LOCAMAT", "", ""),
    ("2025-11-14", -15000, "PRLV SEPA LOCAMAT", "", ""),
    ("2025-11-17", 50000, "VIR SEPA RECU DUPONT J", "", ""),
    ("2025-11-18", 50000, "VIR SEPA RECU LEROY", "", ""),
    ("2025-11-20", -210000, "VIR SEPA FOURNISSEUR DUPONT", "", ""),
    ("2025-11-24", 235000, "REM CHQ 4512", "", ""),
    ("2025-11-25", -27550, "CHEQUE 2000103", "2000103", ""),
    ("2025-11-28", -800, "COMMISSION INTERVENTION", "", ""),
    ("2025-11-30", -1250, "FRAIS TENUE DE COMPTE", "", ""),
]
# Books: date, piece, label, cents on 512000, counterpart account.
BOOKS = [
    ("20251102", "F2025-201", "Client Martin", 480000, "411000"),
    ("20251103", "URS11", "URSSAF novembre", -125000, "431000"),
    ("20251027", "2000101", "Cheque Garnier BTP", -64000, "401000"),
    ("20251105", "CB1105", "Ventes CB", 42000, "706000"),
    ("20251105", "CB1105", "Ventes CB", 51040, "706000"),
    ("20251105", "CB1105", "Ventes CB", 45000, "706000"),
    ("20251106", "NAC11", "Honoraires Nacre Expertise", -36000, "622600"),
    ("20251110", "AXA11", "Assurance AXA", -8990, "616000"),
    ("20251111", "LOC45", "Location materiel", -15000, "613500"),
    ("20251113", "LOC46", "Location materiel", -15000, "613500"),
    ("20251116", "F2025-230", "Client Dupont", 50000, "411000"),
    ("20251117", "F2025-231", "Client Leroy", 50000, "411000"),
    ("20251119", "A2025-90", "Fournisseur Dupont", -210000, "401000"),
    ("20251121", "BRD-11", "Remise cheques", 120000, "411000"),
    ("20251121", "BRD-11", "Remise cheques", 115000, "411000"),
    ("20251115", "2000103", "Cheque Boyer", -27550, "401000"),
    ("20251126", "2000104", "Cheque Mercier", -43000, "401000"),
    ("20251129", "BRD-12", "Remise cheques", 70000, "411000"),
]
CLOSING = ("2025-11-30", OPENING[1] + sum(t[1] for t in STATEMENT))


def overpunch(cents):
    digits = f"{abs(cents):014d}"
    last = int(digits[-1])
    mark = ("{ABCDEFGHI" if cents >= 0 else "}JKLMNOPQR")[last]
    return digits[:-1] + mark


def ddmmyy(iso):
    y, m, d = iso.split("-")
    return f"{d}{m}{y[2:]}"


def cfonb(code, date, cents, label="", ref="", interbank="  "):
    r = code + "30004" + "    " + "00823" + "EUR" + "2" + " " + ACCOUNT + interbank + ddmmyy(date) + "  "
    r += (ddmmyy(date) if code == "04" else " " * 6)
    r += f"{label:<31.31}" + "  " + "0000001" + "  " + overpunch(cents) + f"{ref:<16.16}"
    assert len(r) == 120, len(r)
    return r


def cfonb_more(date, text):
    r = "05" + "30004" + "    " + "00823" + "EUR" + "2" + " " + ACCOUNT + "  " + ddmmyy(date) + " " * 5 + "LIB"
    r += f"{text:<70.70}" + "  "
    assert len(r) == 120, len(r)
    return r


records = [cfonb("01", OPENING[0], OPENING[1])]
for i, (date, cents, label, cheque, more) in enumerate(STATEMENT, 1):
    records.append(cfonb("04", date, cents, label, cheque or f"TX{i:04d}", "01" if cheque else "05"))
    if more:
        records.append(cfonb_more(date, more))
records.append(cfonb("07", CLOSING[0], CLOSING[1]))
open("window-month.cfonb", "wb").write(("\r\n".join(records) + "\r\n").encode("ascii"))


def amount(cents):
    return f"{cents // 100},{cents % 100:02d}"


HEADER = ("JournalCode\tJournalLib\tEcritureNum\tEcritureDate\tCompteNum\tCompteLib\tCompAuxNum\t"
          "CompAuxLib\tPieceRef\tPieceDate\tEcritureLib\tDebit\tCredit\tEcritureLet\tDateLet\t"
          "ValidDate\tMontantdevise\tIdevise")
NAMES = {"512000": "Banque", "411000": "Clients", "401000": "Fournisseurs", "431000": "URSSAF",
         "706000": "Ventes", "622600": "Honoraires", "616000": "Assurances", "613500": "Locations",
         "890000": "Bilan d'ouverture"}


def line(journal, num, date, account, piece, label, cents, letter="", date_let=""):
    debit, credit = (amount(cents), "0,00") if cents >= 0 else ("0,00", amount(-cents))
    return "\t".join([journal, "Banque" if journal == "BQ" else "A nouveaux", str(num), date, account,
                      NAMES[account], "", "", piece, date, label, debit, credit, letter, date_let,
                      "20251201", "", ""])


rows = [HEADER,
        line("AN", 1, "20251101", "512000", "AN", "A nouveau", OPENING[1], "AAA", "20251101"),
        line("AN", 1, "20251101", "890000", "AN", "A nouveau", -OPENING[1])]
for num, (date, piece, label, cents, other) in enumerate(BOOKS, 2):
    rows.append(line("BQ", num, date, "512000", piece, label, cents))
    rows.append(line("BQ", num, date, other, piece, label, -cents))
open("window-month-fec.txt", "wb").write(("\r\n".join(rows) + "\r\n").encode("utf-8"))
