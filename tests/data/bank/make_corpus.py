#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the bank statement corpus: one month of one account (October 2025)
# in each form the statement readers take, and a CFONB file of two accounts.
# Run from this folder; the files it writes are kept in the repository.

OPENING = ("2025-09-30", 123456)
CLOSING = ("2025-10-31", 596267)
# date, value date, cents, label, cheque, bank id, end-to-end, batch details
MONTH = [
    ("2025-10-02", "2025-10-02", 2500000, "VIR SEPA RECU CLIENT MARTIN", "", "TX0001", "E2E-MARTIN-0925", []),
    ("2025-10-03", "2025-10-03", -2126349, "VIR SEPA FOURNISSEUR DUPONT", "", "TX0002", "E2E-DUPONT-1003", []),
    ("2025-10-10", "2025-10-09", -15000, "CHEQUE 1234567", "1234567", "TX0003", "", []),
    ("2025-10-15", "2025-10-15", -4590, "PRLV SEPA EDF ELECTRICITE", "", "TX0004", "E2E-EDF-2510", []),
    ("2025-10-20", "2025-10-21", 120000, "REMISE CARTES 2 FACTURETTES", "", "TX0005", "", [70000, 50000]),
    ("2025-10-31", "2025-10-31", -1250, "FRAIS TENUE DE COMPTE", "", "TX0006", "", []),
]
assert OPENING[1] + sum(t[2] for t in MONTH) == CLOSING[1]


def fr(cents, group=" ", sign=True):
    s = "-" if cents < 0 and sign else ""
    whole, part = divmod(abs(cents), 100)
    w = f"{whole:,}".replace(",", group)
    return f"{s}{w},{part:02d}"


def dmy(iso, short=False):
    y, m, d = iso.split("-")
    return f"{d}/{m}/{y[2:] if short else y}"


# Layout 1: Débit / Crédit columns, ";", Windows-1252, CRLF, details before.
lines = ["Numéro de compte;FR76 3000 4008 2300 0123 4567 890", "Période;du 01/10/2025 au 31/10/2025",
         f"Solde initial au {dmy(OPENING[0])};{fr(OPENING[1])}", "",
         "Date;Libellé;Débit;Crédit"]
for date, _, cents, label, *_ in MONTH:
    label = label.replace("ELECTRICITE", "ÉLECTRICITÉ")
    lines.append(f"{dmy(date)};{label};{fr(-cents) if cents < 0 else ''};{fr(cents) if cents > 0 else ''}")
lines.append(f"Solde final au {dmy(CLOSING[0])};{fr(CLOSING[1])}")
open("month-debit-credit.csv", "wb").write(("\r\n".join(lines) + "\r\n").encode("cp1252"))

# Layout 2: one signed "Montant", value dates, ISO dates, UTF-8, LF.
lines = ["Compte;00012345678", "Devise;EUR", f"Solde précédent au {dmy(OPENING[0])};{fr(OPENING[1], '')}",
         "Date opération;Date valeur;Libellé;Montant;N° de chèque"]
for date, value, cents, label, cheque, *_ in MONTH:
    lines.append(f"{date};{value};{label.replace('ELECTRICITE', 'ÉLECTRICITÉ')};{fr(cents, '')};{cheque}")
lines.append(f"Nouveau solde au {dmy(CLOSING[0])};{fr(CLOSING[1], '')}")
open("month-montant.csv", "wb").write(("\n".join(lines) + "\n").encode("utf-8"))

# Layout 3: "Montant(EUROS)", tabs, JJ/MM/AA, "1.234,56" amounts, UTF-8 with BOM.
lines = ["Relevé de compte\t\t", "Date\tLibellé\tMontant(EUROS)"]
for date, _, cents, label, *_ in MONTH:
    lines.append(f'{dmy(date, True)}\t"{label}"\t{fr(cents, ".")}')
lines.append(f"Solde au {dmy(CLOSING[0])}\t\t{fr(CLOSING[1], '.')}")
open("month-euros.csv", "wb").write(b"\xef\xbb\xbf" + ("\r\n".join(lines) + "\r\n").encode("utf-8"))


def ofxdate(iso):
    return iso.replace("-", "")


def ofxamount(cents):
    s = "-" if cents < 0 else ""
    return f"{s}{abs(cents) // 100}.{abs(cents) % 100:02d}"


