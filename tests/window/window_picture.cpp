// Renders the window, after a Generate on the example protocol, to a PNG:
//   window_picture PROTOCOL TASKS OUTPUT.png
// The build runs it offscreen to make the README's picture.
#include <QApplication>
#include <QFile>
#include <QListWidget>

#include <cstdio>

#include "io/cp1251.h"
#include "tests/support/fake_dialogs.h"
#include "window/Unit1.h"

namespace {

QString ReadCp1251(const char* path) {
  QFile file(QString::fromLocal8Bit(path));
  return file.open(QIODevice::ReadOnly) ? wraithen::FromCp1251(file.readAll()) : QString();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: window_picture PROTOCOL TASKS OUTPUT.png\n");
    return 2;
  }
  QApplication application(argc, argv);
  wraithen::test::FakeDialogs dialogs;
  wraithen::TForm1 form(&dialogs);
  form.show();
  form.Log->setPlainText(ReadCp1251(argv[1]));
  form.tasks->setPlainText(ReadCp1251(argv[2]));
  form.TOlymp->item(0)->setSelected(true);
  form.Button1Click();
  if (!dialogs.messages.empty() || form.fant->document()->isEmpty()) {
    std::fprintf(stderr, "window_picture: the example gave no phantom lines\n");
    return 1;
  }
  QCoreApplication::processEvents();  // let the memos lay out their text
  if (!form.grab().save(QString::fromLocal8Bit(argv[3]))) {
    std::fprintf(stderr, "window_picture: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
