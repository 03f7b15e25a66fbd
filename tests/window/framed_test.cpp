// The window and its message boxes on a real X server, run by framed.sh once
// without a window manager and once with one (WRAITHEN_WINDOW_MANAGER names
// it). The outer frames are read from the X server as well as from Qt.
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <optional>

#include "tests/support/fake_dialogs.h"
#include "window/Unit1.h"

namespace wraithen {
namespace {

bool Framed() { return qEnvironmentVariable("WRAITHEN_WINDOW_MANAGER", u"none"_qs) != u"none"_qs; }

QString Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(10000)) return {};
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

int Field(const QString& text, const QString& label) {
  const QRegularExpression pattern(QRegularExpression::escape(label) + u"\\s*(-?\\d+)"_qs);
  const QRegularExpressionMatch match = pattern.match(text);
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The outer frame of `window` as the X server has it: the client window's
// place and size, grown by the frame extents that the window manager
// announced (none without one).
std::optional<QRect> ServerFrame(const QWidget& window) {
  const QString id = QString::number(window.winId());
  const QString info = Run(u"xwininfo"_qs, {u"-id"_qs, id});
  if (info.isEmpty()) return std::nullopt;
  QRect client(Field(info, u"Absolute upper-left X:"_qs), Field(info, u"Absolute upper-left Y:"_qs),
               Field(info, u"Width:"_qs), Field(info, u"Height:"_qs));
  const QString extents = Run(u"xprop"_qs, {u"-id"_qs, id, u"_NET_FRAME_EXTENTS"_qs});
  const QRegularExpressionMatch match =
      QRegularExpression(u"= (\\d+), (\\d+), (\\d+), (\\d+)"_qs).match(extents);
  if (match.hasMatch()) {
    client.adjust(-match.captured(1).toInt(), -match.captured(3).toInt(), match.captured(2).toInt(),
                  match.captured(4).toInt());
  }
  return client;
}

// Waits until the window manager (if any) has framed `window` and its outer
// frame has stayed the same for a while.
class SteadyFrame {
 public:
  // True once steady; call again until it is.
  bool Poll(const QWidget& window) {
    if (!window.isVisible()) return false;
    const QRect frame = window.frameGeometry();
    if (Framed() && frame.size() == window.size()) return false;
    if (frame != last_) {
      last_ = frame;
      since_.start();
      return false;
    }
    return since_.elapsed() >= 300;
  }
  QRect frame() const { return last_; }

 private:
  QRect last_;
  QElapsedTimer since_;
};

}  // namespace

class FramedTest : public QObject {
  Q_OBJECT

 private:
  test::FakeDialogs dialogs_;
  std::unique_ptr<TForm1> form_;

  bool ShowAndSettle() {
    form_->show();
    if (!QTest::qWaitForWindowExposed(form_.get())) return false;
    SteadyFrame steady;
    return QTest::qWaitFor([&] { return steady.Poll(*form_); }, 10000);
  }

  // Shows `text` in the real message box and gives its outer frame, from Qt
  // and from the server, once it has settled.
  std::pair<QRect, std::optional<QRect>> ShownMessageFrame(const QString& text) {
    std::pair<QRect, std::optional<QRect>> result;
    SteadyFrame steady;
    QElapsedTimer deadline;
    deadline.start();
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      if (!steady.Poll(*box) && deadline.elapsed() < 10000) return;
      result = {box->frameGeometry(), ServerFrame(*box)};
      box->accept();
    });
    poll.start();
    QtDialogs().ShowMessage(form_.get(), u"Wraithen"_qs, text);
    return result;
  }

 private slots:
  void init() {
    form_ = std::make_unique<TForm1>(&dialogs_);
    QVERIFY(ShowAndSettle());
  }
  void cleanup() { form_.reset(); }

  void windowHasItsOuterSizeAndPlace() {
    const QRect expected(230, 60, 833, 695);
    QCOMPARE(form_->frameGeometry(), expected);
    QCOMPARE(ServerFrame(*form_), std::optional<QRect>(expected));
    if (Framed()) QVERIFY(form_->size() != expected.size());  // the frame is really there
  }

  void windowKeepsASizeTheOperatorGives() {
    form_->resize(700, 500);
    QVERIFY(QTest::qWaitFor([&] { return form_->size() == QSize(700, 500); }, 5000));
    QTest::qWait(300);
    QCOMPARE(form_->size(), QSize(700, 500));
  }

  void centresEveryMessageBoxOnTheScreen_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("short") << u"Выберите тип соревнования!"_qs;
    QTest::newRow("write failure") << u"Не удалось записать файл /home/operator/results/"_qs +
                                          QString(40, u'ф') +
                                          u"/ph.txt: Нет такого файла или каталога"_qs;
  }
  void centresEveryMessageBoxOnTheScreen() {
    QFETCH(QString, text);
    const auto [frame, server] = ShownMessageFrame(text);
    QVERIFY(!frame.isEmpty());
    QVERIFY(server);
    QCOMPARE(*server, frame);
    const QPoint centre = form_->screen()->availableGeometry().center();
    const QPoint offset = frame.center() - centre;
    QVERIFY2(offset.manhattanLength() <= 1, qPrintable(QDebug::toString(frame)));
  }
};

}  // namespace wraithen

QTEST_MAIN(wraithen::FramedTest)
#include "framed_test.moc"
