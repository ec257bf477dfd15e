// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A written workbook opened by LibreOffice Calc headless and saved as CSV:
// what a user sees once the file is open, with no repair question (a file
// that needs one does not convert). For the checks skipped where LibreOffice
// is not installed.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tallivo::test {

inline bool HasCalc() {
  return std::system("command -v soffice > /dev/null 2>&1") == 0;
}

// The CSV Calc makes of Bytes saved as Name ("resultats.xlsx"): ";" between
// cells, text cells quoted, cells as they show (en-US: "1,234.56"); "" when
// the conversion fails. Runs in a folder of its own, HOME there too, so that
// no user profile is touched.
inline std::string CalcCsv(const std::string& Bytes, const std::string& Name) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tallivo-lo-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  { std::ofstream(dir / Name, std::ios::binary) << Bytes; }
  const std::string command =
      "cd '" + dir.string() + "' && HOME='" + dir.string() +
      "' soffice --headless --convert-to "
      "'csv:Text - txt - csv (StarCalc):59,34,76,1,,1033,true,true,true' '" +
      Name + "' > /dev/null 2>&1";
  std::string csv;
  if (std::system(command.c_str()) == 0) {
    std::ifstream in(dir / std::filesystem::path(Name).replace_extension(".csv"), std::ios::binary);
    csv.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::remove_all(dir);
  return csv;
}

}  // namespace tallivo::test
