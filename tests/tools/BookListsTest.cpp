// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/CodePage.h"
#include "data/PhoneticFile.h"
#include "data/WordBook.h"
#include "support/Bytes.h"
#include "support/ListsOfOtherPrograms.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace xinghe;
using namespace xinghe::test;

namespace {

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QString err;
    QString text() const { return QString::fromUtf8(out); }
};

ToolRun RunTool(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(XINGHE_BOOKS_TOOL), args);
    process.waitForFinished(-1);
    ToolRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString Path(const QString& dir, const QString& name) {
    return QDir(dir).filePath(name);
}

QMap<QString, QByteArray> Snapshot(const QString& dir) {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        files.insert(name, FileBytes(Path(dir, name)));
    }
    return files;
}

// Seven words in units of three, with the texts the formats escape: a line break, quotes, a
// comma and a semicolon, HTML-like text, a word starting with '#', '?' that forms no
// separator, and two words that differ only in case.
const QByteArray SevenWords = QByteArrayLiteral("apple\tn. 苹果\n"
                                                "pear\tn. 梨\\na. 梨形的\n"
                                                "say\tv. 说, \"讲\"; 告诉\n"
                                                "AT&T\t<公司> &amp; 名称\n"
                                                "#1\t第一\n"
                                                "China\t中国?!\n"
                                                "china\t瓷器\n");

// The dump of a book, one line an entry: "unit<TAB>english<TAB>meaning".
QStringList DumpLines(const QString& dir) {
    const ToolRun run = RunTool({QStringLiteral("dump"), dir, QStringLiteral("1")});
    return run.text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Phonetics of four of SevenWords's words, with the texts the formats escape, as phonetic.tsv
// holds them: sorted by their UTF-8 bytes.
const QByteArray FourPhonetics = QByteArrayLiteral("China\t/ˈtʃaɪnə/\n"
                                                   "apple\t/ˈæpl/\n"
                                                   "china\tˈtʃaɪnə  (瓷)\n"
                                                   "say\t[seɪ], \"sei\"; <美> &amp;\n");

QStringList WithoutDifficultWords(const QStringList& lines) {
    QStringList kept;
    for (const QString& line : lines) {
        if (!line.startsWith(QStringLiteral("难点\t"))) {
            kept.append(line);
        }
    }
    return kept;
}

} // namespace

class BookListsTest final : public QObject {
    Q_OBJECT

  private slots:
    void exportThenAdd_givesTheSameUnitsAndEntries_data();
    void exportThenAdd_givesTheSameUnitsAndEntries();
    void export_oneUnitOrTheDifficultWords_toFileOrOutput();
    void add_refusesWhatABookCannotHold_data();
    void add_refusesWhatABookCannotHold();
    void badOptions_areUsageErrors_data();
    void badOptions_areUsageErrors();
    void add_lossy_replacesOrDropsAndTellsEach();
    void add_summary_countsAndCapsTheRemarks();
    void add_phonetics_replaceTheFoldersAndAreCounted();
    void add_damagedPhoneticFile_refusesOnlyAListWithPhonetics();
    void add_filesOfOtherPrograms_comeInAsTheyReadThem_data();
    void add_filesOfOtherPrograms_comeInAsTheyReadThem();

  private:
    QString newFolder();
    // A data folder holding SevenWords as book 1 in units of three, with "pear" and "china" in
    // its difficult-word section, put there as a failed test puts them.
    QString folderWithBook();
    QString writeList(const QByteArray& bytes, const QString& suffix);

    QTemporaryDir m_temp;
    int m_files = 0;
};

QString BookListsTest::newFolder() {
    const QString dir = Path(m_temp.path(), QStringLiteral("data%1").arg(++m_files));
    const ToolRun run = RunTool({QStringLiteral("new"), dir, QStringLiteral("--edition"), QStringLiteral("测试版")});
    if (run.exitCode != 0) {
        qWarning() << run.err;
    }
    return dir;
}

