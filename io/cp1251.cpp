#include "io/cp1251.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include <QStringDecoder>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "io/cp1251_table.h"

namespace wraithen {
namespace {

// No code point above U+FFFF, and no surrogate, has a Windows-1251 form.
constexpr char kNoForm = cp1251::kNoForm;

// What QString::fromUtf8 gives for a broken byte; it has no form either.
constexpr char32_t kReplacement = 0xfffd;

#if defined(__SSE2__)
// Encodes the next 16 units at once when each is ASCII or one of the 64
// letters U+0410 to U+044F, which are bytes 0xc0 to 0xff in order: nearly all
// of a protocol. Returns false, having written nothing, for any other unit.
inline bool EncodeCommon16(const char16_t* p, char* out) {
  const __m128i zero = _mm_setzero_si128();
  __m128i halves[2];
  for (int h = 0; h < 2; ++h) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8 * h));
    const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(-0x80)), zero);
    const __m128i letter = _mm_cmpeq_epi16(
        _mm_and_si128(_mm_sub_epi16(units, _mm_set1_epi16(0x410)), _mm_set1_epi16(-0x40)), zero);
    if (_mm_movemask_epi8(_mm_or_si128(ascii, letter)) != 0xffff) return false;
    halves[h] = _mm_sub_epi16(units, _mm_and_si128(letter, _mm_set1_epi16(0x410 - 0xc0)));
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(halves[0], halves[1]));
  return true;
}
#endif

// The bytes a code point takes in UTF-8.
constexpr quint8 Utf8SizeOf(char32_t cp) {
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

// Appends `text`, encoded, to `bytes`. Within the capacity that the caller
// reserved, nothing is moved. With kRecord, notes in `noForm` where a "?"
// stands for a character without a form, and in `sizes`, when given, its
// size in UTF-8.
template <bool kLines, bool kRecord = false>
void EncodeOnto(QByteArray& bytes, QStringView text, NoFormOffsets* noForm = nullptr,
                NoFormSizes* sizes = nullptr) {
  const auto record = [&](const char* at, quint8 size) {
    noForm->append(at - bytes.constData());
    if (sizes) sizes->append(size);
  };
  // One byte per UTF-16 unit is room enough for all but line breaks, which
  // make the room they need.
  const qsizetype start = bytes.size();
  bytes.resize(start + text.size());
  char* out = bytes.data() + start;
  const char16_t* p = text.utf16();
  const char16_t* const end = p + text.size();
  while (p < end) {
#if defined(__SSE2__)
    if (end - p >= 16 && EncodeCommon16(p, out)) {
      p += 16;
      out += 16;
      continue;
    }
#endif
    const char16_t unit = *p++;
    if (unit < cp1251::kNearEnd) {
      *out = cp1251::kNear[unit];
      if (kRecord && *out == kNoForm && unit != u'?') record(out, Utf8SizeOf(unit));
      ++out;
    } else if (QChar::isHighSurrogate(unit) && p < end && QChar::isLowSurrogate(*p)) {
      ++p;  // one code point, one byte
      if (kRecord) record(out, 4);
      *out++ = kNoForm;
    } else if (kLines && IsUnicodeLineBreak(unit)) {
      const qsizetype at = out - bytes.data();
      const qsizetype needed = at + 2 + (end - p);
      if (needed > bytes.size()) {
        bytes.resize(needed);
        out = bytes.data() + at;
      }
      *out++ = '\r';
      *out++ = '\n';
    } else {
      *out = cp1251::Encode(unit);
      if (kRecord && *out == kNoForm) record(out, Utf8SizeOf(unit));
      ++out;
    }
  }
  bytes.truncate(out - bytes.data());
}

constexpr bool IsContinuation(uchar b) { return (b & 0xc0) == 0x80; }

// Reads the UTF-8 sequence that begins at `p` (p < end) as QString::fromUtf8
// does: returns its length and its code point in `cp`, or length 1 and
// kReplacement for a byte that begins no valid sequence. Returns 0 when the
// bytes before `end` may still become a valid sequence and more follow
// (`last` is false), so that the answer never depends on where input is cut.
int ReadSequence(const uchar* p, const uchar* end, bool last, char32_t& cp) {
  const uchar lead = *p;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  }
  cp = kReplacement;
  int length;
  char32_t smallest;
  char32_t value;
  if (lead < 0xc2) return 1;  // a continuation byte, or an overlong two-byte lead
  if (lead < 0xe0) {
    length = 2, smallest = 0x80, value = lead & 0x1f;
  } else if (lead < 0xf0) {
    length = 3, smallest = 0x800, value = lead & 0x0f;
  } else if (lead < 0xf5) {
    length = 4, smallest = 0x10000, value = lead & 0x07;
  } else {
    return 1;  // beyond U+10FFFF
  }
  const int present = static_cast<int>(std::min<std::ptrdiff_t>(end - p, length));
  for (int i = 1; i < present; ++i) {
    if (!IsContinuation(p[i])) return 1;
    value = value << 6 | (p[i] & 0x3f);
  }
  if (present < length) return last ? 1 : 0;
  if (value < smallest || (value >= 0xd800 && value <= 0xdfff) || value > 0x10ffff) return 1;
  cp = value;
  return length;
}

