#include "window/memo.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "generation/memo_text.h"
#include "io/cp1251.h"

namespace wraithen {

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab walks the window's controls; the memos take no tab characters.
  setTabChangesFocus(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// The document keeps a line per block. The text is read block by block, raw
// (unlike toPlainText(), a block's text keeps no-break spaces as they are):
// the whole document's raw text at once would be one more copy of it, 20 MB
// of fresh memory for a 10 MB protocol, and on this road that copy takes
// longer than the reading itself.
QByteArray Memo::Text1251() const {
  const QTextDocument* const text = document();
  QByteArray bytes;
  // Each block's characters and a CR LF after it, which is room enough for
  // all but the U+2028 breaks inside blocks.
  bytes.reserve(text->characterCount() + text->blockCount());
  for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
    if (block != text->begin()) bytes.append("\r\n", 2);
    AppendLinesCp1251(bytes, block.text());
  }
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

void Memo::SelectLine(int index) {
  // Lines are counted as they are read: a U+2028 inside a block ends a line
  // too, so a block may hold several.
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    const QString text = block.text();
    qsizetype start = 0;
    for (;;) {
      const qsizetype end = text.indexOf(QChar::LineSeparator, start);
      if (index-- == 0) {
        // The caret goes to the line's start, where the operator reads first:
        // the view scrolls to the caret, so it shows a long line from its start.
        QTextCursor cursor(document());
        cursor.setPosition(block.position() + static_cast<int>(end < 0 ? text.size() : end));
        cursor.setPosition(block.position() + static_cast<int>(start), QTextCursor::KeepAnchor);
        setTextCursor(cursor);
        setFocus(Qt::OtherFocusReason);
        return;
      }
      if (end < 0) break;
      start = end + 1;
    }
  }
}

}  // namespace wraithen
