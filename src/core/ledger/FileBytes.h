// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TFileBytes: a file's bytes held once, read-only, for readers that keep
// views into them (TFecFile). The bytes come from a memory map of the file,
// from a string handed over, or from a buffer another owner keeps alive
// (the window's QByteArray); copies share the same bytes.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tallivo {

// A file that cannot be read, or that is larger than the memory the reader
// may use. what() is French, in UTF-8, and names the file.
class EFileBytesError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The memory a reader may fill: the machine's physical memory, or less when
// the process's address space or data segment is limited (ulimit -v / -d).
std::size_t MemoryBudget();

class TFileBytes {
 public:
  TFileBytes() = default;
  // Takes Bytes over; no copy.
  explicit TFileBytes(std::string Bytes);
  // A view into bytes that Owner keeps alive for as long as any copy lives.
  TFileBytes(std::string_view View, std::shared_ptr<const void> Owner);

  // Maps the file at Path read-only. A file whose size, with half again for
  // the reader's own tables, exceeds Budget is refused before anything is
  // mapped or allocated. Throws EFileBytesError naming Path when the file
  // cannot be opened, is not a regular file, or is too large.
  static TFileBytes Map(const std::string& Path, std::size_t Budget = MemoryBudget());
  // The same for a file already open (standard input redirected from a file);
  // std::nullopt-like empty result (IsMapped() false) when Descriptor is not a
  // regular file, so the caller reads it as a stream instead.
  static TFileBytes MapDescriptor(int Descriptor, const std::string& Name,
                                  std::size_t Budget = MemoryBudget());

  std::string_view View() const { return FView; }
  bool IsMapped() const { return FMapped; }

 private:
  std::string_view FView;
  std::shared_ptr<const void> FOwner;
  bool FMapped = false;
};

// The refusal of a file of Size bytes when it does not fit Budget (size and
// half again); "" when it fits. French, names Name.
std::string TooLargeMessage(const std::string& Name, std::size_t Size, std::size_t Budget);

}  // namespace tallivo
