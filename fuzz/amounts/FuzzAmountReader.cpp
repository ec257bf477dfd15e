// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the amount reader, as a file and, once decoded, as
// pasted text and as a single cell, and checks what it gives against the
// other reading functions. Input: one byte choosing the settings, then the
// file's bytes.
//
// Any exception escapes and ends the run (the reader throws nothing but
// bad_alloc), as does a failed check (abort, with the text on stderr).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "amounts/AmountCell.h"
#include "amounts/AmountReader.h"
#include "amounts/AmountText.h"
#include "amounts/CsvReader.h"
#include "amounts/TextDecoding.h"
#include "amounts/TypedAmount.h"

namespace {

using namespace tallivo;

struct TSettingsChoice {
  TFormatSettings Settings;
  // Whether a shown amount reads back: the decimal separator is not a
  // character that reading takes for something else.
  bool ReadsBack;
};

const TSettingsChoice Choices[] = {
    {{u',', u' '}, true},           {{u'.', u','}, true},   {{u',', u'\0'}, true},
    {{u'\u066B', u'\u066C'}, true}, {{u'\0', u'\0'}, true}, {{u'e', u'\0'}, false},
    {{u' ', u'.'}, false},          {{u'5', u'\0'}, false}, {{u'-', u'+'}, false},
};

[[noreturn]] void Fail(const char* What, std::u16string_view Text) {
  std::fprintf(stderr, "check failed: %s\ntext: '%s' (%zu units)\n", What, ToUtf8(Text).c_str(),
               Text.size());
  std::abort();
}

void Check(bool Condition, const char* What, std::u16string_view Text) {
  if (!Condition) Fail(What, Text);
}

// -?(0|[1-9][0-9]*)(\.[0-9]+)?, and no "-" before a zero.
bool IsCanonical(std::string_view Exact) {
  const bool Negative = Exact.starts_with('-');
  if (Negative) Exact.remove_prefix(1);
  const size_t Point = Exact.find('.');
  const std::string_view Integer = Exact.substr(0, Point);
  if (Integer.empty() || (Integer.size() > 1 && Integer.front() == '0')) return false;
  if (Integer.find_first_not_of("0123456789") != std::string_view::npos) return false;
  if (Point != std::string_view::npos) {
    const std::string_view Fraction = Exact.substr(Point + 1);
    if (Fraction.empty() || Fraction.find_first_not_of("0123456789") != std::string_view::npos)
      return false;
  }
  return !Negative || Exact.find_first_not_of("0.") != std::string_view::npos;
}

void CheckAmount(const TCellAmount& Amount, const TSettingsChoice& Choice,
                 std::u16string_view Text) {
  Check(IsCanonical(Amount.Exact), "exact decimal not canonical", Text);
  const char16_t Decimal =
      Choice.Settings.DecimalSeparator == u'\0' ? u'.' : Choice.Settings.DecimalSeparator;
  std::u16string Expected;
  for (const char C : Amount.Exact) Expected.push_back(C == '.' ? Decimal : char16_t(C));
  Check(Amount.Shown == Expected, "shown text is not the exact decimal", Text);
  // The exact form is itself a cell the reader takes, to the same amount.
  const std::u16string ExactText(Amount.Exact.begin(), Amount.Exact.end());
  const TCellReading Again = ReadAmountCell(ExactText, Choice.Settings);
  Check(Again.Status == TCellStatus::Amount && Again.Amount == Amount,
        "the exact form does not read back to the same amount", Text);
  if (!Choice.ReadsBack) return;
  float Listed = 0.0f;
  try {
    Listed = StrToAmount(Amount.Shown, Choice.Settings);
  } catch (...) {
    Fail("the list cannot read the shown text", Text);
  }
  Check(Listed == Amount.Value, "the list reads another value", Text);
  Check(TypedExactDecimal(Amount.Shown, Choice.Settings) == Amount.Exact,
        "typed exact decimal differs from the reader's", Text);
}

void CheckReading(const TAmountReading& Reading, const TSettingsChoice& Choice,
                  std::u16string_view Text) {
  Check(Reading.Errors.empty() || Reading.Amounts.empty(), "amounts beside errors", Text);
  size_t Previous = 0;
  for (const TLineError& Error : Reading.Errors) {
    Check(Error.Line > Previous, "fault lines not increasing", Text);
    Previous = Error.Line;
    const std::u16string Prefix = u"Ligne " + IntToStr(static_cast<int32_t>(Error.Line)) + u" : ";
    Check(Error.Message.starts_with(Prefix), "message does not name its line", Text);
  }
  for (const TCellAmount& Amount : Reading.Amounts) CheckAmount(Amount, Choice, Text);
}

void CheckDecoding(std::string_view Bytes, const TDecodedText& Decoded) {
  // Decoded text never holds a lone surrogate, so it encodes and decodes back.
  const std::string Utf8 = ToUtf8(Decoded.Text);
  Check(IsValidUtf8(Utf8), "decoded text does not encode to valid UTF-8", Decoded.Text);
  Check(DecodeAs(Utf8, TTextEncoding::Utf8) == Decoded.Text, "UTF-8 round trip", Decoded.Text);
  if (!Decoded.HadBom && IsValidUtf8(Bytes)) {
    Check(Decoded.Encoding == TTextEncoding::Utf8 && Utf8 == Bytes, "valid UTF-8 not kept",
          Decoded.Text);
  }
}

void CheckRecords(std::u16string_view Text) {
  for (const char16_t Separator : {u'\t', u';', u',', u'\0'}) {
    TCsvReader Reader(Text, Separator);
    TCsvRecord Record;
    size_t Previous = 0;
    while (Reader.Next(Record)) {
      Check(Record.Line > Previous && !Record.Cells.empty(), "record lines", Text);
      Previous = Record.Line;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  const TSettingsChoice& Choice = Choices[Data[0] % std::size(Choices)];
  const std::string_view Bytes(reinterpret_cast<const char*>(Data + 1), Size - 1);

  const TDecodedText Decoded = DecodeTextFile(Bytes);
  CheckDecoding(Bytes, Decoded);
  const std::u16string& Text = Decoded.Text;
  CheckRecords(Text);

  const TAmountReading FromFile = ReadAmountFile(Bytes, Choice.Settings);
  CheckReading(FromFile, Choice, Text);
  const TAmountReading Pasted = ReadPastedAmounts(Text, Choice.Settings);
  CheckReading(Pasted, Choice, Text);
  // A text with no line end and no tab is one cell when pasted.
  if (Text.find_first_of(u"\r\n\t\"") == std::u16string::npos) {
    const TCellReading Cell = ReadAmountCell(Text, Choice.Settings);
    if (Cell.Status == TCellStatus::Amount) {
      CheckAmount(Cell.Amount, Choice, Text);
      Check(Pasted.Amounts.size() == 1 && Pasted.Amounts[0] == Cell.Amount,
            "a pasted cell reads otherwise than the cell", Text);
    }
  }

  // The typed rules: a normalised amount field has no blank at either end,
  // and its exact decimal, when it reads, is canonical.
  if (const auto Field = NormaliseAddedAmount(Text, Choice.Settings)) {
    Check(Field->empty() || (Field->front() > 32 && Field->back() > 32),
          "normalised field not trimmed", Text);
    try {
      Check(IsCanonical(TypedExactDecimal(*Field, Choice.Settings)),
            "typed exact decimal not canonical", Text);
    } catch (const EConvertError&) {
    }
  }
  return 0;
}
