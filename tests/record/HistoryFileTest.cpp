// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// history.tsv on disk: the lines of each event, escaping, tolerant reading, a line cut short by a
// crash, and appends refused by a full disk or a read-only folder.

#include "record/History.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace xinghe;
using namespace xinghe::test;

namespace {

// A fixed zone eight hours ahead of UTC, so every stamp written from it ends in "+08:00"; init
// checks it is valid, since without time-zone data it would not be.
const QTimeZone Shanghai("Asia/Shanghai");

// Every time built here is in March 2026 with the seconds set to 5. For example, at(28, 9, 0) is
// written as "2026-03-28T09:00:05+08:00", which is why each expected stamp ends in ":05".
QDateTime at(int day, int hour, int minute, const QTimeZone& zone = Shanghai) {
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, 5), zone);
}

// A guided place in unit 3, written as unit "3" and plan "系统引导".
const StudyPlace Unit3{2, QStringLiteral("高考词汇"), 3, StudyPlan::Guided};
// HardSectionUnit is written in the unit column as "难点", and OwnChoice as "用户自定".
const StudyPlace Hard{2, QStringLiteral("高考词汇"), HardSectionUnit, StudyPlan::OwnChoice};
// ReviewUnit is written in the unit column as "复习".
const StudyPlace Review{2, QStringLiteral("高考词汇"), ReviewUnit, StudyPlan::Guided};

// An unopenable or absent file gives an empty array, so "no file" and "empty file" compare alike.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the file's whole content (truncating first), so a test can plant exact bytes such as a
// cut line or a hand-written header.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Folds a Status into one string, "ok" or the error text, so a child process can hand its result
// back as text and a test needs only one comparison.
QString outcome(const Status& status) {
    return status.ok() ? QStringLiteral("ok") : status.error().text();
}

// Tests run as root in CI, and root writes wherever it likes: a child that gives up its powers
// meets the permission bits like anyone else.
void dropPrivileges() {
    // Pid 0 targets the calling thread. Version 3 of the capability interface takes two data
    // structs, which together hold the 64 capability bits.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Both structs are zeroed, so the effective, permitted and inheritable sets all become empty.
    __user_cap_data_struct data[2]{};
    ::syscall(SYS_capset, &header, data);
}

// Runs `work` in a child process (the file size limit is far above anything written here).
QString inChild(const std::function<QString()>& work) {
    // The limit is 1 GiB (1 << 30 bytes). The work runs in a child, so the capabilities dropped
    // there do not affect the test process.
    const ChildResult result = RunWithFileSizeLimit(qint64(1) << 30, AtLimit::WriteFails, work);
    // A crashed child is reported as "crashed", a text no expected outcome string equals.
    return result.crashed ? QStringLiteral("crashed") : result.text;
}

} // namespace

