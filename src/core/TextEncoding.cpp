/*
 * Converts text between UTF-16 and UTF-8 in both directions, one code point at a time, with no
 * state kept between calls. The two directions treat bad input differently: ToUtf8 replaces a lone
 * surrogate and carries on, while Utf8ToUtf16 gives up on the whole text at the first malformed
 * sequence. Both pass through a 32-bit code point, so surrogate pairs are joined or split on the
 * UTF-16 side only.
 */
#include "TextEncoding.h"

#include <cstddef>

namespace tallivo {

// Works in two stages per step: read one code point, taking one or two units, then write it as one
// to four bytes.
std::string ToUtf8(std::u16string_view Text) {
  std::string out;
  out.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    char32_t c = Text[i];
    // The length test comes before Text[i + 1] is read, so a high surrogate ending the text falls
    // to the lone-surrogate branch.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 &&
        Text[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600, written below as F0 9F 98 80.
      c = 0x10000 + ((c - 0xD800) << 10) + (Text[i + 1] - 0xDC00u);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // Only this unit is replaced; the next one is still read on its own.
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      // U+00E9 gives C3 A9: the top bits go in the lead byte, the low six in the trailing byte.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Empty text gives an empty string, not std::nullopt. A leading byte order mark is kept as U+FEFF.
std::optional<std::u16string> Utf8ToUtf16(std::string_view Text) {
  std::u16string out;
  size_t i = 0;
  while (i < Text.size()) {
    const auto lead = static_cast<unsigned char>(Text[i]);
    // Trailing bytes, the lead byte's payload, the smallest code point that
    // needs this length (anything below is an overlong form).
    struct TSequence {
      int Trail;
      char32_t Bits;
      char32_t Min;
    };
    TSequence sequence;
    if (lead < 0x80) {
      sequence = {0, lead, 0};
    } else if ((lead & 0xE0) == 0xC0) {
      sequence = {1, lead & 0x1Fu, 0x80};
    } else if ((lead & 0xF0) == 0xE0) {
      sequence = {2, lead & 0x0Fu, 0x800};
    } else if ((lead & 0xF8) == 0xF0) {
      sequence = {3, lead & 0x07u, 0x10000};
    } else {
      // Reached by a trailing byte with no lead (80 to BF) and by F8 to FF.
      return std::nullopt;
    }
    const int trail = sequence.Trail;
    char32_t c = sequence.Bits;
    // The loop condition keeps Text.size() - i at 1 or more, so the subtraction cannot wrap; a
    // three-byte sequence needs 3 bytes left, and 2 <= 2 refuses it.
    if (Text.size() - i <= static_cast<size_t>(trail)) {
      return std::nullopt;
    }
    for (int j = 1; j <= trail; ++j) {
      const auto next = static_cast<unsigned char>(Text[i + static_cast<size_t>(j)]);
      if ((next & 0xC0) != 0x80) {
        return std::nullopt;
      }
      c = (c << 6) | (next & 0x3Fu);
    }
    // The range is tested on the finished value: C0 80 gives 0, below 0x80; ED A0 80 gives the
    // surrogate D800; F4 90 80 80 gives 0x110000.
    if (c < sequence.Min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      return std::nullopt;
    }
    if (c >= 0x10000) {
      // Less 0x10000, the value fits in 20 bits, ten for each surrogate: U+1F600 leaves 0xF600,
      // hence D83D and DE00.
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
    i += static_cast<size_t>(trail) + 1;
  }
  return out;
}

}  // namespace tallivo
