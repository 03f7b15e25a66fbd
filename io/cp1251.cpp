#include "io/cp1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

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
    const bool pair =
        text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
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

QByteArray Utf8ToCp1251(QByteArrayView bytes) {
  // In pieces, so that a large input never stands whole as UTF-16 text. Each
  // piece ends before a character's continuation bytes, so no character is
  // split between two pieces.
  constexpr qsizetype kPiece = qsizetype{1} << 20;
  const auto isContinuation = [&](qsizetype at) {
    return (static_cast<uchar>(bytes[at]) & 0xc0) == 0x80;
  };
  QByteArray result;
  result.reserve(bytes.size());
  for (qsizetype at = 0; at < bytes.size();) {
    qsizetype end = std::min(at + kPiece, bytes.size());
    for (int back = 0; back < 3 && end < bytes.size() && end > at + 1 && isContinuation(end);
         ++back)
      --end;
    result += ToCp1251(QString::fromUtf8(bytes.sliced(at, end - at)));
    at = end;
  }
  return result;
}

}  // namespace wraithen
