#include "batch/batch.h"

#include <gtest/gtest.h>

#include "tests/support/files.h"
#include "tests/support/protocol.h"

#include <QDir>
#include <QTemporaryDir>

#include <sstream>
#include <string>
#include <vector>

namespace wraithen {
namespace {

const QString kExamples = QStringLiteral(WRAITHEN_EXAMPLES_DIR);

// The three phantom lines of the example protocol, last submission first.
constexpr char kExampleTeam[] =
    "01:02:31,Sidorova_ZQ21,---,---,1,Ok,100\r\n"
    "00:40:00,Sidorova_ZQ21,---,---,1,Bad,0\r\n"
    "00:12:05,Petrov_ZQ17,---,---,2,Ok,10\r\n";
constexpr char kExampleIndividual[] =
    "Sidorova_ZQ21,---,---,1,100\r\n"
    "Sidorova_ZQ21,---,---,1,0\r\n"
    "Petrov_ZQ17,---,---,2,10\r\n";

using test::ReadBytes;

void Write(const QString& path, const QByteArray& bytes) {
  ASSERT_TRUE(test::WriteBytes(path, bytes));
}

struct BatchRun {
  int status;
  std::string out, err;
};

BatchRun RunWith(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = RunBatch(args, in, out, err);
  return {status, out.str(), err.str()};
}

class BatchTest : public testing::Test {
 protected:
  std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }
  std::string Tasks() const { return (kExamples + "/tasks.txt").toStdString(); }
  std::string Protocol() const { return (kExamples + "/protocol.txt").toStdString(); }
  QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files); }

  QTemporaryDir dir_;
};

TEST_F(BatchTest, PrintsTheExampleInBothForms) {
  const struct {
    const char* type;
    const char* expected;
  } cases[] = {{"team", kExampleTeam}, {"individual", kExampleIndividual}};
  for (const auto& c : cases) {
    const BatchRun run = RunWith({"--type", c.type, "--tasks", Tasks(), "--protocol", Protocol()});
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, c.expected);
    EXPECT_EQ(run.err, "");
  }
}

TEST_F(BatchTest, WritesThePhantomFileAndItsCompanion) {
  const struct {
    std::vector<std::string> extra;
    const char* companion;
    QByteArray phantoms, companionText;
  } cases[] = {
      {{"--type", "team"}, "fantoms.cfg", kExampleTeam, "ZQ\r\nout.txt\r\n"},
      {{"--type=individual", "--name", "Призраки"},
       "pfantoms.cfg",
       kExampleIndividual,
       "\xcf\xf0\xe8\xe7\xf0\xe0\xea\xe8\r\nout.txt\r\n"},
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    std::vector<std::string> args = {"--tasks",  Tasks(),    "--protocol",
                                     Protocol(), "--output", dir.filePath("out.txt").toStdString()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const BatchRun run = RunWith(args);
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadBytes(dir.filePath("out.txt")), c.phantoms);
    EXPECT_EQ(ReadBytes(dir.filePath(c.companion)), c.companionText);
  }
}

TEST_F(BatchTest, ReadsTheProtocolFromStandardInputAndTheStartFromItsOption) {
  const BatchRun run =
      RunWith({"--type", "team", "--tasks", Tasks(), "--protocol", "-", "--start", "09:12"},
              "1 09:12:05 1 1 A(" + test::kMarker + "C) Sum 5\nrest");
  EXPECT_EQ(run.status, kExitInputRefused);
  EXPECT_EQ(run.err, "Ошибка в строке 1 (переход через 00:00).\n");  // "rest" has no time

  const BatchRun good =
      RunWith({"--type", "team", "--tasks", Tasks(), "--protocol", "-", "--start", "09:12"},
              "1 09:12:05 1 1 A(" + test::kMarker + "C) Sum 5\r\n");
  EXPECT_EQ(good.status, kExitOk) << good.err;
  EXPECT_EQ(good.out, "00:00:05,A_ZQ1,---,---,1,Bad,5\r\n");
}

TEST_F(BatchTest, DecodesUtf8Input) {
  Write(dir_.filePath("tasks.txt"), "Сумма 中\n");
  Write(dir_.filePath("protocol.txt"),
        "1 09:00:00 1 1 Иванов(Программирование - C) Сумма 中 7 Все тесты успешно пройдены\n");
  const BatchRun run = RunWith({"--type", "team", "--encoding", "utf-8", "--tasks",
                                Path("tasks.txt"), "--protocol", Path("protocol.txt")});
  EXPECT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(run.out, "00:00:00,\xc8\xe2\xe0\xed\xee\xe2_ZQ1,---,---,1,Ok,7\r\n");
}

TEST_F(BatchTest, ReadsAtMost4096CharactersOfALine) {
  Write(dir_.filePath("tasks.txt"), "Sum\r\n");
  const QByteArray head =
      QByteArray::fromStdString("1 09:00:00 1 1 A(" + test::kMarker + "C) Sum 5 ");
  const QByteArray phrase = QByteArray::fromStdString(test::kAllTests);
  const QByteArray fits = head + QByteArray(4096 - head.size() - phrase.size(), '.') + phrase;
  const QByteArray cut = head + QByteArray(4097 - head.size() - phrase.size(), '.') + phrase;
  Write(dir_.filePath("protocol.txt"), fits + "\r\n" + cut + "\r\n");
  const BatchRun run =
      RunWith({"--type", "team", "--tasks", Path("tasks.txt"), "--protocol", Path("protocol.txt")});
  EXPECT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(run.out, "00:00:00,A_ZQ1,---,---,1,Bad,5\r\n00:00:00,A_ZQ1,---,---,1,Ok,5\r\n");
}

