// Times the window's Generate, or its floor, on a protocol file, offscreen:
//   window_bench PROTOCOL TASKS [--parts]
//   window_bench --floor PROTOCOL PHANTOMS
//   window_bench --refused PROTOCOL TASKS
// The first pastes the protocol and the tasks into the window and times
// Generate. The second pastes the same protocol and times what the text fields
// themselves cost for Generate's work: reading the protocol's text out of its
// field, and a bare text field of the phantoms' size taking the phantom text
// (PHANTOMS, the batch command's output for the same protocol).
// Each is timed in a process of its own after the same paste: in one process,
// whichever ran second would run on memory that the first had faulted in and
// freed, which on a large text is a good part of the time.
// With --parts, Generate's run also times the two parts the window adds to
// the logic's own work: reading the protocol memo's text as Generate reads it,
// and appending as many phantom lines to an empty memo.
// With --refused, the protocol has lines that cannot be read: Generate is
// timed to its message, and the busy cursor it shows while it lists the
// findings is looked for.
#include <QAbstractItemModel>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <cstdio>
#include <string>
#include <string_view>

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

// The window as the operator leaves it before Generate: shown, with the
// protocol pasted into its memo.
void Paste(wraithen::TForm1& form, const char* protocolPath) {
  form.show();
  QElapsedTimer timer;
  timer.start();
  form.Log->setPlainText(wraithen::FromCp1251(ReadFile(protocolPath)));
  std::printf("paste_seconds %.3f\n", Seconds(timer));
}

int TimeFloor(wraithen::TForm1& form, const char* phantomsPath) {
  // Both kept to the end, so that no memory freed here is reused in the timing.
  const QByteArray phantomBytes = ReadFile(phantomsPath);
  const QString phantomText = wraithen::FromCp1251(phantomBytes);
  QPlainTextEdit bare;
  bare.setLineWrapMode(QPlainTextEdit::NoWrap);  // as the memos
  bare.resize(form.fant->size());
  bare.show();

  QElapsedTimer timer;
  timer.start();
  const QString raw = form.Log->document()->toRawText();
  const double readSeconds = Seconds(timer);
  timer.restart();
  // At the end, in one edit, as the phantoms memo takes its lines.
  QTextCursor cursor(bare.document());
  cursor.movePosition(QTextCursor::End);
  cursor.beginEditBlock();
  cursor.insertText(phantomText);
  cursor.endEditBlock();
  const double appendSeconds = Seconds(timer);

  if (raw.isEmpty() || bare.document()->blockCount() < 2) {
    std::fprintf(stderr, "window_bench: nothing to read or append\n");
    return 1;
  }
  std::printf("floor_read_seconds %.3f\nfloor_append_seconds %.3f\nfloor_seconds %.3f\n",
              readSeconds, appendSeconds, readSeconds + appendSeconds);
  return 0;
}

int TimeGenerate(wraithen::TForm1& form, const wraithen::test::FakeDialogs& dialogs,
                 const char* tasksPath, bool parts) {
  form.tasks->setPlainText(wraithen::FromCp1251(ReadFile(tasksPath)));
  form.TOlymp->item(0)->setSelected(true);
  QElapsedTimer timer;
  timer.start();
  form.Button1Click();
  const double generateSeconds = Seconds(timer);
  for (const QString& text : dialogs.MessageTexts()) {
    std::fprintf(stderr, "window_bench: message: %s\n", qPrintable(text));
  }
  const int phantomLines = form.fant->document()->blockCount() - 1;
  std::printf("generate_seconds %.3f\nphantom_lines %d\n", generateSeconds, phantomLines);
  if (!dialogs.MessageTexts().isEmpty() || phantomLines < 1) return 1;
  if (!parts) return 0;

  // The parts of Generate that the window adds to the logic's own work.
  timer.restart();
  const QByteArray protocol = form.Log->Text1251();
  const double readSeconds = Seconds(timer);
  std::string phantoms;
  for (int i = 0; i < phantomLines; ++i) phantoms += "01:02:31,Sidorova_ZQ21,---,---,1,Ok,100\r\n";
  wraithen::Memo other;
  timer.restart();
  other.AppendLines(phantoms);
  const double appendSeconds = Seconds(timer);
  std::printf("read_protocol_seconds %.3f\nappend_lines_seconds %.3f\n", readSeconds,
              appendSeconds);
  return protocol.isEmpty() ? 1 : 0;
}

int TimeRefusedGenerate(wraithen::TForm1& form, const wraithen::test::FakeDialogs& dialogs,
                        const char* tasksPath) {
  form.tasks->setPlainText(wraithen::FromCp1251(ReadFile(tasksPath)));
  form.TOlymp->item(0)->setSelected(true);
  bool busy = false;
  QObject::connect(form.Findings->List()->model(), &QAbstractItemModel::rowsInserted, [&] {
    const QCursor* cursor = QApplication::overrideCursor();
    busy = busy || (cursor && cursor->shape() == Qt::WaitCursor);
  });
  QElapsedTimer timer;
  timer.start();
  form.Button1Click();
  const double generateSeconds = Seconds(timer);
  std::printf("generate_seconds %.3f\nbusy_cursor %s\nlisted_findings %zu\nmore_findings %zu\n",
              generateSeconds, busy ? "yes" : "no", form.Findings->Entries().size(),
              form.Findings->More());
  return dialogs.messages.size() == 1 && busy ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool floor = argc == 4 && std::string_view(argv[1]) == "--floor";
  const bool refused = argc == 4 && std::string_view(argv[1]) == "--refused";
  const bool parts = argc == 4 && std::string_view(argv[3]) == "--parts";
  if (argc != 3 && !floor && !refused && !parts) {
    std::fprintf(stderr,
                 "usage: window_bench PROTOCOL TASKS [--parts]\n"
                 "       window_bench --floor PROTOCOL PHANTOMS\n"
                 "       window_bench --refused PROTOCOL TASKS\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  wraithen::test::FakeDialogs dialogs;
  wraithen::TForm1 form(&dialogs);
  if (floor) {
    Paste(form, argv[2]);
    return TimeFloor(form, argv[3]);
  }
  if (refused) {
    Paste(form, argv[2]);
    return TimeRefusedGenerate(form, dialogs, argv[3]);
  }
  Paste(form, argv[1]);
  return TimeGenerate(form, dialogs, argv[2], parts);
}
