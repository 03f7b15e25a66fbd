// How a memo's text reads as the logic's lines, apart from the widget, so that
// the batch command's reading of UTF-8 files can be checked against it.
#pragma once

#include <QByteArray>
#include <QStringView>

#include <string_view>
#include <vector>

namespace wraithen {

// The lines of a memo as Windows-1251 bytes; the views point into `bytes`.
struct MemoLines {
  QByteArray bytes;
  std::vector<std::string_view> lines;
};

// Reads `text` (a memo's raw text, or a text as it is pasted) as the memo
// counts its lines: a break is CR LF, CR, LF or any IsUnicodeLineBreak
// character, a final break adds no empty line, and each line keeps at most
// kMaxLineLength characters, each character one byte.
MemoLines ReadMemoLines(QStringView text);

// The lines of `bytes`, a memo's text already encoded as ReadMemoLines
// encodes it (CR LF at every break).
MemoLines SplitMemoLines(QByteArray bytes);

}  // namespace wraithen
