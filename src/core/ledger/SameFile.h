// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether two paths name the same file: the file itself is compared (device
// and inode), so a symbolic link, a hard link, "..", or another spelling of
// the path is the file it leads to. Written files must never replace their
// source through any of these.

#include <filesystem>

namespace tallivo {

// True when writing to one path would write the other's file: the same file
// (device and inode), or where links lead, followed even to a target that
// does not exist yet. A new path is never the same as an existing file.
// Never throws; when a path cannot be examined (no permission), the answer is
// true, so that nothing is written over a source on a guess.
bool IsSameFile(const std::filesystem::path& First, const std::filesystem::path& Second) noexcept;

}  // namespace tallivo
