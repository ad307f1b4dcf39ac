// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/AtomicFile.h"
#include "data/CodePage.h"
#include "data/FolderLock.h"
#include "data/HelpFile.h"
#include "data/PhoneticFile.h"
#include "data/RecordFile.h"
#include "data/WordBook.h"
#include "record/History.h"
#include "record/HistoryReport.h"
#include "support/Bytes.h"
#include "support/FileSizeLimit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace xinghe;
using namespace xinghe::test;

namespace {

// Holds what one run of the tool gave. exitCode is set from the process only on a normal exit, so
// a crashed or killed child reads as -1 and can never equal the 0, 1 or 2 the tests expect.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the tool; with `room`, its files may not grow beyond that many bytes, as on a full disk.
// `program` is another copy of the tool; `atLimit` says what the limit does to it.
ToolRun RunTool(const QStringList& args, std::optional<qint64> room = std::nullopt,
                const QString& program = QStringLiteral(XINGHE_BOOKS_TOOL),
                test::AtLimit atLimit = test::AtLimit::WriteFails) {
    // With a room, the modifier runs in the forked child before the tool starts. The size limit
    // therefore binds the tool and not this test process, and the lambda captures the limit and
    // the mode by value.
    QProcess process;
    if (room) {
        process.setChildProcessModifier([limit = *room, atLimit] { test::LimitFileSize(limit, atLimit); });
    }
    process.start(program, args);
    // Waits with no timeout, so a hung tool stalls the test rather than being cut off. The exit
    // status read next is only final once the process has ended.
    process.waitForFinished(-1);
    ToolRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Both streams are read after the exit and decoded as UTF-8, so tests compare whole outputs as
    // QString, trailing newlines included.
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Joins a name to a folder with QDir, so "data1" under the temporary folder becomes
// "<temp>/data1". A name such as "no/such" or "bin/xinghe-books" keeps its inner slash.
QString Path(const QString& dir, const QString& name) {
    return QDir(dir).filePath(name);
}

// The bundled books in book order, from the manifest the build reads: title and word list.
QList<std::pair<QString, QString>> BundledBooks() {
    // Splits on LF only and skips empty lines and lines starting with "#". The title is the text
    // before the first tab and the list name is all after it, so "书甲\ta.tsv" gives ("书甲",
    // "a.tsv"). A line with no tab gives the whole line as title and an empty list name.
    QList<std::pair<QString, QString>> books;
    const QString manifest =
        QString::fromUtf8(FileBytes(Path(QStringLiteral(XINGHE_BOOKS_DIR), QStringLiteral("books.txt"))));
    for (const QString& line : manifest.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.startsWith(QLatin1Char('#'))) {
            books.append({line.section(QLatin1Char('\t'), 0, 0), line.section(QLatin1Char('\t'), 1)});
        }
    }
    return books;
}

// Every file of a folder with its bytes, to show that a refused command wrote nothing.
QMap<QString, QByteArray> Snapshot(const QString& dir) {
    // Hidden and system files are included, so a left lock or temporary file shows as a
    // difference. Only files directly in the folder are taken, so a subfolder the tool made would
    // not show. A folder that does not exist gives an empty map.
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        files.insert(name, FileBytes(Path(dir, name)));
    }
    return files;
}

/**
 * A synopsis line ("xinghe-books add 文件夹 书名 词表 [--format 格式] ...") reduced to its shape: the
 * program and the command as they are, options and "|" kept, any other word (a placeholder in
 * either language, a list of formats) made "_", brackets kept.
 */
QString SynopsisShape(const QString& synopsis) {
    // The first two words are copied as they stand. Each later word has its leading "[" and
    // trailing "]" counted off, keeps its core if that starts with "-" or is "|", and otherwise
    // gets "_" in its place; then the brackets are put back. For example "xinghe-books add 文件夹
    // [--format 格式]" becomes "xinghe-books add _ [--format _]".
    QStringList shape;
    // simplified() folds runs of blanks and newlines into one space and trims both ends, so joined
    // continuation lines and the manual page's leading space yield no empty words. An empty text
    // gives one empty word and so an empty shape.
    for (const QString& word : synopsis.simplified().split(QLatin1Char(' '))) {
        if (shape.size() < 2) {
            shape.append(word);
            continue;
        }
        qsizetype from = 0;
        qsizetype to = word.size();
        // Brackets are counted from both ends, so "[[-x]]" keeps all four. A word of brackets
        // only, such as "[]", has an empty core and becomes "[_]".
        while (from < to && word.at(from) == QLatin1Char('[')) {
            ++from;
        }
        while (to > from && word.at(to - 1) == QLatin1Char(']')) {
            --to;
        }
        const QString core = word.sliced(from, to - from);
        // An option is kept whole, including any "=value" glued to it, so option names must match
        // across the texts. "|" stays so that the alternatives of one synopsis keep their count.
        const bool kept = core.startsWith(QLatin1Char('-')) || core == QStringLiteral("|");
        shape.append(word.first(from) + (kept ? core : QStringLiteral("_")) + word.sliced(to));
    }
    return shape.join(QLatin1Char(' '));
}

// The shapes of the synopses among `lines`: each starts with `path` and "xinghe-books " and goes
// on in the lines right after it that are indented deeper than `helpIndent` spaces.
QStringList SynopsisShapes(const QStringList& lines, const QString& path, qsizetype helpIndent) {
    QStringList synopses;
    // open stays true while following lines may still continue the last synopsis. Any line that
    // neither starts a synopsis nor is indented deeper than helpIndent closes it.
    bool open = false;
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        // indexOf of the first non-blank character equals the count of leading blanks, e.g. 8 for
        // "        [--unit-size N]". An empty line counts as 0, so it closes a synopsis for any
        // helpIndent of 0 or more.
        const qsizetype indent = trimmed.isEmpty() ? 0 : line.indexOf(trimmed.at(0));
        // The prefix is cut off, so "build/bin/xinghe-books list DIR" and "xinghe-books list DIR"
        // give the same synopsis. With an empty path, any line starting with the program name and
        // a space opens one.
        if (trimmed.startsWith(path + QStringLiteral("xinghe-books "))) {
            synopses.append(trimmed.sliced(path.size()));
            open = true;
        } else if (open && indent > helpIndent) {
            // A continuation is appended with a space onto the last synopsis; SynopsisShape later
            // folds the extra blanks.
            synopses.last() += QLatin1Char(' ') + trimmed;
        } else {
            open = false;
        }
    }
    // Shapes are made only after all lines are read, because a synopsis may span several lines.
    for (QString& synopsis : synopses) {
        synopsis = SynopsisShape(synopsis);
    }
    return synopses;
}

// Files by name, to lay out in a folder.
using Files = QMap<QString, QByteArray>;

// A data folder (edition "满") of books with the given titles, each of one unit of one entry.
void WriteFolderOfBooks(const QString& dir, const QStringList& titles) {
    // QVERIFY leaves only this helper on failure, so a failed mkpath marks the test failed while
    // the caller carries on.
    QVERIFY(QDir().mkpath(dir));
    QByteArray books;
    // These ten fixed values differ from what new writes in one place: the eighth is 1 here. One
    // unit count of 1 is then appended per book, so three titles give thirteen values.
    QList<qint16> shar{1, 1, 0, 0, 0, 1, 0, 1, 0, 0};
    for (qsizetype i = 0; i < titles.size(); ++i) {
        books += TitleRecord(titles.at(i));
        shar.append(1);
        // Every book gets the same word book: one entry, a with meaning b, in one unit, matching
        // the unit count 1 appended for it. Word books are numbered from 1, so index i names book
        // i + 1.
        WriteBytes(Path(dir, WordBookFileName(int(i + 1))), ScrambledFile::scramble(QByteArrayLiteral("a?*&b?*&!*&")));
    }
    // books.dat holds the titles, then an empty record, then the edition record, in the same order
    // that add keeps.
    WriteBytes(Path(dir, BooksFileName), books + TitleRecord({}) + TitleRecord(QStringLiteral("满")));
    WriteBytes(Path(dir, SharFileName), SharBytes(shar));
    // help.txt is written as GBK text so that a check of the folder can decode it.
    WriteBytes(Path(dir, HelpFileName), Gbk(QStringLiteral("帮助")));
}

// Counts from 1, so ("书", 3) gives 书1, 书2, 书3. A count of 0 gives an empty list.
QStringList Numbered(const QString& stem, int count) {
    QStringList titles;
    for (int i = 1; i <= count; ++i) {
        titles.append(stem + QString::number(i));
    }
    return titles;
}

// The three entries below in units of two: "apple" and "pear", then "cat".
const QByteArray ThreeWords = QByteArrayLiteral("apple\t苹果\npear\t梨\ncat\t猫\n");
// Each entry is word, entry separator, meaning, entry separator, and each unit ends with the unit
// separator. With unit size 2, apple and pear fill unit 1 and cat forms unit 2. Nothing follows,
// because the difficult-word section is empty.
const QString ThreeWordsPlain = QStringLiteral("apple?*&苹果?*&pear?*&梨?*&!*&cat?*&猫?*&!*&");

} // namespace

// Each test runs the built tool as a separate process through RunTool and then reads what it left
// with the data library. Every test thus checks the exit code and messages as well as the bytes on
// disk, with all folders under one temporary folder kept for the whole run.
class BookToolTest final : public QObject {
    Q_OBJECT

  private slots:
    // QTest runs each slot that has a _data partner once per row the partner adds, calling the
    // partner first; QFETCH in the slot reads that row's columns.
    void help_exitsZero();
    void help_hasTheCommandsOfTheReadmeAndManualPage();
    void usageErrors_exitTwoAndWriteNothing_data();
    void usageErrors_exitTwoAndWriteNothing();

