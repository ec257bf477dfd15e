// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// OFX bank statements: version 1 (SGML: a header "OFXHEADER:100" of KEY:VALUE
// lines, then tags that elements do not close, read by ReadOfxTags) and
// version 2 (XML, read with pugixml). Read from the statement's tags:
// - BANKACCTFROM (or CCACCTFROM): BANKID, BRANCHID, ACCTID; the account is
//   "BANKID BRANCHID ACCTID", or ACCTID alone when the others are missing;
// - CURDEF: the currency;
// - STMTTRN: TRNTYPE (the Type), DTPOSTED (the booking date), DTAVAIL (the value date),
//   TRNAMT (signed, "." or "," before the decimals), FITID (the bank's id),
//   CHECKNUM, NAME and MEMO (the label: MEMO when it starts with NAME, NAME
//   when it holds MEMO, else both);
// - LEDGERBAL: BALAMT and DTASOF, the closing balance. OFX has no opening
//   balance.
// Dates are AAAAMMJJ followed by anything (a time, a zone). Transaction
// lines are the line of their <STMTTRN>; Rank counts them from 1.

#include <string_view>

#include "bank/BankStatement.h"

namespace tallivo {

// Whether Bytes is OFX 1 ("OFXHEADER:" first, blanks and a BOM aside) or
// OFX 2 (an XML text holding "<?OFX" or whose first element is <OFX>).
bool LooksLikeOfx(std::string_view Bytes);

// Throws EBankStatementError naming the line and the tag for a transaction
// without DTPOSTED or TRNAMT, a bad date or amount, a tag fault (OfxTags.h),
// XML that pugixml refuses, no <OFX> at all, a second account (ACCTID).
TBankStatement ReadOfxStatement(std::string_view Bytes);

}  // namespace tallivo
