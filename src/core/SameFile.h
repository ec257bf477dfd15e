#pragma once
// Whether two paths name the same file: the file itself is compared (device
// and inode), so a symbolic link, a hard link, "..", or another spelling of
// the path is the file it leads to. Written files must never replace their
// source through any of these.

#include <filesystem>

namespace tallivo {

// True when both paths exist and are the same file. A path that does not
// exist yet is a new file, never the same as an existing one. Never throws:
// a path that cannot be examined (a dangling link, no permission) is
// compared by its canonical spelling instead.
bool IsSameFile(const std::filesystem::path& First, const std::filesystem::path& Second) noexcept;

}  // namespace tallivo