QString BookListsTest::folderWithBook() {
    const QString dir = newFolder();
    const ToolRun run =
        RunTool({QStringLiteral("add"), dir, QStringLiteral("我的 生词本"),
                 writeList(SevenWords, QStringLiteral("tsv")), QStringLiteral("--unit-size"), QStringLiteral("3")});
    if (run.exitCode != 0) {
        qWarning() << run.err;
    }
    const QString book = Path(dir, QStringLiteral("d1.dat"));
    for (const auto& [eng, chn] : {std::pair{QStringLiteral("pear"), QStringLiteral("n. 梨\r\na. 梨形的")},
                                   {QStringLiteral("china"), QStringLiteral("瓷器")}}) {
        const auto added = AppendHardEntry(book, eng, chn);
        if (!added.ok() || added.value() != HardAppend::Added) {
            qWarning() << "could not add" << eng << "to the difficult-word section";
        }
    }
    return dir;
}

QString BookListsTest::writeList(const QByteArray& bytes, const QString& suffix) {
    const QString path = Path(m_temp.path(), QStringLiteral("list%1.%2").arg(++m_files).arg(suffix));
    WriteBytes(path, bytes);
    return path;
}

void BookListsTest::exportThenAdd_givesTheSameUnitsAndEntries_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("keepsUnits"); // the format carries units and the difficult-word section
    QTest::addColumn<bool>("toFile");

    QTest::addRow("tsv") << QStringLiteral("tsv") << false << false;
    QTest::addRow("csv") << QStringLiteral("csv") << false << true;
    QTest::addRow("anki") << QStringLiteral("anki") << true << false;
    QTest::addRow("kvtml") << QStringLiteral("kvtml") << true << true;
}

void BookListsTest::exportThenAdd_givesTheSameUnitsAndEntries() {
    QFETCH(QString, format);
    QFETCH(bool, keepsUnits);
    QFETCH(bool, toFile);
    const QString dir = folderWithBook();
    WriteBytes(Path(dir, PhoneticFileName), FourPhonetics);
    const QStringList original = DumpLines(dir);
    QCOMPARE(original.size(), 9);
    const auto before = Snapshot(dir);

    QString list = Path(m_temp.path(), QStringLiteral("export%1.%2").arg(++m_files).arg(format));
    QStringList args{QStringLiteral("export"), dir, QStringLiteral("1"), QStringLiteral("--format"), format};
    if (toFile) {
        args << QStringLiteral("-o") << list;
    }
    const ToolRun exported = RunTool(args);
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    if (!toFile) {
        list = writeList(exported.out, format);
    }
    QCOMPARE(Snapshot(dir), before); // export only reads the data folder

    const QString copy = newFolder();
    const ToolRun added = RunTool({QStringLiteral("add"), copy, QStringLiteral("副本"), list,
                                   QStringLiteral("--unit-size"), QStringLiteral("3")});
    QVERIFY2(added.exitCode == 0, qPrintable(added.err));
    QCOMPARE(RunTool({QStringLiteral("check"), copy}).exitCode, 0);
    // The phonetics come along, each word's once.
    QCOMPARE(FileBytes(Path(copy, PhoneticFileName)), FourPhonetics);
    QVERIFY2(added.text().contains(QStringLiteral("，音标 4 个。")), qPrintable(added.text()));
    if (keepsUnits) {
        QCOMPARE(DumpLines(copy), original);
        QVERIFY2(added.text().contains(QStringLiteral("难点 2 个单词")), qPrintable(added.text()));
    } else {
        // A plain list has no units: the difficult words come back as the duplicates they are.
        QCOMPARE(DumpLines(copy), WithoutDifficultWords(original));
        QVERIFY2(added.text().contains(QStringLiteral("合并重复的单词 2 个")), qPrintable(added.text()));

        // Exported alone, the difficult-word section comes back as a book of its own.
        const ToolRun hard = RunTool({QStringLiteral("export"), dir, QStringLiteral("1"), QStringLiteral("--hard"),
                                      QStringLiteral("--format"), format});
        QCOMPARE(hard.exitCode, 0);
        const QString third = newFolder();
        QCOMPARE(RunTool({QStringLiteral("add"), third, QStringLiteral("难词"), writeList(hard.out, format)}).exitCode,
                 0);
        QStringList expected;
        for (const QString& line : original) {
            if (line.startsWith(QStringLiteral("难点\t"))) {
                expected.append(QStringLiteral("1") + line.mid(2));
            }
        }
        QCOMPARE(DumpLines(third), expected);
        QCOMPARE(FileBytes(Path(third, PhoneticFileName)), QByteArrayLiteral("china\tˈtʃaɪnə  (瓷)\n"));
    }
}

