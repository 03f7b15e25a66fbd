#include "window/dialogs.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTextDocument>
#include <QTextOption>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <vector>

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

// QLabel wraps its text at blanks only, so that a word wider than the label
// (a long file name) runs past its right edge; its text document is told to
// break such a word where it must. QLabel puts its own way back each time it
// lays the text out anew (after every resize), so it is asked for a height
// first, which has it do that now, before the document is told.
void BreakLongWords(const QLabel& label) {
  auto* document = label.findChild<QTextDocument*>();
  if (!document) return;
  static_cast<void>(label.heightForWidth(label.width()));
  QTextOption option = document->defaultTextOption();
  if (option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere) return;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  document->setDefaultTextOption(option);
}

// A message box whose outer frame is centred on the screen. The box takes its
// final size only as it is shown, and a window manager frames it only after
// that; so it is centred when shown, taking the frame its parent has, and
// again once its own frame is known, if that differs.
class CentredMessageBox : public QMessageBox {
 public:
  CentredMessageBox(const QString& caption, const QString& text, const QString& details,
                    QWidget* parent)
      : QMessageBox(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent),
        margins_(parent ? FrameMargins(*parent->window()) : QMargins()) {
    // Messages quote file names and protocol text: "<" or "&" in them is
    // text, never markup.
    setTextFormat(Qt::PlainText);
    if (!details.isEmpty()) setInformativeText(details);
    label_ = findChild<QLabel*>(u"qt_msgbox_label"_qs);
    if (label_) RemoveIconIndent(*label_);
    details_ = details.isEmpty() ? nullptr : findChild<QLabel*>(u"qt_msgbox_informativelabel"_qs);
    for (QLabel* label : Labels()) {
      // The details quote protocol lines: text, never markup.
      label->setTextFormat(Qt::PlainText);
      // A label lays its text out in a text document, which can break a long
      // word, only where its text can be selected, as Linux's style has it:
      // it can be on every platform, and a file name can be copied from it.
      label->setTextInteractionFlags(label->textInteractionFlags() | Qt::TextSelectableByMouse);
      label->installEventFilter(this);
    }
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    FitText();
    Centre();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && (watched == label_ || watched == details_))
      BreakLongWords(*static_cast<QLabel*>(watched));
    return QMessageBox::eventFilter(watched, event);
  }

  bool event(QEvent* event) override {
    const bool handled = QMessageBox::event(event);
    // QMessageBox sizes itself anew at every layout request.
    if (event->type() == QEvent::LayoutRequest && isVisible()) FitText();
    if (MayBringFrame(event->type())) Recentre();
    return handled;
  }

 private:
  const QScreen& Screen() const { return *(parentWidget() ? parentWidget()->screen() : screen()); }

  // The message and, when there are any, the details below it.
  std::vector<QLabel*> Labels() const {
    std::vector<QLabel*> labels;
    for (QLabel* label : {label_, details_}) {
      if (label) labels.push_back(label);
    }
    return labels;
  }

  // Without an icon the text starts at the box's margin: the room that the
  // box keeps beside an icon goes, and the text spans the box's width.
  void RemoveIconIndent(QLabel& label) {
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (!grid) return;
    for (int i = 0; i < grid->count(); ++i) {
      if (grid->itemAt(i)->spacerItem()) {
        delete grid->takeAt(i);
        break;
      }
    }
    grid->removeWidget(&label);
    grid->addWidget(&label, 0, 0, 1, grid->columnCount());
  }

  // QMessageBox sizes itself, frame left out, up to 1000 pixels wide or the
  // whole width of a small screen, and leaves a word wider than that
  // unbroken, in the message and in the details alike: the box is kept
  // within the screen's usable width, frame included, and its texts wrapped
  // to fit, a word wider than the box broken where it must be.
  void FitText() {
    if (!label_) return;
    const int usable = Screen().availableGeometry().width() - margins_.left() - margins_.right();
    const int width = std::min(this->width(), usable);
    // One line, and it fits; details always wrap.
    if (width == this->width() && !label_->wordWrap() && !details_) return;
    const QMargins around = contentsMargins() + layout()->contentsMargins();
    for (QLabel* label : Labels()) {
      label->setWordWrap(true);
      BreakLongWords(*label);
      label->setMinimumHeight(label->heightForWidth(width - around.left() - around.right()));
    }
    setFixedSize(width, layout()->totalHeightForWidth(width));
    // Done here, as QMessageBox does when it sizes itself.
    QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
  }

  // The place of the outer frame when centred on the screen.
  QRect Target() const {
    QRect outer(QPoint(), size().grownBy(margins_));
    outer.moveCenter(Screen().availableGeometry().center());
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
    // A frame wider than the one taken from the parent may take the box past
    // the screen's edges.
    if (width() + actual.left() + actual.right() > Screen().availableGeometry().width()) FitText();
    if (geometry().marginsAdded(actual) == Target() || ++recentred_ > 4) {
      settled_ = true;
      return;
    }
    Centre();
  }

  QLabel* label_ = nullptr;
  QLabel* details_ = nullptr;
  QMargins margins_;
  int recentred_ = 0;
  bool settled_ = false;
};

}  // namespace

void QtDialogs::ShowMessage(QWidget* parent, const QString& caption, const QString& text,
                            const QString& details) {
  CentredMessageBox box(caption, text, details, parent);
  box.exec();
}

std::optional<QString> QtDialogs::AskSaveFileName(QWidget* parent, const QString& folder,
                                                  const QString& proposed) {
  // Qt's own dialog titles itself, the system's dialogs take the title they
  // are given: given none, some show none. Qt's title, in Qt's translation,
  // is given to both.
  QFileDialog dialog(parent, QFileDialog::tr("Save As"),
                     proposed.isEmpty() ? folder : QDir(folder).filePath(proposed));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QString name = dialog.selectedFiles().value(0);
  if (name.isEmpty()) return std::nullopt;
  return name;
}

bool QtDialogs::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

std::optional<Dialogs::TypedFileName> QtDialogs::AskTypedSaveFileName(QWidget* parent,
                                                                      const QString& folder,
                                                                      const QString& proposed,
                                                                      const QStringList& types,
                                                                      int proposedType) {
  QFileDialog dialog(parent, QFileDialog::tr("Save As"), QDir(folder).filePath(proposed));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(types);
  const auto extension = [](const QString& type) {
    // "CSV (*.csv)" gives "csv".
    const qsizetype dot = type.lastIndexOf(u"*."_qs);
    return dot < 0 ? QString() : type.mid(dot + 2).chopped(1);
  };
  dialog.selectNameFilter(types.value(proposedType));
  dialog.setDefaultSuffix(extension(types.value(proposedType)));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&](const QString& type) { dialog.setDefaultSuffix(extension(type)); });
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QString name = dialog.selectedFiles().value(0);
  if (name.isEmpty()) return std::nullopt;
  return TypedFileName{
      name, static_cast<int>(std::max<qsizetype>(types.indexOf(dialog.selectedNameFilter()), 0))};
}

}  // namespace wraithen
