// Writing the phantom file and the companion file beside it, for Save and for
// the batch command alike.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

#include "generation/competition_type.h"

namespace wraithen {

// "pfantoms.cfg" for individual competitions, "fantoms.cfg" otherwise.
QString CompanionFileName(CompetitionType type);

// Writes `phantomText` (Windows-1251 bytes, as they stand) to `phantomPath`,
// then the companion file in the same folder: `phantomsName` and the phantom
// file's bare name, each with CR LF. Each file is replaced atomically, so a
// failed write leaves an earlier file whole; after a failed phantom file the
// companion is not written. An existing file of either name that is not a
// regular file (a named pipe, a socket, a device, or a link to one) is
// refused before anything is written. Gives the message to show when a file
// could not be written.
[[nodiscard]] std::optional<QString> WritePhantomFiles(const QString& phantomPath,
                                                       QByteArrayView phantomText,
                                                       QByteArrayView phantomsName,
                                                       CompetitionType type);

// Writes `bytes` to `path` as they stand, replacing the file atomically, so
// that a failed write leaves an earlier file whole and never a part of the new
// one. An existing file that is not a regular file is refused as for the
// phantoms. Gives the message to show when the file could not be written.
[[nodiscard]] std::optional<QString> WriteTextFile(const QString& path, QByteArrayView bytes);

}  // namespace wraithen
