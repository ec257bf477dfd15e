// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/FecLineValues.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "amounts/TextEncoding.h"

namespace tallivo::fec {

// Prepares field bytes for messages, settles a whole file's encoding and reads the dates that
// TLineReader::Date has not just seen. OtherDate quotes a refused date through Quoted and Shown,
// and remembers an accepted one so that Date can answer its repeats without parsing. EncodingOf
// looks for bytes from 80 to 9F only once UTF-8 is ruled out.
std::string Shown(TTextEncoding Encoding, std::string_view Raw) {
  constexpr std::size_t Bytes = QuotedLength * 4;
  std::u16string text = DecodeAs(Raw.substr(0, Bytes), Encoding);
  if (text.size() > QuotedLength || Raw.size() > Bytes) {
    std::size_t keep = std::min(text.size(), QuotedLength);
    // A cut right after the first half of a surrogate pair would leave half a character, so that
    // half goes too: 39 units are kept instead of 40.
    if (keep > 0 && text[keep - 1] >= 0xD800 && text[keep - 1] <= 0xDBFF) --keep;
    text.resize(keep);
    text += u"…";
  }
  return ToUtf8(text);
}

std::string Quoted(TTextEncoding Encoding, std::string_view Raw) {
  return "\xC2\xAB " + Shown(Encoding, Raw) + " \xC2\xBB";
}

bool HasC1Byte(std::string_view Bytes) {
  std::size_t i = 0;
#ifdef __SSE2__
  // As signed bytes, 80 to 9F are those below A0 (-96).
  const __m128i below = _mm_set1_epi8(static_cast<char>(0xA0));
  for (; i + 16 <= Bytes.size(); i += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Bytes.data() + i));
    if (_mm_movemask_epi8(_mm_cmplt_epi8(chunk, below)) != 0) return true;
  }
#endif
  // The last bytes, fewer than sixteen, or all of them without SSE2.
  for (; i < Bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(Bytes[i]);
    if (b >= 0x80 && b <= 0x9F) return true;
  }
  return false;
}

namespace {

// A file that is not UTF-8: Windows-1252 when it uses the bytes that
// ISO-8859-15 leaves to control characters, which no text holds.
TTextEncoding SingleByteEncoding(std::string_view Bytes) {
  return HasC1Byte(Bytes) ? TTextEncoding::Windows1252 : TTextEncoding::Iso8859_15;
}

}  // namespace

TTextEncoding EncodingOf(std::string_view Bytes) {
  return IsValidUtf8(Bytes) ? TTextEncoding::Utf8 : SingleByteEncoding(Bytes);
}

std::optional<TFecDateForm> TLineReader::OtherDate(std::string_view Raw, TFecField Which,
                                                   bool Required, TFecDateForm Expected) const {
  const auto name = [Which] { return std::string(FecFieldName(Which)); };
  if (Raw.empty()) {
    if (Required) throw EFecError(FLine, "la date " + name() + " manque.");
    return std::nullopt;
  }
  const auto date = ReadFecDate(Raw);
  if (!date) {
    // In the order of TFecDateForm's values, which index it. Expected only words the message: a
    // date in another form that ReadFecDate accepts passes.
    static constexpr const char* Forms[] = {"AAAAMMJJ", "JJ/MM/AAAA", "AAAA-MM-JJ", "JJ/MM/AA"};
    throw EFecError(FLine, "date " + name() + " incorrecte : " + Quoted(FEncoding->Known(), Raw) +
                               " (attendu " + Forms[static_cast<int>(Expected)] + ").");
  }
  // Stored only after a successful read, so the size fits FLastDate's 10 bytes and an empty field
  // leaves the last date in place.
  std::memcpy(FLastDate.data(), Raw.data(), Raw.size());
  FLastDateSize = Raw.size();
  FLastForm = date->Form;
  return date->Form;
}

std::string FieldsMessage(std::size_t Got, std::size_t Expected) {
  return std::to_string(Got) + (Got > 1 ? " champs" : " champ") + " au lieu de " +
         std::to_string(Expected) + ".";
}

}  // namespace tallivo::fec
