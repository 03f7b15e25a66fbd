// Checks the Windows-1251 boundary against a slow, plain reading of the
// published code page, on arbitrary bytes read three ways: as UTF-8 (valid or
// broken) in pieces of a size the input chooses, as UTF-16 text with any
// surrogates, and as Windows-1251 bytes.
#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "generation/text_lines.h"
#include "io/byte_view.h"
#include "io/cp1251.h"
#include "io/cp1251_table.h"
#include "io/memo_lines.h"
#include "tests/fuzz/check.h"
#include "tests/support/cp1251.h"

namespace {

using namespace wraithen;
using fuzz::Check;
using test::ReadMemoLines;

// The byte of `cp` found by walking the table of the upper half.
char SlowByte(char32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  for (std::size_t b = 0; b < cp1251::kUpperHalf.size(); ++b) {
    if (cp1251::kUpperHalf[b] == cp) return static_cast<char>(0x80 + b);
  }
  return '?';
}

// The code points of `text`, a lone surrogate standing for itself.
std::vector<char32_t> CodePoints(const QString& text) {
  std::vector<char32_t> points;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      points.push_back(QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
      ++i;
    } else {
      points.push_back(unit);
    }
  }
  return points;
}

QByteArray SlowEncode(const QString& text, bool lines) {
  QByteArray bytes;
  for (const char32_t cp : CodePoints(text)) {
    if (lines && (cp == 0x2028 || cp == 0x2029 || cp == 0xfdd0 || cp == 0xfdd1)) bytes += "\r\n";
    else bytes += SlowByte(cp);
  }
  return bytes;
}

std::vector<std::string_view> BatchLines(const QByteArray& cp1251) {
  return SplitLines(AsStringView(cp1251));
}

}  // namespace

