// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The FEC reader's records (internal to the ledger room, for FecFile.cpp and
// its parts): a record split into the spans of its fields, RFC 4180 quotes
// understood, separators and line feeds found sixty-four bytes at a time.
// Nothing here decodes or checks a value; nothing throws but bad_alloc.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace tallivo::fec {

// Text without the spaces around it (tabs and others are kept).
inline std::string_view TrimBlanks(std::string_view Text) {
  while (!Text.empty() && Text.front() == ' ') Text.remove_prefix(1);
  while (!Text.empty() && Text.back() == ' ') Text.remove_suffix(1);
  return Text;
}

// The length of a UTF-8 BOM at the start of Bytes: 3 or 0.
inline std::size_t BomLength(std::string_view Bytes) {
  return Bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

// A field of a record: its value's bytes (inside the quotes when quoted).
struct TSpan {
  std::size_t Begin = 0;
  std::size_t End = 0;
  bool Quoted = false;
};

enum class TRecordFault : std::uint8_t { None, QuoteOpen, QuoteFollowed };

// A record split: its fields (the first Limit of them), how many it has, where
// its text ends (before CR/LF), where the next starts, and the line ends its
// quoted fields hold.
struct TRecord {
  std::size_t Fields = 0;
  std::size_t TextEnd = 0;
  std::size_t Next = 0;
  std::size_t InnerLineEnds = 0;
  TRecordFault Fault = TRecordFault::None;
  std::size_t FaultField = 0;
};

// Splits the record starting at Begin. Spans receives at most Limit fields;
// with Stop, the walk ends once it has them (Fields, TextEnd and Next are then
// not set). A field that starts with a quote is quoted: it ends at the quote
// that a separator or the record's end follows, "" standing for a quote.
TRecord SplitRecord(std::string_view Bytes, std::size_t Begin, char Separator, TSpan* Spans,
                    std::size_t Limit, bool Stop);

// Two fields of the record at Begin (0-based columns), found in one walk.
std::pair<TSpan, TSpan> FieldSpans(std::string_view Bytes, std::size_t Begin, char Separator,
                                   std::size_t First, std::size_t Second);
TSpan FieldSpan(std::string_view Bytes, std::size_t Begin, char Separator, std::size_t Column);

// A quoted field's decoded text with each doubled quote made one.
std::u16string Unquoted(std::u16string Text);

// Where the lines of blanks and separators alone that end the file begin.
std::size_t BlankTail(std::string_view Bytes, char Separator);

}  // namespace tallivo::fec