    void new_writesEmptyRecordEditionSharAndHelp();
    void new_refusesUsedFolder_data();
    void new_refusesUsedFolder();

    void addListDumpCheck_roundTrip();
    void add_refusesBadInput_data();
    void add_refusesBadInput();
    void add_refusesFiftiethBook();
    void add_unitCountLeavesRoomForSchedule();
    void add_fullDisk_reportsFailureAndKeepsBooks_data();
    void add_fullDisk_reportsFailureAndKeepsBooks();
    void new_fullDisk_reportsFailureAndLeavesNoDataFile();
    void listAndDump_showDifficultWords();
    void dump_oneUnit_data();
    void dump_oneUnit();
    void dumpAndExport_takeTheBookByNumberOrTitle_data();
    void dumpAndExport_takeTheBookByNumberOrTitle();
    void missingFolder_isNamedWhole_data();
    void missingFolder_isNamedWhole();
    void killedAdd_leavesNothingInTheWay();

    void check_findsDamage_data();
    void check_findsDamage();
    void check_acceptsScheduleOfCurrentBook_data();
    void check_acceptsScheduleOfCurrentBook();
    void check_recordOnlyWhenUnreadable_data();
    void check_recordOnlyWhenUnreadable();

    void history_printsTheRecordOfToday();
    void history_unreadableRecordIsNamed();

    void helpText_promisesOnlyWhatIsKept();

    void bundledBooks_everyLineAccepted();
    void addBundled_addsTheMissingBooksByTitle_data();
    void addBundled_addsTheMissingBooksByTitle();
    void addBundled_respectsTheBookLimit_data();
    void addBundled_respectsTheBookLimit();
    void addBundled_badBundledFolderAddsNothing_data();
    void addBundled_badBundledFolderAddsNothing();
    void addBundled_mergesPhoneticsKeepingTheFolders_data();
    void addBundled_mergesPhoneticsKeepingTheFolders();

  private:
    // A new data folder (edition "测试版") inside the temporary folder.
    QString newFolder(const QString& edition = QStringLiteral("测试版"));
    // A copy of the tool, installed beside a share/xinghe/books folder of the given files.
    QString toolWithBundledFiles(const Files& files);
    // Writes the bytes exactly as given to a new list file and returns its path. No newline or
    // encoding is added, so tests control line ends and bytes exactly.
    QString writeList(const QByteArray& bytes);

    // Removed with everything in it when the test object is destroyed, taking every folder, list
    // and tool copy with it.
    QTemporaryDir m_temp;
    // One counter shared by folders, lists, tool prefixes and the folders tests name themselves.
    // It is raised before each use, so names start at 1 and no two paths of one run collide, even
    // across data rows.
    int m_files = 0;
};

// Builds the folder with the tool's own new command, so a test starts from exactly what new
// produces. A failure is only logged, and the test's later checks on the folder then fail.
QString BookToolTest::newFolder(const QString& edition) {
    const QString dir = Path(m_temp.path(), QStringLiteral("data%1").arg(++m_files));
    const ToolRun run = RunTool({QStringLiteral("new"), dir, QStringLiteral("--edition"), edition});
    if (run.exitCode != 0) {
        qWarning() << run.err;
    }
    return dir;
}

// QFile::copy does not overwrite an existing file, so each copy needs the fresh prefix the counter
// gives. Setup failures are only warned about; running the copy then fails the test.
QString BookToolTest::toolWithBundledFiles(const Files& files) {
    const QString prefix = Path(m_temp.path(), QStringLiteral("prefix%1").arg(++m_files));
    const QString tool = Path(prefix, QStringLiteral("bin/xinghe-books"));
    const QString books = Path(prefix, QStringLiteral("share/xinghe/books"));
    if (!QDir().mkpath(Path(prefix, QStringLiteral("bin"))) || !QDir().mkpath(books) ||
        !QFile::copy(QStringLiteral(XINGHE_BOOKS_TOOL), tool)) {
        qWarning() << "could not install a copy of the tool in" << prefix;
    }
    // Each given file goes under share/xinghe/books. An empty map leaves that folder with no
    // manifest at all.
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        WriteBytes(Path(books, file.key()), file.value());
    }
    return tool;
}

QString BookToolTest::writeList(const QByteArray& bytes) {
    const QString path = Path(m_temp.path(), QStringLiteral("list%1.tsv").arg(++m_files));
    WriteBytes(path, bytes);
    return path;
}

