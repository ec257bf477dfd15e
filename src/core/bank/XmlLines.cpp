// SPDX-License-Identifier: GPL-3.0-or-later
#include "bank/XmlLines.h"

#include <algorithm>

#include "bank/BankStatement.h"

namespace tallivo {

// Wraps a pugixml document so that nodes and parse errors can be traced to a line of the file. The
// constructor records where each line starts before it parses, because a parse failure already
// needs LineAt. LineOf later turns a node's offset into a line through the same table. The free
// functions walk the tree by local name: Path repeats Child for each step, and PathText reads the
// element that Path reaches.
TXmlDocument::TXmlDocument(std::string_view Bytes) {
  FLineStarts.push_back(0);
  for (std::size_t at = Bytes.find('\n'); at != std::string_view::npos;
       at = Bytes.find('\n', at + 1))
    FLineStarts.push_back(at + 1);
  // parse_default reads no DTD: a DOCTYPE is skipped, its entities never
  // expanded, so an entity bomb stays text that is refused or ignored.
  const pugi::xml_parse_result result =
      FDocument.load_buffer(Bytes.data(), Bytes.size(), pugi::parse_default, pugi::encoding_auto);
  if (!result)
    throw EBankStatementError(LineAt(result.offset), "",
                              std::string("XML incorrect : ") + result.description() + ".");
}

std::size_t TXmlDocument::LineAt(std::ptrdiff_t Offset) const {
  // pugixml gives a negative offset when it has no position for a node; 0 then stands for no known
  // line.
  if (Offset < 0) return 0;
  const auto after =
      std::upper_bound(FLineStarts.begin(), FLineStarts.end(), static_cast<std::size_t>(Offset));
  return static_cast<std::size_t>(after - FLineStarts.begin());
}

std::size_t TXmlDocument::LineOf(pugi::xml_node Node) const {
  return LineAt(Node.offset_debug());
}

std::string_view LocalName(pugi::xml_node Node) {
  const std::string_view name = Node.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node Child(pugi::xml_node Node, std::string_view Name) {
  for (pugi::xml_node child = Node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && LocalName(child) == Name) return child;
  return {};
}

// Takes one name off Names per turn and stops at the first missing child, whose empty node is
// returned. Empty Names gives Node itself.
pugi::xml_node Path(pugi::xml_node Node, std::string_view Names) {
  while (Node && !Names.empty()) {
    const std::size_t slash = Names.find('/');
    Node = Child(Node, Names.substr(0, slash));
    Names = slash == std::string_view::npos ? std::string_view() : Names.substr(slash + 1);
  }
  return Node;
}

// child_value() gives the element's first direct text, so text inside nested elements is not
// gathered.
std::string PathText(pugi::xml_node Node, std::string_view Names) {
  const pugi::xml_node found = Path(Node, Names);
  return found ? std::string(TrimmedText(found.child_value())) : std::string();
}

}  // namespace tallivo
