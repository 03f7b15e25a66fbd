/*
 * Keeps a memo's bytes and splits them into line views that point into that kept copy.
 */
#include "io/memo_lines.h"

#include "generation/text_lines.h"
#include "io/byte_view.h"

#include <utility>

namespace wraithen {

MemoLines SplitMemoLines(QByteArray bytes) {
  MemoLines result{std::move(bytes), {}};
  result.lines = SplitLines(AsStringView(result.bytes));
  return result;
}

}  // namespace wraithen
