// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/WordList.h"
#include "support/ListsOfOtherPrograms.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace xinghe::lists;
using xinghe::test::MnemosyneBothWays;
using xinghe::test::MnemosyneVocabulary;
using xinghe::test::SpreadsheetAnki;
using namespace Qt::StringLiterals;

namespace {

// A list as one line: units separated by " | ", each "[name]" (or "[难点]" for the difficult-word
// section) and its entries "english=meaning" separated by ";", line breaks as "/", a phonetic
// after the word in braces: "china{/ˈtʃaɪnə/}=瓷器".
QString Render(const ImportedList& list) {
    // Each unit becomes its optional bracketed name followed by its entries joined with ";", so
    // test rows can compare a whole list, including unit order and names, as one string.
    QStringList units;
    for (const Unit& unit : list.units) {
        QStringList entries;
        for (const Entry& entry : unit.entries) {
            // The braces appear only when a phonetic was read, so "apple" with "/ˈæpl/" renders as
            // "apple{/ˈæpl/}=苹果" and without one as "apple=苹果".
            const QString phonetic = entry.phonetic.isEmpty() ? QString() : u'{' + entry.phonetic + u'}';
            // replace() works on a temporary copy, so the entry held in the list keeps its real
            // line breaks; a two-line meaning "梨\n梨树" renders as "梨/梨树".
            entries.append(entry.english + phonetic + QLatin1Char('=') +
                           QString(entry.meaning).replace(QLatin1Char('\n'), QLatin1Char('/')));
        }
        // The hard flag is checked before the name, so a hard unit always shows the fixed "[难点*]"
        // marker whatever its own name is; an unnamed unit gets no prefix at all, which is how
        // plain lists without lessons render.
        const QString name = unit.hard             ? QStringLiteral("[难点*]")
                             : unit.name.isEmpty() ? QString()
                                                   : QLatin1Char('[') + unit.name + QLatin1Char(']');
        units.append(name + entries.join(QLatin1Char(';')));
    }
    // An empty list renders as an empty string, since joining no units yields nothing.
    return units.join(QStringLiteral(" | "));
}

// Encodes text as UTF-16 with a byte order mark, one QChar (UTF-16 code unit) at a time, so
// characters outside the BMP come out as their two surrogate units in order; for example U+82F9
// becomes F9 82 little-endian and 82 F9 big-endian.
QByteArray Utf16(const QString& text, bool bigEndian) {
    // The byte order mark goes first because the reader recognises UTF-16 and its byte order from
    // it; the expected encoding names in the rows depend on this.
    QByteArray bytes = bigEndian ? QByteArrayLiteral("\xFE\xFF") : QByteArrayLiteral("\xFF\xFE");
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        // The two bytes of each code unit are swapped between the orders: big-endian writes the
        // high byte first, little-endian the low byte first.
        bytes.append(bigEndian ? high : low);
        bytes.append(bigEndian ? low : high);
    }
    return bytes;
}

// A KVTML 2.0 document with two languages: `identifiers` and `entries` are the inner XML of
// <identifiers> and <entries>, `lessons` of <lessons>.
QByteArray Kvtml(const QString& identifiers, const QString& entries, const QString& lessons = {}) {
    // Pieces are inserted as raw XML with no escaping, so callers pass markup-safe text or ready
    // entities such as "&amp;"; with no lessons the document still carries an empty
    // <lessons></lessons>.
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">\n"
                           "<kvtml version=\"2.0\">\n<identifiers>") +
            identifiers + QStringLiteral("</identifiers>\n<entries>\n") + entries +
            QStringLiteral("</entries>\n<lessons>") + lessons + QStringLiteral("</lessons>\n</kvtml>\n"))
        .toUtf8();
}

// The locale element is added only when a locale is given, which lets rows test identifiers that
// carry just a name. The name and locale are filled by a single two-argument arg() call, so a "%"
// in the name is not substituted again.
QString Identifier(int id, const QString& name, const QString& locale = {}) {
    return QStringLiteral("<identifier id=\"%1\"><name>%2</name>%3</identifier>")
        .arg(id)
        .arg(name, locale.isEmpty() ? QString() : QStringLiteral("<locale>%1</locale>").arg(locale));
}

// Identifier 0 is English and 1 is Chinese, matching the translation ids KvEntry writes, so most
// KVTML rows need only entries and lessons.
const QString EnglishAndChinese = Identifier(0, QStringLiteral("English"), QStringLiteral("en")) +
                                  Identifier(1, QStringLiteral("Chinese"), QStringLiteral("zh_CN"));

// Translation 0 holds the first text and translation 1 the second; with EnglishAndChinese that
// makes the first text the English word.
QString KvEntry(int id, const QString& first, const QString& second) {
    return QStringLiteral("<entry id=\"%1\"><translation id=\"0\"><text>%2</text></translation>"
                          "<translation id=\"1\"><text>%3</text></translation></entry>\n")
        .arg(id)
        .arg(first, second);
}

// A nested lesson is placed before this lesson's own entry references, so Lesson("L1", {0},
// Lesson("L1a", {1})) yields an L1 container holding L1a and then entry 0.
QString Lesson(const QString& name, const QList<int>& ids, const QString& inner = {}) {
    QString out = QStringLiteral("<container><name>%1</name>").arg(name) + inner;
    for (const int id : ids) {
        out += QStringLiteral("<entry id=\"%1\"/>").arg(id);
    }
    return out + QStringLiteral("</container>");
}

// With an empty format the options keep their default, so the reader recognises the format itself;
// a named format is forced through FormatFromName. unitSize is passed on unchanged, so tests can
// give out-of-range sizes.
ListResult<ImportedList> Read(const QByteArray& bytes, const QString& format = {}, int unitSize = DefaultUnitSize) {
    ImportOptions options;
    if (!format.isEmpty()) {
        options.format = FormatFromName(format);
    }
    options.unitSize = unitSize;
    return ReadList(bytes, options);
}

} // namespace

// Each private slot is a QtTest test function; a slot ending in _data supplies the rows QFETCH
// reads in the slot of the same name without that suffix.
class WordListImportTest : public QObject {
    Q_OBJECT

