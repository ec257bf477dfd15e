// SPDX-License-Identifier: GPL-3.0-or-later
#include "amounts/TextDecoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tallivo {

namespace {

constexpr char16_t Replacement = u'\uFFFD';

// The one decoder behind IsValidUtf8 and DecodeAs: Out is filled when given,
// and the result says whether every sequence was well formed.
bool DecodeUtf8(std::string_view Bytes, std::u16string* Out) {
  bool valid = true;
  size_t i = 0;
  const size_t size = Bytes.size();
  const auto byte = [&](size_t At) { return static_cast<unsigned char>(Bytes[At]); };
  while (i < size) {
    if (!Out) {
      // Validation only: ASCII runs sixteen then eight bytes at a time, which
      // is most of a large file.
#ifdef __SSE2__
      while (i + 16 <= size && _mm_movemask_epi8(_mm_loadu_si128(
                                   reinterpret_cast<const __m128i*>(Bytes.data() + i))) == 0)
        i += 16;
#endif
      while (i + 8 <= size) {
        std::uint64_t word;
        std::memcpy(&word, Bytes.data() + i, 8);
        if ((word & 0x8080808080808080ull) != 0) break;
        i += 8;
      }
      if (i >= size) break;
    }
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
      if (Out) Out->push_back(lead);
      ++i;
      continue;
    }
    // Trailing bytes, and the range the first trailing byte may take: that
    // range is what excludes overlong forms, surrogates and code points above
    // U+10FFFF (the Unicode table of well-formed byte sequences).
    int trail = 0;
    unsigned char low = 0x80, high = 0xBF;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      trail = 1;
      c = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      trail = 2;
      c = lead & 0x0Fu;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      trail = 3;
      c = lead & 0x07u;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      valid = false;
      if (!Out) return false;
      Out->push_back(Replacement);
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool complete = true;
    for (int k = 0; k < trail; ++k, ++j) {
      const unsigned char lower = k == 0 ? low : 0x80;
      const unsigned char upper = k == 0 ? high : 0xBF;
      if (j >= size || byte(j) < lower || byte(j) > upper) {
        complete = false;
        break;
      }
      c = (c << 6) | (byte(j) & 0x3Fu);
    }
    if (!complete) {
      // The bytes taken so far form one maximal malformed part; the byte that
      // broke the sequence starts afresh.
      valid = false;
      if (!Out) return false;
      Out->push_back(Replacement);
      i = j;
      continue;
    }
    if (Out) {
      if (c >= 0x10000) {
        Out->push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        Out->push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
      } else {
        Out->push_back(static_cast<char16_t>(c));
      }
    }
    i = j;
  }
  return valid;
}

// Windows-1252 from 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> Windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t FromWindows1252(unsigned char Byte) {
  return Byte >= 0x80 && Byte <= 0x9F ? Windows1252High[Byte - 0x80u] : char16_t{Byte};
}

// ISO-8859-15 is Latin-1 but for eight places.
char16_t FromIso8859_15(unsigned char Byte) {
  switch (Byte) {
    case 0xA4:
      return u'\u20AC';
    case 0xA6:
      return u'\u0160';
    case 0xA8:
      return u'\u0161';
    case 0xB4:
      return u'\u017D';
    case 0xB8:
      return u'\u017E';
    case 0xBC:
      return u'\u0152';
    case 0xBD:
      return u'\u0153';
    case 0xBE:
      return u'\u0178';
    default:
      return Byte;
  }
}

template <class F>
std::u16string DecodeSingleByte(std::string_view Bytes, F&& Map) {
  std::u16string out(Bytes.size(), u'\0');
  for (size_t i = 0; i < Bytes.size(); ++i) {
    out[i] = Map(static_cast<unsigned char>(Bytes[i]));
  }
  return out;
}

}  // namespace

bool IsValidUtf8(std::string_view Bytes) {
  return DecodeUtf8(Bytes, nullptr);
}

std::u16string DecodeAs(std::string_view Bytes, TTextEncoding Encoding) {
  switch (Encoding) {
    case TTextEncoding::Utf8: {
      // ASCII (most fields of a file) is widened as it stands.
      if (std::all_of(Bytes.begin(), Bytes.end(),
                      [](char C) { return static_cast<unsigned char>(C) < 0x80; }))
        return std::u16string(Bytes.begin(), Bytes.end());
      std::u16string out;
      out.reserve(Bytes.size());
      DecodeUtf8(Bytes, &out);
      return out;
    }
    case TTextEncoding::Windows1252:
      return DecodeSingleByte(Bytes, FromWindows1252);
    case TTextEncoding::Iso8859_15:
      return DecodeSingleByte(Bytes, FromIso8859_15);
  }
  return {};
}

TDecodedText DecodeTextFile(std::string_view Bytes) {
  constexpr std::string_view Bom = "\xEF\xBB\xBF";
  if (Bytes.starts_with(Bom)) {
    return {DecodeAs(Bytes.substr(Bom.size()), TTextEncoding::Utf8), TTextEncoding::Utf8, true};
  }
  std::u16string text;
  text.reserve(Bytes.size());
  if (DecodeUtf8(Bytes, &text)) return {std::move(text), TTextEncoding::Utf8, false};
  return {DecodeAs(Bytes, TTextEncoding::Windows1252), TTextEncoding::Windows1252, false};
}

}  // namespace tallivo
