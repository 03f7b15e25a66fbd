// Small file helpers for the tests.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace wraithen::test {

// The whole content of `path`, or "<missing>" when it cannot be read.
inline QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Replaces `path` with `bytes`; false when it cannot be written.
inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace wraithen::test
