// The one crossing between Qt's Unicode text and the logic's Windows-1251
// bytes. It is a fixed table (io/cp1251_table.h), not one of Qt's converters,
// so it is the same wherever Qt runs, with or without ICU.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <optional>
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

// Where, in a Windows-1251 text made from Unicode, a "?" stands for a
// character that has no Windows-1251 form (or for broken input): byte
// offsets in the result, ascending. A "?" of the input is not among them.
using NoFormOffsets = QList<qsizetype>;

// For each "?" of NoFormOffsets, in the same order, the bytes that the
// character it stands for takes in UTF-8, so that a column can be counted in
// UTF-8 bytes after the character is gone: 2 to 4 for a code point, 3 for a
// lone UTF-16 surrogate or a last odd byte (read as U+FFFD), 1 for a byte of
// broken UTF-8 (one byte of the file).
using NoFormSizes = QList<quint8>;

// Encodes a text of lines as ToCp1251 does, except that every
// IsUnicodeLineBreak character becomes CR LF; CR and LF stay as they are.
// With `noForm`, the offsets of the "?" put in are appended to it.
QByteArray LinesToCp1251(QStringView text, NoFormOffsets* noForm = nullptr);

// Appends `text` to `bytes`, encoded as LinesToCp1251 encodes it, so that a
// text can be encoded piece by piece into room reserved once. A piece must
// not end inside a surrogate pair.
void AppendLinesCp1251(QByteArray& bytes, QStringView text);

// The same, appending to `noForm` the offsets in `bytes` of the "?" put in.
void AppendLinesCp1251(QByteArray& bytes, QStringView text, NoFormOffsets* noForm);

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
// With `noForm`, the offsets of the "?" put in are appended to it.
QByteArray Utf8ToCp1251(QByteArrayView bytes, qsizetype pieceSize = kUtf8PieceSize,
                        NoFormOffsets* noForm = nullptr);

// Decodes UTF-16, little- or big-endian, and encodes it as LinesToCp1251
// does. A byte order mark at the very start is dropped; a last odd byte is
// one "?", and so is a lone surrogate. With `noForm`, as above.
QByteArray Utf16ToCp1251(QByteArrayView bytes, bool bigEndian, NoFormOffsets* noForm = nullptr);

// The encodings an input file may come in.
enum class InputEncoding { kCp1251, kUtf8, kUtf16Le, kUtf16Be };

// Why an input was read in its encoding.
enum class EncodingEvidence { kGiven, kByteOrderMark, kValidUtf8, kAsciiOnly, kNotUtf8 };

struct DetectedEncoding {
  InputEncoding encoding;
  EncodingEvidence evidence;
  // With kNotUtf8, the offset in the file of its first byte that is not
  // UTF-8: the first that neither begins nor continues a whole, shortest,
  // valid sequence (the bytes before it are valid UTF-8).
  std::optional<qsizetype> firstNotUtf8 = std::nullopt;
};

// The text of an input file, as Windows-1251 bytes, and how it was read.
struct InputText {
  QByteArray text;
  DetectedEncoding encoding;
};

// Reads an input file in `encoding` or, without one, by what it is: a byte
// order mark decides (UTF-8, UTF-16 LE or BE); else bytes that are all valid
// UTF-8 and hold a non-ASCII byte are UTF-8; else they are Windows-1251
// (ASCII alone reads alike in both). Windows-1251 bytes come back as they
// stand; other encodings are decoded as the functions above decode them,
// `noForm` as they take it. UTF-8 is checked as it is decoded, so a file is
// read once, and a Windows-1251 one is mostly told by its first letter.
// With `sizes` (and `noForm`), the UTF-8 size of each "?" noted is appended
// to it.
InputText ReadInputText(const QByteArray& bytes, std::optional<InputEncoding> encoding,
                        NoFormOffsets* noForm = nullptr, NoFormSizes* sizes = nullptr);

// The bytes that the characters of text[from, to) take in UTF-8, where
// `text` is what ReadInputText gave with `noForm` and `sizes` (both from 0,
// empty for a text read as Windows-1251): a character by its code point, a
// "?" put in by the size noted for it. An editor that holds its text as
// UTF-8 counts columns so.
qsizetype Utf8Size(QByteArrayView text, qsizetype from, qsizetype to, const NoFormOffsets& noForm,
                   const NoFormSizes& sizes);

}  // namespace wraithen
