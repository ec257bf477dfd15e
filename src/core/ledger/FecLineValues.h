// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The FEC reader's values of a line (internal to the ledger room): the file's
// encoding found as the records go by, the fields' dates and the line's
// amount checked, the texts its messages quote.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "amounts/TextDecoding.h"
#include "ledger/FecFile.h"
#include "ledger/FecRecords.h"
#include "ledger/FecValues.h"

namespace tallivo::fec {

// Characters of a field quoted in a message; past them, "…".
inline constexpr std::size_t QuotedLength = 40;

// A field as a message shows it: decoded, cut after QuotedLength characters.
std::string Shown(TTextEncoding Encoding, std::string_view Raw);
// Shown between French quotes: "« 12,3x »".
std::string Quoted(TTextEncoding Encoding, std::string_view Raw);

// Whether Bytes holds a byte from 80 to 9F, sixteen at a time.
bool HasC1Byte(std::string_view Bytes);

// The encoding of a whole file: UTF-8 when it is valid UTF-8, else
// Windows-1252 when it holds a byte from 80 to 9F, else ISO-8859-15.
TTextEncoding EncodingOf(std::string_view Bytes);

// The file's encoding, found as its records are read: each record is checked
// right after it is split, while its bytes are in the cache, rather than in a
// pass over the whole file of its own. A message that quotes a field before
// the end asks for the whole file's encoding at once (Known).
class TEncodingCheck {
 public:
  explicit TEncodingCheck(TTextEncoding Known) : FEncoding(Known), FKnown(true) {}
  explicit TEncodingCheck(std::string_view Bytes) : FBytes(Bytes) {}

  // Checks the bytes from where the last check ended (or the file's start)
  // to End. Inline: called for every record.
  void Check(std::size_t End) {
    if (FKnown || End <= FChecked) return;
    const std::size_t end = std::min(End, FBytes.size());
    const std::string_view part = FBytes.substr(FChecked, end - FChecked);
    if (FUtf8SoFar && !IsValidUtf8(part)) {
      FUtf8SoFar = false;
      // What was valid UTF-8 may still hold bytes from 80 to 9F.
      if (HasC1Byte(FBytes.substr(0, FChecked))) Settle(TTextEncoding::Windows1252);
    }
    if (!FKnown && !FUtf8SoFar && HasC1Byte(part)) Settle(TTextEncoding::Windows1252);
    FChecked = end;
  }

  // The file's encoding, from all of its bytes.
  TTextEncoding Known() {
    if (!FKnown) Settle(EncodingOf(FBytes));
    return FEncoding;
  }

  // The file's encoding once every record has been checked.
  TTextEncoding Final() {
    Check(FBytes.size());
    if (!FKnown) Settle(FUtf8SoFar ? TTextEncoding::Utf8 : TTextEncoding::Iso8859_15);
    return FEncoding;
  }

 private:
  void Settle(TTextEncoding Encoding) {
    FEncoding = Encoding;
    FKnown = true;
  }

  std::string_view FBytes;
  TTextEncoding FEncoding = TTextEncoding::Utf8;
  bool FKnown = false;
  bool FUtf8SoFar = true;
  std::size_t FChecked = 0;
};

// AddFec, its common case (the same scale, no overflow) inline.
__attribute__((always_inline)) inline TFecDecimal Added(const TFecDecimal& A,
                                                        const TFecDecimal& B) {
  TFecInt sum = 0;
  if (A.Scale == B.Scale && !__builtin_add_overflow(A.Mantissa, B.Mantissa, &sum))
    return {sum, A.Scale};
  return AddFec(A, B);
}

// The plainest amount of the law's form: up to 18 digits with at most one
// "," or "." among them, nothing else. Read here, in the line's loop, as
// ReadFecAmountAnyForm would read it; false for any other text, which that
// reads (or refuses).
struct TShortAmount {
  std::int64_t Mantissa = 0;
  int Scale = 0;
};

__attribute__((always_inline)) inline bool ReadShortAmount(std::string_view Text,
                                                           TShortAmount& Amount) {
  if (Text.empty() || Text.size() > 19) return false;
  std::int64_t value = 0;
  int scale = 0;
  bool fraction = false;
  std::size_t digits = 0;
  for (const char c : Text) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      ++digits;
      scale += fraction ? 1 : 0;
    } else if ((c == ',' || c == '.') && !fraction && digits > 0) {
      fraction = true;
    } else {
      return false;
    }
  }
  if (digits > 18 || (fraction && scale == 0) || scale > 9) return false;
  Amount = {value, scale};
  return true;
}

