// SPDX-License-Identifier: GPL-3.0-or-later
#include "workbooks/XmlPart.h"

#include <algorithm>
#include <cstring>

#include "amounts/TextDecoding.h"

namespace tallivo {

namespace {

// Only Text is folded to capitals, so Word must be given in capitals. Only the ASCII letters are
// folded.
bool ContainsNoCase(std::string_view Text, std::string_view Word) {
  return std::search(Text.begin(), Text.end(), Word.begin(), Word.end(), [](char A, char B) {
           return (A >= 'a' && A <= 'z' ? A - 'a' + 'A' : A) == B;
         }) != Text.end();
}

}  // namespace

// The refusals come first, on the raw text, so that no tree is built for a part that fails them.
// Name serves only the messages.
std::unique_ptr<TXmlPart> ParseXmlPart(std::string Text, std::string_view Name,
                                       const TWorkbookLimits& Limits) {
  const std::string name(Name);
  if (ContainsNoCase(Text, "<!DOCTYPE") || ContainsNoCase(Text, "<!ENTITY"))
    throw EWorkbookError("Le classeur est refusé : sa partie « " + name +
                         " » déclare des entités XML.");
  // Every node of the tree (an element, a text between tags) comes with a
  // "<": their count bounds the tree's size before it is built.
  const auto elements = static_cast<std::size_t>(std::count(Text.begin(), Text.end(), '<'));
  // "<a>x<b/></a>" has three "<" for its three nodes: a, the text x, and b.
  if (elements > Limits.XmlElements)
    throw EWorkbookError("Le classeur est refusé : sa partie « " + name + " » a plus de " +
                         std::to_string(Limits.XmlElements) + " balises XML.");
  auto part = std::make_unique<TXmlPart>();
  // The text moves to its final place before parsing: pugixml parses in place, and the tree's
  // names and values point into this buffer. That is why text and tree are returned together, and
  // must stay so.
  part->Text = std::move(Text);
  const pugi::xml_parse_result result = part->Document.load_buffer_inplace(
      part->Text.data(), part->Text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result)
    throw EWorkbookError("Le classeur est abîmé : sa partie « " + name +
                         " » n'est pas du XML valide.");
  return part;
}

// "x:row" and "row" both give "row", so a part may use any namespace prefix. The result is a view
// into Name and lives no longer than it.
std::string_view LocalName(const char* Name) {
  const std::string_view name(Name);
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Looks at direct children only. When none matches, the null node returned has no children either,
// so calls can be chained without a test at each step.
pugi::xml_node FirstChild(pugi::xml_node Node, std::string_view Local) {
  for (pugi::xml_node child = Node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && LocalName(child.name()) == Local) return child;
  return {};
}

// Never null: a missing attribute gives "", the same as an empty one, so the result can go
// straight to atol or a string_view.
const char* AttributeValue(pugi::xml_node Node, std::string_view Local) {
  for (pugi::xml_attribute attribute = Node.first_attribute(); attribute;
       attribute = attribute.next_attribute())
    if (LocalName(attribute.name()) == Local) return attribute.value();
  return "";
}

std::u16string Utf16(std::string_view Utf8) {
  return DecodeAs(Utf8, TTextEncoding::Utf8);
}

}  // namespace tallivo
