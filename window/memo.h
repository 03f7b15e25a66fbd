// A multi-line text field that reads and appends lines the way the logic
// expects: lines are split at line breaks, a final break adds no empty line,
// each line is read with at most 4096 characters, and appending always goes
// at the end of the text, never at the caret.
#pragma once

#include <QByteArray>
#include <QPlainTextEdit>

#include <string>
#include <string_view>
#include <vector>

namespace wraithen {

// The lines of a memo as Windows-1251 bytes; the views point into `bytes`.
struct MemoLines {
  QByteArray bytes;
  std::vector<std::string_view> lines;
};

class Memo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit Memo(QWidget* parent = nullptr);

  // The whole text with CR LF between lines, as Windows-1251 bytes.
  QByteArray Text1251() const;

  MemoLines Lines() const;

  // Appends lines at the end of the text in one edit. They come as one
  // Windows-1251 text, each line followed by CR LF.
  void AppendLines(std::string_view linesText);

  // Puts the caret on line `index` (0-based) and selects that line.
  void SelectLine(int index);

 private:
  QString TextWithBreaks(QStringView lineBreak) const;
};

}  // namespace wraithen
