#include "window/memo.h"

#include <QTextBlock>
#include <QTextCursor>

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

// The document keeps a line per block; its raw text separates blocks with
// U+2029 and, unlike toPlainText(), keeps no-break spaces as they are.
QByteArray Memo::Text1251() const { return LinesToCp1251(document()->toRawText()); }

MemoLines Memo::Lines() const { return ReadMemoLines(document()->toRawText()); }

void Memo::AppendLines(std::string_view linesText) {
  if (linesText.empty()) return;
  // A last line that ends with a U+2028 already ends with a break.
  const QString lastLine = document()->lastBlock().text();
  const bool endsWithBreak = lastLine.isEmpty() || lastLine.endsWith(QChar::LineSeparator);
  const std::string appended = AppendedText(endsWithBreak, linesText);
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  // One edit block lets the layout catch up once, not once per line.
  cursor.beginEditBlock();
  cursor.insertText(FromCp1251(appended));
  cursor.endEditBlock();
}

void Memo::SelectLine(int index) {
  const QTextBlock block = document()->findBlockByNumber(index);
  if (!block.isValid()) return;
  // The caret goes to the line's start, where the operator reads first: the
  // view scrolls to the caret, so it shows a long line from its start.
  QTextCursor cursor(block);
  cursor.movePosition(QTextCursor::EndOfBlock);
  cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
  setTextCursor(cursor);
  setFocus(Qt::OtherFocusReason);
}

}  // namespace wraithen
