#include "io/cp1251.h"

#include <gtest/gtest.h>

namespace wraithen {
namespace {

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
      {u"x"_qs + QChar(0xd800), "x?"},  // a lone high surrogate at the very end
  };
  for (const auto& c : cases) EXPECT_EQ(ToCp1251(c.text), c.bytes) << c.text.toStdString();
}

TEST(Cp1251, DecodesWhatItEncodes) {
  const QString text = u"Протокол: Все тесты успешно пройдены!"_qs;
  EXPECT_EQ(FromCp1251(ToCp1251(text)), text);
  EXPECT_EQ(FromCp1251(QByteArray("\xff\xc0", 2)), u"яА"_qs);
}

TEST(Cp1251, ConvertsUtf8Input) {
  EXPECT_EQ(Utf8ToCp1251("Сумма \xe4\xb8\xad"), QByteArray("\xd1\xf3\xec\xec\xe0 ?"));
  EXPECT_EQ(Utf8ToCp1251(""), QByteArray());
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

}  // namespace
}  // namespace wraithen
