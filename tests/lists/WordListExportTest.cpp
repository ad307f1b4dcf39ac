// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/WordList.h"

#include <QFile>
#include <QTest>

using namespace xinghe::lists;
using namespace Qt::StringLiterals;

namespace {

// Fills the third Entry field with 0, so entries rebuilt by WordsOf compare only by English,
// meaning and phonetic, whatever the reader put there.
Entry Word(const QString& english, const QString& meaning, const QString& phonetic = {}) {
    return Entry{english, meaning, 0, phonetic};
}

// Two full units of three and a short third, with the texts each format has to escape, and a
// difficult-word section repeating words of the units. Some words have a phonetic, with the
// texts a format escapes too.
ExportBook Book(bool withHardSection) {
    ExportBook book;
    // The space in the title matters for Anki, whose tag column turns a space into an underscore,
    // as in 六级_词汇 below.
    book.title = u"我的 生词本"_s;
    // Quotes, a comma, a newline, angle brackets and an ampersand entity put each format's
    // escaping to the test; the entity must come back as its literal text, not as "&".
    book.units.append(ExportUnit{1,
                                 false,
                                 {Word(u"apple"_s, u"n. 苹果"_s, u"/ˈæpl/"_s),
                                  Word(u"say"_s, u"v. 说, \"讲\"\nn. 发言权"_s, u"[seɪ], \"sei\"; <美>"_s),
                                  Word(u"AT&T"_s, u"<公司> &amp; 名称"_s)}});
    // Text starting with '#' and Anki's [sound:...] syntax must come back unchanged, not as a
    // header line or a media reference.
    book.units.append(ExportUnit{2,
                                 false,
                                 {Word(u"#1"_s, u"第一; 头号"_s, u"#1 [sound:x.mp3] &amp;"_s),
                                  Word(u"[sound:x]"_s, u"[sound:a.mp3] 声音"_s), Word(u"China"_s, u"中国"_s)}});
    // A one-word third unit after two of three: read back with unitSize 3, the seven plain lines
    // regroup as 3, 3 and 1. "China" and "china" differ only in case and must stay two entries;
    // the double space in this phonetic must survive too.
    book.units.append(ExportUnit{3, false, {Word(u"china"_s, u"瓷器"_s, u"ˈtʃaɪnə  (英)"_s)}});
    if (withHardSection) {
        // The difficult-word section repeats say and china; it is built only for the formats whose
        // row sets units to true.
        book.units.append(ExportUnit{4,
                                     true,
                                     {Word(u"say"_s, u"v. 说, \"讲\"\nn. 发言权"_s, u"[seɪ], \"sei\"; <美>"_s),
                                      Word(u"china"_s, u"瓷器"_s, u"ˈtʃaɪnə  (英)"_s)}});
    }
    return book;
}

// A comparable summary of one unit, so a written book and a list read back can be set side by
// side.
struct Words {
    bool hard;
    QList<Entry> entries; // positions left 0
    friend bool operator==(const Words&, const Words&) = default;
};

// Rebuilds every entry through Word, keeping only the fields the round trip must preserve.
QList<Words> WordsOf(const ExportBook& book) {
    QList<Words> units;
    for (const ExportUnit& unit : book.units) {
        Words words{unit.hard, {}};
        for (const Entry& entry : unit.entries) {
            words.entries.append(Word(entry.english, entry.meaning, entry.phonetic));
        }
        units.append(words);
    }
    return units;
}

// Same reduction for an imported list, so both sides of the comparison hold entries built the same
// way.
QList<Words> WordsOf(const ImportedList& list) {
    QList<Words> units;
    for (const Unit& unit : list.units) {
        Words words{unit.hard, {}};
        for (const Entry& entry : unit.entries) {
            words.entries.append(Word(entry.english, entry.meaning, entry.phonetic));
        }
        units.append(words);
    }
    return units;
}

// Turns the units into one readable line, "english{phonetic}=meaning" joined by ';', with [难点]
// before difficult units and " | " between units, so a failed QCOMPARE prints both sides in full.
QString Describe(const QList<Words>& units) {
    QStringList out;
    for (const Words& unit : units) {
        QStringList entries;
        for (const Entry& entry : unit.entries) {
            entries.append(entry.english + u'{' + entry.phonetic + u"}="_s + entry.meaning);
        }
        out.append((unit.hard ? u"[难点]"_s : QString()) + entries.join(u';'));
    }
    return out.join(u" | "_s);
}

} // namespace

class WordListExportTest : public QObject {
    Q_OBJECT

  private slots:
    void roundTrip_sameUnitsAndEntries_data();
    void roundTrip_sameUnitsAndEntries();
    void tsv_bundledListReimportsByteForByte();
    void layouts_asTheOtherProgramsReadThem();
    void layouts_carryThePhonetics();
    void refusals_nameTheWord();
};

