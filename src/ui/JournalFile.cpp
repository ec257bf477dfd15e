// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <cerrno>
#include <cstdint>
#include <utility>

namespace tallivo {

namespace {

// Keeps JSON records in a file, one per line behind a checksum, so that a read after an
// interrupted write still returns the records before the damage. JournalLine makes the lines,
// Append and Replace write bytes as given, and ReadJournalRecords checks each line again and stops
// at the first bad one. TJournalFile opens its descriptor on the first Append, keeps it until
// Replace, Remove or destruction, and reports a write as done only after a sync.
std::uint64_t Fnv1a64(const QByteArray& Bytes) {
  std::uint64_t Hash = 0xcbf29ce484222325ULL;
  for (const char Byte : Bytes) {
    Hash ^= static_cast<unsigned char>(Byte);
    Hash *= 0x100000001b3ULL;
  }
  return Hash;
}

// Padding keeps the width at 16 digits, which the reader relies on: a hash of 0x1a2b becomes
// 0000000000001a2b.
QByteArray HashText(const QByteArray& Payload) {
  return QByteArray::number(static_cast<qulonglong>(Fnv1a64(Payload)), 16).rightJustified(16, '0');
}

bool WriteAll(int Descriptor, const QByteArray& Bytes) {
  const char* Data = Bytes.constData();
  auto Left = static_cast<std::size_t>(Bytes.size());
  while (Left > 0) {
    // write() may take fewer bytes than asked: of 100 bytes, a return of 60 moves Data on by 60
    // and leaves 40 for the next round.
    const ssize_t Written = ::write(Descriptor, Data, Left);
    if (Written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    Data += Written;
    Left -= static_cast<std::size_t>(Written);
  }
  return true;
}

QByteArray Native(const QString& Path) {
  return QFile::encodeName(Path);
}

// A file's name is on the disk once its folder is synced.
void SyncFolderOf(const QString& Path) {
  const int Folder =
      ::open(Native(QFileInfo(Path).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
  if (Folder >= 0) {
    ::fsync(Folder);
    ::close(Folder);
  }
}

}  // namespace

QByteArray JournalLine(const QJsonObject& Record) {
  // Compact JSON holds no raw line break, since those inside strings are escaped, so a newline can
  // only end a record.
  const QByteArray Payload = QJsonDocument(Record).toJson(QJsonDocument::Compact);
  return HashText(Payload) + ' ' + Payload + '\n';
}

QList<QJsonObject> ReadJournalRecords(const QByteArray& Bytes) {
  QList<QJsonObject> Records;
  qsizetype Start = 0;
  while (Start < Bytes.size()) {
    const qsizetype End = Bytes.indexOf('\n', Start);
    if (End < 0) break;  // torn: the line never got its end
    const QByteArray Line = Bytes.mid(Start, End - Start);
    Start = End + 1;
    // 16 digits, a space and at least one payload byte make 18, so at(16) is in range.
    if (Line.size() < 18 || Line.at(16) != ' ') break;
    const QByteArray Payload = Line.mid(17);
    if (Line.left(16) != HashText(Payload)) break;
    QJsonParseError Error{};
    const QJsonDocument Document = QJsonDocument::fromJson(Payload, &Error);
    if (Error.error != QJsonParseError::NoError || !Document.isObject()) break;
    Records.push_back(Document.object());
  }
  return Records;
}

QList<QJsonObject> ReadJournalFile(const QString& Path) {
  QFile File(Path);
  if (!File.open(QIODevice::ReadOnly)) return {};
  return ReadJournalRecords(File.readAll());
}

TJournalFile::TJournalFile(QString Path) : FPath(std::move(Path)) {}

TJournalFile::~TJournalFile() {
  CloseFile();
}

bool TJournalFile::OpenForAppend() {
  if (FDescriptor >= 0) return true;
  FDescriptor = ::open(Native(FPath).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (FDescriptor < 0) return false;
  SyncFolderOf(FPath);
  return true;
}

void TJournalFile::CloseFile() {
  if (FDescriptor >= 0) ::close(FDescriptor);
  // Back to -1, so that the next Append opens the path afresh and a second close does nothing.
  FDescriptor = -1;
}

bool TJournalFile::Append(const QByteArray& Lines) {
  if (!OpenForAppend()) return false;
  return WriteAll(FDescriptor, Lines) && ::fdatasync(FDescriptor) == 0;
}

bool TJournalFile::Replace(const QByteArray& Lines) {
  const QByteArray Temporary = Native(FPath + QStringLiteral(".new"));
  const int Descriptor =
      ::open(Temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (Descriptor < 0) return false;
  const bool Written = WriteAll(Descriptor, Lines) && ::fsync(Descriptor) == 0;
  ::close(Descriptor);
  // rename() swaps the name in one step, so FPath leads to the old content or to the complete new
  // one; the sync before it puts the new bytes on the disk first.
  if (!Written || ::rename(Temporary.constData(), Native(FPath).constData()) != 0) {
    ::unlink(Temporary.constData());
    return false;
  }
  SyncFolderOf(FPath);
  // Appends go to the new file from now on.
  CloseFile();
  return true;
}

void TJournalFile::Remove() {
  CloseFile();
  ::unlink(Native(FPath).constData());
}

}  // namespace tallivo
