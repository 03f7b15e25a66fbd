// Times the window's Generate on a protocol file, offscreen:
//   window_bench PROTOCOL TASKS [--parts]
// Prints the time to paste the protocol, the time of Generate, and beside it
// the floor: what the text fields themselves cost for the same work (reading
// the protocol's text out of its field, and a bare text field of the
// phantoms' size taking the same phantom text), with Generate's ratio to it.
// With --parts, also the time of reading the protocol memo's lines and of
// appending as many phantom lines to an empty memo.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <cstdio>
#include <string_view>

#include "generation/memo_text.h"
#include "generation/phantom_generator.h"
#include "io/byte_view.h"
#include "io/cp1251.h"
#include "tests/support/fake_dialogs.h"
#include "window/Unit1.h"

namespace {

QByteArray ReadFile(const char* path) {
  QFile file(QString::fromLocal8Bit(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

double Seconds(const QElapsedTimer& timer) {
  return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// What the text fields cost for Generate's work on `protocolField`: reading
// its raw text, and an empty field shown at the phantoms memo's size taking
// `phantomText` at its end in one edit, as the phantoms memo does.
double FloorSeconds(const QPlainTextEdit& protocolField, const QString& phantomText) {
  QPlainTextEdit bare;
  bare.setLineWrapMode(QPlainTextEdit::NoWrap);  // as the memos
  bare.resize(385, 409);
  bare.show();
  QElapsedTimer timer;
  timer.start();
  const QString raw = protocolField.document()->toRawText();
  const double readSeconds = Seconds(timer);
  if (raw.isEmpty() && !protocolField.document()->isEmpty()) std::fprintf(stderr, "nothing read\n");
  timer.restart();
  QTextCursor cursor(bare.document());
  cursor.movePosition(QTextCursor::End);
  cursor.beginEditBlock();
  cursor.insertText(phantomText);
  cursor.endEditBlock();
  const double appendSeconds = Seconds(timer);
  std::printf("floor_read_seconds %.3f\nfloor_append_seconds %.3f\n", readSeconds, appendSeconds);
  return readSeconds + appendSeconds;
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

  const QByteArray taskBytes = ReadFile(argv[2]);
  const QByteArray protocolBytes = ReadFile(argv[1]);
  form.tasks->setPlainText(wraithen::FromCp1251(taskBytes));
  QElapsedTimer timer;
  timer.start();
  form.Log->setPlainText(wraithen::FromCp1251(protocolBytes));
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

  // The same phantom text, made outside the window and not timed.
  wraithen::TaskList taskList;
  const wraithen::GenerationResult result = wraithen::RebuildAndGenerateFromText(
      taskList, wraithen::SplitLines(wraithen::AsStringView(taskBytes)),
      wraithen::AsStringView(protocolBytes), "09:00", wraithen::ctTeam);
  const double floorSeconds = FloorSeconds(*form.Log, wraithen::FromCp1251(result.text));
  std::printf("floor_seconds %.3f\ngenerate_floor_ratio %.2f\n", floorSeconds,
              floorSeconds > 0 ? generateSeconds / floorSeconds : 0.0);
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
