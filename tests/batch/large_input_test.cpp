// The batch command on inputs of about 100 MB: random bytes, real protocol
// text, lines far over 4096 characters and NUL bytes. None may crash, and each
// must give either phantom lines or one message.
#include "batch/batch.h"

#include <gtest/gtest.h>

#include "tests/support/batch_run.h"
#include "tests/support/gtest_files.h"
#include "tests/support/protocol.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

namespace wraithen {
namespace {

constexpr qsizetype kSize = qsizetype{100} << 20;

const QByteArray kMarker = QByteArray::fromStdString(test::kMarker);
const QByteArray kAllTests = QByteArray::fromStdString(test::kAllTests);

QByteArray RandomBytes() {
  std::mt19937_64 random(20261215);
  QByteArray bytes(kSize, Qt::Uninitialized);
  for (qsizetype i = 0; i + 8 <= bytes.size(); i += 8) {
    const std::uint64_t word = random();
    std::memcpy(bytes.data() + i, &word, 8);
  }
  return bytes;
}

// Good protocol lines of at least `lineLength` bytes each, padded before the
// verdict, with `name` as the participant's name, until the text reaches kSize.
QByteArray Protocol(qsizetype lineLength, const QByteArray& name = "\xcf\xe5\xf2\xf0\xee\xe2") {
  QByteArray text;
  text.reserve(kSize + lineLength);
  for (int i = 0; text.size() < kSize; ++i) {
    const QByteArray head = QByteArray::number(i) + " 10:" + QByteArray::number(i % 60) +
                            ":07 1 1 " + name + "(" + kMarker + "C++) Task " +
                            QByteArray::number(i % 100) + " " + QByteArray::number(i % 7 * 10) +
                            " ";
    const QByteArray verdict = i % 3 ? kAllTests : "WA";
    const qsizetype padding = std::max<qsizetype>(0, lineLength - head.size() - verdict.size());
    text += head + QByteArray(padding, 'x') + verdict + "\r\n";
  }
  return text;
}

class LargeInputTest : public testing::Test {
 protected:
  void SetUp() override {
    QByteArray tasks;
    for (int i = 0; i < 100; ++i) tasks += "Task " + QByteArray::number(i) + "\r\n";
    Write("tasks.txt", tasks);
  }

  void Write(const char* name, const QByteArray& bytes) { test::Write(dir_.filePath(name), bytes); }

  // Runs on `protocol` for a team competition, the phantom file in `out.txt`.
  test::BatchRun Run(const QByteArray& protocol) {
    Write("protocol.txt", protocol);
    const test::BatchRun run =
        test::RunWith({"--type", "team", "--tasks", dir_.filePath("tasks.txt").toStdString(),
                       "--protocol", dir_.filePath("protocol.txt").toStdString(), "--output",
                       dir_.filePath("out.txt").toStdString()});
    EXPECT_EQ(run.out, "");
    return run;
  }

  qsizetype OutputLines() {
    QFile file(dir_.filePath("out.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().count("\r\n") : -1;
  }

  QTemporaryDir dir_;
};

TEST_F(LargeInputTest, RandomBytesGiveOneMessage) {
  const test::BatchRun run = Run(RandomBytes());
  EXPECT_EQ(run.status, kExitInputRefused);
  EXPECT_EQ(run.err.rfind("Ошибка в строке ", 0), 0u) << run.err;
  EXPECT_EQ(OutputLines(), -1);
}

TEST_F(LargeInputTest, NulBytesAreOrdinaryCharacters) {
  const test::BatchRun nuls = Run(QByteArray(kSize, '\0'));
  EXPECT_EQ(nuls.status, kExitInputRefused);
  EXPECT_EQ(nuls.err.substr(0, nuls.err.find('\n') + 1),
            "Ошибка в строке 0 (переход через 00:00).\n");

  const QByteArray name("Nul\0Name", 8);
  const QByteArray protocol = Protocol(200, name);
  const test::BatchRun run = Run(protocol);
  ASSERT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(OutputLines(), protocol.count("\r\n"));
  QFile file(dir_.filePath("out.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readLine().contains(name + "_ZQ"));
}

TEST_F(LargeInputTest, AWholeProtocolGivesALineEach) {
  const QByteArray protocol = Protocol(0);
  const test::BatchRun run = Run(protocol);
  ASSERT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(OutputLines(), protocol.count("\r\n"));
}

TEST_F(LargeInputTest, LinesFarOver4096CharactersAreCut) {
  const QByteArray protocol = Protocol(1 << 20);
  const test::BatchRun run = Run(protocol);
  ASSERT_EQ(run.status, kExitOk) << run.err;
  ASSERT_EQ(OutputLines(), protocol.count("\r\n"));
  // The verdict phrase lies past the cut: every line is Bad.
  QFile file(dir_.filePath("out.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().count(",Ok,"), 0);
}

}  // namespace
}  // namespace wraithen
