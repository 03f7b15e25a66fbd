// The one crossing between Qt's Unicode text and the logic's Windows-1251
// bytes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace wraithen {

// Encodes `text` as Windows-1251, one byte per character; a character with no
// Windows-1251 form becomes "?".
QByteArray ToCp1251(QStringView text);

// Decodes Windows-1251 bytes.
QString FromCp1251(QByteArrayView bytes);

// Decodes UTF-8 and encodes the result as Windows-1251, as ToCp1251 does.
QByteArray Utf8ToCp1251(QByteArrayView bytes);

}  // namespace wraithen