  private slots:
    void reads_data();
    void reads();
    void refuses_namingLine_data();
    void refuses_namingLine();
    void units_splitLongLessonsAndPlainLists();
    void duplicates_mergedAndCounted();
    void skippedRows_areRemarked();
    void positions_nameStartLineOrEntry();
    void columnChoices_override();
    void mnemosyne_reverseCardsLeftOutAndCounted_data();
    void mnemosyne_reverseCardsLeftOutAndCounted();
    void phonetics_leftOutAreRemarked();
    void kvtml_externalEntityNotRead();
};

void WordListImportTest::reads_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("format"); // forced; empty: recognised
    QTest::addColumn<QString>("detected");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("words");

    // Encodings
    QTest::addRow("utf8_layout") << QByteArrayLiteral("apple\tn. 苹果\npear\t梨\\n梨树\n") << QString() << u"tsv"_s
                                 << u"UTF-8"_s << u"apple=n. 苹果;pear=梨/梨树"_s;
    // The header row "单词,释义" names the columns and is not read as an entry, and the leading UTF-8
    // byte order mark is consumed as the encoding mark.
    QTest::addRow("utf8_bom_csv") << QByteArrayLiteral("\xEF\xBB\xBF单词,释义\r\napple,苹果\r\n") << QString()
                                  << u"csv"_s << u"UTF-8"_s << u"apple=苹果"_s;
    // CRLF line ends in UTF-16 must be split the same way as in UTF-8; only the byte order mark
    // tells the reader this is UTF-16LE.
    QTest::addRow("utf16le_bom") << Utf16(QStringLiteral("apple\t苹果\r\npear\t梨\r\n"), false) << QString() << u"tsv"_s
                                 << u"UTF-16LE"_s << u"apple=苹果;pear=梨"_s;
    QTest::addRow("utf16be_bom") << Utf16(QStringLiteral("单词,释义\r\napple,苹果\r\n"), true) << QString() << u"csv"_s
                                 << u"UTF-16BE"_s << u"apple=苹果"_s;
    // 苹果 C6BB B9FB, 梨 C0E6, 单词 B5A5 B4CA, 释义 CACD D2E5 in GBK, as Excel saves a Chinese sheet.
    QTest::addRow("gbk_csv") << QByteArray::fromHex("b5a5b4ca2ccacdd2e50d0a6170706c652cc6bbb9fb0d0a706561722cc0e60d0a")
                             << QString() << u"csv"_s << u"GB18030"_s << u"apple=苹果;pear=梨"_s;
    // A single tab-separated line in GBK bytes is still taken as the tool's own layout, with the
    // encoding reported as GB18030.
    QTest::addRow("gbk_layout") << QByteArray::fromHex("6170706c6509c6bbb9fb0a") << QString() << u"tsv"_s
                                << u"GB18030"_s << u"apple=苹果"_s;

    // CSV
    QTest::addRow("semicolon") << QByteArrayLiteral("apple;苹果\npear;梨\n") << QString() << u"csv"_s << u"UTF-8"_s
                               << u"apple=苹果;pear=梨"_s;
    // The quotes make this a CSV read with a tab delimiter rather than the strict layout, so the
    // comma inside the quoted meaning stays part of one cell.
    QTest::addRow("tab_with_quotes") << QByteArrayLiteral("\"apple\"\t\"苹果, 苹果树\"\npear\t梨\n") << QString()
                                     << u"csv"_s << u"UTF-8"_s << u"apple=苹果, 苹果树;pear=梨"_s;
    // A doubled quote inside quotes is one literal quote, and the CRLF inside the quoted cell is
    // kept as a line break, rendered here as "/".
    QTest::addRow("quoted_separator_quote_line_break")
        << QByteArrayLiteral("word,meaning\r\nsay,\"说, \"\"讲\"\"\r\n告诉\"\r\nsee,看\r\n") << QString() << u"csv"_s
        << u"UTF-8"_s << u"say=说, \"讲\"/告诉;see=看"_s;
    // The header line has only commas, so the comma is chosen as delimiter even though the quoted
    // meanings contain more semicolons than commas.
    QTest::addRow("header_decides_delimiter")
        << QByteArrayLiteral("单词,释义\r\nsay,\"v. 说;\n讲; 告诉\nn. 发言权; 意见\"\r\nsee,\"看;\n见\"\r\n")
        << QString() << u"csv"_s << u"UTF-8"_s << u"say=v. 说;/讲; 告诉/n. 发言权; 意见;see=看;/见"_s;
    // Only a byte order mark at the very start is an encoding mark; one inside a cell is kept as
    // U+FEFF in the meaning.
    QTest::addRow("bom_inside_kept") << QByteArrayLiteral("apple,\xEF\xBB\xBF苹果\n") << QString() << u"csv"_s
                                     << u"UTF-8"_s << u"apple=\uFEFF苹果"_s;
    // Trailing empty columns, rows of only delimiters, blank lines and rows of only spaces yield
    // no entries and no skip remarks.
    QTest::addRow("empty_rows") << QByteArrayLiteral("apple,苹果,,\n,,,\n\n , , ,\npear,梨,,\n") << QString()
                                << u"csv"_s << u"UTF-8"_s << u"apple=苹果;pear=梨"_s;
    // Padding around unquoted cells is trimmed; the expected result shows the leading space inside
    // the quoted " 梨" gone too.
    QTest::addRow("unquoted_spaces_trimmed") << QByteArrayLiteral("  apple ,  苹果  \n pear,\" 梨\"\n") << QString()
                                             << u"csv"_s << u"UTF-8"_s << u"apple=苹果;pear=梨"_s;
    // English header names pick the phonetic and part-of-speech columns; the part of speech is put
    // before the meaning with a space between, giving "n. 中国, 瓷器".
    QTest::addRow("english_header_phonetic_pos")
        << QByteArrayLiteral("Word,Phonetic,Part of speech,Meaning\nchina,/ˈtʃaɪnə/,n.,\"中国, 瓷器\"\n") << QString()
        << u"csv"_s << u"UTF-8"_s << u"china{/ˈtʃaɪnə/}=n. 中国, 瓷器"_s;
    // Chinese header names are matched in any column order; here the word is the last column and
    // the meaning the first.
    QTest::addRow("chinese_header") << QByteArrayLiteral("释义,音标,词性,单词\n苹果,[ˈæpl],n.,apple\n") << QString()
                                    << u"csv"_s << u"UTF-8"_s << u"apple{[ˈæpl]}=n. 苹果"_s;
    // A column no header names is never taken for the phonetics.
    QTest::addRow("columns_guessed") << QByteArrayLiteral("1,苹果,apple,/ˈæpl/\n2,梨,pear,/peə/\n") << QString()
                                     << u"csv"_s << u"UTF-8"_s << u"apple=苹果;pear=梨"_s;
    // With no header, a column of short part-of-speech tags is guessed and prefixed to the
    // meaning, including a compound tag such as "vt.& vi.".
    QTest::addRow("pos_column_guessed") << QByteArrayLiteral("apple,n.,苹果\nrun,vt.& vi.,跑\n") << QString()
                                        << u"csv"_s << u"UTF-8"_s << u"apple=n. 苹果;run=vt.& vi. 跑"_s;

    // Anki
    QTest::addRow("anki_header_html")
        << QByteArrayLiteral("#separator:tab\n#html:true\n#columns:Front\tBack\n# a comment\n"
                             "china\tn. 中国<br>瓷器 &amp; 陶器<div>[sound:china.mp3]&lt;美&gt;&#x4E2D;</div>\n")
        << QString() << u"anki"_s << u"UTF-8"_s << u"china=n. 中国/瓷器 & 陶器/<美>中"_s;
    // The guid, notetype, deck and tags columns named in the header are not word or meaning; each
    // row's deck becomes its unit name, so the two decks give two units.
    QTest::addRow("anki_special_columns_decks")
        << QByteArrayLiteral("#separator:Tab\n#html:true\n#guid column:1\n#notetype column:2\n#deck column:3\n"
                             "#tags column:6\nf0Xa\tBasic\t六级::Unit 1\tapple\t苹果\t\n"
                             "k1%b\tBasic\t六级::Unit 2\tpear\t梨\tfruit\n")
        << QString() << u"anki"_s << u"UTF-8"_s << u"[六级::Unit 1]apple=苹果 | [六级::Unit 2]pear=梨"_s;
    // With html:false, tags and entities are kept as written instead of being decoded or removed.
    QTest::addRow("anki_comma_html_false") << QByteArrayLiteral("#separator:comma\n#html:false\napple,<苹果>&amp;\n")
                                           << QString() << u"anki"_s << u"UTF-8"_s << u"apple=<苹果>&amp;"_s;
    // Header lines padded by a spreadsheet: names, flags and column numbers lose the padding as
    // Anki cuts it; the column names are free-form and keep their separators.
    QTest::addRow("anki_saved_by_a_spreadsheet")
        << SpreadsheetAnki << QString() << u"anki"_s << u"UTF-8"_s
        << u"abandon=vt. 放弃；抛弃;ability=n. 能力；才能;absence=n. 缺席, 不在;absorb=vt. 吸收；吸引/vt. 使专心"_s;
    // Padding a spreadsheet appended to the header lines is cut, leaving ";" as a literal
    // separator and html:true as the flag; the <b> tags are then removed and the empty trailing
    // field is ignored.
    QTest::addRow("anki_padded_literal_separator")
        << QByteArrayLiteral("#separator:;;;\n#html:true;;\napple;<b>苹果</b>;\n") << QString() << u"anki"_s
        << u"UTF-8"_s << u"apple=苹果"_s;
    // The separator name "Comma" loses its padding, but the column names keep the trailing comma
    // as part of the free-form list; "释义" and "单词" still select the columns, so "3.14" is taken as
    // the word.
    QTest::addRow("anki_padded_column_names_kept_whole")
        << QByteArrayLiteral("#separator:Comma,,\n#columns:释义,单词,\n圆周率,3.14,\n") << QString() << u"anki"_s
        << u"UTF-8"_s << u"3.14=圆周率"_s;
    // With no header lines, HTML handling still applies: tags are removed, &nbsp; becomes a space,
    // and the third field is not part of the entry.
    QTest::addRow("anki_older_without_header") << QByteArrayLiteral("apple\t<b>苹果</b>\t\npear\t梨&nbsp;子\tfruit\n")
                                               << QString() << u"anki"_s << u"UTF-8"_s << u"apple=苹果;pear=梨 子"_s;

    // Mnemosyne
    QTest::addRow("mnemosyne_2_to_4_fields")
        << QByteArrayLiteral("苹果\tapple\nbanana\t/bəˈnɑːnə/\t香蕉\ncherry\t/ˈtʃeri/\t樱桃\tfruit\n"
                             "plum\t/plʌm/\t李子\n")
        << QString() << u"mnemosyne"_s << u"UTF-8"_s
        << u"apple=苹果;banana{/bəˈnɑːnə/}=香蕉;cherry{/ˈtʃeri/}=樱桃;plum{/plʌm/}=李子"_s;
    // The format is forced here, and the <br> in the answer becomes a line break in the meaning.
    QTest::addRow("mnemosyne_html") << QByteArrayLiteral("dog\t狗<br>犬\n") << u"mnemosyne"_s << u"mnemosyne"_s
                                    << u"UTF-8"_s << u"dog=狗/犬"_s;

    // KVTML
    QTest::addRow("kvtml_lessons_nested_rest_and_empty")
        << Kvtml(EnglishAndChinese,
                 KvEntry(0, u"apple"_s, u"苹果"_s) + KvEntry(1, u"pear"_s, u"梨"_s) + KvEntry(2, u"cat"_s, u"猫"_s) +
                     KvEntry(3, u"dog"_s, u"狗"_s) + KvEntry(4, u""_s, u""_s) + KvEntry(5, u"bird"_s, u"鸟"_s),
                 Lesson(u"L1"_s, {0}, Lesson(u"L1a"_s, {1})) + Lesson(u"空"_s, {4}) + Lesson(u"L2"_s, {2}))
        << QString() << u"kvtml"_s << u"UTF-8"_s << u"[L1]apple=苹果 | [L1a]pear=梨 | [L2]cat=猫 | dog=狗;bird=鸟"_s;
    // With no locales, identifiers are matched by name, so the Chinese identifier listed first
    // still supplies the meaning.
    QTest::addRow("kvtml_identifiers_by_name")
        << Kvtml(Identifier(0, QStringLiteral("中文")) + Identifier(1, QStringLiteral("English")),
                 KvEntry(0, u"苹果"_s, u"apple"_s))
        << QString() << u"kvtml"_s << u"UTF-8"_s << u"apple=苹果"_s;
    // Names that tell nothing leave the languages to be guessed from content: the translation with
    // Chinese text becomes the meaning.
    QTest::addRow("kvtml_identifiers_guessed")
        << Kvtml(Identifier(0, QStringLiteral("Column 1")) + Identifier(1, QStringLiteral("Column 2")),
                 KvEntry(0, u"苹果"_s, u"apple"_s) + KvEntry(1, u"梨"_s, u"pear"_s))
        << QString() << u"kvtml"_s << u"UTF-8"_s << u"apple=苹果;pear=梨"_s;
    // Translations are matched by their id attribute, not their order inside the entry.
    QTest::addRow("kvtml_translation_by_id")
        << Kvtml(EnglishAndChinese,
                 QStringLiteral("<entry id=\"0\"><translation id=\"1\"><text>苹果</text></translation>"
                                "<translation id=\"0\"><text>apple</text></translation></entry>"))
        << QString() << u"kvtml"_s << u"UTF-8"_s << u"apple=苹果"_s;
    // The hard-word lesson comes first in the file but is placed after every other unit, keeping
    // its own copy of the same word.
    QTest::addRow("kvtml_hard_lesson_last")
        << Kvtml(EnglishAndChinese, KvEntry(0, u"apple"_s, u"苹果"_s) + KvEntry(1, u"apple"_s, u"苹果"_s),
                 Lesson(xinghe::HardSectionName, {1}) + Lesson(u"L1"_s, {0}))
        << QString() << u"kvtml"_s << u"UTF-8"_s << u"[L1]apple=苹果 | [难点*]apple=苹果"_s;

    // Phonetics: as the list writes them, line breaks and tabs made single spaces, the ends
    // trimmed; an empty cell is none.
    QTest::addRow("csv_phonetic_column_named_ipa")
        << QByteArrayLiteral("单词,IPA,释义\napple,\" /ˈæpl/\n /ˈæpəl/\t\",苹果\npear,,梨\n") << QString() << u"csv"_s
        << u"UTF-8"_s << u"apple{/ˈæpl/ /ˈæpəl/}=苹果;pear=梨"_s;
    // The "Pronunciation" header marks the phonetic column, and the semicolon-delimited header
    // decides the delimiter.
    QTest::addRow("csv_phonetic_column_named_pronunciation")
        << QByteArrayLiteral("Pronunciation;Word;Meaning\nˈæpl;apple;苹果\n") << QString() << u"csv"_s << u"UTF-8"_s
        << u"apple{ˈæpl}=苹果"_s;
    // The field named "音标" in #columns is the phonetic: its HTML is removed and the <br> between
    // the two transcriptions becomes a single space.
    QTest::addRow("anki_phonetic_field_named")
        << QByteArrayLiteral("#separator:tab\n#html:true\n#columns:Front\t音标\tBack\n"
                             "apple\t<b>/ˈæpl/</b><br>/ˈæpəl/\t苹果\npear\t\t梨\n")
        << QString() << u"anki"_s << u"UTF-8"_s << u"apple{/ˈæpl/ /ˈæpəl/}=苹果;pear=梨"_s;
    // Without #columns names, the middle field is never taken as a phonetic and is left out of the
    // entry.
    QTest::addRow("anki_fields_unnamed") << QByteArrayLiteral("#separator:tab\napple\t/ˈæpl/\t苹果\n") << QString()
                                         << u"anki"_s << u"UTF-8"_s << u"apple=苹果"_s;
    // Three fields: the layout's phonetic after the meaning, Mnemosyne's pronunciation before it.
    QTest::addRow("layout_phonetic_column")
        << QByteArrayLiteral("apple\tn. 苹果\t/ˈæpl/\npear\t梨\t\nplum\t李\n") << QString() << u"tsv"_s << u"UTF-8"_s
        << u"apple{/ˈæpl/}=n. 苹果;pear=梨;plum=李"_s;
    // Three fields with a pronunciation in the middle are recognised as Mnemosyne, not as the
    // layout's word, meaning and phonetic order.
    QTest::addRow("mnemosyne_three_fields_recognised")
        << QByteArrayLiteral("pear\tpeə\tn. 梨\nplum\tplʌm\t李子\n") << QString() << u"mnemosyne"_s << u"UTF-8"_s
        << u"pear{peə}=n. 梨;plum{plʌm}=李子"_s;
    // Only the pronunciation of the English translation is used; the one on the Chinese
    // translation is ignored.
    QTest::addRow("kvtml_pronunciation_of_the_english")
        << Kvtml(EnglishAndChinese,
                 u"<entry id=\"0\"><translation id=\"0\"><text>apple</text><pronunciation>/ˈæpl/</pronunciation>"
                 u"</translation><translation id=\"1\"><text>苹果</text><pronunciation>píngguǒ</pronunciation>"
                 u"</translation></entry>"_s)
        << QString() << u"kvtml"_s << u"UTF-8"_s << u"apple{/ˈæpl/}=苹果"_s;
    // A duplicate gives its phonetic to a first entry without one.
    QTest::addRow("duplicates_first_phonetic")
        << QByteArrayLiteral("单词,音标,释义\napple,,苹果\napple,/ˈæpl/,苹果树\napple,/x/,苹果\n") << QString()
        << u"csv"_s << u"UTF-8"_s << u"apple{/ˈæpl/}=苹果/苹果树"_s;

    // Duplicates: one entry, both meanings; case matters.
    QTest::addRow("duplicates_merged") << QByteArrayLiteral("apple,苹果\nApple,苹果公司\napple,苹果树\napple,苹果\n")
                                       << QString() << u"csv"_s << u"UTF-8"_s << u"apple=苹果/苹果树;Apple=苹果公司"_s;
    // Words differing only in case stay separate entries, in file order.
    QTest::addRow("china_and_China_apart") << QByteArrayLiteral("China\t中国\nchina\t瓷器\n") << QString() << u"tsv"_s
                                           << u"UTF-8"_s << u"China=中国;china=瓷器"_s;
}

