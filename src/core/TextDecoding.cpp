#include "TextDecoding.h"

#include <array>

namespace tallivo {

namespace {

constexpr char16_t Replacement = u'\uFFFD';

// The one decoder behind IsValidUtf8 and DecodeAs: Out is filled when given,
// and the result says whether every sequence was well formed.
bool DecodeUtf8(std::string_view Bytes, std::u16string* Out) {
  bool Valid = true;
  size_t I = 0;
  const size_t Size = Bytes.size();
  const auto Byte = [&](size_t At) { return static_cast<unsigned char>(Bytes[At]); };
  while (I < Size) {
    const unsigned char Lead = Byte(I);
    if (Lead < 0x80) {
      if (Out) Out->push_back(Lead);
      ++I;
      continue;
    }
    // Trailing bytes, and the range the first trailing byte may take: that
    // range is what excludes overlong forms, surrogates and code points above
    // U+10FFFF (the Unicode table of well-formed byte sequences).
    int Trail = 0;
    unsigned char Low = 0x80, High = 0xBF;
    char32_t C = 0;
    if (Lead >= 0xC2 && Lead <= 0xDF) {
      Trail = 1;
      C = Lead & 0x1Fu;
    } else if (Lead >= 0xE0 && Lead <= 0xEF) {
      Trail = 2;
      C = Lead & 0x0Fu;
      if (Lead == 0xE0) Low = 0xA0;
      if (Lead == 0xED) High = 0x9F;
    } else if (Lead >= 0xF0 && Lead <= 0xF4) {
      Trail = 3;
      C = Lead & 0x07u;
      if (Lead == 0xF0) Low = 0x90;
      if (Lead == 0xF4) High = 0x8F;
    } else {
      Valid = false;
      if (!Out) return false;
      Out->push_back(Replacement);
      ++I;
      continue;
    }
    size_t J = I + 1;
    bool Complete = true;
    for (int K = 0; K < Trail; ++K, ++J) {
      const unsigned char Lower = K == 0 ? Low : 0x80;
      const unsigned char Upper = K == 0 ? High : 0xBF;
      if (J >= Size || Byte(J) < Lower || Byte(J) > Upper) {
        Complete = false;
        break;
      }
      C = (C << 6) | (Byte(J) & 0x3Fu);
    }
    if (!Complete) {
      // The bytes taken so far form one maximal malformed part; the byte that
      // broke the sequence starts afresh.
      Valid = false;
      if (!Out) return false;
      Out->push_back(Replacement);
      I = J;
      continue;
    }
    if (Out) {
      if (C >= 0x10000) {
        Out->push_back(static_cast<char16_t>(0xD800 + ((C - 0x10000) >> 10)));
        Out->push_back(static_cast<char16_t>(0xDC00 + ((C - 0x10000) & 0x3FF)));
      } else {
        Out->push_back(static_cast<char16_t>(C));
      }
    }
    I = J;
  }
  return Valid;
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
  std::u16string Out(Bytes.size(), u'\0');
  for (size_t I = 0; I < Bytes.size(); ++I) {
    Out[I] = Map(static_cast<unsigned char>(Bytes[I]));
  }
  return Out;
}

}  // namespace

bool IsValidUtf8(std::string_view Bytes) {
  return DecodeUtf8(Bytes, nullptr);
}

std::u16string DecodeAs(std::string_view Bytes, TTextEncoding Encoding) {
  switch (Encoding) {
    case TTextEncoding::Utf8: {
      std::u16string Out;
      Out.reserve(Bytes.size());
      DecodeUtf8(Bytes, &Out);
      return Out;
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
  std::u16string Text;
  Text.reserve(Bytes.size());
  if (DecodeUtf8(Bytes, &Text)) return {std::move(Text), TTextEncoding::Utf8, false};
  return {DecodeAs(Bytes, TTextEncoding::Windows1252), TTextEncoding::Windows1252, false};
}

}  // namespace tallivo
