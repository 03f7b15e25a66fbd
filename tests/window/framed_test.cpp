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

#include <cmath>
#include <optional>

#include "tests/support/captions.h"
#include "tests/support/fake_dialogs.h"
#include "tests/support/message_box.h"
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

// The usable area of the screen in the X server's own pixels: the work area
// that the window manager announces, else the whole screen.
std::optional<QRect> ServerWorkArea() {
  const QString area = Run(u"xprop"_qs, {u"-root"_qs, u"_NET_WORKAREA"_qs});
  const QRegularExpressionMatch match =
      QRegularExpression(u"= (\\d+), (\\d+), (\\d+), (\\d+)"_qs).match(area);
  if (match.hasMatch()) {
    return QRect(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                 match.captured(4).toInt());
  }
  const QString root = Run(u"xwininfo"_qs, {u"-root"_qs});
  if (root.isEmpty()) return std::nullopt;
  return QRect(0, 0, Field(root, u"Width:"_qs), Field(root, u"Height:"_qs));
}

}  // namespace

class FramedTest : public QObject {
  Q_OBJECT

 private:
  test::FakeDialogs dialogs_;
  std::unique_ptr<TForm1> form_;

  bool ShowAndSettle() {
    form_->show();
    if (!QTest::qWaitForWindowExposed(form_.get())) return false;
    test::SteadyFrame steady(Framed());
    return QTest::qWaitFor([&] { return steady.Poll(*form_); }, 10000);
  }

 private slots:
  void init() {
    form_ = std::make_unique<TForm1>(&dialogs_);
    QVERIFY(ShowAndSettle());
  }
  void cleanup() { form_.reset(); }

  // The window takes its place and outer size where they fit the screen's
  // usable area; where they do not, it is moved up and left just enough, and
  // cut to the usable area where it is larger. framed.sh runs this on screens
  // of several sizes and scale factors.
  void placesTheWindowWithinTheUsableArea() {
    const QRect wanted(230, 60, 833, 695);
    const QRect available = form_->screen()->availableGeometry();
    const QRect frame = form_->frameGeometry();
    const QString where = QDebug::toString(frame) + u" in "_qs + QDebug::toString(available);
    qInfo("window frame %s", qPrintable(where));
    QVERIFY2(available.contains(frame), qPrintable(where));
    if (available.contains(wanted)) {
      QCOMPARE(frame, wanted);
    } else {
      // Cut and moved no further than it takes: each side keeps its length
      // or spans the usable area, and stays where it was or meets the area's
      // edge (to a pixel short of it at a fractional scale factor).
      const qreal ratio = form_->devicePixelRatioF();
      const int slack = ratio == std::floor(ratio) ? 0 : 1;
      QVERIFY2(frame.width() == wanted.width() || frame.width() >= available.width() - slack,
               qPrintable(where));
      QVERIFY2(frame.height() == wanted.height() || frame.height() >= available.height() - slack,
               qPrintable(where));
      QVERIFY2(frame.left() == wanted.left() || frame.right() >= available.right() - slack ||
                   frame.left() == available.left(),
               qPrintable(where));
      QVERIFY2(frame.top() == wanted.top() || frame.bottom() >= available.bottom() - slack ||
                   frame.top() == available.top(),
               qPrintable(where));
    }
    if (Framed()) QVERIFY(form_->size() != frame.size());  // the frame is really there

    // The same in the X server's pixels, which the scale factor multiplies.
    const std::optional<QRect> server = ServerFrame(*form_);
    const std::optional<QRect> area = ServerWorkArea();
    QVERIFY(server && area);
    const QString serverWhere = QDebug::toString(*server) + u" in "_qs + QDebug::toString(*area);
    qInfo("on the X server %s", qPrintable(serverWhere));
    QVERIFY2(area->contains(*server), qPrintable(serverWhere));
    const qreal scale = form_->devicePixelRatioF();
    const QRect scaled =
        QRectF(QPointF(frame.topLeft()) * scale, QSizeF(frame.size()) * scale).toRect();
    QVERIFY2((server->topLeft() - scaled.topLeft()).manhattanLength() <= 2 &&
                 std::abs(server->width() - scaled.width()) <= 2 &&
                 std::abs(server->height() - scaled.height()) <= 2,
             qPrintable(serverWhere + u" against "_qs + QDebug::toString(scaled)));
  }

