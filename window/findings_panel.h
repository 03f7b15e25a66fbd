// What the last Generate or Save did and what it found, below the Generate
// button: a line of status and the list of findings. Choosing a finding
// (a click, Enter, or F8 and Shift+F8 from anywhere in the window) tells the
// window where it leads. A finding keeps to the line it names while the text
// around it is edited; while that line itself is changed or removed, the
// finding is struck out and not chosen.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstddef>
#include <optional>
#include <vector>

#include "generation/findings.h"
#include "window/memo.h"
#include "window/shown_findings.h"

class QFont;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QToolButton;

namespace wraithen {

// The text the window lists a finding by: its message and notes, after the
// protocol line it names for a warning (an error's message names it already).
QString EntryText(const Finding& finding);

// The lines `text` is shown in, `width` pixels wide in `font`: broken at
// blanks, and a word wider than the width broken where it must be, so that
// nothing of it (a closing "»") runs out of sight.
QStringList WrappedLines(const QString& text, const QFont& font, int width);

// Findings as a plain text file, one a line as the window lists them,
// UTF-8 with CR LF, for the whole list to be saved.
class FindingsText : public FindingSink {
 public:
  FindingsText();
  void Add(Finding finding) override { AddLine(EntryText(finding)); }
  void AddLine(const QString& text);
  const QByteArray& Bytes() const { return bytes_; }

 private:
  QByteArray bytes_;
};

class FindingsPanel : public QWidget {
  Q_OBJECT

 public:
  // Where a finding leads when it is chosen.
  enum class Target { kNone, kProtocol, kTasks, kStartTime, kPhantoms, kPhantomsName };

  struct Entry {
    bool error = false;
    Target target = Target::kNone;
    // The line of the target's memo it names, 0-based, as it was counted.
    std::optional<int> line;
    // Where in that line, from 1; 0 when it names no one place.
    int column = 0;
    QString text;
    // The line as it stood, for an entry in the protocol or the phantoms.
    std::optional<Memo::LineAnchor> anchor;
    // Its line is changed or removed (for as long as it is).
    bool stale = false;
  };

  explicit FindingsPanel(QWidget* parent = nullptr);

  // The memos that the findings' lines are in; the protocol's lines with
  // findings are marked.
  void Track(Memo* protocol, Memo* phantoms);

  // What a list shown is the check of: a Generate's run over the protocol,
  // which an edit of the protocol makes stale, or the phantoms as they
  // stood (the table's, a save's or an export's findings), which it does not.
  enum class Checked { kProtocol, kPhantoms };

  // After a Generate, or a look at the phantoms: `status` and the findings
  // in place of what was shown.
  void Show(const QString& status, const ShownFindings& found, Checked checked);
  // After a Save: `status` and the save's own findings; the run's findings
  // stay, and those of an earlier save go.
  void ShowSaved(const QString& status, std::vector<Entry> saved);
  // `status` alone, the list as it is.
  void ShowStatus(const QString& status);

  // The whole status, however much of it the line has room for.
  QString Status() const { return status_; }
  const std::vector<Entry>& Entries() const { return entries_; }
  // How many findings of the last run are not listed.
  std::size_t More() const { return more_; }
  // Whether the protocol was edited since the Generate that is listed.
  bool ProtocolChanged() const { return protocolChanged_; }
  // The texts of the entries listed after the run's own findings.
  QStringList TextsAfterRun() const;

  QListWidget* List() const { return list_; }
  QLabel* StatusLine() const { return statusLine_; }
  // The button that saves the whole list, while there is more than is listed.
  QToolButton* SaveListButton() const { return saveList_; }

  // Chooses the next finding that leads somewhere after the current one
  // (before it when `step` is negative), round the end; does nothing when
  // there is none.
  void Step(int step);

 signals:
  // A finding was chosen.
  void chosen(const FindingsPanel::Entry& entry);
  // The whole list is asked for, beyond what is listed.
  void wholeListWanted();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // What a row of the list is.
  enum Row { kNotice = -1, kMoreRow = -2 };

  void Relist();
  QListWidgetItem* AddItem(const QString& text, int role);
  QListWidgetItem* NoticeItem();
  void AddMoreRow();
  void SetStale(std::size_t index, bool stale);
  void Edited(const Memo* memo);
  void Anchor(Memo* memo, Target target, std::size_t from);
  void Choose(QListWidgetItem* item);
  bool Leads(int row) const;
  void FitStatus();
  // Makes the list as high as a whole number of one-line rows.
  void FitList();

  QLabel* statusLine_;
  QListWidget* list_;
  QToolButton* saveList_ = nullptr;
  QString status_;
  Memo* protocol_ = nullptr;
  Memo* phantoms_ = nullptr;
  std::vector<Entry> entries_;
  // entries_ holds the run's listed findings, then the window's own, then
  // the last save's.
  std::size_t runCount_ = 0;
  std::size_t ownCount_ = 0;
  std::size_t more_ = 0;
  // The list is a Generate's: an edit of the protocol is said above it.
  bool showsProtocolCheck_ = false;
  bool protocolChanged_ = false;
};

}  // namespace wraithen
