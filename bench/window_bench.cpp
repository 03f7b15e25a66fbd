// Times the window's Generate on a protocol file, offscreen:
//   window_bench PROTOCOL TASKS [--parts]
// Prints the time to paste the protocol and the time of Generate; with
// --parts, also the time of reading the protocol memo's lines and of
// appending as many phantom lines to an empty memo.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>

#include <cstdio>
#include <string_view>

#include "io/cp1251.h"
#include "tests/support/fake_dialogs.h"
#include "window/Unit1.h"

namespace {

QByteArray ReadFile(const char* path) {
  QFile file(QString::fromLocal8Bit(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

int main(int argc, char** argv) {
  const bool parts = argc == 4 && std::string_view(argv[3]) == "--parts";
  if (argc != 3 && !parts) {
    std::fprintf(stderr, "usage: window_bench PROTOCOL TASKS [--parts]\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  wraithen::test::FakeDialogs dialogs;
  wraithen::TForm1 form(&dialogs);
  form.show();

  form.tasks->setPlainText(wraithen::FromCp1251(ReadFile(argv[2])));
  QElapsedTimer timer;
  timer.start();
  form.Log->setPlainText(wraithen::FromCp1251(ReadFile(argv[1])));
  const double pasteSeconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;

  form.TOlymp->item(0)->setSelected(true);
  timer.restart();
  form.Button1Click();
  const double generateSeconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  for (const QString& text : dialogs.MessageTexts()) {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
  }
  const int phantomLines = form.fant->document()->blockCount() - 1;
  std::printf("paste_seconds %.3f\ngenerate_seconds %.3f\nphantom_lines %d\n", pasteSeconds,
              generateSeconds, phantomLines);
  if (!parts) return 0;

  // The parts of Generate that the window adds to the logic's own work.
  timer.restart();
  const wraithen::MemoLines lines = form.Log->Lines();
  const double readSeconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  std::string phantoms;
  for (int i = 0; i < phantomLines; ++i) phantoms += "01:02:31,Sidorova_ZQ21,---,---,1,Ok,100\r\n";
  wraithen::Memo other;
  timer.restart();
  other.AppendLines(phantoms);
  const double appendSeconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;

  std::printf("read_lines_seconds %.3f\nappend_lines_seconds %.3f\n", readSeconds, appendSeconds);
  return 0;
}
