// SPDX-License-Identifier: GPL-3.0-or-later
#include "workbooks/WorkbookRead.h"

#include "workbooks/OdsReader.h"
#include "workbooks/XlsReader.h"
#include "workbooks/XlsxReader.h"
#include "workbooks/ZipArchive.h"

namespace tallivo {

namespace {

// Recognises a workbook by its first bytes and, for a zip, by its entries, then hands the bytes to
// the matching reader. WorkbookFormOf turns a zip's failure to open into None, and ReadWorkbook
// opens such a zip a second time so that the error raised there reaches the caller.
// LooksLikeWorkbook checks only the leading bytes, so it can be true where the form is None.
constexpr std::string_view ZipMagic("PK\x03\x04", 4);
constexpr std::string_view Ole2Magic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr std::string_view OdsMime = "application/vnd.oasis.opendocument.spreadsheet";

}  // namespace

bool LooksLikeWorkbook(std::string_view Bytes) {
  return Bytes.starts_with(ZipMagic) || Bytes.starts_with(Ole2Magic);
}

TWorkbookForm WorkbookFormOf(std::string_view Bytes) {
  if (Bytes.starts_with(Ole2Magic)) return TWorkbookForm::Xls;
  if (!Bytes.starts_with(ZipMagic)) return TWorkbookForm::None;
  try {
    TWorkbookLimits limits;
    limits.InflatedBytes = 4096;  // enough for a mimetype entry
    TZipArchive zip(Bytes, limits);
    if (zip.Has("xl/workbook.xml")) return TWorkbookForm::Xlsx;
    // The entry must equal the type exactly. One that inflates past the small limit raises
    // EWorkbookError, which ends as None like any other zip error.
    if (zip.Has("mimetype") && zip.Read("mimetype") == OdsMime) return TWorkbookForm::Ods;
  } catch (const EWorkbookError&) {
  }
  return TWorkbookForm::None;
}

TWorkbook ReadWorkbook(std::string_view Bytes, const TWorkbookLimits& Limits) {
  switch (WorkbookFormOf(Bytes)) {
    case TWorkbookForm::Xlsx:
      return ReadXlsx(Bytes, Limits);
    case TWorkbookForm::Ods:
      return ReadOds(Bytes, Limits);
    case TWorkbookForm::Xls:
      return ReadXls(Bytes, Limits);
    case TWorkbookForm::None:
      break;
  }
  if (Bytes.starts_with(ZipMagic)) {
    // Opens the zip again for its own message: broken, or no workbook inside.
    const TZipArchive zip(Bytes, Limits);
    throw EWorkbookError("Le fichier est une archive zip mais pas un classeur .xlsx ni .ods.");
  }
  throw EWorkbookError("Le fichier n'est pas un classeur .xlsx, .ods ni .xls.");
}

}  // namespace tallivo
