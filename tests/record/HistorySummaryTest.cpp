// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Summing the record up to a given day: today, the streak, the days around midnight and a change
// of daylight-saving time, the last days and the figures of each book and unit.

#include "record/HistorySummary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace xinghe;

namespace {

const QDate Today(2026, 3, 29);

/** A record built line by line, in the file's own format. */
class Lines {
  public:
    Lines& learn(const QString& when, int words, int book = 1, const QString& unit = QStringLiteral("1")) {
        return add(when, QStringLiteral("学习"), book, unit, QStringLiteral("%1\t\t\t\t\t\t").arg(words));
    }
    Lines& test(const QString& when, int words, int wrong, int score, int book = 1,
                const QString& unit = QStringLiteral("1")) {
        return add(when, QStringLiteral("测验"), book, unit,
                   QStringLiteral("%1\t%2\t%3\t评语\t\t\t").arg(words).arg(wrong).arg(score));
    }
    Lines& hard(const QString& when, int book = 1) {
        return add(when, QStringLiteral("加入难点"), book, QStringLiteral("1"), QStringLiteral("\t\t\t\tword\t\t"));
    }
    Lines& time(const QString& when, int seconds) {
        return add(when, QStringLiteral("用时"), 1, QStringLiteral("1"),
                   QStringLiteral("\t\t\t\t\t背单词\t%1").arg(seconds));
    }
    Lines& raw(const QString& line) {
        m_bytes += line.toUtf8() + '\n';
        return *this;
    }
    QByteArray bytes() const { return HistoryHeaderLine() + m_bytes; }
    HistorySummary sum(QDate today = Today) const { return SummarizeHistory(bytes(), today); }

  private:
    Lines& add(const QString& when, const QString& event, int book, const QString& unit, const QString& rest) {
        // A date alone stands for noon in Shanghai.
        const QString stamp = when.size() == 10 ? when + QStringLiteral("T12:00:00+08:00") : when;
        return raw(QStringLiteral("%1\t%2\t%3\t书%3\t%4\t用户自定\t%5").arg(stamp, event).arg(book).arg(unit, rest));
    }
    QByteArray m_bytes;
};

} // namespace

class HistorySummaryTest : public QObject {
    Q_OBJECT

  private slots:
    void today_wordsAndAccuracy() {
        const HistorySummary s = Lines()
                                     .learn(QStringLiteral("2026-03-29"), 20)
                                     .learn(QStringLiteral("2026-03-29"), 30)
                                     .test(QStringLiteral("2026-03-29"), 20, 3, 85)
                                     .test(QStringLiteral("2026-03-29"), 10, 2, 80)
                                     .learn(QStringLiteral("2026-03-28"), 7)
                                     .test(QStringLiteral("2026-03-28"), 7, 7, 0)
                                     .hard(QStringLiteral("2026-03-29"))
                                     .time(QStringLiteral("2026-03-29"), 600)
                                     .time(QStringLiteral("2026-03-29T23:59:59+08:00"), 45)
                                     .time(QStringLiteral("2026-03-26"), 1200)
                                     .sum();
        const DayFigures today = s.todayFigures();
        QCOMPARE(today.learned, 50);
        QCOMPARE(today.tested, 30);
        QCOMPARE(today.wrong, 5);
        QCOMPARE(today.passes, 2);
        QCOMPARE(today.tests, 2);
        QCOMPARE(today.practised(), 80);
        QCOMPARE(*today.accuracy(), 25.0 / 30.0);
        QCOMPARE(s.daysStudied, 2);
        QCOMPARE(s.wordsTestedInAll, 37);
        QCOMPARE(s.wordsLearnedInAll, 57);
        // Time spent counts to the day of its line, and in all; a day with only time is no day of study.
        QCOMPARE(today.seconds, 645);
        QCOMPARE(s.day(Today.addDays(-3)).seconds, 1200);
        QCOMPARE(s.secondsInAll, 1845);
        QVERIFY(!s.day(Today.addDays(-2)).accuracy().has_value());
    }

