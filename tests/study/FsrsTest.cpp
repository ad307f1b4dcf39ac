// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/Fsrs.h"

#include <QFile>
#include <QTest>

#include <cmath>

using namespace xinghe;
using namespace Qt::StringLiterals;

namespace {

// Stability and difficulty match ts-fsrs to this; due days match exactly.
constexpr double Tolerance = 1e-4;

// A wall-clock time as the record gives it: "2026-03-01T09:00:00".
QDateTime At(const QString& text) {
    return QDateTime(QDate::fromString(text.left(10), Qt::ISODate), QTime::fromString(text.mid(11), Qt::ISODate),
                     Qt::UTC);
}

QDate Day(const QString& text) {
    return QDate::fromString(text, Qt::ISODate);
}

WordMemory Answer(const WordMemory& memory, const QString& at, Grade grade) {
    return ReviewWord(memory, At(at), grade);
}

/** A word in review, as the record would give it back. */
WordMemory Reviewed(double stability, double difficulty, const QString& lastReview) {
    WordMemory memory;
    memory.state = MemoryState::Review;
    memory.stability = stability;
    memory.difficulty = difficulty;
    memory.reps = 3;
    memory.lastReview = At(lastReview);
    return memory;
}

} // namespace

class FsrsTest : public QObject {
    Q_OBJECT