// --help must succeed and mention the add command and both add options, --unit-size and --bundled.
void BookToolTest::help_exitsZero() {
    const ToolRun run = RunTool({QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains(QStringLiteral("xinghe-books add")));
    QVERIFY(run.out.contains(QStringLiteral("--unit-size")));
    QVERIFY(run.out.contains(QStringLiteral("--bundled")));
}

void BookToolTest::help_hasTheCommandsOfTheReadmeAndManualPage() {
    // The usage text: "  xinghe-books COMMAND ..." lines, their continuations indented deeper
    // than the six spaces of the help lines.
    const ToolRun run = RunTool({QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    // With an empty path, only lines starting with "xinghe-books " open a synopsis. Demanding at
    // least eight stops a parse that finds nothing from passing by matching two empty lists.
    const QStringList usage = SynopsisShapes(run.out.split(QLatin1Char('\n')), QString(), 6);
    QVERIFY(usage.size() >= 8);

    // The README's block of "build/bin/xinghe-books ..." lines.
    const QString source = QStringLiteral(XINGHE_SOURCE_DIR);
    const QStringList readme = QString::fromUtf8(FileBytes(Path(source, QStringLiteral("README.md")))).split(u'\n');
    // helpIndent 0 lets any indented README line continue a synopsis. The shapes must equal the
    // usage ones in count and order, so a command listed in one text and not the others fails
    // here.
    QCOMPARE(SynopsisShapes(readme, QStringLiteral("build/bin/"), 0), usage);

    // The manual page's SYNOPSIS: one synopsis between ".br" lines, its font requests dropped.
    const QString page = QString::fromUtf8(FileBytes(Path(source, QStringLiteral("dist/xinghe-books.1.in"))));
    const qsizetype from = page.indexOf(QStringLiteral(".SH SYNOPSIS\n"));
    // Searching from one past the SYNOPSIS heading finds the next ".SH " heading, so the slice
    // covers that section alone. The heading line itself is skipped in the loop.
    const qsizetype to = page.indexOf(QStringLiteral(".SH "), from + 1);
    QVERIFY(from >= 0 && to > from);
    QStringList manual;
    // Each ".br" line ends one synopsis. The block's lines are joined with spaces after the markup
    // is stripped: ".B " and ".I " requests lose their three characters, the \fB, \fI and \fR
    // escapes are deleted, and "\-" becomes "-". So "\fB\-\-bundled\fR" reads "--bundled".
    for (const QString& block : page.sliced(from, to - from).split(QStringLiteral(".br\n"))) {
        QString text;
        for (QString line : block.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line.startsWith(QStringLiteral(".SH"))) {
                continue;
            }
            if (line.startsWith(QStringLiteral(".B ")) || line.startsWith(QStringLiteral(".I "))) {
                line = line.sliced(3);
            }
            line.remove(QStringLiteral("\\fB")).remove(QStringLiteral("\\fI")).remove(QStringLiteral("\\fR"));
            text += QLatin1Char(' ') + line.replace(QStringLiteral("\\-"), QStringLiteral("-"));
        }
        // Every block yields an entry, including the last one after the final ".br". The page must
        // therefore hold exactly one synopsis per block for the comparison to pass.
        manual.append(SynopsisShape(text));
    }
    QCOMPARE(manual, usage);
}

void BookToolTest::usageErrors_exitTwoAndWriteNothing_data() {
    QTest::addColumn<QStringList>("args"); // DIR and LIST stand for a data folder and a good list
    QTest::addColumn<QString>("said");     // part of the message; empty: any message

    const QString dir = QStringLiteral("DIR");
    const QString list = QStringLiteral("LIST");
    // A row with an empty "said" accepts any message, since containing an empty string is always
    // true; the test still demands that stderr is not empty.
    QTest::addRow("no_command") << QStringList{} << QString();
    QTest::addRow("unknown_command") << QStringList{QStringLiteral("remove"), dir} << QString();
    QTest::addRow("new_without_edition") << QStringList{QStringLiteral("new"), Path(dir, QStringLiteral("sub"))}
                                         << QString();
    QTest::addRow("add_missing_list") << QStringList{QStringLiteral("add"), dir, QStringLiteral("书")} << QString();
    // --unit-size 0 and 51 are refused here, while other tests use 1, 2 and 30. A word and a
    // missing value are refused too, and both the spaced and the "=" form are parsed.
    QTest::addRow("unit_size_0") << QStringList{QStringLiteral("add"),         dir,
                                                QStringLiteral("书"),          list,
                                                QStringLiteral("--unit-size"), QStringLiteral("0")}
                                 << QString();
    QTest::addRow("unit_size_51") << QStringList{QStringLiteral("add"), dir, QStringLiteral("书"), list,
                                                 QStringLiteral("--unit-size=51")}
                                  << QString();
    QTest::addRow("unit_size_text") << QStringList{QStringLiteral("add"),         dir,
                                                   QStringLiteral("书"),          list,
                                                   QStringLiteral("--unit-size"), QStringLiteral("ten")}
                                    << QString();
    QTest::addRow("unit_size_without_value")
        << QStringList{QStringLiteral("add"), dir, QStringLiteral("书"), list, QStringLiteral("--unit-size")}
        << QString();
    // --edition belongs to new; given to list, it is a usage error rather than being ignored.
    QTest::addRow("option_of_another_command")
        << QStringList{QStringLiteral("list"), dir, QStringLiteral("--edition"), QStringLiteral("x")} << QString();
    // --bundled takes the place of title and list. It may not come with them, with --unit-size, or
    // with a value of its own.
    QTest::addRow("bundled_with_title_and_list")
        << QStringList{QStringLiteral("add"), dir, QStringLiteral("书"), list, QStringLiteral("--bundled")}
        << QString();
    QTest::addRow("bundled_with_unit_size") << QStringList{QStringLiteral("add"), dir, QStringLiteral("--bundled"),
                                                           QStringLiteral("--unit-size"), QStringLiteral("20")}
                                            << QString();
    QTest::addRow("bundled_with_value") << QStringList{QStringLiteral("add"), dir, QStringLiteral("--bundled=yes")}
                                        << QString();
    QTest::addRow("dump_extra_argument") << QStringList{QStringLiteral("dump"), dir, QStringLiteral("1"),
                                                        QStringLiteral("1"), QStringLiteral("2")}
                                         << QStringLiteral(
                                                "多余的参数“2”：dump 只需要文件夹、书号和单元（单元可以不给）");
    QTest::addRow("dump_unit_not_a_number")
        << QStringList{QStringLiteral("dump"), dir, QStringLiteral("1"), QStringLiteral("one")}
        << QStringLiteral("单元应是从 1 起的整数或“难点”：one");
    QTest::addRow("dump_without_book") << QStringList{QStringLiteral("dump"), dir}
                                       << QStringLiteral("dump 需要文件夹和书号");
    QTest::addRow("check_two_folders") << QStringList{QStringLiteral("check"), dir, dir}
                                       << QStringLiteral("check 只需要一个文件夹");
    // Each of 0, 367 and "week" gets a row named after it, and all three expect the same range
    // message.
    for (const char* days : {"0", "367", "week"}) {
        QTest::addRow("history_days_%s", days)
            << QStringList{QStringLiteral("history"), dir, QStringLiteral("--days"), QString::fromLatin1(days)}
            << QStringLiteral("--days 应是 1 到 366 之间的整数");
    }
    QTest::addRow("history_without_folder")
        << QStringList{QStringLiteral("history")} << QStringLiteral("history 需要一个文件夹");
}

// Every "DIR" and "LIST" in the row's arguments becomes the path of a fresh folder and a valid
// three-word list. Each refusal therefore comes from the arguments alone, not from bad data.
void BookToolTest::usageErrors_exitTwoAndWriteNothing() {
    QFETCH(QStringList, args);
    QFETCH(QString, said);
    const QString dir = newFolder();
    const QString list = writeList(ThreeWords);
    args.replaceInStrings(QStringLiteral("DIR"), dir);
    args.replaceInStrings(QStringLiteral("LIST"), list);
    const auto before = Snapshot(dir);

    const ToolRun run = RunTool(args);
    // Exit code 2 marks a usage error, apart from the 1 of refused data in other tests. The folder
    // must be byte-equal afterwards, and no "sub" may appear, which new would create if the
    // missing --edition were not caught first.
    QCOMPARE(run.exitCode, 2);
    QVERIFY(!run.err.isEmpty());
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    QCOMPARE(Snapshot(dir), before);
    QVERIFY(!QFileInfo::exists(Path(dir, QStringLiteral("sub"))));
}

void BookToolTest::new_writesEmptyRecordEditionSharAndHelp() {
    // Neither this folder nor its parent exists yet, so new must create both.
    const QString dir = Path(m_temp.path(), QStringLiteral("fresh/data"));
    const ToolRun run = RunTool({QStringLiteral("new"), dir, QStringLiteral("--edition"), QStringLiteral("开源")});
    QCOMPARE(run.exitCode, 0);

    // Exactly these three files, in name order: an empty folder gets no word book, schedule or
    // record.
    QCOMPARE(QDir(dir).entryList(QDir::Files),
             (QStringList{QStringLiteral("books.dat"), QStringLiteral("help.txt"), QStringLiteral("shar.dat")}));
    // With no books, books.dat is just the empty record followed by the edition record.
    QCOMPARE(FileBytes(Path(dir, BooksFileName)), TitleRecord({}) + TitleRecord(QStringLiteral("开源")));
    // BookNo 1, UnitNo 1, SoundOn 1; PlanMode, ReturnUnit, BookDone, HideChn, FirstRun, 9 and 10 are 0.
    QCOMPARE(FileBytes(Path(dir, SharFileName)), SharBytes({1, 1, 0, 0, 0, 1, 0, 0, 0, 0}));

    // ReadBookList must parse the result as no titles and the edition "开源", so the tool and the
    // library agree on the layout.
    auto books = ReadBookList(dir);
    QVERIFY(books.ok());
    QVERIFY(books->titles.isEmpty());
    QCOMPARE(books->title, QStringLiteral("开源"));

    // help.txt is code page 936 text that names every activity and both plans.
    auto decoded = CodePage936::decode(FileBytes(Path(dir, HelpFileName)));
    QVERIFY(decoded.ok());
    // ReadHelpText must report no problem and return the same text as decoding the bytes directly.
    const HelpText help = ReadHelpText(dir);
    QVERIFY(!help.problem);
    QCOMPARE(help.text, decoded.value());
    for (const QString& name :
         {QStringLiteral("背单词"), QStringLiteral("测  验"), QStringLiteral("单词浏览"), QStringLiteral("后台朗读"),
          QStringLiteral("查读音"), QStringLiteral("用户自定"), QStringLiteral("系统引导"), QStringLiteral("难点")}) {
        QVERIFY2(help.text.contains(name), qPrintable(name));
    }
}

void BookToolTest::new_refusesUsedFolder_data() {
    QTest::addColumn<QString>("fileName");
    // One row per file that marks a folder as in use: the three that new writes, the schedule
    // UnitStr.dat, and a word book other than the first.
    for (const char* name : {"books.dat", "shar.dat", "help.txt", "UnitStr.dat", "d3.dat"}) {
        QTest::addRow("%s", name) << QString::fromLatin1(name);
    }
}

// The folder holds one such file plus an unrelated notes.txt. new must exit 1, name the file it
// found, and leave both files byte-equal.
void BookToolTest::new_refusesUsedFolder() {
    QFETCH(QString, fileName);
    const QString dir = Path(m_temp.path(), QStringLiteral("used%1").arg(++m_files));
    QVERIFY(QDir().mkpath(dir));
    WriteBytes(Path(dir, fileName), QByteArrayLiteral("kept"));
    WriteBytes(Path(dir, QStringLiteral("notes.txt")), QByteArrayLiteral("not data"));
    const auto before = Snapshot(dir);

    const ToolRun run = RunTool({QStringLiteral("new"), dir, QStringLiteral("--edition"), QStringLiteral("开源")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(fileName), qPrintable(run.err));
    QCOMPARE(Snapshot(dir), before);
}

void BookToolTest::addListDumpCheck_roundTrip() {
    const QString dir = newFolder();
    // CR LF line ends, an empty line (skipped, still counted), a line break in a meaning, and
    // "?", "!" and "*" that form no separator.
    const QString list = writeList(QByteArrayLiteral("apple\t苹果\r\n"
                                                     "pear\tn. 梨\\na. 梨形的\r\n"
                                                     "\r\n"
                                                     "cat\t猫\r\n"
                                                     "dog?\t狗?!*\r\n"
                                                     "zoo\t动物园\r\n"));
    // Unit size 2 over five words gives three units: apple and pear, cat and dog?, then zoo alone,
    // since (5 + 1) / 2 = 3.
    ToolRun run = RunTool({QStringLiteral("add"), dir, QStringLiteral("测试书"), list, QStringLiteral("--unit-size"),
                           QStringLiteral("2")});
    QCOMPARE(run.exitCode, 0);

    // Units of two, each closed by the unit separator; the difficult-word section is empty.
    auto plain = ScrambledFile::read(Path(dir, QStringLiteral("d1.dat")));
    QVERIFY(plain.ok());
    // The two characters "\n" inside pear's meaning become CR LF in the word book. The "?", "!"
    // and "*" on dog's line stay as they are, because only the full three-character sequences
    // separate.
    QCOMPARE(plain.value(), Gbk(QStringLiteral("apple?*&苹果?*&pear?*&n. 梨\r\na. 梨形的?*&!*&"
                                               "cat?*&猫?*&dog??*&狗?!*?*&!*&"
                                               "zoo?*&动物园?*&!*&")));
    // The book's title takes the first record, and the empty record and the edition record move
    // down one place each.
    QCOMPARE(FileBytes(Path(dir, BooksFileName)),
             TitleRecord(QStringLiteral("测试书")) + TitleRecord({}) + TitleRecord(QStringLiteral("测试版")));
    // One unit count, 3, is appended to the ten values new wrote.
    QCOMPARE(FileBytes(Path(dir, SharFileName)), SharBytes({1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 3}));
    auto text = DecodeBookText(plain.value(), QStringLiteral("d1.dat"));
    QVERIFY(text.ok());
    // The decoded text is read as the program reads it: unit 2 holds cat and dog? with their
    // meanings unchanged.
    QVERIFY(HardSectionEmpty(text.value()));
    QCOMPARE(UnitEntries(text.value(), 2), (QList<WordEntry>{{QStringLiteral("cat"), QStringLiteral("猫")},
                                                             {QStringLiteral("dog?"), QStringLiteral("狗?!*")}}));

    run = RunTool({QStringLiteral("list"), dir});
    QCOMPARE(run.exitCode, 0);
    // list counts from the word book: 3 units and 5 words, the empty line not counted as a word.
    QCOMPARE(run.out, QStringLiteral("版本：测试版，共 1 本书\n"
                                     "1. 测试书：3 个单元，5 个单词，难点 0 个单词\n"));

    run = RunTool({QStringLiteral("dump"), dir, QStringLiteral("1")});
    QCOMPARE(run.exitCode, 0);
    // dump prints unit number, word and meaning on each line. The CR LF inside a meaning comes
    // back as the two characters "\n", so every entry stays on one output line.
    QCOMPARE(run.out, QStringLiteral("1\tapple\t苹果\n"
                                     "1\tpear\tn. 梨\\na. 梨形的\n"
                                     "2\tcat\t猫\n"
                                     "2\tdog?\t狗?!*\n"
                                     "3\tzoo\t动物园\n"));

    // check must find nothing and write nothing to stderr for a folder built only by the tool.
    run = RunTool({QStringLiteral("check"), dir});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());

    // A second book (LF line ends, no newline at the end): the empty record and the edition
    // title move down again, and its unit count goes to record 12.
    run = RunTool({QStringLiteral("add"), dir, QStringLiteral("Book 2"), writeList(QByteArrayLiteral("one\t一"))});
    // The last line of that list has no newline and no --unit-size was given, yet it is accepted
    // and its one word becomes one unit.
    QCOMPARE(run.exitCode, 0);
    auto books = ReadBookList(dir);
    QVERIFY(books.ok());
    QCOMPARE(books->titles, (QStringList{QStringLiteral("测试书"), QStringLiteral("Book 2")}));
    QCOMPARE(books->title, QStringLiteral("测试版"));
    // Four records: two titles, the empty record and the edition.
    QCOMPARE(FileBytes(Path(dir, BooksFileName)).size(), 4 * BookRecordLength);
    // UnitCount(2) is where the second book's count is kept; one word gives 1.
    QCOMPARE(ReadShar(dir, UnitCount(2)).valueOr(-1), qint16(1));
    QCOMPARE(ScrambledFile::read(Path(dir, QStringLiteral("d2.dat"))).valueOr({}),
             QByteArrayLiteral("one?*&") + Gbk(QStringLiteral("一")) + QByteArrayLiteral("?*&!*&"));
    QCOMPARE(RunTool({QStringLiteral("check"), dir}).exitCode, 0);
}

void BookToolTest::add_refusesBadInput_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected"); // in the message

    const QString title = QStringLiteral("测试书");
    QTest::addRow("line_without_tab") << QByteArrayLiteral("apple\t苹果\npear 梨\n") << title
                                      << QStringLiteral("第 2 行");
    // A line must have exactly one tab between word and meaning. A further field, here a phonetic
    // and a part of speech, is refused rather than dropped.
    QTest::addRow("three_tabs") << QByteArrayLiteral("apple\t苹果\t/ˈæpl/\tn.\n") << title << QStringLiteral("第 1 行");
    QTest::addRow("empty_word") << QByteArrayLiteral("apple\t苹果\n\t梨\n") << title << QStringLiteral("第 2 行");
    // A space at the end of a word is refused, not trimmed.
    QTest::addRow("space_after_word") << QByteArrayLiteral("apple \t苹果\n") << title << QStringLiteral("第 1 行");
    // Either separator inside a word or meaning is refused, since once written to the word book it
    // would split a unit or an entry.
    QTest::addRow("unit_separator_in_word")
        << QByteArrayLiteral("apple\t苹果\nmy!*&word\t词\n") << title << QStringLiteral("第 2 行");
    QTest::addRow("entry_separator_in_meaning")
        << QByteArrayLiteral("\n\napple\t苹?*&果\n") << title << QStringLiteral("第 3 行");
    // The emoji has no code page 936 form. The message quotes the whole meaning, the character and
    // its code point.
    QTest::addRow("outside_code_page") << QByteArrayLiteral("apple\t苹果\npear\t梨\ncat\t猫\xF0\x9F\x98\x80\n") << title
                                       << QStringLiteral(
                                              "第 3 行：“猫\U0001F600”中的字符“\U0001F600”（U+1F600）不能存入词书");
    QTest::addRow("control_character") << QByteArrayLiteral("apple\t苹\x1F果\n") << title << QStringLiteral("第 1 行");
    // A list of blank lines only, LF or CR LF, has no words and is refused.
    QTest::addRow("no_words") << QByteArrayLiteral("\n\r\n") << title << QStringLiteral("没有单词");
    // 25 Chinese characters are 50 bytes; one more letter is too long.
    QTest::addRow("title_51_bytes") << ThreeWords << QString(25, QChar(u'书')) + QLatin1Char('a')
                                    << QStringLiteral("51 字节");
    QTest::addRow("title_empty") << ThreeWords << QString() << QStringLiteral("书名为空");
    // The title is checked against the code page just as the words are, and the message names the
    // character.
    QTest::addRow("title_outside_code_page")
        << ThreeWords << QStringLiteral("书\U0001F600") << QStringLiteral("\U0001F600");
}

// Each refusal exits 1 and must leave the folder byte-equal, so no partial word book or changed
// books.dat remains.
void BookToolTest::add_refusesBadInput() {
    QFETCH(QByteArray, list);
    QFETCH(QString, title);
    QFETCH(QString, expected);
    const QString dir = newFolder();
    const auto before = Snapshot(dir);

    const ToolRun run = RunTool({QStringLiteral("add"), dir, title, writeList(list)});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    QCOMPARE(Snapshot(dir), before);
}

void BookToolTest::add_refusesFiftiethBook() {
    const QString dir = Path(m_temp.path(), QStringLiteral("full"));
    // The folder already holds MaxBooks books. One more is refused with a message naming 49, and
    // nothing is written.
    WriteFolderOfBooks(dir, Numbered(QStringLiteral("书"), MaxBooks));
    const auto before = Snapshot(dir);

    const ToolRun run = RunTool({QStringLiteral("add"), dir, QStringLiteral("第五十本"), writeList(ThreeWords)});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("49")), qPrintable(run.err));
    QCOMPARE(Snapshot(dir), before);
}