    // A day counts when a learn pass or a test finished on it. When today has none yet, the
    // streak up to yesterday still stands.
    void streak_data() {
        QTest::addColumn<QStringList>("learnDays");
        QTest::addColumn<QStringList>("otherDays"); // only difficult words and time spent
        QTest::addColumn<int>("streak");
        QTest::addColumn<int>("daysStudied");
        QTest::addRow("nothing") << QStringList() << QStringList() << 0 << 0;
        QTest::addRow("today_only") << QStringList{QStringLiteral("2026-03-29")} << QStringList() << 1 << 1;
        QTest::addRow("three_days_to_today")
            << QStringList{QStringLiteral("2026-03-27"), QStringLiteral("2026-03-28"), QStringLiteral("2026-03-29")}
            << QStringList() << 3 << 3;
        QTest::addRow("up_to_yesterday_today_not_yet")
            << QStringList{QStringLiteral("2026-03-27"), QStringLiteral("2026-03-28")} << QStringList() << 2 << 2;
        QTest::addRow("missed_day_breaks_it") << QStringList{QStringLiteral("2026-03-25"), QStringLiteral("2026-03-26"),
                                                             QStringLiteral("2026-03-28"), QStringLiteral("2026-03-29")}
                                              << QStringList() << 2 << 4;
        QTest::addRow("last_study_two_days_ago")
            << QStringList{QStringLiteral("2026-03-26"), QStringLiteral("2026-03-27")} << QStringList() << 0 << 2;
        QTest::addRow("hard_words_and_time_are_no_study")
            << QStringList{QStringLiteral("2026-03-27")}
            << QStringList{QStringLiteral("2026-03-28"), QStringLiteral("2026-03-29")} << 0 << 1;
        QTest::addRow("across_the_new_year")
            << QStringList{QStringLiteral("2025-12-31"), QStringLiteral("2026-01-01")} << QStringList() << 2 << 2;
    }

    void streak() {
        QFETCH(QStringList, learnDays);
        QFETCH(QStringList, otherDays);
        QFETCH(int, streak);
        QFETCH(int, daysStudied);
        Lines lines;
        for (const QString& day : learnDays) {
            lines.learn(day, 10);
        }
        for (const QString& day : otherDays) {
            lines.hard(day).time(day, 60);
        }
        const QDate today = QByteArray(QTest::currentDataTag()) == "across_the_new_year" ? QDate(2026, 1, 1) : Today;
        const HistorySummary s = lines.sum(today);
        QCOMPARE(s.streak, streak);
        QCOMPARE(s.daysStudied, daysStudied);
    }

    // Each line counts to the local date written in it: one second apart around midnight are two
    // days; in the night the clocks change, the hour that is missing or comes twice stays on its
    // day; a line written far from home counts to that place's date.
    void localDate_aroundMidnight_andDaylightSaving() {
        const HistorySummary s = Lines()
                                     .learn(QStringLiteral("2026-03-27T23:59:59+01:00"), 1)
                                     .learn(QStringLiteral("2026-03-28T00:00:00+01:00"), 2)
                                     .learn(QStringLiteral("2026-03-29T01:59:59+01:00"), 4)
                                     .learn(QStringLiteral("2026-03-29T03:00:00+02:00"), 8)
                                     .learn(QStringLiteral("2026-03-29T23:59:59+02:00"), 16)
                                     .learn(QStringLiteral("2026-10-25T02:30:00+02:00"), 32)
                                     .learn(QStringLiteral("2026-10-25T02:30:00+01:00"), 64)
                                     .learn(QStringLiteral("2026-10-24T23:30:00-07:00"), 128)
                                     .sum(QDate(2026, 10, 25));
        QCOMPARE(s.day(QDate(2026, 3, 27)).learned, 1);
        QCOMPARE(s.day(QDate(2026, 3, 28)).learned, 2);
        QCOMPARE(s.day(QDate(2026, 3, 29)).learned, 4 + 8 + 16);
        QCOMPARE(s.day(QDate(2026, 10, 25)).learned, 32 + 64);
        QCOMPARE(s.day(QDate(2026, 10, 24)).learned, 128); // already the 25th in Berlin
        QCOMPARE(s.streak, 2);
    }

