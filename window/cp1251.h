// The one crossing between Qt's Unicode text and the logic's Windows-1251
// bytes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <string_view>

namespace wraithen {

// Encodes `text` as Windows-1251, one byte per character; a character with no
// Windows-1251 form becomes "?".
QByteArray ToCp1251(QStringView text);

// Decodes Windows-1251 bytes.
QString FromCp1251(QByteArrayView bytes);

// The bytes of `bytes` as the logic reads them, NUL bytes included.
inline std::string_view AsStringView(const QByteArray& bytes) {
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Decodes UTF-8 and encodes the result as Windows-1251, as ToCp1251 does.
QByteArray Utf8ToCp1251(QByteArrayView bytes);

}  // namespace wraithen
