// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The data folder's figures now (difficult words, the guided plan's place), the per-book rows
// beside the record, the text for a terminal, and the time spent in each activity.

#include "record/HistoryReport.h"
#include "data/RecordFile.h"
#include "record/ActivityClock.h"
#include "schedule/UnitSchedule.h"
#include "support/DataFolderBuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace xinghe;
using namespace xinghe::test;

namespace {

// Builds a QList<qint16> from a brace list, for the data rows.
QList<qint16> entries(std::initializer_list<qint16> values) {
    return QList<qint16>(values);
}

// Two books: 中考 (3 units, two difficult words) and 高考 (12 units, none); book 1 is current.
void writeTwoBooks(DataFolderBuilder& data) {
    data.writeBooks({QStringLiteral("中考"), QStringLiteral("高考")}, QStringLiteral("测试"));
    // Guided plan mode, and unit counts 3 and 12 for the two books.
    data.writeShar({.planMode = 1, .unitCounts = {3, 12}});
    // The last argument gives book 1 its difficult words; booksNow expects a hardWords count of 2.
    data.writeBook(1, {DataFolderBuilder::words(2), DataFolderBuilder::words(2, 3), DataFolderBuilder::words(2, 5)},
                   DataFolderBuilder::words(2, 1));
    // Book 2 gets twelve one-word units and no difficult-word list, so its count is 0.
    QList<Unit> units;
    for (int u = 0; u < 12; ++u) {
        units.append(DataFolderBuilder::words(1, u + 1));
    }
    data.writeBook(2, units);
}

} // namespace

class HistoryReportTest : public QObject {
    Q_OBJECT

  private slots:
    // A book of three units has a schedule of 16 entries (1,2,1,2,1,3,1,2,3,4,2,3,4,3,4,4);
    // entries above the unit count are the difficult-word section.
    void guidedPlace_data() {
        // remaining is the schedule entries still to do. A GuidedPlace reads, as GuidedPlaceText
        // shows, as: entry, total, current unit, next unit, done.
        QTest::addColumn<QList<qint16>>("remaining");
        QTest::addColumn<GuidedPlace>("place");
        // All 16 remain, so this is entry 1 of 16, in unit 1, with unit 2 next.
        QTest::addRow("new") << entries({1, 2, 1, 2, 1, 3, 1, 2, 3, 4, 2, 3, 4, 3, 4, 4})
                             << GuidedPlace{1, 16, 1, 2, false};
        // 7 remain, so the entry is 16 − 7 + 1 = 10. The value 4 is above the 3 units, giving
        // HardSectionUnit.
        QTest::addRow("at_the_difficult_words")
            << entries({4, 2, 3, 4, 3, 4, 4}) << GuidedPlace{10, 16, HardSectionUnit, 2, false};
        // With one entry left there is no next unit.
        QTest::addRow("last_entry") << entries({4}) << GuidedPlace{16, 16, HardSectionUnit, std::nullopt, false};
        // With nothing left, the place is done, the entry stays at 16 and the unit is 0.
        QTest::addRow("used_up") << entries({}) << GuidedPlace{16, 16, 0, std::nullopt, true};
        // 18 remaining raises the total to 18, so the entry is 1 of 18.
        QTest::addRow("longer_than_the_book")
            << entries({1, 2, 1, 2, 1, 3, 1, 2, 3, 4, 2, 3, 4, 3, 4, 4, 4, 4}) << GuidedPlace{1, 18, 1, 2, false};
    }

    void guidedPlace() {
        QFETCH(QList<qint16>, remaining);
        QFETCH(GuidedPlace, place);
        // 3 is the book's unit count, which separates units from the difficult-word section.
        QCOMPARE(GuidedPlaceOf(remaining, 3), place);
    }