void BookListsTest::export_oneUnitOrTheDifficultWords_toFileOrOutput() {
    const QString dir = folderWithBook();
    // The words' phonetics from the folder; a damaged line is skipped, as the program skips it.
    WriteBytes(Path(dir, PhoneticFileName), QByteArrayLiteral("China\t/ˈtʃaɪnə/\nchina\tˈtʃaɪnə\npear /peə/\n"));
    ToolRun run = RunTool({QStringLiteral("export"), dir, QStringLiteral("1"), QStringLiteral("--unit"),
                           QStringLiteral("2"), QStringLiteral("--format"), QStringLiteral("tsv")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.text(), QStringLiteral("AT&T\t<公司> &amp; 名称\n#1\t第一\nChina\t中国?!\t/ˈtʃaɪnə/\n"));

    // The same bytes to a file, which replaces the one there; the tool says what it wrote.
    const QString file = Path(m_temp.path(), QStringLiteral("hard.csv"));
    WriteBytes(file, QByteArrayLiteral("old"));
    run = RunTool({QStringLiteral("export"), dir, QStringLiteral("1"), QStringLiteral("--hard"),
                   QStringLiteral("--format=csv"), QStringLiteral("-o"), file});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(QStringLiteral("已导出 2 个单词")), qPrintable(run.err));
    QCOMPARE(
        FileBytes(file),
        QStringLiteral("\uFEFF单词,音标,释义\r\npear,\"\",\"n. 梨\na. 梨形的\"\r\nchina,ˈtʃaɪnə,瓷器\r\n").toUtf8());

    // A phonetic file that cannot be read fails the export: its phonetics would be missing.
    QFile::remove(Path(dir, PhoneticFileName));
    QVERIFY(QDir(dir).mkdir(PhoneticFileName));
    run = RunTool({QStringLiteral("export"), dir, QStringLiteral("1"), QStringLiteral("-o"),
                   Path(m_temp.path(), QStringLiteral("none.csv"))});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(PhoneticFileName), qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(Path(m_temp.path(), QStringLiteral("none.csv"))));
    QVERIFY(QDir(dir).rmdir(PhoneticFileName));

    // A unit the book lacks, and a book the folder lacks, are errors that write nothing.
    run = RunTool({QStringLiteral("export"), dir, QStringLiteral("1"), QStringLiteral("--unit"), QStringLiteral("4"),
                   QStringLiteral("-o"), Path(m_temp.path(), QStringLiteral("none.tsv"))});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("没有第 4 单元：它有 3 个单元")), qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(Path(m_temp.path(), QStringLiteral("none.tsv"))));
    run = RunTool({QStringLiteral("export"), dir, QStringLiteral("2")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("没有第 2 本书")), qPrintable(run.err));
}

