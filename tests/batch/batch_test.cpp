#include "batch/batch.h"

#include <gtest/gtest.h>

#include "batch/findings_output.h"
#include "generation/phantom_generator.h"
#include "io/byte_view.h"
#include "io/cp1251.h"
#include "io/output_buffer.h"
#include "tests/support/batch_run.h"
#include "tests/support/gtest_files.h"
#include "tests/support/protocol.h"
#include "tests/support/special_files.h"

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace wraithen {
namespace {

const QString kExamples = QStringLiteral(WRAITHEN_EXAMPLES_DIR);

using test::BatchRun;
using test::ReadBytes;
using test::RunWith;
using test::Write;

// What the batch command writes for the samples, in both forms: the phantom
// file and its companion, as the README and the package check know them.
QByteArray Expected(const char* form, const char* file) {
  return ReadBytes(kExamples + "/expected/" + form + "/" + file);
}

// The lines a refusal's standard error begins with: the message and how
// guessed inputs were read; the explanation follows them.
std::string Head(const std::string& err, const std::string& expected) {
  return err.substr(0, expected.size());
}

// The line after a refusal that says how a guessed input was read, with
// where its first byte that is not UTF-8 stands (line from 0, as the
// messages count lines, column from 1).
std::string ReadAsCp1251Note(const std::string& name, int offset, int line, int column) {
  return name + " was read as Windows-1251: it has no byte order mark, and its byte at offset " +
         std::to_string(offset) + " (line " + std::to_string(line) + ", column " +
         std::to_string(column) + ") is not UTF-8 (--encoding sets the encoding)\n";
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
  for (const char* type : {"team", "individual"}) {
    const BatchRun run = RunWith({"--type", type, "--tasks", Tasks(), "--protocol", Protocol()});
    EXPECT_EQ(run.status, kExitOk) << type << ": " << run.err;
    EXPECT_EQ(QByteArray::fromStdString(run.out), Expected(type, "phantoms.txt")) << type;
    EXPECT_EQ(run.err, "") << type;
  }
}

TEST_F(BatchTest, WritesThePhantomFileAndItsCompanion) {
  const struct {
    std::vector<std::string> extra;
    const char* companion;
    QByteArray phantoms, companionText;
  } cases[] = {
      {{"--type", "team"},
       "fantoms.cfg",
       Expected("team", "phantoms.txt"),
       Expected("team", "fantoms.cfg")},
      {{"--type", "individual"},
       "pfantoms.cfg",
       Expected("individual", "phantoms.txt"),
       Expected("individual", "pfantoms.cfg")},
      {{"--type=individual", "--name", "Призраки"},
       "pfantoms.cfg",
       Expected("individual", "phantoms.txt"),
       "\xcf\xf0\xe8\xe7\xf0\xe0\xea\xe8\r\nphantoms.txt\r\n"},
      // An invisible character in the name once lost its place to a "?" at
      // the name's end.
      {{"--type", "team", "--name", "Z\u200bQ"},
       "fantoms.cfg",
       Expected("team", "phantoms.txt"),
       "Z?Q\r\nphantoms.txt\r\n"},
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    std::vector<std::string> args = {"--tasks",    Tasks(),
                                     "--protocol", Protocol(),
                                     "--output",   dir.filePath("phantoms.txt").toStdString()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    std::string extra;
    for (const std::string& arg : c.extra) extra += " " + arg;
    const BatchRun run = RunWith(args);
    EXPECT_EQ(run.status, kExitOk) << extra << ": " << run.err;
    EXPECT_EQ(run.out, "") << extra;
    EXPECT_EQ(ReadBytes(dir.filePath("phantoms.txt")), c.phantoms) << extra;
    EXPECT_EQ(ReadBytes(dir.filePath(c.companion)), c.companionText) << extra;
  }
}

TEST_F(BatchTest, ReadsTheProtocolFromStandardInputAndTheStartFromItsOption) {
  const BatchRun run =
      RunWith({"--type", "team", "--tasks", Tasks(), "--protocol", "-", "--start", "09:12"},
              "1 09:12:05 1 1 A(" + test::kMarker + "C) Sum 5\nrest");
  EXPECT_EQ(run.status, kExitInputRefused);
  const std::string head =
      "Ошибка в строке 1 (переход через 00:00).\n" + ReadAsCp1251Note("standard input", 17, 0, 18);
  EXPECT_EQ(Head(run.err, head), head);  // "rest" has no time

  const BatchRun good =
      RunWith({"--type", "team", "--tasks", Tasks(), "--protocol", "-", "--start", "09:12"},
              "1 09:12:05 1 1 A(" + test::kMarker + "C) Sum 5\r\n");
  EXPECT_EQ(good.status, kExitOk) << good.err;
  EXPECT_EQ(good.out, "00:00:05,A_ZQ1,---,---,1,Bad,5\r\n");
}

// "9.00", "9ч" and "9" once read as 9 seconds and "" as midnight, putting
// every team time nine hours off.
TEST_F(BatchTest, RefusesAStartTimeNotWrittenAsHoursAndMinutes) {
  for (const char* start : {"9.00", "9ч", "9", "", "9:", ":30", "9:00:", "9::00", "9:00:00:00",
                            " 9:00", "9:00 ", "+9:00", "9:0x", "٩:٠٠"}) {
    const BatchRun run = RunWith({"--type", "team", "--tasks", Tasks(), "--protocol", Protocol(),
                                  "--start", start, "--output", Path("out.txt")});
    EXPECT_EQ(run.status, kExitCannotRun) << start;
    EXPECT_EQ(run.out, "") << start;
    EXPECT_EQ(run.err.rfind(std::string("wraithen-batch: --start must be "
                                        "hours:minutes[:seconds] in digits, not ") +
                                start + "\n\nUsage: ",
                            0),
              0u)
        << run.err;
    EXPECT_EQ(Files(), QStringList()) << start;
  }
  const struct {
    const char* start;
    const char* time;  // of the first sample line, 09:00:01 on its clock
  } good[] = {{"9:00", "00:00:01"},
              {"08:59:01", "00:01:00"},
              {"9:0:1", "00:00:00"},
              {"009:00", "00:00:01"}};
  for (const auto& c : good) {
    const BatchRun run =
        RunWith({"--type", "team", "--tasks", Tasks(), "--protocol", "-", "--start", c.start},
                "1 09:00:01 1 1 A(" + test::kMarker + "C) Sum 5\r\n");
    EXPECT_EQ(run.status, kExitOk) << c.start << ": " << run.err;
    EXPECT_EQ(run.out, std::string(c.time) + ",A_ZQ1,---,---,1,Bad,5\r\n") << c.start;
  }
}

// "-" names standard output, as it names standard input for --protocol; it
// once made a file named "-".
TEST_F(BatchTest, OutputDashIsStandardOutput) {
  // The inputs in the current folder, named without one (on Windows a path
  // from the root would name another drive's).
  Write(dir_.filePath("tasks.txt"), ReadBytes(kExamples + "/tasks.txt"));
  Write(dir_.filePath("protocol.txt"), ReadBytes(kExamples + "/protocol.txt"));
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir_.path()));
  const BatchRun run = RunWith(
      {"--type", "team", "--tasks", "tasks.txt", "--protocol", "protocol.txt", "--output", "-"});
  QDir::setCurrent(previous);
  EXPECT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(QByteArray::fromStdString(run.out), Expected("team", "phantoms.txt"));
  EXPECT_EQ(Files(), QStringList({"protocol.txt", "tasks.txt"}));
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

// A file in `encoding` holding `text`.
QByteArray EncodedText(const QString& text, const char* encoding) {
  const std::string name = encoding;
  if (name == "cp1251") return ToCp1251(text);
  if (name == "utf-8") return text.toUtf8();
  if (name == "utf-8 with its mark") return "\xef\xbb\xbf" + text.toUtf8();
  QStringEncoder encoder(
      name == "utf-16 le" ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
      QStringConverter::Flag::WriteBom);
  return encoder.encode(text);
}

// A file in `encoding`, made from Windows-1251 bytes.
QByteArray Encoded(const QByteArray& cp1251, const char* encoding) {
  return EncodedText(FromCp1251(cp1251), encoding);
}

// A UTF-8 protocol once failed with "(неизвестный курс)" and a UTF-16 one
// with "(переход через 00:00)": each file is now read by what it is.
TEST_F(BatchTest, ReadsEachInputFileByItsEncoding) {
  const QByteArray tasks = ReadBytes(kExamples + "/tasks.txt");
  const QByteArray protocol = ReadBytes(kExamples + "/protocol.txt");
  const char* encodings[] = {"cp1251", "utf-8", "utf-8 with its mark", "utf-16 le", "utf-16 be"};
  for (const char* tasksEncoding : encodings) {
    for (const char* protocolEncoding : encodings) {
      Write(dir_.filePath("tasks.txt"), Encoded(tasks, tasksEncoding));
      Write(dir_.filePath("protocol.txt"), Encoded(protocol, protocolEncoding));
      const BatchRun run = RunWith(
          {"--type", "team", "--tasks", Path("tasks.txt"), "--protocol", Path("protocol.txt")});
      EXPECT_EQ(run.status, kExitOk)
          << tasksEncoding << ", " << protocolEncoding << ": " << run.err;
      EXPECT_EQ(QByteArray::fromStdString(run.out), Expected("team", "phantoms.txt"))
          << tasksEncoding << ", " << protocolEncoding;
    }
  }
  // Standard input too.
  const BatchRun run = RunWith({"--type", "team", "--tasks", Tasks(), "--protocol", "-"},
                               Encoded(protocol, "utf-16 le").toStdString());
  EXPECT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(QByteArray::fromStdString(run.out), Expected("team", "phantoms.txt"));
}

// --encoding reads every file in the encoding given, as it always did: UTF-8
// bytes given as Windows-1251 are Windows-1251 letters.
TEST_F(BatchTest, AGivenEncodingIsNotGuessed) {
  Write(dir_.filePath("tasks.txt"), Encoded(ReadBytes(kExamples + "/tasks.txt"), "utf-8"));
  Write(dir_.filePath("protocol.txt"), Encoded(ReadBytes(Protocol().c_str()), "utf-8"));
  const BatchRun run = RunWith({"--type", "team", "--encoding", "cp1251", "--tasks",
                                Path("tasks.txt"), "--protocol", Path("protocol.txt")});
  EXPECT_EQ(run.status, kExitInputRefused);
  // No line on the encoding: the explanation follows the message.
  EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), "Ошибка в строке 0 (неизвестный курс).\n");
  EXPECT_EQ(run.err.find("was read as"), std::string::npos) << run.err;
}

