// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files written whole or not at all. The bytes go to a new temporary file
// beside the target (same folder, so the rename stays on one file system),
// every write is checked, the file is flushed to the disk, and only then is it
// renamed over the target: a full disk or a refused folder leaves the file that
// was at the target as it was, and no temporary file behind.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tallivo {

// A file that could not be written. what() is French, in UTF-8:
// "impossible d'écrire le fichier « Path » : Reason."
class EFileWriteError : public std::runtime_error {
 public:
  EFileWriteError(const std::string& Path, const std::string& Reason);
  const std::string& Path() const { return FPath; }
  // "disque plein", "permission refusée", else the system's own words.
  const std::string& Reason() const { return FReason; }

 private:
  std::string FPath, FReason;
};

// The reason for an errno value: "disque plein" for ENOSPC, EFBIG and EDQUOT,
// "permission refusée" for EACCES and EPERM, else strerror's text.
std::string WriteFailureReason(int Error);

// Bytes held in a temporary file beside Path until Commit() renames it over
// Path. The temporary is created with O_EXCL under a name no other writer
// uses, with the target's permissions when it exists (else 0666 less the
// umask). Destroyed uncommitted, it removes the temporary.
class TPendingFile {
 public:
  // Writes Bytes whole and flushes them to the disk. Throws EFileWriteError
  // naming Path (a target that is a folder, a folder that does not exist or
  // refuses the file, a full disk), with nothing left behind.
  TPendingFile(std::string Path, std::string_view Bytes);
  TPendingFile(TPendingFile&& Other) noexcept;
  TPendingFile& operator=(TPendingFile&&) = delete;
  TPendingFile(const TPendingFile&) = delete;
  TPendingFile& operator=(const TPendingFile&) = delete;
  ~TPendingFile();

  // Renames the temporary over Path. Throws EFileWriteError.
  void Commit();

 private:
  std::string FPath, FTemporary;
};

// Path and the bytes it is to hold.
struct TFileToWrite {
  std::string Path;
  std::string Bytes;
};

// Writes Bytes to Path whole (TPendingFile, then Commit).
void WriteFileWhole(const std::string& Path, std::string_view Bytes);

// Writes every file whole before any replaces its target: when one cannot be
// written, none of the targets changes. Throws EFileWriteError for the first
// failure.
void WriteFilesWhole(const std::vector<TFileToWrite>& Files);

}  // namespace tallivo
