#include "io/cp1251.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>

namespace wraithen {
namespace {

// One code point as text (QString::fromUcs4 would drop a U+FEFF).
QString CodePoint(char32_t cp) {
  const QChar units[] = {QChar(QChar::highSurrogate(cp)), QChar(QChar::lowSurrogate(cp))};
  if (QChar::requiresSurrogates(cp)) return QString(units, 2);
  return QString(QChar(static_cast<char16_t>(cp)));
}

// The byte whose decoding is `cp`, found the slow way, or "?".
char ByteOf(char32_t cp) {
  static const QHash<char32_t, char> bytes = [] {
    QHash<char32_t, char> found;
    for (int b = 0; b < 256; ++b) {
      const QString text = FromCp1251(QByteArray(1, static_cast<char>(b)));
      found.insert(text.at(0).unicode(), static_cast<char>(b));
    }
    return found;
  }();
  return bytes.value(cp, '?');
}

TEST(Cp1251, EncodesEachCharacterAsOneByte) {
  const struct {
    QString text;
    QByteArray bytes;
  } cases[] = {
      {u""_qs, ""},
      {u"abc 09:00"_qs, "abc 09:00"},
      {u"Привет, Ёж"_qs, "\xcf\xf0\xe8\xe2\xe5\xf2, \xa8\xe6"},
      {u"№ €"_qs, "\xb9 \x88"},
      {u"a中b"_qs, "a?b"},             // no Windows-1251 form
      {u"a😀b"_qs, "a?b"},              // one character, two UTF-16 units
      {QString(QChar(0x1a)), "\x1a"},  // a real U+001A stays
      {u"e\u0301"_qs, "e?"},
      {QString(QChar(0xd800)) + QChar(u'x'), "?x"},
      {u"x"_qs + QChar(0xdc00), "x?"},
      {u"x"_qs + QChar(0xd800), "x?"},                 // a lone high surrogate at the very end
      {QString(QChar(0xdc00)) + QChar(0xd800), "??"},  // two lone halves, wrong way round
      {u"a\u0098b"_qs,
       "a\x98"
       "b"},  // the unassigned byte's round trip
      {u"a\u0099b"_qs, "a?b"},
      {QString::fromUtf16(u"a\0b", 3), QByteArray("a\0b", 3)},
      // Characters that the old converter dropped while reporting an error,
      // which put their "?" at the end of the text instead of in their place.
      {u"Z\u200bQ"_qs, "Z?Q"},
      {u"\u200eИванов\r\n"_qs, "?\xc8\xe2\xe0\xed\xee\xe2\r\n"},
      {u"a\ufeffb\u034fc"_qs, "a?b?c"},
      {u"\u2060\u2064\u206f\ufe00\ufe0f"_qs, "?????"},
      {u"a"_qs + CodePoint(0xe0001) + u"b"_qs + CodePoint(0xe0fff), "a?b?"},
      {u"\u2028\u2029"_qs, "??"},  // line breaks only in a text of lines
  };
  for (const auto& c : cases) EXPECT_EQ(ToCp1251(c.text), c.bytes) << c.text.toStdString();
}

TEST(Cp1251, EveryCodePointBecomesItsByteOrOneQuestionMark) {
  for (char32_t cp = 0; cp <= 0x10ffff; ++cp) {
    if (cp >= 0xd800 && cp <= 0xdfff) continue;  // a lone surrogate, above
    const QByteArray bytes = ToCp1251(u"<"_qs + CodePoint(cp) + u">"_qs);
    ASSERT_EQ(bytes.size(), 3) << std::hex << static_cast<unsigned>(cp);
    ASSERT_EQ(bytes[1], ByteOf(cp)) << std::hex << static_cast<unsigned>(cp);
  }
}

// The same inside long text, where runs of common letters are encoded many
// at a time: every code point of the first plane at every place in a run.
TEST(Cp1251, EveryCodePointBecomesItsByteInsideLongText) {
  const QString common = u"Протокол sum 09:00 Ёж"_qs;
  QString text;
  QByteArray expected;
  for (char32_t cp = 0; cp <= 0xffff; ++cp) {
    if (cp >= 0xd800 && cp <= 0xdfff) continue;
    const qsizetype run = cp % (common.size() + 1);
    text += common.left(run) + CodePoint(cp) + common.mid(run);
    expected += ToCp1251(common.left(run)) + ByteOf(cp) + ToCp1251(common.mid(run));
  }
  ASSERT_EQ(ToCp1251(text), expected);
  ASSERT_EQ(LinesToCp1251(text).size(), expected.size() + 4);  // four breaks as CR LF
  ASSERT_EQ(Utf8ToCp1251(text.toUtf8()), LinesToCp1251(text));
}

TEST(Cp1251, EveryByteComesBack) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const QString text = FromCp1251(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(text[0x98], QChar(0x98));
  EXPECT_EQ(text[0xb9], QChar(u'№'));
  EXPECT_EQ(ToCp1251(text), all);
  EXPECT_EQ(FromCp1251(""), u""_qs);
}

TEST(Cp1251, DecodesWhatItEncodes) {
  const QString text = u"Протокол: Все тесты успешно пройдены!"_qs;
  EXPECT_EQ(FromCp1251(ToCp1251(text)), text);
  EXPECT_EQ(FromCp1251(QByteArray("\xff\xc0", 2)), u"яА"_qs);
}

// The table against Qt's own converter, where Qt has one (it needs ICU). That
// converter drops some characters with no form while reporting an error;
// those must be "?" here, like every other character with no form.
TEST(Cp1251, AgreesWithQtsConverter) {
  QStringDecoder decoder("windows-1251", QStringConverter::Flag::Stateless);
  if (!decoder.isValid()) GTEST_SKIP() << "this Qt has no Windows-1251 converter";
  for (int b = 0; b < 256; ++b) {
    const QByteArray byte(1, static_cast<char>(b));
    EXPECT_EQ(FromCp1251(byte), decoder.decode(byte)) << b;
  }
  for (char32_t cp = 0; cp <= 0x10ffff; ++cp) {
    if (cp >= 0xd800 && cp <= 0xdfff) continue;
    QStringEncoder encoder("windows-1251", QStringConverter::Flag::Stateless);
    const QByteArray theirs = encoder.encode(CodePoint(cp));
    const QByteArray ours = ToCp1251(CodePoint(cp));
    if (encoder.hasError()) ASSERT_EQ(ours, "?") << std::hex << static_cast<unsigned>(cp);
    else ASSERT_EQ(ours, theirs) << std::hex << static_cast<unsigned>(cp);
  }
}

struct TextOfLines {
  QString text;
  QByteArray bytes;
};

const TextOfLines kTextsOfLines[] = {
    {u""_qs, ""},
    {u"a\u2029b\u2028c"_qs, "a\r\nb\r\nc"},
    {u"a\r\nb\rc\nd"_qs, "a\r\nb\rc\nd"},
    {u"\u2028\u2028\u2028"_qs, "\r\n\r\n\r\n"},  // more bytes than characters
    {u"x"_qs + QChar(0xfdd0) + QChar(0xfdd1) + QChar(0xfdd2), "x\r\n\r\n?"},
    {u"\u200b\u2029\U0001F600"_qs, "?\r\n?"},
    // Long enough for the sixteen-at-once road, with breaks among the letters.
    {u"Иванов Пётр, 10 задач\u2028Сидорова ZQ-21\u00a0\u2029"_qs,
     "\xc8\xe2\xe0\xed\xee\xe2 \xcf\xb8\xf2\xf0, 10 \xe7\xe0\xe4\xe0\xf7\r\n"
     "\xd1\xe8\xe4\xee\xf0\xee\xe2\xe0 ZQ-21\xa0\r\n"},
};

TEST(Cp1251, TextOfLinesEndsEveryShownBreakWithCrLf) {
  for (const auto& c : kTextsOfLines) {
    EXPECT_EQ(LinesToCp1251(c.text), c.bytes) << c.text.toStdString();
  }
}

// A text encoded in two pieces onto what is already there is the text encoded
// whole, wherever it is cut outside a surrogate pair, and whether or not room
// was reserved for it.
TEST(Cp1251, TextOfLinesInPiecesIsTheWhole) {
  const QByteArray before = "kept\r\n";
  for (const auto& c : kTextsOfLines) {
    for (qsizetype cut = 0; cut <= c.text.size(); ++cut) {
      if (cut > 0 && cut < c.text.size() && c.text.at(cut).isLowSurrogate()) continue;
      for (const qsizetype reserve : {qsizetype{0}, before.size() + c.text.size()}) {
        QByteArray bytes = before;
        bytes.reserve(reserve);
        AppendLinesCp1251(bytes, QStringView(c.text).left(cut));
        AppendLinesCp1251(bytes, QStringView(c.text).mid(cut));
        EXPECT_EQ(bytes, before + c.bytes) << c.text.toStdString() << " cut at " << cut;
      }
    }
  }
}

TEST(Cp1251, ConvertsUtf8Input) {
  EXPECT_EQ(Utf8ToCp1251("Сумма \xe4\xb8\xad"), QByteArray("\xd1\xf3\xec\xec\xe0 ?"));
  EXPECT_EQ(Utf8ToCp1251(""), QByteArray());
  EXPECT_EQ(Utf8ToCp1251("Z\u200bQ"), "Z?Q");
  EXPECT_EQ(Utf8ToCp1251("a\u2028b\u2029c\r\u2028"), "a\r\nb\r\nc\r\r\n");
}

// Broken UTF-8 reads as QString::fromUtf8 reads it: one "?" for each byte
// that begins no valid sequence.
TEST(Cp1251, ReadsBrokenUtf8AsQtDoes) {
  const struct {
    const char* name;
    QByteArray utf8;
    QByteArray bytes;
  } cases[] = {
      {"stray continuation bytes", "\xe2\x82\xac\x80\x80", "\x88??"},
      {"cut short at the end", "a\xe2\x82", "a??"},
      {"cut short by an ASCII byte", "\xe2\x82z", "??z"},
      {"four bytes cut short", "\xf0\x9f\x98", "???"},
      {"overlong", "\xc0\xaf\xe0\x80\xaf", "?????"},
      {"encoded surrogate", "\xed\xa0\x80z", "???z"},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80\xf5z", "?????z"},
      {"largest code point", "\xf4\x8f\xbf\xbf", "?"},
      {"byte order mark at the start", "\xef\xbb\xbfx\xef\xbb\xbf", "x?"},
      {"two byte order marks", "\xef\xbb\xbf\xef\xbb\xbf", "?"},
      {"byte order mark cut short", "\xef\xbb", "??"},
      {"noncharacter", "\xef\xbf\xbe", "?"},
      {"frame mark",
       "a\xef\xb7\x90"
       "b",
       "a\r\nb"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToCp1251(c.utf8), c.bytes) << c.name;
    EXPECT_EQ(Utf8ToCp1251(c.utf8), LinesToCp1251(QString::fromUtf8(c.utf8))) << c.name;
  }
}

TEST(Cp1251, Utf8InPiecesReadsAsTheWhole) {
  const QByteArray inputs[] = {
      // A valid character followed by stray continuation bytes, once lost
      // when they straddled a piece boundary.
      "ab\xe2\x82\xac\x80\x80"
      "cd",
      "\xef\xbb\xbf\xef\xbb\xbfZ\xe2\x80\x8bQ",
      "\xd0\xaf\xf0\x9f\x98\x80z\xf0\x9f\x98\xe2\x82\xed\xa0\x80\xe2\x80\xa8\r\xe2\x80\xa9\xc3",
      "\xf4\x8f\xbf\xbf\xf4\x90\x80\x80\xe0\xa0\x80\xe0\x9f\xbf",
  };
  for (const QByteArray& input : inputs) {
    const QByteArray whole = Utf8ToCp1251(input, input.size());
    EXPECT_EQ(whole, LinesToCp1251(QString::fromUtf8(input))) << input.toHex().toStdString();
    for (qsizetype piece = 0; piece <= input.size(); ++piece)
      EXPECT_EQ(Utf8ToCp1251(input, piece), whole) << input.toHex().toStdString() << " " << piece;
  }
}

TEST(Cp1251, ConvertsUtf8AcrossItsPieces) {
  // Two- and four-byte sequences fall across every piece boundary, and a
  // sequence cut short at the very end becomes one "?".
  const QByteArray unit = "\xd0\xaf\xf0\x9f\x98\x80z";  // "Я", an emoji, "z"
  QByteArray input;
  QByteArray expected;
  while (input.size() < (3 << 20)) {
    input += unit;
    expected += "\xdf?z";
  }
  input += "\xd0";
  expected += "?";
  EXPECT_EQ(Utf8ToCp1251(input), expected);
}

// The offsets a "?" of the result stands at, found the slow way: every "?"
// that the input did not have as "?" itself.
NoFormOffsets Marks(const QByteArray& bytes, const char* marked) {
  NoFormOffsets offsets;
  for (qsizetype i = 0; marked[i]; ++i) {
    if (marked[i] == '^') offsets.append(i);
  }
  EXPECT_EQ(std::strlen(marked), static_cast<std::size_t>(bytes.size())) << marked;
  return offsets;
}

// Where a "?" stands for a character without a form, for the warnings that
// name its line and column: ascending offsets in the result, the same from
// every decoder and wherever the UTF-8 pieces end; a "?" of the input is not
// one of them.
TEST(Cp1251, TellsWhereACharacterWithoutAFormBecameAQuestionMark) {
  const struct {
    const char* name;
    QString text;
    const char* marked;  // the result, "^" under each "?" put in
  } cases[] = {
      {"none", u"Сумма?"_qs, "      "},
      {"a zero-width space and a Chinese letter", u"Z\u200bQ 中?"_qs, " ^  ^ "},
      {"a surrogate pair is one", u"a\U0001F600b"_qs, " ^ "},
      {"after a line break made two bytes", u"\u2028\u00e9\r\n\u0100"_qs, "  ^  ^"},
      {"a non-breaking space has a form", u"a\u00a0\u2013b"_qs, "    "},
  };
  for (const auto& c : cases) {
    NoFormOffsets fromText;
    const QByteArray bytes = LinesToCp1251(c.text, &fromText);
    EXPECT_EQ(fromText, Marks(bytes, c.marked)) << c.name;
    const QByteArray utf8 = c.text.toUtf8();
    for (qsizetype piece = 1; piece <= utf8.size(); ++piece) {
      NoFormOffsets fromUtf8;
      EXPECT_EQ(Utf8ToCp1251(utf8, piece, &fromUtf8), bytes) << c.name;
      EXPECT_EQ(fromUtf8, fromText) << c.name << ", pieces of " << piece;
    }
    for (const bool bigEndian : {false, true}) {
      QStringEncoder encoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
      NoFormOffsets fromUtf16;
      const QByteArray utf16 = encoder.encode(c.text);
      EXPECT_EQ(Utf16ToCp1251(utf16, bigEndian, &fromUtf16), bytes) << c.name;
      EXPECT_EQ(fromUtf16, fromText) << c.name;
    }
  }
  // Broken UTF-8 becomes "?" too.
  NoFormOffsets broken;
  EXPECT_EQ(Utf8ToCp1251("a\x80?\xe2\x82", kUtf8PieceSize, &broken), "a????");
  EXPECT_EQ(broken, NoFormOffsets({1, 3, 4}));
}

TEST(Cp1251, ConvertsUtf16Input) {
  const struct {
    const char* name;
    QByteArray utf16;
    bool bigEndian;
    QByteArray bytes;
  } cases[] = {
      {"little-endian with its mark", QByteArray("\xff\xfe\x21\x04\x43\x04\x0d\x00\x0a\x00", 10),
       false, "\xd1\xf3\r\n"},
      {"big-endian with its mark", QByteArray("\xfe\xff\x04\x21\x00\x41", 6), true,
       "\xd1"
       "A"},
      {"without a mark", QByteArray("A\0B\0", 4), false, "AB"},
      {"a mark later stays", QByteArray("A\0\xff\xfe", 4), false, "A?"},
      {"line and paragraph separators",
       QByteArray("a\0\x28\x20"
                  "b\0\x29\x20",
                  8),
       false, "a\r\nb\r\n"},
      {"a surrogate pair", QByteArray("\x3d\xd8\x00\xde", 4), false, "?"},
      {"a lone surrogate",
       QByteArray("\x3d\xd8"
                  "A\0",
                  4),
       false, "?A"},
      {"an odd last byte", QByteArray("A\0B", 3), false, "A?"},
      {"NUL characters", QByteArray("\0\0A\0", 4), false, QByteArray("\0A", 2)},
      {"empty", QByteArray(), false, QByteArray()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf16ToCp1251(c.utf16, c.bigEndian), c.bytes) << c.name;
  }
}

// An input file is read by what it is; a Windows-1251 file as it stands,
// with where its UTF-8 broke.
TEST(Cp1251, DetectsTheEncodingOfAnInputFile) {
  using E = InputEncoding;
  using Why = EncodingEvidence;
  constexpr qsizetype kValid = -1;
  const struct {
    const char* name;
    QByteArray bytes;
    E encoding;
    Why evidence;
    qsizetype firstNotUtf8 = kValid;
  } cases[] = {
      {"UTF-8 mark",
       "\xef\xbb\xbf"
       "Sum",
       E::kUtf8, Why::kByteOrderMark},
      {"UTF-8 mark before broken UTF-8", "\xef\xbb\xbf\xd1\xf3", E::kUtf8, Why::kByteOrderMark},
      {"UTF-16 LE mark", "\xff\xfeS\0", E::kUtf16Le, Why::kByteOrderMark},
      {"UTF-16 BE mark", "\xfe\xff\0S", E::kUtf16Be, Why::kByteOrderMark},
      {"valid UTF-8 with Cyrillic", "Sum \xd0\xa1\xd1\x83\xd0\xbc\xd0\xbc\xd0\xb0", E::kUtf8,
       Why::kValidUtf8},
      {"valid UTF-8, its first letter far in", QByteArray(5000, 'a') + "\xe2\x80\x94", E::kUtf8,
       Why::kValidUtf8},
      {"ASCII only", "1 09:00:00 Sum\r\n", E::kCp1251, Why::kAsciiOnly},
      {"empty", "", E::kCp1251, Why::kAsciiOnly},
      {"Windows-1251 Cyrillic", "ab\xd1\xf3\xec\xec\xe0", E::kCp1251, Why::kNotUtf8, 2},
      {"UTF-8 then one Windows-1251 letter", "\xd0\xa1 \xd1", E::kCp1251, Why::kNotUtf8, 3},
      {"UTF-8 cut short at the end", "\xd0\xa1\xe2\x80", E::kCp1251, Why::kNotUtf8, 2},
      {"a lead byte before a letter", "\xd0\xa1\xe2\x80z", E::kCp1251, Why::kNotUtf8, 2},
      {"a stray continuation byte", "\xd0\xa1\xa1", E::kCp1251, Why::kNotUtf8, 2},
      {"an overlong sequence", "\xc0\xaf", E::kCp1251, Why::kNotUtf8, 0},
      {"an encoded surrogate", "\xed\xa0\x80", E::kCp1251, Why::kNotUtf8, 0},
      {"beyond U+10FFFF", "\xd0\xa1\xf4\x90\x80\x80", E::kCp1251, Why::kNotUtf8, 2},
  };
  for (const auto& c : cases) {
    const InputText read = ReadInputText(c.bytes, std::nullopt);
    EXPECT_EQ(read.encoding.encoding, c.encoding) << c.name;
    EXPECT_EQ(read.encoding.evidence, c.evidence) << c.name;
    EXPECT_EQ(read.encoding.firstNotUtf8.value_or(kValid), c.firstNotUtf8) << c.name;
    // Read as if that encoding had been given.
    const InputText given = ReadInputText(c.bytes, c.encoding);
    EXPECT_EQ(read.text, given.text) << c.name;
    EXPECT_EQ(given.encoding.evidence, EncodingEvidence::kGiven) << c.name;
  }
  // Windows-1251 bytes come back as they are: the same bytes, not a copy.
  const QByteArray cp1251 = "\xd1\xf3\xec\xec\xe0";
  EXPECT_EQ(ReadInputText(cp1251, std::nullopt).text.constData(), cp1251.constData());
  EXPECT_EQ(ReadInputText(cp1251, InputEncoding::kCp1251).text.constData(), cp1251.constData());
}

// A Windows-1251 text whose first letters happen to be valid UTF-8 ("Рё" is
// UTF-8 "и") is read as it stands once its UTF-8 breaks, and the "?" found
// on the way are not kept.
TEST(Cp1251, ATextThatStartsLikeUtf8IsWindows1251OnceItBreaks) {
  const QByteArray bytes = QByteArray("\xd0\xb8 \xe2\x80\x8b ") + QByteArray(3 << 20, 'a') + "\xd1";
  NoFormOffsets noForm = {7};
  const InputText read = ReadInputText(bytes, std::nullopt, &noForm);
  EXPECT_EQ(read.encoding.encoding, InputEncoding::kCp1251);
  EXPECT_EQ(read.encoding.evidence, EncodingEvidence::kNotUtf8);
  EXPECT_TRUE(read.text == bytes);
  EXPECT_EQ(noForm, NoFormOffsets({7}));

  const InputText valid = ReadInputText(bytes.chopped(1), std::nullopt, &noForm);
  EXPECT_EQ(valid.encoding.encoding, InputEncoding::kUtf8);
  EXPECT_EQ(valid.text.left(4), "\xe8 ? ");
  EXPECT_EQ(noForm, NoFormOffsets({7, 2}));
}

// Where UTF-8 breaks is told in the file's offsets wherever the reading's
// pieces end: a sequence cut by a piece's end and broken in the next piece
// breaks at its lead, in the piece before.
TEST(Cp1251, TellsTheFirstByteThatIsNotUtf8AcrossPieces) {
  const qsizetype piece = kUtf8PieceSize;
  const QByteArray head = "\xd0\xb8";  // UTF-8 "и", so that UTF-8 is tried
  const QByteArray filler(piece - head.size(), 'a');
  const struct {
    const char* name;
    QByteArray bytes;
    qsizetype firstNotUtf8;
  } cases[] = {
      {"the last byte of a piece", head + filler.chopped(1) + "\xff", piece - 1},
      {"the first byte of the next piece", head + filler + "\xff", piece},
      {"a lead byte cut by the piece's end", head + filler.chopped(1) + "\xd0z", piece - 1},
      {"a sequence of three cut after two", head + filler.chopped(2) + "\xe2\x82z", piece - 2},
      {"well past the first piece", head + filler + filler + "\xd1\xf3", 2 * piece - 2},
  };
  for (const auto& c : cases) {
    const InputText read = ReadInputText(c.bytes, std::nullopt);
    EXPECT_EQ(read.encoding.evidence, EncodingEvidence::kNotUtf8) << c.name;
    EXPECT_EQ(read.encoding.firstNotUtf8, c.firstNotUtf8) << c.name;
  }
}

// A column counted in UTF-8 bytes, as an editor that holds its text as UTF-8
// counts it, of a text read from any encoding: each character by its code
// point, a "?" put in by what it stood for.
TEST(Cp1251, CountsTheUtf8SizeOfWhatWasRead) {
  const struct {
    const char* name;
    QByteArray bytes;
    std::optional<InputEncoding> encoding;
    qsizetype utf8Size;  // of the whole text read
  } cases[] = {
      {"Windows-1251 ASCII and Cyrillic", "ab\xd1\xf3", InputEncoding::kCp1251, 6},
      // An en dash, a euro sign and U+0098: three, three and two bytes.
      {"Windows-1251 beyond Latin-1 and Cyrillic", "\x96\x88\x98", InputEncoding::kCp1251, 8},
      {"UTF-8 Cyrillic and characters that have no form", u"Сумма é 中 \U0001F600 ?"_qs.toUtf8(),
       std::nullopt, u"Сумма é 中 \U0001F600 ?"_qs.toUtf8().size()},
      {"UTF-8 with its mark, which is no character", "\xef\xbb\xbf\xe2\x80\x8bz", std::nullopt, 4},
      // Each broken byte is one byte of the file and one "?".
      {"broken UTF-8 read as UTF-8", "a\x80\xe2\x82z", InputEncoding::kUtf8, 5},
      {"UTF-16 with a pair, a lone surrogate and an odd byte",
       QByteArray("\xff\xfe\x3d\xd8\x00\xde\x00\xd8"
                  "A\0\x00\x4e\x0a",
                  13),
       std::nullopt, 4 + 3 + 1 + 3 + 3},
  };
  for (const auto& c : cases) {
    NoFormOffsets noForm;
    NoFormSizes sizes;
    const InputText read = ReadInputText(c.bytes, c.encoding, &noForm, &sizes);
    ASSERT_EQ(sizes.size(), noForm.size()) << c.name;
    EXPECT_EQ(Utf8Size(read.text, 0, read.text.size(), noForm, sizes), c.utf8Size) << c.name;
    // Piece by piece, the same: a column is the size of what stands before it.
    qsizetype total = 0;
    for (qsizetype i = 0; i < read.text.size(); ++i)
      total += Utf8Size(read.text, i, i + 1, noForm, sizes);
    EXPECT_EQ(total, c.utf8Size) << c.name;
  }
  // The sizes leave out what a failed try at UTF-8 noted, as the offsets do.
  NoFormOffsets noForm;
  NoFormSizes sizes;
  const InputText tried = ReadInputText("\xd0\xb8\xe2\x80\x8b \xd1", std::nullopt, &noForm, &sizes);
  EXPECT_EQ(tried.encoding.encoding, InputEncoding::kCp1251);
  EXPECT_TRUE(noForm.isEmpty());
  EXPECT_TRUE(sizes.isEmpty());
  // A range beyond the text ends with it.
  EXPECT_EQ(Utf8Size("\xd1", 0, 5, {}, {}), 2);
}

}  // namespace
}  // namespace wraithen
