#include "window/memo.h"

#include <QTextBlock>
#include <QTextCursor>

#include "generation/memo_text.h"
#include "io/byte_view.h"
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
QString Memo::TextWithBreaks(QStringView lineBreak) const {
  QString text = document()->toRawText();
  text.replace(QChar::ParagraphSeparator, lineBreak.toString());
  return text;
}

QByteArray Memo::Text1251() const { return ToCp1251(TextWithBreaks(u"\r\n")); }

MemoLines Memo::Lines() const {
  MemoLines result{ToCp1251(TextWithBreaks(u"\n")), {}};
  result.lines = SplitLines(AsStringView(result.bytes));
  return result;
}

void Memo::AppendLines(std::string_view linesText) {
  if (linesText.empty()) return;
  const bool endsWithBreak = document()->lastBlock().text().isEmpty();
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
