#include "window/memo.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <string>
#include <vector>

#include "generation/text_lines.h"
#include "io/byte_view.h"
#include "io/cp1251.h"
#include "tests/support/cp1251.h"

namespace wraithen {
namespace {

using test::ReadMemoLines;

using Lines = std::vector<std::string>;

Lines Copy(const std::vector<std::string_view>& views) { return {views.begin(), views.end()}; }

// The lines that the batch command reads from the same text saved as UTF-8,
// with or without a byte order mark in front.
Lines BatchLines(const QString& text, bool byteOrderMark) {
  const QByteArray bytes = Utf8ToCp1251((byteOrderMark ? "\xef\xbb\xbf" : "") + text.toUtf8());
  return Copy(SplitLines(AsStringView(bytes)));
}

QString Pair(char32_t cp) {
  return QString(QChar(QChar::highSurrogate(cp))) + QChar(QChar::lowSurrogate(cp));
}

}  // namespace

class MemoTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { memo_ = std::make_unique<Memo>(); }
  void cleanup() { memo_.reset(); }

  // Set as the text and pasted alike, a text reads as the lines that the
  // memo shows, with a "?" in place of each character with no Windows-1251
  // form; the batch reads the same lines from the text in UTF-8.
  void readsTheLinesItShows_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Lines>("lines");
    const QString name = u"Иванов"_qs;
    const std::string name1251 = "\xc8\xe2\xe0\xed\xee\xe2";
    QTest::newRow("directional mark in a name, final break")
        << u"1 "_qs + name.left(3) + u"\u200e"_qs + name.mid(3) + u"\r\n"_qs
        << Lines{"1 \xc8\xe2\xe0?\xed\xee\xe2"};
    QTest::newRow("invisible characters keep their places")
        << u"\u200ba\ufeffb\u034fc\u2060d\ufe0f\n"_qs + Pair(0xe0001) + u"e"_qs
        << Lines{"?a?b?c?d?", "?e"};
    QTest::newRow("line separator") << name + u"\u2028x"_qs << Lines{name1251, "x"};
    QTest::newRow("paragraph separator") << name + u"\u2029x\u2029"_qs << Lines{name1251, "x"};
    QTest::newRow("CR and a separator are two breaks") << u"a\r\u2028b"_qs << Lines{"a", "", "b"};
    QTest::newRow("separator and LF are two breaks") << u"a\u2028\nb"_qs << Lines{"a", "", "b"};
    QTest::newRow("frame marks") << u"a"_qs + QChar(0xfdd0) + u"b"_qs + QChar(0xfdd1)
                                 << Lines{"a", "b"};
    QTest::newRow("lone surrogates and a pair")
        << QString(QChar(0xdc00)) + u"a"_qs + Pair(0x1f600) + QChar(0xd800) << Lines{"?a??"};
    QTest::newRow("4096 characters a line, a pair counting once")
        << QString(4095, u'x') + Pair(0x1f600) + u"cut\u2028next"_qs
        << Lines{std::string(4095, 'x') + "?", "next"};
  }
  void readsTheLinesItShows() {
    QFETCH(QString, text);
    QFETCH(Lines, lines);
    memo_->setPlainText(text);
    QCOMPARE(Copy(memo_->Lines().lines), lines);
    QCOMPARE(Copy(ReadMemoLines(text).lines), lines);
    QCOMPARE(BatchLines(text, false), lines);
    QCOMPARE(BatchLines(text, true), lines);

    memo_->clear();
    QApplication::clipboard()->setText(text);
    memo_->paste();
    QCOMPARE(Copy(memo_->Lines().lines), lines);
  }

  // The text that is saved keeps every character in its place and ends every
  // line that the memo shows with CR LF. It is read block by block, and reads
  // as the document's whole raw text does (ReadMemoLines' reading, which the
  // fuzzer checks against the batch's).
  void savesEachCharacterInItsPlace_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("every kind of break")
        << u"a\u200bb\r\nc\u2028d\u2029e"_qs << QByteArray("a?b\r\nc\r\nd\r\ne");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("empty lines and a final break") << u"\n\nx\n"_qs << QByteArray("\r\n\r\nx\r\n");
    QTest::newRow("no-break space and a pair at a line's end")
        << u"\u00a0\U0001F600\nZ"_qs << QByteArray("\xa0?\r\nZ");
    // More U+2028 breaks than the room reserved for the blocks' characters.
    QTest::newRow("many breaks in one block")
        << u"w\n"_qs.repeated(3) + u"\u2028"_qs.repeated(5000)
        << QByteArray("w\r\n").repeated(3) + QByteArray("\r\n").repeated(5000);
  }
  void savesEachCharacterInItsPlace() {
    QFETCH(QString, text);
    QFETCH(QByteArray, saved);
    memo_->setPlainText(text);
    QCOMPARE(memo_->Text1251(), saved);
    QCOMPARE(memo_->Text1251(), LinesToCp1251(memo_->document()->toRawText()));
  }

  void appendsAfterEveryKindOfLastLine_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("empty") << u""_qs << QByteArray("p\r\nq\r\n");
    QTest::newRow("without a break") << u"a"_qs << QByteArray("a\r\np\r\nq");
    QTest::newRow("after a block break") << u"a\n"_qs << QByteArray("a\r\np\r\nq\r\n");
    QTest::newRow("after a line separator") << u"a\u2028"_qs << QByteArray("a\r\np\r\nq\r\n");
  }
  void appendsAfterEveryKindOfLastLine() {
    QFETCH(QString, text);
    QFETCH(QByteArray, saved);
    memo_->setPlainText(text);
    memo_->AppendLines("p\r\nq\r\n");
    QCOMPARE(memo_->Text1251(), saved);
  }

  // Every byte but the line breaks goes in and comes back unchanged, 0x98
  // (unassigned in the code page) among them.
  void appendedBytesComeBack() {
    std::string line;
    for (int b = 1; b < 256; ++b) {
      if (b != '\r' && b != '\n') line += static_cast<char>(b);
    }
    memo_->AppendLines(line + "\r\n");
    QCOMPARE(Copy(memo_->Lines().lines), Lines{line});
  }

  // A line a message or a finding names is the line as the logic counted
  // it, also where a U+2028 ends a line inside one of the document's blocks.
  // The caret goes to it with nothing selected, so that no key replaces it,
  // and a mark covers it whole, an empty line too.
  void showsAndMarksTheLineAsCounted_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("caret");
    const QString text = u"first\u2028second\nthird\u2028\u2028fifth"_qs;
    QTest::newRow("the first line") << text << 0 << 1 << 0 << 0;
    QTest::newRow("after a U+2028") << text << 1 << 3 << 6 << 8;
    QTest::newRow("the next block") << text << 2 << 1 << 13 << 13;
    QTest::newRow("an empty line between two") << text << 3 << 1 << 19 << 19;
    QTest::newRow("the last line") << text << 4 << 5 << 20 << 24;
    QTest::newRow("a column past the end") << text << 4 << 40 << 20 << 25;
    QTest::newRow("a surrogate pair is one character") << u"a\U0001F600bc"_qs << 0 << 3 << 0 << 3;
  }
  void showsAndMarksTheLineAsCounted() {
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(int, column);
    QFETCH(int, start);
    QFETCH(int, caret);
    memo_->setPlainText(text);
    memo_->ShowLine(index, column);
    const QTextCursor cursor = memo_->textCursor();
    QVERIFY(!cursor.hasSelection());
    QCOMPARE(cursor.position(), caret);

    memo_->MarkLines({{index, true}});
    const auto marks = memo_->extraSelections();
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks[0].cursor.position(), start);
    QVERIFY(marks[0].format.boolProperty(QTextFormat::FullWidthSelection));
    // The marks tell of the text they were made for; Undo brings them back.
    memo_->insertPlainText(u"x"_qs);
    QVERIFY(memo_->extraSelections().isEmpty());
    QVERIFY(memo_->Marks().empty());
    memo_->undo();
    QCOMPARE(memo_->extraSelections().size(), 1);
    QCOMPARE(memo_->Marks().size(), 1u);
    QCOMPARE(memo_->Marks()[0].line, index);
  }

  // An anchored line keeps its place while the text before and after it is
  // edited, and holds while the line itself stands as it was: typing just
  // before or after it joins it, and so does removing a break beside it.
  void anchorKeepsToItsLine_data() {
    QTest::addColumn<QString>("find");  // where the edit is: before this text
    QTest::addColumn<int>("removed");   // characters removed there
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<bool>("holds");
    QTest::addColumn<int>("index");    // the line's index afterwards, where it holds
    QTest::addColumn<bool>("undone");  // whether it holds again after Undo
    // The anchored line is "second", line 2, after a U+2028 in its block.
    QTest::newRow("a line inserted above") << u"zero"_qs << 0 << u"new\n"_qs << true << 3 << true;
    QTest::newRow("the first line removed") << u"zero"_qs << 5 << QString() << true << 1 << true;
    QTest::newRow("typed at its start") << u"second"_qs << 0 << u"x"_qs << false << 0 << true;
    QTest::newRow("typed at its end") << u"\nthird"_qs << 0 << u"x"_qs << false << 0 << true;
    QTest::newRow("a break in its middle") << u"cond"_qs << 0 << u"\n"_qs << false << 0 << true;
    QTest::newRow("its break removed") << u"\nthird"_qs << 1 << QString() << false << 0 << true;
    QTest::newRow("the separator before it removed")
        << u"\u2028second"_qs << 1 << QString() << false << 0 << true;
    QTest::newRow("the line removed") << u"second"_qs << 7 << QString() << false << 0 << false;
    QTest::newRow("the next line changed") << u"third"_qs << 1 << u"T"_qs << true << 2 << true;
    QTest::newRow("an empty line inserted after it")
        << u"\nthird"_qs << 0 << u"\n"_qs << true << 2 << true;
  }
  void anchorKeepsToItsLine() {
    QFETCH(QString, find);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    QFETCH(bool, holds);
    QFETCH(int, index);
    QFETCH(bool, undone);
    const QString text = u"zero\nfirst\u2028second\nthird"_qs;
    memo_->setPlainText(text);
    const std::vector<Memo::LineAnchor> anchors = memo_->Anchors({2, 9});
    QCOMPARE(anchors.size(), 1u);  // no line 9
    const Memo::LineAnchor& anchor = anchors[0];
    QVERIFY(anchor.Holds());
    QCOMPARE(memo_->LineIndexAt(anchor.Position()), 2);

    // The document's own text has U+2029 between blocks.
    const int at = static_cast<int>(memo_->document()->toRawText().indexOf(
        QString(find).replace(u'\n', QChar::ParagraphSeparator)));
    QVERIFY(at >= 0);
    QTextCursor cursor(memo_->document());
    cursor.setPosition(at);
    cursor.setPosition(at + removed, QTextCursor::KeepAnchor);
    cursor.insertText(inserted);
    QCOMPARE(anchor.Holds(), holds);
    if (holds) QCOMPARE(memo_->LineIndexAt(anchor.Position()), index);

    memo_->undo();
    QCOMPARE(memo_->toPlainText(), QString(text).replace(QChar::LineSeparator, u'\n'));
    QCOMPARE(anchor.Holds(), undone);
    if (undone) QCOMPARE(memo_->LineIndexAt(anchor.Position()), 2);
  }

  // The character a mark names is underlined, a surrogate pair as one; a
  // column past the line's end underlines nothing.
  void underlinesTheCharacterAMarkNames_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("underlined");
    QTest::newRow("a non-breaking space") << u"Все\u00a0тесты"_qs << 4 << u"\u00a0"_qs;
    QTest::newRow("after a surrogate pair") << u"a\U0001F600\u00a0b"_qs << 3 << u"\u00a0"_qs;
    QTest::newRow("a surrogate pair") << u"a\U0001F600b"_qs << 2 << u"\U0001F600"_qs;
    QTest::newRow("the last character") << u"ab"_qs << 2 << u"b"_qs;
    QTest::newRow("past the end") << u"ab"_qs << 3 << QString();
    QTest::newRow("the whole line alone") << u"ab"_qs << 0 << QString();
  }
  void underlinesTheCharacterAMarkNames() {
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(QString, underlined);
    memo_->setPlainText(u"first\n"_qs + line + u"\nlast"_qs);
    memo_->MarkLines({{1, false, column}});
    QStringList characters;
    for (const QTextEdit::ExtraSelection& selection : memo_->extraSelections()) {
      if (selection.format.fontUnderline() ||
          selection.format.underlineStyle() != QTextCharFormat::NoUnderline)
        characters << selection.cursor.selectedText();
    }
    QCOMPARE(characters, underlined.isEmpty() ? QStringList() : QStringList{underlined});
  }

 private:
  std::unique_ptr<Memo> memo_;
};

}  // namespace wraithen

QTEST_MAIN(wraithen::MemoTest)
#include "memo_test.moc"
