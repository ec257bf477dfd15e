// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A FEC read for the window on a thread of its own, so that the window stays
// live however large the file: the events go on being served while it reads
// (the user's input held back until the progress dialog shows, so that
// nothing changes under the read). When the read lasts, a progress dialog
// ProgressLectureFec "Lecture de « file »…" shows with its bar and
// "Annuler".

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

#include "ledger/FileBytes.h"

class QWidget;

namespace tallivo {

class TFecFile;

// Reads Bytes as a FEC (TFecFile::Parse) and returns the file; null when the
// user cancelled (nothing else has changed then). Rethrows on this thread
// what the reader throws (EFecError, std::bad_alloc). Returns only once the
// reading thread has ended. FileName is shown in the progress dialog, over
// Parent.
std::unique_ptr<TFecFile> ReadFecInBackground(QWidget* Parent, const QString& FileName,
                                              TFileBytes Bytes);

// How long a read goes before its progress dialog shows (400 ms). Zero shows
// it before the read starts.
void SetFecProgressDelay(std::chrono::milliseconds Delay);

// Test seam: while set, the reading thread calls Hook before it reads (a test
// holds the read there to act on the progress dialog). An empty function
// takes it away.
void SetFecReadStartHook(std::function<void()> Hook);

}  // namespace tallivo
