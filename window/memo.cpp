#include "window/memo.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "generation/text_lines.h"
#include "io/cp1251.h"

namespace wraithen {

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab walks the window's controls; the memos take no tab characters.
  setTabChangesFocus(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Marks tell of the text they were made for: an edit takes them away.
  connect(document(), &QTextDocument::contentsChanged, this, [this] {
    if (marked_.empty()) return;
    marked_.clear();
    setExtraSelections({});
  });
}

// The document's raw text holds its blocks apart by U+2029, which the
// encoding turns into CR LF as it does U+2028, and keeps no-break spaces as
// they are (toPlainText() would make them blanks). Read at once, it costs one
// copy of the text; read block by block, a copy of every block, which on a
// 100,000-line protocol took 0.19 G instructions against 0.07 G.
QByteArray Memo::Text1251() const { return Encode1251(RawText()); }

QString Memo::RawText() const { return document()->toRawText(); }

QByteArray Memo::Encode1251(QStringView rawText) {
  QByteArray bytes;
  AppendLinesCp1251(bytes, rawText);
  return bytes;
}

QByteArray Memo::Text1251(std::vector<std::size_t>& replaced) const {
  QByteArray bytes;
  NoFormOffsets noForm;
  AppendLinesCp1251(bytes, document()->toRawText(), &noForm);
  replaced.assign(noForm.begin(), noForm.end());
  return bytes;
}

MemoLines Memo::Lines() const { return SplitMemoLines(Text1251()); }

void Memo::AppendLines(std::string_view linesText) {
  if (linesText.empty()) return;
  // A last line that ends with a U+2028 already ends with a break.
  const QString lastLine = document()->lastBlock().text();
  const bool endsWithBreak = lastLine.isEmpty() || lastLine.endsWith(QChar::LineSeparator);
  const Appended appended = AppendedText(endsWithBreak, linesText);
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  // One edit block lets the layout catch up once, not once per line.
  cursor.beginEditBlock();
  if (!appended.leadingBreak.empty()) cursor.insertText(FromCp1251(appended.leadingBreak));
  cursor.insertText(FromCp1251(appended.lines));
  cursor.endEditBlock();
}

void Memo::ClearUndoably() {
  QTextCursor cursor(document());
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
}

std::vector<QTextCursor> Memo::LineCursors(const std::vector<int>& indices) const {
  // Lines are counted as they are read: a U+2028 inside a block ends a line
  // too, so a block may hold several. One walk finds them all.
  std::vector<QTextCursor> cursors;
  cursors.reserve(indices.size());
  auto wanted = indices.begin();
  int index = 0;
  for (QTextBlock block = document()->begin(); block.isValid() && wanted != indices.end();
       block = block.next()) {
    const QString text = block.text();
    qsizetype start = 0;
    for (;; ++index) {
      const qsizetype end = text.indexOf(QChar::LineSeparator, start);
      while (wanted != indices.end() && *wanted == index) {
        QTextCursor cursor(document());
        cursor.setPosition(block.position() + static_cast<int>(end < 0 ? text.size() : end));
        cursor.setPosition(block.position() + static_cast<int>(start), QTextCursor::KeepAnchor);
        cursors.push_back(cursor);
        ++wanted;
      }
      if (end < 0) break;
      start = end + 1;
    }
    ++index;
  }
  return cursors;
}

void Memo::ShowLine(int index, int column) {
  const std::vector<QTextCursor> found = LineCursors({index});
  if (found.empty()) return;
  // The caret stands in the line, nothing selected, so that no key the
  // operator presses next replaces the line.
  const QString line = found.front().selectedText();
  int offset = 0;
  for (int c = 1; c < column && offset < line.size(); ++c)
    offset += line.at(offset).isHighSurrogate() && offset + 1 < line.size() ? 2 : 1;
  QTextCursor cursor(document());
  cursor.setPosition(found.front().selectionStart() + offset);
  // The view shows the line from its start, where the operator reads first,
  // then moves to the caret if it stands further on.
  QTextCursor start(document());
  start.setPosition(found.front().selectionStart());
  setTextCursor(start);
  horizontalScrollBar()->setValue(0);
  ensureCursorVisible();
  setTextCursor(cursor);
  ensureCursorVisible();
  setFocus(Qt::OtherFocusReason);
}

void Memo::MarkLines(const std::vector<LineMark>& marks) {
  std::vector<int> indices;
  for (const LineMark& mark : marks) indices.push_back(mark.line);
  const std::vector<QTextCursor> cursors = LineCursors(indices);
  QList<QTextEdit::ExtraSelection> selections;
  for (std::size_t i = 0; i < cursors.size(); ++i) {
    QTextEdit::ExtraSelection selection;
    selection.cursor = cursors[i];
    selection.cursor.clearSelection();
    // The whole width of the line, an empty line too.
    selection.format.setProperty(QTextFormat::FullWidthSelection, true);
    selection.format.setBackground(marks[i].error ? QColor(0xf6, 0xc8, 0xc8)
                                                  : QColor(0xfb, 0xee, 0xb8));
    selections.append(selection);
  }
  setExtraSelections(selections);
  marked_ = marks;
}

}  // namespace wraithen
