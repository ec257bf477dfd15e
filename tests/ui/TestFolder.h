// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window test's own temporary folder, with the files the test writes there
// and reads back.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <string>

class TTestFolder : public QTemporaryDir {
 public:
  // Writes Bytes as the file Name of the folder; its path, "" when it cannot
  // be written.
  QString Write(const QString& Name, const std::string& Bytes) const {
    const QString Path = filePath(Name);
    QFile File(Path);
    if (!File.open(QIODevice::WriteOnly)) return {};
    File.write(Bytes.data(), static_cast<qint64>(Bytes.size()));
    return Path;
  }

  // The bytes of the file at Path; empty when it cannot be read.
  static QByteArray Read(const QString& Path) {
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
  }
};
