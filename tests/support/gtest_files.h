// Input files for the GoogleTest suites: a file that cannot be written fails
// the test at once, naming it.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "tests/support/files.h"

namespace wraithen::test {

inline void Write(const QString& path, const QByteArray& bytes) {
  ASSERT_TRUE(WriteBytes(path, bytes)) << "cannot write " << path.toStdString();
}

}  // namespace wraithen::test