// After a refusal, a line says how each guessed input was read, since a wrong
// guess fails in ways that do not point at the encoding. An input of ASCII
// only reads alike in every encoding and gets none.
TEST_F(BatchTest, ARefusalSaysHowAGuessedInputWasRead) {
  const std::string unknownTask = "Ошибка в строке 0 (неизвестная задача).\n";
  // One byte that is not UTF-8, the sixth of the second line.
  const QByteArray utf8 = Encoded(ReadBytes(Protocol().c_str()), "utf-8");
  const qsizetype secondLine = utf8.indexOf("\r\n") + 2;
  const QByteArray stray = utf8.left(secondLine + 5) + "\xff" + utf8.mid(secondLine + 5);
  const struct {
    const char* name;
    QByteArray tasks, protocol;
    std::string err;
  } cases[] = {
      {"UTF-8 protocol", "Other\r\n", Encoded(ReadBytes(Protocol().c_str()), "utf-8"),
       unknownTask + Path("protocol.txt") +
           " was read as UTF-8: it is valid UTF-8 and not only ASCII (--encoding sets the "
           "encoding)\n"},
      {"UTF-16 protocol, Windows-1251 tasks", "\xd1\xf3\xec\xec\xe0\r\n",
       Encoded(ReadBytes(Protocol().c_str()), "utf-16 be"),
       unknownTask + Path("protocol.txt") +
           " was read as UTF-16 BE, by its byte order mark (--encoding sets the encoding)\n" +
           ReadAsCp1251Note(Path("tasks.txt"), 0, 0, 1)},
      // Read as Windows-1251, its marker is not found.
      {"UTF-8 protocol with one stray byte", "Sum\r\n", stray,
       "Ошибка в строке 0 (неизвестный курс).\n" +
           ReadAsCp1251Note(Path("protocol.txt"), static_cast<int>(secondLine) + 5, 1, 6)},
      {"too many tasks in UTF-8", QByteArray("Задача\n").repeated(101), "",
       "Слишком много задач (больше 100).\n" + Path("tasks.txt") +
           " was read as UTF-8: it is valid UTF-8 and not only ASCII (--encoding sets the "
           "encoding)\n"},
  };
  for (const auto& c : cases) {
    Write(dir_.filePath("tasks.txt"), c.tasks);
    Write(dir_.filePath("protocol.txt"), c.protocol);
    const BatchRun run = RunWith(
        {"--type", "team", "--tasks", Path("tasks.txt"), "--protocol", Path("protocol.txt")});
    EXPECT_EQ(run.status, kExitInputRefused) << c.name;
    EXPECT_EQ(Head(run.err, c.err), c.err) << c.name;
  }
}

