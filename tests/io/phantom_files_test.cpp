#include "io/phantom_files.h"

#include <gtest/gtest.h>

#include "io/cp1251.h"
#include "tests/support/gtest_files.h"
#include "tests/support/special_files.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <iostream>

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

namespace wraithen {
namespace {

using test::ReadBytes;
using test::Write;

class PhantomFilesTest : public testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QStringList Files() const {
    return QDir(dir_.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  }

  QTemporaryDir dir_;
};

TEST_F(PhantomFilesTest, WritesTheTextAndACompanionNamedForTheType) {
  const struct {
    CompetitionType type;
    const char* companion;
  } cases[] = {{ctTeam, "fantoms.cfg"}, {ctIndividual, "pfantoms.cfg"}, {ctNone, "fantoms.cfg"}};
  for (const auto& c : cases) {
    QTemporaryDir dir;
    const QByteArray text = "00:12:05,\xcf\xe5\xf2\xf0\xee\xe2_ZQ17,---,---,2,Ok,10\r\n";
    ASSERT_EQ(WritePhantomFiles(dir.filePath("ph.txt"), text, "ZQ", c.type), std::nullopt)
        << "type " << c.type;
    EXPECT_EQ(ReadBytes(dir.filePath("ph.txt")), text) << "type " << c.type;
    EXPECT_EQ(ReadBytes(dir.filePath(c.companion)), "ZQ\r\nph.txt\r\n") << "type " << c.type;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "type " << c.type;
  }
}

TEST_F(PhantomFilesTest, KeepsTheTextAsItStands) {
  for (const QByteArray& text :
       {QByteArray(), QByteArray("typed by hand\r\nno final break"), QByteArray("a\0b", 3)}) {
    ASSERT_EQ(WritePhantomFiles(Path("out"), text, "", ctTeam), std::nullopt)
        << text.toHex().toStdString();
    EXPECT_EQ(ReadBytes(Path("out")), text) << text.toHex().toStdString();
    // An empty phantoms' name.
    EXPECT_EQ(ReadBytes(Path("fantoms.cfg")), "\r\nout\r\n") << text.toHex().toStdString();
  }
}

TEST_F(PhantomFilesTest, ReplacesEarlierFilesAndNamesTheLastSave) {
  Write(Path("fantoms.cfg"), "old companion");
  ASSERT_EQ(WritePhantomFiles(Path("first.txt"), "1\r\n", "ZQ", ctTeam), std::nullopt);
  ASSERT_EQ(WritePhantomFiles(Path("second.txt"), "2\r\n", "Team", ctTeam), std::nullopt);
  ASSERT_EQ(WritePhantomFiles(Path("second.txt"), "3\r\n", "Team", ctTeam), std::nullopt);
  EXPECT_EQ(ReadBytes(Path("first.txt")), "1\r\n");
  EXPECT_EQ(ReadBytes(Path("second.txt")), "3\r\n");
  EXPECT_EQ(ReadBytes(Path("fantoms.cfg")), "Team\r\nsecond.txt\r\n");
  EXPECT_EQ(Files(), QStringList({"fantoms.cfg", "first.txt", "second.txt"}));
}

TEST_F(PhantomFilesTest, WritesTheBareNameInWindows1251) {
  ASSERT_EQ(WritePhantomFiles(Path(u"фантомы 1.txt"_qs), "x", "\xc8\xec\xff", ctIndividual),
            std::nullopt);
  EXPECT_EQ(ReadBytes(Path("pfantoms.cfg")),
            "\xc8\xec\xff\r\n\xf4\xe0\xed\xf2\xee\xec\xfb 1.txt\r\n");
}

TEST_F(PhantomFilesTest, APathWithoutAFolderWritesIntoTheCurrentOne) {
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir_.path()));
  const auto failure = WritePhantomFiles("bare.txt", "x", "ZQ", ctTeam);
  QDir::setCurrent(previous);
  ASSERT_EQ(failure, std::nullopt);
  EXPECT_EQ(ReadBytes(Path("bare.txt")), "x");
  EXPECT_EQ(ReadBytes(Path("fantoms.cfg")), "ZQ\r\nbare.txt\r\n");
}

