// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkbookInput.h"

#include "CommandLineValues.h"
#include "amounts/FormatSettings.h"
#include "amounts/TextDecoding.h"
#include "amounts/TextEncoding.h"
#include "workbooks/WorkbookAmounts.h"
#include "workbooks/WorkbookRead.h"

namespace tallivo::cli {

// Reads the amounts of one sheet of a workbook, or returns std::nullopt so that the caller can
// read the bytes as text. The bytes must look like a workbook, then open, then leave no sheet or
// column undecided; a failure at the last two steps becomes a TUsageError with its message in
// UTF-8.
std::optional<TAmountReading> ReadWorkbookInput(const std::string& Bytes, const std::string& Sheet,
                                                const std::string& Column) {
  if (!LooksLikeWorkbook(Bytes)) {
    if (!Sheet.empty() || !Column.empty())
      throw TUsageError{
          "--feuille et --colonne ne valent que pour un classeur (.xlsx, .ods, .xls)."};
    return std::nullopt;
  }
  TWorkbook book;
  try {
    book = ReadWorkbook(Bytes);
  } catch (const EWorkbookError& e) {
    throw TUsageError{e.what()};
  }
  TWorkbookAmounts read = ReadWorkbookAmounts(
      book, {DecodeAs(Sheet, TTextEncoding::Utf8), DecodeAs(Column, TTextEncoding::Utf8)},
      FormatSettings);
  // Tested before Choices alone, because a refusal can come with choices, which then complete its
  // message.
  if (!read.Refusal.empty()) {
    std::string message = ToUtf8(read.Refusal);
    if (!read.Choices.empty()) message += " " + ToUtf8(ChoicesText(read.Choices));
    throw TUsageError{message};
  }
  // Choices without a refusal mean that the pick is still open, so Reading is not used.
  if (!read.Choices.empty()) throw TUsageError{ToUtf8(ChoicesText(read.Choices))};
  return std::move(read.Reading);
}

}  // namespace tallivo::cli