  private slots:
    // Every answer of the ts-fsrs fixture (tests/study/fsrs-reference.tsv), each sequence fed
    // through the model from a new word, so that errors could build up as they would in use.
    void referenceSequences_matchTsFsrs() {
        QFile file(QStringLiteral(XINGHE_FSRS_FIXTURE));
        QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
        WordMemory memory;
        QString sequence;
        int rows = 0;
        double worstStability = 0.0;
        double worstDifficulty = 0.0;
        double worstChance = 0.0;
        bool header = true;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith(u'#')) {
                continue;
            }
            if (header) {
                header = false;
                continue;
            }
            const QStringList f = line.split(u'\t');
            QCOMPARE(f.size(), 12);
            if (f[0] != sequence) {
                sequence = f[0];
                memory = WordMemory();
            }
            const QString where = QStringLiteral("sequence %1 answer %2").arg(f[0], f[1]);
            memory = ReviewWord(memory, At(f[2]), static_cast<Grade>(f[3].toInt()));
            const double stability = f[4].toDouble();
            const double difficulty = f[5].toDouble();
            const double chance = Retrievability(memory, At(f[10]));
            const auto differs = [&where](const char* what, double model, double tsFsrs) {
                return (where + QStringLiteral(": %1 %2, ts-fsrs %3")
                                    .arg(QLatin1StringView(what))
                                    .arg(model, 0, 'g', 12)
                                    .arg(tsFsrs, 0, 'g', 12))
                    .toUtf8();
            };
            QVERIFY2(std::abs(memory.stability - stability) <= Tolerance,
                     differs("stability", memory.stability, stability).constData());
            QVERIFY2(std::abs(memory.difficulty - difficulty) <= Tolerance,
                     differs("difficulty", memory.difficulty, difficulty).constData());
            QVERIFY2(std::abs(chance - f[11].toDouble()) <= Tolerance,
                     differs("chance", chance, f[11].toDouble()).constData());
            QVERIFY2(
                memory.due == QDate::fromString(f[6], Qt::ISODate),
                qPrintable(where + QStringLiteral(": due %1, ts-fsrs %2").arg(memory.due.toString(Qt::ISODate), f[6])));
            QVERIFY2(static_cast<int>(memory.state) == f[7].toInt() && memory.reps == f[8].toInt() &&
                         memory.lapses == f[9].toInt(),
                     qPrintable(where + QStringLiteral(": state, reps or lapses differ")));
            worstStability = std::max(worstStability, std::abs(memory.stability - stability));
            worstDifficulty = std::max(worstDifficulty, std::abs(memory.difficulty - difficulty));
            worstChance = std::max(worstChance, std::abs(chance - f[11].toDouble()));
            ++rows;
        }
        QVERIFY2(rows > 0, "the fixture holds no answers");
        qInfo("%d answers; largest differences: stability %g, difficulty %g, chance %g", rows, worstStability,
              worstDifficulty, worstChance);
    }

    // A new word's first answer sets its memory from the grade alone; the intervals are kept one
    // day apart, so a first Hard waits 2 days and a first Good 3.
    void firstAnswer_data() {
        QTest::addColumn<Grade>("grade");
        QTest::addColumn<double>("stability");
        QTest::addColumn<double>("difficulty");
        QTest::addColumn<QDate>("due");
        QTest::addRow("again") << Grade::Again << 0.212 << 6.4133 << Day(u"2026-03-02"_s);
        QTest::addRow("hard") << Grade::Hard << 1.2931 << 5.11217071 << Day(u"2026-03-03"_s);
        QTest::addRow("good") << Grade::Good << 2.3065 << 2.11810397 << Day(u"2026-03-04"_s);
        QTest::addRow("easy") << Grade::Easy << 8.2956 << 1.0 << Day(u"2026-03-09"_s);
    }
    void firstAnswer() {
        QFETCH(Grade, grade);
        QFETCH(double, stability);
        QFETCH(double, difficulty);
        QFETCH(QDate, due);
        const WordMemory memory = Answer(WordMemory(), u"2026-03-01T09:00:00"_s, grade);
        QCOMPARE(memory.state, MemoryState::Review);
        QCOMPARE(memory.stability, stability);
        QCOMPARE(memory.difficulty, difficulty);
        QCOMPARE(memory.due, due);
        QCOMPARE(memory.reps, 1);
        QCOMPARE(memory.lapses, 0); // a first Again is no lapse
        QCOMPARE(memory.lastReview, At(u"2026-03-01T09:00:00"_s));
    }

    // A word remembered twice, then forgotten 16 days later at a 89 % chance: its stability
    // falls from 13.8 to 1.75 days and it is due again 2 days later.
    void lapse_cutsStabilityAndCounts() {
        WordMemory memory = Answer(WordMemory(), u"2026-03-01T09:00:00"_s, Grade::Good);
        memory = Answer(memory, u"2026-03-04T20:00:00"_s, Grade::Good);
        QCOMPARE(memory.stability, 13.82690327);
        QCOMPARE(memory.due, Day(u"2026-03-18"_s));
        QCOMPARE(Retrievability(memory, At(u"2026-03-20T08:00:00"_s)), 0.89430842);

        memory = Answer(memory, u"2026-03-20T08:00:00"_s, Grade::Again);
        QCOMPARE(memory.stability, 1.75355283);
        QCOMPARE(memory.difficulty, 7.39223814);
        QCOMPARE(memory.due, Day(u"2026-03-22"_s));
        QCOMPARE(memory.lapses, 1);
        QCOMPARE(memory.reps, 3);
    }

    // A second answer on the same calendar day counts 0 days: a right answer keeps the stability
    // and changes only the difficulty; a wrong one can only lower it. Just after midnight is a
    // day later, however few seconds have passed.
    void sameDay_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<Grade>("grade");
        QTest::addColumn<double>("stability");
        QTest::addColumn<double>("difficulty");
        QTest::addColumn<QDate>("due");
        QTest::addRow("good_same_day") << u"2026-03-01T09:00:00"_s << u"2026-03-01T21:00:00"_s << Grade::Good << 2.3065
                                       << 2.11121424 << Day(u"2026-03-04"_s);
        QTest::addRow("hard_same_day") << u"2026-03-01T09:00:00"_s << u"2026-03-01T21:00:00"_s << Grade::Hard << 2.3065
                                       << 4.75285849 << Day(u"2026-03-03"_s);
        QTest::addRow("again_same_day") << u"2026-03-01T09:00:00"_s << u"2026-03-01T21:00:00"_s << Grade::Again
                                        << 0.52337685 << 7.39450274 << Day(u"2026-03-02"_s);
        QTest::addRow("same_second") << u"2026-03-01T23:59:59"_s << u"2026-03-01T23:59:59"_s << Grade::Good << 2.3065
                                     << 2.11121424 << Day(u"2026-03-04"_s);
        QTest::addRow("past_midnight") << u"2026-03-01T23:59:59"_s << u"2026-03-02T00:00:01"_s << Grade::Good
                                       << 7.31530068 << 2.11121424 << Day(u"2026-03-09"_s);
        // ts-fsrs refuses an answer dated before the last; the model takes it as the same day.
        QTest::addRow("clock_set_back") << u"2026-03-01T09:00:00"_s << u"2026-02-27T10:00:00"_s << Grade::Good << 2.3065
                                        << 2.11121424 << Day(u"2026-03-02"_s);
    }
    void sameDay() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(Grade, grade);
        QFETCH(double, stability);
        QFETCH(double, difficulty);
        QFETCH(QDate, due);
        const WordMemory memory = ReviewWord(ReviewWord(WordMemory(), At(first), Grade::Good), At(second), grade);
        QCOMPARE(memory.stability, stability);
        QCOMPARE(memory.difficulty, difficulty);
        QCOMPARE(memory.due, due);
    }

    // No interval is longer than 36500 days, but the grades stay a day apart: when Hard reaches
    // the maximum, Good is due a day after it and Easy two.
    void maximumInterval_data() {
        QTest::addColumn<Grade>("grade");
        QTest::addColumn<qint64>("days");
        QTest::addRow("again") << Grade::Again << qint64(23);
        QTest::addRow("hard") << Grade::Hard << qint64(36500);
        QTest::addRow("good") << Grade::Good << qint64(36501);
        QTest::addRow("easy") << Grade::Easy << qint64(36502);
    }
    void maximumInterval() {
        QFETCH(Grade, grade);
        QFETCH(qint64, days);
        const WordMemory memory =
            Answer(Reviewed(36500.0, 5.0, u"2000-01-01T12:00:00"_s), u"2099-12-07T12:00:00"_s, grade);
        QCOMPARE(Day(u"2099-12-07"_s).daysTo(memory.due), days);
        QVERIFY(memory.stability <= 36500.0);
    }

    // The chance of remembering counts whole 24-hour periods since the answer: 90 % after as many
    // days as the stability, 100 % until a full day has passed, and 0 for a word never answered.
    void retrievability_data() {
        QTest::addColumn<QString>("at");
        QTest::addColumn<double>("chance");
        QTest::addRow("at_the_answer") << u"2026-01-01T12:00:00"_s << 1.0;
        QTest::addRow("next_morning") << u"2026-01-02T08:00:00"_s << 1.0;
        QTest::addRow("before_the_answer") << u"2025-12-30T12:00:00"_s << 1.0;
        QTest::addRow("a_second_short_of_10_days") << u"2026-01-11T11:59:59"_s << 0.90707367;
        QTest::addRow("stability_days_later") << u"2026-01-11T12:00:00"_s << 0.9;
        QTest::addRow("30_days_later") << u"2026-01-31T12:00:00"_s << 0.8093881;
    }
    void retrievability() {
        QFETCH(QString, at);
        QFETCH(double, chance);
        QCOMPARE(Retrievability(Reviewed(10.0, 5.0, u"2026-01-01T12:00:00"_s), At(at)), chance);
    }
    void retrievability_newWordIsZero() { QCOMPARE(Retrievability(WordMemory(), At(u"2026-01-01T12:00:00"_s)), 0.0); }

    // Only the wall-clock date and time count: the same local time in another time zone gives
    // the same memory.
    void timeZone_ignored() {
        const QDateTime utc = At(u"2026-03-01T23:30:00"_s);
        const QDateTime beijing(utc.date(), utc.time(), Qt::OffsetFromUTC, 8 * 3600);
        const WordMemory first = Answer(WordMemory(), u"2026-03-01T01:00:00"_s, Grade::Good);
        const WordMemory a = ReviewWord(first, utc, Grade::Hard);
        const WordMemory b = ReviewWord(first, beijing, Grade::Hard);
        QCOMPARE(a.stability, b.stability);
        QCOMPARE(a.due, b.due);
        QCOMPARE(Retrievability(a, At(u"2026-03-03T00:00:00"_s)), Retrievability(b, At(u"2026-03-03T00:00:00"_s)));
    }
};

QTEST_APPLESS_MAIN(FsrsTest)
#include "FsrsTest.moc"
