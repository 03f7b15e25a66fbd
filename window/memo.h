// A multi-line text field that reads and appends lines the way the logic
// expects: lines are read as ReadMemoLines reads them (every line break that
// the field shows, a final break adding no empty line, at most 4096
// characters a line), and appending always goes at the end of the text,
// never at the caret.
#pragma once

#include <QByteArray>
#include <QPlainTextEdit>

#include <string_view>

#include "io/memo_lines.h"

namespace wraithen {

class Memo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit Memo(QWidget* parent = nullptr);

  // The whole text with CR LF at every line break that the field shows, as
  // Windows-1251 bytes.
  QByteArray Text1251() const;

  // The lines of Text1251().
  MemoLines Lines() const;

  // Appends lines at the end of the text in one edit. They come as one
  // Windows-1251 text, each line followed by CR LF.
  void AppendLines(std::string_view linesText);

  // Empties the text in one edit that Undo takes back, unlike clear(), which
  // also forgets the undo history.
  void ClearUndoably();

  // Puts the caret on line `index` (0-based) and selects that line.
  void SelectLine(int index);
};

}  // namespace wraithen
