// Renders the table window over a small contest's phantoms, one cell's
// submissions listed below it, to a PNG:
//   table_picture OUTPUT.png
// The build runs it offscreen to make the guide's picture.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>

#include <cstdio>

#include "tests/support/fake_dialogs.h"
#include "window/Unit1.h"
#include "window/frozen_table_view.h"
#include "window/results_menu.h"
#include "window/standings_window.h"

namespace {

// Five teams and four tasks: ranks by solved and by penalty, a shared
// rank, a submission after the task was solved, tasks tried and not solved.
const char16_t kPhantoms[] =
    u"00:14:10,Ivanov_ZQ3,---,---,1,Ok,100\r\n"
    u"00:21:40,Petrova_ZQ7,---,---,1,Ok,100\r\n"
    u"00:32:05,Sidorov_ZQ12,---,---,2,Bad,0\r\n"
    u"00:40:00,Ivanov_ZQ3,---,---,2,Bad,0\r\n"
    u"00:52:31,Ivanov_ZQ3,---,---,2,Ok,100\r\n"
    u"01:02:31,Petrova_ZQ7,---,---,3,Ok,100\r\n"
    u"01:05:00,Kuznetsova_ZQ9,---,---,1,Bad,0\r\n"
    u"01:15:12,Sidorov_ZQ12,---,---,2,Ok,100\r\n"
    u"01:20:00,Ivanov_ZQ3,---,---,2,Ok,100\r\n"
    u"01:31:45,Kuznetsova_ZQ9,---,---,1,Ok,100\r\n"
    u"01:48:20,Petrova_ZQ7,---,---,4,Bad,0\r\n"
    u"02:10:00,Morozov_ZQ15,---,---,4,Bad,0\r\n"
    u"02:25:30,Morozov_ZQ15,---,---,4,Bad,0\r\n"
    u"02:41:03,Ivanov_ZQ3,---,---,3,Ok,100\r\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: table_picture OUTPUT.png\n");
    return 2;
  }
  QApplication application(argc, argv);
  wraithen::test::FakeDialogs dialogs;
  wraithen::TForm1 form(&dialogs);
  form.show();
  form.tasks->setPlainText(u"Сумма\nМаксимум\nПути в графе\nРазрезание торта"_qs);
  form.fant->setPlainText(QString::fromUtf16(kPhantoms));
  form.TOlymp->item(0)->setSelected(true);
  form.NameFant->setText(u"Кубок школ, 1 тур"_qs);
  form.Results->OpenTable();
  // The table is read away from the window's thread.
  while (form.Results->Reading())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  wraithen::StandingsWindow* window = form.Results->Window();
  window->resize(640, 400);
  // Ivanov's second task: a Bad, the Ok, and a submission after it.
  wraithen::FrozenTableView* table = window->Table();
  const QModelIndex cell = table->model()->index(0, window->Model()->FixedColumns() + 1);
  window->ListSubmissions(cell);
  QCoreApplication::processEvents();
  if (window->Submissions()->count() != 3) {
    std::fprintf(stderr, "table_picture: the cell lists %d submissions, not 3\n",
                 window->Submissions()->count());
    return 1;
  }
  if (!window->grab().save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "table_picture: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