  // Every caption, list item and button text fits whole where the style
  // draws it, at the scale factor and fonts of this run.
  void showsEveryCaptionWhole() {
    const std::vector<test::Caption> captions = test::Captions(*form_);
    QCOMPARE(captions.size(), 11u);
    QStringList cut;
    for (const test::Caption& caption : captions) {
      if (!caption.Whole()) cut << caption.Describe();
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u"; "_qs)));
  }

  // Each caption strip draws its title alone at this run's scale factor.
  void drawsNothingBesideEachCaption() {
    QStringList drawn;
    for (QGroupBox* box : form_->findChildren<QGroupBox*>()) {
      if (const QString what = test::DrawnBesideTitle(*box); !what.isEmpty()) drawn << what;
    }
    QVERIFY2(drawn.isEmpty(), qPrintable(drawn.join(u"; "_qs)));
  }

  // The window manager is given the window's icon in every size, for the
  // title bar, the task bar and the window switcher.
  void givesTheWindowSystemItsIcon() {
    const QString icons = Run(u"xprop"_qs, {u"-len"_qs, u"1000000"_qs, u"-id"_qs,
                                            QString::number(form_->winId()), u"_NET_WM_ICON"_qs});
    QStringList sizes;
    for (const QRegularExpressionMatch& match :
         QRegularExpression(u"Icon \\((\\d+) x (\\d+)\\)"_qs).globalMatch(icons)) {
      sizes << match.captured(1) + u"x"_qs + match.captured(2);
    }
    sizes.sort();
    QStringList expected;
    for (const int side : {WRAITHEN_ICON_SIZES}) expected << u"%1x%1"_qs.arg(side);
    expected.sort();
    QCOMPARE(sizes.join(u" "_qs), expected.join(u" "_qs));
  }

  void windowKeepsASizeTheOperatorGives() {
    form_->resize(700, 500);
    QVERIFY(QTest::qWaitFor([&] { return form_->size() == QSize(700, 500); }, 5000));
    QTest::qWait(300);
    QCOMPARE(form_->size(), QSize(700, 500));
  }

  // The real message box is centred on the screen, by Qt's account and by
  // the X server's.
  void centresEveryMessageBoxOnTheScreen_data() { test::AddMessageTexts(); }
  void centresEveryMessageBoxOnTheScreen() {
    QFETCH(QString, text);
    QFETCH(QString, details);
    std::optional<QRect> server;
    const QRect frame = test::ShownMessageFrame(
        form_.get(), text, Framed(), [&](const QMessageBox& box) { server = ServerFrame(box); },
        details);
    test::VerifyCentred(frame, *form_->screen());
    QVERIFY(server);
    QCOMPARE(*server, frame);
  }

  // The real message box wraps its text within the screen, at this run's
  // screen size and scale factor, a file name wider than the screen too.
  void laysOutEveryMessageWithinTheScreen_data() { test::AddMessageTexts(); }
  void laysOutEveryMessageWithinTheScreen() {
    QFETCH(QString, text);
    QFETCH(QString, details);
    QStringList faults = {u"no message box appeared"_qs};
    test::ShownMessageFrame(
        form_.get(), text, Framed(),
        [&](const QMessageBox& box) { faults = test::MessageLayoutFaults(box); }, details);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; "_qs)));
  }
};

}  // namespace wraithen

QTEST_MAIN(wraithen::FramedTest)
#include "framed_test.moc"