// Turns UTF-8 that comes in pieces into Windows-1251, keeping a sequence cut
// by a piece's end until the next piece completes or breaks it. It never
// writes more bytes than it has been given.
class Utf8Reader {
 public:
  // With `noForm`, notes there where a "?" stands for a character without a
  // form, as offsets from `base`, the start of the output, and in `sizes`,
  // when given, how many bytes of input it stands for (the UTF-8 size of a
  // code point; 1 for a broken byte).
  // When `strict`, it stops at the first byte that begins no valid sequence,
  // and broken() tells that it did.
  Utf8Reader(NoFormOffsets* noForm, NoFormSizes* sizes, const char* base, bool strict)
      : noForm_(noForm), sizes_(sizes), base_(base), strict_(strict) {}

  bool broken() const { return broken_; }
  // Once broken, where the byte that broke the reading stands, from the first
  // byte of the piece then read (before it when the piece completed a
  // sequence kept from the piece before).
  std::ptrdiff_t brokenAt() const { return brokenAt_; }

  // Reads the piece [p, end), `last` when none follows, writing from `out`;
  // returns the end of what it wrote.
  char* Read(const uchar* p, const uchar* end, bool last, char* out) {
    const uchar* const begin = p;
    // Only a first sequence that begins with 0xef can be a byte order mark.
    if (atStart_ && keptSize_ == 0 && p < end && *p != 0xef) atStart_ = false;
    if (keptSize_ > 0) {
      // The kept bytes begin at most one sequence's worth of reading, which
      // needs at most three bytes of this piece.
      uchar joined[sizeof kept_ + 3];
      const int taken = static_cast<int>(std::min<std::ptrdiff_t>(end - p, 3));
      std::copy(kept_, kept_ + keptSize_, joined);
      std::copy(p, p + taken, joined + keptSize_);
      const uchar* const keptEnd = joined + keptSize_;
      const uchar* const joinedEnd = keptEnd + taken;
      keptSize_ = 0;
      const uchar* q = joined;
      while (q < keptEnd) {
        char32_t cp;
        const int used = ReadSequence(q, joinedEnd, last && taken == end - p, cp);
        // Waiting for more is possible only once this piece is all in `joined`.
        if (used == 0) return Keep(q, joinedEnd), out;
        if (strict_ && used == 1 && *q >= 0x80) return Break(q - keptEnd), out;
        out = Emit(cp, used, out);
        q += used;
      }
      p += q - keptEnd;
    }
    while (p < end) {
      // The common roads first: ASCII eight bytes at a time, then any whole
      // two-byte sequence, Cyrillic among them.
      if (end - p >= 8) {
        std::uint64_t eight;
        std::memcpy(&eight, p, 8);
        if ((eight & 0x8080808080808080u) == 0) {
          std::memcpy(out, p, 8);
          p += 8;
          out += 8;
          continue;
        }
      }
      const uchar lead = *p;
      if (lead < 0x80) {
        *out++ = static_cast<char>(lead);
        ++p;
        continue;
      }
      if (lead >= 0xc2 && lead < 0xe0 && end - p >= 2 && IsContinuation(p[1])) {
        const char32_t twoByte = char32_t{lead & 0x1fu} << 6 | (p[1] & 0x3fu);
        *out = twoByte < cp1251::kNearEnd ? cp1251::kNear[twoByte] : kNoForm;
        if (noForm_ && *out == kNoForm) Record(out, 2);
        ++out;
        p += 2;
        continue;
      }
      char32_t cp;
      const int used = ReadSequence(p, end, last, cp);
      if (used == 0) return Keep(p, end), out;
      if (strict_ && used == 1 && lead >= 0x80) return Break(p - begin), out;
      out = Emit(cp, used, out);
      p += used;
    }
    return out;
  }

