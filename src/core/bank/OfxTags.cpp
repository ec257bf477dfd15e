// SPDX-License-Identifier: GPL-3.0-or-later
#include "bank/OfxTags.h"

#include <algorithm>

#include "amounts/TextDecoding.h"
#include "amounts/TextEncoding.h"
#include "bank/BankStatement.h"

namespace tallivo {

namespace {

// Turns an SGML body into a flat list of tags in one forward pass, with a stack of open aggregates
// to check nesting. Each step requires the bytes before the next "<" to be blank, reads the name,
// then tells a close, an aggregate and an element apart. An element's text is trimmed, made UTF-8
// and only then has its entities undone, so a blank written as "&#32;" survives. The line count
// moves along with the position, and a refusal ends the whole read with an exception.
bool IsNameChar(char C) {
  return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '.' ||
         C == '_';
}

bool IsBlank(char C) {
  return C == ' ' || C == '\t' || C == '\r' || C == '\n';
}

// Code must be a valid code point, neither a surrogate nor above 0x10FFFF; Unescaped checks this
// before calling.
void AppendUtf8(std::string& Out, unsigned Code) {
  if (Code < 0x80) {
    Out += static_cast<char>(Code);
  } else if (Code < 0x800) {
    Out += static_cast<char>(0xC0 | (Code >> 6));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  } else if (Code < 0x10000) {
    Out += static_cast<char>(0xE0 | (Code >> 12));
    Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (Code >> 18));
    Out += static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Code & 0x3F));
  }
}

std::string Unescaped(std::string_view Raw) {
  // The encoding is chosen for the value as a whole, and before entities are undone, because
  // AppendUtf8 adds UTF-8 bytes that must not be decoded a second time.
  const std::string text =
      IsValidUtf8(Raw) ? std::string(Raw) : ToUtf8(DecodeAs(Raw, TTextEncoding::Windows1252));
  std::string out;
  out.reserve(text.size());
  static constexpr std::pair<std::string_view, char> Named[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] != '&') {
      out += text[at++];
      continue;
    }
    // Matching looks at the source text and never at the output, so an entity is undone once:
    // "&amp;lt;" gives "&lt;", not "<".
    const std::string_view rest = std::string_view(text).substr(at);
    bool done = false;
    for (const auto& [name, character] : Named) {
      if (rest.substr(0, name.size()) == name) {
        out += character;
        at += name.size();
        done = true;
        break;
      }
    }
    if (!done && rest.size() > 3 && rest[1] == '#') {
      unsigned code = 0;
      std::size_t i = 2;
      // At most eight digits are taken, so code stays below 100000000 and cannot overflow. A ninth
      // digit stands where ";" is expected, and the reference stays as written.
      while (i < rest.size() && i < 10 && rest[i] >= '0' && rest[i] <= '9')
        code = code * 10 + static_cast<unsigned>(rest[i++] - '0');
      if (i > 2 && i < rest.size() && rest[i] == ';' && code > 0 && code <= 0x10FFFF &&
          (code < 0xD800 || code > 0xDFFF)) {
        // "&#233;" stops with i at 5 and code 233, appends C3 A9 and moves on by 6, past the ";".
        AppendUtf8(out, code);
        at += i + 1;
        done = true;
      }
    }
    if (!done) out += text[at++];
  }
  return out;
}

}  // namespace

std::vector<TOfxTag> ReadOfxTags(std::string_view Body, std::size_t FirstLine) {
  std::vector<TOfxTag> tags;
  std::vector<std::string> open;  // the aggregates open, innermost last
  std::size_t line = FirstLine;
  std::size_t at = 0;
  const auto countLines = [&](std::size_t From, std::size_t To) {
    line +=
        static_cast<std::size_t>(std::count(Body.begin() + static_cast<std::ptrdiff_t>(From),
                                            Body.begin() + static_cast<std::ptrdiff_t>(To), '\n'));
  };
  while (at < Body.size()) {
    const std::size_t lt = Body.find('<', at);
    const std::size_t textEnd = lt == std::string_view::npos ? Body.size() : lt;
    const std::string_view text = Body.substr(at, textEnd - at);
    // The line has not yet been advanced over this text, so the error adds the line ends in its
    // leading blanks to name the line where the first visible character stands.
    if (!std::all_of(text.begin(), text.end(), IsBlank))
      throw EBankStatementError(
          line + static_cast<std::size_t>(std::count(
                     text.begin(), std::find_if_not(text.begin(), text.end(), IsBlank), '\n')),
          "", "texte hors d'une balise : " + QuotedField(TrimmedText(text)) + ".");
    countLines(at, textEnd);
    if (lt == std::string_view::npos) break;
    const std::size_t gt = Body.find('>', lt);
    if (gt == std::string_view::npos)
      throw EBankStatementError(line, "", "balise « < » jamais fermée par « > ».");
    const bool closing = lt + 1 < gt && Body[lt + 1] == '/';
    // The flag closing counts as 0 or 1 to skip the slash: "</A>" with lt 0 and gt 3 takes one
    // character from index 2. "<>" leaves an empty name, refused below.
    const std::string_view name = Body.substr(lt + 1 + closing, gt - lt - 1 - closing);
    if (name.empty() || !std::all_of(name.begin(), name.end(), IsNameChar))
      throw EBankStatementError(
          line, "", QuotedField(Body.substr(lt, gt - lt + 1)) + " n'est pas une balise OFX.");
    const std::size_t tagLine = line;
    countLines(lt, gt);
    at = gt + 1;
    if (closing) {
      // The close of an element just read ("<TRNAMT>1.00</TRNAMT>") is dropped.
      if (!tags.empty() && tags.back().Kind == TOfxTagKind::Element && tags.back().Name == name &&
          (open.empty() || open.back() != name))
        continue;
      // An open aggregate of the same name takes precedence over the element just read: in
      // "<A><A>1</A>" the close ends the outer A. Otherwise only the innermost aggregate may
      // close, so crossed tags are refused.
      if (open.empty() || open.back() != name)
        throw EBankStatementError(
            tagLine, std::string(name),
            "« </" + std::string(name) + "> » ne ferme aucun agrégat ouvert" +
                (open.empty() ? std::string(".")
                              : " (le dernier ouvert est " + open.back() + ")."));
      open.pop_back();
      tags.push_back({TOfxTagKind::Close, std::string(name), {}, tagLine});
      continue;
    }
    const std::size_t next = Body.find('<', at);
    const std::size_t valueEnd = next == std::string_view::npos ? Body.size() : next;
    const std::string_view value = Body.substr(at, valueEnd - at);
    // With no schema to consult, the text after the tag decides its kind: "<TRNAMT>1.00" is an
    // element, while "<MEMO></MEMO>" gives an Open and a Close. The position stays just after the
    // tag here, so the next step counts the blank line ends, and counts them once.
    if (std::all_of(value.begin(), value.end(), IsBlank)) {
      open.emplace_back(name);
      tags.push_back({TOfxTagKind::Open, std::string(name), {}, tagLine});
    } else {
      tags.push_back(
          {TOfxTagKind::Element, std::string(name), Unescaped(TrimmedText(value)), tagLine});
      // Line ends inside a value (rare) still count.
      countLines(at, valueEnd);
      // Now at the next "<" or the end of Body, so the value is not met again as text outside a
      // tag.
      at = valueEnd;
    }
  }
  return tags;
}

}  // namespace tallivo
