// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One XML part of a workbook, parsed by pugixml within the workbook's bounds,
// and the few look-ups the readers make in it by local name (the part after
// any namespace prefix: "table:table-cell" is "table-cell").

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>

#include "workbooks/Workbook.h"

namespace tallivo {

struct TXmlPart {
  std::string Text;  // the parsed tree points into it
  pugi::xml_document Document;
};

// Parses Text. Throws EWorkbookError when it declares a document type or an
// entity (whose expansion is a known attack; workbooks never need one), when
// it holds more tags than the limits allow, or when it is not well-formed
// XML. Name is the part's name for the messages.
std::unique_ptr<TXmlPart> ParseXmlPart(std::string Text, std::string_view Name,
                                       const TWorkbookLimits& Limits);

// The name without its namespace prefix.
std::string_view LocalName(const char* Name);

// The first child element of that local name; an empty node when none.
pugi::xml_node FirstChild(pugi::xml_node Node, std::string_view Local);

// The value of the attribute of that local name; "" when absent.
const char* AttributeValue(pugi::xml_node Node, std::string_view Local);

// UTF-8 from the part to UTF-16; malformed bytes become U+FFFD.
std::u16string Utf16(std::string_view Utf8);

}  // namespace tallivo
