// Files that are not regular files, made in a test's scratch folder: a named
// pipe, a socket, and a device node like /dev/null's. Nothing here opens
// them, so no test writes to a device. POSIX only.
#pragma once

#ifndef _WIN32
#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace wraithen::test {

enum class SpecialFile { kNamedPipe, kSocket, kDevice };

// Makes `kind` at `path`; gives an empty string when done, else why not
// (a device node needs the right to make one, which a test may lack).
inline std::string MakeSpecialFile(SpecialFile kind, const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  int made = -1;
  switch (kind) {
    case SpecialFile::kNamedPipe:
      made = mkfifo(name.constData(), 0600);
      break;
    case SpecialFile::kDevice:
      made = mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3));
      break;
    case SpecialFile::kSocket: {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      if (static_cast<std::size_t>(name.size()) >= sizeof address.sun_path) {
        return "the path is too long for a socket";
      }
      std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
      const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
      if (socketFd < 0) return std::strerror(errno);
      made = bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
      const int error = errno;
      close(socketFd);  // the file stays until it is removed
      errno = error;
      break;
    }
  }
  return made == 0 ? std::string() : std::strerror(errno);
}

}  // namespace wraithen::test
#endif
