#include "io/memo_lines.h"

#include "generation/memo_text.h"
#include "io/byte_view.h"
#include "io/cp1251.h"

#include <utility>

namespace wraithen {

MemoLines ReadMemoLines(QStringView text) { return SplitMemoLines(LinesToCp1251(text)); }

MemoLines SplitMemoLines(QByteArray bytes) {
  MemoLines result{std::move(bytes), {}};
  result.lines = SplitLines(AsStringView(result.bytes));
  return result;
}

}  // namespace wraithen