// A submission line in UTF-8 whose participant is `name`, with result 5 and
// all tests passed.
std::string Utf8Submission(const std::string& first, const QString& name,
                           const std::string& padding = "") {
  const std::string line =
      test::Submission(first, "09:00:00", "@", "Sum 5 " + padding + test::kAllTests);
  return FromCp1251(QByteArray::fromStdString(line)).replace(u"@"_qs, name).toStdString();
}

TEST_F(BatchTest, Utf8InputKeepsEveryCharacterInItsPlaceAndEveryShownBreak) {
  Write(dir_.filePath("tasks.txt"), "Sum\r\n");
  const struct {
    const char* name;
    std::string protocol;
    std::string phantoms;
  } cases[] = {
      // The "?" once went to the end of the text, where it made a line of its
      // own that could not be read.
      {"directional mark in a name, final break", Utf8Submission("1", u"Ива\u200eнов"_qs) + "\n",
       "00:00:00,\xc8\xe2\xe0?\xed\xee\xe2_ZQ1,---,---,1,Ok,5\r\n"},
      // The window shows these as line breaks, so the batch reads them so.
      {"line separator between lines",
       Utf8Submission("1", u"A"_qs) + "\u2028" + Utf8Submission("2", u"B"_qs),
       "00:00:00,B_ZQ2,---,---,1,Ok,5\r\n00:00:00,A_ZQ1,---,---,1,Ok,5\r\n"},
      {"paragraph separators, one as the final break",
       Utf8Submission("1", u"A"_qs) + "\u2029" + Utf8Submission("2", u"B"_qs) + "\u2029",
       "00:00:00,B_ZQ2,---,---,1,Ok,5\r\n00:00:00,A_ZQ1,---,---,1,Ok,5\r\n"},
  };
  for (const auto& c : cases) {
    Write(dir_.filePath("protocol.txt"), QByteArray::fromStdString(c.protocol));
    const BatchRun run = RunWith({"--type", "team", "--encoding", "utf-8", "--tasks",
                                  Path("tasks.txt"), "--protocol", Path("protocol.txt")});
    EXPECT_EQ(run.status, kExitOk) << c.name << ": " << run.err;
    EXPECT_EQ(run.out, c.phantoms) << c.name;
  }
}

