// SPDX-License-Identifier: GPL-3.0-or-later
#include "ledger/SameFile.h"

#include <system_error>

namespace tallivo {

namespace {

// Where writing to Path would land: links followed even when their target
// does not exist yet (writing through a dangling link creates the target),
// then the rest of the path made canonical.
std::filesystem::path WriteTarget(std::filesystem::path Path, std::error_code& Error) {
  constexpr int MaxLinks = 40;  // as the kernel's own limit on a path's links
  for (int depth = 0; depth < MaxLinks; ++depth) {
    const auto status = std::filesystem::symlink_status(Path, Error);
    if (Error || status.type() != std::filesystem::file_type::symlink) break;
    const auto target = std::filesystem::read_symlink(Path, Error);
    if (Error) break;
    Path = target.is_absolute() ? target : Path.parent_path() / target;
  }
  Error.clear();
  return std::filesystem::weakly_canonical(Path, Error);
}

}  // namespace

bool IsSameFile(const std::filesystem::path& First, const std::filesystem::path& Second) noexcept {
  try {
    std::error_code error;
    if (std::filesystem::equivalent(First, Second, error) && !error) return true;
    std::error_code firstError;
    std::error_code secondError;
    const auto firstPath = WriteTarget(First, firstError);
    const auto secondPath = WriteTarget(Second, secondError);
    return firstError || secondError || firstPath == secondPath;
  } catch (...) {
    // Only allocation can throw here.
    return true;
  }
}

}  // namespace tallivo
