#include "io/memo_lines.h"

#include "generation/memo_text.h"
#include "io/byte_view.h"
#include "io/cp1251.h"

namespace wraithen {

MemoLines ReadMemoLines(QStringView text) {
  MemoLines result{LinesToCp1251(text), {}};
  result.lines = SplitLines(AsStringView(result.bytes));
  return result;
}

}  // namespace wraithen