// The guided plan numbers units + 2 items in 16 bits, the difficult-word section among them.
void BookToolTest::add_unitCountLeavesRoomForSchedule() {
    const QString dir = newFolder();
    QByteArray list;
    // 32766 one-word lines at unit size 1 make 32766 units, one too many: 32766 + 2 is above
    // 32767, the largest qint16. The message names the limit, 32765.
    for (int i = 1; i <= 32766; ++i) {
        list += "w" + QByteArray::number(i) + "\tx\n";
    }
    const auto before = Snapshot(dir);
    ToolRun run = RunTool({QStringLiteral("add"), dir, QStringLiteral("太多"), writeList(list),
                           QStringLiteral("--unit-size"), QStringLiteral("1")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("32765")), qPrintable(run.err));
    QCOMPARE(Snapshot(dir), before);

    // lastIndexOf finds where the line "w32766" starts, and chopping size minus that index drops
    // the whole last line. That leaves 32765 words, and 32765 + 2 = 32767 fits.
    list.chop(list.size() - list.lastIndexOf("w32766"));
    run = RunTool({QStringLiteral("add"), dir, QStringLiteral("最多"), writeList(list), QStringLiteral("--unit-size"),
                   QStringLiteral("1")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // The count is read back as a qint16 and holds the largest value accepted.
    QCOMPARE(ReadShar(dir, UnitCount(1)).valueOr(-1), qint16(32765));
}

// books.dat makes a book visible, so it is written last; a disk too full for any of the files
// reports the failure and leaves the book list as it was.
void BookToolTest::add_fullDisk_reportsFailureAndKeepsBooks_data() {
    QTest::addColumn<qint64>("room");
    QTest::addColumn<QString>("failed");
    // The word book is 44 bytes, the new books.dat 156.
    QTest::addRow("word_book_too_large") << qint64(40) << QStringLiteral("d1.dat");
    // 40 bytes is below the word book's size, so the first write fails. 150 lets the word book
    // through but not books.dat.
    QTest::addRow("books_dat_too_large") << qint64(150) << BooksFileName;
}

void BookToolTest::add_fullDisk_reportsFailureAndKeepsBooks() {
    QFETCH(qint64, room);
    QFETCH(QString, failed);
    const QString dir = newFolder();
    const auto before = Snapshot(dir);

    const ToolRun run = RunTool({QStringLiteral("add"), dir, QStringLiteral("测试书"), writeList(ThreeWords),
                                 QStringLiteral("--unit-size"), QStringLiteral("2")},
                                room);
    QCOMPARE(run.exitCode, 1);
    // The message names the file that failed, followed by its write error.
    QVERIFY2(run.err.contains(failed + QStringLiteral("：无法写入：")), qPrintable(run.err));
    // Whichever write failed, books.dat keeps its old bytes and list still shows no book.
    QCOMPARE(FileBytes(Path(dir, BooksFileName)), before.value(BooksFileName));
    QCOMPARE(RunTool({QStringLiteral("list"), dir}).out, QStringLiteral("版本：测试版，共 0 本书\n"));
    // When books.dat is the write that failed, the word book written before it may remain. The
    // whole folder is therefore compared only when the word book itself failed.
    if (failed != BooksFileName) {
        QCOMPARE(Snapshot(dir), before);
    }

    // With room again, the same command adds the book.
    QCOMPARE(RunTool({QStringLiteral("add"), dir, QStringLiteral("测试书"), writeList(ThreeWords),
                      QStringLiteral("--unit-size"), QStringLiteral("2")})
                 .exitCode,
             0);
    // The unlimited rerun succeeds over whatever the failed run left. It writes the usual word
    // book, and check finds the folder sound.
    QCOMPARE(ScrambledFile::read(Path(dir, QStringLiteral("d1.dat"))).valueOr({}), Gbk(ThreeWordsPlain));
    QCOMPARE(RunTool({QStringLiteral("check"), dir}).exitCode, 0);
}

void BookToolTest::new_fullDisk_reportsFailureAndLeavesNoDataFile() {
    const QString dir = Path(m_temp.path(), QStringLiteral("tight"));
    // 50 bytes is too little for new to finish.
    const ToolRun run =
        RunTool({QStringLiteral("new"), dir, QStringLiteral("--edition"), QStringLiteral("开源")}, qint64(50));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("无法写入：")), qPrintable(run.err));
    // No file may remain, hidden ones included, so no half-written data file is left. A folder
    // that was never made lists as empty too, so this holds either way.
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

void BookToolTest::listAndDump_showDifficultWords() {
    const QString dir = newFolder();
    QCOMPARE(RunTool({QStringLiteral("add"), dir, QStringLiteral("测试书"), writeList(ThreeWords),
                      QStringLiteral("--unit-size=2")})
                 .exitCode,
             0);
    // The program itself appends a failed word, with a two-line meaning.
    const QString book = Path(dir, QStringLiteral("d1.dat"));
    // AppendHardEntry is the library call that adds a difficult word to a word book; here it must
    // report Added.
    auto appended = AppendHardEntry(book, QStringLiteral("pear"), QStringLiteral("n. 梨\r\na. 梨形的"));
    QVERIFY(appended.ok());
    QCOMPARE(appended.value(), HardAppend::Added);

    ToolRun run = RunTool({QStringLiteral("list"), dir});
    QCOMPARE(run.exitCode, 0);
    // The difficult word is counted apart from the units: 2 units, 3 words, and 1 difficult word.
    QVERIFY2(run.out.contains(QStringLiteral("1. 测试书：2 个单元，3 个单词，难点 1 个单词")), qPrintable(run.out));
    run = RunTool({QStringLiteral("dump"), dir, QStringLiteral("1")});
    QCOMPARE(run.exitCode, 0);
    // The difficult section comes last, labelled "难点" in the unit column, with its CR LF meaning
    // printed as "\n".
    QVERIFY2(run.out.endsWith(QStringLiteral("2\tcat\t猫\n难点\tpear\tn. 梨\\na. 梨形的\n")), qPrintable(run.out));
    QCOMPARE(RunTool({QStringLiteral("check"), dir}).exitCode, 0);

    // The folder has only book 1, so asking for book 2 exits 1 with nothing on stdout.
    run = RunTool({QStringLiteral("dump"), dir, QStringLiteral("2")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
}

void BookToolTest::dump_oneUnit_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addRow("first") << QStringLiteral("1") << 0 << QStringLiteral("1\tapple\t苹果\n1\tpear\t梨\n");
    QTest::addRow("last") << QStringLiteral("2") << 0 << QStringLiteral("2\tcat\t猫\n");
    QTest::addRow("difficult_words_by_name") << QStringLiteral("难点") << 0 << QStringLiteral("难点\tpear\t梨\n");
    // With 2 units, unit number 3 is the difficult section, the same as naming it. 4 is past the
    // book.
    QTest::addRow("difficult_words_by_number") << QStringLiteral("3") << 0 << QStringLiteral("难点\tpear\t梨\n");
    QTest::addRow("past_the_book") << QStringLiteral("4") << 1 << QString();
}

void BookToolTest::dump_oneUnit() {
    QFETCH(QString, unit);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    const QString dir = newFolder();
    QCOMPARE(RunTool({QStringLiteral("add"), dir, QStringLiteral("测试书"), writeList(ThreeWords),
                      QStringLiteral("--unit-size=2")})
                 .exitCode,
             0);
    QVERIFY(AppendHardEntry(Path(dir, QStringLiteral("d1.dat")), QStringLiteral("pear"), QStringLiteral("梨")).ok());

    // The optional fourth argument picks one unit, and dump prints only that unit's lines.
    const ToolRun run = RunTool({QStringLiteral("dump"), dir, QStringLiteral("1"), unit});
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, out);
    if (exitCode != 0) {
        // The message for a unit past the book gives the book's unit count and how the difficult
        // section is written.
        QCOMPARE(run.err, QStringLiteral("xinghe-books：第 1 本书没有第 4 单元：它有 2 个单元，难点写作“难点”\n"));
    }
}

void BookToolTest::dumpAndExport_takeTheBookByNumberOrTitle_data() {
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("bookNo"); // the book named; 0: none
    QTest::addColumn<QString>("error");

    // The titles by book number are: 1 大学英语六级, 2 "1", 3 a four-digit number, 4 我的 生词本, and 5 and 6
    // both 生词.
    QTest::addRow("number") << QStringLiteral("3") << 3 << QString();
    QTest::addRow("title") << QStringLiteral("大学英语六级") << 1 << QString();
    QTest::addRow("title_with_a_space") << QStringLiteral("我的 生词本") << 4 << QString();
    // A number names the book of that number, also where another book has it as its title; a
    // number past the last book is a title.
    QTest::addRow("number_before_title") << QStringLiteral("1") << 1 << QString();
    // That number is greater than the six books, so it is taken as a title, which book 3 has.
    QTest::addRow("title_past_the_last_number") << QStringLiteral("2026") << 3 << QString();
    QTest::addRow("unknown_title") << QStringLiteral("六级") << 0
                                   << QStringLiteral(
                                          "books.dat：没有书名为“六级”的书；用 list 可以看到各本书的书号和书名");
    // A title shared by two books is refused with both book numbers rather than resolved to the
    // first.
    QTest::addRow("title_of_two_books") << QStringLiteral("生词") << 0
                                        << QStringLiteral("books.dat：有 2 本书的书名是“生词”（第 5、6 本），请用书号");
    // No book has the title "7" and there are only six books, so the error names the number and
    // the count.
    QTest::addRow("number_past_the_last_book")
        << QStringLiteral("7") << 0 << QStringLiteral("books.dat：没有第 7 本书（共 6 本）");
}

void BookToolTest::dumpAndExport_takeTheBookByNumberOrTitle() {
    QFETCH(QString, book);
    QFETCH(int, bookNo);
    QFETCH(QString, error);
    // Six books of one word each, "w1" to "w6", with titles as `list` shows them.
    const QString dir = newFolder();
    const QStringList titles{QStringLiteral("大学英语六级"), QStringLiteral("1"),    QStringLiteral("2026"),
                             QStringLiteral("我的 生词本"),  QStringLiteral("生词"), QStringLiteral("生词")};
    // Each book gets one word, w1 to w6, in one unit, so the printed word shows which book was
    // taken.
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const QByteArray list = QStringLiteral("w%1\t词\n").arg(i + 1).toUtf8();
        const ToolRun added = RunTool({QStringLiteral("add"), dir, titles.at(i), writeList(list)});
        QVERIFY2(added.exitCode == 0, qPrintable(added.err));
    }

    const ToolRun dump = RunTool({QStringLiteral("dump"), dir, book});
    const ToolRun exported = RunTool({QStringLiteral("export"), dir, book});
    // dump and export must choose the book the same way and report the same error. The error is
    // prefixed with the program name and the path of books.dat in the folder.
    for (const ToolRun& run : {dump, exported}) {
        QCOMPARE(run.exitCode, bookNo > 0 ? 0 : 1);
        QCOMPARE(run.err, error.isEmpty() ? QString() : QStringLiteral("xinghe-books：%1/%2\n").arg(dir, error));
    }
    // dump puts the unit number 1 in front; export prints only word and meaning.
    QCOMPARE(dump.out, bookNo > 0 ? QStringLiteral("1\tw%1\t词\n").arg(bookNo) : QString());
    QCOMPARE(exported.out, bookNo > 0 ? QStringLiteral("w%1\t词\n").arg(bookNo) : QString());
}

