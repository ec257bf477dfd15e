// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tags of an OFX 1 body (SGML): aggregates opened by "<NAME>" and closed
// by "</NAME>", elements "<NAME>value" that nothing closes (a "</NAME>" right
// after the value is allowed and dropped). OFX 2 (XML) is read by pugixml and
// handed to the statement reader as the same tags (StatementOfx.h).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tallivo {

enum class TOfxTagKind { Open, Close, Element };

struct TOfxTag {
  TOfxTagKind Kind = TOfxTagKind::Open;
  std::string Name;   // upper case as written
  std::string Value;  // an element's text, blanks around off, entities undone, UTF-8
  std::size_t Line = 0;
  friend bool operator==(const TOfxTag&, const TOfxTag&) = default;
};

// The tags of Body in order. Line is the 1-based line of the tag's "<",
// counted from FirstLine (Body's first line in the file). Values that are not
// valid UTF-8 are decoded as Windows-1252. The entities &amp; &lt; &gt;
// &quot; &apos; and &#NN; (decimal, up to U+10FFFF, not a surrogate) are
// undone; any other "&" stays as written. Text outside any tag is ignored
// when blank. Throws EBankStatementError (BankStatement.h) naming the line
// for a "<" never closed by ">", an empty or non-alphanumeric tag name
// ("<>", "<A B>"), text outside a tag, and a "</NAME>" that closes no
// aggregate open (the innermost open one must have that name). Aggregates
// left open at the end are not refused here.
std::vector<TOfxTag> ReadOfxTags(std::string_view Body, std::size_t FirstLine = 1);

}  // namespace tallivo