// Each row from reads_data is read through Read and checked on three results: the recognised
// format, the recognised encoding and the rendered list.
void WordListImportTest::reads() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, format);
    QFETCH(QString, detected);
    QFETCH(QString, encoding);
    QFETCH(QString, words);

    const auto list = Read(bytes, format);
    // error() is only asked for when the result failed, so a failing row prints the reader's
    // reason instead of a bare check failure.
    QVERIFY2(list.ok(), qPrintable(list.ok() ? QString() : list.error().reason));
    QCOMPARE(FormatName(list->format), detected);
    QCOMPARE(list->encoding, encoding);
    QCOMPARE(Render(*list), words);
}

// Each row gives bytes that must be refused and the start of the expected message, so messages may
// add detail after that start.
void WordListImportTest::refuses_namingLine_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("reason"); // the start of the message

    // The book tool's own layout keeps its strict rules and messages.
    QTest::addRow("layout_line_without_tab")
        << QByteArrayLiteral("apple\t苹果\npear 梨\n") << u"tsv"_s << u"第 2 行：没有制表符，应为“英文<TAB>中文”"_s;
    QTest::addRow("layout_three_tabs") << QByteArrayLiteral("apple\t苹果\t/ˈæpl/\tn.\npear\t梨\nplum\t李\n")
                                       << QString() << u"第 1 行：有不止两个制表符"_s;
    QTest::addRow("layout_empty_word") << QByteArrayLiteral("apple\t苹果\n\t梨\n") << u"tsv"_s
                                       << u"第 2 行：英文单词为空"_s;
    QTest::addRow("layout_space_after_word") << QByteArrayLiteral("apple \t苹果\n") << u"tsv"_s
                                             << u"第 1 行：英文单词“apple ”前后有空白，学习时无法输入正确"_s;
    QTest::addRow("layout_unit_separator")
        << QByteArrayLiteral("a!*&b\t苹果\n") << u"tsv"_s << u"第 1 行：英文单词“a!*&b”含有单元分隔符“!*&”"_s;
    QTest::addRow("layout_entry_separator")
        << QByteArrayLiteral("apple\t苹?*&果\n") << u"tsv"_s << u"第 1 行：“apple”的中文意思含有词条分隔符“?*&”"_s;
    QTest::addRow("layout_control_character")
        << QByteArrayLiteral("apple\t苹\x1F果\n") << u"tsv"_s << u"第 1 行：“apple”的中文意思含有控制字符 U+001F"_s;
    // Blank lines alone, with LF or CRLF ends, leave no words, and that is refused rather than
    // read as an empty list.
    QTest::addRow("layout_no_words") << QByteArrayLiteral("\n\r\n") << u"tsv"_s << u"没有单词"_s;
    // The byte order mark marks the text as UTF-8, so invalid bytes are refused with the line they
    // are on instead of a switch to another encoding.
    QTest::addRow("bom_then_bad_utf8") << QByteArrayLiteral("\xEF\xBB\xBF"
                                                            "apple\t苹果\r\npear\t\xC0\xC1\r\n")
                                       << QString() << u"第 2 行：不是正确的 UTF-8 文本"_s;
    // After the first byte order mark the second one is read as text, so the word starts with
    // U+FEFF and is refused as holding an invisible character.
    QTest::addRow("two_byte_order_marks") << QByteArrayLiteral("\xFF\xFE\xFF\xFE"
                                                               "a\0\t\0\x32\x75\n\0")
                                          << QString() << u"第 1 行：英文单词“\uFEFFa”含有看不见的字符 U+FEFF"_s;
    // A byte that fits no recognised encoding is refused with the number of the line it is on.
    QTest::addRow("no_encoding") << QByteArrayLiteral("apple\tok\npear\tcaf\xE9 au lait\n") << QString()
                                 << u"第 2 行：无法识别文字编码"_s;
    QTest::addRow("odd_utf16") << QByteArrayLiteral("\xFF\xFE"
                                                    "a\0\n\0b")
                               << QString() << u"第 2 行：不是正确的 UTF-16LE 文本"_s;

    // Other programs' files
    QTest::addRow("csv_quote_left_open") << QByteArrayLiteral("apple,苹果\npear,\"梨\nplum,李\n") << QString()
                                         << u"第 2 行：引号没有结束"_s;
    // Without a meaning column the message says how to name one.
    QTest::addRow("csv_no_meaning_column")
        << QByteArrayLiteral("apple\npear\n") << QString()
        << u"找不到中文释义列：除英文单词列外没有一列含有汉字；请用 --meaning N 指定释义所在的列（从 1 起的列号）"_s;
    // The Anki message starts like the CSV one, since the second field holds no Chinese
    // characters.
    QTest::addRow("anki_no_meaning_column") << QByteArrayLiteral("#separator:tab\napple\t1\n") << QString()
                                            << u"找不到中文释义列：除英文单词列外没有一列含有汉字；请用 --meaning N"_s;
    // For KVTML the message names the languages in the file by number and name, since --meaning
    // takes a language rather than a column number.
    QTest::addRow("kvtml_no_meaning_language")
        << Kvtml(Identifier(0, u"English"_s, u"en"_s) + Identifier(1, u"Pinyin"_s),
                 KvEntry(0, u"apple"_s, u"pingguo"_s))
        << QString()
        << u"找不到中文释义列：除英文单词列外没有一列含有汉字；请用 --meaning 指定释义的语言"
           u"（编号、名称或代码；文件中有：0 English、1 Pinyin）"_s;
    // When no column holds English words, there is no word column.
    QTest::addRow("csv_no_english_column")
        << QByteArrayLiteral("苹果,梨\n桃,李\n") << QString() << u"找不到英文单词列"_s;
    // A line break inside a quoted word is refused as a control character rather than joined into
    // the word.
    QTest::addRow("csv_line_break_in_word") << QByteArrayLiteral("apple,苹果\n\"pe\nar\",梨\n") << QString()
                                            << u"第 2 行：英文单词“pe\nar”含有控制字符 U+000A"_s;
    // An Anki header separator must be one the reader knows; an unknown one is refused, not
    // guessed.
    QTest::addRow("anki_unknown_separator")
        << QByteArrayLiteral("#separator:xyz\napple\t苹果\n") << QString() << u"Anki 文件头的分隔符“xyz”无法识别"_s;
    // Mnemosyne rows take at most four fields, so five are refused with the field count.
    QTest::addRow("mnemosyne_five_fields")
        << QByteArrayLiteral("dog\t狗\na\tb\tc\td\te\n") << u"mnemosyne"_s << u"第 2 行：有 5 个字段"_s;
    // A meaning's card whose word is not in the list (or has another meaning there) is no word.
    QTest::addRow("mnemosyne_reverse_card_without_its_word")
        << QByteArrayLiteral("abandon\tvt. 放弃\nvt. 抛弃\tabandon\n") << u"mnemosyne"_s
        << u"第 2 行：英文单词“vt. 抛弃”含有汉字，也不是另一行“abandon”的反向卡片"_s;
    // A row whose word side holds Chinese and does not reverse another row is refused even when
    // the format is recognised; the <br> in it shows as a line break in the message.
    QTest::addRow("mnemosyne_reverse_card_without_its_word_recognised")
        << QByteArrayLiteral("apple\t苹果\n苹果\tapple\ndog\t狗\ncat\t猫\n梨<br>梨树\tpear\n") << QString()
        << u"第 5 行：英文单词“梨\n梨树”含有汉字，也不是另一行“pear”的反向卡片"_s;
    // A KVTML 1 file is told apart by its root element and refused with that reason.
    QTest::addRow("kvtml_1") << QByteArrayLiteral("<?xml version=\"1.0\"?>\n<kvtml encoding=\"UTF-8\" cols=\"2\">"
                                                  "<e><o>apple</o><t>苹果</t></e></kvtml>\n")
                             << QString() << u"这是 KVTML 1 格式的文件"_s;
    QTest::addRow("kvtml_broken_xml") << QByteArrayLiteral(
                                             "<?xml version=\"1.0\"?>\n<kvtml version=\"2.0\">\n<entries>\n"
                                             "</kvtml>\n")
                                      << QString() << u"第 4 行：不是正确的 KVTML 文件"_s;
    // Entries are numbered by their place in the file, so the entry with id 7 is the second; the
    // &amp; entity decodes to the "&" of the separator.
    QTest::addRow("kvtml_separator_in_entry")
        << Kvtml(EnglishAndChinese, KvEntry(0, u"apple"_s, u"苹果"_s) + KvEntry(7, u"pear"_s, u"梨?*&amp;"_s))
        << QString() << u"第 2 个词条：“pear”的中文意思含有词条分隔符“?*&”"_s;
    // UTF-7's "+3Ps-" is U+DCFB alone, half of a surrogate pair.
    QTest::addRow("kvtml_lone_surrogate")
        << QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n<kvtml version=\"2.0\">"
                             "<identifiers><identifier id=\"0\"><locale>en</locale></identifier>"
                             "<identifier id=\"1\"><locale>zh_CN</locale></identifier></identifiers><entries>"
                             "<entry id=\"0\"><translation id=\"0\"><text>apple</text></translation>"
                             "<translation id=\"1\"><text>a+3Ps-b</text></translation></entry>"
                             "</entries></kvtml>\n")
        << QString() << u"第 1 个词条：“apple”的中文意思含有无效的字符 U+DCFB（不成对的 UTF-16 代理项）"_s;
    // A well-formed XML document whose root is not kvtml is refused with the root element's name.
    QTest::addRow("kvtml_not_kvtml") << QByteArrayLiteral("<?xml version=\"1.0\"?>\n<html/>\n") << QString()
                                     << u"不是 KVTML 文件：根元素是 <html>"_s;
}

