// The modal dialogs of the window, behind a seam so that tests can answer
// them without a person.
#pragma once

#include <QString>

#include <optional>

class QUrl;
class QWidget;

namespace wraithen {

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // Shows `text` in a modal box with one OK button and waits until it is
  // closed; `details`, when given, stand below the text in the same box.
  virtual void ShowMessage(QWidget* parent, const QString& caption, const QString& text,
                           const QString& details = QString()) = 0;

  // Asks for the name of a file to save, starting in `folder` and proposing
  // the name `proposed` there (none when empty); nothing when cancelled.
  virtual std::optional<QString> AskSaveFileName(QWidget* parent, const QString& folder,
                                                 const QString& proposed) = 0;

  // Opens `url` in the program the desktop opens it with; false when none
  // could. Not a dialog, but the window's other way out of itself.
  virtual bool OpenUrl(const QUrl& url) = 0;
};

// The real dialogs: a message box centred on the screen, without an icon, its
// text and details wrapped within the screen's width (a word wider than that
// broken where it must be); the platform's save dialog, titled as Qt's own
// is, with no filter and no question before replacing; and the desktop's own
// way of opening a file.
class QtDialogs : public Dialogs {
 public:
  void ShowMessage(QWidget* parent, const QString& caption, const QString& text,
                   const QString& details = QString()) override;
  std::optional<QString> AskSaveFileName(QWidget* parent, const QString& folder,
                                         const QString& proposed) override;
  bool OpenUrl(const QUrl& url) override;
};

}  // namespace wraithen
