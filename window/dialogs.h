// The modal dialogs of the window, behind a seam so that tests can answer
// them without a person.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "window/export_dialog.h"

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

  // A file name and the index of the type chosen for it.
  struct TypedFileName {
    QString name;
    int type = 0;
  };
  // Asks for the name of a file to save as one of `types` (filters such as
  // "CSV (*.csv)"), starting in `folder` and proposing the name `proposed`
  // there and type `proposedType`; nothing when cancelled.
  virtual std::optional<TypedFileName> AskTypedSaveFileName(QWidget* parent, const QString& folder,
                                                            const QString& proposed,
                                                            const QStringList& types,
                                                            int proposedType) = 0;

  // Asks how to export the table, proposing `proposed`; nothing when
  // cancelled.
  virtual std::optional<ExportSettings> AskExportSettings(QWidget* parent,
                                                          const ExportSettings& proposed) = 0;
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
  // The same dialog with the types as its filters; it asks before replacing
  // a file, and adds the type's extension to a name given without one.
  std::optional<TypedFileName> AskTypedSaveFileName(QWidget* parent, const QString& folder,
                                                    const QString& proposed,
                                                    const QStringList& types,
                                                    int proposedType) override;
  // ExportDialog (window/export_dialog.cpp).
  std::optional<ExportSettings> AskExportSettings(QWidget* parent,
                                                  const ExportSettings& proposed) override;
};

}  // namespace wraithen
