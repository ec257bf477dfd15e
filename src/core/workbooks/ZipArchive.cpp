// SPDX-License-Identifier: GPL-3.0-or-later
#include "workbooks/ZipArchive.h"

#include <zip.h>

#include <memory>

namespace tallivo {

namespace {

// Opens a zip held in memory and inflates its entries by name, charging every byte read to one
// budget. The constructor hands the caller's bytes to libzip and keeps the handle in which Has and
// Read look names up. Read compares the declared size with what is left, then counts the bytes
// that really come out. FLeft is never topped up, so reading an entry twice costs twice.
const char* const BrokenZip = "Le classeur est abîmé : son archive zip ne se lit pas.";

std::string TooLarge(std::size_t Limit) {
  return "Le classeur se décompresse en plus de " + std::to_string(Limit >> 20) +
         " Mio : il n'est pas lu.";
}

}  // namespace

TZipArchive::TZipArchive(std::string_view Bytes, const TWorkbookLimits& Limits)
    : FLimit(Limits.InflatedBytes), FLeft(Limits.InflatedBytes) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves the buffer with the caller: libzip reads it in place and does not free it.
  zip_source_t* source = zip_source_buffer_create(Bytes.data(), Bytes.size(), 0, &error);
  if (source == nullptr) {
    zip_error_fini(&error);
    throw EWorkbookError(BrokenZip);
  }
  FArchive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  zip_error_fini(&error);
  if (FArchive == nullptr) {
    // The archive takes the source over only when the open succeeds, so a failed one must free it
    // here.
    zip_source_free(source);
    throw EWorkbookError(BrokenZip);
  }
}

TZipArchive::~TZipArchive() {
  if (FArchive != nullptr) zip_discard(FArchive);
}

bool TZipArchive::Has(const std::string& Name) const {
  return zip_name_locate(FArchive, Name.c_str(), 0) >= 0;
}

std::string TZipArchive::Read(const std::string& Name, bool Required) {
  const zip_int64_t index = zip_name_locate(FArchive, Name.c_str(), 0);
  if (index < 0) {
    if (!Required) return {};
    throw EWorkbookError("Le classeur est incomplet : la partie « " + Name + " » manque.");
  }
  const auto at = static_cast<zip_uint64_t>(index);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(FArchive, at, 0, &stat) != 0) throw EWorkbookError(BrokenZip);
  if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > FLeft)
    throw EWorkbookError(TooLarge(FLimit));

  const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(FArchive, at, 0),
                                                               zip_fclose);
  if (!file) throw EWorkbookError(BrokenZip);
  std::string bytes;
  // The declared size is only a hint for the first allocation.
  if ((stat.valid & ZIP_STAT_SIZE) != 0) bytes.reserve(static_cast<std::size_t>(stat.size));
  char chunk[1 << 16];
  for (;;) {
    const zip_int64_t got = zip_fread(file.get(), chunk, sizeof chunk);
    if (got < 0) throw EWorkbookError(BrokenZip);
    if (got == 0) break;
    const auto count = static_cast<std::size_t>(got);
    // Tested before the subtraction because FLeft is unsigned and would wrap. With 70000 left, a
    // chunk of 65536 leaves 4464, and a next one of 5000 throws.
    if (count > FLeft) throw EWorkbookError(TooLarge(FLimit));
    FLeft -= count;
    bytes.append(chunk, count);
  }
  return bytes;
}

}  // namespace tallivo
