// SPDX-License-Identifier: GPL-3.0-or-later
#include "InputFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <new>
#include <string_view>

#include "CommandLineValues.h"
#include "files/WholeRead.h"
#include "ledger/SameFile.h"

namespace tallivo::cli {

// Opens an input named on the command line, checks that it can be a FEC and hands its bytes to the
// parser. ReadFecInput checks the start of the data, then maps a regular file or reads a stream on
// to its end, and turns lone CR line ends into LF. The CrLineEnds flag it sets travels with the
// bytes, so that WithLineEndsOf can undo the change in a written copy. SamePath and WritesOver
// serve the caller before any output is opened, since opening for writing empties the file.
bool IsStandardInput(const std::string& File) {
  return File.empty() || File == "-";
}

namespace {

// An open descriptor, closed when done; standard input is left open.
class TInputFile {
 public:
  explicit TInputFile(const std::string& File)
      : FName(File.empty() ? "-" : File), FDescriptor(IsStandardInput(File) ? 0 : -1) {
    if (FDescriptor < 0) FDescriptor = open(File.c_str(), O_RDONLY | O_CLOEXEC);
    if (FDescriptor < 0 || fstat(FDescriptor, &FStatus) != 0)
      throw TUsageError{"impossible de lire le fichier « " + FName + " »."};
    if (S_ISDIR(FStatus.st_mode))
      throw TUsageError{"impossible de lire le fichier « " + FName + " » : c'est un dossier."};
  }
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;
  ~TInputFile() {
    if (FDescriptor > 0) close(FDescriptor);
  }
  int Descriptor() const { return FDescriptor; }
  const std::string& Name() const { return FName; }
  bool IsRegular() const { return S_ISREG(FStatus.st_mode); }
  std::size_t Size() const { return static_cast<std::size_t>(FStatus.st_size); }

 private:
  std::string FName;
  int FDescriptor;
  struct stat FStatus {};
};

// Whether Start, the first bytes of a file (all of it when Whole), may begin
// a FEC: no NUL byte, a first line ended within it, and that line a header.
bool CanBeFec(std::string_view Start, bool Whole) {
  if (Start.find('\0') != std::string_view::npos) return false;
  // A file that ends within Start may be a header with no line end; in a longer one, the header
  // would be cut short.
  if (!Whole && Start.find_first_of("\r\n") == std::string_view::npos) return false;
  return IsFecHeader(Start);
}

[[noreturn]] void NotAFec(const std::string& Mode) {
  throw TUsageError{Mode + " : le fichier n'est pas un FEC (Fichier des Écritures Comptables)."};
}

}  // namespace

namespace {

TFileBytes ReadFecBytes(const std::string& File, const std::string& Mode) {
  const TInputFile input(File);
  std::string start;
  if (input.IsRegular()) {
    // The size first: a file too large is refused before anything is read.
    const std::string tooLarge = TooLargeMessage(input.Name(), input.Size(), MemoryBudget());
    if (!tooLarge.empty()) throw EFileBytesError(tooLarge);
    start.resize(FecStartBytes);
    // pread leaves the file offset where it was, which matters when the descriptor is a redirected
    // standard input.
    const ssize_t got = pread(input.Descriptor(), start.data(), start.size(), 0);
    if (got < 0) throw EFileReadError("impossible de lire le fichier « " + input.Name() + " ».");
    start.resize(static_cast<std::size_t>(got));
    // A start shorter than FecStartBytes is the whole file. One of exactly that size counts as
    // longer, so it needs a line end.
    if (!CanBeFec(start, start.size() < FecStartBytes)) NotAFec(Mode);
    return TFileBytes::MapDescriptor(input.Descriptor(), input.Name());
  }
  const bool whole = ReadUpTo(input.Descriptor(), input.Name(), start, FecStartBytes);
  if (!CanBeFec(start, whole)) NotAFec(Mode);
  // A stream cannot be rewound: the bytes already checked stay in start, and reading goes on with
  // the same string.
  if (!whole) ReadUpTo(input.Descriptor(), input.Name(), start);
  return TFileBytes(std::move(start));
}

}  // namespace

TFecInput ReadFecInput(const std::string& File, const std::string& Mode) {
  TFecInput input{ReadFecBytes(File, Mode)};
  const std::string_view view = input.Bytes.View();
  // One LF anywhere is enough to leave the bytes as they are, stray CRs included.
  if (view.find('\n') != std::string_view::npos || view.find('\r') == std::string_view::npos)
    return input;
  // The view cannot be written and points into input.Bytes, so the change is made in a copy; view
  // must not be used once the bytes are replaced below.
  std::string lines(view);
  std::replace(lines.begin(), lines.end(), '\r', '\n');
  input.Bytes = TFileBytes(std::move(lines));
  input.CrLineEnds = true;
  return input;
}

TFecFile ParseFecInput(TFecInput Input, const std::string& File) {
  // Taken now because Parse receives the bytes by move, and the message below still needs their
  // size.
  const std::size_t size = Input.Bytes.View().size();
  try {
    return TFecFile::Parse(std::move(Input.Bytes));
  } catch (const std::bad_alloc&) {
    throw EFileReadError(OutOfMemoryMessage(File.empty() ? "-" : File, size));
  }
}

std::string WithLineEndsOf(const TFecInput& Input, std::string Bytes) {
  if (Input.CrLineEnds) std::replace(Bytes.begin(), Bytes.end(), '\n', '\r');
  return Bytes;
}

bool SamePath(const std::filesystem::path& A, const std::filesystem::path& B) {
  if (IsSameFile(A, B)) return true;
  std::error_code errorA, errorB;
  const auto a = std::filesystem::weakly_canonical(A, errorA);
  // weakly_canonical accepts a path whose last parts do not exist yet; an error on either side
  // counts as different paths.
  const auto b = std::filesystem::weakly_canonical(B, errorB);
  return !errorA && !errorB && a == b;
}

bool WritesOver(const std::filesystem::path& Output, const std::string& Input) {
  // /dev/stdin stands for the redirected file, so an output naming that file can be recognised.
  return SamePath(Output, IsStandardInput(Input) ? "/dev/stdin" : Input);
}

std::string ReadTextInput(const std::string& File) {
  const TInputFile input(File);
  std::string text;
  ReadUpTo(input.Descriptor(), input.Name(), text);
  return text;
}

}  // namespace tallivo::cli
