// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <stdexcept>
#include <utility>

namespace tallivo {

namespace {

// The folder of Path ("." for a bare name) and its last part.
std::pair<std::string, std::string> Split(const std::string& Path) {
  // "a.txt" gives "." and "a.txt", "/a.txt" gives "/" and "a.txt", "/d/a.txt" gives "/d" and
  // "a.txt". Without the case for slash 0, a file in the root would get an empty folder.
  const auto slash = Path.find_last_of('/');
  if (slash == std::string::npos) return {".", Path};
  return {slash == 0 ? "/" : Path.substr(0, slash), Path.substr(slash + 1)};
}

// A name no other writer picks: the process, a count and random letters.
std::string TemporaryName(const std::string& Path) {
  // The count is shared by all threads, hence atomic; the generator is one per thread, so it needs
  // no lock.
  static std::atomic<unsigned> count{0};
  static thread_local std::mt19937 generator{std::random_device{}()};
  const auto [folder, name] = Split(Path);
  const char* const letters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix;
  for (int i = 0; i < 8; ++i) suffix += letters[generator() % 36];
  // The root is dropped before the "/" is added, to avoid "//". For "/d/a.txt" in process 12 the
  // first name is "/d/.a.txt.12.0" plus eight random characters and ".tmp".
  return (folder == "/" ? "" : folder) + "/." + name + "." + std::to_string(getpid()) + "." +
         std::to_string(count++) + suffix + ".tmp";
}

// Writes Bytes whole to Descriptor; false with errno set when it cannot.
bool WriteAll(int Descriptor, std::string_view Bytes) {
  // write() may take fewer bytes than asked, so what it took is cut from the front and the rest is
  // tried again.
  while (!Bytes.empty()) {
    const ssize_t written = write(Descriptor, Bytes.data(), Bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write of 0 bytes sets no errno and could repeat forever; it is reported as a full disk.
    if (written == 0) {
      errno = ENOSPC;
      return false;
    }
    Bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

EFileWriteError::EFileWriteError(const std::string& Path, const std::string& Reason)
    : std::runtime_error("impossible d'écrire le fichier « " + Path + " » : " + Reason + "."),
      FPath(Path),
      FReason(Reason) {}

std::string WriteFailureReason(int Error) {
  switch (Error) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return "disque plein";
    case EACCES:
    case EPERM:
      return "permission refusée";
    default:
      return std::strerror(Error);
  }
}

// A constructor that throws gets no destructor call, so each failure after the temporary is
// created must close and unlink it here.
TPendingFile::TPendingFile(std::string Path, std::string_view Bytes) : FPath(std::move(Path)) {
  struct stat target {};
  const bool exists = stat(FPath.c_str(), &target) == 0;
  if (exists && S_ISDIR(target.st_mode)) throw EFileWriteError(FPath, "c'est un dossier");
  int descriptor = -1;
  // Another name is tried only when the current one is already taken (EEXIST); other errors would
  // come back under a new name, so they end the loop.
  for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
    FTemporary = TemporaryName(FPath);
    descriptor = open(FTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0 && errno != EEXIST) break;
  }
  if (descriptor < 0) {
    // Saved at once, since later calls may change errno.
    const int error = errno;
    FTemporary.clear();
    throw EFileWriteError(FPath, WriteFailureReason(error));
  }
  // The copy keeps the permissions of the file it replaces.
  bool whole = (!exists || fchmod(descriptor, target.st_mode & 07777) == 0) &&
               WriteAll(descriptor, Bytes) && fsync(descriptor) == 0;
  // Read before close(), which may overwrite it. A failure of close() counts only when all went
  // well until then, so the first cause is the one reported.
  int error = whole ? 0 : errno;
  if (close(descriptor) != 0 && whole) {
    whole = false;
    error = errno;
  }
  if (!whole) {
    unlink(FTemporary.c_str());
    FTemporary.clear();
    throw EFileWriteError(FPath, WriteFailureReason(error));
  }
}

// std::exchange leaves Other with an empty FTemporary for certain, so its destructor does not
// remove the file this object now owns. A moved-from string has no such guarantee.
TPendingFile::TPendingFile(TPendingFile&& Other) noexcept
    : FPath(std::move(Other.FPath)), FTemporary(std::exchange(Other.FTemporary, {})) {}

TPendingFile::~TPendingFile() {
  if (!FTemporary.empty()) unlink(FTemporary.c_str());
}

// An empty FTemporary means nothing is pending, either after a Commit or after a move. When the
// rename fails the name is kept, so the destructor still removes the temporary.
void TPendingFile::Commit() {
  if (FTemporary.empty()) throw std::logic_error("TPendingFile committed twice");
  if (std::rename(FTemporary.c_str(), FPath.c_str()) != 0)
    throw EFileWriteError(FPath, WriteFailureReason(errno));
  FTemporary.clear();
  // The rename itself reaches the disk with its folder.
  const int folder = open(Split(FPath).first.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The target is already replaced at this point, so a folder that cannot be opened or flushed
  // raises no error.
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
}

void WriteFileWhole(const std::string& Path, std::string_view Bytes) {
  TPendingFile(Path, Bytes).Commit();
}

void WriteFilesWhole(const std::vector<TFileToWrite>& Files) {
  std::vector<TPendingFile> pending;
  pending.reserve(Files.size());
  // If one file fails here, unwinding destroys pending and with it the temporaries already
  // written, before any rename.
  for (const TFileToWrite& file : Files) pending.emplace_back(file.Path, file.Bytes);
  for (TPendingFile& file : pending) file.Commit();
}

}  // namespace tallivo