void BookListsTest::add_refusesWhatABookCannotHold_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected"); // in the message

    QTest::addRow("character_outside_code_page_in_a_meaning")
        << QByteArrayLiteral("word,meaning\napple,苹果\nsong,歌曲♪\n") << QStringLiteral("csv") << QStringList{}
        << QStringLiteral("第 3 行：“歌曲♪”中的字符“♪”（U+266A）不能存入词书");
    QTest::addRow("character_outside_code_page_in_a_word")
        << QByteArrayLiteral("word,meaning\ne\xE2\x80\x8Bmail,电子邮件\n") << QStringLiteral("csv") << QStringList{}
        << QStringLiteral("第 2 行：“e\u200Bmail”中的字符“\u200B”（U+200B）不能存入词书");
    QTest::addRow("kvtml_entry_outside_code_page")
        << QByteArrayLiteral("<?xml version=\"1.0\"?><kvtml version=\"2.0\"><identifiers>"
                             "<identifier id=\"0\"><locale>en</locale></identifier>"
                             "<identifier id=\"1\"><locale>zh</locale></identifier></identifiers><entries>"
                             "<entry id=\"0\"><translation id=\"0\"><text>ok</text></translation>"
                             "<translation id=\"1\"><text>好</text></translation></entry>"
                             "<entry id=\"1\"><translation id=\"0\"><text>smile</text></translation>"
                             "<translation id=\"1\"><text>微笑\xF0\x9F\x98\x80</text></translation></entry>"
                             "</entries></kvtml>")
        << QStringLiteral("kvtml") << QStringList{}
        << QStringLiteral("第 2 个词条：“微笑\U0001F600”中的字符“\U0001F600”（U+1F600）不能存入词书");
    QTest::addRow("word_longer_than_the_window_takes")
        << QByteArray(32768, 'a') + QByteArrayLiteral("\t长\n") << QStringLiteral("tsv") << QStringList{}
        << QStringLiteral("第 1 行：英文单词“aaaaaaaaaaaa…”有 32768 个字符，词书中的单词最多 32767 个字符");
    QTest::addRow("no_english_column") << QByteArrayLiteral("甲,乙\n苹果,梨\n") << QStringLiteral("csv")
                                       << QStringList{} << QStringLiteral("找不到英文单词列");
    QTest::addRow("no_meaning_column") << QByteArrayLiteral("apple,1\npear,2\n") << QStringLiteral("csv")
                                       << QStringList{}
                                       << QStringLiteral("找不到中文释义列：除英文单词列外没有一列含有汉字；"
                                                         "请用 --meaning N 指定释义所在的列（从 1 起的列号）");
    QTest::addRow("column_beyond_the_sheet") << QByteArrayLiteral("apple,苹果\n") << QStringLiteral("csv")
                                             << QStringList{QStringLiteral("--english"), QStringLiteral("1"),
                                                            QStringLiteral("--meaning"), QStringLiteral("3")}
                                             << QStringLiteral("文件只有 2 列");

    // Anki notes tagged as our export tags them: 51 in the difficult-word section.
    QByteArray full = QByteArrayLiteral("#separator:tab\n#html:true\n#tags column:3\nok\t好\t第1单元\n");
    for (int i = 0; i < 51; ++i) {
        full += QStringLiteral("w%1\t词\t难点\n").arg(i).toUtf8();
    }
    QTest::addRow("difficult_words_over_50")
        << full << QStringLiteral("txt") << QStringList{} << QStringLiteral("难点有 51 个单词，词书的难点最多 50 个");
    QTest::addRow("only_difficult_words")
        << QByteArrayLiteral("#separator:tab\n#tags column:3\nok\t好\t难点\n") << QStringLiteral("txt") << QStringList{}
        << QStringLiteral("只有难点里的单词，没有单元");
}

void BookListsTest::add_refusesWhatABookCannotHold() {
    QFETCH(QByteArray, list);
    QFETCH(QString, suffix);
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    const QString dir = newFolder();
    const auto before = Snapshot(dir);

    const ToolRun run =
        RunTool(QStringList{QStringLiteral("add"), dir, QStringLiteral("书"), writeList(list, suffix)} + options);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    QCOMPARE(Snapshot(dir), before);
}