// The reader must fail, and its reason must begin with the row's text; on a mismatch the full
// reason is printed.
void WordListImportTest::refuses_namingLine() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, format);
    QFETCH(QString, reason);

    const auto list = Read(bytes, format);
    QVERIFY(!list.ok());
    QVERIFY2(list.error().reason.startsWith(reason), qPrintable(list.error().reason));
}

// With unitSize 2, five plain entries split into units of 2, 2 and 1, while entryCount still
// counts all 5.
void WordListImportTest::units_splitLongLessonsAndPlainLists() {
    const auto plain = Read(QByteArrayLiteral("a,甲\nb,乙\nc,丙\nd,丁\ne,戊\n"), {}, 2);
    QVERIFY(plain.ok());
    QCOMPARE(Render(*plain), QStringLiteral("a=甲;b=乙 | c=丙;d=丁 | e=戊"));
    QCOMPARE(plain->entryCount, 5);

    // Lesson L has three entries, so it is split into "L（1）" with two and "L（2）" with one; M has
    // one entry and keeps its name.
    const auto lessons = Read(Kvtml(EnglishAndChinese,
                                    KvEntry(0, u"a"_s, u"甲"_s) + KvEntry(1, u"b"_s, u"乙"_s) +
                                        KvEntry(2, u"c"_s, u"丙"_s) + KvEntry(3, u"d"_s, u"丁"_s),
                                    Lesson(u"L"_s, {0, 1, 2}) + Lesson(u"M"_s, {3})),
                              {}, 2);
    QVERIFY(lessons.ok());
    QCOMPARE(Render(*lessons), QStringLiteral("[L（1）]a=甲;b=乙 | [L（2）]c=丙 | [M]d=丁"));

    // A unit size of 0 or one above MaxUnitSize is refused before anything is read.
    QVERIFY(!Read(QByteArrayLiteral("a,甲\n"), {}, 0).ok());
    QVERIFY(!Read(QByteArrayLiteral("a,甲\n"), {}, MaxUnitSize + 1).ok());
}

