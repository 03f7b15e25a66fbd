#include "window/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>

namespace wraithen {

void QtDialogs::ShowMessage(QWidget* parent, const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent);
  box.adjustSize();
  if (const QScreen* screen = parent ? parent->screen() : box.screen()) {
    box.move(screen->availableGeometry().center() - box.rect().center());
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