    void booksNow_fromTheDataFolder() {
        QTemporaryDir dir;
        DataFolderBuilder data(dir.path());
        writeTwoBooks(data);
        QVERIFY(CreateSchedule({dir.path(), data.path(WordBookFileName(1)), 3}).ok());
        // ScheduleMove::Next with true moves the schedule on by one entry.
        QVERIFY(UpdateSchedule({dir.path(), data.path(WordBookFileName(1)), 3}, ScheduleMove::Next, true)
                    .ok()); // one passed

        Result<QList<BookNow>> books = ReadBooksNow(dir.path());
        QVERIFY(books.ok());
        QCOMPARE(books->size(), 2);
        // After one move the place is entry 2 of 16, in unit 2, with unit 1 next, following
        // 1,2,1,…
        QCOMPARE(books->at(0), (BookNow{1, QStringLiteral("中考"), 3, 2, GuidedPlace{2, 16, 2, 1, false}}));
        // Book 2 has no schedule, so it has no guided place.
        QCOMPARE(books->at(1), (BookNow{2, QStringLiteral("高考"), 12, 0, std::nullopt}));

        // No schedule, a missing word book: those figures are left out, the rest stands.
        QVERIFY(QFile::remove(data.path(ScheduleFileName)));
        QVERIFY(QFile::remove(data.path(WordBookFileName(2))));
        books = ReadBooksNow(dir.path());
        QVERIFY(books.ok());
        // Without a schedule no guided place is given; without its word book, book 2's
        // difficult-word count is unknown, not 0, while the unit count still comes from the plan
        // settings.
        QVERIFY(!books->at(0).guided);
        QCOMPARE(books->at(1).hardWords, std::nullopt);
        QCOMPARE(books->at(1).unitCount, 12);

        QVERIFY(QFile::remove(data.path(BooksFileName)));
        // Without the list of books the whole read fails.
        QVERIFY(!ReadBooksNow(dir.path()).ok());
    }