void BookListsTest::badOptions_areUsageErrors_data() {
    QTest::addColumn<QStringList>("args"); // DIR: a folder with a book; LIST: a good list
    QTest::addColumn<QString>("said");

    const QString dir = QStringLiteral("DIR");
    const QString list = QStringLiteral("LIST");
    const QString add = QStringLiteral("add");
    const QString exp = QStringLiteral("export");
    QTest::addRow("unknown_format")
        << QStringList{add, dir, QStringLiteral("书"), list, QStringLiteral("--format"), QStringLiteral("xls")}
        << QStringLiteral("--format 应是 tsv、csv、anki、mnemosyne、kvtml 之一");
    QTest::addRow("lossy_with_value") << QStringList{add, dir, QStringLiteral("书"), list, QStringLiteral("--lossy=1")}
                                      << QStringLiteral("--lossy 不带值");
    QTest::addRow("bundled_with_format") << QStringList{add, dir, QStringLiteral("--bundled"),
                                                        QStringLiteral("--format"), QStringLiteral("csv")}
                                         << QStringLiteral("add --bundled 不带 --format");
    QTest::addRow("bundled_lossy") << QStringList{add, dir, QStringLiteral("--bundled"), QStringLiteral("--lossy")}
                                   << QStringLiteral("add --bundled 不带 --lossy");
    QTest::addRow("empty_column") << QStringList{add, dir, QStringLiteral("书"), list, QStringLiteral("--english=")}
                                  << QStringLiteral("--english 后面缺少列");
    QTest::addRow("unit_and_hard") << QStringList{exp,
                                                  dir,
                                                  QStringLiteral("1"),
                                                  QStringLiteral("--unit"),
                                                  QStringLiteral("1"),
                                                  QStringLiteral("--hard")}
                                   << QStringLiteral("--unit 和 --hard 只能选一个");
    QTest::addRow("unit_zero") << QStringList{exp, dir, QStringLiteral("1"), QStringLiteral("--unit=0")}
                               << QStringLiteral("--unit 应是从 1 起的整数");
    QTest::addRow("export_mnemosyne") << QStringList{exp, dir, QStringLiteral("1"), QStringLiteral("--format"),
                                                     QStringLiteral("mnemosyne")}
                                      << QStringLiteral("--format 应是 tsv、csv、anki、kvtml 之一");
    QTest::addRow("output_without_file") << QStringList{exp, dir, QStringLiteral("1"), QStringLiteral("-o")}
                                         << QStringLiteral("-o 后面缺少值");
    QTest::addRow("output_into_the_data_folder")
        << QStringList{exp, dir, QStringLiteral("1"), QStringLiteral("-o"), dir + QStringLiteral("/d1.dat")}
        << QStringLiteral("-o 的文件不能放在数据文件夹里");
    QTest::addRow("export_without_book") << QStringList{exp, dir} << QStringLiteral("export 需要文件夹和书号");
    QTest::addRow("unit_size_on_export") << QStringList{exp, dir, QStringLiteral("1"), QStringLiteral("--unit-size"),
                                                        QStringLiteral("3")}
                                         << QStringLiteral("不认识的选项 --unit-size");
}

void BookListsTest::badOptions_areUsageErrors() {
    QFETCH(QStringList, args);
    QFETCH(QString, said);
    const QString dir = folderWithBook();
    args.replaceInStrings(QStringLiteral("DIR"), dir);
    args.replaceInStrings(QStringLiteral("LIST"), writeList(SevenWords, QStringLiteral("tsv")));
    const auto before = Snapshot(dir);

    const ToolRun run = RunTool(args);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    QCOMPARE(Snapshot(dir), before);
}