TEST_F(BatchTest, Utf8InputReadsTheSameWhereverItsPiecesEnd) {
  // A euro sign and two stray continuation bytes, the last of them the first
  // byte of the input's second mebibyte; the sign was once lost there.
  constexpr std::size_t kBoundary = std::size_t{1} << 20;
  const std::string sequence = "\xe2\x82\xac\x80\x80";
  const std::string criticalHead = "2 09:00:00 1 1 ";
  const std::size_t fillerSize = kBoundary + 1 - sequence.size() - criticalHead.size();
  const std::size_t bare = Utf8Submission("1", u"A"_qs).size() + 2;
  std::string protocol;
  std::string phantoms;
  const auto fill = [&](std::size_t size) {
    protocol += Utf8Submission("1", u"A"_qs, std::string(size - bare, '.')) + "\r\n";
    phantoms.insert(0, "00:00:00,A_ZQ1,---,---,1,Ok,5\r\n");
  };
  while (fillerSize - protocol.size() >= 8000) fill(4000);
  const std::size_t rest = fillerSize - protocol.size();
  fill(rest / 2);
  fill(rest - rest / 2);
  std::string critical = Utf8Submission("2", u"@"_qs) + "\r\n";
  protocol += critical.replace(critical.find('@'), 1, sequence);
  ASSERT_EQ(protocol.substr(kBoundary - sequence.size() + 1, sequence.size()), sequence);
  const std::string critical1251 = "00:00:00,\x88??_ZQ2,---,---,1,Ok,5\r\n";
  phantoms.insert(0, critical1251);

  Write(dir_.filePath("tasks.txt"), "Sum\r\n");
  Write(dir_.filePath("protocol.txt"), QByteArray::fromStdString(protocol));
  const BatchRun run = RunWith({"--type", "team", "--encoding", "utf-8", "--tasks",
                                Path("tasks.txt"), "--protocol", Path("protocol.txt")});
  EXPECT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(run.out.substr(0, critical1251.size()), critical1251);
  EXPECT_TRUE(run.out == phantoms);  // a megabyte of text, not to be printed
}

// The line's cut reaches the batch (its boundary is the logic's, tested
// there), counted in characters of a UTF-8 input, not in its bytes.
TEST_F(BatchTest, CutsLongLinesByCharacters) {
  Write(dir_.filePath("tasks.txt"), "Sum\r\n");
  const QByteArray head =
      QByteArray::fromStdString("1 09:00:00 1 1 A(" + test::kMarker + "C) Sum 5 ");
  const QByteArray phrase = QByteArray::fromStdString(test::kAllTests);
  // 3000 letters of two bytes each in UTF-8; 5000 periods, far past the cut.
  const QByteArray fits = head + QByteArray(3000, '\xe6') + phrase;
  const QByteArray cut = head + QByteArray(5000, '.') + phrase;
  Write(dir_.filePath("protocol.txt"), FromCp1251(fits + "\r\n" + cut + "\r\n").toUtf8());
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
  const std::string head =
      "Ошибка в строке 0 (неизвестная задача).\n" + ReadAsCp1251Note(Protocol(), 24, 0, 25);
  EXPECT_EQ(Head(run.err, head), head);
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
  EXPECT_EQ(run.err, "Слишком много задач (больше 100).\nНепустых строк в списке задач: 101.\n");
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
    EXPECT_EQ(run.out, "") << c.message;
    EXPECT_NE(run.err.find("wraithen-batch: " + c.message), std::string::npos) << run.err;
  }
}

TEST_F(BatchTest, AFailedWriteNamesTheFile) {
  const std::string target = Path("missing/out.txt");
  const BatchRun run =
      RunWith({"--type", "team", "--tasks", Tasks(), "--protocol", Protocol(), "--output", target});
  EXPECT_EQ(run.status, kExitCannotRun);
  EXPECT_EQ(run.out, "");
  const std::string shown = QDir::toNativeSeparators(QString::fromStdString(target)).toStdString();
  EXPECT_NE(run.err.find("Не удалось записать файл " + shown + ": "), std::string::npos) << run.err;
}

// A refused name reaches the batch as its message, before anything is
// written (the names refused are io's to test), with the argument's every
// character kept for the refusal.
TEST_F(BatchTest, RefusesAnOutputNameThatLosesThePhantoms) {
  const BatchRun refused = RunWith({"--type", "team", "--tasks", Tasks(), "--protocol", Protocol(),
                                    "--output", Path("итог☃.txt")});
  EXPECT_EQ(refused.status, kExitCannotRun);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "wraithen-batch: Имя файла фантомов итог☃.txt нельзя записать в кодировке "
            "Windows-1251.\n");
  EXPECT_EQ(Files(), QStringList());
}

#ifndef _WIN32
// A named pipe as --output was once replaced by a regular file, and a reader
// of the pipe got nothing.
TEST_F(BatchTest, RefusesToReplaceANamedPipe) {
  ASSERT_EQ(test::MakeSpecialFile(test::SpecialFile::kNamedPipe, dir_.filePath("pipe")), "");
  const BatchRun run = RunWith(
      {"--type", "team", "--tasks", Tasks(), "--protocol", Protocol(), "--output", Path("pipe")});
  EXPECT_EQ(run.status, kExitCannotRun);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "wraithen-batch: Нельзя записать файл " + Path("pipe") +
                         ": это именованный канал, а не обычный файл.\n");
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::System | QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList({"pipe"}));
  EXPECT_FALSE(QFileInfo(dir_.filePath("pipe")).isFile());
}
#endif

