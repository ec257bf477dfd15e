// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The work journal's file: one record per line, each line the 16 hex digits
// of the FNV-1a 64-bit hash of its payload, a space, the payload (a JSON
// object written compact, so with no line break in it) and "\n". A line
// written in part when the process died (no "\n", or a hash that does not
// match) ends the journal on reading: it and whatever follows are left out,
// and every record before it stands.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace tallivo {

// The line that holds Record.
QByteArray JournalLine(const QJsonObject& Record);

// The records of Bytes, in order, up to the first torn or damaged line.
QList<QJsonObject> ReadJournalRecords(const QByteArray& Bytes);

// The records of the file at Path; none when it cannot be read.
QList<QJsonObject> ReadJournalFile(const QString& Path);

// Writes a journal through to the disk: every call returns once what it
// wrote is synced (fdatasync), so that a record is on the disk before the
// step it records shows as done.
class TJournalFile {
 public:
  explicit TJournalFile(QString Path);
  ~TJournalFile();
  TJournalFile(const TJournalFile&) = delete;
  TJournalFile& operator=(const TJournalFile&) = delete;

  const QString& Path() const { return FPath; }
  // Appends Lines (whole lines) at the end, creating the file if need be.
  // False when the disk refused them.
  bool Append(const QByteArray& Lines);
  // Makes Lines the whole file at once: written beside it, synced, then
  // renamed over it (and the folder synced), so that a reader finds either
  // the old file or the new one, never a mix.
  bool Replace(const QByteArray& Lines);
  // Removes the file; Append() creates it again.
  void Remove();

 private:
  bool OpenForAppend();
  void CloseFile();

  QString FPath;
  int FDescriptor = -1;
};

}  // namespace tallivo
