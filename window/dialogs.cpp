#include "window/dialogs.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>

#include "window/frame.h"

namespace wraithen {
namespace {

// The frame around `window` as the window system has it now (QWidget's own
// frame geometry is brought up to date only at the next move or resize);
// none while the window system is still working it out.
QMargins FrameMargins(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  if (!handle) return {};
  const QMargins frame = handle->frameMargins();
  return IsPlausibleFrame(frame, window.size()) ? frame : QMargins();
}

// A message box whose outer frame is centred on the screen. The box takes its
// final size only as it is shown, and a window manager frames it only after
// that; so it is centred when shown, taking the frame its parent has, and
// again once its own frame is known, if that differs.
class CentredMessageBox : public QMessageBox {
 public:
  CentredMessageBox(const QString& caption, const QString& text, QWidget* parent)
      : QMessageBox(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent),
        margins_(parent ? FrameMargins(*parent->window()) : QMargins()) {
    // Messages quote file names and protocol text: "<" or "&" in them is
    // text, never markup.
    setTextFormat(Qt::PlainText);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    Centre();
  }

  bool event(QEvent* event) override {
    const bool handled = QMessageBox::event(event);
    if (MayBringFrame(event->type())) Recentre();
    return handled;
  }

 private:
  // The place of the outer frame when centred on the screen.
  QRect Target() const {
    const QScreen* where = parentWidget() ? parentWidget()->screen() : screen();
    QRect outer(QPoint(), size().grownBy(margins_));
    outer.moveCenter(where->availableGeometry().center());
    return outer;
  }

  void Centre() { setGeometry(Target().marginsRemoved(margins_)); }

  // Once framed, the box is put right a few times at most (the window system
  // may report places it has already left), so that it never fights a window
  // manager that places it by its own rules.
  void Recentre() {
    // The box has a fixed size; any other is one reported late.
    if (settled_ || !isVisible() || size() != maximumSize()) return;
    const QMargins actual = FrameMargins(*this);
    if (actual.isNull()) return;  // not framed yet, or never
    margins_ = actual;
    if (geometry().marginsAdded(actual) == Target() || ++recentred_ > 4) {
      settled_ = true;
      return;
    }
    Centre();
  }

  QMargins margins_;
  int recentred_ = 0;
  bool settled_ = false;
};

}  // namespace

void QtDialogs::ShowMessage(QWidget* parent, const QString& caption, const QString& text,
                            const QString& details) {
  CentredMessageBox box(caption, text, parent);
  if (!details.isEmpty()) {
    box.setInformativeText(details);
    // The details quote protocol lines: text, never markup.
    if (auto* label = box.findChild<QLabel*>(u"qt_msgbox_informativelabel"_qs))
      label->setTextFormat(Qt::PlainText);
  }
  box.exec();
}

std::optional<QString> QtDialogs::AskSaveFileName(QWidget* parent, const QString& proposed) {
  const QString name = QFileDialog::getSaveFileName(parent, QString(), proposed, QString(), nullptr,
                                                    QFileDialog::DontConfirmOverwrite);
  if (name.isEmpty()) return std::nullopt;
  return name;
}

}  // namespace wraithen
