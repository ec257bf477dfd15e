#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the workbook statements of the corpus, saved by LibreOffice Calc:
# each CSV statement of this folder opened as a French Calc would open it
# (";" or tab, its encoding, fr-FR: dates and amounts become date and number
# cells) and saved as .xlsx, .ods and .xls; and two hand-written workbooks of
# several sheets (.fods, kept beside), saved the same three ways:
# - month-sheets: "Notes" (text only), then "Octobre", the month with date
#   cells, computed amounts (=-21000-263.49, =0.1+0.2+1199.7), a text amount
#   ("-45,90 €"), a numeric cheque number and an empty row;
# - two-months: "Octobre" and "Novembre", both statements, and an empty sheet.
# Run from this folder with soffice on the PATH; the files it writes are kept
# in the repository.
import os
import subprocess
import tempfile

CSV = {  # file: (separator code, charset code: 76 UTF-8, 1 Windows-1252)
    "month-debit-credit.csv": (59, 1),
    "month-montant.csv": (59, 76),
    "month-euros.csv": (9, 76),
}

HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" \
xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" \
xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" \
xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" \
xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" \
xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.3" \
office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:automatic-styles>
  <number:date-style style:name="N1"><number:day number:style="long"/><number:text>/</number:text>\
<number:month number:style="long"/><number:text>/</number:text><number:year number:style="long"/>\
</number:date-style>
  <number:number-style style:name="N2"><number:number number:decimal-places="2" \
number:min-decimal-places="2" number:min-integer-digits="1"/></number:number-style>
  <style:style style:name="date" style:family="table-cell" style:data-style-name="N1"/>
  <style:style style:name="deux" style:family="table-cell" style:data-style-name="N2"/>
 </office:automatic-styles>
 <office:body>
  <office:spreadsheet>
"""
TAIL = """  </office:spreadsheet>
 </office:body>
</office:document>
"""


def cell(value):
    """A cell from a Python value: str text, ("d", iso) a date, a number, ("f", formula, value)."""
    if value is None:
        return "<table:table-cell/>"
    if isinstance(value, str):
        return f'<table:table-cell office:value-type="string"><text:p>{value}</text:p></table:table-cell>'
    if isinstance(value, tuple) and value[0] == "d":
        return (f'<table:table-cell table:style-name="date" office:value-type="date" '
                f'office:date-value="{value[1]}"><text:p>{value[1]}</text:p></table:table-cell>')
    if isinstance(value, tuple) and value[0] == "f":
        return (f'<table:table-cell table:style-name="deux" table:formula="of:{value[1]}" '
                f'office:value-type="float" office:value="{value[2]!r}"><text:p>{value[2]!r}</text:p>'
                "</table:table-cell>")
    if isinstance(value, tuple) and value[0] == "n":  # a plain number, no format
        return (f'<table:table-cell office:value-type="float" office:value="{value[1]}">'
                f"<text:p>{value[1]}</text:p></table:table-cell>")
    return (f'<table:table-cell table:style-name="deux" office:value-type="float" '
            f'office:value="{value!r}"><text:p>{value!r}</text:p></table:table-cell>')


def table(name, rows):
    out = f'<table:table table:name="{name}">\n'
    for row in rows:
        out += "<table:table-row>" + "".join(cell(v) for v in (row or [None])) + "</table:table-row>\n"
    return out + "</table:table>\n"


OCTOBRE = [
    ["Relevé de compte courant"],
    ["IBAN", "FR76 3000 4008 2300 0123 4567 890"],
    ["Solde précédent au 30/09/2025", None, None, 1234.56],
    None,
    ["Date opération", "Date valeur", "Libellé", "Montant", "N° de chèque"],
    [("d", "2025-10-02"), ("d", "2025-10-02"), "VIR SEPA RECU CLIENT MARTIN", 25000.0],
    [("d", "2025-10-03"), ("d", "2025-10-03"), "VIR SEPA FOURNISSEUR DUPONT",
     ("f", "=-21000-263.49", -21000 - 263.49)],
    [("d", "2025-10-10"), ("d", "2025-10-09"), "CHEQUE 1234567", -150.0, ("n", "1234567")],
    [("d", "2025-10-15"), ("d", "2025-10-15"), "PRLV SEPA EDF ÉLECTRICITÉ", "-45,90 €"],
    None,
    [("d", "2025-10-20"), ("d", "2025-10-21"), "REMISE CARTES 2 FACTURETTES",
     ("f", "=0.1+0.2+1199.7", 0.1 + 0.2 + 1199.7)],
    [("d", "2025-10-31"), "31/10/2025", "FRAIS TENUE DE COMPTE", -12.5],
    ["Nouveau solde au 31/10/2025", None, None, 5962.67],
]
NOTES = [["Export de la banque en ligne"], ["Compte courant, octobre 2025"], ["Généré le", ("d", "2025-11-01")]]
NOVEMBRE = [
    ["Date", "Libellé", "Débit", "Crédit"],
    [("d", "2025-11-04"), "VIR SEPA RECU CLIENT MARTIN", None, 300.0],
    [("d", "2025-11-30"), "FRAIS TENUE DE COMPTE", 12.5, None],
]

FODS = {
    "month-sheets.fods": [("Notes", NOTES), ("Octobre", OCTOBRE)],
    "two-months.fods": [("Octobre", OCTOBRE), ("Vide", []), ("Novembre", NOVEMBRE)],
}


def convert(source, form, infilter=None):
    with tempfile.TemporaryDirectory() as home:
        command = ["soffice", "--headless"]
        if infilter:
            command.append(f"--infilter={infilter}")
        command += ["--convert-to", form, "--outdir", ".", source]
        subprocess.run(command, check=True, env=dict(os.environ, HOME=home),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


for name, sheets in FODS.items():
    with open(name, "w", encoding="utf-8") as out:
        out.write(HEAD + "".join(table(n, r) for n, r in sheets) + TAIL)
    for form in ("xlsx", "ods", "xls"):
        convert(name, form)

for name, (separator, charset) in CSV.items():
    for form in ("xlsx", "ods", "xls"):
        convert(name, form, f"CSV:{separator},34,{charset},1,,1036")