void WordListExportTest::roundTrip_sameUnitsAndEntries_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("units"); // the format keeps units and the difficult-word section

    QTest::addRow("tsv") << u"tsv"_s << false;
    QTest::addRow("csv") << u"csv"_s << false;
    QTest::addRow("anki") << u"anki"_s << true;
    QTest::addRow("kvtml") << u"kvtml"_s << true;
}

// For tsv and csv the book has no difficult section, so regrouping by three is the only unit
// information the reader needs.
void WordListExportTest::roundTrip_sameUnitsAndEntries() {
    QFETCH(QString, format);
    QFETCH(bool, units);

    // The plain layouts keep no units: a book of full units comes back as the same units.
    const ExportBook book = Book(units);
    // FormatFromName is dereferenced at once, so every name in the data rows must be one it knows.
    const auto bytes = WriteList(book, *FormatFromName(format));
    QVERIFY2(bytes.ok(), qPrintable(bytes.ok() ? QString() : bytes.error().reason));
    ImportOptions options;
    options.unitSize = 3;
    // The layout carries any text as it is, HTML-like text too: its suffix tells it.
    options.fileName = u"list."_s + format;
    const auto list = ReadList(*bytes, options);
    QVERIFY2(list.ok(), qPrintable(list.ok() ? QString() : list.error().reason));
    // No format is given in options, so the reader must detect from the bytes and the file name
    // the same format that wrote them.
    QCOMPARE(FormatName(list->format), format); // recognised from the content
    QCOMPARE(Describe(WordsOf(*list)), Describe(WordsOf(book)));
    // Zero merges means neither China/china nor the repeated say and china of the difficult
    // section were folded together.
    QCOMPARE(list->merged, 0);
    QVERIFY(list->skipped.isEmpty());
    if (format == u"kvtml"_s) {
        QCOMPARE(list->units.first().name, u"第 1 单元"_s);
    }
}

