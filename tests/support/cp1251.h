// A text read as a memo's lines: the form the checks compare the window's and
// the batch's readings with.
#pragma once

#include <QByteArray>
#include <QStringView>

#include "io/cp1251.h"
#include "io/memo_lines.h"

namespace wraithen::test {

// Reads `text` (a memo's raw text, or a text as it is pasted) as the memo
// counts its lines: a break is CR LF, CR, LF or any IsUnicodeLineBreak
// character, a final break adds no empty line, and each line keeps at most
// kMaxLineLength characters, each character one byte.
inline MemoLines ReadMemoLines(QStringView text) { return SplitMemoLines(LinesToCp1251(text)); }

}  // namespace wraithen::test