void WordListImportTest::duplicates_mergedAndCounted() {
    // The third meaning would make five lines: the entry keeps its four and the summary says so.
    const auto list =
        Read(QByteArrayLiteral("run,v. 跑\nrun,\"n. 跑步\nvt. 经营\"\nrun,\"vi. 运转\nn. 趋势\"\nrun,跑\n"));
    QVERIFY(list.ok());
    QCOMPARE(Render(*list), QStringLiteral("run=v. 跑/n. 跑步/vt. 经营/跑"));
    QCOMPARE(list->merged, 3);
    QCOMPARE(list->entryCount, 1);
    QCOMPARE(list->notJoined.size(), 1);
    QCOMPARE(list->notJoined.first().position, 4);
    QVERIFY2(list->notJoined.first().text.startsWith(QStringLiteral("第 4 行：“run”重复出现")),
             qPrintable(list->notJoined.first().text));
}

// The header is not an entry; a word without a meaning and a meaning without a word are each
// skipped with a remark naming their line, and the read still succeeds.
void WordListImportTest::skippedRows_areRemarked() {
    const auto list = Read(QByteArrayLiteral("单词,释义\napple,\n,梨\npear,梨\n"));
    QVERIFY(list.ok());
    QCOMPARE(Render(*list), QStringLiteral("pear=梨"));
    QCOMPARE(list->skipped.size(), 2);
    QCOMPARE(list->skipped.at(0).text, QStringLiteral("第 2 行：“apple”没有释义，已跳过"));
    QCOMPARE(list->skipped.at(1).text, QStringLiteral("第 3 行：只有释义“梨”，没有英文单词，已跳过"));
}

