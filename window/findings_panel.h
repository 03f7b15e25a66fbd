// What the last Generate or Save did and what it found, below the Generate
// button: a line of status and the list of findings. Choosing a finding
// (a click, Enter, or F8 and Shift+F8 from anywhere in the window) tells the
// window to show its place.
#pragma once

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace wraithen {

class FindingsPanel : public QWidget {
  Q_OBJECT

 public:
  struct Entry {
    bool error = false;
    std::optional<int> line;  // protocol line, 0-based
    int column = 1;
    QString text;
  };

  explicit FindingsPanel(QWidget* parent = nullptr);

  // Shows `status` and `entries` in place of what was shown.
  void Show(const QString& status, const std::vector<Entry>& entries);

  QString Status() const;
  const std::vector<Entry>& Entries() const { return entries_; }
  QListWidget* List() const { return list_; }

  // Chooses the next finding after the current one (before it when `step`
  // is negative), round the end; does nothing when there is none.
  void Step(int step);

 signals:
  // A finding was chosen: its place in the protocol, when it has one.
  void chosen(const FindingsPanel::Entry& entry);

 private:
  void Choose(QListWidgetItem* item);

  QLabel* status_;
  QListWidget* list_;
  std::vector<Entry> entries_;
};

}  // namespace wraithen