TEST_F(PhantomFilesTest, RefusesAPhantomFileNamedLikeItsCompanion) {
  const struct {
    const char* name;
    CompetitionType type;
  } cases[] = {{"fantoms.cfg", ctTeam}, {"fantoms.cfg", ctNone}, {"pfantoms.cfg", ctIndividual}};
  for (const auto& c : cases) {
    Write(Path(c.name), "earlier");
    EXPECT_EQ(WritePhantomFiles(Path(c.name), "new", "ZQ", c.type),
              std::optional(QString(u"Файл фантомов не может называться %1."_qs).arg(c.name)))
        << c.name << ", type " << c.type;
    EXPECT_EQ(ReadBytes(Path(c.name)), "earlier") << c.name << ", type " << c.type;
  }
  // The other type's companion name is an ordinary name.
  ASSERT_EQ(WritePhantomFiles(Path("pfantoms.cfg"), "new", "ZQ", ctTeam), std::nullopt);
  EXPECT_EQ(ReadBytes(Path("fantoms.cfg")), "ZQ\r\npfantoms.cfg\r\n");
}

// On a case-insensitive volume (every Windows one, and a FAT or NTFS stick
// or share on Linux) these name the companion's file itself, and so do names
// with the dots and blanks at their end that such volumes drop.
TEST_F(PhantomFilesTest, RefusesTheCompanionsNameInAnyLetterCase) {
  const struct {
    const char* name;
    CompetitionType type;
    const char* companion;
  } cases[] = {
      {"PFANTOMS.CFG", ctIndividual, "pfantoms.cfg"},
      {"Fantoms.Cfg", ctTeam, "fantoms.cfg"},
      {"FANTOMS.cfg", ctNone, "fantoms.cfg"},
      {"fantoms.cfg.", ctTeam, "fantoms.cfg"},
      {"pFantoms.cfg. .", ctIndividual, "pfantoms.cfg"},
      {"fantoms.cfg  ", ctTeam, "fantoms.cfg"},
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    EXPECT_EQ(WritePhantomFiles(dir.filePath(c.name), "new", "ZQ", c.type),
              std::optional(u"Файл фантомов не может называться %1."_qs.arg(c.companion)))
        << c.name;
    EXPECT_TRUE(QDir(dir.path()).isEmpty()) << c.name;
  }
}

// The companion's second line must name the phantom file; a character that
// Windows-1251 has no form for would come out as "?", naming no file.
TEST_F(PhantomFilesTest, RefusesANameThatWindows1251CannotHold) {
  for (const QString& name : {u"итог☃.txt"_qs, u"😀"_qs, u"résumé‐1.txt"_qs}) {
    QTemporaryDir dir;
    EXPECT_EQ(WritePhantomFiles(dir.filePath(name), "x", "ZQ", ctTeam),
              std::optional(
                  u"Имя файла фантомов %1 нельзя записать в кодировке Windows-1251."_qs.arg(name)))
        << name.toStdString();
    EXPECT_TRUE(QDir(dir.path()).isEmpty()) << name.toStdString();
  }
  // Only the bare name goes into the companion: the folder may be named in
  // any characters, and every character the code page has is a good name.
  ASSERT_TRUE(QDir(dir_.path()).mkdir(u"☃ итоги"_qs));
  const QString good = u"№1 «финал» €.txt"_qs;
  ASSERT_EQ(WritePhantomFiles(Path(u"☃ итоги/"_qs + good), "x", "ZQ", ctTeam), std::nullopt);
  EXPECT_EQ(ReadBytes(Path(u"☃ итоги/fantoms.cfg"_qs)), "ZQ\r\n" + ToCp1251(good) + "\r\n");
}