def ofx_body(close_leaves):
    end = (lambda t: f"</{t}>") if close_leaves else (lambda t: "")
    out = ["<OFX>", "<SIGNONMSGSRSV1>", "<SONRS>", "<STATUS>", f"<CODE>0{end('CODE')}",
           f"<SEVERITY>INFO{end('SEVERITY')}", "</STATUS>", f"<DTSERVER>20251101080000{end('DTSERVER')}",
           f"<LANGUAGE>FRA{end('LANGUAGE')}", "</SONRS>", "</SIGNONMSGSRSV1>", "<BANKMSGSRSV1>", "<STMTTRNRS>",
           f"<TRNUID>1{end('TRNUID')}", "<STMTRS>", f"<CURDEF>EUR{end('CURDEF')}", "<BANKACCTFROM>",
           f"<BANKID>30004{end('BANKID')}", f"<BRANCHID>00823{end('BRANCHID')}",
           f"<ACCTID>00012345678{end('ACCTID')}", f"<ACCTTYPE>CHECKING{end('ACCTTYPE')}", "</BANKACCTFROM>",
           "<BANKTRANLIST>", f"<DTSTART>20251001{end('DTSTART')}", f"<DTEND>20251031{end('DTEND')}"]
    for date, value, cents, label, cheque, bank_id, *_ in MONTH:
        out += ["<STMTTRN>", f"<TRNTYPE>{'CREDIT' if cents > 0 else ('CHECK' if cheque else 'DEBIT')}{end('TRNTYPE')}",
                f"<DTPOSTED>{ofxdate(date)}120000[+1:CET]{end('DTPOSTED')}",
                f"<DTAVAIL>{ofxdate(value)}{end('DTAVAIL')}",
                f"<TRNAMT>{ofxamount(cents) if close_leaves else ofxamount(cents).replace('.', ',')}{end('TRNAMT')}",
                f"<FITID>{bank_id}{end('FITID')}"]
        if cheque:
            out.append(f"<CHECKNUM>{cheque}{end('CHECKNUM')}")
        name = label.replace("ELECTRICITE", "&amp; ELECTRICITE") if not close_leaves else label
        out += [f"<NAME>{label[:20]}{end('NAME')}"]
        if len(label) > 20:
            out.append(f"<MEMO>{label}{end('MEMO')}")
        out.append("</STMTTRN>")
    out += ["</BANKTRANLIST>", "<LEDGERBAL>", f"<BALAMT>{ofxamount(CLOSING[1])}{end('BALAMT')}",
            f"<DTASOF>{ofxdate(CLOSING[0])}{end('DTASOF')}", "</LEDGERBAL>", "</STMTRS>", "</STMTTRNRS>",
            "</BANKMSGSRSV1>", "</OFX>"]
    return out


head = ["OFXHEADER:100", "DATA:OFXSGML", "VERSION:102", "SECURITY:NONE", "ENCODING:USASCII",
        "CHARSET:1252", "COMPRESSION:NONE", "OLDFILEUID:NONE", "NEWFILEUID:NONE", ""]
open("month-v1.ofx", "wb").write(("\r\n".join(head + ofx_body(False)) + "\r\n").encode("ascii"))
head2 = ['<?xml version="1.0" encoding="UTF-8" standalone="no"?>',
         '<?OFX OFXHEADER="200" VERSION="220" SECURITY="NONE" OLDFILEUID="NONE" NEWFILEUID="NONE"?>']
open("month-v2.ofx", "wb").write(("\n".join(head2 + ofx_body(True)) + "\n").encode("utf-8"))


def camt_amount(cents):
    return f"{abs(cents) // 100}.{abs(cents) % 100:02d}"


def camt_balance(code, date, cents):
    return [f"      <Bal><Tp><CdOrPrtry><Cd>{code}</Cd></CdOrPrtry></Tp>",
            f'        <Amt Ccy="EUR">{camt_amount(cents)}</Amt><CdtDbtInd>{"CRDT" if cents >= 0 else "DBIT"}</CdtDbtInd>',
            f"        <Dt><Dt>{date}</Dt></Dt></Bal>"]


out = ['<?xml version="1.0" encoding="UTF-8"?>',
       '<Document xmlns="urn:iso:std:iso:20022:tech:xsd:camt.053.001.02">',
       "  <BkToCstmrStmt>",
       "    <GrpHdr><MsgId>STMT-2025-10</MsgId><CreDtTm>2025-11-01T08:00:00</CreDtTm></GrpHdr>",
       "    <Stmt>", "      <Id>STMT-2025-10-1</Id>",
       "      <Acct><Id><IBAN>FR7630004008230001234567890</IBAN></Id><Ccy>EUR</Ccy></Acct>"]
