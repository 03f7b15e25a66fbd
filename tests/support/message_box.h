// The real message box shown over a window: waiting for its frame to settle,
// and the check that it is centred on the screen.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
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

// A write failure that names a file of 275 characters without a blank, far
// wider than any screen.
inline QString LongFileNameMessage() {
  const QString folder = u"/home/operator/results/"_qs;
  const QString path = folder + QString(275 - folder.size() - 7, u'ф') + u"/ph.txt"_qs;
  return u"Не удалось записать файл "_qs + path + u": Нет такого файла или каталога"_qs;
}

// The texts a message box is tried with: a short one, a long one that it
// wraps, and one with a word wider than the screen; and details below a
// message, with such a word too (a pasted line without a blank).
inline void AddMessageTexts() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("details");
  QTest::newRow("short") << u"Выберите тип соревнования!"_qs << QString();
  QTest::newRow("write failure") << u"Не удалось записать файл /home/operator/results/"_qs +
                                        QString(40, u'ф') +
                                        u"/ph.txt: Нет такого файла или каталога"_qs
                                 << QString();
  QTest::newRow("long file name") << LongFileNameMessage() << QString();
  QTest::newRow("a long word in the details")
      << u"Ошибка в строке 0 (неизвестная задача)."_qs
      << u"Текст задачи «"_qs + QString(400, u'ж') +
             u"»: ни одна задача так не оканчивается.\nДругие строки протокола читаются."_qs;
}

// What is wrong with the way a shown message box lays out its text, if
// anything: the box fits the usable area of its screen, every line of
// the text fits inside the label (a long word broken where it must be), the
// label has room for all of its lines, and the text stands as far from the
// box's left edge as from its right (no room kept for an icon that is not
// there).
inline QStringList MessageLayoutFaults(const QMessageBox& box) {
  QStringList faults;
  // Its size, frame included: where it stands is the centring check's, which
  // waits for a window manager to finish placing it.
  const QRect frame = box.frameGeometry();
  const QRect available = box.screen()->availableGeometry();
  if (frame.width() > available.width() || frame.height() > available.height()) {
    faults << u"the box "_qs + QDebug::toString(frame) + u" is not within "_qs +
                  QDebug::toString(available);
  }
  const auto* label = box.findChild<QLabel*>(u"qt_msgbox_label"_qs);
  if (!label) return faults << u"no message label"_qs;
  const QRect place = label->geometry();
  if (!box.rect().contains(place)) faults << u"the label lies outside the box"_qs;
  const int left = place.left(), right = box.width() - 1 - place.right();
  if (left != right) {
    faults << u"the text is indented: %1 pixels on the left, %2 on the right"_qs.arg(left).arg(
        right);
  }
  const auto* details = box.informativeText().isEmpty()
                            ? nullptr
                            : box.findChild<QLabel*>(u"qt_msgbox_informativelabel"_qs);
  if (!box.informativeText().isEmpty() && !details) faults << u"no details label"_qs;
  for (const QLabel* shown : {label, details}) {
    if (!shown) continue;
    const QString which = shown == label ? u"message"_qs : u"details"_qs;
    if (!box.rect().contains(shown->geometry()))
      faults << u"the %1 lie outside the box"_qs.arg(which);
    const auto* document = shown->findChild<QTextDocument*>();
    if (!document) {
      faults << u"the %1 label lays out no text document"_qs.arg(which);
      continue;
    }
    const int width = shown->contentsRect().width();
    int lines = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
      const QTextLayout* layout = block.layout();
      for (int i = 0; layout && i < layout->lineCount(); ++i, ++lines) {
        const qreal natural = layout->lineAt(i).naturalTextWidth();
        if (natural > width) {
          faults << u"%1 line %2 is %3 pixels wide in a label of %4"_qs.arg(which)
                        .arg(lines)
                        .arg(natural)
                        .arg(width);
        }
      }
    }
    if (document->size().height() > shown->contentsRect().height()) {
      faults << u"%1: %2 lines need %3 pixels in a label of %4"_qs.arg(which)
                    .arg(lines)
                    .arg(document->size().height())
                    .arg(shown->contentsRect().height());
    }
  }
  return faults;
}

// Checks that a message box's outer `frame` is centred on the usable area
// of `screen`.
inline void VerifyCentred(QRect frame, const QScreen& screen) {
  QVERIFY2(!frame.isEmpty(), "no message box appeared");
  const QPoint offset = frame.center() - screen.availableGeometry().center();
  QVERIFY2(offset.manhattanLength() <= 1, qPrintable(QDebug::toString(frame)));
}

}  // namespace wraithen::test
