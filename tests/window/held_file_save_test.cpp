// Windows: Save writing over a phantom file or a companion that another
// program holds open without sharing.
#include "window/Unit1.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "io/cp1251.h"
#include "tests/support/fake_dialogs.h"
#include "tests/support/files.h"
#include "tests/support/held_file.h"

namespace wraithen {

// Each data row holds one of the two files a save writes, keeps it with test::HeldFile through a
// first save, and saves again once it is released.
class HeldFileSaveTest : public QObject {
  Q_OBJECT

 private:
  const QByteArray earlierPhantoms_ = ToCp1251(u"00:01:00,Прежний_ZQ1,---,---,1,Ok,1\r\n"_qs);
  const QByteArray earlierCompanion_ = "Earlier\r\nearlier.txt\r\n";

  QString Path(const QString& name) const { return dir_.filePath(name); }
  QStringList Files() const {
    return QDir(dir_.path())
        .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
  }

  // One directory serves every data row; each row writes both files afresh, so Files() should list
  // just those two.
  QTemporaryDir dir_;

 private slots:
  void keepsTheEarlierFileAndSavesOnceItIsFree_data() {
    QTest::addColumn<QString>("held");
    QTest::newRow("phantom file") << u"итог.txt"_qs;
    QTest::newRow("companion") << u"fantoms.cfg"_qs;
  }
  void keepsTheEarlierFileAndSavesOnceItIsFree() {
    QFETCH(QString, held);
    QVERIFY(dir_.isValid());
    const QString target = Path(u"итог.txt"_qs);
    QVERIFY(test::WriteBytes(target, earlierPhantoms_));
    QVERIFY(test::WriteBytes(Path(u"fantoms.cfg"_qs), earlierCompanion_));

    test::FakeDialogs dialogs;
    TForm1 form(&dialogs);
    form.fant->setPlainText(
        u"00:12:05,Петров_ZQ17,---,---,2,Ok,10\n"
        u"01:02:31,Sidorova_ZQ21,---,---,1,Ok,100"_qs);
    form.NameFant->setText(u"Фантомы"_qs);
    // The expected phantom file: the memo's two lines in Windows-1251 joined by CR LF, with no
    // break after the last since the text has none.
    const QByteArray phantoms = ToCp1251(
        u"00:12:05,Петров_ZQ17,---,---,2,Ok,10\r\n01:02:31,Sidorova_ZQ21,---,---,1,Ok,100"_qs);
    // The companion file holds NameFant's text, then the phantom file's name, each ended by CR LF.
    const QByteArray companion = ToCp1251(u"Фантомы\r\nитог.txt\r\n"_qs);

    test::HeldFile file(Path(held));
    QVERIFY(file.IsHeld());
    // The fake dialog's answer gives N1Click the target path to save to.
    dialogs.answers = {target};
    form.N1Click();
    // Released before the checks so that the second save below can write.
    file.Release();

    QCOMPARE(dialogs.messages.size(), 1u);
    const QString message = dialogs.messages[0].text;
    QVERIFY2(message.startsWith(u"Не удалось записать файл "_qs), qPrintable(message));
    // The message must name the held file, which differs from the target in the companion row.
    QVERIFY2(test::IsWriteFailureFor(message, Path(held)), qPrintable(message));
    // A held phantom file stops before the companion; a held companion comes
    // after the phantom file was written.
    QCOMPARE(test::ReadBytes(target), held == u"итог.txt"_qs ? earlierPhantoms_ : phantoms);
    QCOMPARE(test::ReadBytes(Path(u"fantoms.cfg"_qs)), earlierCompanion_);
    QCOMPARE(Files(), QStringList({u"fantoms.cfg"_qs, u"итог.txt"_qs}));  // no temporary file

    dialogs.answers = {target};
    form.N1Click();
    // Still one message, so the second save reported no failure.
    QCOMPARE(dialogs.messages.size(), 1u);
    QCOMPARE(test::ReadBytes(target), phantoms);
    QCOMPARE(test::ReadBytes(Path(u"fantoms.cfg"_qs)), companion);
    QCOMPARE(Files(), QStringList({u"fantoms.cfg"_qs, u"итог.txt"_qs}));
  }
};

}  // namespace wraithen

QTEST_MAIN(wraithen::HeldFileSaveTest)
#include "held_file_save_test.moc"
