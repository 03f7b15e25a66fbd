#include "io/phantom_files.h"

#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "io/cp1251.h"

namespace wraithen {
namespace {

// Position of the last folder separator of the host in `path`, or -1.
qsizetype LastSeparator(const QString& path) {
#ifdef Q_OS_WIN
  return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
#else
  return path.lastIndexOf(u'/');
#endif
}

bool SameFileName(const QString& a, const QString& b) {
#ifdef Q_OS_WIN
  return a.compare(b, Qt::CaseInsensitive) == 0;
#else
  return a == b;
#endif
}

QString WriteFailure(const QString& path, const QString& reason) {
  return QStringLiteral("Не удалось записать файл %1: %2.").arg(path, reason);
}

// A write that fails on a full disk or a size limit can leave Qt with no
// error of its own ("Unknown error"); the system's reason is then in errno.
// Windows reports file errors through Qt alone and leaves errno as it was.
QString SystemReason(const QFileDevice& file) {
#ifndef Q_OS_WIN
  const int error = errno;
  const bool vague =
      file.error() == QFileDevice::NoError || file.error() == QFileDevice::WriteError;
  if (vague && error != 0) return QString::fromLocal8Bit(std::strerror(error));
#endif
  return file.errorString();
}

// Replaces the file at `path` with `bytes` through a temporary file beside it.
std::optional<QString> WriteWholeFile(const QString& path, QByteArrayView bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return WriteFailure(path, file.errorString());
  errno = 0;
  if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush()) {
    const QString reason = SystemReason(file);
    file.cancelWriting();
    return WriteFailure(path, reason);
  }
  if (!file.commit()) return WriteFailure(path, SystemReason(file));
  return std::nullopt;
}

}  // namespace

QString CompanionFileName(CompetitionType type) {
  return type == ctIndividual ? QStringLiteral("pfantoms.cfg") : QStringLiteral("fantoms.cfg");
}

std::optional<QString> WritePhantomFiles(const QString& phantomPath, QByteArrayView phantomText,
                                         QByteArrayView phantomsName, CompetitionType type) {
  const qsizetype separator = LastSeparator(phantomPath);
  const QString folder = phantomPath.left(separator + 1);
  const QString bareName = phantomPath.mid(separator + 1);
  const QString companionName = CompanionFileName(type);

  // The companion would overwrite the phantom file it describes.
  if (SameFileName(bareName, companionName)) {
    return QStringLiteral("Файл фантомов не может называться %1.").arg(companionName);
  }

  if (auto failure = WriteWholeFile(phantomPath, phantomText)) return failure;

  QByteArray companion(phantomsName.data(), phantomsName.size());
  companion += "\r\n";
  companion += ToCp1251(bareName);
  companion += "\r\n";
  return WriteWholeFile(folder + companionName, companion);
}

}  // namespace wraithen