// The help lists every option the command takes once, in its list and, but
// for --help and --version, which stand alone, in the synopsis (bracketed
// when it may be left out), and ends with what each exit status means.
TEST_F(BatchTest, PrintsHelp) {
  const struct {
    const char* name;
    const char* synopsis;  // none for one that stands alone
  } options[] = {
      {"type", "--type team|individual"},
      {"tasks", "--tasks FILE"},
      {"protocol", "--protocol FILE"},
      {"phantoms", "[--phantoms FILE]"},
      {"start", "[--start TIME]"},
      {"name", "[--name NAME]"},
      {"encoding", "[--encoding cp1251|utf-8]"},
      {"output", "[--output FILE]"},
      {"standings", "[--standings FILE]"},
      {"standings-format", "[--standings-format html|json|csv]"},
      {"ghosts", "[--ghosts FILE]"},
      {"event-feed", "[--event-feed FILE]"},
      {"title", "[--title TEXT]"},
      {"date", "[--date YYYY-MM-DD]"},
      {"length", "[--length H:MM]"},
      {"count", "[--count best|last]"},
      {"check", "[--check]"},
      {"column-unit", "[--column-unit display|byte]"},
      {"help", nullptr},
      {"version", nullptr},
  };
  const BatchRun help = RunWith({"--help"});
  EXPECT_EQ(help.status, kExitOk);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(RunWith({"-h"}).out, help.out);
  ASSERT_EQ(help.out.rfind("Usage: wraithen-batch ", 0), 0u) << help.out;

  std::vector<std::string> lines;
  std::istringstream shown(help.out);
  for (std::string line; std::getline(shown, line);) lines.push_back(line);
  std::string synopsis;
  for (const std::string& line : lines) {
    if (line.empty()) break;
    synopsis += " " + line.substr(line.find_first_not_of(' ')) + " ";
  }
  const auto count = [](const std::string& text, const std::string& word) {
    int found = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++found;
    return found;
  };
  std::size_t optionLines = 0;
  for (const std::string& line : lines) optionLines += line.starts_with("  --");
  EXPECT_EQ(optionLines, std::size(options)) << help.out;
  for (const auto& option : options) {
    const std::string flag = std::string("--") + option.name;
    int listed = 0;
    // Its help on its line, or on the next for a long name.
    for (const std::string& line : lines)
      listed += line.starts_with("  " + flag + " ") || line == "  " + flag;
    EXPECT_EQ(listed, 1) << flag;
    EXPECT_EQ(count(synopsis, flag + " ") + count(synopsis, flag + "]"), option.synopsis ? 1 : 0)
        << flag << " in" << synopsis;
    if (option.synopsis) {
      EXPECT_EQ(count(synopsis, std::string(" ") + option.synopsis + " "), 1)
          << option.synopsis << " in" << synopsis;
    }
    // Every option listed is one the command takes.
    EXPECT_EQ(RunWith({flag}).err.find("unknown option"), std::string::npos) << flag;
  }
  const std::string statuses =
      "Exit status: " + std::to_string(kExitOk) + " done, " + std::to_string(kExitInputRefused) +
      " a protocol line, a phantom line or the task list\nwas refused, " +
      std::to_string(kExitCannotRun) + " bad usage, an unreadable input file or a failed write.\n";
  ASSERT_GE(help.out.size(), statuses.size());
  EXPECT_EQ(help.out.substr(help.out.size() - statuses.size()), statuses);
}

TEST_F(BatchTest, PrintsTheProjectsVersion) {
  const BatchRun version = RunWith({"--version"});
  EXPECT_EQ(version.status, kExitOk);
  EXPECT_EQ(version.out, "wraithen-batch " WRAITHEN_PROJECT_VERSION "\n");
  EXPECT_EQ(version.err, "");
}

// What a run found, one finding a line as compilers print them and each
// fact below it on a note line: --check on standard output, and the warnings
// of a run on standard error beside its phantoms. LINE and COLUMN count from
// 1, the message's own index from 0.
const std::string kGood =
    "17 09:12:05 12 1 Petrov(Программирование - C++) Max 10 Все тесты успешно пройдены";

// The lines of `output` that are not notes.
std::vector<std::string> Heads(const std::string& output) {
  std::vector<std::string> heads;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(": note: ") == std::string::npos) heads.push_back(line);
  }
  return heads;
}

// What the logic finds in the sample task list and `protocol` (Windows-1251),
// printed against `file` as the batch's printer prints findings: every finding
// with its facts, in the order the run gives them.
std::string PrintedFindings(const std::string& file, const QByteArray& protocol) {
  const QByteArray tasks = ReadBytes(kExamples + "/tasks.txt");
  TaskList taskList;
  FindingList found;
  OutputBuffer buffer(MaxPhantomTextSize(static_cast<std::size_t>(protocol.size())));
  const GenerationReport report = RunGeneration(
      buffer.Span(), {AsStringView(tasks), AsStringView(protocol), "09:00", ctTeam, {}}, taskList,
      found);
  std::ostringstream out;
  FindingPrinter printer(out, "wraithen-batch", ColumnUnit::kDisplay);
  printer.SetInput(Subject::kProtocol, {file, AsStringView(protocol), {}, {}});
  for (const Finding& finding : found.findings) printer.Print(finding);
  return out.str();
}