void BookListsTest::add_lossy_replacesOrDropsAndTellsEach() {
    // "ﬁ" has a compatibility form the code page holds, "♪" and the emoji have none; one row
    // keeps nothing of its meaning, and one becomes a word that a later row holds.
    const QString list = writeList(QStringLiteral("word,meaning\n"
                                                  "ﬁne,好♪的\n"
                                                  "smile\U0001F600,微笑\n"
                                                  "note,♪\n"
                                                  "song,歌曲♪\n"
                                                  "ﬁt,合适\n"
                                                  "fit,适合\n")
                                       .toUtf8(),
                                   QStringLiteral("csv"));
    const QString dir = newFolder();
    QCOMPARE(RunTool({QStringLiteral("add"), dir, QStringLiteral("书"), list}).exitCode, 1);

    const ToolRun run = RunTool({QStringLiteral("add"), dir, QStringLiteral("书"), list, QStringLiteral("--lossy")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(DumpLines(dir), (QStringList{QStringLiteral("1\tfine\t好的"), QStringLiteral("1\tsmile\t微笑"),
                                          QStringLiteral("1\tsong\t歌曲"), QStringLiteral("1\tfit\t适合")}));
    const QString out = run.text();
    for (const QString& told : {
             QStringLiteral("第 2 行：“ﬁne”中的字符“ﬁ”（U+FB01）换成了“fi”"),
             QStringLiteral("第 2 行：“好♪的”中的字符“♪”（U+266A）不能存入词书，已删去"),
             QStringLiteral("第 3 行：“smile\U0001F600”中的字符“\U0001F600”（U+1F600）不能存入词书，已删去"),
             QStringLiteral("第 4 行：“♪”中的字符“♪”（U+266A）不能存入词书，已删去"),
             QStringLiteral("第 4 行：“note”删去不能存入的字符后没有英文单词或释义，已跳过"),
             QStringLiteral("第 5 行：“歌曲♪”中的字符“♪”（U+266A）不能存入词书，已删去"),
             QStringLiteral("第 6 行：“ﬁt”替换字符后与第 7 行的“fit”相同，已跳过"),
             QStringLiteral("替换或删去字符 6 个"),
         }) {
        QVERIFY2(out.contains(told), qPrintable(out + QStringLiteral("\nlacks: ") + told));
    }
}

void BookListsTest::add_summary_countsAndCapsTheRemarks() {
    // A GBK sheet as Excel saves it, with a header naming the columns, a duplicate whose meaning
    // is joined and 22 rows without a meaning: twenty are listed, the rest counted.
    QString sheet = QStringLiteral("音标,单词,释义\r\n"
                                   "/apl/,apple,n. 苹果\r\n"
                                   ",pear,n. 梨\r\n"
                                   ",apple,n. 苹果树\r\n"
                                   ",be,v. 是, 表示, 在\r\n"
                                   ",and,conj. 和, 与\r\n"
                                   ",of,prep. 的, 属于\r\n"
                                   ",have,vt. 有, 怀有, 拿\r\n"
                                   ",that,pron. 那, 那个\r\n");
    for (int i = 1; i <= 22; ++i) {
        sheet += QStringLiteral(",empty%1,\r\n").arg(i);
    }
    QStringEncoder gbk("GB18030");
    const QByteArray bytes = gbk.encode(sheet);
    const QString dir = newFolder();
    const ToolRun run =
        RunTool({QStringLiteral("add"), dir, QStringLiteral("表"), writeList(bytes, QStringLiteral("csv"))});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(DumpLines(dir).mid(0, 2),
             (QStringList{QStringLiteral("1\tapple\tn. 苹果\\nn. 苹果树"), QStringLiteral("1\tpear\tn. 梨")}));
    const QStringList lines = run.text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), QStringLiteral("已添加第 1 本书“表”：1 个单元，7 个单词"));
    QCOMPARE(lines.value(1),
             QStringLiteral("按 csv 格式读入（GB18030），合并重复的单词 1 个，跳过 22 行，音标 1 个。"));
    QCOMPARE(lines.value(2), QStringLiteral("跳过的行："));
    QCOMPARE(lines.value(3), QStringLiteral("  第 10 行：“empty1”没有释义，已跳过"));
    QCOMPARE(lines.value(22), QStringLiteral("  第 29 行：“empty20”没有释义，已跳过"));
    QCOMPARE(lines.value(23), QStringLiteral("  ……另有 2 条未列出"));
    QCOMPARE(lines.size(), 24);
}

