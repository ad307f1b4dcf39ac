// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BooksNow.h"
#include "HistorySummary.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace xinghe {

/** One book's line of the per-book table: the record's figures beside the folder's figures now. */
struct BookRow {
    int bookNo = 0;
    QString title;                // the title now; the record's name for a book no longer listed
    std::optional<int> unitCount; // none for a book no longer listed
    int unitsLearned = 0;
    int unitsTested = 0;
    int unitsPassed = 0;
    QList<UnitRecord> units;
    std::optional<int> hardWords;
    std::optional<GuidedPlace> guided;
};

// Every book listed now, in book-number order, then the books only the record knows.
QList<BookRow> BookRows(const HistorySummary& summary, const QList<BookNow>& books);

// "第 3 单元" or "难点".
QString UnitName(int unit);
// A percentage of a ratio 0 ... 1, rounded to whole percent ("90%"), or "—" for none.
QString PercentText(std::optional<double> ratio);
// A time spent, to the nearest minute: "25 分钟", "3 小时 5 分钟", "2 小时".
QString DurationText(qint64 seconds);
// The best score of every tested unit, compactly: "1:95 2:88 难点:60".
QString BestScoresText(const QList<UnitRecord>& units);
// "第 33/164 项：第 9 单元，接着第 10 单元", or "已全部完成（共 164 项）".
QString GuidedPlaceText(const GuidedPlace& place);

/**
 * The record as text, for a terminal: today and overall, the words practised in each month of
 * the last twelve, the last `days` days one line each (learned, tested, accuracy), and each book.
 */
QString HistoryText(const HistorySummary& summary, const QList<BookNow>& books, int days);
// The text for the data folder now: reads history.tsv and the books, sums up to `today`.
Result<QString> HistoryReport(const QString& dataDir, QDate today, int days = 30);

} // namespace xinghe