// A printed line's place and what follows it: "FILE:LINE:COLUMN: REST".
struct Located {
  qsizetype line, column;
  std::string rest;
};

std::optional<Located> Locate(const std::string& printed, const std::string& file) {
  if (!printed.starts_with(file + ":")) return std::nullopt;
  const QStringList parts = QString::fromStdString(printed.substr(file.size() + 1)).split(u':');
  bool lineRead = false, columnRead = false;
  if (parts.size() < 3) return std::nullopt;
  const Located located{parts[0].toLongLong(&lineRead), parts[1].toLongLong(&columnRead),
                        parts.mid(2).join(u':').toStdString()};
  if (!lineRead || !columnRead) return std::nullopt;
  return located;
}

// Every finding in protocol order, repeated lines after the rest; an error's
// line is the run's message alone, its facts on the note lines below.
TEST_F(BatchTest, ChecksEveryLineAndWritesNothing) {
  const struct {
    const char* name;
    std::vector<std::string> protocol;  // UTF-8 lines, written in Windows-1251
    int status;
    std::vector<std::string> heads;  // after "FILE:"; a warning's up to its text
  } cases[] = {
      {"a clean protocol", {kGood}, kExitOk, {}},
      {"a header, an empty line and a cut verdict",
       {"ID Время Участник Задача Результат Вердикт", kGood, "",
        "18 09:12:05 12 1 Petrov(Программирование - C++) Max 10 Все тесты\u00a0успешно "
        "пройдены"},
       kExitInputRefused,
       {"1:4: error: Ошибка в строке 0 (переход через 00:00).",
        "3:1: error: Ошибка в строке 2 (переход через 00:00).", "4:65: warning: "}},
      {"a protocol pasted twice", {kGood, kGood}, kExitOk, {"1:1: warning: "}},
      {"a repeated line before an unreadable one",
       {kGood, kGood, "x"},
       kExitInputRefused,
       {"3:1: error: Ошибка в строке 2 (переход через 00:00).", "1:1: warning: "}},
      {"a look-alike dash",
       {"17 09:12:05 12 1 Petrov(Программирование – C++) Max 10"},
       kExitInputRefused,
       {"1:42: error: Ошибка в строке 0 (неизвестный курс)."}},
  };
  for (const auto& c : cases) {
    std::string text;
    for (const std::string& line : c.protocol) text += line + "\n";
    const QByteArray protocol = ToCp1251(QString::fromStdString(text));
    Write(dir_.filePath("protocol.txt"), protocol);
    // Given, the encoding has no line of its own.
    const BatchRun run = RunWith({"--check", "--type", "team", "--encoding", "cp1251", "--tasks",
                                  Tasks(), "--protocol", Path("protocol.txt")});
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_EQ(run.err, "") << c.name;
    EXPECT_EQ(Files(), QStringList{"protocol.txt"}) << c.name;
    EXPECT_EQ(run.out, PrintedFindings(Path("protocol.txt"), protocol)) << c.name;
    const std::vector<std::string> heads = Heads(run.out);
    ASSERT_EQ(heads.size(), c.heads.size()) << c.name << ":\n" << run.out;
    for (std::size_t i = 0; i < heads.size(); ++i) {
      const std::string expected = Path("protocol.txt") + ":" + c.heads[i];
      if (c.heads[i].ends_with(": ")) {
        EXPECT_EQ(heads[i].substr(0, expected.size()), expected) << c.name;
      } else {
        EXPECT_EQ(heads[i], expected) << c.name;
      }
    }
  }
}

// A check is a dry run: with --output it says that nothing is written there,
// and writes nothing.
TEST_F(BatchTest, ACheckWithAnOutputSaysNothingIsWritten) {
  Write(dir_.filePath("protocol.txt"), ToCp1251(QString::fromStdString(kGood + "\n")));
  const std::vector<std::string> check = {
      "--check", "--type", "team", "--tasks", Tasks(), "--protocol", Path("protocol.txt")};
  std::vector<std::string> withOutput = check;
  withOutput.insert(withOutput.end(), {"--output", Path("phantoms.txt")});
  const BatchRun run = RunWith(withOutput);
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "wraithen-batch: --check reads the inputs only: nothing is written to " +
                         Path("phantoms.txt") + "\n");
  EXPECT_EQ(Files(), QStringList{"protocol.txt"});

  std::vector<std::string> toStandardOutput = check;
  toStandardOutput.insert(toStandardOutput.end(), {"--output", "-"});
  const BatchRun dashed = RunWith(toStandardOutput);
  EXPECT_EQ(dashed.status, kExitOk);
  EXPECT_EQ(dashed.out, "");
  EXPECT_EQ(dashed.err, "");
}