    // The same, written by the program in Berlin: the writer takes the local date and offset of
    // each moment, and the sum follows the written date.
    void berlinNights_writtenAndCounted() {
        const QTimeZone berlin("Europe/Berlin");
        QVERIFY(berlin.isValid());
        QTemporaryDir dir;
        const StudyPlace place{1, QStringLiteral("书"), 1, StudyPlan::OwnChoice};
        // 2026-03-28 22:59:59 and 23:00:00 UTC are 23:59:59 and 00:00:00 in Berlin; 01:00 UTC
        // on the 29th is the change to summer time; 2026-10-25 00:30 and 01:30 UTC are both
        // 02:30 in Berlin.
        for (const auto& [utc, words] : QList<std::pair<qint64, int>>{{1774738799, 1},
                                                                      {1774738800, 2},
                                                                      {1774745999, 4},
                                                                      {1774746000, 8},
                                                                      {1792888200, 16},
                                                                      {1792891800, 32}}) {
            QVERIFY(
                AppendHistoryEvent(dir.path(), LearnPassEvent(QDateTime::fromSecsSinceEpoch(utc, berlin), place, words))
                    .ok());
        }
        const HistorySummary s = ReadHistorySummary(dir.path(), QDate(2026, 10, 25)).value();
        QCOMPARE(s.day(QDate(2026, 3, 28)).learned, 1);
        QCOMPARE(s.day(QDate(2026, 3, 29)).learned, 2 + 4 + 8);
        QCOMPARE(s.day(QDate(2026, 10, 25)).learned, 16 + 32);
        QCOMPARE(s.daysStudied, 3);
    }

    void lastDays_oldestFirst_endingToday() {
        const HistorySummary s = Lines()
                                     .learn(QStringLiteral("2026-02-27"), 5) // 30 days back: just outside
                                     .learn(QStringLiteral("2026-02-28"), 6)
                                     .test(QStringLiteral("2026-03-29"), 10, 1, 90)
                                     .learn(QStringLiteral("2026-03-30"), 7) // after today
                                     .sum();
        const QList<DayFigures> days = s.lastDays(30);
        QCOMPARE(days.size(), 30);
        QCOMPARE(days.first().learned, 6);
        QCOMPARE(days.last().tested, 10);
        int learned = 0;
        for (const DayFigures& d : days) {
            learned += d.learned;
        }
        QCOMPARE(learned, 6);
        QCOMPARE(CalendarStart(Today), QDate(2025, 3, 30));
        QCOMPARE(CalendarStart(QDate(2024, 2, 29)), QDate(2023, 3, 1));
    }