// Files are named by their whole path, so a learner sees which folder was meant.
void BookToolTest::missingFolder_isNamedWhole_data() {
    QTest::addColumn<QStringList>("args"); // DIR stands for the folder
    QTest::addColumn<QString>("named");    // relative to the temporary folder
    const QString dir = QStringLiteral("DIR");
    // The expected text is relative to the temporary folder and joined to it in the test, so the
    // message must carry the whole path.
    QTest::addRow("list_no_folder") << QStringList{QStringLiteral("list"), dir}
                                    << QStringLiteral("no/such：文件夹不存在");
    QTest::addRow("dump_no_folder") << QStringList{QStringLiteral("dump"), dir, QStringLiteral("1")}
                                    << QStringLiteral("no/such：文件夹不存在");
    QTest::addRow("add_no_folder") << QStringList{QStringLiteral("add"), dir, QStringLiteral("书"),
                                                  QStringLiteral("LIST")}
                                   << QStringLiteral("no/such：文件夹不存在");
    QTest::addRow("check_no_folder") << QStringList{QStringLiteral("check"), dir}
                                     << QStringLiteral("no/such：文件夹不存在");
    QTest::addRow("history_no_folder") << QStringList{QStringLiteral("history"), dir}
                                       << QStringLiteral("no/such：文件夹不存在");
    // A folder that exists but has no books.dat is named through the missing file instead.
    QTest::addRow("list_empty_folder") << QStringList{QStringLiteral("list"), QStringLiteral("EMPTY")}
                                       << QStringLiteral("empty/books.dat：文件不存在");
}

void BookToolTest::missingFolder_isNamedWhole() {
    QFETCH(QStringList, args);
    QFETCH(QString, named);
    const QString empty = Path(m_temp.path(), QStringLiteral("empty"));
    QVERIFY(QDir().mkpath(empty));
    args.replaceInStrings(QStringLiteral("DIR"), Path(m_temp.path(), QStringLiteral("no/such")));
    args.replaceInStrings(QStringLiteral("EMPTY"), empty);
    // add gets a real list, so the missing folder is the only fault it can report.
    args.replaceInStrings(QStringLiteral("LIST"), writeList(ThreeWords));
    const ToolRun run = RunTool(args);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(Path(m_temp.path(), named)), qPrintable(run.err));
}

