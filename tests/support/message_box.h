// The real message box shown over a window: waiting for its frame to settle,
// and the check that it is centred on the screen.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

#include "window/dialogs.h"

namespace wraithen::test {

// Tells when a shown window's outer frame has stayed the same for a while;
// with `framed`, only once a window manager has put a frame around it.
class SteadyFrame {
 public:
  explicit SteadyFrame(bool framed) : framed_(framed) {}

  // True once steady; call again until it is.
  bool Poll(const QWidget& window) {
    if (!window.isVisible()) return false;
    const QRect frame = window.frameGeometry();
    if (framed_ && frame.size() == window.size()) return false;
    if (frame != last_) {
      last_ = frame;
      since_.start();
      return false;
    }
    return since_.elapsed() >= 300;
  }

 private:
  bool framed_;
  QRect last_;
  QElapsedTimer since_;
};

// Shows `text` in the real message box over `parent`, waits until the box's
// frame has settled (it sizes itself only as it is shown), lets `settled`
// look at the box, and closes it. Gives the box's outer frame; an empty
// rectangle when no box appeared.
inline QRect ShownMessageFrame(QWidget* parent, const QString& text, bool framed = false,
                               const std::function<void(const QMessageBox&)>& settled = {},
                               const QString& details = QString()) {
  QRect frame;
  SteadyFrame steady(framed);
  QElapsedTimer deadline;
  deadline.start();
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    if (!steady.Poll(*box) && deadline.elapsed() < 10000) return;
    frame = box->frameGeometry();
    if (settled) settled(*box);
    box->accept();
  });
  poll.start();
  QtDialogs().ShowMessage(parent, u"Wraithen"_qs, text, details);
  return frame;
}

// The texts a message box is tried with: a short one, and a long one that it
// wraps.
inline void AddMessageTexts() {
  QTest::addColumn<QString>("text");
  QTest::newRow("short") << u"Выберите тип соревнования!"_qs;
  QTest::newRow("write failure") << u"Не удалось записать файл /home/operator/results/"_qs +
                                        QString(40, u'ф') +
                                        u"/ph.txt: Нет такого файла или каталога"_qs;
}

// Checks that a message box's outer `frame` is centred on the usable area
// of `screen`.
inline void VerifyCentred(QRect frame, const QScreen& screen) {
  QVERIFY2(!frame.isEmpty(), "no message box appeared");
  const QPoint offset = frame.center() - screen.availableGeometry().center();
  QVERIFY2(offset.manhattanLength() <= 1, qPrintable(QDebug::toString(frame)));
}

}  // namespace wraithen::test