void WordListImportTest::positions_nameStartLineOrEntry() {
    // A quoted cell over two lines: the next row still knows its line.
    const auto csv = Read(QByteArrayLiteral("\n\"a\",\"甲\n乙\"\r\n\r\nb,丙\n"));
    QVERIFY(csv.ok());
    QCOMPARE(csv->units.first().entries.at(0).position, 2);
    QCOMPARE(csv->units.first().entries.at(1).position, 5);
    QCOMPARE(csv->where(5), QStringLiteral("第 5 行"));

    // A KVTML position is the entry's order in the file, not its id attribute: the entry with id 3
    // comes second, so its position is 2.
    const auto kvtml = Read(Kvtml(EnglishAndChinese, KvEntry(10, u"a"_s, u"甲"_s) + KvEntry(3, u"b"_s, u"乙"_s)));
    QVERIFY(kvtml.ok());
    QCOMPARE(kvtml->units.first().entries.at(1).position, 2);
    QCOMPARE(kvtml->where(2), QStringLiteral("第 2 个词条"));
}

// Column choices are strings with 1-based numbers, so "3" takes the upper-case column as the word
// and "1" the first as the meaning, with no header.
void WordListImportTest::columnChoices_override() {
    ImportOptions options;
    options.english = QStringLiteral("3");
    options.meaning = QStringLiteral("1");
    auto csv = ReadList(QByteArrayLiteral("苹果,apple,APPLE\n梨,pear,PEAR\n"), options);
    QVERIFY(csv.ok());
    QCOMPARE(Render(*csv), QStringLiteral("APPLE=苹果;PEAR=梨"));

    // A named phonetic column chosen as the meaning's is no phonetic column.
    options = {};
    // Choosing the "音标" column as the meaning stops it being the phonetic, and the "释义" column,
    // which is no longer the meaning, is not used either.
    options.meaning = QStringLiteral("2");
    csv = ReadList(QByteArrayLiteral("单词,音标,释义\napple,苹果,ˈæpl\n"), options);
    QVERIFY(csv.ok());
    QCOMPARE(Render(*csv), QStringLiteral("apple=苹果"));

    // options are not reset here; both choices are set again, and a column number past the file's
    // width is refused with both counts.
    options.meaning = QStringLiteral("1");
    options.english = QStringLiteral("4");
    csv = ReadList(QByteArrayLiteral("苹果,apple,APPLE\n"), options);
    QVERIFY(!csv.ok());
    QCOMPARE(csv.error().reason, QStringLiteral("英文单词列是第 4 列，但文件只有 3 列"));

    // The tool's own layout has two columns: naming either one names the other.
    const QByteArray reversed = QByteArrayLiteral("苹果\tapple\n梨\\n梨树\tpear\n");
    // Each pair names the English column, the meaning column or both; any of them on the reversed
    // two-column file must still read as the tool's layout with the columns swapped.
    for (const auto& [english, meaning] : {std::pair{u"2"_s, u""_s}, {u""_s, u"1"_s}, {u"2"_s, u"1"_s}}) {
        options = {};
        options.english = english;
        options.meaning = meaning;
        const auto tsv = ReadList(reversed, options);
        QVERIFY2(tsv.ok() && tsv->format == Format::Tsv, qPrintable(english + meaning));
        QCOMPARE(Render(*tsv), QStringLiteral("apple=苹果;pear=梨/梨树"));
    }
    // In the two-column layout a third column does not exist, so the choice is refused with the
    // layout's width.
    options = {};
    options.english = u"3"_s;
    const auto wide = ReadList(reversed, options);
    QVERIFY(!wide.ok());
    QCOMPARE(wide.error().reason, QStringLiteral("英文单词列是第 3 列，但文件只有 2 列"));

    // KVTML: by identifier number, name or locale.
    const QByteArray three =
        Kvtml(EnglishAndChinese + Identifier(2, QStringLiteral("Pinyin"), QStringLiteral("zh_PY")),
              QStringLiteral("<entry id=\"0\"><translation id=\"0\"><text>apple</text></translation>"
                             "<translation id=\"1\"><text>苹果</text></translation>"
                             "<translation id=\"2\"><text>pingguo</text></translation></entry>"));
    // The meaning language can be chosen by identifier number, by name without regard to case
    // ("pinyin" for "Pinyin"), or by locale; each picks translation 2.
    for (const QString& meaning : {QStringLiteral("2"), QStringLiteral("pinyin"), QStringLiteral("zh_PY")}) {
        options = {};
        options.meaning = meaning;
        const auto kvtml = ReadList(three, options);
        QVERIFY2(kvtml.ok(), qPrintable(meaning));
        QCOMPARE(Render(*kvtml), QStringLiteral("apple=pingguo"));
    }
    // options still hold the last loop value; a language matching no number, name or locale is
    // refused, and the message lists every identifier as "number name".
    options.meaning = QStringLiteral("French");
    const auto missing = ReadList(three, options);
    QVERIFY(!missing.ok());
    QVERIFY2(missing.error().reason.contains(QStringLiteral("0 English、1 Chinese、2 Pinyin")),
             qPrintable(missing.error().reason));
}