// An `add` killed while it writes leaves its lock and a temporary file: the next writing command
// takes the folder over at once, and removes the temporary file once it is old.
void BookToolTest::killedAdd_leavesNothingInTheWay() {
    const QString dir = newFolder();
    // Room for the lock file and the word book (44 bytes), not for books.dat (156).
    const ToolRun killed = RunTool({QStringLiteral("add"), dir, QStringLiteral("测试书"), writeList(ThreeWords),
                                    QStringLiteral("--unit-size"), QStringLiteral("2")},
                                   qint64(150), QStringLiteral(XINGHE_BOOKS_TOOL), test::AtLimit::Crash);
    // With AtLimit::Crash the tool does not end normally at the limit, so RunTool records -1.
    QCOMPARE(killed.exitCode, -1);
    QVERIFY(QFileInfo::exists(Path(dir, FolderLockFileName)));
    // Only names that IsTemporaryFileName accepts are kept, and exactly one must be left from the
    // interrupted write.
    QStringList left = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    left.removeIf([](const QString& name) { return !IsTemporaryFileName(name); });
    QCOMPARE(left.size(), 1);
    const QString stale = Path(dir, left.constFirst());

    // The next add runs at once over the left lock and must succeed, adding the book the killed
    // run never made visible.
    ToolRun run = RunTool({QStringLiteral("add"), dir, QStringLiteral("测试书"), writeList(ThreeWords),
                           QStringLiteral("--unit-size"), QStringLiteral("2")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(QFileInfo::exists(stale)); // a write might still own it, for all the tool knows
    QFile file(stale);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Moving the modification time 11 minutes back makes the file old enough to be removed, where
    // its fresh age in the previous run was not.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-11 * 60), QFileDevice::FileModificationTime));
    file.close();

    // This add must leave exactly the five data files: no lock and no temporary file.
    run = RunTool({QStringLiteral("add"), dir, QStringLiteral("Book 2"), writeList(QByteArrayLiteral("one\t一"))});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(stale));
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("books.dat"), QStringLiteral("d1.dat"), QStringLiteral("d2.dat"),
                          QStringLiteral("help.txt"), QStringLiteral("shar.dat")}));
}

void BookToolTest::check_findsDamage_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("plain"); // the file's new content; a null array removes it
    QTest::addColumn<bool>("scrambled");
    QTest::addColumn<QString>("expected"); // in the problem line

    const QString d1 = QStringLiteral("d1.dat");
    const QByteArray good = Gbk(ThreeWordsPlain);
    // ThreeWordsPlain has two unit separators for its two units. Dropping the last three bytes
    // leaves one, and appending another gives three; the message names the count found.
    QTest::addRow("one_separator_too_few") << d1 << good.chopped(3) << true << QStringLiteral("1 个单元分隔符");
    QTest::addRow("one_separator_too_many")
        << d1 << good + QByteArrayLiteral("!*&") << true << QStringLiteral("3 个单元分隔符");
    // The bytes of 梨 are replaced with two bytes the row names a bad GBK sequence; the message
    // names the word book.
    QTest::addRow("bad_gbk_byte") << d1 << QByteArray(good).replace(Gbk(QStringLiteral("梨")), "\x81\x30") << true
                                  << d1;
    // One trailing byte begins a character that nothing completes.
    QTest::addRow("cut_off_character") << d1 << good + QByteArrayLiteral("\xC0") << true << d1;
    // pear has a word but no meaning before the unit separator, so unit 1 holds an incomplete
    // entry.
    QTest::addRow("entry_without_meaning") << d1 << Gbk(QStringLiteral("apple?*&苹果?*&pear?*&!*&cat?*&猫?*&!*&"))
                                           << true << QStringLiteral("第 1 单元有不完整的词条");
    // A word with no meaning appended after the last unit falls into the difficult section.
    QTest::addRow("broken_difficult_word")
        << d1 << good + QByteArrayLiteral("dog?*&") << true << QStringLiteral("难点有不完整的词条");
    // A null array removes the word book, and the message names it.
    QTest::addRow("word_book_missing") << d1 << QByteArray() << true << d1;
    // shar.dat with only the ten fixed values lacks book 1's unit count. The next row gives a
    // count, but of 0, which is refused too.
    QTest::addRow("shar_without_unit_count")
        << SharFileName << SharBytes({1, 1, 0, 0, 0, 1, 0, 0, 0, 0}) << false << SharFileName;
    QTest::addRow("unit_count_zero") << SharFileName << SharBytes({1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0}) << false
                                     << QStringLiteral("单元数");
    // The current unit, 4, is past the 2 units and the difficult section that follows them as unit
    // 3.
    QTest::addRow("unit_beyond_difficult_words")
        << SharFileName << SharBytes({1, 4, 0, 0, 0, 1, 0, 0, 0, 0, 2}) << false << QStringLiteral("当前单元");
    // A books.dat of the title record alone has neither the empty record nor the edition record.
    QTest::addRow("books_without_empty_record")
        << BooksFileName << TitleRecord(QStringLiteral("测试书")) << false << BooksFileName;
    // help.txt must exist and decode in code page 936.
    QTest::addRow("help_bad_byte") << HelpFileName << QByteArrayLiteral("\x81") << false << HelpFileName;
    QTest::addRow("help_missing") << HelpFileName << QByteArray() << false << HelpFileName;
    // The phonetics may be missing; damaged, each bad line is named.
    QTest::addRow("phonetic_line_without_tab") << PhoneticFileName << QByteArray("apple\t/ˈæpl/\ncat /kæt/\n") << false
                                               << QStringLiteral("phonetic.tsv：第 2 行：应为“单词<TAB>音标”");
    // Phonetic lines must be sorted by word, and the message names both lines.
    QTest::addRow("phonetic_out_of_order")
        << PhoneticFileName << QByteArray("pear\t/peə/\napple\t/ˈæpl/\n") << false
        << QStringLiteral("phonetic.tsv：第 2 行：单词“apple”应排在第 1 行的“pear”之前");
    // The schedule as the program reads it: entries of units 1 and 2 and the section, 3.
    const QString schedule = QStringLiteral("UnitStr.dat");
    QTest::addRow("schedule_not_numbers") << schedule << QByteArrayLiteral("1,2,x") << true << schedule;
    QTest::addRow("schedule_empty_entry") << schedule << QByteArrayLiteral("1,,2") << true << schedule;
    QTest::addRow("schedule_comma_only") << schedule << QByteArrayLiteral(",") << true << schedule;
    QTest::addRow("schedule_trailing_comma") << schedule << QByteArrayLiteral("1,") << true << schedule;
    QTest::addRow("schedule_number_too_large") << schedule << QByteArrayLiteral("99999") << true << schedule;
    QTest::addRow("schedule_beyond_section")
        << schedule << QByteArrayLiteral("1,4,3") << true << QStringLiteral("单元号 4");
    QTest::addRow("schedule_unit_zero") << schedule << QByteArrayLiteral("0,3") << true << QStringLiteral("单元号 0");
}

void BookToolTest::check_findsDamage() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, plain);
    QFETCH(bool, scrambled);
    QFETCH(QString, expected);
    const QString dir = newFolder();
    QCOMPARE(RunTool({QStringLiteral("add"), dir, QStringLiteral("测试书"), writeList(ThreeWords),
                      QStringLiteral("--unit-size"), QStringLiteral("2")})
                 .exitCode,
             0);
    QCOMPARE(ScrambledFile::read(Path(dir, QStringLiteral("d1.dat"))).valueOr({}), Gbk(ThreeWordsPlain));

    // A null array deletes the file. Otherwise the content replaces what add wrote, scrambled or
    // as it is, as the column says.
    if (plain.isNull()) {
        QVERIFY(QFile::remove(Path(dir, fileName)));
    } else {
        WriteBytes(Path(dir, fileName), scrambled ? ScrambledFile::scramble(plain) : plain);
    }
    const ToolRun run = RunTool({QStringLiteral("check"), dir});
    // Damage gives exit 1 and a message on stderr, and nothing on stdout.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
}

void BookToolTest::check_acceptsScheduleOfCurrentBook_data() {
    QTest::addColumn<QByteArray>("plain");
    // A full schedule over the 3 items, a single remaining entry, and an empty file, which is
    // accepted as used up rather than damaged.
    QTest::addRow("new") << QByteArrayLiteral("1,2,1,2,1,3,1,2,3,2,3,3");
    QTest::addRow("last_entry") << QByteArrayLiteral("3");
    QTest::addRow("used_up") << QByteArray("");
}

void BookToolTest::check_acceptsScheduleOfCurrentBook() {
    QFETCH(QByteArray, plain);
    const QString dir = newFolder();
    QCOMPARE(RunTool({QStringLiteral("add"), dir, QStringLiteral("测试书"), writeList(ThreeWords),
                      QStringLiteral("--unit-size"), QStringLiteral("2")})
                 .exitCode,
             0);
    // The schedule is stored scrambled, like the word books.
    WriteBytes(Path(dir, QStringLiteral("UnitStr.dat")), ScrambledFile::scramble(plain));
    const ToolRun run = RunTool({QStringLiteral("check"), dir});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
}

void BookToolTest::check_recordOnlyWhenUnreadable_data() {
    QTest::addColumn<QByteArray>("record"); // history.tsv; a null array: none
    QTest::addColumn<bool>("unreadable");   // a folder in its place
    QTest::addRow("none") << QByteArray() << false;
    QTest::addRow("header_only") << HistoryHeaderLine() << false;
    // What a crash leaves, and a line a spreadsheet mangled: the reader skips both.
    QTest::addRow("damaged_and_cut_short") << HistoryHeaderLine() + "mangled\n2026-03-29T21:00" << false;
    // A folder placed at the record's path makes it exist but not readable as a file.
    QTest::addRow("unreadable") << QByteArray() << true;
}

