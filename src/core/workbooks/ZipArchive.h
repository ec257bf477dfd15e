// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The zip container of .xlsx and .ods files, read from memory by libzip with
// a budget of inflated bytes shared by every entry read.

#include <cstddef>
#include <string>
#include <string_view>

#include "workbooks/Workbook.h"

struct zip;

namespace tallivo {

class TZipArchive {
 public:
  // Opens the archive held in Bytes, which must outlive it. Throws
  // EWorkbookError when Bytes is no readable zip.
  TZipArchive(std::string_view Bytes, const TWorkbookLimits& Limits);
  ~TZipArchive();
  TZipArchive(const TZipArchive&) = delete;
  TZipArchive& operator=(const TZipArchive&) = delete;

  // Whether the archive has an entry of that exact name.
  bool Has(const std::string& Name) const;

  // The entry's bytes, inflated. The entry's declared size is checked against
  // what is left of the budget first, and then the bytes are read through a
  // buffer that never grows past it: a size that lies is caught too. Throws
  // EWorkbookError when the entry is missing (Required) or broken, or when
  // the budget runs out; a missing entry not Required gives "".
  std::string Read(const std::string& Name, bool Required = true);

 private:
  zip* FArchive = nullptr;
  std::size_t FLimit;
  std::size_t FLeft;  // of the budget shared by every entry
};

}  // namespace tallivo
