// A memo's text as the logic's lines, apart from the widget.
#pragma once

#include <QByteArray>

#include <string_view>
#include <vector>

namespace wraithen {

// The lines of a memo as Windows-1251 bytes; the views point into `bytes`.
struct MemoLines {
  QByteArray bytes;
  std::vector<std::string_view> lines;
};

// The lines of `bytes`, a memo's text encoded as AppendLinesCp1251 encodes it
// (CR LF at every break): a final break adds no empty line, and each line
// keeps at most kMaxLineLength characters.
MemoLines SplitMemoLines(QByteArray bytes);

}  // namespace wraithen
