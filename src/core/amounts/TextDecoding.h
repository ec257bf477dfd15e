// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bytes from a file or a clipboard to UTF-16 text, for the encodings French
// spreadsheets and accounting exports write: UTF-8 (with or without a byte
// order mark), Windows-1252 and ISO-8859-15. Encoding back to UTF-8 is
// ToUtf8 in TextEncoding.h.

#include <string>
#include <string_view>

namespace tallivo {

enum class TTextEncoding { Utf8, Windows1252, Iso8859_15 };

struct TDecodedText {
  std::u16string Text;
  TTextEncoding Encoding;
  bool HadBom;
};

// Guesses the encoding of a text file and decodes it:
// - a leading UTF-8 byte order mark (EF BB BF) gives Utf8 and HadBom; the mark
//   is not part of Text, and malformed sequences after it become U+FFFD;
// - otherwise bytes that are valid UTF-8 as a whole give Utf8 (plain ASCII
//   included);
// - anything else is Windows-1252.
// Line ends and NUL bytes are kept as they are. Never throws but bad_alloc.
TDecodedText DecodeTextFile(std::string_view Bytes);

// Decodes Bytes in the given encoding, with no byte order mark handling (a
// leading mark is decoded as U+FEFF). UTF-8: each maximal malformed part
// (a bad byte, a truncated or overlong sequence, a surrogate, anything above
// U+10FFFF) becomes one U+FFFD. Windows-1252: the five bytes the code page
// leaves undefined (81 8D 8F 90 9D) become the C1 controls of the same code,
// as Windows itself and web browsers decode them. Every byte of ISO-8859-15
// is defined. Never throws but bad_alloc.
std::u16string DecodeAs(std::string_view Bytes, TTextEncoding Encoding);

// Whether Bytes is well-formed UTF-8: no overlong form, no surrogate, nothing
// above U+10FFFF, no truncated sequence. The empty text is valid.
bool IsValidUtf8(std::string_view Bytes);

}  // namespace tallivo
