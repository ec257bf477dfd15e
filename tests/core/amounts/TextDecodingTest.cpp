// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding bytes to UTF-16: the guess between UTF-8 and Windows-1252, the byte
// order mark, malformed UTF-8, and the single-byte tables where they differ
// from Latin-1.

#include <gtest/gtest.h>

#include <string>

#include "amounts/AmountText.h"
#include "amounts/TextDecoding.h"

namespace tallivo {
namespace {

std::string Hex(std::u16string_view Text) {
  std::string Out;
  char Buffer[8];
  for (char16_t C : Text) {
    std::snprintf(Buffer, sizeof Buffer, "%04X ", static_cast<unsigned>(C));
    Out += Buffer;
  }
  return Out;
}

const char* EncodingName(TTextEncoding Encoding) {
  switch (Encoding) {
    case TTextEncoding::Utf8:
      return "Utf8";
    case TTextEncoding::Windows1252:
      return "Windows1252";
    case TTextEncoding::Iso8859_15:
      return "Iso8859_15";
  }
  return "?";
}

struct TFileCase {
  const char* Name;
  std::string Bytes;
  std::u16string Text;
  TTextEncoding Encoding;
  bool HadBom;
};

void PrintTo(const TFileCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class DecodeTextFileTest : public testing::TestWithParam<TFileCase> {};

TEST_P(DecodeTextFileTest, GuessesAndDecodes) {
  const TFileCase& Case = GetParam();
  const TDecodedText Decoded = DecodeTextFile(Case.Bytes);
  EXPECT_EQ(Hex(Decoded.Text), Hex(Case.Text));
  EXPECT_STREQ(EncodingName(Decoded.Encoding), EncodingName(Case.Encoding));
  EXPECT_EQ(Decoded.HadBom, Case.HadBom);
}

const TFileCase FileCases[] = {
    {"empty", "", u"", TTextEncoding::Utf8, false},
    {"ascii", "12,50\r\n-3\n", u"12,50\r\n-3\n", TTextEncoding::Utf8, false},
    // The mark goes; what follows is the text.
    {"bom",
     "\xEF\xBB\xBF"
     "D\xC3\xA9"
     "bit",
     u"Débit", TTextEncoding::Utf8, true},
    {"bom only", "\xEF\xBB\xBF", u"", TTextEncoding::Utf8, true},
    // After a mark the file says it is UTF-8: a bad byte is replaced, not a
    // reason to switch to Windows-1252.
    {"bom then bad byte",
     "\xEF\xBB\xBF"
     "a\xE9",
     u"a\uFFFD", TTextEncoding::Utf8, true},
    {"utf8 euro nbsp",
     "1\xC2\xA0"
     "234,56 \xE2\x82\xAC",
     u"1\u00A0234,56 €", TTextEncoding::Utf8, false},
    {"utf8 astral", "\xF0\x9F\x98\x80", u"\U0001F600", TTextEncoding::Utf8, false},
    // A lone é (E9) or € (80) cannot be UTF-8: the file is Windows-1252.
    {"cp1252 e acute",
     "D\xE9"
     "bit;Cr\xE9"
     "dit",
     u"Débit;Crédit", TTextEncoding::Windows1252, false},
    {"cp1252 euro", "12,50 \x80", u"12,50 €", TTextEncoding::Windows1252, false},
    {"cp1252 nbsp and quotes",
     "1\xA0"
     "234 \x93x\x94 \x92",
     u"1\u00A0234 \u201Cx\u201D \u2019", TTextEncoding::Windows1252, false},
    // One bad sequence anywhere decides for the whole file.
    {"utf8 then one bad byte", "\xC3\xA9t\xE9", u"Ã©té", TTextEncoding::Windows1252, false},
    {"overlong slash", "\xC0\xAF", u"À¯", TTextEncoding::Windows1252, false},
    {"encoded surrogate", "\xED\xA0\x80", u"í\u00A0€", TTextEncoding::Windows1252, false},
    {"truncated at end", "a\xE2\x82", u"aâ‚", TTextEncoding::Windows1252, false},
    {"undefined cp1252 bytes", "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D",
     TTextEncoding::Windows1252, false},
};

INSTANTIATE_TEST_SUITE_P(Files, DecodeTextFileTest, testing::ValuesIn(FileCases));

struct TBytesCase {
  const char* Name;
  std::string Bytes;
  TTextEncoding Encoding;
  std::u16string Text;
};

void PrintTo(const TBytesCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class DecodeAsTest : public testing::TestWithParam<TBytesCase> {};

TEST_P(DecodeAsTest, Decodes) {
  const TBytesCase& Case = GetParam();
  EXPECT_EQ(Hex(DecodeAs(Case.Bytes, Case.Encoding)), Hex(Case.Text));
}

const TBytesCase BytesCases[] = {
    // No mark handling: a leading mark is a character.
    {"utf8 mark kept",
     "\xEF\xBB\xBF"
     "1",
     TTextEncoding::Utf8, u"\uFEFF1"},
    // Maximal malformed parts, one U+FFFD each: E2 82 is one part, then "a".
    {"utf8 truncated in middle",
     "\xE2\x82"
     "a",
     TTextEncoding::Utf8, u"\uFFFDa"},
    {"utf8 stray continuation", "\x80\x80", TTextEncoding::Utf8, u"\uFFFD\uFFFD"},
    {"utf8 above 10FFFF", "\xF4\x90\x80\x80", TTextEncoding::Utf8, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"utf8 overlong", "\xC1\xBF", TTextEncoding::Utf8, u"\uFFFD\uFFFD"},
    {"cp1252 all C0-FF as latin1", "\xC9\xE0\xFF", TTextEncoding::Windows1252, u"Éàÿ"},
    {"cp1252 80-9F", "\x80\x82\x8A\x8C\x96\x97\x9C\x9F", TTextEncoding::Windows1252, u"€‚ŠŒ–—œŸ"},
    // The eight places where ISO-8859-15 is not Latin-1, and neighbours that are.
    {"iso8859-15 changed", "\xA4\xA6\xA8\xB4\xB8\xBC\xBD\xBE", TTextEncoding::Iso8859_15,
     u"€ŠšŽžŒœŸ"},
    {"iso8859-15 unchanged", "\xA3\xA5\xA7\xE9\x80", TTextEncoding::Iso8859_15, u"£¥§é\u0080"},
};

INSTANTIATE_TEST_SUITE_P(Bytes, DecodeAsTest, testing::ValuesIn(BytesCases));

// Every byte of the single-byte encodings decodes to one unit that UTF-8
// encodes back to a valid text; so a decoded file can always be written out.
TEST(DecodeAs, SingleByteTablesAreTotal) {
  std::string All;
  for (int B = 0; B < 256; ++B) All.push_back(static_cast<char>(B));
  for (TTextEncoding Encoding : {TTextEncoding::Windows1252, TTextEncoding::Iso8859_15}) {
    const std::u16string Text = DecodeAs(All, Encoding);
    ASSERT_EQ(Text.size(), 256u);
    for (int B = 0; B < 256; ++B) EXPECT_NE(Text[static_cast<size_t>(B)], u'\uFFFD') << B;
    EXPECT_TRUE(IsValidUtf8(ToUtf8(Text)));
    EXPECT_EQ(DecodeAs(ToUtf8(Text), TTextEncoding::Utf8), Text);
  }
}

TEST(IsValidUtf8, BoundariesOfWellFormedSequences) {
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_TRUE(IsValidUtf8("\xC2\x80"));           // U+0080, the first two-byte form
  EXPECT_TRUE(IsValidUtf8("\xED\x9F\xBF"));       // U+D7FF, just below the surrogates
  EXPECT_TRUE(IsValidUtf8("\xEE\x80\x80"));       // U+E000, just above
  EXPECT_TRUE(IsValidUtf8("\xF4\x8F\xBF\xBF"));   // U+10FFFF
  EXPECT_FALSE(IsValidUtf8("\xE0\x9F\xBF"));      // overlong U+07FF
  EXPECT_FALSE(IsValidUtf8("\xF0\x8F\xBF\xBF"));  // overlong U+FFFF
  EXPECT_FALSE(IsValidUtf8("\xED\xBF\xBF"));      // a surrogate
  EXPECT_FALSE(IsValidUtf8("\xF5\x80\x80\x80"));
  EXPECT_FALSE(IsValidUtf8("\xFF"));
  EXPECT_FALSE(IsValidUtf8(std::string_view("\xC3", 1)));
}

}  // namespace
}  // namespace tallivo