#ifndef _WIN32
// Replacing a pipe, a socket or a device takes it from whoever uses it (and a
// device of the system could be lost for good); a link counts by its target.
TEST_F(PhantomFilesTest, RefusesToReplaceWhatIsNotARegularFile) {
  using test::SpecialFile;
  const struct {
    const char* name;
    SpecialFile kind;
    const char* special;  // the phantom file or the companion
    bool throughLink;     // the name is a symbolic link to the special file
    const char* kindText;
  } cases[] = {
      {"named pipe", SpecialFile::kNamedPipe, "ph.txt", false, "именованный канал"},
      {"socket", SpecialFile::kSocket, "ph.txt", false, "сокет"},
      {"device node", SpecialFile::kDevice, "ph.txt", false, "устройство"},
      {"link to a named pipe", SpecialFile::kNamedPipe, "ph.txt", true, "именованный канал"},
      {"companion a named pipe", SpecialFile::kNamedPipe, "fantoms.cfg", false,
       "именованный канал"},
      {"companion a link to a device", SpecialFile::kDevice, "fantoms.cfg", true, "устройство"},
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    const QString named = dir.filePath(c.special);
    const QString special = c.throughLink ? dir.filePath("special") : named;
    if (const std::string why = test::MakeSpecialFile(c.kind, special); !why.empty()) {
      std::cout << "skipped: " << c.name << ": cannot make it here: " << why << '\n';
      continue;
    }
    if (c.throughLink) {
      ASSERT_TRUE(QFile::link(special, named)) << c.name;
    }
    const auto entries = [&] {
      return QDir(dir.path())
          .entryList(QDir::System | QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    };
    const QStringList before = entries();

    EXPECT_EQ(WritePhantomFiles(dir.filePath("ph.txt"), "x", "ZQ", ctTeam),
              std::optional(u"Нельзя записать файл %1: это %2, а не обычный файл."_qs.arg(
                  QDir::toNativeSeparators(named), QString::fromUtf8(c.kindText))))
        << c.name;
    // Nothing written: the same entries, the special file still itself.
    EXPECT_EQ(entries(), before) << c.name;
    const QFileInfo after(special);
    EXPECT_TRUE(after.exists() && !after.isFile() && !after.isSymLink()) << c.name;
    if (c.throughLink) {
      EXPECT_TRUE(QFileInfo(named).isSymLink()) << c.name;
    }
  }
}

// A link to a regular file is saved through: the target replaced, the link kept.
TEST_F(PhantomFilesTest, ALinkToARegularFileReplacesItsTarget) {
  Write(Path("target.txt"), "earlier");
  ASSERT_TRUE(QFile::link(Path("target.txt"), Path("ph.txt")));
  ASSERT_EQ(WritePhantomFiles(Path("ph.txt"), "new", "ZQ", ctTeam), std::nullopt);
  EXPECT_TRUE(QFileInfo(Path("ph.txt")).isSymLink());
  EXPECT_EQ(ReadBytes(Path("target.txt")), "new");
  EXPECT_EQ(ReadBytes(Path("fantoms.cfg")), "ZQ\r\nph.txt\r\n");
}
#endif

TEST_F(PhantomFilesTest, AFailedPhantomFileWritesNoCompanion) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("taken"));
  const struct {
    QString path;
  } cases[] = {{Path("missing/ph.txt")}, {Path("taken")}, {Path("taken/")}};
  for (const auto& c : cases) {
    const QString failure = WritePhantomFiles(c.path, "x", "ZQ", ctTeam).value_or(QString());
    // The path as the operator's system writes it; one period at the end,
    // whether or not the system's reason brings its own (Windows' do).
    EXPECT_TRUE(failure.startsWith(u"Не удалось записать файл "_qs +
                                   QDir::toNativeSeparators(c.path) + u": "_qs))
        << failure.toStdString();
    EXPECT_TRUE(failure.endsWith(u'.') && !failure.endsWith(u".."_qs)) << failure.toStdString();
  }
  EXPECT_EQ(Files(), QStringList({"taken"}));
}

TEST_F(PhantomFilesTest, AFailedCompanionKeepsThePhantomFile) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("fantoms.cfg"));
  const QString failure =
      WritePhantomFiles(Path("ph.txt"), "lines\r\n", "ZQ", ctTeam).value_or(QString());
  EXPECT_TRUE(failure.contains(QDir::toNativeSeparators(Path("fantoms.cfg"))))
      << failure.toStdString();
  EXPECT_EQ(ReadBytes(Path("ph.txt")), "lines\r\n");
}

