// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds the OFX 1 tag reader arbitrary bodies. What it reads is checked for
// shape (names, lines, aggregates closed in order), then written back as
// OFX 1 and read again to the same tags; the bytes are also read as a whole
// statement after the corpus header, whose answer is a statement or a
// refusal, nothing else.
//
// A refusal (EBankStatementError) is a fine answer; any other exception
// escapes and ends the run, as does a failed check.

#include <cstdint>
#include <string>
#include <vector>

#include "BankFuzzChecks.h"
#include "amounts/TextDecoding.h"
#include "bank/OfxTags.h"
#include "bank/StatementOfx.h"

using namespace tallivo;

namespace {

std::string Escaped(const std::string& Value) {
  std::string out;
  for (char c : Value) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else
      out += c;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const std::string month = fuzz::CorpusFile("month-v1.ofx");
  static const bool corpusRead = [] {
    fuzz::Check(ReadOfxStatement(month).Transactions.size() == 6, "corpus month");
    return true;
  }();
  (void)corpusRead;
  const std::string body(reinterpret_cast<const char*>(Data), Size);
  try {
    const std::vector<TOfxTag> tags = ReadOfxTags(body);
    std::vector<std::string> open;
    std::size_t line = 1;
    std::string written;
    for (std::size_t i = 0; i < tags.size(); ++i) {
      const TOfxTag& tag = tags[i];
      fuzz::Check(!tag.Name.empty(), "name", i);
      fuzz::Check(tag.Line >= line, "lines go forward", i);
      line = tag.Line;
      if (tag.Kind == TOfxTagKind::Open) open.push_back(tag.Name);
      if (tag.Kind == TOfxTagKind::Close) {
        fuzz::Check(!open.empty() && open.back() == tag.Name, "close matches", i);
        open.pop_back();
      }
      if (tag.Kind == TOfxTagKind::Element) {
        fuzz::Check(!tag.Value.empty(), "element value", i);
        fuzz::Check(IsValidUtf8(tag.Value), "value in UTF-8", i);
      }
      written += (tag.Kind == TOfxTagKind::Close ? "</" : "<") + tag.Name + ">";
      if (tag.Kind == TOfxTagKind::Element) written += Escaped(tag.Value);
      written += "\n";
    }
    const std::vector<TOfxTag> again = ReadOfxTags(written);
    fuzz::Check(again.size() == tags.size(), "written back: count");
    for (std::size_t i = 0; i < tags.size(); ++i) {
      fuzz::Check(again[i].Kind == tags[i].Kind && again[i].Name == tags[i].Name,
                  "written back: tag", i);
      // A value's inner line ends and blanks may differ; "&#NN;" written back
      // stays as the character.
      fuzz::Check(again[i].Kind != TOfxTagKind::Element || again[i].Value == tags[i].Value ||
                      tags[i].Value.find_first_of("\r\n") != std::string::npos,
                  "written back: value", i);
    }
  } catch (const EBankStatementError&) {
  }
  try {
    fuzz::CheckStatement(ReadOfxStatement(month.substr(0, month.find("<OFX>")) + body));
  } catch (const EBankStatementError&) {
  }
  return 0;
}