// Each row gives bytes, an optional forced format, the expected list and how many reverse cards
// were left out.
void WordListImportTest::mnemosyne_reverseCardsLeftOutAndCounted_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("format"); // forced; empty: recognised
    QTest::addColumn<QString>("words");
    QTest::addColumn<int>("reverseCards");

    // MnemosyneBothWays holds an export in both directions; each reverse card is left out and
    // counted, so the list has each word once.
    QTest::addRow("export_both_ways") << MnemosyneBothWays << QString()
                                      << u"abandon=vt. 放弃；抛弃/n. 放任;ability=n. 能力；才能;"
                                         u"abnormal=a. 反常的，不正常的;aboard=ad. 在船(车)上；上船"_s
                                      << 3;
    // The meaning's card may come first; the word's is found further on.
    QTest::addRow("reverse_card_first") << QByteArrayLiteral("苹果\tapple\napple\t苹果\npear\t梨\n") << QString()
                                        << u"apple=苹果;pear=梨"_s << 1;
    // The two sides match as the reader reads them: HTML decoded, lines trimmed, blank ones dropped.
    QTest::addRow("sides_match_as_read")
        << QByteArrayLiteral("apple \t苹果<br><br> 苹果树\n苹&#x679C;<br> 苹果树 \t&#97;pple\ndog\t狗\n")
        << u"mnemosyne"_s << u"apple=苹果/苹果树;dog=狗"_s << 1;
    // A word with two meanings has two meaning cards; each finds its word.
    QTest::addRow("word_twice") << QByteArrayLiteral("bank\t银行\n银行\tbank\nbank\t河岸\n河岸\tbank\n") << QString()
                                << u"bank=银行/河岸"_s << 2;
    // A one-way file has no reverse cards, so the count is 0.
    QTest::addRow("one_way_only") << QByteArrayLiteral("apple\t苹果\npear\t梨\n") << u"mnemosyne"_s
                                  << u"apple=苹果;pear=梨"_s << 0;
    // Vocabulary cards: the two cards of a word tell its pronunciation (before the meaning in
    // the word's answer) from its notes (after it, left out).
    QTest::addRow("vocabulary_cards")
        << MnemosyneVocabulary << QString()
        << u"abandon{/əˈbændən/}=vt. 放弃；抛弃/n. 放任;ability{/əˈbɪləti/}=n. 能力；才能;"
           u"abnormal=a. 反常的，不正常的;aboard=ad. 在船(车)上；上船"_s
        << 3;
    // A one-way card keeps its answer whole: nothing tells a pronunciation there.
    QTest::addRow("vocabulary_card_one_way")
        << QByteArrayLiteral("apple\t/ˈæpl/<br>苹果\npear\tpeə<br>梨\n梨\tpear<br>peə\n") << QString()
        << u"apple=/ˈæpl//苹果;pear{peə}=梨"_s << 1;
}