void BookListsTest::add_phonetics_replaceTheFoldersAndAreCounted() {
    // The folder's own phonetic for "apple" gives way to the list's, the newer; "zebra" keeps its
    // own. A duplicate's other phonetic and one with a control character are left out and told.
    const QString dir = newFolder();
    WriteBytes(Path(dir, PhoneticFileName), QByteArrayLiteral("apple\t/old/\nzebra\t/ˈziːbrə/\n"));
    const QString list = writeList(QStringLiteral("单词,音标,释义\r\n"
                                                  "apple,/ˈæpl/,苹果\r\n"
                                                  "pear,/peə/,梨\r\n"
                                                  "plum,,李子\r\n"
                                                  "pear,/pɛr/,梨树\r\n"
                                                  "fig,/f\x01ɪg/,无花果\r\n")
                                       .toUtf8(),
                                   QStringLiteral("csv"));
    const ToolRun run = RunTool({QStringLiteral("add"), dir, QStringLiteral("水果"), list});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(FileBytes(Path(dir, PhoneticFileName)),
             QByteArrayLiteral("apple\t/ˈæpl/\npear\t/peə/\nzebra\t/ˈziːbrə/\n"));
    QCOMPARE(
        run.text().split(u'\n'),
        (QStringList{QStringLiteral("已添加第 1 本书“水果”：1 个单元，4 个单词"),
                     QStringLiteral("按 csv 格式读入（UTF-8），合并重复的单词 1 个，跳过 0 行，音标 2 个"
                                    "（替换了 1 个原有的音标），略去音标 2 个。"),
                     QStringLiteral("略去的音标："),
                     QStringLiteral("  第 6 行：“fig”的音标不能保存，已略去（音标含有控制字符 U+0001）"),
                     QStringLiteral("  第 5 行：“pear”重复出现，这里的音标“/pɛr/”没有采用，保留“/peə/”"), QString()}));
    QCOMPARE(RunTool({QStringLiteral("check"), dir}).exitCode, 0);

    // Added again, the same phonetics change nothing: none is counted as replaced.
    const ToolRun again = RunTool({QStringLiteral("add"), dir, QStringLiteral("水果二"), list});
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
    QVERIFY2(again.text().contains(QStringLiteral("，音标 2 个，略去音标 2 个。")), qPrintable(again.text()));
}

void BookListsTest::add_damagedPhoneticFile_refusesOnlyAListWithPhonetics() {
    // The strict reading finds fault with the folder's phonetic.tsv: an add that would merge into
    // it is refused before anything is written; one without phonetics leaves the file unread.
    const QString dir = newFolder();
    WriteBytes(Path(dir, PhoneticFileName), QByteArrayLiteral("pear\t/peə/\napple\t/ˈæpl/\n"));
    const auto before = Snapshot(dir);
    ToolRun run = RunTool({QStringLiteral("add"), dir, QStringLiteral("书"),
                           writeList(QByteArrayLiteral("apple\t苹果\t/ˈæpəl/\n"), QStringLiteral("tsv"))});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("phonetic.tsv：第 2 行：单词“apple”应排在第 1 行的“pear”之前"
                                             "（按 UTF-8 字节排序）；没有加入音标，请先修正或删去这个文件")),
             qPrintable(run.err));
    QCOMPARE(Snapshot(dir), before);

    run = RunTool({QStringLiteral("add"), dir, QStringLiteral("书"),
                   writeList(QByteArrayLiteral("apple\t苹果\n"), QStringLiteral("tsv"))});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(FileBytes(Path(dir, PhoneticFileName)), before.value(PhoneticFileName));
    QVERIFY2(!run.text().contains(QStringLiteral("音标")), qPrintable(run.text()));
}