#ifndef _WIN32
// A file-size limit is how a full disk is shown here; Windows has none.
// Holds a file-size limit for the test process, so that a write fails as on a
// full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(PhantomFilesTest, AFailedWriteLeavesTheEarlierFileWhole) {
  Write(Path("ph.txt"), "earlier phantoms\r\n");
  Write(Path("fantoms.cfg"), "earlier companion\r\n");
  std::optional<QString> failure;
  {
    const FileSizeLimit limit(1024);
    failure = WritePhantomFiles(Path("ph.txt"), QByteArray(64 * 1024, 'x'), "ZQ", ctTeam);
  }
  // The system's reason without a period of its own gets one.
  EXPECT_EQ(failure, u"Не удалось записать файл "_qs + Path("ph.txt") + u": File too large."_qs);
  EXPECT_EQ(ReadBytes(Path("ph.txt")), "earlier phantoms\r\n");
  EXPECT_EQ(ReadBytes(Path("fantoms.cfg")), "earlier companion\r\n");
  EXPECT_EQ(Files(), QStringList({"fantoms.cfg", "ph.txt"}));
}
#endif

// The table's files and the exports: one file, the bytes as given, the same
// refusal of what is not a regular file and the same whole-or-nothing write.
TEST_F(PhantomFilesTest, WritesOneTextFileAsGiven) {
  const QByteArray utf8 = "\xd0\x9f\xd0\xb5\xd1\x82\xd1\x80\xd0\xbe\xd0\xb2\n<b>&</b>\n";
  for (const QByteArray& bytes : {QByteArray(), utf8, QByteArray("a\0b", 3)}) {
    ASSERT_EQ(WriteTextFile(Path("table.html"), bytes), std::nullopt)
        << bytes.toHex().toStdString();
    EXPECT_EQ(ReadBytes(Path("table.html")), bytes) << bytes.toHex().toStdString();
  }
  // Nothing beside it: no companion, no temporary file left.
  EXPECT_EQ(Files(), QStringList({"table.html"}));
}

TEST_F(PhantomFilesTest, AFailedTextFileSaysWhereAndWritesNothing) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("taken"));
  for (const QString& path : {Path("missing/feed.ndjson"), Path("taken")}) {
    const QString failure = WriteTextFile(path, "{}\n").value_or(QString());
    EXPECT_TRUE(failure.startsWith(u"Не удалось записать файл "_qs +
                                   QDir::toNativeSeparators(path) + u": "_qs))
        << failure.toStdString();
  }
  EXPECT_EQ(Files(), QStringList({"taken"}));
}

#ifndef _WIN32
TEST_F(PhantomFilesTest, RefusesATextFileThatIsNotARegularFile) {
  if (const std::string why = test::MakeSpecialFile(test::SpecialFile::kNamedPipe, Path("t.csv"));
      !why.empty()) {
    GTEST_SKIP() << "cannot make a named pipe here: " << why;
  }
  EXPECT_EQ(
      WriteTextFile(Path("t.csv"), "x"),
      std::optional(u"Нельзя записать файл %1: это именованный канал, а не обычный файл."_qs.arg(
          Path("t.csv"))));
  EXPECT_FALSE(QFileInfo(Path("t.csv")).isFile());
}

TEST_F(PhantomFilesTest, AFailedTextFileLeavesTheEarlierFileWhole) {
  Write(Path("ghosts.dat"), "earlier\n");
  std::optional<QString> failure;
  {
    const FileSizeLimit limit(1024);
    failure = WriteTextFile(Path("ghosts.dat"), QByteArray(64 * 1024, 'x'));
  }
  EXPECT_EQ(failure,
            u"Не удалось записать файл "_qs + Path("ghosts.dat") + u": File too large."_qs);
  EXPECT_EQ(ReadBytes(Path("ghosts.dat")), "earlier\n");
  EXPECT_EQ(Files(), QStringList({"ghosts.dat"}));
}
#endif

}  // namespace
}  // namespace wraithen
