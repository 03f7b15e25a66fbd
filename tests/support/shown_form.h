// The main window as the window's tests drive it: shown anew for each test,
// its dialogs answered by FakeDialogs, and a type chosen with the mouse.
#pragma once

#include <QListWidget>
#include <QTest>

#include <memory>

#include "tests/support/fake_dialogs.h"
#include "window/Unit1.h"

namespace wraithen::test {

// Replaces `form` with a new window that asks `dialogs`, emptied first, and
// shows it; false when it was never exposed.
[[nodiscard]] inline bool ShowNewForm(std::unique_ptr<TForm1>& form, FakeDialogs& dialogs) {
  dialogs = FakeDialogs();
  form = std::make_unique<TForm1>(&dialogs);
  form->show();
  return QTest::qWaitForWindowExposed(form.get());
}

// Clicks row `row` of the type list (0 team, 1 individual).
inline void ChooseType(TForm1& form, int row) {
  QListWidget* list = form.TOlymp;
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(row)).center());
}

}  // namespace wraithen::test
