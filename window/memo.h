// A multi-line text field that reads and appends lines the way the logic
// expects: its text is read with a CR LF at every line break that the field
// shows, so that the logic's line splitter counts the lines the field shows
// (a final break adding no empty line, at most 4096 characters a line), and
// appending always goes at the end of the text, never at the caret.
#pragma once

#include <QByteArray>
#include <QPlainTextEdit>

#include <QTextCursor>

#include <string_view>
#include <vector>

#include "io/memo_lines.h"

namespace wraithen {

class Memo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit Memo(QWidget* parent = nullptr);

  // The whole text with CR LF at every line break that the field shows, as
  // Windows-1251 bytes.
  QByteArray Text1251() const;

  // The text that Text1251() encodes, as it stands: taking it is a copy,
  // and its encoding, Encode1251, touches no widget, so that another thread
  // may do it.
  QString RawText() const;
  static QByteArray Encode1251(QStringView rawText);

  // The same, with where a "?" in it stands for a character that has no
  // Windows-1251 form (byte offsets, ascending).
  QByteArray Text1251(std::vector<std::size_t>& replaced) const;

  // The lines of Text1251().
  MemoLines Lines() const;

  // Appends lines at the end of the text in one edit. They come as one
  // Windows-1251 text, each line followed by CR LF.
  void AppendLines(std::string_view linesText);

  // Empties the text in one edit that Undo takes back, unlike clear(), which
  // also forgets the undo history.
  void ClearUndoably();

  // Puts the caret on line `index` (0-based) at `column` (from 1, in
  // characters), selecting nothing, and scrolls the view to show the line
  // from its start.
  void ShowLine(int index, int column = 1);

  struct LineMark {
    int line;  // 0-based, ascending
    bool error;
  };
  // Marks whole lines, errors and warnings apart, until the text changes.
  void MarkLines(const std::vector<LineMark>& marks);
  const std::vector<LineMark>& Marks() const { return marked_; }

 private:
  // For each line index (ascending), a cursor that selects that line.
  std::vector<QTextCursor> LineCursors(const std::vector<int>& indices) const;

  std::vector<LineMark> marked_;
};

}  // namespace wraithen