TEST_F(BatchTest, NulBytesAreOrdinaryCharacters) {
  // A NUL once cut the input short: every line after it was lost.
  using namespace std::string_literals;
  const std::string line = "1 09:00:00 1 1 N\0b("s + test::kMarker + "C) ";
  Write(dir_.filePath("tasks.txt"), QByteArray::fromStdString("Sum\0x\r\nMax\r\n"s));
  Write(dir_.filePath("protocol.txt"),
        QByteArray::fromStdString(line + "Sum\0x 1\r\n"s + line + "Max 2\r\n"));
  const BatchRun run = RunWith(
      {"--type", "individual", "--tasks", Path("tasks.txt"), "--protocol", Path("protocol.txt")});
  EXPECT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(run.out, "N\0b_ZQ1,---,---,2,2\r\nN\0b_ZQ1,---,---,1,1\r\n"s);
}

TEST_F(BatchTest, ARunErrorWritesNothing) {
  Write(dir_.filePath("tasks.txt"), "Other\r\n");
  const BatchRun run = RunWith({"--type", "team", "--tasks", Path("tasks.txt"), "--protocol",
                                Protocol(), "--output", Path("out.txt")});
  EXPECT_EQ(run.status, kExitInputRefused);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "Ошибка в строке 0 (неизвестная задача).\n");
  EXPECT_EQ(Files(), QStringList({"tasks.txt"}));
}

TEST_F(BatchTest, RefusesMoreThanAHundredTasks) {
  QByteArray tasks;
  for (int i = 0; i <= 100; ++i) tasks += "Task " + QByteArray::number(i) + "\r\n";
  Write(dir_.filePath("tasks.txt"), tasks);
  const BatchRun run =
      RunWith({"--type", "individual", "--tasks", Path("tasks.txt"), "--protocol", Protocol()});
  EXPECT_EQ(run.status, kExitInputRefused);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "Слишком много задач (больше 100).\n");
}

TEST_F(BatchTest, ReportsBadUsageAndUnreadableInput) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "--type is required"},
      {{"--type", "relay", "--tasks", Tasks(), "--protocol", Protocol()},
       "--type must be team or individual"},
      {{"--type", "team", "--protocol", Protocol()}, "--tasks is required"},
      {{"--type", "team", "--tasks", Tasks()}, "--protocol is required"},
      {{"--type", "team", "--tasks", Tasks(), "--protocol"}, "option --protocol needs a value"},
      {{"--type", "team", "--tasks", Tasks(), "--protocol", Protocol(), "--encoding", "koi8"},
       "--encoding must be cp1251 or utf-8"},
      {{"--type", "team", "--frobnicate"}, "unknown option --frobnicate"},
      {{"--type", "team", "--tasks", "/nonexistent/tasks.txt", "--protocol", Protocol()},
       "cannot read /nonexistent/tasks.txt: "},
      {{"--type", "team", "--tasks", Tasks(), "--protocol", "/nonexistent/p.txt"},
       "cannot read /nonexistent/p.txt: "},
      {{"--type", "team", "--tasks", "-", "--protocol", Protocol()}, "cannot read -: "},
  };
  for (const auto& c : cases) {
    const BatchRun run = RunWith(c.args);
    EXPECT_EQ(run.status, kExitCannotRun) << c.message;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("wraithen-batch: " + c.message), std::string::npos) << run.err;
  }
}

TEST_F(BatchTest, AFailedWriteNamesTheFile) {
  const std::string target = Path("missing/out.txt");
  const BatchRun run =
      RunWith({"--type", "team", "--tasks", Tasks(), "--protocol", Protocol(), "--output", target});
  EXPECT_EQ(run.status, kExitCannotRun);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("Не удалось записать файл " + target + ": "), std::string::npos)
      << run.err;

  const BatchRun refused = RunWith({"--type", "team", "--tasks", Tasks(), "--protocol", Protocol(),
                                    "--output", Path("fantoms.cfg")});
  EXPECT_EQ(refused.status, kExitCannotRun);
  EXPECT_EQ(refused.err, "wraithen-batch: Файл фантомов не может называться fantoms.cfg.\n");
  EXPECT_EQ(Files(), QStringList());
}

TEST_F(BatchTest, PrintsHelpAndVersion) {
  const BatchRun help = RunWith({"--help"});
  EXPECT_EQ(help.status, kExitOk);
  EXPECT_EQ(help.out.rfind("Usage: wraithen-batch", 0), 0u);
  const BatchRun version = RunWith({"--version"});
  EXPECT_EQ(version.status, kExitOk);
  EXPECT_EQ(version.out.rfind("wraithen-batch ", 0), 0u);
}

}  // namespace
}  // namespace wraithen
