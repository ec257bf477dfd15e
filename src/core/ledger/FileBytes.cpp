// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/FileBytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace tallivo {

namespace {

// A read-only mapping, unmapped when the last copy goes.
struct TMapping {
  void* Address = nullptr;
  std::size_t Size = 0;
  TMapping(void* AtAddress, std::size_t OfSize) : Address(AtAddress), Size(OfSize) {}
  // A second copy would unmap the same address twice, so sharing goes through a shared_ptr.
  TMapping(const TMapping&) = delete;
  TMapping& operator=(const TMapping&) = delete;
  ~TMapping() {
    if (Address != nullptr) munmap(Address, Size);
  }
};

std::string Megabytes(std::size_t Bytes) {
  // Rounds up to whole units of 2^20 bytes: 1 byte gives "1 Mo", 1048577 bytes give "2 Mo".
  return std::to_string((Bytes + (1u << 20) - 1) >> 20) + " Mo";
}

}  // namespace

// The smallest of the physical memory and the process's soft limits on address space and data.
// What cannot be read is skipped, leaving SIZE_MAX if nothing is known.
std::size_t MemoryBudget() {
  std::size_t budget = SIZE_MAX;
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0)
    budget = static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
  for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    rlimit limit{};
    if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
      budget = std::min(budget, static_cast<std::size_t>(limit.rlim_cur));
  }
  return budget;
}

std::string TooLargeMessage(const std::string& Name, std::size_t Size, std::size_t Budget) {
  // Dividing before multiplying keeps a budget of SIZE_MAX from overflowing. With 3000, a size of
  // 2000 passes and 2001 is refused.
  if (Size <= Budget / 3 * 2) return {};
  return "Le fichier \xC2\xAB " + Name + " \xC2\xBB est trop grand (" + Megabytes(Size) +
         ") pour la m\xC3\xA9moire dont dispose Tallivo (" + Megabytes(Budget) + ").";
}

TFileBytes::TFileBytes(std::string Bytes) {
  // The string goes to its final heap place before the view is taken, since moving a short string
  // would move its characters.
  auto owned = std::make_shared<const std::string>(std::move(Bytes));
  FView = *owned;
  FOwner = std::move(owned);
}

TFileBytes::TFileBytes(std::string_view View, std::shared_ptr<const void> Owner)
    : FView(View), FOwner(std::move(Owner)) {}

TFileBytes TFileBytes::MapDescriptor(int Descriptor, const std::string& Name, std::size_t Budget) {
  struct stat status {};
  // Not a regular file: an object that is not mapped goes back, and Map turns it into an error.
  // The descriptor stays the caller's to close.
  if (fstat(Descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return {};
  const auto size = static_cast<std::size_t>(status.st_size);
  if (const std::string refusal = TooLargeMessage(Name, size, Budget); !refusal.empty())
    throw EFileBytesError(refusal);
  TFileBytes bytes;
  bytes.FMapped = true;
  // mmap refuses a length of zero, so an empty file counts as mapped with an empty view.
  if (size == 0) return bytes;
  void* address = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, Descriptor, 0);
  if (address == MAP_FAILED)
    throw EFileBytesError("impossible de lire le fichier \xC2\xAB " + Name + " \xC2\xBB.");
  auto mapping = std::make_shared<const TMapping>(address, size);
  bytes.FView = std::string_view(static_cast<const char*>(address), size);
  // The shared owner keeps the mapping alive for as long as the view's holders need it.
  bytes.FOwner = std::move(mapping);
  return bytes;
}

TFileBytes TFileBytes::Map(const std::string& Path, std::size_t Budget) {
  const int descriptor = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0)
    throw EFileBytesError("impossible de lire le fichier \xC2\xAB " + Path + " \xC2\xBB.");
  TFileBytes bytes;
  try {
    bytes = MapDescriptor(descriptor, Path, Budget);
  } catch (...) {
    close(descriptor);
    throw;
  }
  // A mapping outlives its descriptor, so closing here leaves the view valid.
  close(descriptor);
  if (!bytes.IsMapped())
    throw EFileBytesError("impossible de lire le fichier \xC2\xAB " + Path + " \xC2\xBB.");
  return bytes;
}

}  // namespace tallivo
