// Qt's own dialogs speak the system's language once its translations are
// loaded; the window's own texts stay Russian. Run under a Russian and under
// an English locale (see tests/CMakeLists.txt).
#include "window/translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <clocale>

#include "io/phantom_files.h"
#include "window/Unit1.h"

namespace wraithen {
namespace {

QString WithoutAccelerators(QString text) { return text.remove(u'&'); }

// Whether every letter of `text` is of `script`, and there is at least one.
bool LettersAreOf(const QString& text, QChar::Script script) {
  bool any = false;
  for (const QChar c : text) {
    if (!c.isLetter()) continue;
    if (c.script() != script) return false;
    any = true;
  }
  return any;
}

// Opens the window's File › Save as an operator would, reads what the real
// save dialog shows, and cancels it.
QHash<QString, QString> ReadSaveDialog(TForm1& form) {
  QHash<QString, QString> texts;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    poll.stop();
    texts[u"title"_qs] = dialog->windowTitle();
    if (const auto* box = dialog->findChild<QDialogButtonBox*>(u"buttonBox"_qs)) {
      if (const QPushButton* save = box->button(QDialogButtonBox::Save)) {
        texts[u"save"_qs] = WithoutAccelerators(save->text());
      }
      if (const QPushButton* cancel = box->button(QDialogButtonBox::Cancel)) {
        texts[u"cancel"_qs] = WithoutAccelerators(cancel->text());
      }
    }
    for (const QString& label : {u"lookInLabel"_qs, u"fileNameLabel"_qs, u"fileTypeLabel"_qs}) {
      if (const auto* widget = dialog->findChild<QLabel*>(label)) {
        texts[label] = WithoutAccelerators(widget->text());
      }
    }
    if (const auto* tree = dialog->findChild<QTreeView*>(u"treeView"_qs)) {
      texts[u"dateModified"_qs] = tree->model()->headerData(3, Qt::Horizontal).toString();
    }
    dialog->reject();
  });
  poll.start();
  form.N1->trigger();
  return texts;
}

}  // namespace

class TranslationsTest : public QObject {
  Q_OBJECT

 private:
  bool russian_ = false;
  QHash<QString, QString> saveDialog_;
  QTemporaryDir dir_;

 private slots:
  void initTestCase() {
    const QLocale::Language language = QLocale::system().language();
    QVERIFY2(language == QLocale::Russian || language == QLocale::English,
             "run under a Russian or an English locale, e.g. LC_ALL=ru_RU.UTF-8");
    russian_ = language == QLocale::Russian;
    QVERIFY(dir_.isValid());

    const bool loaded = LoadQtTranslations(*QCoreApplication::instance());
    if (russian_) QVERIFY2(loaded, "Qt's Russian translations (qtbase_ru.qm) were not found");

    // Qt's own dialog, not one that a platform plugin might put in its place.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    saveDialog_ = ReadSaveDialog(form);
    QVERIFY2(!saveDialog_.isEmpty(), "File › Save showed no save dialog");
  }

  void saveDialogSpeaksTheSystemsLanguage_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("russian");
    QTest::addColumn<QString>("english");
    QTest::newRow("title") << u"title"_qs << u"Сохранить как"_qs << u"Save As"_qs;
    QTest::newRow("Save button") << u"save"_qs << u"Сохранить"_qs << u"Save"_qs;
    QTest::newRow("Cancel button") << u"cancel"_qs << u"Отмена"_qs << u"Cancel"_qs;
    QTest::newRow("Look in") << u"lookInLabel"_qs << u"Перейти к:"_qs << u"Look in:"_qs;
    QTest::newRow("File name") << u"fileNameLabel"_qs << u"Имя файла:"_qs << u"File name:"_qs;
    QTest::newRow("Files of type")
        << u"fileTypeLabel"_qs << u"Типы файлов:"_qs << u"Files of type:"_qs;
    QTest::newRow("Date Modified")
        << u"dateModified"_qs << u"Дата изменения"_qs << u"Date Modified"_qs;
  }

  void saveDialogSpeaksTheSystemsLanguage() {
    QFETCH(QString, key);
    QFETCH(QString, russian);
    QFETCH(QString, english);
    QVERIFY2(saveDialog_.contains(key), qPrintable(u"the save dialog has no "_qs + key));
    QCOMPARE(saveDialog_.value(key), russian_ ? russian : english);
  }

  // The window is Russian whatever the system's language.
  void windowTextsStayRussian() {
    TForm1 form;
    QCOMPARE(form.File1->title(), u"&Файл"_qs);
    QCOMPARE(form.N1->text(), u"&Сохранить"_qs);
    QCOMPARE(form.Exit1->text(), u"В&ыход"_qs);
    QCOMPARE(form.Button1->text(), u"Сгенерировать фантомы"_qs);
    QCOMPARE(form.GroupBox1->title(), u"Протокол"_qs);
  }

  // The reason in a write-failure message is the system's, in its language:
  // Qt's own texts through its translations, the C library's through the
  // locale that the application object applies.
  void writeFailureReasonFollowsTheSystemsLanguage_data() {
    QTest::addColumn<QString>("path");
    const QString base = dir_.path();
    QFile file(base + u"/plain.txt"_qs);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(QDir(base).mkdir(u"folder"_qs));
    QTest::newRow("missing folder (Qt's text)") << base + u"/missing/ph.txt"_qs;
    QTest::newRow("a file as the folder (C library's text)") << base + u"/plain.txt/ph.txt"_qs;
    QTest::newRow("a folder as the file (Qt's own message)") << base + u"/folder"_qs;
  }

  void writeFailureReasonFollowsTheSystemsLanguage() {
    QFETCH(QString, path);
    if (russian_) {
      QVERIFY2(QByteArray(std::setlocale(LC_MESSAGES, nullptr)).startsWith("ru_RU"),
               "the C library has no Russian locale: generate ru_RU.UTF-8 (scripts/deps.sh)");
    }
    const std::optional<QString> failure = WritePhantomFiles(path, "", "ZQ", ctTeam);
    QVERIFY(failure);
    const QString prefix = u"Не удалось записать файл "_qs + path + u": "_qs;
    QVERIFY2(failure->startsWith(prefix) && failure->endsWith(u'.'), qPrintable(*failure));
    const QString reason = failure->mid(prefix.size());
    QVERIFY2(LettersAreOf(reason, russian_ ? QChar::Script_Cyrillic : QChar::Script_Latin),
             qPrintable(reason));
  }
};

}  // namespace wraithen

QTEST_MAIN(wraithen::TranslationsTest)
#include "translations_test.moc"