// Every row must read as Mnemosyne. Reverse cards must be counted in reverseCards and must not
// appear among the skipped rows.
void WordListImportTest::mnemosyne_reverseCardsLeftOutAndCounted() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, format);
    QFETCH(QString, words);
    QFETCH(int, reverseCards);

    const auto list = Read(bytes, format);
    QVERIFY2(list.ok(), qPrintable(list.ok() ? QString() : list.error().reason));
    QCOMPARE(FormatName(list->format), u"mnemosyne"_s);
    QCOMPARE(Render(*list), words);
    QCOMPARE(list->reverseCards, reverseCards);
    QCOMPARE(list->skipped.size(), 0);
}

void WordListImportTest::phonetics_leftOutAreRemarked() {
    // A phonetic phonetic.tsv cannot hold (a control character) and a duplicate's other phonetic
    // are left out; their entries are read.
    const auto list = Read(QByteArrayLiteral("单词,音标,释义\napple,/\x01ˈæpl/,苹果\npear,/peə/,梨\npear,/pɛr/,梨\n"));
    QVERIFY2(list.ok(), qPrintable(list.ok() ? QString() : list.error().reason));
    QCOMPARE(Render(*list), u"apple=苹果;pear{/peə/}=梨"_s);
    QCOMPARE(list->phoneticsLeftOut.size(), 2);
    QCOMPARE(list->phoneticsLeftOut.at(0).text, u"第 2 行：“apple”的音标不能保存，已略去（音标含有控制字符 U+0001）"_s);
    QCOMPARE(list->phoneticsLeftOut.at(1).text, u"第 4 行：“pear”重复出现，这里的音标“/pɛr/”没有采用，保留“/peə/”"_s);
    QCOMPARE(list->merged, 1);
    QVERIFY(list->notJoined.isEmpty());
}

void WordListImportTest::kvtml_externalEntityNotRead() {
    // The temporary directory and the file in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile secret(dir.filePath(QStringLiteral("secret.txt")));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("SECRET");
    secret.close();
    // The DOCTYPE declares an external entity pointing at the file, and apple's meaning is only a
    // reference to that entity.
    const QByteArray bytes =
        (QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml [<!ENTITY ext SYSTEM \"file://%1\">]>\n"
                        "<kvtml version=\"2.0\"><identifiers>")
             .arg(secret.fileName()) +
         EnglishAndChinese + QStringLiteral("</identifiers><entries>") + KvEntry(0, u"apple"_s, u"&ext;"_s) +
         KvEntry(1, u"pear"_s, u"梨"_s) + QStringLiteral("</entries></kvtml>\n"))
            .toUtf8();
    // The reference stays unresolved: the entry reads as one without a meaning.
    const auto list = Read(bytes);
    // The read must succeed and leave apple as skipped, so the file's text never reaches any
    // entry.
    QVERIFY(list.ok());
    QCOMPARE(Render(*list), u"pear=梨"_s);
    QCOMPARE(list->skipped.size(), 1);
    QCOMPARE(list->skipped.first().text, u"第 1 个词条：“apple”没有释义，已跳过"_s);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication with no GUI; the .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(WordListImportTest)
#include "WordListImportTest.moc"
