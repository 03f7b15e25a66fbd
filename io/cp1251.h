// The one crossing between Qt's Unicode text and the logic's Windows-1251
// bytes. It is a fixed table (io/cp1251_table.h), not one of Qt's converters,
// so it is the same wherever Qt runs, with or without ICU.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <vector>

namespace wraithen {

// Encodes `text` as Windows-1251, exactly one byte per code point and in its
// place: a code point with no Windows-1251 form becomes one "?", and so do a
// surrogate pair and a lone surrogate. U+0098 becomes byte 0x98.
QByteArray ToCp1251(QStringView text);

// Whether every character of `text` has a Windows-1251 form, so that
// ToCp1251 keeps it as it is rather than putting a "?" in its place.
bool FitsCp1251(QStringView text);

// Decodes Windows-1251 bytes, one character per byte; byte 0x98, unassigned in
// the code page, becomes U+0098, so every byte comes back through ToCp1251.
QString FromCp1251(QByteArrayView bytes);

// Whether `c` starts a new line in a memo: besides CR and LF, the memo shows
// U+2028 and U+2029 as line breaks, and its document turns U+FDD0 and U+FDD1
// (its frame marks) into breaks too.
constexpr bool IsUnicodeLineBreak(char32_t c) {
  return c == 0x2028 || c == 0x2029 || c == 0xfdd0 || c == 0xfdd1;
}

// Appends `text`, a text of lines, to `bytes`, encoded as ToCp1251 does
// except that every IsUnicodeLineBreak character becomes CR LF (CR and LF
// stay as they are), so that a text can be encoded piece by piece into room
// reserved once. A piece must not end inside a surrogate pair.
void AppendLinesCp1251(QByteArray& bytes, QStringView text);

// Appends to `offsets` where AppendLinesCp1251 puts a "?" for a character
// that has no Windows-1251 form (not where `text` itself holds a "?"), as
// offsets into what it writes plus `base`, ascending. Returns the size of
// what it writes.
std::size_t AppendReplacedOffsets(std::vector<std::size_t>& offsets, QStringView text,
                                  std::size_t base);

// The piece size in which Utf8ToCp1251 takes its input by default.
inline constexpr qsizetype kUtf8PieceSize = qsizetype{1} << 20;

// Decodes UTF-8 and encodes it as AppendLinesCp1251 does, with a reader of
// our own rather than Qt's QStringDecoder: fed in pieces, Qt 6.4's decoder
// reads a broken sequence cut by a piece's end otherwise than
// QString::fromUtf8 reads the whole (fewer "?", and "\xe2\x82" then "A" even
// loses the "A"), and going through it and UTF-16 took 1.9 to 2.5 times
// the processor time on 10 MB (cp1251_bench).
// It takes the input in pieces of `pieceSize` bytes; the result never
// depends on where they fall.
// Broken UTF-8 reads as QString::fromUtf8 reads it: every byte that neither begins nor continues a
// whole, shortest, valid sequence is one "?", and a byte order mark at the very start is dropped.
QByteArray Utf8ToCp1251(QByteArrayView bytes, qsizetype pieceSize = kUtf8PieceSize);

}  // namespace wraithen