// The fields' values a line is checked by, and its amount.
class TLineReader {
 public:
  TLineReader(std::string_view Bytes, TEncodingCheck& Encoding, TFecAmountForm Form,
              const std::array<int, FecFieldCount>& Columns)
      : FBytes(Bytes), FEncoding(&Encoding), FForm(Form), FColumns(Columns) {}

  void Set(const TSpan* Spans, std::size_t Line) {
    FSpans = Spans;
    FLine = Line;
  }

  // Inlined: a few calls for each line of the file.
  __attribute__((always_inline)) std::string_view Raw(TFecField Which) const {
    const TSpan& span = FSpans[FColumns[static_cast<std::size_t>(Which)]];
    return {FBytes.data() + span.Begin, span.End - span.Begin};
  }
  __attribute__((always_inline)) std::string_view Trimmed(TFecField Which) const {
    return TrimBlanks(Raw(Which));
  }

  // Checks a date field; its form when it holds one.
  std::optional<TFecDateForm> Date(TFecField Which, bool Required, TFecDateForm Expected) const {
    const std::string_view raw = Trimmed(Which);
    // Most lines repeat the date of the field or line before.
    if (!raw.empty() && raw.size() == FLastDateSize &&
        (raw.size() == 8    ? std::memcmp(raw.data(), FLastDate.data(), 8) == 0
         : raw.size() == 10 ? std::memcmp(raw.data(), FLastDate.data(), 10) == 0
                            : std::memcmp(raw.data(), FLastDate.data(), raw.size()) == 0))
      return FLastForm;
    return OtherDate(raw, Which, Required, Expected);
  }

  // Date for a field that does not repeat the last date read.
  __attribute__((noinline)) std::optional<TFecDateForm> OtherDate(std::string_view Raw,
                                                                  TFecField Which, bool Required,
                                                                  TFecDateForm Expected) const;

  // Debit − Credit, or Montant signed by Sens.
  TFecDecimal Amount() const {
    const auto amount = [&](TFecField Which) {
      const std::string_view raw = Raw(Which);
      const auto value = ReadFecAmountAnyForm(raw);
      if (!value) {
        throw EFecError(FLine, "montant " + std::string(FecFieldName(Which)) +
                                   " incorrect : " + Quoted(FEncoding->Known(), raw) + ".");
      }
      return *value;
    };
    if (FForm == TFecAmountForm::DebitCredit) {
      TShortAmount debit;
      TShortAmount credit;
      if (ReadShortAmount(Raw(TFecField::Debit), debit) &&
          ReadShortAmount(Raw(TFecField::Credit), credit) && debit.Scale == credit.Scale)
        return {TFecInt{debit.Mantissa} - TFecInt{credit.Mantissa}, debit.Scale};
      return SubtractFec(amount(TFecField::Debit), amount(TFecField::Credit));
    }
    TFecDecimal value = amount(TFecField::Montant);
    const std::string_view sens = Trimmed(TFecField::Sens);
    if (sens == "D" || sens == "d" || sens == "+1" || sens == "1") return value;
    if (sens == "C" || sens == "c" || sens == "-1") return {-value.Mantissa, value.Scale};
    if (sens.empty()) throw EFecError(FLine, "le sens (Sens) manque.");
    throw EFecError(FLine,
                    "sens " + Quoted(FEncoding->Known(), sens) + " incorrect (attendu D ou C).");
  }

 private:
  std::string_view FBytes;
  TEncodingCheck* FEncoding;
  TFecAmountForm FForm;
  const std::array<int, FecFieldCount>& FColumns;
  const TSpan* FSpans = nullptr;
  std::size_t FLine = 0;
  // The last date read right (ReadFecDate takes 8 or 10 bytes).
  mutable std::array<char, 10> FLastDate{};
  mutable std::size_t FLastDateSize = 0;
  mutable TFecDateForm FLastForm = TFecDateForm::Compact;
};

// "17 champs au lieu de 18."
std::string FieldsMessage(std::size_t Got, std::size_t Expected);

}  // namespace tallivo::fec
