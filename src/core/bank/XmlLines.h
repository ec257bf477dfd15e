// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// XML read with pugixml for the statement readers: the document with no DTD
// and no entity of its own expanded (pugixml never does), element names
// without their namespace prefix, and each element's line in the file.

#include <cstddef>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace tallivo {

class TXmlDocument {
 public:
  // Parses Bytes. Throws EBankStatementError naming the line where pugixml
  // stopped ("XML incorrect : …").
  explicit TXmlDocument(std::string_view Bytes);

  pugi::xml_node Root() const { return FDocument.document_element(); }
  // The 1-based line of Node's start in the file.
  std::size_t LineOf(pugi::xml_node Node) const;

 private:
  std::size_t LineAt(std::ptrdiff_t Offset) const;

  pugi::xml_document FDocument;
  std::vector<std::size_t> FLineStarts;
};

// The name without its prefix: "ns2:Ntry" is "Ntry".
std::string_view LocalName(pugi::xml_node Node);
// The first child element of that local name; an empty node when none.
pugi::xml_node Child(pugi::xml_node Node, std::string_view Name);
// The node down a path of local names ("Bal/Tp/CdOrPrtry/Cd"); empty when any is missing.
pugi::xml_node Path(pugi::xml_node Node, std::string_view Names);
// The trimmed text of the element down Names, "" when missing.
std::string PathText(pugi::xml_node Node, std::string_view Names);

}  // namespace tallivo
