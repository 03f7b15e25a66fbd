#include "window/memo.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

#include "generation/text_lines.h"
#include "io/cp1251.h"

namespace wraithen {

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab walks the window's controls; the memos take no tab characters.
  setTabChangesFocus(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // A mark tells of the line it was made for: an edit of that line takes
  // it away, and Undo brings it back.
  connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
    if (!marked_.empty() && (removed > 0 || added > 0)) ApplyMarks();
  });
}

// The document's raw text holds its blocks apart by U+2029, which the
// encoding turns into CR LF as it does U+2028, and keeps no-break spaces as
// they are (toPlainText() would make them blanks). Read at once, it costs one
// copy of the text; read block by block, a copy of every block, which on a
// 100,000-line protocol took 0.19 G instructions against 0.07 G.
QByteArray Memo::Text1251() const { return Encode1251(document()->toRawText()); }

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
        cursor.setPosition(block.position() + static_cast<int>(start));
        cursor.setPosition(block.position() + static_cast<int>(end < 0 ? text.size() : end),
                           QTextCursor::KeepAnchor);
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

namespace {

bool IsLineBreak(QChar c) { return c == QChar::ParagraphSeparator || c == QChar::LineSeparator; }

}  // namespace

bool Memo::LineAnchor::Holds() const {
  const QTextDocument* document = start_.document();
  if (!document) return false;
  const int start = start_.position();
  const int end = start + static_cast<int>(text_.size());
  // The same text is the line only with a break on either side: text typed
  // just before or after it joins it.
  if (start > 0 && !IsLineBreak(document->characterAt(start - 1))) return false;
  if (end >= document->characterCount() || !IsLineBreak(document->characterAt(end))) return false;
  QTextCursor line(start_);
  line.setPosition(end, QTextCursor::KeepAnchor);
  return line.selectedText() == text_;
}

std::vector<Memo::LineAnchor> Memo::Anchors(const std::vector<int>& indices) const {
  std::vector<LineAnchor> anchors;
  for (const QTextCursor& cursor : LineCursors(indices)) {
    QTextCursor start(document());
    start.setPosition(cursor.selectionStart());
    anchors.push_back(LineAnchor(std::move(start), cursor.selectedText()));
  }
  return anchors;
}

int Memo::LineIndexAt(int position) const {
  const QTextBlock at = document()->findBlock(position);
  int index = 0;
  for (QTextBlock block = document()->begin(); block.isValid() && block != at;
       block = block.next()) {
    index += 1 + static_cast<int>(block.text().count(QChar::LineSeparator));
  }
  return index +
         static_cast<int>(at.text().left(position - at.position()).count(QChar::LineSeparator));
}

int Memo::ColumnPosition(int lineStart, const QString& line, int column) {
  int offset = 0;
  for (int c = 1; c < column && offset < line.size(); ++c)
    offset += line.at(offset).isHighSurrogate() && offset + 1 < line.size() ? 2 : 1;
  return lineStart + offset;
}

void Memo::ShowLine(int index, int column) {
  const std::vector<QTextCursor> found = LineCursors({index});
  if (found.empty()) return;
  ShowFrom(found.front().selectionStart(), found.front().selectedText(), column);
}

void Memo::ShowLine(const LineAnchor& anchor, int column) {
  if (!anchor.Holds()) return;
  ShowFrom(anchor.Position(), anchor.text_, column);
}

void Memo::ShowFrom(int lineStart, const QString& line, int column) {
  // The caret stands in the line, nothing selected, so that no key the
  // operator presses next replaces the line.
  QTextCursor cursor(document());
  cursor.setPosition(ColumnPosition(lineStart, line, column));
  // The view shows the line from its start, where the operator reads first,
  // then moves to the caret if it stands further on.
  QTextCursor start(document());
  start.setPosition(lineStart);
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
  std::vector<LineAnchor> anchors = Anchors(indices);
  marked_.clear();
  for (std::size_t i = 0; i < anchors.size(); ++i)
    marked_.push_back({std::move(anchors[i]), marks[i].error, marks[i].column});
  shown_.reset();
  ApplyMarks();
}

std::vector<Memo::LineMark> Memo::Marks() const {
  std::vector<LineMark> marks;
  for (const HeldMark& mark : marked_) {
    if (mark.anchor.Holds())
      marks.push_back({LineIndexAt(mark.anchor.Position()), mark.error, mark.column});
  }
  return marks;
}

void Memo::ApplyMarks() {
  std::vector<bool> holds;
  std::vector<const HeldMark*> holding;
  for (const HeldMark& mark : marked_) {
    holds.push_back(mark.anchor.Holds());
    if (holds.back()) holding.push_back(&mark);
  }
  // Most edits change no mark's line: the selections stand as they are and
  // follow the text by themselves.
  if (shown_ && holds == *shown_) return;
  shown_ = std::move(holds);
  QList<QTextEdit::ExtraSelection> selections;
  for (const HeldMark* held : holding) {
    const HeldMark& mark = *held;
    const QColor line = mark.error ? QColor(0xf6, 0xc8, 0xc8) : QColor(0xfb, 0xee, 0xb8);
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(document());
    selection.cursor.setPosition(mark.anchor.Position());
    // The whole width of the line, an empty line too.
    selection.format.setProperty(QTextFormat::FullWidthSelection, true);
    selection.format.setBackground(line);
    selections.append(selection);
  }
  // The characters go after the lines, so that they are drawn over them.
  for (const HeldMark* held : holding) {
    const HeldMark& mark = *held;
    const QString& text = mark.anchor.text_;
    if (mark.column < 1 || text.isEmpty()) continue;
    const int at = ColumnPosition(mark.anchor.Position(), text, mark.column);
    const int lineEnd = mark.anchor.Position() + static_cast<int>(text.size());
    if (at >= lineEnd) continue;
    QTextEdit::ExtraSelection character;
    character.cursor = QTextCursor(document());
    character.cursor.setPosition(at);
    character.cursor.setPosition(ColumnPosition(mark.anchor.Position(), text, mark.column + 1),
                                 QTextCursor::KeepAnchor);
    character.format.setBackground(mark.error ? QColor(0xe8, 0x9a, 0x9a)
                                              : QColor(0xf2, 0xd2, 0x6b));
    character.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    character.format.setUnderlineColor(mark.error ? QColor(0xc0, 0x00, 0x00)
                                                  : QColor(0xa0, 0x60, 0x00));
    selections.append(character);
  }
  setExtraSelections(selections);
}

}  // namespace wraithen