 private:
  void Keep(const uchar* p, const uchar* end) {
    // A sequence waits only while it is shorter than four bytes.
    keptSize_ = static_cast<int>(end - p);
    Q_ASSERT(keptSize_ > 0 && keptSize_ <= static_cast<int>(sizeof kept_));
    std::copy(p, end, kept_);
  }

  void Break(std::ptrdiff_t at) {
    broken_ = true;
    brokenAt_ = at;
  }

  void Record(const char* at, int size) {
    noForm_->append(at - base_);
    if (sizes_) sizes_->append(static_cast<quint8>(size));
  }

  // `used` is how many bytes of input `cp` was read from.
  char* Emit(char32_t cp, int used, char* out) {
    if (atStart_) {
      atStart_ = false;
      if (cp == 0xfeff) return out;
    }
    if (IsUnicodeLineBreak(cp)) {
      *out++ = '\r';
      *out++ = '\n';  // two bytes from three
    } else {
      *out = cp1251::Encode(cp);
      // A valid sequence is the shortest, so its length is the code point's
      // UTF-8 size; a broken byte is one byte.
      if (noForm_ && *out == kNoForm && cp != U'?') Record(out, used);
      ++out;
    }
    return out;
  }

  NoFormOffsets* noForm_;
  NoFormSizes* sizes_;
  const char* base_;
  bool strict_;
  bool broken_ = false;
  std::ptrdiff_t brokenAt_ = 0;
  uchar kept_[3];
  int keptSize_ = 0;
  bool atStart_ = true;
};

// Utf8ToCp1251's reading; when `strict`, it stops at the first byte that
// begins no valid sequence and gives nothing, with that byte's offset in
// `brokenAt`.
std::optional<QByteArray> DecodeUtf8(QByteArrayView bytes, qsizetype pieceSize,
                                     NoFormOffsets* noForm, NoFormSizes* sizes, bool strict,
                                     qsizetype* brokenAt = nullptr) {
  pieceSize = std::max<qsizetype>(pieceSize, 1);
  QByteArray result(bytes.size(), Qt::Uninitialized);
  char* out = result.data();
  const auto* const data = reinterpret_cast<const uchar*>(bytes.data());
  Utf8Reader reader(noForm, sizes, result.data(), strict);
  for (qsizetype at = 0; at < bytes.size();) {
    const qsizetype size = std::min(pieceSize, bytes.size() - at);
    out = reader.Read(data + at, data + at + size, at + size == bytes.size(), out);
    if (reader.broken()) {
      if (brokenAt) *brokenAt = at + reader.brokenAt();
      return std::nullopt;
    }
    at += size;
  }
  result.truncate(out - result.data());
  return result;
}

// The first byte in [p, end) that is not ASCII, or `end`.
const uchar* FirstNonAscii(const uchar* p, const uchar* end) {
  while (end - p >= 8) {
    std::uint64_t eight;
    std::memcpy(&eight, p, 8);
    if ((eight & 0x8080808080808080u) != 0) break;
    p += 8;
  }
  while (p < end && *p < 0x80) ++p;
  return p;
}

}  // namespace

QByteArray ToCp1251(QStringView text) {
  QByteArray bytes;
  EncodeOnto<false>(bytes, text);
  return bytes;
}

// Only a character without a form comes back as something else: a "?".
bool FitsCp1251(QStringView text) { return FromCp1251(ToCp1251(text)) == text; }

QByteArray LinesToCp1251(QStringView text, NoFormOffsets* noForm) {
  QByteArray bytes;
  if (noForm) {
    EncodeOnto<true, true>(bytes, text, noForm);
  } else {
    EncodeOnto<true>(bytes, text);
  }
  return bytes;
}

void AppendLinesCp1251(QByteArray& bytes, QStringView text) { EncodeOnto<true>(bytes, text); }

void AppendLinesCp1251(QByteArray& bytes, QStringView text, NoFormOffsets* noForm) {
  EncodeOnto<true, true>(bytes, text, noForm);
}

QString FromCp1251(QByteArrayView bytes) {
  QString text(bytes.size(), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char byte : bytes) *out++ = QChar(cp1251::kDecode[static_cast<uchar>(byte)]);
  return text;
}

