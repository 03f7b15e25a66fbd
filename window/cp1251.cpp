#include "cp1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace wraithen {
namespace {

constexpr char kCodecName[] = "windows-1251";
// What the converter writes for a character it cannot map.
constexpr char kConverterSubstitute = '\x1a';

}  // namespace

QByteArray ToCp1251(QStringView text) {
  QStringEncoder encoder(kCodecName, QStringConverter::Flag::Stateless);
  QByteArray bytes = encoder.encode(text);
  if (!encoder.hasError()) return bytes;

  // The converter marks an unmappable character with its own substitute byte,
  // which is also the form of U+001A. The code is single-byte, so walking the
  // characters beside the bytes tells the two apart. A lone high surrogate at
  // the very end gives no byte at all.
  qsizetype out = 0;
  for (qsizetype i = 0; i < text.size(); ++i, ++out) {
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    if (out == bytes.size()) bytes.append('?');
    else if (bytes[out] == kConverterSubstitute && text[i] != QChar(0x1a)) bytes[out] = '?';
    if (pair) ++i;
  }
  return bytes;
}

QString FromCp1251(QByteArrayView bytes) {
  QStringDecoder decoder(kCodecName, QStringConverter::Flag::Stateless);
  return decoder.decode(bytes);
}

QByteArray Utf8ToCp1251(QByteArrayView bytes) { return ToCp1251(QString::fromUtf8(bytes)); }

}  // namespace wraithen