// A folder is sound without the record of study and with damaged lines in it; only a record that
// cannot be read is a problem.
void BookToolTest::check_recordOnlyWhenUnreadable() {
    QFETCH(QByteArray, record);
    QFETCH(bool, unreadable);
    const QString dir = newFolder();
    QCOMPARE(RunTool({QStringLiteral("add"), dir, QStringLiteral("测试书"), writeList(ThreeWords)}).exitCode, 0);
    const QString path = Path(dir, HistoryFileName);
    if (unreadable) {
        QVERIFY(QDir().mkdir(path));
    } else if (!record.isNull()) {
        WriteBytes(path, record);
    }
    const ToolRun run = RunTool({QStringLiteral("check"), dir});
    if (unreadable) {
        QCOMPARE(run.exitCode, 1);
        // The message names the record by its whole path, and the summary counts exactly one
        // problem.
        QVERIFY2(run.err.contains(path + QStringLiteral("：无法读取")), qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("发现 1 个问题。")), qPrintable(run.err));
    } else {
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(run.out, QStringLiteral("没有发现问题。\n"));
        QCOMPARE(QFileInfo::exists(path), !record.isNull()); // check writes nothing
    }
}

// The record of a day of study, as the program writes it, printed for the learner's local today.
void BookToolTest::history_printsTheRecordOfToday() {
    const QString dir = newFolder();
    QCOMPARE(RunTool({QStringLiteral("add"), dir, QStringLiteral("测试书"), writeList(ThreeWords),
                      QStringLiteral("--unit-size"), QStringLiteral("2")})
                 .exitCode,
             0);
    const QDateTime now = QDateTime::currentDateTime();
    // Every event shares one place: book 1, unit 1, under the own-choice plan.
    const StudyPlace unit1{1, QStringLiteral("测试书"), 1, StudyPlan::OwnChoice};
    // The events go through the library call the program uses: a learning pass yesterday and
    // today, a test today, and a difficult-word event.
    QVERIFY(AppendHistoryEvent(dir, LearnPassEvent(now.addDays(-1), unit1, 2)).ok());
    QVERIFY(AppendHistoryEvent(dir, LearnPassEvent(now, unit1, 2)).ok());
    QVERIFY(AppendHistoryEvent(dir, TestEvent(now, unit1, 2, 1, 50, QStringLiteral("只有50分"))).ok());
    QVERIFY(AppendHistoryEvent(dir, HardWordEvent(now, unit1, true, QStringLiteral("pear"))).ok());
    const QDate today = now.date();

    const ToolRun run = RunTool({QStringLiteral("history"), dir, QStringLiteral("--days"), QStringLiteral("2")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(run.err.isEmpty());
    // The tool's output must equal HistoryReport for the same day and span, so the tool adds
    // nothing of its own.
    QCOMPARE(run.out, HistoryReport(dir, today, 2).value());
    const QStringList lines = run.out.split(QLatin1Char('\n'));
    // Today shows 2 words learned and 2 tested at 50%; yesterday and today make a streak of 2.
    QCOMPARE(lines.value(1), QStringLiteral("今天：学习 2 词，测验 2 词，测验正确率 50%"));
    QCOMPARE(lines.value(2), QStringLiteral("连续学习天数：2 天"));
    const QString day = QStringLiteral("%1  学习 2  测验 %2  正确率 %3");
    const qsizetype recent = lines.indexOf(QStringLiteral("最近 2 天（学习词数，测验词数，测验正确率）："));
    QVERIFY(recent > 0);
    // The two rows after the heading are oldest first: yesterday with 0 tested and "—" as its
    // rate, then today.
    QCOMPARE(lines.mid(recent + 1, 2),
             (QStringList{day.arg(today.addDays(-1).toString(Qt::ISODate), QStringLiteral("0"), QStringLiteral("—")),
                          day.arg(today.toString(Qt::ISODate), QStringLiteral("2"), QStringLiteral("50%"))}));
    // Of the book's 2 units, 1 is learned and 1 is tested, with none passed.
    QVERIFY2(lines.contains(
                 QStringLiteral("第 1 本《测试书》：共 2 单元，已学 1 单元，已测 1 单元，过关 0 单元，难点 0 词")),
             qPrintable(run.out));

    // Without --days, the last 30 days.
    const ToolRun month = RunTool({QStringLiteral("history"), dir});
    // Without --days the span is 30, as the heading shows.
    QCOMPARE(month.exitCode, 0);
    QVERIFY(month.out.contains(QStringLiteral("最近 30 天（学习词数，测验词数，测验正确率）：")));
}

void BookToolTest::history_unreadableRecordIsNamed() {
    // The record's path is made a folder. history must exit 1, print no report and name the whole
    // path as unreadable.
    const QString dir = newFolder();
    QVERIFY(QDir().mkdir(Path(dir, HistoryFileName)));
    const ToolRun run = RunTool({QStringLiteral("history"), dir});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(Path(dir, HistoryFileName) + QStringLiteral("：无法读取")), qPrintable(run.err));
}

// The help text says what a restart keeps, and that a unit starts again at its first word: the
// place inside a unit is not kept.
void BookToolTest::helpText_promisesOnlyWhatIsKept() {
    // The text comes from a folder new has just made, so this checks the help that new writes.
    const QString help = ReadHelpText(newFolder()).text;
    for (const QString& kept :
         {QStringLiteral("选的书和单元"), QStringLiteral("学习模式"), QStringLiteral("“测验时不显中文”"),
          QStringLiteral("“难点”里的单词"), QStringLiteral("“系统引导”的进度")}) {
        QVERIFY2(help.contains(kept), qPrintable(kept));
    }
    // The help must say a unit starts again at its first word, and must not say study goes on
    // where it stopped.
    QVERIFY(help.contains(QStringLiteral("下次打开时从这个单元的第一个单词开始")));
    QVERIFY(!help.contains(QStringLiteral("下次打开时接着学")));
}

// The word lists of the bundled folder, as the build adds them: every line must be accepted, and
// the first three books keep their numbers so that existing folders keep their meaning.
void BookToolTest::bundledBooks_everyLineAccepted() {
    // BundledBooks reads the manifest the build reads, so these checks follow any change to it.
    const QList<std::pair<QString, QString>> books = BundledBooks();
    QStringList titles;
    for (const auto& book : books) {
        titles.append(book.first);
    }
    // The full list in order: a book added, dropped or moved changes this comparison.
    QCOMPARE(titles, (QStringList{QStringLiteral("初中英语词汇"), QStringLiteral("高中英语词汇"),
                                  QStringLiteral("大学英语四级词汇"), QStringLiteral("大学英语六级词汇"),
                                  QStringLiteral("考研英语词汇"), QStringLiteral("托福词汇"),
                                  QStringLiteral("雅思词汇"), QStringLiteral("GRE词汇")}));

    // Each list is added with unit size 30, the size the --bundled tests below expect too.
    const QString dir = newFolder(QStringLiteral("开源"));
    QString expected = QStringLiteral("版本：开源，共 %1 本书\n").arg(books.size());
    for (qsizetype i = 0; i < books.size(); ++i) {
        const QString list = Path(QStringLiteral(XINGHE_BOOKS_DIR), books.at(i).second);
        const ToolRun run = RunTool(
            {QStringLiteral("add"), dir, books.at(i).first, list, QStringLiteral("--unit-size"), QStringLiteral("30")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // The word count is the number of LF bytes, so for the counts to match, every line,
        // including the last, must end with one and hold one word. Units round up: 61 words give
        // (61 + 29) / 30 = 3.
        const qsizetype lines = FileBytes(list).count('\n');
        expected += QStringLiteral("%1. %2：%3 个单元，%4 个单词，难点 0 个单词\n")
                        .arg(i + 1)
                        .arg(books.at(i).first)
                        .arg((lines + 29) / 30)
                        .arg(lines);
    }
    QCOMPARE(RunTool({QStringLiteral("list"), dir}).out, expected);
    QCOMPARE(RunTool({QStringLiteral("check"), dir}).exitCode, 0);
}

// A learner's folder gets the bundled books it lacks, matched by title, after its own books and
// in manifest order, 30 words a unit; its own books are left as they are, and a second run adds
// nothing.
void BookToolTest::addBundled_addsTheMissingBooksByTitle_data() {
    QTest::addColumn<QStringList>("own");
    QTest::addColumn<int>("firstMissing"); // the manifest's books from this one on are missing

    // The first three manifest books are present, so only books from the fourth on are added.
    QTest::addRow("the_first_three") << QStringList{QStringLiteral("初中英语词汇"), QStringLiteral("高中英语词汇"),
                                                    QStringLiteral("大学英语四级词汇")}
                                     << 3;
    // The third own book has another title, so the third manifest book counts as missing and is
    // added after the three own books, with all later ones.
    QTest::addRow("another_third_book") << QStringList{QStringLiteral("初中英语词汇"), QStringLiteral("高中英语词汇"),
                                                       QStringLiteral("我的词表")}
                                        << 2;
}

void BookToolTest::addBundled_addsTheMissingBooksByTitle() {
    QFETCH(QStringList, own);
    QFETCH(int, firstMissing);
    const QString dir = Path(m_temp.path(), QStringLiteral("learner%1").arg(++m_files));
    WriteFolderOfBooks(dir, own);
    const auto before = Snapshot(dir);

    const ToolRun run = RunTool({QStringLiteral("add"), dir, QStringLiteral("--bundled")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));

    const QList<std::pair<QString, QString>> bundled = BundledBooks().mid(firstMissing);
    QStringList titles = own;
    QString listed;
    for (qsizetype i = 0; i < bundled.size(); ++i) {
        const auto& [title, list] = bundled.at(i);
        // Added books are numbered after the own ones: with three own books, the first added is
        // book 4.
        const qsizetype bookNo = own.size() + i + 1;
        titles.append(title);
        QVERIFY2(run.out.contains(QStringLiteral("已添加第 %1 本书“%2”").arg(bookNo).arg(title)), qPrintable(run.out));
        const qsizetype words = FileBytes(Path(QStringLiteral(XINGHE_BOOKS_DIR), list)).count('\n');
        listed += QStringLiteral("%1. %2：%3 个单元，%4 个单词，难点 0 个单词\n")
                      .arg(bookNo)
                      .arg(title)
                      .arg((words + 29) / 30)
                      .arg(words);
    }
    // The summary counts the added books.
    QVERIFY2(run.out.contains(QStringLiteral("共添加了 %1 本随附的词书。\n").arg(bundled.size())), qPrintable(run.out));
    // The folder had no phonetics: it gets the bundled file as it is.
    const QByteArray phonetics = FileBytes(Path(QStringLiteral(XINGHE_BOOKS_DIR), PhoneticFileName));
    QCOMPARE(FileBytes(Path(dir, PhoneticFileName)), phonetics);
    // Phonetics are reported by counting LF-ended lines of the bundled file, one word each.
    QVERIFY2(run.out.endsWith(QStringLiteral("加入了 %1 个单词的音标（phonetic.tsv）。\n").arg(phonetics.count('\n'))),
             qPrintable(run.out));
    QCOMPARE(ReadBookList(dir)->titles, titles);
    QVERIFY(RunTool({QStringLiteral("list"), dir}).out.endsWith(listed));
    QCOMPARE(RunTool({QStringLiteral("check"), dir}).exitCode, 0);
    const auto after = Snapshot(dir);
    // The own books' word books must keep their bytes; only new books are written.
    for (int bookNo = 1; bookNo <= own.size(); ++bookNo) {
        QCOMPARE(after.value(WordBookFileName(bookNo)), before.value(WordBookFileName(bookNo)));
    }

    // A second run finds every bundled title present, says so, exits 0 and changes no file.
    const ToolRun again = RunTool({QStringLiteral("add"), dir, QStringLiteral("--bundled")});
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(again.out, QStringLiteral("随附的词书都已在数据文件夹里，没有添加。\n"));
    QCOMPARE(Snapshot(dir), after);
}

// The missing books fill the last free places of books.dat, or none is added.
void BookToolTest::addBundled_respectsTheBookLimit_data() {
    QTest::addColumn<int>("own");
    QTest::addColumn<bool>("fits");
    // Two bundled books fill the last two places exactly. With one place left, neither is added.
    QTest::addRow("fills_the_last_places") << MaxBooks - 2 << true;
    QTest::addRow("one_place_short") << MaxBooks - 1 << false;
}

void BookToolTest::addBundled_respectsTheBookLimit() {
    QFETCH(int, own);
    QFETCH(bool, fits);
    // A bundled folder of two books, 书甲 and 书乙, sharing one list; this test runs that copy of the
    // tool.
    const QString tool =
        toolWithBundledFiles({{QStringLiteral("books.txt"), QByteArrayLiteral("书甲\ta.tsv\n书乙\ta.tsv\n")},
                              {QStringLiteral("a.tsv"), ThreeWords}});
    const QString dir = Path(m_temp.path(), QStringLiteral("nearlyFull%1").arg(++m_files));
    WriteFolderOfBooks(dir, Numbered(QStringLiteral("书"), own));
    const auto before = Snapshot(dir);

    const ToolRun run = RunTool({QStringLiteral("add"), dir, QStringLiteral("--bundled")}, std::nullopt, tool);
    if (fits) {
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QStringList titles = Numbered(QStringLiteral("书"), own)
                                   << QStringLiteral("书甲") << QStringLiteral("书乙");
        QCOMPARE(ReadBookList(dir)->titles, titles);
        QCOMPARE(RunTool({QStringLiteral("check"), dir}).exitCode, 0);
    } else {
        QCOMPARE(run.exitCode, 1);
        // The refusal names the book limit.
        QVERIFY2(run.err.contains(QStringLiteral("%1 本").arg(MaxBooks)), qPrintable(run.err));
        QCOMPARE(Snapshot(dir), before);
    }
}

// Whatever is wrong with the bundled books is found before the first book is added.
void BookToolTest::addBundled_badBundledFolderAddsNothing_data() {
    QTest::addColumn<Files>("files");
    QTest::addColumn<QString>("expected");

    const QByteArray good = QByteArrayLiteral("apple\t苹果\n");
    // Without books.txt, the message names the manifest.
    QTest::addRow("no_manifest") << Files{} << QStringLiteral("books.txt");
    QTest::addRow("manifest_line_without_tab")
        << Files{{QStringLiteral("books.txt"), QByteArrayLiteral("# books\n书甲 a.tsv\n")},
                 {QStringLiteral("a.tsv"), good}}
        << QStringLiteral("第 2 行");
    // The first list is sound and the second is missing, so the second must be checked before the
    // first book is written.
    QTest::addRow("second_list_missing") << Files{{QStringLiteral("books.txt"),
                                                   QByteArrayLiteral("书甲\ta.tsv\n书乙\tb.tsv\n")},
                                                  {QStringLiteral("a.tsv"), good}}
                                         << QStringLiteral("b.tsv");
    QTest::addRow("second_list_bad_line")
        << Files{{QStringLiteral("books.txt"), QByteArrayLiteral("书甲\ta.tsv\n书乙\tb.tsv\n")},
                 {QStringLiteral("a.tsv"), good},
                 {QStringLiteral("b.tsv"), QByteArrayLiteral("apple\t苹果\npear 梨\n")}}
        << QStringLiteral("b.tsv：第 2 行");
    // A word given twice in the bundled phonetics is refused, naming the earlier line.
    QTest::addRow("phonetics_damaged") << Files{{QStringLiteral("books.txt"), QByteArrayLiteral("书甲\ta.tsv\n")},
                                                {QStringLiteral("a.tsv"), good},
                                                {PhoneticFileName, QByteArray("apple\t/ˈæpl/\napple\t/a/\n")}}
                                       << QStringLiteral("phonetic.tsv：第 2 行：单词“apple”在第 1 行已有");
}

void BookToolTest::addBundled_badBundledFolderAddsNothing() {
    QFETCH(Files, files);
    QFETCH(QString, expected);
    const QString tool = toolWithBundledFiles(files);
    const QString dir = newFolder();
    const auto before = Snapshot(dir);

    // Any fault in the bundled folder gives exit 1, nothing on stdout, and an unchanged folder.
    const ToolRun run = RunTool({QStringLiteral("add"), dir, QStringLiteral("--bundled")}, std::nullopt, tool);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    QCOMPARE(Snapshot(dir), before);
}

// The bundled phonetics go into the folder's file; a word it has keeps its own phonetic, and a
// damaged file of the folder is refused before anything is written.
void BookToolTest::addBundled_mergesPhoneticsKeepingTheFolders_data() {
    QTest::addColumn<QByteArray>("own"); // the folder's phonetic.tsv; a null array: none
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("told");
    QTest::addRow("none") << QByteArray() << QByteArray("apple\t/ˈæpl/\npear\t/peə/\n")
                          << QStringLiteral("加入了 2 个单词的音标（phonetic.tsv）。");
    // The merge keeps the file sorted by word. The folder's apple keeps its own phonetic, pear
    // comes from the bundle and zebra stays, so 1 word is reported as added.
    QTest::addRow("own_kept") << QByteArray("apple\t/mine/\nzebra\t/z/\n")
                              << QByteArray("apple\t/mine/\npear\t/peə/\nzebra\t/z/\n")
                              << QStringLiteral("加入了 1 个单词的音标（phonetic.tsv）。");
    // A damaged folder file stops the whole run; the message ends by saying no phonetics were
    // added, and the book is not added either.
    QTest::addRow("own_damaged") << QByteArray("apple\t/mine/\nzebra /z/\n") << QByteArray()
                                 << QStringLiteral("phonetic.tsv：第 2 行：应为“单词<TAB>音标”；没有加入音标");
}

void BookToolTest::addBundled_mergesPhoneticsKeepingTheFolders() {
    QFETCH(QByteArray, own);
    QFETCH(QByteArray, after);
    QFETCH(QString, told);
    // The bundled phonetics hold apple and pear, and the one bundled book uses ThreeWords.
    const QString tool = toolWithBundledFiles({{QStringLiteral("books.txt"), QByteArrayLiteral("书甲\ta.tsv\n")},
                                               {QStringLiteral("a.tsv"), ThreeWords},
                                               {PhoneticFileName, QByteArray("apple\t/ˈæpl/\npear\t/peə/\n")}});
    const QString dir = newFolder();
    if (!own.isNull()) {
        WriteBytes(Path(dir, PhoneticFileName), own);
    }
    const auto before = Snapshot(dir);

    const ToolRun run = RunTool({QStringLiteral("add"), dir, QStringLiteral("--bundled")}, std::nullopt, tool);
    // A null after marks the refused case: exit 1, the message, and a byte-equal folder.
    if (after.isNull()) {
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(told), qPrintable(run.err));
        QCOMPARE(Snapshot(dir), before);
        return;
    }
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // On success, the phonetic report is the last line of output.
    QVERIFY2(run.out.endsWith(told + QLatin1Char('\n')), qPrintable(run.out));
    QCOMPARE(FileBytes(Path(dir, PhoneticFileName)), after);
    QCOMPARE(ReadBookList(dir)->titles, QStringList{QStringLiteral("书甲")});
    QCOMPARE(RunTool({QStringLiteral("check"), dir}).exitCode, 0);
}

// Builds a main that runs the slots under a QCoreApplication, without a GUI; the included moc file
// supplies the slots' meta-data.
QTEST_GUILESS_MAIN(BookToolTest)
#include "BookToolTest.moc"