out += camt_balance("OPBD", *OPENING) + camt_balance("CLBD", *CLOSING)
for date, value, cents, label, cheque, bank_id, e2e, details in MONTH:
    ind = "CRDT" if cents > 0 else "DBIT"
    out += ["      <Ntry>", f'        <Amt Ccy="EUR">{camt_amount(cents)}</Amt>', f"        <CdtDbtInd>{ind}</CdtDbtInd>",
            "        <Sts>BOOK</Sts>", f"        <BookgDt><Dt>{date}</Dt></BookgDt>", f"        <ValDt><Dt>{value}</Dt></ValDt>",
            f"        <AcctSvcrRef>{bank_id}</AcctSvcrRef>", "        <NtryDtls>"]
    if details:
        out.insert(len(out) - 1, f"        <AddtlNtryInf>{label}</AddtlNtryInf>")
    if details:
        out.append(f"          <Btch><NbOfTxs>{len(details)}</NbOfTxs></Btch>")
        for i, d in enumerate(details):
            out += [f"          <TxDtls><Refs><EndToEndId>NOTPROVIDED</EndToEndId></Refs>",
                    f'            <AmtDtls><TxAmt><Amt Ccy="EUR">{camt_amount(d)}</Amt></TxAmt></AmtDtls>',
                    f"            <RmtInf><Ustrd>FACTURETTE {i + 1}</Ustrd></RmtInf></TxDtls>"]
    else:
        refs = f"<EndToEndId>{e2e or 'NOTPROVIDED'}</EndToEndId>" + (f"<ChqNb>{cheque}</ChqNb>" if cheque else "")
        out += [f"          <TxDtls><Refs>{refs}</Refs>"]
        out += [f"            <RmtInf><Ustrd>{label}</Ustrd></RmtInf></TxDtls>"]
    out += ["        </NtryDtls>", "      </Ntry>"]
out += ["    </Stmt>", "  </BkToCstmrStmt>", "</Document>"]
open("month.camt053.xml", "wb").write(("\n".join(out) + "\n").encode("utf-8"))


def overpunch(cents):
    digits = f"{abs(cents):014d}"
    last = int(digits[-1])
    mark = ("{ABCDEFGHI" if cents >= 0 else "}JKLMNOPQR")[last]
    return digits[:-1] + mark


def cfonb(code, date, cents, account="00012345678", value="", label="", ref="", interbank="  ", op="    "):
    y, m, d = date.split("-")
    r = code + "30004" + op + "00823" + "EUR" + "2" + " " + account + interbank + f"{d}{m}{y[2:]}" + "  "
    if value:
        vy, vm, vd = value.split("-")
        r += f"{vd}{vm}{vy[2:]}"
    else:
        r += " " * 6
    r += f"{label:<31.31}" + "  " + "0000001" + "  " + overpunch(cents) + f"{ref:<16.16}"
    assert len(r) == 120, len(r)
    return r


def cfonb_more(date, text, account="00012345678"):
    y, m, d = date.split("-")
    r = "05" + "30004" + "    " + "00823" + "EUR" + "2" + " " + account + "  " + f"{d}{m}{y[2:]}" + " " * 5 + "LIB"
    r += f"{text:<70.70}" + "  "
    assert len(r) == 120, len(r)
    return r


def cfonb_month(account, scale=1):
    recs = [cfonb("01", OPENING[0], OPENING[1] * scale, account)]
    for date, value, cents, label, cheque, bank_id, *_ in MONTH:
        if label == "VIR SEPA RECU CLIENT MARTIN":
            recs.append(cfonb("04", date, cents * scale, account, value, "VIR SEPA RECU", bank_id, "05"))
            recs.append(cfonb_more(date, "CLIENT MARTIN", account))
        else:
            recs.append(cfonb("04", date, cents * scale, account, value, label, cheque or bank_id,
                              "01" if cheque else "05"))
    recs.append(cfonb("07", CLOSING[0], CLOSING[1] * scale, account))
    return recs


open("month.cfonb", "wb").write(("\r\n".join(cfonb_month("00012345678")) + "\r\n").encode("ascii"))
open("month-no-line-ends.cfonb", "wb").write("".join(cfonb_month("00012345678")).encode("ascii"))
open("two-accounts.cfonb", "wb").write(
    ("\n".join(cfonb_month("00012345678") + cfonb_month("00098765432", 2)) + "\n").encode("ascii"))