QByteArray Utf8ToCp1251(QByteArrayView bytes, qsizetype pieceSize, NoFormOffsets* noForm) {
  return *DecodeUtf8(bytes, pieceSize, noForm, nullptr, false);
}

namespace {

QByteArray DecodeUtf16(QByteArrayView bytes, bool bigEndian, NoFormOffsets* noForm,
                       NoFormSizes* sizes) {
  // Stateless: a last odd byte is a replacement character, not kept for
  // input that never comes.
  QStringDecoder decoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                         QStringConverter::Flag::Stateless);
  const QString text = decoder.decode(bytes);
  QByteArray result;
  if (noForm) {
    EncodeOnto<true, true>(result, text, noForm, sizes);
  } else {
    EncodeOnto<true>(result, text);
  }
  return result;
}

}  // namespace

QByteArray Utf16ToCp1251(QByteArrayView bytes, bool bigEndian, NoFormOffsets* noForm) {
  return DecodeUtf16(bytes, bigEndian, noForm, nullptr);
}

InputText ReadInputText(const QByteArray& bytes, std::optional<InputEncoding> encoding,
                        NoFormOffsets* noForm, NoFormSizes* sizes) {
  Q_ASSERT(!sizes || noForm);
  if (!noForm) sizes = nullptr;
  DetectedEncoding how{encoding.value_or(InputEncoding::kCp1251), EncodingEvidence::kGiven};
  if (!encoding) {
    if (bytes.startsWith("\xef\xbb\xbf")) {
      how = {InputEncoding::kUtf8, EncodingEvidence::kByteOrderMark};
    } else if (bytes.startsWith("\xff\xfe")) {
      how = {InputEncoding::kUtf16Le, EncodingEvidence::kByteOrderMark};
    } else if (bytes.startsWith("\xfe\xff")) {
      how = {InputEncoding::kUtf16Be, EncodingEvidence::kByteOrderMark};
    } else {
      // UTF-8 is checked as it is decoded, in one reading; a Windows-1251
      // text is nearly always told at its first letter.
      const auto* const start = reinterpret_cast<const uchar*>(bytes.constData());
      const uchar* const end = start + bytes.size();
      const uchar* const first = FirstNonAscii(start, end);
      if (first == end) return {bytes, {InputEncoding::kCp1251, EncodingEvidence::kAsciiOnly}};
      qsizetype broken = first - start;
      char32_t cp;
      if (ReadSequence(first, end, true, cp) > 1) {
        const qsizetype noted = noForm ? noForm->size() : 0;
        const qsizetype sized = sizes ? sizes->size() : 0;
        if (auto text = DecodeUtf8(bytes, kUtf8PieceSize, noForm, sizes, true, &broken)) {
          return {*std::move(text), {InputEncoding::kUtf8, EncodingEvidence::kValidUtf8}};
        }
        if (noForm) noForm->resize(noted);
        if (sizes) sizes->resize(sized);
      }
      return {bytes, {InputEncoding::kCp1251, EncodingEvidence::kNotUtf8, broken}};
    }
  }
  switch (how.encoding) {
    case InputEncoding::kUtf8:
      return {*DecodeUtf8(bytes, kUtf8PieceSize, noForm, sizes, false), how};
    case InputEncoding::kUtf16Le:
    case InputEncoding::kUtf16Be:
      return {DecodeUtf16(bytes, how.encoding == InputEncoding::kUtf16Be, noForm, sizes), how};
    case InputEncoding::kCp1251:
      break;
  }
  return {bytes, how};
}

qsizetype Utf8Size(QByteArrayView text, qsizetype from, qsizetype to, const NoFormOffsets& noForm,
                   const NoFormSizes& sizes) {
  Q_ASSERT(sizes.size() == noForm.size());
  from = std::clamp<qsizetype>(from, 0, text.size());
  to = std::clamp<qsizetype>(to, from, text.size());
  auto next = std::lower_bound(noForm.begin(), noForm.end(), from);
  qsizetype size = 0;
  for (qsizetype i = from; i < to; ++i) {
    if (next != noForm.end() && *next == i) {
      size += sizes[next - noForm.begin()];
      ++next;
    } else {
      size += Utf8SizeOf(cp1251::kDecode[static_cast<uchar>(text[i])]);
    }
  }
  return size;
}

}  // namespace wraithen
