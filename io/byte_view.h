// Qt byte arrays seen as the logic's text.
#pragma once

#include <QByteArray>

#include <cstddef>
#include <string_view>

namespace wraithen {

// The bytes of `bytes` as the logic reads them, NUL bytes included.
inline std::string_view AsStringView(const QByteArray& bytes) {
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace wraithen
