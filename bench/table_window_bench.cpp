// Times the table window over a large phantoms memo, offscreen:
//   table_window_bench PHANTOMS TASKS
// PHANTOMS is a phantom file (the batch command's output), TASKS its task
// list. The phantoms are put into the main window's memo, then the table is
// opened from the menu: the memo's text is copied a slice at a time between
// events and ranked away from the window's thread, and the window's event
// loop turns meanwhile, as it would for the operator's input; then it is scrolled: down and up a
// page at a time, by jumps across the whole table, and sideways. Each step is one turn of the event
// loop that paints the table. Then a line is typed at the end of the memo, and the table reads the
// memo again once typing stops. Every turn counts: the longest is the longest frame the operator
// would see.
//   open_seconds             choosing the item until the table is shown
//   open_longest_frame_seconds   the longest turn meanwhile
//   scroll_longest_frame_seconds the longest turn while scrolling
//   frames                   scroll steps that painted the table
//   keystroke_seconds        a key typed into the memo while the table is open
//   refresh_seconds          the end of the typing until the table is shown
//   refresh_longest_frame_seconds the longest turn meanwhile
//   longest_frame_seconds    the longest turn of all
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>

#include "io/cp1251.h"
#include "tests/support/fake_dialogs.h"
#include "window/Unit1.h"
#include "window/frozen_table_view.h"
#include "window/results_menu.h"
#include "window/standings_window.h"

namespace {

QByteArray ReadFile(const char* path) {
  QFile file(QString::fromLocal8Bit(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

double Seconds(const QElapsedTimer& timer) {
  return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// Counts the table's paints, so that a step that painted nothing is seen.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

// One turn of the event loop after `step`: the time until every posted event,
// the paint among them, is handled.
template <typename Step>
double Turn(Step step) {
  QElapsedTimer timer;
  timer.start();
  step();
  QCoreApplication::processEvents();
  return Seconds(timer);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: table_window_bench PHANTOMS TASKS\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  wraithen::test::FakeDialogs dialogs;
  wraithen::TForm1 form(&dialogs);
  form.show();
  form.tasks->setPlainText(wraithen::FromCp1251(ReadFile(argv[2])));
  form.fant->setPlainText(wraithen::FromCp1251(ReadFile(argv[1])));
  form.TOlymp->item(0)->setSelected(true);
  QCoreApplication::processEvents();

  wraithen::ResultsMenu& results = *form.Results;
  // Turns of the event loop until the table waits for no reading, the
  // longest of them in `longest`; the whole time is returned.
  const auto untilRead = [&](double& longest) {
    QElapsedTimer whole;
    whole.start();
    while (results.Reading()) {
      longest = std::max(
          longest, Turn([] { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5); }));
    }
    return Seconds(whole);
  };
  double openLongest = Turn([&] { results.TableItem()->trigger(); });
  const double openSeconds = untilRead(openLongest);
  wraithen::StandingsWindow& window = *results.Window();
  wraithen::FrozenTableView& table = *window.Table();
  const int rows = table.model()->rowCount();
  std::printf("rows %d\ncolumns %d\nopen_seconds %.4f\nopen_longest_frame_seconds %.4f\n", rows,
              table.model()->columnCount(), openSeconds, openLongest);
  if (rows < 2) {
    std::fprintf(stderr, "table_window_bench: the table has %d rows\n", rows);
    return 1;
  }

  PaintCounter counter;
  table.viewport()->installEventFilter(&counter);
  table.Frozen()->viewport()->installEventFilter(&counter);
  QScrollBar* down = table.verticalScrollBar();
  QScrollBar* across = table.horizontalScrollBar();
  double longest = 0;
  int frames = 0;
  const auto step = [&](auto move) {
    const int before = counter.paints;
    longest = std::max(longest, Turn(move));
    if (counter.paints > before) ++frames;
  };
  for (int i = 0; i < 100; ++i)
    step([&] { down->triggerAction(QAbstractSlider::SliderPageStepAdd); });
  for (int i = 0; i < 50; ++i)
    step([&] { down->triggerAction(QAbstractSlider::SliderPageStepSub); });
  // Jumps, as a dragged scroll bar makes them, across the whole table.
  for (int i = 1; i <= 100; ++i)
    step([&] { down->setValue(down->maximum() / 100 * ((i * 37) % 101)); });
  for (int i = 0; i < 60; ++i)
    step([&] { across->triggerAction(QAbstractSlider::SliderPageStepAdd); });
  for (int i = 0; i < 60; ++i)
    step([&] { across->triggerAction(QAbstractSlider::SliderSingleStepSub); });
  step([&] { down->setValue(down->maximum()); });
  std::printf("scroll_longest_frame_seconds %.4f\nframes %d\n", longest, frames);

  // A key typed at the end of the memo, and the table's reading once the
  // typing stops.
  form.fant->moveCursor(QTextCursor::End);
  const double keystroke = Turn([&] {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, u"x"_qs);
    QApplication::sendEvent(form.fant, &press);
  });
  if (!results.RefreshPending()) {
    std::fprintf(stderr, "table_window_bench: the edit left no reading waiting\n");
    return 1;
  }
  double refreshLongest = Turn([&] { results.RefreshNow(); });
  const double refresh = untilRead(refreshLongest);
  std::printf("keystroke_seconds %.4f\nrefresh_seconds %.4f\nrefresh_longest_frame_seconds %.4f\n",
              keystroke, refresh, refreshLongest);
  std::printf("longest_frame_seconds %.4f\n",
              std::max({openLongest, longest, keystroke, refreshLongest}));
  return frames > 0 ? 0 : 1;
}