// The unit numbers are rebuilt from position, 1 upward, before writing the list back.
void WordListExportTest::tsv_bundledListReimportsByteForByte() {
    QFile file(QStringLiteral(XINGHE_BOOKS_DIR "/zk.tsv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    const auto list = ReadList(original);
    QVERIFY2(list.ok(), qPrintable(list.ok() ? QString() : list.error().reason));
    QCOMPARE(list->format, Format::Tsv);
    QCOMPARE(list->merged, 0);
    ExportBook book;
    for (qsizetype i = 0; i < list->units.size(); ++i) {
        book.units.append(ExportUnit{int(i + 1), false, list->units.at(i).entries});
    }
    const auto bytes = WriteList(book, Format::Tsv);
    QVERIFY(bytes.ok());
    // Any difference in line ends, escaping or order between the reader and the writer fails this
    // byte comparison.
    QVERIFY(*bytes == original);
}

void WordListExportTest::layouts_asTheOtherProgramsReadThem() {
    ExportBook book;
    book.title = u"六级 词汇"_s;
    book.units.append(ExportUnit{2, false, {Word(u"say"_s, u"说, \"讲\"\n告诉"_s)}});
    book.units.append(ExportUnit{3, true, {Word(u"a<b"_s, u"甲&乙"_s)}});

    // TSV drops units and the difficult section: each word is one line, and the meaning's newline
    // is written as the two characters backslash and n.
    QCOMPARE(QString::fromUtf8(*WriteList(book, Format::Tsv)), u"say\t说, \"讲\"\\n告诉\na<b\t甲&乙\n"_s);
    const QByteArray csv = *WriteList(book, Format::Csv);
    // These three bytes are the UTF-8 byte-order mark; the comparison below slices them off.
    QVERIFY(csv.startsWith("\xEF\xBB\xBF")); // Excel and WPS read it as UTF-8
    // CSV adds a header row and ends lines with CRLF; a field with a comma, quote or newline is
    // wrapped in quotes with inner quotes doubled, while "a<b" stays bare.
    QCOMPARE(QString::fromUtf8(csv.sliced(3)), u"单词,释义\r\nsay,\"说, \"\"讲\"\"\n告诉\"\r\na<b,甲&乙\r\n"_s);
    // Anki gets header lines, HTML escaping with <br> for the newline, and a tag column naming the
    // book and either the unit or 难点.
    QCOMPARE(QString::fromUtf8(*WriteList(book, Format::Anki)),
             u"#separator:tab\n#html:true\n#columns:单词\t释义\t标签\n#tags column:3\n"
             "say\t说, &quot;讲&quot;<br>告诉\t六级_词汇 第2单元\n"
             "a&lt;b\t甲&amp;乙\t六级_词汇 难点\n"_s);
    const QString kvtml = QString::fromUtf8(*WriteList(book, Format::Kvtml));
    for (const QString& part : {u"<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">"_s,
                                u"<kvtml version=\"2.0\">"_s, u"<title>六级 词汇</title>"_s,
                                u"<identifier id=\"0\">\n   <name>English</name>\n   <locale>en</locale>"_s,
                                u"<identifier id=\"1\">\n   <name>Chinese</name>\n   <locale>zh_CN</locale>"_s,
                                u"<translation id=\"0\">\n    <text>a&lt;b</text>"_s, u"<name>第 2 单元</name>"_s,
                                u"<name>难点</name>"_s, u"<entry id=\"1\"/>"_s}) {
        QVERIFY2(kvtml.contains(part), qPrintable(part + u"\n--- not in ---\n"_s + kvtml));
    }
}

void WordListExportTest::layouts_carryThePhonetics() {
    ExportBook book;
    book.title = u"词"_s;
    book.units.append(ExportUnit{1, false, {Word(u"say"_s, u"说\n讲"_s, u"/seɪ/, <美>"_s), Word(u"a"_s, u"一"_s)}});

    // The layout's third column only where there is a phonetic; a column or field of its own
    // after the word in a sheet and in Anki; the English translation's <pronunciation>.
    QCOMPARE(QString::fromUtf8(*WriteList(book, Format::Tsv)), u"say\t说\\n讲\t/seɪ/, <美>\na\t一\n"_s);
    // CSV gives every row the phonetic column, written as "" when empty, and moves the meaning to
    // the third column.
    QCOMPARE(QString::fromUtf8(WriteList(book, Format::Csv)->sliced(3)),
             u"单词,音标,释义\r\nsay,\"/seɪ/, <美>\",\"说\n讲\"\r\na,\"\",一\r\n"_s);
    QCOMPARE(QString::fromUtf8(*WriteList(book, Format::Anki)),
             u"#separator:tab\n#html:true\n#columns:单词\t音标\t释义\t标签\n#tags column:4\n"
             "say\t/seɪ/, &lt;美&gt;\t说<br>讲\t词 第1单元\n"
             "a\t\t一\t词 第1单元\n"_s);
    const QString kvtml = QString::fromUtf8(*WriteList(book, Format::Kvtml));
    const QString say =
        u"<translation id=\"0\">\n    <text>say</text>\n    <pronunciation>/seɪ/, &lt;美&gt;</pronunciation>\n"
        u"   </translation>"_s;
    QVERIFY2(kvtml.contains(say), qPrintable(kvtml));
    // Only the entry with a phonetic gets a <pronunciation> element.
    QCOMPARE(kvtml.count(u"<pronunciation>"_s), 1);
}

void WordListExportTest::refusals_nameTheWord() {
    ExportBook book;
    // The meaning holds a literal backslash followed by n, which TSV would read back as a line
    // break; CSV has no such escape and accepts it.
    book.units.append(ExportUnit{4, false, {Word(u"path"_s, u"C:\\new 路径"_s)}});
    auto bytes = WriteList(book, Format::Tsv);
    QVERIFY(!bytes.ok());
    QCOMPARE(bytes.error().reason,
             u"第 4 单元的“path”无法导出为 tsv：中文意思含有“\\n”两个字符，在 tsv 格式中会读成换行"_s);
    QVERIFY(WriteList(book, Format::Csv).ok());

    // A tab in the word is a control character, refused by CSV with its code point named.
    book.units.first().entries.first().english = u"pa\tth"_s;
    bytes = WriteList(book, Format::Csv);
    QVERIFY(!bytes.ok());
    QVERIFY2(bytes.error().reason.contains(u"含有控制字符 U+0009"_s), qPrintable(bytes.error().reason));

    QVERIFY(!WriteList(book, Format::Mnemosyne).ok());

    // A phonetic phonetic.tsv could not hold would not read back as it is.
    book.units.first().entries.first() = Word(u"apple"_s, u"苹果"_s, u" /ˈæpl/"_s);
    bytes = WriteList(book, Format::Csv);
    QVERIFY(!bytes.ok());
    QCOMPARE(bytes.error().reason, u"第 4 单元的“apple”无法导出为 csv：音标前后有空格"_s);
    // U+FFFE passes the Anki writer but is refused by KVTML as a character an XML file cannot
    // hold.
    book.units.first().entries.first().phonetic = u"/\uFFFE/"_s;
    QVERIFY(WriteList(book, Format::Anki).ok());
    bytes = WriteList(book, Format::Kvtml);
    QVERIFY(!bytes.ok());
    QVERIFY2(bytes.error().reason.endsWith(u"含有 XML 文件不能保存的字符 U+fffe"_s), qPrintable(bytes.error().reason));

    // Half of a surrogate pair is refused by every writer, before an XML writer could stop at it.
    book.units.first().entries.first() = Word(u"apple"_s, u"a"_s + QChar(0xDCFB) + u"b"_s);
    for (const Format format : {Format::Tsv, Format::Csv, Format::Anki, Format::Kvtml}) {
        bytes = WriteList(book, format);
        QVERIFY(!bytes.ok());
        QVERIFY2(bytes.error().reason.endsWith(u"中文意思含有无效的字符 U+DCFB（不成对的 UTF-16 代理项）"_s),
                 qPrintable(bytes.error().reason));
    }
}

QTEST_GUILESS_MAIN(WordListExportTest)
#include "WordListExportTest.moc"
