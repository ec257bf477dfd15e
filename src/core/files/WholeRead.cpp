// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/WholeRead.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace tallivo {

// Reads a descriptor to its end, or to a limit, in fixed blocks appended to the caller's string.
// ReadUpTo retries interrupted reads and turns other failures into EFileReadError, using
// OutOfMemoryMessage when the string cannot grow.
std::string OutOfMemoryMessage(const std::string& Name, std::size_t Bytes) {
  return "mémoire insuffisante pour lire « " + Name + " » (" +
         std::to_string((Bytes + (1u << 20) - 1) >> 20) + " Mo).";
}

bool ReadUpTo(int Descriptor, const std::string& Name, std::string& Out, std::size_t Most) {
  constexpr std::size_t Block = 64 << 10;
  char block[Block];
  // Bytes already in Out count towards Most; if they reach it, nothing is read.
  while (Out.size() < Most) {
    const ssize_t got = read(Descriptor, block, Block);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw EFileReadError("impossible de lire le fichier « " + Name +
                           " » : " + std::strerror(errno) + ".");
    }
    if (got == 0) return true;
    try {
      Out.append(block, static_cast<std::size_t>(got));
    } catch (const std::bad_alloc&) {
      throw EFileReadError(OutOfMemoryMessage(Name, Out.size() + static_cast<std::size_t>(got)));
    } catch (const std::length_error&) {
      throw EFileReadError(OutOfMemoryMessage(Name, Out.size() + static_cast<std::size_t>(got)));
    }
  }
  // The end is known only from a read of 0 bytes, so a stream that stops exactly at Most also
  // gives false.
  return false;
}

}  // namespace tallivo
