#include "io/phantom_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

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

// A file name as the file system keeps it: Windows drops the dots and blanks
// at its end, and so does a FAT volume on Linux.
QStringView StoredName(QStringView name) {
  while (name.endsWith(u'.') || name.endsWith(u' ')) name.chop(1);
  return name;
}

// Names are compared without regard to letter case on every host: a FAT or
// NTFS volume (a USB stick, a network share) is case-insensitive on Linux
// too, and there a companion named in other letters replaces the phantoms.
bool SameFileName(QStringView a, QStringView b) {
  return StoredName(a).compare(StoredName(b), Qt::CaseInsensitive) == 0;
}

// The file as the operator chose it, with the system's folder separator, and
// one period after the system's reason, which may bring its own.
QString WriteFailure(const QString& path, const QString& reason) {
  const QString why = reason.trimmed();
  return QStringLiteral("Не удалось записать файл %1: %2%3")
      .arg(QDir::toNativeSeparators(path), why, why.endsWith(u'.') ? QString() : u"."_qs);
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

// Why an existing file at `path` must not be replaced, or nothing when it is
// missing, a regular file or a folder (whose write fails with the system's
// reason). Replacing a named pipe, a socket or a device would take it away
// from the programs that use it, and a device of the system is not ours to
// replace. A symbolic link counts by what it points to: its target is
// replaced and the link kept, as for any regular file.
std::optional<QString> NotARegularFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() || info.isFile() || info.isDir()) return std::nullopt;
  QString kind = QStringLiteral("особый файл");
#ifndef Q_OS_WIN
  struct stat status {};
  if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
    if (S_ISFIFO(status.st_mode)) kind = QStringLiteral("именованный канал");
    else if (S_ISSOCK(status.st_mode)) kind = QStringLiteral("сокет");
    else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
      kind = QStringLiteral("устройство");
  }
#endif
  return QStringLiteral("Нельзя записать файл %1: это %2, а не обычный файл.")
      .arg(QDir::toNativeSeparators(path), kind);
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

  // The companion names the phantom file in Windows-1251; a name it cannot
  // hold would name a file that does not exist.
  if (!FitsCp1251(bareName)) {
    return QStringLiteral("Имя файла фантомов %1 нельзя записать в кодировке Windows-1251.")
        .arg(bareName);
  }
  // The companion would overwrite the phantom file it describes.
  if (SameFileName(bareName, companionName)) {
    return QStringLiteral("Файл фантомов не может называться %1.").arg(companionName);
  }

  const QString companionPath = folder + companionName;
  for (const QString& path : {phantomPath, companionPath}) {
    if (auto refusal = NotARegularFile(path)) return refusal;
  }

  if (auto failure = WriteWholeFile(phantomPath, phantomText)) return failure;

  QByteArray companion(phantomsName.data(), phantomsName.size());
  companion += "\r\n";
  companion += ToCp1251(bareName);
  companion += "\r\n";
  return WriteWholeFile(companionPath, companion);
}

std::optional<QString> WriteTextFile(const QString& path, QByteArrayView bytes) {
  if (auto refusal = NotARegularFile(path)) return refusal;
  return WriteWholeFile(path, bytes);
}

}  // namespace wraithen
