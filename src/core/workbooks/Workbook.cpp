// SPDX-License-Identifier: GPL-3.0-or-later
#include "workbooks/Workbook.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace tallivo {

namespace {

// Turns cell values and places into the text a spreadsheet shows, and calendar days into serials
// and back. CellText chooses by the cell's kind: numbers go through NumberText, dates through
// SerialDateText, and texts are copied. Both date directions rest on DaysFromCivil and
// CivilFromDays, counted from SerialBase, and step around the day 60 that the 1900 system adds.
// CellName builds on ColumnLetters, which ColumnOfLetters inverts for names of up to three
// letters.
bool IsPlainNameChar(char16_t C) {
  return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || (C >= u'0' && C <= u'9') ||
         C == u'_' || C >= 0x00C0;
}

void AppendAscii(std::u16string& Out, std::string_view Text) {
  for (const char c : Text) Out.push_back(static_cast<char16_t>(c));
}

// Days from 1970-01-01 of a civil date, and back (Howard Hinnant's algorithms).
std::int64_t DaysFromCivil(std::int64_t Year, unsigned Month, unsigned Day) {
  // Years run from March here, so January and February belong to the year before and a leap day
  // comes last. 1970-01-01 becomes year 1969, era 4, day 135080 of the era, and the result is 0.
  Year -= Month <= 2;
  // Division truncates towards zero, so negative years are shifted first to make the era round
  // down.
  const std::int64_t era = (Year >= 0 ? Year : Year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(Year - era * 400);
  const unsigned dayOfYear = (153 * (Month > 2 ? Month - 3 : Month + 9) + 2) / 5 + Day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

void CivilFromDays(std::int64_t Days, int& Year, int& Month, int& Day) {
  Days += 719468;
  const std::int64_t era = (Days >= 0 ? Days : Days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(Days - era * 146097);
  const unsigned yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned shifted = (5 * dayOfYear + 2) / 153;
  Day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
  Month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
  Year = static_cast<int>(static_cast<std::int64_t>(yearOfEra) + era * 400 + (Month <= 2));
}

// Serial 0 is 1899-12-31 up to the 1900-02-29 the 1900 system counts, and
// 1899-12-30 after it.
const std::int64_t SerialBase = DaysFromCivil(1899, 12, 30);
constexpr double LastSerial = 2958465.0;  // 9999-12-31

}  // namespace

std::u16string ColumnLetters(std::uint32_t Column) {
  std::u16string letters;
  std::uint64_t rest = static_cast<std::uint64_t>(Column) + 1;
  // Letters have no zero digit, hence the "- 1" at each step. Column 27 starts as 28: digit 1
  // gives "B", the rest 1 gives "A", and the name is "AB". The 64-bit rest keeps the "+ 1" from
  // wrapping at the largest column.
  while (rest > 0) {
    const std::uint64_t digit = (rest - 1) % 26;
    letters.insert(letters.begin(), static_cast<char16_t>(u'A' + digit));
    rest = (rest - 1) / 26;
  }
  return letters;
}

std::int64_t ColumnOfLetters(std::u16string_view Letters) {
  // Three letters reach "ZZZ", column 18277, which is past the widest sheet, so a caller must
  // still check the result against its own bound.
  if (Letters.empty() || Letters.size() > 3) return -1;
  std::int64_t column = 0;
  for (const char16_t c : Letters) {
    std::int64_t digit = 0;
    if (c >= u'A' && c <= u'Z') {
      digit = c - u'A' + 1;
    } else if (c >= u'a' && c <= u'z') {
      digit = c - u'a' + 1;
    } else {
      return -1;
    }
    column = column * 26 + digit;
  }
  return column - 1;
}

std::u16string CellName(std::u16string_view Sheet, std::uint32_t Row, std::uint32_t Column) {
  bool plain = !Sheet.empty();
  for (const char16_t c : Sheet) plain = plain && IsPlainNameChar(c);
  std::u16string name;
  if (plain) {
    name = Sheet;
  } else {
    name = u"'";
    for (const char16_t c : Sheet) {
      name.push_back(c);
      // A quote inside a quoted sheet name is doubled, so that it does not end the name.
      if (c == u'\'') name.push_back(c);
    }
    name += u"'";
  }
  name += u"!";
  name += ColumnLetters(Column);
  AppendAscii(name, std::to_string(static_cast<std::uint64_t>(Row) + 1));
  return name;
}

std::string NumberText(double Value) {
  if (!std::isfinite(Value)) return {};
  if (Value == 0.0) return "0";
  // "-d.dddddddddddddde+XXX": the 15 significant digits, correctly rounded;
  // to_chars, unlike printf, writes "." whatever the locale.
  char buffer[40];
  // One byte is held back for the terminator, which strtol needs below to stop after the exponent.
  char* end = std::to_chars(std::begin(buffer), std::end(buffer) - 1, Value,
                            std::chars_format::scientific, 14)
                  .ptr;
  *end = '\0';
  const std::string_view text(buffer, static_cast<size_t>(end - buffer));
  const size_t e = text.find('e');
  const bool negative = text.front() == '-';
  std::string digits;
  for (size_t i = negative ? 1 : 0; i < e; ++i)
    if (text[i] != '.') digits.push_back(text[i]);
  const long exponent = std::strtol(buffer + e + 1, nullptr, 10);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // The point goes after digit exponent + 1.
  const long pointAt = exponent + 1;
  std::string out = negative ? "-" : "";
  const auto count = static_cast<long>(digits.size());
  // 0.05 has digits "5" and exponent -2, so pointAt is -1 and one zero goes between "0." and the
  // digits. 1234.5 has digits "12345" and pointAt 4, which splits them after the fourth.
  if (pointAt <= 0) {
    out += "0.";
    out.append(static_cast<size_t>(-pointAt), '0');
    out += digits;
  } else if (pointAt >= count) {
    out += digits;
    out.append(static_cast<size_t>(pointAt - count), '0');
  } else {
    out.append(digits, 0, static_cast<size_t>(pointAt));
    out += '.';
    out.append(digits, static_cast<size_t>(pointAt), std::string::npos);
  }
  return out;
}

std::u16string SerialDateText(double Serial) {
  // Written as a negated range so that NaN is refused too. The "+ 1.0" lets in any time of day on
  // the last date.
  if (!(Serial >= 1.0 && Serial < LastSerial + 1.0)) return {};
  const auto day = static_cast<std::int64_t>(std::floor(Serial));
  int year = 1900, month = 2, dayOfMonth = 29;
  // Day 60 keeps the initial 29/02/1900, which no real calendar day gives. Below it the base is
  // one day later: serial 1 is SerialBase + 2, or 01/01/1900.
  if (day < 60) {
    CivilFromDays(SerialBase + day + 1, year, month, dayOfMonth);
  } else if (day > 60) {
    CivilFromDays(SerialBase + day, year, month, dayOfMonth);
  }
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", dayOfMonth, month, year);
  std::u16string out;
  AppendAscii(out, buffer);
  return out;
}

double DateSerial(int Year, int Month, int Day) {
  if (Year < 1900 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > 31) return 0.0;
  if (Year == 1900 && Month == 2 && Day == 29) return 60.0;
  const std::int64_t days =
      DaysFromCivil(Year, static_cast<unsigned>(Month), static_cast<unsigned>(Day));
  int y = 0, m = 0, d = 0;
  CivilFromDays(days, y, m, d);
  // A day the month does not have rolls over into the next month: 31/04 comes back as 01/05, and
  // the mismatch gives 0.
  if (y != Year || m != Month || d != Day) return 0.0;  // 31/04 and the like
  std::int64_t serial = days - SerialBase;
  if (serial <= 60) serial -= 1;
  return static_cast<double>(serial);
}

std::u16string CellText(const TWorkbookCell& Cell) {
  switch (Cell.Kind) {
    case TWorkbookCellKind::Number: {
      std::string text = NumberText(Cell.Number);
      if (!text.empty() && Cell.Decimals > 0) {
        const size_t point = text.find('.');
        const size_t shown = point == std::string::npos ? 0 : text.size() - point - 1;
        // "3" under two decimals gets its point here and then two zeros, "3.00"; "12.5" lacks only
        // one, "12.50". When the text already has enough decimals, nothing is added.
        if (point == std::string::npos) text += '.';
        if (shown < Cell.Decimals) text.append(Cell.Decimals - shown, '0');
      }
      std::u16string out;
      AppendAscii(out, text);
      return out;
    }
    case TWorkbookCellKind::Date:
      return SerialDateText(Cell.Number);
    case TWorkbookCellKind::Text:
      break;
  }
  return Cell.Text;
}

}  // namespace tallivo
