// Windows: the batch command writing over a phantom file or a companion that
// another program holds open without sharing.
#include "batch/batch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <string>

#include "tests/support/batch_run.h"
#include "tests/support/files.h"
#include "tests/support/held_file.h"

namespace wraithen {
namespace {

using test::BatchRun;
using test::ReadBytes;

const QString kExamples = QStringLiteral(WRAITHEN_EXAMPLES_DIR);
const QByteArray kEarlierPhantoms = "00:01:00,Earlier_ZQ1,---,---,1,Ok,1\r\n";
const QByteArray kEarlierCompanion = "Earlier\r\nearlier.txt\r\n";

class HeldFileTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(test::WriteBytes(Path("phantoms.txt"), kEarlierPhantoms));
    ASSERT_TRUE(test::WriteBytes(Path("fantoms.cfg"), kEarlierCompanion));
  }

  QString Path(const QString& name) const { return dir_.filePath(name); }
  QStringList Files() const {
    return QDir(dir_.path())
        .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
  }

  // The README's example, written to phantoms.txt with the default name.
  BatchRun Run() const {
    const BatchRun run =
        test::RunWith({"--type", "team", "--tasks", (kExamples + "/tasks.txt").toStdString(),
                       "--protocol", (kExamples + "/protocol.txt").toStdString(), "--output",
                       Path("phantoms.txt").toStdString()});
    EXPECT_EQ(run.out, "");
    return run;
  }

  // Holds `held` while the example is written, then lets it go: the write
  // fails with one message naming the file, the earlier files stay whole and
  // no temporary file is left; once the file is free a second write succeeds.
  void FailsWhileHeldAndSucceedsOnceFree(const QString& held) {
    const QByteArray expectedPhantoms = ReadBytes(kExamples + "/expected/team/phantoms.txt");
    const QByteArray expectedCompanion = ReadBytes(kExamples + "/expected/team/fantoms.cfg");
    ASSERT_NE(expectedPhantoms, "<missing>");
    ASSERT_NE(expectedCompanion, "<missing>");

    test::HeldFile file(Path(held));
    ASSERT_TRUE(file.IsHeld());
    const BatchRun run = Run();
    file.Release();

    EXPECT_EQ(run.status, kExitCannotRun);
    const QString message = QString::fromStdString(run.err);
    EXPECT_TRUE(message.startsWith(u"wraithen-batch: Не удалось записать файл "_qs)) << run.err;
    EXPECT_TRUE(test::IsWriteFailureFor(message, Path(held))) << run.err;
    EXPECT_EQ(message.count(u'\n'), 1) << run.err;
    // A held phantom file stops before the companion; a held companion comes
    // after the phantom file was written.
    const bool phantomsHeld = held == u"phantoms.txt"_qs;
    EXPECT_EQ(ReadBytes(Path("phantoms.txt")), phantomsHeld ? kEarlierPhantoms : expectedPhantoms);
    EXPECT_EQ(ReadBytes(Path("fantoms.cfg")), kEarlierCompanion);
    EXPECT_EQ(Files(), QStringList({"fantoms.cfg", "phantoms.txt"}));  // no temporary file left

    const BatchRun again = Run();
    EXPECT_EQ(again.status, kExitOk) << again.err;
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(ReadBytes(Path("phantoms.txt")), expectedPhantoms);
    EXPECT_EQ(ReadBytes(Path("fantoms.cfg")), expectedCompanion);
    EXPECT_EQ(Files(), QStringList({"fantoms.cfg", "phantoms.txt"}));
  }

  QTemporaryDir dir_;
};

TEST_F(HeldFileTest, HeldPhantomFile) { FailsWhileHeldAndSucceedsOnceFree("phantoms.txt"); }

TEST_F(HeldFileTest, HeldCompanion) { FailsWhileHeldAndSucceedsOnceFree("fantoms.cfg"); }

}  // namespace
}  // namespace wraithen