// As a refusal does, --check says after the first error how a guessed input
// it may come from was read: a UTF-8 protocol with one stray byte read as
// Windows-1251 once got only an error on every line.
TEST_F(BatchTest, ACheckSaysHowAGuessedInputWasRead) {
  const QByteArray protocol = ReadBytes(Protocol().c_str());
  const QByteArray utf8 = Encoded(protocol, "utf-8");
  const qsizetype secondLine = utf8.indexOf("\r\n") + 2;
  const QByteArray stray = utf8.left(secondLine + 5) + "\xff" + utf8.mid(secondLine + 5);
  const std::string protocolFile = Path("protocol.txt"), tasksFile = Path("tasks.txt");
  const struct {
    const char* name;
    QByteArray tasks, protocol;
    std::vector<std::string> extra;
    std::string note;  // the whole line; none when empty
    int status;
  } cases[] = {
      {"a UTF-8 protocol with one stray byte",
       "Sum\r\nMax\r\n",
       stray,
       {},
       protocolFile +
           ":2:6: note: " + ReadAsCp1251Note(protocolFile, static_cast<int>(secondLine) + 5, 1, 6),
       kExitInputRefused},
      {"a UTF-8 protocol with its mark",
       "Other\r\n",
       Encoded(protocol, "utf-8 with its mark"),
       {},
       protocolFile + ":1:1: note: " + protocolFile +
           " was read as UTF-8, by its byte order mark (--encoding sets the encoding)\n",
       kExitInputRefused},
      {"too many tasks in UTF-8",
       QByteArray("Задача\n").repeated(101),
       protocol,
       {},
       tasksFile + ":1:1: note: " + tasksFile +
           " was read as UTF-8: it is valid UTF-8 and not only ASCII (--encoding sets the "
           "encoding)\n",
       kExitInputRefused},
      {"a clean UTF-8 protocol", "Sum\r\nMax\r\n", utf8, {}, "", kExitOk},
      {"an encoding given", "Other\r\n", utf8, {"--encoding", "utf-8"}, "", kExitInputRefused},
  };
  for (const auto& c : cases) {
    Write(dir_.filePath("tasks.txt"), c.tasks);
    Write(dir_.filePath("protocol.txt"), c.protocol);
    std::vector<std::string> args = {"--check", "--type",     "team",      "--tasks",
                                     tasksFile, "--protocol", protocolFile};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const BatchRun run = RunWith(args);
    EXPECT_EQ(run.status, c.status) << c.name;
    if (c.note.empty()) {
      EXPECT_EQ(run.out.find("was read as"), std::string::npos) << c.name << ":\n" << run.out;
      continue;
    }
    // Once, after the first error's own facts and before the next finding.
    const std::size_t at = run.out.find(c.note);
    ASSERT_NE(at, std::string::npos) << c.name << ":\n" << run.out;
    EXPECT_EQ(run.out.find(c.note, at + 1), std::string::npos) << c.name;
    const std::vector<std::string> before = Heads(run.out.substr(0, at));
    ASSERT_EQ(before.size(), 1u) << c.name << ":\n" << run.out;
    EXPECT_NE(before[0].find(": error: "), std::string::npos) << c.name;
  }
}

// A COLUMN counts characters; with --column-unit=byte the bytes that the
// characters before it take in UTF-8, as an editor holding the text as UTF-8
// counts them: the file's own bytes for a UTF-8 file, a UTF-8 byte order mark
// not among them. Note lines, and the warnings beside a run's phantoms, alike.
TEST_F(BatchTest, CountsColumnsInCharactersOrInUtf8Bytes) {
  // A letter without a Windows-1251 form, a character of three bytes, and
  // a look-alike dash at column 43 that breaks the reading.
  const QString unreadable = u"17 09:12:05 12 1 Пé☃тров(Программирование – C++) Max 10"_qs;
  const QString warned = u"17 09:12:05 12 1 Пе☃тров(Программирование - C++) Max 10"_qs;
  const struct {
    const char* encoding;
    int byteColumn;  // of the dash
  } cases[] = {{"utf-8", 67}, {"utf-8 with its mark", 67}, {"utf-16 le", 67}, {"cp1251", 64}};
  for (const auto& c : cases) {
    const QString text = unreadable + "\r\n" + warned + "\r\n";
    const QByteArray cp1251 = ToCp1251(text);
    Write(dir_.filePath("protocol.txt"), EncodedText(text, c.encoding));
    // The characters as the file holds them.
    const QString held = std::string(c.encoding) == "cp1251" ? FromCp1251(cp1251) : text;
    const QStringList lines = held.split(u"\r\n"_qs);
    std::map<ColumnUnit, std::string> outputs;
    for (const auto& [unit, option] :
         {std::pair{ColumnUnit::kDisplay, "display"}, std::pair{ColumnUnit::kByte, "byte"}}) {
      const BatchRun run = RunWith({"--check", "--column-unit", option, "--type", "team", "--tasks",
                                    Tasks(), "--protocol", Path("protocol.txt")});
      EXPECT_EQ(run.status, kExitInputRefused) << c.encoding;
      outputs[unit] = run.out;
    }
    const std::string head = Path("protocol.txt") + ":1:";
    EXPECT_EQ(outputs[ColumnUnit::kDisplay].rfind(head + "43: error: ", 0), 0u)
        << c.encoding << ":\n"
        << outputs[ColumnUnit::kDisplay];
    EXPECT_EQ(
        outputs[ColumnUnit::kByte].rfind(head + std::to_string(c.byteColumn) + ": error: ", 0), 0u)
        << c.encoding << ":\n"
        << outputs[ColumnUnit::kByte];
    // Line for line, the same but for COLUMN.
    std::istringstream display(outputs[ColumnUnit::kDisplay]), byte(outputs[ColumnUnit::kByte]);
    const std::string file = Path("protocol.txt");
    std::string d, b;
    int compared = 0;
    while (std::getline(display, d) && std::getline(byte, b)) {
      const std::optional<Located> atDisplay = Locate(d, file), atByte = Locate(b, file);
      ASSERT_TRUE(atDisplay && atByte) << d << "\n" << b;
      EXPECT_EQ(atDisplay->line, atByte->line) << c.encoding;
      EXPECT_EQ(atDisplay->rest, atByte->rest) << c.encoding;
      const QList<uint> characters = lines.at(atDisplay->line - 1).toUcs4();
      const qsizetype before = atDisplay->column - 1;
      const QString front =
          QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()),
                            std::min(before, characters.size()));
      const qsizetype past = std::max<qsizetype>(0, before - characters.size());
      EXPECT_EQ(atByte->column, front.toUtf8().size() + past + 1) << c.encoding << ": " << d;
      ++compared;
    }
    EXPECT_FALSE(std::getline(display, d)) << c.encoding;
    EXPECT_FALSE(std::getline(byte, b)) << c.encoding;
    EXPECT_GT(compared, 1) << c.encoding;
  }
}

