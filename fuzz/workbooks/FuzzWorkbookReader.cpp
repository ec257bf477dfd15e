// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the workbook readers, as a whole file and as the
// XML parts of an .xlsx or an .ods built around them, under small bounds, and
// checks what comes back: a refusal (EWorkbookError) or sheets whose rows and
// cells are in order, inside the bounds, and whose amounts read without
// throwing. Input: one byte choosing where the bytes go, then the bytes.
//
// Any other exception escapes and ends the run, as does a failed check.
//
// .xls files (OLE2) are left out: libfreexl reads them in a child process
// (XlsReader.h), where the sanitizer reports the library's own overruns as
// crashes of the child; the sandbox around it has its test
// (XlsSandboxTest).

#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "workbooks/WorkbookAmounts.h"
#include "workbooks/WorkbookRead.h"

namespace {

using namespace tallivo;

[[noreturn]] void Fail(const char* What) {
  std::fprintf(stderr, "check failed: %s\n", What);
  std::abort();
}

void Check(bool Condition, const char* What) {
  if (!Condition) Fail(What);
}

struct TEntry {
  const char* Name;
  std::string_view Bytes;
};

// A zip of the entries, made in memory by libzip.
std::string ZipOf(const std::vector<TEntry>& Entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_error_fini(&error);
  if (source == nullptr) Fail("zip source");
  zip_source_keep(source);
  zip_t* archive = zip_open_from_source(source, ZIP_TRUNCATE, nullptr);
  if (archive == nullptr) Fail("zip open");
  for (const TEntry& entry : Entries) {
    zip_source_t* data = zip_source_buffer(archive, entry.Bytes.data(), entry.Bytes.size(), 0);
    if (data == nullptr || zip_file_add(archive, entry.Name, data, 0) < 0) Fail("zip add");
  }
  if (zip_close(archive) != 0) Fail("zip close");
  std::string bytes;
  if (zip_source_open(source) == 0) {
    char chunk[4096];
    zip_int64_t got = 0;
    while ((got = zip_source_read(source, chunk, sizeof chunk)) > 0)
      bytes.append(chunk, static_cast<size_t>(got));
    zip_source_close(source);
  }
  zip_source_free(source);
  return bytes;
}

const std::string_view Workbook =
    R"(<workbook><workbookPr date1904="1"/><sheets><sheet name="A" r:id="r1"/>)"
    R"(<sheet name="B" r:id="r2"/></sheets></workbook>)";
const std::string_view Rels =
    R"(<Relationships><Relationship Id="r1" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="r2" Target="/xl/worksheets/sheet2.xml"/></Relationships>)";
const std::string_view Sheet =
    R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" s="1"><v>2</v>)"
    R"(</c></row><row><c t="s"><v>1</v></c></row></sheetData></worksheet>)";
const std::string_view Styles =
    R"(<styleSheet><numFmts><numFmt numFmtId="164" formatCode="dd/mm/yy"/></numFmts>)"
    R"(<cellXfs><xf numFmtId="0"/><xf numFmtId="164"/></cellXfs></styleSheet>)";
const std::string_view Strings = R"(<sst><si><t>Montant</t></si><si><t>1 234,56</t></si></sst>)";
const std::string_view OdsMime = "application/vnd.oasis.opendocument.spreadsheet";

std::string Wrapped(uint8_t Form, std::string_view Bytes) {
  switch (Form % 5) {
    case 1:  // the first sheet
      return ZipOf({{"xl/workbook.xml", Workbook},
                    {"xl/_rels/workbook.xml.rels", Rels},
                    {"xl/worksheets/sheet1.xml", Bytes},
                    {"xl/worksheets/sheet2.xml", Sheet},
                    {"xl/sharedStrings.xml", Strings},
                    {"xl/styles.xml", Styles}});
    case 2:  // the shared strings and the styles
      return ZipOf({{"xl/workbook.xml", Workbook},
                    {"xl/_rels/workbook.xml.rels", Rels},
                    {"xl/worksheets/sheet1.xml", Sheet},
                    {"xl/sharedStrings.xml", Bytes},
                    {"xl/styles.xml", Bytes}});
    case 3:  // the workbook part
      return ZipOf({{"xl/workbook.xml", Bytes},
                    {"xl/_rels/workbook.xml.rels", Rels},
                    {"xl/worksheets/sheet1.xml", Sheet},
                    {"xl/sharedStrings.xml", Strings}});
    case 4:  // an .ods's content
      return ZipOf({{"mimetype", OdsMime}, {"content.xml", Bytes}});
    default:
      return std::string(Bytes);
  }
}

void CheckBook(const TWorkbook& Book, const TWorkbookLimits& Limits) {
  size_t cells = 0;
  for (const TWorkbookSheet& sheet : Book.Sheets) {
    for (size_t r = 0; r < sheet.Rows.size(); ++r) {
      const TWorkbookRow& row = sheet.Rows[r];
      Check(row.Row < Limits.Rows, "row inside the bounds");
      Check(r == 0 || sheet.Rows[r - 1].Row < row.Row, "rows in order");
      Check(!row.Cells.empty(), "no empty row kept");
      for (size_t c = 0; c < row.Cells.size(); ++c) {
        Check(row.Cells[c].Column < Limits.Columns, "column inside the bounds");
        Check(c == 0 || row.Cells[c - 1].Column < row.Cells[c].Column, "cells in order");
      }
      cells += row.Cells.size();
    }
  }
  Check(cells <= Limits.Cells, "cells inside the bounds");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size == 0) return 0;
  const std::string bytes =
      Wrapped(Data[0], std::string_view(reinterpret_cast<const char*>(Data) + 1, Size - 1));
  if (WorkbookFormOf(bytes) == TWorkbookForm::Xls) return 0;
  TWorkbookLimits limits;
  limits.InflatedBytes = 1 << 22;
  limits.XmlElements = 100'000;
  limits.Cells = 20'000;
  limits.Rows = 100'000;
  limits.Columns = 1'000;
  TWorkbook book;
  try {
    book = ReadWorkbook(bytes, limits);
  } catch (const EWorkbookError&) {
    return 0;
  }
  CheckBook(book, limits);
  for (const TWorkbookPick& pick : {TWorkbookPick{}, TWorkbookPick{u"A", u"B"}}) {
    const TWorkbookAmounts read = ReadWorkbookAmounts(book, pick, {u',', u' '});
    Check(read.Reading.Errors.empty() || read.Reading.Amounts.empty(), "all or nothing");
    Check(read.Reading.Amounts.size() == read.Reading.Lines.size(), "a line per amount");
    Check(read.Choices.empty() || read.Reading.Amounts.empty(), "no amounts while choosing");
    for (const TCellAmount& amount : read.Reading.Amounts)
      Check(!amount.Exact.empty(), "an amount has digits");
  }
  return 0;
}