// The test functions share one temporary folder for the object's lifetime. init removes
// history.tsv before each function and each data row, so every case starts without a file.
class HistoryFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // history.tsv inside the shared temporary folder.
    QString path() const { return QDir(m_dir.path()).filePath(HistoryFileName); }

  private slots:
    void init() {
        QVERIFY(m_dir.isValid());
        QFile::remove(path());
        // Without a valid zone, every expected stamp and offset check below would fail for a
        // reason unrelated to the history file.
        QVERIFY(Shanghai.isValid());
    }

    // Every kind of event, appended to a new file and read back; the file itself shows the
    // format a spreadsheet opens.
    void eachEvent_writtenAsOneLine_andReadBack() {
        // One event of each kind, and both directions of the hard-word and known-word events. A
        // HardWordEvent with false becomes "移出难点", and a KnownWordEvent with false becomes "取消熟词".
        const QList<HistoryEvent> events{
            LearnPassEvent(at(28, 9, 0), Unit3, 20),
            TestEvent(at(28, 9, 10), Unit3, 20, 3, 85, QStringLiteral("恭喜您！成绩良好，达到85分。不要骄傲噢！")),
            HardWordEvent(at(28, 9, 11), Unit3, true, QStringLiteral("abandon")),
            HardWordEvent(at(28, 9, 12), Hard, false, QStringLiteral("abandon")),
            TimeSpentEvent(at(28, 9, 13), Unit3, Activity::ReadAloud, 754),
            AnswerEvent(at(28, 9, 14), Unit3, QStringLiteral("abandon"), AnswerOutcome::Revealed, Grade::Again, 7, 3),
            AnswerEvent(at(28, 9, 15), Review, QStringLiteral("abandon"), AnswerOutcome::Right, Grade::Hard, 4, 2),
            TestEvent(at(28, 9, 16), Review, 1, 0, 100, QStringLiteral("恭喜您！成绩优秀，达到100分。您是最棒的！")),
            KnownWordEvent(at(28, 9, 17), Unit3, QStringLiteral("abandon"), true),
            KnownWordEvent(at(28, 9, 18), Hard, QStringLiteral("abandon"), false),
        };
        // The first append meets no file, so it writes the header line before its event.
        for (const HistoryEvent& e : events) {
            QCOMPARE(outcome(AppendHistoryEvent(m_dir.path(), e)), QStringLiteral("ok"));
        }

        // There are sixteen tab-separated columns and the header comes first. Columns an event
        // kind does not use stay empty, so every line has 15 tabs. The expected bytes show the
        // mappings: Grade::Again is written as 1 and Grade::Hard as 2, Revealed as "看答案", Right as
        // "对", and ReadAloud as "后台朗读".
        const QByteArray expected =
            QStringLiteral(
                "时间\t事件\t书号\t书名\t单元\t计划\t词数\t错词\t得分\t评语\t单词\t活动\t秒数\t结果\t评级\t次数\n"
                "2026-03-28T09:00:05+08:00\t学习\t2\t高考词汇\t3\t系统引导\t20\t\t\t\t\t\t\t\t\t\n"
                "2026-03-28T09:10:05+08:00\t测验\t2\t高考词汇\t3\t系统引导\t20\t3\t85\t"
                "恭喜您！成绩良好，达到85分。不要骄傲噢！\t\t\t\t\t\t\n"
                "2026-03-28T09:11:05+08:00\t加入难点\t2\t高考词汇\t3\t系统引导\t\t\t\t\tabandon\t\t\t\t\t\n"
                "2026-03-28T09:12:05+08:00\t移出难点\t2\t高考词汇\t难点\t用户自定\t\t\t\t\tabandon\t\t\t\t\t\n"
                "2026-03-28T09:13:05+08:00\t用时\t2\t高考词汇\t3\t系统引导\t\t\t\t\t\t后台朗读\t754\t\t\t\n"
                "2026-03-28T09:14:05+08:00\t答题\t2\t高考词汇\t3\t系统引导\t\t\t\t\tabandon\t\t7\t看答案\t1\t3\n"
                "2026-03-28T09:15:05+08:00\t答题\t2\t高考词汇\t复习\t系统引导\t\t\t\t\tabandon\t\t4\t对\t2\t2\n"
                "2026-03-28T09:16:05+08:00\t测验\t2\t高考词汇\t复习\t系统引导\t1\t0\t100\t"
                "恭喜您！成绩优秀，达到100分。您是最棒的！\t\t\t\t\t\t\n"
                "2026-03-28T09:17:05+08:00\t标为熟词\t2\t高考词汇\t3\t系统引导\t\t\t\t\tabandon\t\t\t\t\t\n"
                "2026-03-28T09:18:05+08:00\t取消熟词\t2\t高考词汇\t难点\t用户自定\t\t\t\t\tabandon\t\t\t\t\t\n")
                .toUtf8();
        // A byte-for-byte comparison also checks the column order, the UTF-8 text and the absence
        // of a byte order mark.
        QCOMPARE(readAll(path()), expected);

        const Result<HistoryRead> read = ReadHistory(m_dir.path());
        QVERIFY(read.ok());
        QCOMPARE(read->damagedLines, 0);
        QVERIFY(!read->cutShort);
        QCOMPARE(read->events.size(), events.size());
        for (int i = 0; i < events.size(); ++i) {
            const HistoryEvent& got = read->events.at(i);
            const HistoryEvent& want = events.at(i);
            QCOMPARE(got.when, want.when);
            // QDateTime equality compares instants only, so this extra check proves the reader
            // keeps the written +08:00 offset rather than converting to another zone.
            QCOMPARE(got.when.offsetFromUtc(), 8 * 3600);
            QCOMPARE(got.kind, want.kind);
            QCOMPARE(got.place, want.place);
            QCOMPARE(got.words, want.words);
            QCOMPARE(got.wrong, want.wrong);
            QCOMPARE(got.score, want.score);
            QCOMPARE(got.grade, want.grade);
            QCOMPARE(got.word, want.word);
            QCOMPARE(got.activity, want.activity);
            QCOMPARE(got.seconds, want.seconds);
            QCOMPARE(got.outcome, want.outcome);
            QCOMPARE(got.reviewGrade, want.reviewGrade);
            QCOMPARE(got.timesSaid, want.timesSaid);
        }
    }

    // A word book's words and meanings may hold tabs, line breaks and backslashes; none of them
    // may break the line or shift a column.
    void escaping_keepsOneLineOfSixteenFields_data() {
        // Each row gives a word and the bytes expected in its column. A tab becomes \t, CR and LF
        // become \r and \n, and a backslash is doubled.
        QTest::addColumn<QString>("word");
        QTest::addColumn<QByteArray>("written");
        QTest::addRow("tab") << QStringLiteral("a\tb") << QByteArray("a\\tb");
        QTest::addRow("line_breaks") << QStringLiteral("a\r\nb\n") << QByteArray("a\\r\\nb\\n");
        QTest::addRow("backslash") << QStringLiteral("C:\\new") << QByteArray("C:\\\\new");
        // A word that is already a backslash followed by t is written as "\\t", so the reader does
        // not turn it back into a tab.
        QTest::addRow("escape_lookalike") << QStringLiteral("\\t") << QByteArray("\\\\t");
        QTest::addRow("trailing_backslash") << QStringLiteral("a\\") << QByteArray("a\\\\");
        // Non-ASCII text and punctuation pass through as plain UTF-8.
        QTest::addRow("chinese_and_quotes") << QStringLiteral("“难”?*&") << QStringLiteral("“难”?*&").toUtf8();
    }

    void escaping_keepsOneLineOfSixteenFields() {
        QFETCH(QString, word);
        QFETCH(QByteArray, written);
        StudyPlace place = Unit3;
        // The book name also gets a tab, a line feed and the word, so escaping is checked in a
        // second column of the same line.
        place.bookName = QStringLiteral("书\t名\n") + word;
        const HistoryEvent e = HardWordEvent(at(28, 9, 0), place, true, word);

        const QByteArray line = FormatHistoryLine(e);
        QCOMPARE(line.count('\n'), 1);
        QVERIFY(line.endsWith('\n'));
        // 15 tabs means 16 fields. An unescaped tab in the word or book name would raise the
        // count.
        QCOMPARE(line.count('\t'), 15);
        // Index 10 is the 11th header column, "单词", where the word goes.
        QCOMPARE(line.split('\t').at(10), written);

        QVERIFY(AppendHistoryEvent(m_dir.path(), e).ok());
        // The read must undo each escape exactly, giving back the word and the book name
        // unchanged.
        const HistoryRead read = ReadHistory(m_dir.path()).value();
        QCOMPARE(read.events.size(), 1);
        QCOMPARE(read.events.first().word, word);
        QCOMPARE(read.events.first().place.bookName, place.bookName);
    }

    // A backslash before any other character is no escape of ours and reads as it stands.
    void unknownEscape_readsAsWritten() {
        // This hand-written line has only 13 fields, and the reader still accepts it. "书\\x" in
        // the source is 书, a backslash and x.
        writeAll(path(), HistoryHeaderLine() + QStringLiteral("2026-03-28T09:00:05+08:00\t加入难点\t1\t书\\x\t1\t"
                                                              "用户自定\t\t\t\t\tq\\u\t\t\n")
                                                   .toUtf8());
        const HistoryRead read = ReadHistory(m_dir.path()).value();
        QCOMPARE(read.events.size(), 1);
        // The backslash and the x stay as two characters.
        QCOMPARE(read.events.first().place.bookName, QStringLiteral("书\\x"));
        QCOMPARE(read.events.first().word, QStringLiteral("q\\u"));
    }

    // Whatever a line holds, reading goes on: the line is skipped and counted.
    void damagedLine_skippedAndCounted_data() {
        // Each row is one line that is placed between two good lines by the test below.
        QTest::addColumn<QString>("line");
        // A valid test line of 13 fields: 20 words, 3 wrong, score 85. Most rows below break
        // exactly one thing in it.
        const QString good = QStringLiteral("2026-03-28T09:10:05+08:00\t测验\t2\t书\t3\t系统引导\t20\t3\t85\t好\t\t\t");
        QTest::addRow("good_line_for_comparison") << good;
        // Only 7 fields.
        QTest::addRow("missing_fields") << QStringLiteral("2026-03-28T09:10:05+08:00\t测验\t2\t书\t3\t系统引导\t20");
        QTest::addRow("garbage") << QStringLiteral("\x01\x02 hello");
        // Each replacement breaks one rule: a stamp needs an offset; the date must exist (02-30);
        // the hour must be at most 23; the event name must be known.
        QTest::addRow("time_without_offset") << QString(good).replace(QStringLiteral("+08:00"), QString());
        QTest::addRow("no_such_date") << QString(good).replace(QStringLiteral("03-28"), QStringLiteral("02-30"));
        QTest::addRow("hour_25") << QString(good).replace(QStringLiteral("T09"), QStringLiteral("T25"));
        QTest::addRow("unknown_event") << QString(good).replace(QStringLiteral("测验"), QStringLiteral("考试"));
        // Book and unit numbers start at 1, a negative unit is rejected, and the plan name must be
        // a known one.
        QTest::addRow("book_0") << QString(good).replace(QStringLiteral("\t2\t书"), QStringLiteral("\t0\t书"));
        QTest::addRow("unit_0") << QString(good).replace(QStringLiteral("\t3\t系"), QStringLiteral("\t0\t系"));
        QTest::addRow("negative_unit") << QString(good).replace(QStringLiteral("\t3\t系"), QStringLiteral("\t-3\t系"));
        QTest::addRow("unknown_plan") << QString(good).replace(QStringLiteral("系统引导"), QStringLiteral("随便"));
        // 21 wrong out of 20 words, a score above 100, a test of zero words, and a count too large
        // for the field are each rejected.
        QTest::addRow("more_wrong_than_words")
            << QString(good).replace(QStringLiteral("\t3\t85"), QStringLiteral("\t21\t85"));
        QTest::addRow("score_above_100") << QString(good).replace(QStringLiteral("\t85\t"), QStringLiteral("\t101\t"));
        QTest::addRow("test_of_no_words") << QString(good).replace(QStringLiteral("\t20\t3"), QStringLiteral("\t0\t0"));
        QTest::addRow("huge_number") << QString(good).replace(QStringLiteral("\t20\t3"),
                                                              QStringLiteral("\t99999999999\t3"));
        // Hard-word events need a word, and time-spent events need seconds.
        QTest::addRow("hard_word_without_word")
            << QStringLiteral("2026-03-28T09:11:05+08:00\t加入难点\t2\t书\t3\t系统引导\t\t\t\t\t\t\t");
        QTest::addRow("time_without_seconds")
            << QStringLiteral("2026-03-28T09:13:05+08:00\t用时\t2\t书\t3\t系统引导\t\t\t\t\t\t测验\t");
        // A 16-field answer line: outcome "错", grade 1, said 3 times.
        const QString answer =
            QStringLiteral("2026-03-28T09:14:05+08:00\t答题\t2\t书\t3\t系统引导\t\t\t\t\tabandon\t\t7\t错\t1\t3");
        QTest::addRow("good_answer_for_comparison") << answer;
        QTest::addRow("answer_without_word") << QString(answer).replace(QStringLiteral("abandon"), QString());
        // "好" is not an outcome, grades outside 1 to 4 are rejected, and a word said 0 times is
        // rejected.
        QTest::addRow("answer_of_no_outcome")
            << QString(answer).replace(QStringLiteral("\t错\t"), QStringLiteral("\t好\t"));
        QTest::addRow("answer_grade_0") << QString(answer).replace(QStringLiteral("错\t1"), QStringLiteral("错\t0"));
        QTest::addRow("answer_grade_5") << QString(answer).replace(QStringLiteral("错\t1"), QStringLiteral("错\t5"));
        QTest::addRow("answer_never_said")
            << QString(answer).replace(QStringLiteral("\t1\t3"), QStringLiteral("\t1\t0"));
        // The line is cut just before the outcome column, leaving 13 fields: time through the 7
        // seconds. Other kinds accept 13 fields, but an answer line needs its later columns.
        QTest::addRow("answer_of_an_older_file") << answer.left(answer.indexOf(QStringLiteral("\t错")));
        QTest::addRow("known_without_word")
            << QStringLiteral("2026-03-28T09:17:05+08:00\t标为熟词\t2\t书\t3\t系统引导\t\t\t\t\t\t\t");
        // A learn pass in the review unit is damaged; review appears only with tests and answers
        // above.
        QTest::addRow("review_of_a_learn_pass")
            << QStringLiteral("2026-03-27T08:00:00+08:00\t学习\t1\tb\t复习\t用户自定\t5\t\t\t\t\t\t");
    }

    void damagedLine_skippedAndCounted() {
        QFETCH(QString, line);
        // Rows tagged "good_" are the comparison lines, which must add an event and not a damaged
        // count.
        const bool good = QByteArray(QTest::currentDataTag()).startsWith("good_");
        const QByteArray ok = QByteArrayLiteral("2026-03-27T08:00:00+08:00\t学习\t1\tb\t1\t用户自定\t5\t\t\t\t\t\t\n");
        // The damaged line ends in a line feed and sits between two good lines. Skipping it must
        // keep both neighbours, and it must not set cutShort.
        const HistoryRead read = ParseHistory(HistoryHeaderLine() + ok + line.toUtf8() + '\n' + ok);
        QCOMPARE(read.damagedLines, good ? 0 : 1);
        QCOMPARE(read.events.size(), good ? 3 : 2);
        QVERIFY(!read.cutShort);
    }

    // A file saved back by a spreadsheet: byte order mark, CR LF, an extra column; and a header
    // repeated where two files were joined.
    void spreadsheetSavedFile_stillReads() {
        // A 13-field learn pass of 5 words.
        const QByteArray line = QByteArrayLiteral("2026-03-27T08:00:00+08:00\t学习\t1\tb\t1\t用户自定\t5\t\t\t\t\t\t");
        // The header loses its line feed, so an extra column can be added to it.
        const QByteArray header = HistoryHeaderLine().chopped(1);
        // The bytes hold a byte order mark, CR LF endings, an extra header column and data field,
        // a header repeated mid-file, and a trailing empty line; none of these is counted as
        // damaged.
        const HistoryRead read = ParseHistory("\xEF\xBB\xBF" + header + "\t备注\r\n" + line + "\t我的备注\r\n" +
                                              header + "\n" + line + "\n\n");
        QCOMPARE(read.damagedLines, 0);
        QCOMPARE(read.events.size(), 2);
        // 5 words means the extra field shifted no column.
        QCOMPARE(read.events.at(0).words, 5);
    }

    // The file is read a piece at a time: lines across the pieces' ends, a line longer than a
    // piece, a byte order mark and damage read as they do from bytes held whole.
    void largeRecord_readInPieces_asFromWholeBytes() {
        QByteArray bytes = "\xEF\xBB\xBF" + HistoryHeaderLine();
        // 6000 learn passes over books 1 to 3, units 1 to 40 and days 1 to 28 of March. Words run
        // 0 to 49, and a 0-word learn pass still counts as an event.
        for (int n = 0; n < 6000; ++n) {
            const StudyPlace place{1 + n % 3, QStringLiteral("书%1").arg(n % 3), 1 + n % 40, StudyPlan::Guided};
            bytes += FormatHistoryLine(LearnPassEvent(at(1 + n % 28, 9, n % 60), place, n % 50));
            // n = 999, 1999, ..., 5999 adds six damaged lines.
            if (n % 1000 == 999) {
                bytes += "damaged line\n";
            }
            // After the 3001st learn pass (n = 0..3000) comes one hard word of 600000 characters,
            // longer than a read piece. It is event index 3001.
            if (n == 3000) {
                bytes += FormatHistoryLine(HardWordEvent(at(2, 9, 0), place, true, QString(600000, QLatin1Char('x'))));
            }
        }
        // An unterminated tail makes the file end cut short.
        bytes += "2026-03-28T";
        writeAll(path(), bytes);

        const HistoryRead whole = ParseHistory(bytes);
        // 6000 learn passes plus 1 hard word gives 6001.
        QCOMPARE(whole.events.size(), 6001);
        QCOMPARE(whole.damagedLines, 6);
        QVERIFY(whole.cutShort);
        // ReadHistory reads the file on disk in pieces, while ParseHistory above took the bytes
        // whole; both must agree field by field.
        const HistoryRead pieces = ReadHistory(m_dir.path()).value();
        QCOMPARE(pieces.events.size(), whole.events.size());
        QCOMPARE(pieces.damagedLines, whole.damagedLines);
        QCOMPARE(pieces.cutShort, whole.cutShort);
        QCOMPARE(pieces.events.at(3001).word.size(), 600000);
        for (int i = 0; i < whole.events.size(); ++i) {
            QCOMPARE(pieces.events.at(i).when, whole.events.at(i).when);
            QCOMPARE(pieces.events.at(i).words, whole.events.at(i).words);
            QCOMPARE(pieces.events.at(i).place, whole.events.at(i).place);
        }
    }

    // A crash in the middle of a write leaves the line without its line feed (here: its first 30
    // bytes): reading skips it, and the next append starts on a line of its own.
    void cutOffLastLine_skipped_andNextAppendStartsOnItsOwnLine() {
        QVERIFY(AppendHistoryEvent(m_dir.path(), LearnPassEvent(at(28, 9, 0), Unit3, 20)).ok());
        // Only the first 30 bytes, with no line feed, as a crash would leave them.
        const QByteArray cut = FormatHistoryLine(LearnPassEvent(at(28, 10, 0), Unit3, 30)).left(30);
        writeAll(path(), readAll(path()) + cut);

        HistoryRead read = ReadHistory(m_dir.path()).value();
        QCOMPARE(read.events.size(), 1);
        QVERIFY(read.cutShort);
        // An unterminated last line sets cutShort but is not counted as damaged.
        QCOMPARE(read.damagedLines, 0);

        // The append finds the file not ending in a line feed and writes one first, so the new
        // event is not glued to the cut bytes.
        QVERIFY(AppendHistoryEvent(m_dir.path(), LearnPassEvent(at(28, 11, 0), Unit3, 40)).ok());
        read = ReadHistory(m_dir.path()).value();
        QCOMPARE(read.events.size(), 2);
        QCOMPARE(read.events.at(1).words, 40);
        QVERIFY(!read.cutShort);
        QCOMPARE(read.damagedLines, 1); // the cut line, now a whole line of its own
        // Index 0 is the header, 1 the first event, 2 the cut bytes, 3 the new event; the last
        // element is empty after the final line feed.
        const QList<QByteArray> lines = readAll(path()).split('\n');
        QCOMPARE(lines.at(2), cut);
        QVERIFY(lines.at(3).startsWith("2026-03-28T11:00:05+08:00\t学习"));
    }

    // A disk with no room, or room for part of the line: the append is an error, and the file
    // is byte for byte what it was (no half line is left).
    void fullDisk_refusedWithError_fileIntact_data() {
        // Room is the number of bytes the file may grow by before writes fail.
        QTest::addColumn<int>("room");
        QTest::addRow("no_room") << 0;
        QTest::addRow("part_of_the_line") << 25;
        // -1 marks "the line's length minus one", resolved in the test.
        QTest::addRow("one_byte_short") << -1;
    }

    void fullDisk_refusedWithError_fileIntact() {
        QFETCH(int, room);
        QVERIFY(AppendHistoryEvent(m_dir.path(), LearnPassEvent(at(28, 9, 0), Unit3, 20)).ok());
        const QByteArray old = readAll(path());
        const HistoryEvent next = LearnPassEvent(at(28, 10, 0), Unit3, 30);
        if (room < 0) {
            // If the line is N bytes, only N−1 fit, so the write fails at the last byte, its line
            // feed.
            room = static_cast<int>(FormatHistoryLine(next).size()) - 1;
        }

        // The size limit applies in the child only. The file may reach old.size() + room bytes, so
        // the append fails partway through.
        const ChildResult result = RunWithFileSizeLimit(
            old.size() + room, AtLimit::WriteFails, [&] { return outcome(AppendHistoryEvent(m_dir.path(), next)); });
        QVERIFY(!result.crashed);
        // The text is the file name, then "could not record this study", then "error while
        // writing", followed by the system's reason.
        QVERIFY2(result.text.startsWith(QStringLiteral("history.tsv：无法记下这次学习：写入时出错：")),
                 qPrintable(result.text));
        // The failed append leaves no partial bytes behind.
        QCOMPARE(readAll(path()), old);
        QVERIFY(AppendHistoryEvent(m_dir.path(), next).ok()); // with room again it goes on
        QCOMPARE(ReadHistory(m_dir.path())->events.size(), 2);
    }

    // The first event of a new file needs room for the header too; without it nothing is kept.
    void fullDisk_newFile_keepsNoHalfHeader() {
        // 40 bytes is less than the header alone: 16 names of 6 UTF-8 bytes, 15 tabs and a line
        // feed make 112.
        const ChildResult result = RunWithFileSizeLimit(40, AtLimit::WriteFails, [this] {
            return outcome(AppendHistoryEvent(m_dir.path(), LearnPassEvent(at(28, 9, 0), Unit3, 20)));
        });
        QVERIFY(!result.crashed);
        QVERIFY2(result.text.contains(QStringLiteral("写入时出错")), qPrintable(result.text));
        // Absent and empty both read as no bytes here.
        QCOMPARE(readAll(path()), QByteArray());
        // Reading a folder with no history gives zero events and no error.
        const HistoryRead read = ReadHistory(m_dir.path()).value();
        QCOMPARE(read.events.size(), 0);
        QVERIFY(!read.cutShort);
    }

    // A folder the learner may not write in, without the file or with a read-only file.
    void readOnly_refusedWithError_fileIntact_data() {
        QTest::addColumn<bool>("fileExists");
        QTest::addRow("read_only_folder_new_file") << false;
        QTest::addRow("read_only_file") << true;
    }

    void readOnly_refusedWithError_fileIntact() {
        QFETCH(bool, fileExists);
        // A folder of its own, since its permissions are changed; the shared folder stays
        // writable.
        QTemporaryDir dir;
        const QString file = QDir(dir.path()).filePath(HistoryFileName);
        if (fileExists) {
            QVERIFY(AppendHistoryEvent(dir.path(), LearnPassEvent(at(28, 9, 0), Unit3, 20)).ok());
            // The file is readable only, for the owner and the user.
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadUser));
        }
        const QByteArray old = readAll(file);
        // Read and execute without write: entries can be listed and the file opened for reading,
        // but nothing can be created.
        QVERIFY(
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser));

        // Capabilities are dropped only in the child, so the test process keeps them for the
        // clean-up below.
        const QString text = inChild([&] {
            dropPrivileges();
            return outcome(AppendHistoryEvent(dir.path(), LearnPassEvent(at(28, 10, 0), Unit3, 30)));
        });
        // Write permission is restored before any check, so an early return from a failed check
        // still lets QTemporaryDir delete the folder.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // The text is the file name, then "could not record this study", then "cannot open file:
        // no write permission".
        QCOMPARE(text, QStringLiteral("history.tsv：无法记下这次学习：无法打开文件：没有写入权限"));
        // In the new-file row, no file may have been created.
        QCOMPARE(QFile::exists(file), fileExists);
        QCOMPARE(readAll(file), old);
    }

    // An event the reader would skip is never written.
    void invalidEvent_refused_fileUntouched_data() {
        // Each row breaks one field of a valid event.
        QTest::addColumn<int>("which");
        QTest::addRow("no_time") << 0;
        QTest::addRow("book_0") << 1;
        QTest::addRow("negative_words") << 2;
        QTest::addRow("more_wrong_than_words") << 3;
        QTest::addRow("empty_hard_word") << 4;
    }

    void invalidEvent_refused_fileUntouched() {
        QFETCH(int, which);
        // A valid test event: 10 words, 2 wrong, score 80.
        HistoryEvent e = TestEvent(at(28, 9, 0), Unit3, 10, 2, 80, QStringLiteral("好"));
        switch (which) {
        case 0:
            e.when = QDateTime();
            break;
        case 1:
            e.place.bookNo = 0;
            break;
        case 2:
            e.words = -1;
            break;
        case 3:
            // 11 wrong out of 10 words.
            e.wrong = 11;
            break;
        default:
            e = HardWordEvent(at(28, 9, 0), Unit3, true, QString());
        }
        const Status status = AppendHistoryEvent(m_dir.path(), e);
        QVERIFY(!status.ok());
        // The error names history.tsv, like the write errors.
        QCOMPARE(status.error().file, HistoryFileName);
        // The event is checked before the file is opened, so not even a header is written.
        QVERIFY(!QFile::exists(path()));
    }

    // The time is local with its offset: across the changes of daylight-saving time in Berlin
    // the clock reading and the offset change together.
    void localTime_writtenWithItsOffset_acrossDaylightSaving_data() {
        // Each row is an instant in UTC seconds and the stamp it must be written as in Berlin.
        QTest::addColumn<qint64>("utcSeconds");
        QTest::addColumn<QByteArray>("stamp");
        // 2026-03-29 01:00 UTC: clocks go from 02:00 CET to 03:00 CEST.
        QTest::addRow("last_second_of_winter_time") << qint64(1774745999) << QByteArray("2026-03-29T01:59:59+01:00");
        QTest::addRow("first_second_of_summer_time") << qint64(1774746000) << QByteArray("2026-03-29T03:00:00+02:00");
        // 2026-10-25 01:00 UTC: clocks go from 03:00 CEST back to 02:00 CET; 02:30 comes twice.
        QTest::addRow("first_02_30") << qint64(1792888200) << QByteArray("2026-10-25T02:30:00+02:00");
        // 3600 seconds after first_02_30: the same clock reading, now with +01:00.
        QTest::addRow("second_02_30") << qint64(1792891800) << QByteArray("2026-10-25T02:30:00+01:00");
        // 22:30 UTC on 28 March, written as one hour later at +01:00.
        QTest::addRow("utc_late_evening") << qint64(1774737000) << QByteArray("2026-03-28T23:30:00+01:00");
    }

    void localTime_writtenWithItsOffset_acrossDaylightSaving() {
        QFETCH(qint64, utcSeconds);
        QFETCH(QByteArray, stamp);
        const QTimeZone berlin("Europe/Berlin");
        QVERIFY(berlin.isValid());
        // The line takes the offset from the QDateTime's own zone, not from the machine's.
        const QDateTime when = QDateTime::fromSecsSinceEpoch(utcSeconds, berlin);
        QVERIFY(FormatHistoryLine(LearnPassEvent(when, Unit3, 1)).startsWith(stamp + '\t'));
        // Read back, it is the same instant.
        const HistoryRead read = ParseHistory(HistoryHeaderLine() + FormatHistoryLine(LearnPassEvent(when, Unit3, 1)));
        // Comparing epoch seconds proves the offset was read back and applied.
        QCOMPARE(read.events.first().when.toSecsSinceEpoch(), utcSeconds);
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(HistoryFileTest)
#include "HistoryFileTest.moc"