void BookListsTest::add_filesOfOtherPrograms_comeInAsTheyReadThem_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("summary"); // the line after the first
    QTest::addColumn<QStringList>("dump");
    QTest::addColumn<QByteArray>("phonetics"); // phonetic.tsv afterwards; a null array: none

    // Anki's header lines as a spreadsheet pads them.
    QTest::addRow("anki_notes_saved_by_a_spreadsheet")
        << SpreadsheetAnki << QStringLiteral("csv")
        << QStringLiteral("按 anki 格式读入（UTF-8），合并重复的单词 0 个，跳过 0 行。")
        << QStringList{QStringLiteral("1\tabandon\tvt. 放弃；抛弃"), QStringLiteral("1\tability\tn. 能力；才能"),
                       QStringLiteral("1\tabsence\tn. 缺席, 不在"),
                       QStringLiteral("1\tabsorb\tvt. 吸收；吸引\\nvt. 使专心")}
        << QByteArray();
    // Mnemosyne's cards both ways: one entry a word, the meaning's cards counted.
    QTest::addRow("mnemosyne_cards_both_ways")
        << MnemosyneBothWays << QStringLiteral("txt")
        << QStringLiteral("按 mnemosyne 格式读入（UTF-8），合并重复的单词 0 个，跳过 0 行，反向卡片 3 张。")
        << QStringList{QStringLiteral("1\tabandon\tvt. 放弃；抛弃\\nn. 放任"),
                       QStringLiteral("1\tability\tn. 能力；才能"), QStringLiteral("1\tabnormal\ta. 反常的，不正常的"),
                       QStringLiteral("1\taboard\tad. 在船(车)上；上船")}
        << QByteArray();
    // Mnemosyne's vocabulary cards: the pronunciation goes to phonetic.tsv, the notes are left out.
    QTest::addRow("mnemosyne_vocabulary_cards")
        << MnemosyneVocabulary << QStringLiteral("txt")
        << QStringLiteral("按 mnemosyne 格式读入（UTF-8），合并重复的单词 0 个，跳过 0 行，反向卡片 3 张，音标 2 个。")
        << QStringList{QStringLiteral("1\tabandon\tvt. 放弃；抛弃\\nn. 放任"),
                       QStringLiteral("1\tability\tn. 能力；才能"), QStringLiteral("1\tabnormal\ta. 反常的，不正常的"),
                       QStringLiteral("1\taboard\tad. 在船(车)上；上船")}
        << QByteArrayLiteral("abandon\t/əˈbændən/\nability\t/əˈbɪləti/\n");
}

void BookListsTest::add_filesOfOtherPrograms_comeInAsTheyReadThem() {
    QFETCH(QByteArray, list);
    QFETCH(QString, suffix);
    QFETCH(QString, summary);
    QFETCH(QStringList, dump);
    QFETCH(QByteArray, phonetics);
    const QString dir = newFolder();

    const ToolRun run = RunTool({QStringLiteral("add"), dir, QStringLiteral("六级"), writeList(list, suffix)});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.text(), QStringLiteral("已添加第 1 本书“六级”：1 个单元，4 个单词\n") + summary + QLatin1Char('\n'));
    QCOMPARE(DumpLines(dir), dump);
    QCOMPARE(QFileInfo::exists(Path(dir, PhoneticFileName)), !phonetics.isNull());
    if (!phonetics.isNull()) {
        QCOMPARE(FileBytes(Path(dir, PhoneticFileName)), phonetics);
    }
}

QTEST_GUILESS_MAIN(BookListsTest)
#include "BookListsTest.moc"