TEST_F(BatchTest, ChecksStandardInputAndTheTaskList) {
  const BatchRun piped =
      RunWith({"--check", "--type", "team", "--tasks", Tasks(), "--protocol", "-"}, "x\n");
  EXPECT_EQ(piped.status, kExitInputRefused);
  EXPECT_EQ(
      Heads(piped.out),
      std::vector<std::string>{"<stdin>:1:1: error: Ошибка в строке 0 (переход через 00:00)."})
      << piped.out;

  Write(dir_.filePath("tasks.txt"), QByteArray("Task\r\n").repeated(101));
  const BatchRun tasks = RunWith(
      {"--check", "--type", "team", "--tasks", Path("tasks.txt"), "--protocol", Protocol()});
  EXPECT_EQ(tasks.status, kExitInputRefused);
  EXPECT_EQ(tasks.out, Path("tasks.txt") + ":1:1: error: Слишком много задач (больше 100).\n" +
                           Path("tasks.txt") + ":1:1: note: Непустых строк в списке задач: 101.\n");
}

// A refusal's standard error: the message, then why, then which other lines
// fail too; a good run's: its warnings, with the phantoms written all the same.
TEST_F(BatchTest, ExplainsARefusalAndWarnsBesideAGoodRun) {
  Write(dir_.filePath("protocol.txt"),
        ToCp1251(QString::fromStdString("ID Время\n" + kGood + "\nx\n")));
  const BatchRun refused =
      RunWith({"--type", "team", "--tasks", Tasks(), "--protocol", Path("protocol.txt")});
  EXPECT_EQ(refused.status, kExitInputRefused);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "Ошибка в строке 0 (переход через 00:00).\n" +
                ReadAsCp1251Note(Path("protocol.txt"), 3, 0, 4) +
                "Второе слово строки «Время» — последнее, а время посылки читается только до "
                "пробела после него: оно прочитано как 00:00:00, а начало соревнования — как "
                "09:00:00.\n"
                "Похоже на заголовок таблицы: удалите строку.\n"
                "Не читается и строка 2.\n");

  const QByteArray twice = ToCp1251(QString::fromStdString(kGood + "\n" + kGood));
  Write(dir_.filePath("protocol.txt"), twice);
  const BatchRun warned = RunWith({"--type", "team", "--tasks", Tasks(), "--protocol",
                                   Path("protocol.txt"), "--output", Path("phantoms.txt")});
  EXPECT_EQ(warned.status, kExitOk);
  EXPECT_EQ(warned.err, PrintedFindings(Path("protocol.txt"), twice));
  EXPECT_EQ(warned.err.rfind(Path("protocol.txt") + ":1:1: warning: ", 0), 0u) << warned.err;
  EXPECT_EQ(ReadBytes(dir_.filePath("phantoms.txt")).count("Petrov_ZQ17"), 2);
}

// A character that Windows-1251 has no form for, in a UTF-8 protocol: its
// column counts characters, not bytes.
TEST_F(BatchTest, WarnsWhereACharacterBecameAQuestionMark) {
  Write(dir_.filePath("protocol.txt"),
        QByteArray("17 09:12:05 12 1 Пе\u2603тров(Программирование - C++) Max 10\n"));
  const BatchRun run = RunWith(
      {"--check", "--type", "team", "--tasks", Tasks(), "--protocol", Path("protocol.txt")});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.out, Path("protocol.txt") +
                         ":1:20: warning: В столбце 20 стоит знак, которого нет в Windows-1251 "
                         "(он стал «?»); строка прочитана так: первое поле «17», имя «Пе?тров», "
                         "задача 2 «Max», результат «10», вердикт Bad.\n");
  // Beside the phantoms, the same warning; in UTF-8 bytes "Пе" is four.
  const BatchRun bytes = RunWith({"--column-unit=byte", "--type", "team", "--tasks", Tasks(),
                                  "--protocol", Path("protocol.txt")});
  EXPECT_EQ(bytes.status, kExitOk);
  EXPECT_EQ(bytes.err.rfind(Path("protocol.txt") + ":1:22: warning: В столбце 20 ", 0), 0u)
      << bytes.err;
}

}  // namespace
}  // namespace wraithen
