// A multi-line text field that reads and appends lines the way the logic
// expects: its text is read with a CR LF at every line break that the field
// shows, so that the logic's line splitter counts the lines the field shows
// (a final break adding no empty line, at most 4096 characters a line), and
// appending always goes at the end of the text, never at the caret.
#pragma once

#include <QByteArray>
#include <QPlainTextEdit>

#include <QString>
#include <QTextCursor>

#include <optional>
#include <string_view>
#include <utility>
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

  // What Text1251() does to the document's raw text; it touches no widget,
  // so that another thread may do it.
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

  // A line of the text as it stood when it was anchored. Its place follows
  // the edits before and after it; it holds while the line itself is there
  // unchanged (again, once Undo takes back an edit inside it; a line removed
  // and brought back by Undo is another).
  class LineAnchor {
   public:
    // Whether the line is still there, with the same text, as a whole line.
    bool Holds() const;
    // Where the line starts in the document now.
    int Position() const { return start_.position(); }

   private:
    friend class Memo;
    LineAnchor(QTextCursor start, QString text)
        : start_(std::move(start)), text_(std::move(text)) {}
    // At the line's start, which moves on past text inserted just there: a
    // line typed above (Enter at its start) leaves it on the line's start.
    QTextCursor start_;
    QString text_;
  };

  // Anchors for lines `indices` (0-based, ascending), found in one walk; a
  // line past the end gets none, so there may be fewer.
  std::vector<LineAnchor> Anchors(const std::vector<int>& indices) const;

  // ShowLine for the line `anchor` holds; does nothing when it no longer does.
  void ShowLine(const LineAnchor& anchor, int column = 1);

  // The index the line at document position `position` has now, counted as
  // the lines are read.
  int LineIndexAt(int position) const;

  struct LineMark {
    int line;  // 0-based, ascending
    bool error;
    // The character the finding names, from 1; 0 for the whole line alone.
    int column = 0;
  };
  // Marks whole lines, errors and warnings apart, and underlines the
  // character each names, as editors do: an invisible one (a non-breaking
  // space) is seen so. A mark is not shown while its line is changed or
  // removed (Undo brings it back); the marks of other lines stay on them as
  // the text moves around them.
  void MarkLines(const std::vector<LineMark>& marks);
  // The marks that still hold, with the lines they are on now.
  std::vector<LineMark> Marks() const;

 private:
  // For each line index (ascending), a cursor that selects that line.
  std::vector<QTextCursor> LineCursors(const std::vector<int>& indices) const;
  // Where `column` (from 1, in characters) of the line that starts at
  // `lineStart` with `line` stands in the document.
  static int ColumnPosition(int lineStart, const QString& line, int column);
  void ShowFrom(int lineStart, const QString& line, int column);
  // Shows the marks whose lines hold.
  void ApplyMarks();

  struct HeldMark {
    LineAnchor anchor;
    bool error;
    int column;
  };
  std::vector<HeldMark> marked_;
  // Which of them are shown; nothing before they are first shown.
  std::optional<std::vector<bool>> shown_;
};

}  // namespace wraithen