    // Units learned, tested and passed per book; the pass follows the exact ratio as the program
    // judges it; the difficult-word section has its best score but is no unit of the count.
    void books_unitsAndBestScores() {
        const HistorySummary s = Lines()
                                     .learn(QStringLiteral("2026-03-20"), 20, 1, QStringLiteral("1"))
                                     .test(QStringLiteral("2026-03-20"), 20, 10, 50, 1, QStringLiteral("1"))
                                     .test(QStringLiteral("2026-03-21"), 20, 2, 90, 1, QStringLiteral("1"))
                                     .test(QStringLiteral("2026-03-22"), 20, 6, 70, 1, QStringLiteral("1"))
                                     .learn(QStringLiteral("2026-03-21"), 23, 1, QStringLiteral("2"))
                                     .test(QStringLiteral("2026-03-21"), 23, 7, 70, 1, QStringLiteral("2"))
                                     .test(QStringLiteral("2026-03-22"), 10, 3, 70, 1, QStringLiteral("3"))
                                     .learn(QStringLiteral("2026-03-22"), 5, 1, QStringLiteral("难点"))
                                     .test(QStringLiteral("2026-03-22"), 5, 0, 100, 1, QStringLiteral("难点"))
                                     .learn(QStringLiteral("2026-03-22"), 5, 3, QStringLiteral("12"))
                                     .hard(QStringLiteral("2026-03-22"), 2)
                                     .sum();
        QCOMPARE(s.books.size(), 3);
        const BookRecord& first = s.books.at(0);
        QCOMPARE(first.bookNo, 1);
        QCOMPARE(first.name, QStringLiteral("书1"));
        QCOMPARE(first.unitsLearned, 2);
        QCOMPARE(first.unitsTested, 3);
        QCOMPARE(first.unitsPassed, 2); // unit 2: 16 right of 23 is shown as 70 but fails
        QCOMPARE(first.units.size(), 4);
        QCOMPARE(first.units.at(0).bestScore, 90);
        QVERIFY(first.units.at(0).passed);
        QCOMPARE(first.units.at(1).bestScore, 70);
        QVERIFY(!first.units.at(1).passed);
        QVERIFY(first.units.at(2).passed); // 7 right of 10
        QVERIFY(!first.units.at(2).learned);
        QCOMPARE(first.units.at(3).unit, HardSectionUnit);
        QCOMPARE(first.units.at(3).bestScore, 100);

        QCOMPARE(s.books.at(1).bookNo, 2); // known only from a difficult word
        QCOMPARE(s.books.at(1).units.size(), 0);
        QCOMPARE(s.books.at(2).units.first().unit, 12);
        QCOMPARE(s.books.at(2).unitsLearned, 1);
    }

    // Damaged lines and a cut last line are left out of every figure and counted.
    void damagedLines_leftOutAndCounted() {
        const QByteArray bytes =
            Lines()
                .learn(QStringLiteral("2026-03-29"), 10)
                .raw(QStringLiteral("2026-03-29T12:00:00+08:00\t学习\t1\t书\t1\t用户自定\tzehn\t\t\t\t\t\t"))
                .learn(QStringLiteral("2026-03-29"), 20)
                .bytes() +
            "2026-03-29T13:00:00+08:00\t学习\t1\t书\t1\t用户自定\t4";
        const HistorySummary s = SummarizeHistory(bytes, Today);
        QCOMPARE(s.todayFigures().learned, 30);
        QCOMPARE(s.damagedLines, 1);
        QVERIFY(s.cutShort);
    }

    // Summing the file read in pieces gives the figures of the bytes held whole.
    void fileSummedInPieces_asWholeBytes() {
        Lines lines;
        for (int n = 0; n < 8000; ++n) {
            const QString day = QDate(2026, 1, 1).addDays(n % 88).toString(Qt::ISODate);
            if (n % 2 == 0) {
                lines.learn(day, n % 50, 1 + n % 4, QString::number(1 + n % 30));
            } else {
                lines.test(day, 1 + n % 50, n % 3, 90, 1 + n % 4, QString::number(1 + n % 30));
            }
        }
        QTemporaryDir dir;
        QFile file(QDir(dir.path()).filePath(HistoryFileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(lines.bytes()) > 256 * 1024);
        file.close();
        const HistorySummary whole = lines.sum();
        const HistorySummary pieces = ReadHistorySummary(dir.path(), Today).value();
        QCOMPARE(pieces.days, whole.days);
        QCOMPARE(pieces.wordsTestedInAll, whole.wordsTestedInAll);
        QCOMPARE(pieces.streak, whole.streak);
        QCOMPARE(pieces.books.size(), 4);
        QCOMPARE(pieces.books.at(3).name, QStringLiteral("书4"));
        QCOMPARE(pieces.books.at(3).unitsTested, whole.books.at(3).unitsTested);
    }

    void missingFile_isAnEmptyRecord() {
        QTemporaryDir dir;
        const Result<HistorySummary> s = ReadHistorySummary(dir.path(), Today);
        QVERIFY(s.ok());
        QCOMPARE(s->daysStudied, 0);
        QCOMPARE(s->streak, 0);
        QVERIFY(s->books.isEmpty());
    }
};

QTEST_GUILESS_MAIN(HistorySummaryTest)
#include "HistorySummaryTest.moc"