    // Every book listed now, with the record's figures where it has some; then a book only the
    // record knows.
    void bookRows_joinRecordAndFolder() {
        // The record in bytes and today's date. Book 7 appears only in the record.
        const HistorySummary s = SummarizeHistory(
            HistoryHeaderLine() +
                QStringLiteral("2026-03-28T12:00:00+08:00\t测验\t2\t高考\t5\t用户自定\t10\t1\t90\t好\t\t\t\n"
                               "2026-03-28T12:00:00+08:00\t学习\t7\t旧书\t1\t用户自定\t10\t\t\t\t\t\t\n")
                    .toUtf8(),
            QDate(2026, 3, 29));
        // Book 1 has no record; book 2 is known now by a new title.
        const QList<BookNow> now{{1, QStringLiteral("中考"), 3, 2, std::nullopt},
                                 {2, QStringLiteral("高考新版"), 12, 0, GuidedPlace{5, 52, 3, 4, false}}};
        // Rows follow the books listed now, then books known only to the record.
        const QList<BookRow> rows = BookRows(s, now);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).title, QStringLiteral("中考"));
        QCOMPARE(rows.at(0).unitsTested, 0);
        QCOMPARE(rows.at(1).title, QStringLiteral("高考新版")); // the title now
        QCOMPARE(rows.at(1).unitsTested, 1);
        QCOMPARE(rows.at(1).unitsPassed, 1);
        // The guided place comes from the folder, not the record.
        QCOMPARE(rows.at(1).guided->entry, 5);
        QCOMPARE(rows.at(2).bookNo, 7);
        QCOMPARE(rows.at(2).title, QStringLiteral("旧书"));
        // A record-only book has no unit count.
        QVERIFY(!rows.at(2).unitCount);
        QCOMPARE(rows.at(2).unitsLearned, 1);
    }

    void shortTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addRow("unit") << UnitName(12) << QStringLiteral("第 12 单元");
        QTest::addRow("hard_section") << UnitName(HardSectionUnit) << QStringLiteral("难点");
        // 25/30 = 0.833…, shown as 83%.
        QTest::addRow("percent_rounds") << PercentText(25.0 / 30.0) << QStringLiteral("83%");
        QTest::addRow("no_percent") << PercentText(std::nullopt) << QStringLiteral("—");
        QTest::addRow("no_time") << DurationText(0) << QStringLiteral("0 分钟");
        // Seconds round to the nearest minute: 30 s becomes 1 minute, 59 min 29 s stays 59, and 59
        // min 30 s becomes 60, shown as 1 hour.
        QTest::addRow("half_a_minute_rounds_up") << DurationText(30) << QStringLiteral("1 分钟");
        QTest::addRow("minutes") << DurationText(25 * 60 + 29) << QStringLiteral("25 分钟");
        QTest::addRow("just_under_an_hour") << DurationText(59 * 60 + 29) << QStringLiteral("59 分钟");
        QTest::addRow("an_hour_from_59_and_a_half_minutes") << DurationText(59 * 60 + 30) << QStringLiteral("1 小时");
        QTest::addRow("hours_and_minutes") << DurationText(3 * 3600 + 5 * 60) << QStringLiteral("3 小时 5 分钟");
        // 250 h 59 min 40 s rounds to 251 h 0 min; zero minutes are left out.
        QTest::addRow("hundreds_of_hours") << DurationText(250 * 3600 + 59 * 60 + 40) << QStringLiteral("251 小时");
        // The unit with score −1 is left out, and the difficult-word section is named "难点".
        QTest::addRow("best_scores") << BestScoresText({{1, true, true, true, 95},
                                                        {2, true, false, false, -1},
                                                        {10, false, true, false, 40},
                                                        {HardSectionUnit, false, true, true, 100}})
                                     << QStringLiteral("1:95 10:40 难点:100");
        QTest::addRow("guided_place") << GuidedPlaceText({10, 16, HardSectionUnit, 2, false})
                                      << QStringLiteral("第 10/16 项：难点，接着第 2 单元");
        QTest::addRow("guided_last") << GuidedPlaceText({16, 16, 3, std::nullopt, false})
                                     << QStringLiteral("第 16/16 项：第 3 单元");
        QTest::addRow("guided_done") << GuidedPlaceText({16, 16, 0, std::nullopt, true})
                                     << QStringLiteral("已全部完成（共 16 项）");
    }

    void shortTexts() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // The whole text for a data folder, as `xinghe-books history` prints it.
    void report_forADataFolder() {
        QTemporaryDir dir;
        DataFolderBuilder data(dir.path());
        writeTwoBooks(data);
        QVERIFY(CreateSchedule({dir.path(), data.path(WordBookFileName(1)), 3}).ok());
        const StudyPlace unit1{1, QStringLiteral("中考"), 1, StudyPlan::Guided};
        // A fixed zone eight hours ahead of UTC, free of daylight saving.
        const QTimeZone zone(8 * 3600);
        const auto at = [&zone](int month, int day) { return QDateTime(QDate(2026, month, day), QTime(20, 0), zone); };
        // 15 Jan: 2 words learned; 27 Mar: 2 learned; 28 Mar: a test of 2 words with 1 wrong (50);
        // 29 Mar: a test of 2 words with 0 wrong (100).
        QVERIFY(AppendHistoryEvent(dir.path(), LearnPassEvent(at(1, 15), unit1, 2)).ok());
        QVERIFY(AppendHistoryEvent(dir.path(), LearnPassEvent(at(3, 27), unit1, 2)).ok());
        QVERIFY(AppendHistoryEvent(dir.path(), TestEvent(at(3, 28), unit1, 2, 1, 50, QStringLiteral("只有50分"))).ok());
        QVERIFY(AppendHistoryEvent(dir.path(), TestEvent(at(3, 29), unit1, 2, 0, 100, QStringLiteral("优秀"))).ok());
        QFile file(QDir(dir.path()).filePath(HistoryFileName));
        QVERIFY(file.open(QIODevice::Append));
        // One damaged line, then an unterminated tail; each produces one notice at the end of the
        // report.
        file.write("damaged\n2026-03-29T21:00");
        file.close();

        // Today is 29 March, and the recent list covers 3 days.
        const Result<QString> text = HistoryReport(dir.path(), QDate(2026, 3, 29), 3);
        QVERIFY(text.ok());
        const QStringList lines = text->split(QLatin1Char('\n'));
        const QStringList expected{
            QStringLiteral("学习记录（2026-03-29）"),
            QStringLiteral("今天：学习 0 词，测验 2 词，测验正确率 100%"),
            QStringLiteral("连续学习天数：3 天"),
            QStringLiteral("学习天数：4 天"),
            QStringLiteral("累计测验：4 词（累计学习 4 词）"),
            QString(),
            QStringLiteral("最近十二个月（练习的词数，学习天数）："),
            QStringLiteral("2025-03  0 词  0 天"),
        };
        QCOMPARE(lines.mid(0, expected.size()), expected);
        QVERIFY(lines.contains(QStringLiteral("2026-01  2 词  1 天")));
        // January: 2 words on 1 day. March: 2 + 2 + 2 words on the 27th, 28th and 29th, which also
        // make the 3-day streak.
        QVERIFY(lines.contains(QStringLiteral("2026-03  6 词  3 天")));
        const int recent =
            static_cast<int>(lines.indexOf(QStringLiteral("最近 3 天（学习词数，测验词数，测验正确率）：")));
        QVERIFY(recent > 0);
        // Learn and test words per day. 28 March: 1 of 2 right, 50%. A day with no test shows "—".
        QCOMPARE(lines.mid(recent + 1, 3), (QStringList{QStringLiteral("2026-03-27  学习 2  测验 0  正确率 —"),
                                                        QStringLiteral("2026-03-28  学习 0  测验 2  正确率 50%"),
                                                        QStringLiteral("2026-03-29  学习 0  测验 2  正确率 100%")}));
        // Book 1: unit 1 learned, tested and passed, with 2 difficult words.
        QVERIFY(lines.contains(
            QStringLiteral("第 1 本《中考》：共 3 单元，已学 1 单元，已测 1 单元，过关 1 单元，难点 2 词")));
        // The schedule was created but not moved, so this is entry 1 of 16.
        QVERIFY(lines.contains(QStringLiteral("  系统引导：第 1/16 项：第 1 单元，接着第 2 单元")));
        // The best of unit 1's two tests, 50 and 100.
        QVERIFY(lines.contains(QStringLiteral("  各单元最高分：1:100")));
        QVERIFY(lines.contains(
            QStringLiteral("第 2 本《高考》：共 12 单元，已学 0 单元，已测 0 单元，过关 0 单元，难点 0 词")));
        QVERIFY(lines.contains(QStringLiteral("注意：history.tsv 有 1 行无法识别，已跳过。")));
        QVERIFY(lines.contains(QStringLiteral("注意：history.tsv 的最后一行不完整（程序曾意外中断），已跳过。")));
    }

    // Time is counted from an entry to the next entry or the end; learning the same unit again
    // goes on with the same stay, and passing through a mode within a second leaves no line.
    void activityClock_timeFromEntryToNextEntry() {
        const StudyPlace unit1{1, QStringLiteral("书"), 1, StudyPlan::OwnChoice};
        const StudyPlace unit2{1, QStringLiteral("书"), 2, StudyPlan::OwnChoice};
        const QDateTime start(QDate(2026, 3, 29), QTime(9, 0), QTimeZone(8 * 3600));
        ActivityClock clock;
        // Ending with nothing running gives no event.
        QVERIFY(!clock.end(start).has_value());
        QVERIFY(!clock.enter(Activity::Learn, unit1, start).has_value());
        // The same activity and unit again gives no event, and timing still runs from the first
        // entry.
        QVERIFY(!clock.enter(Activity::Learn, unit1, start.addSecs(100)).has_value()); // learnt again
        // Switching to Test at 300 s gives Learn 300 s, counted from the start, not from 100, and
        // stamped at the switch.
        std::optional<HistoryEvent> e = clock.enter(Activity::Test, unit1, start.addSecs(300));
        QVERIFY(e.has_value());
        QCOMPARE(e->kind, StudyEvent::TimeSpent);
        QCOMPARE(e->activity, Activity::Learn);
        QCOMPARE(e->seconds, 300);
        QCOMPARE(e->when, start.addSecs(300));
        QCOMPARE(e->place, unit1);

        // The test ran from 300 to 360, so 60 seconds.
        e = clock.enter(Activity::Learn, unit2, start.addSecs(360)); // a test, then the next unit
        QCOMPARE(e->activity, Activity::Test);
        QCOMPARE(e->seconds, 60);
        // Learn in unit 2 lasted 0 seconds, so no event is given; Test now runs from 360.
        QVERIFY(!clock.enter(Activity::Test, unit2, start.addSecs(360)).has_value()); // passed through
        // 400 − 360 = 40 seconds of Test in unit 2.
        e = clock.end(start.addSecs(400));
        QCOMPARE(e->activity, Activity::Test);
        QCOMPARE(e->place, unit2);
        QCOMPARE(e->seconds, 40);
        QVERIFY(!clock.running());

        // A clock set back gives no time.
        QVERIFY(!clock.enter(Activity::Browse, unit2, start).has_value());
        // An end 50 seconds before the entry gives a negative span, and so no event.
        QVERIFY(!clock.end(start.addSecs(-50)).has_value());
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(HistoryReportTest)
#include "HistoryReportTest.moc"
