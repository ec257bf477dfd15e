// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Workbooks made in the tests: zips of chosen entries (libzip, through a
// temporary file), the smallest .xlsx and .ods around a sheet's XML, and the
// corpus files LibreOffice saved.

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace tallivo::test {

inline std::string FileBytes(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  EXPECT_TRUE(in) << Path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Only for the tests of this folder: the bank tests have their own corpus.
#ifdef TALLIVO_WORKBOOK_DATA
inline std::string CorpusFile(const std::string& Name) {
  return FileBytes(std::string(TALLIVO_WORKBOOK_DATA) + "/" + Name);
}
#endif

struct TZipEntry {
  std::string Name;
  std::string Bytes;
};

// A zip of the entries in order, deflated (the first stored when Store).
inline std::string ZipOf(const std::vector<TZipEntry>& Entries, bool StoreFirst = false) {
  char path[] = "/tmp/tallivo-zip-test-XXXXXX";
  const int descriptor = mkstemp(path);
  EXPECT_GE(descriptor, 0);
  close(descriptor);
  int error = 0;
  zip_t* archive = zip_open(path, ZIP_TRUNCATE, &error);
  EXPECT_NE(archive, nullptr);
  bool first = true;
  for (const TZipEntry& entry : Entries) {
    zip_source_t* source = zip_source_buffer(archive, entry.Bytes.data(), entry.Bytes.size(), 0);
    const zip_int64_t index = zip_file_add(archive, entry.Name.c_str(), source, ZIP_FL_OVERWRITE);
    EXPECT_GE(index, 0);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                             first && StoreFirst ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
    first = false;
  }
  EXPECT_EQ(zip_close(archive), 0);
  std::string bytes = FileBytes(path);
  unlink(path);
  return bytes;
}

inline const std::string XlsxWorkbook =
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="Feuil1" sheetId="1" r:id="rId1"/></sheets></workbook>)";
inline const std::string XlsxRels =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Target="worksheets/sheet1.xml" Type="worksheet"/></Relationships>)";

// An .xlsx of one sheet "Feuil1" whose <sheetData> holds Rows.
inline std::string XlsxOfRows(const std::string& Rows, const std::string& SharedStrings = "") {
  std::vector<TZipEntry> entries{
      {"xl/workbook.xml", XlsxWorkbook},
      {"xl/_rels/workbook.xml.rels", XlsxRels},
      {"xl/worksheets/sheet1.xml",
       R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
       "<sheetData>" +
           Rows + "</sheetData></worksheet>"}};
  if (!SharedStrings.empty()) entries.push_back({"xl/sharedStrings.xml", SharedStrings});
  return ZipOf(entries);
}

// An .ods of one table "Feuil1" holding Rows (table:table-row elements).
inline std::string OdsOfRows(const std::string& Rows) {
  return ZipOf(
      {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
       {"content.xml",
        R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
        R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
        R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0">)"
        R"(<office:body><office:spreadsheet><table:table table:name="Feuil1">)" +
            Rows + "</table:table></office:spreadsheet></office:body></office:document-content>"}},
      true);
}

}  // namespace tallivo::test
