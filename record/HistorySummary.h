// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "History.h"

#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>

#include <map>
#include <optional>

namespace xinghe {

/** One day's study, by the local date its lines carry. */
struct DayFigures {
    int learned = 0;    // words of the learn passes completed
    int tested = 0;     // words asked in the tests finished
    int wrong = 0;      // wrong answers in those tests
    int passes = 0;     // learn passes completed
    int tests = 0;      // tests finished
    qint64 seconds = 0; // time spent in the activities, by the 用时 lines written that day

    // A day counts as a day of study when a learn pass or a test finished on it.
    bool studied() const { return passes > 0 || tests > 0; }
    int practised() const { return learned + tested; }
    // Right answers over words asked, 0 ... 1; none on a day without a test.
    std::optional<double> accuracy() const;
    friend bool operator==(const DayFigures&, const DayFigures&) = default;
};

/** What the record says of one unit of a book. */
struct UnitRecord {
    int unit = 1; // HardSectionUnit for the difficult-word section
    bool learned = false;
    bool tested = false;
    // Passed as the test's score judged it when it was taken.
    bool passed = false;
    int bestScore = -1; // the best N shown; -1 before the first test
};

/** A book as the record knows it. */
struct BookRecord {
    int bookNo = 0;
    QString name;            // the name in its latest line
    QList<UnitRecord> units; // by unit number, the difficult-word section last
    int unitsLearned = 0;    // units (not the difficult-word section) with a learn pass
    int unitsTested = 0;     // ... with a test
    int unitsPassed = 0;     // ... with a passed test
};

/**
 * The record summed up. Every figure counts by the local date written in the lines; `today` is
 * handed in, so the figures never depend on the clock of the machine that reads them.
 */
struct HistorySummary {
    QDate today;
    std::map<QDate, DayFigures> days; // every day with a learn pass, a test or time spent
    QList<BookRecord> books;          // by book number
    // The days of study in a row up to today; when today has none yet, up to yesterday: a streak
    // is not broken before the day is over.
    int streak = 0;
    int daysStudied = 0; // days with a learn pass or a test
    qint64 wordsLearnedInAll = 0;
    qint64 wordsTestedInAll = 0;
    qint64 secondsInAll = 0; // time spent in the activities
    int damagedLines = 0;
    bool cutShort = false;

    DayFigures day(QDate date) const;
    DayFigures todayFigures() const { return day(today); }
    // The `count` days up to today, the oldest first.
    QList<DayFigures> lastDays(int count) const;
};

HistorySummary SummarizeHistory(QByteArrayView bytes, QDate today);
// Reads history.tsv in the data folder and sums it; a missing file is an empty record.
Result<HistorySummary> ReadHistorySummary(const QString& dataDir, QDate today);

// The first day of the calendar of the last twelve months that ends with `today`.
QDate CalendarStart(QDate today);

} // namespace xinghe