// The input: two bytes for the piece size, one for how many times the text is
// repeated when its lines are read (so that lines can pass 4096 characters),
// then the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const qsizetype piece = 1 + (data[0] | data[1] << 8);
  const int repeats = 1 + data[2] % 64;
  const QByteArray bytes(reinterpret_cast<const char*>(data) + 3, static_cast<qsizetype>(size - 3));

  // UTF-8, valid or not: any pieces read as the whole, and as Qt reads it.
  const QByteArray whole = Utf8ToCp1251(bytes, bytes.size());
  Check(Utf8ToCp1251(bytes, piece) == whole);
  Check(Utf8ToCp1251(bytes) == whole);
  Check(whole == SlowEncode(QString::fromUtf8(bytes), true));
  Check(whole.size() <= bytes.size());

  // Where a "?" was put in: ascending, each at a "?", and as many as the
  // whole reading put in (a "?" of the input aside).
  NoFormOffsets noForm;
  Check(Utf8ToCp1251(bytes, piece, &noForm) == whole);
  for (qsizetype i = 0; i < noForm.size(); ++i) {
    Check(noForm[i] < whole.size() && whole[noForm[i]] == '?');
    Check(i == 0 || noForm[i - 1] < noForm[i]);
  }
  Check(noForm.size() <= whole.count('?'));

  // A file read by what it is: as if its encoding had been given, and UTF-8
  // exactly when it is valid UTF-8 (it comes back from Qt unchanged) and not
  // ASCII alone.
  if (!bytes.startsWith("\xef\xbb\xbf") && !bytes.startsWith("\xff\xfe") &&
      !bytes.startsWith("\xfe\xff")) {
    NoFormOffsets guessedNoForm;
    const InputText guessed = ReadInputText(bytes, std::nullopt, &guessedNoForm);
    NoFormOffsets givenNoForm;
    Check(guessed.text == ReadInputText(bytes, guessed.encoding.encoding, &givenNoForm).text);
    // Element by element: QList's == hands memcmp a null pointer for an
    // empty list that never had room.
    Check(std::ranges::equal(guessedNoForm, givenNoForm));
    const bool valid = QString::fromUtf8(bytes).toUtf8() == bytes;
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<uchar>(c) < 0x80; });
    const EncodingEvidence expected = ascii   ? EncodingEvidence::kAsciiOnly
                                      : valid ? EncodingEvidence::kValidUtf8
                                              : EncodingEvidence::kNotUtf8;
    Check(guessed.encoding.evidence == expected);
    // Where UTF-8 broke: the bytes before it whole and valid, and no valid
    // sequence beginning at it.
    if (expected == EncodingEvidence::kNotUtf8) {
      const qsizetype at = guessed.encoding.firstNotUtf8.value_or(-1);
      Check(at >= 0 && at < bytes.size() && static_cast<uchar>(bytes[at]) >= 0x80);
      const QByteArray front = bytes.left(at);
      Check(QString::fromUtf8(front).toUtf8() == front);
      for (qsizetype n = 1; n <= 4 && at + n <= bytes.size(); ++n) {
        const QByteArray sequence = bytes.mid(at, n);
        Check(QString::fromUtf8(sequence).toUtf8() != sequence);
      }
    } else {
      Check(!guessed.encoding.firstNotUtf8);
    }
  }

  // Read as UTF-8, the whole text's UTF-8 size is the file's but for a byte
  // order mark at the start and the line breaks of three bytes that became
  // CR LF.
  {
    NoFormOffsets readNoForm;
    NoFormSizes sizes;
    const QByteArray read = ReadInputText(bytes, InputEncoding::kUtf8, &readNoForm, &sizes).text;
    Check(sizes.size() == readNoForm.size());
    const std::vector<char32_t> points = CodePoints(QString::fromUtf8(bytes));
    const auto breaks = std::count_if(points.begin(), points.end(), [](char32_t cp) {
      return cp == 0x2028 || cp == 0x2029 || cp == 0xfdd0 || cp == 0xfdd1;
    });
    const qsizetype mark = bytes.startsWith("\xef\xbb\xbf") ? 3 : 0;
    Check(Utf8Size(read, 0, read.size(), readNoForm, sizes) == bytes.size() - mark - breaks);
  }

  // UTF-16 with any surrogates: one byte per code point, in its place.
  QString text(bytes.size() / 2, Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i)
    text[i] = QChar(static_cast<char16_t>(static_cast<uchar>(bytes[2 * i]) |
                                          static_cast<uchar>(bytes[2 * i + 1]) << 8));
  const QByteArray encoded = ToCp1251(text);
  Check(encoded.size() == static_cast<qsizetype>(CodePoints(text).size()));
  Check(encoded == SlowEncode(text, false));
  Check(LinesToCp1251(text) == SlowEncode(text, true));

  // The memo's lines are the batch's lines from the same text in UTF-8, which
  // may come with a byte order mark in front.
  const QString repeated = text.repeated(repeats);
  const MemoLines memo = ReadMemoLines(repeated);
  const QByteArray utf8 = repeated.toUtf8();
  const QByteArray marked = Utf8ToCp1251("\xef\xbb\xbf" + utf8, piece);
  Check(memo.lines == BatchLines(marked));
  if (!repeated.startsWith(QChar(0xfeff))) {
    const QByteArray unmarked = Utf8ToCp1251(utf8, piece);
    Check(memo.lines == BatchLines(unmarked));
  }
  for (const std::string_view line : memo.lines) {
    Check(line.size() <= kMaxLineLength);
    Check(line.find_first_of("\r\n") == std::string_view::npos);
  }

  // Windows-1251: every byte has a form and comes back.
  const QString decoded = FromCp1251(bytes);
  Check(decoded.size() == bytes.size());
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const uchar b = static_cast<uchar>(bytes[i]);
    Check(decoded[i].unicode() == (b < 0x80 ? b : cp1251::kUpperHalf[b - 0x80]));
  }
  Check(ToCp1251(decoded) == bytes);
  return 0;
}
