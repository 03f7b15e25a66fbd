// What the window brings to its frame and its message boxes' title bars: its
// place and size within the screen, its size inside the frame, its icon, and
// the caption of its messages. No window is shown.
#include <QTest>

#include <algorithm>

#include "window/Unit1.h"
#include "window/frame.h"

namespace wraithen {

class WindowFrameTest : public QObject {
  Q_OBJECT

 private slots:
  void placesWithinTheUsableArea_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("placed");
    // The window wants 230, 60 with an outer size of 833 x 695.
    QTest::newRow("fits a large screen") << QRect(0, 0, 1920, 1080) << QRect(230, 60, 833, 695);
    QTest::newRow("fits exactly") << QRect(230, 60, 833, 695) << QRect(230, 60, 833, 695);
    QTest::newRow("1366 x 768, fits") << QRect(0, 0, 1366, 768) << QRect(230, 60, 833, 695);
    QTest::newRow("task bar below: moved up") << QRect(0, 0, 1366, 728) << QRect(230, 33, 833, 695);
    QTest::newRow("150 % of 1920 x 1080: moved up")
        << QRect(0, 0, 1280, 720) << QRect(230, 25, 833, 695);
    QTest::newRow("narrow: moved left") << QRect(0, 0, 1000, 800) << QRect(167, 60, 833, 695);
    QTest::newRow("125 % of 1366 x 768: cut in height")
        << QRect(0, 0, 1093, 614) << QRect(230, 0, 833, 614);
    QTest::newRow("200 % of 1366 x 768: cut both ways")
        << QRect(0, 0, 683, 384) << QRect(0, 0, 683, 384);
    QTest::newRow("panel on the left: moved right")
        << QRect(300, 0, 1620, 1080) << QRect(300, 60, 833, 695);
    QTest::newRow("panel at the top: moved down")
        << QRect(0, 100, 1920, 980) << QRect(230, 100, 833, 695);
    QTest::newRow("second screen to the right")
        << QRect(1920, 0, 1280, 720) << QRect(1920, 25, 833, 695);
    QTest::newRow("no usable area known") << QRect() << QRect(230, 60, 833, 695);
  }
  void placesWithinTheUsableArea() {
    QFETCH(QRect, available);
    QFETCH(QRect, placed);
    QCOMPARE(PlaceWithin(QRect(230, 60, 833, 695), available), placed);
  }

  // The window's size inside the frame that the window system gives it, so
  // that the outer size is 833 x 695.
  void fitsTheOuterSizeToTheFrame_data() {
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QSize>("client");
    QTest::newRow("no frame") << QMargins() << QSize(833, 695);
    QTest::newRow("borders, title bar and handle") << QMargins(1, 20, 1, 5) << QSize(831, 670);
    QTest::newRow("title bar alone") << QMargins(0, 23, 0, 0) << QSize(833, 672);
    QTest::newRow("measured against a place left") << QMargins(0, 0, -499, -99) << QSize(833, 695);
    QTest::newRow("measured against a size left") << QMargins(0, 0, 733, 665) << QSize(833, 695);
  }
  void fitsTheOuterSizeToTheFrame() {
    QFETCH(QMargins, frame);
    QFETCH(QSize, client);
    QCOMPARE(ClientSizeWithin(QSize(833, 695), frame).value_or(QSize(833, 695)), client);
  }

  void captionFollowsTheExecutableName_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("lower case") << u"/usr/bin/wraithen"_qs << u"wraithen"_qs;
    QTest::newRow("upper case with extension") << u"/opt/WRAITHEN.EXE"_qs << u"Wraithen"_qs;
    QTest::newRow("cut at the first dot") << u"/x/My.Tool.bin"_qs << u"My"_qs;
    QTest::newRow("Cyrillic") << u"/x/ИМЯ"_qs << u"Имя"_qs;
  }
  void captionFollowsTheExecutableName() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(path), title);
  }

  // The title bar, the task bar and the window switcher take the size they
  // need from the icon; every size rendered from the SVG is there.
  void showsItsIconInEverySize() {
    TForm1 form;
    const QIcon icon = form.windowIcon();
    QVERIFY(!icon.isNull());
    const QList<int> sides = {WRAITHEN_ICON_SIZES};
    QList<int> available;
    for (const QSize& size : icon.availableSizes()) {
      QCOMPARE(size.width(), size.height());
      available << size.width();
    }
    std::sort(available.begin(), available.end());
    QCOMPARE(available, sides);
    for (const int side : sides) {
      QCOMPARE(icon.pixmap(QSize(side, side)).size(), QSize(side, side));
    }
  }
};

}  // namespace wraithen

QTEST_MAIN(wraithen::WindowFrameTest)
#include "window_frame_test.moc"
