// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a stream (a pipe, a FIFO, a device, or a file read as a stream) to
// its end with every read checked: a read error or a lack of memory is an
// error naming the file, never a shorter text taken for the whole.

#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>

namespace tallivo {

// A file that could not be read whole. what() is French, in UTF-8, and ends
// with a full stop.
class EFileReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "mémoire insuffisante pour lire « Name » (N Mo)." with Bytes in whole Mo,
// rounded up.
std::string OutOfMemoryMessage(const std::string& Name, std::size_t Bytes);

// Appends what Descriptor gives to Out until Out holds Most bytes or the
// stream ends; true when it ended. Reads in blocks of 64 KiB and may stop up
// to one block past Most. Throws EFileReadError "impossible de lire le
// fichier « Name » : <the system's reason>." for a failed read, and
// OutOfMemoryMessage when Out cannot grow (Out then holds what was read).
bool ReadUpTo(int Descriptor, const std::string& Name, std::string& Out,
              std::size_t Most = std::numeric_limits<std::size_t>::max());

}  // namespace tallivo
