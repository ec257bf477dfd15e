// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file named on tallivo-cli's command line, read the same way by every
// mode: a regular file (standard input too, when redirected from one) is
// mapped, a pipe, a FIFO or a device is read as a stream to its end. Either
// way the whole file is read or the run is refused: a read cut short by a
// lack of memory or by the system is never taken for the whole file. What is
// written from it keeps its line ends and never replaces it.

#include <filesystem>
#include <string>

#include "ledger/FecFile.h"
#include "ledger/FileBytes.h"

namespace tallivo::cli {

// Whether File names standard input: "" or "-".
bool IsStandardInput(const std::string& File);

// The bytes a FEC may start with and still be read: its header line must
// end within them.
inline constexpr std::size_t FecStartBytes = 1 << 20;

// A FEC's bytes as the reader takes them. Old Mac exports end their lines
// with CR alone: such a file (a CR and no LF anywhere) is read with each CR
// made an LF, the line numbers unchanged, and CrLineEnds tells the writer to
// make them CR again, so that its copy keeps the file's shape.
struct TFecInput {
  TFileBytes Bytes;
  bool CrLineEnds = false;
};

// The FEC named File ("" or "-": standard input). Its first FecStartBytes
// are checked first: a NUL byte there, or no line end there (in a longer
// file), or a first line that is not a FEC header, and the file is refused
// with TUsageError "Mode : le fichier n'est pas un FEC (Fichier des Écritures
// Comptables)." without reading further, so /dev/zero or a large sparse file
// cost a mebibyte, not the memory. Throws TUsageError for a file that cannot
// be opened or is a folder, EFileBytesError for a file too large for the
// memory, EFileReadError for a read error or a lack of memory.
TFecInput ReadFecInput(const std::string& File, const std::string& Mode);

// Input's bytes read as a FEC (TFecFile::Parse, which throws EFecError); a
// lack of memory on the way is EFileReadError naming File ("" is "-"), as
// for a read cut short.
TFecFile ParseFecInput(TFecInput Input, const std::string& File);

// Bytes written from the FEC read as Input (its lettered copy) in the
// file's own line ends: each LF a CR again when its lines ended with CR alone.
std::string WithLineEndsOf(const TFecInput& Input, std::string Bytes);

// Whether writing to A would write B's file: the same file through any link
// or spelling, or the same path for files not written yet.
bool SamePath(const std::filesystem::path& A, const std::filesystem::path& B);

// Whether writing Output would write over the file read as Input ("" or "-":
// the file standard input comes from, when it is one).
bool WritesOver(const std::filesystem::path& Output, const std::string& Input);

// The whole text of File ("" or "-": standard input), for the amount lists.
// Throws as ReadFecInput does.
std::string ReadTextInput(const std::string& File);

}  // namespace tallivo::cli
