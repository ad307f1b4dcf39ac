// SPDX-FileCopyrightText: 2026 The Xinghe developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryReport.h"

#include <QStringList>

#include <algorithm>
#include <map>

namespace xinghe {

// Indexes the record's books by number, then walks the current list in its own order. Each match
// copies the record's unit figures and is erased, so only books missing from the list remain
// afterwards. Those are appended in ascending number with their recorded name and no unit count,
// hard-word count or guided place.
QList<BookRow> BookRows(const HistorySummary& summary, const QList<BookNow>& books) {
    std::map<int, const BookRecord*> recorded;
    for (const BookRecord& book : summary.books) {
        recorded[book.bookNo] = &book;
    }
    auto fill = [](BookRow& row, const BookRecord& book) {
        row.unitsLearned = book.unitsLearned;
        row.unitsTested = book.unitsTested;
        row.unitsPassed = book.unitsPassed;
        row.units = book.units;
    };
    QList<BookRow> rows;
    for (const BookNow& now : books) {
        BookRow row;
        row.bookNo = now.bookNo;
        row.title = now.title;
        row.unitCount = now.unitCount;
        row.hardWords = now.hardWords;
        row.guided = now.guided;
        if (const auto found = recorded.find(now.bookNo); found != recorded.end()) {
            fill(row, *found->second);
            recorded.erase(found);
        }
        rows.append(std::move(row));
    }
    for (const auto& [bookNo, book] : recorded) {
        BookRow row;
        row.bookNo = bookNo;
        row.title = book->name;
        fill(row, *book);
        rows.append(std::move(row));
    }
    return rows;
}

QString UnitName(int unit) {
    return unit == HardSectionUnit ? HardSectionName : QStringLiteral("第 %1 单元").arg(unit);
}

// Rounds with qRound: 0.857 gives 86% and 0.5 gives 50%. An empty optional, as on a day without a
// test, gives the dash.
QString PercentText(std::optional<double> ratio) {
    return ratio ? QStringLiteral("%1%").arg(qRound(*ratio * 100)) : QStringLiteral("—");
}

QString DurationText(qint64 seconds) {
    // Negative input counts as zero, and adding 30 before dividing rounds to the nearest minute.
    // For example, 89 s gives 1 and 29 s gives "0 分钟"; 3690 s gives 62 minutes, shown as "1 小时 2
    // 分钟", and 7200 s gives "2 小时".
    const qint64 minutes = (std::max<qint64>(seconds, 0) + 30) / 60;
    if (minutes < 60) {
        return QStringLiteral("%1 分钟").arg(minutes);
    }
    const QString hours = QStringLiteral("%1 小时").arg(minutes / 60);
    return minutes % 60 == 0 ? hours : hours + QStringLiteral(" %1 分钟").arg(minutes % 60);
}

QString BestScoresText(const QList<UnitRecord>& units) {
    QStringList parts;
    for (const UnitRecord& unit : units) {
        // A bestScore of -1 marks a unit never tested, which is left out; the others keep the
        // order of the list.
        if (unit.bestScore >= 0) {
            parts.append(QStringLiteral("%1:%2")
                             .arg(unit.unit == HardSectionUnit ? HardSectionName : QString::number(unit.unit))
                             .arg(unit.bestScore));
        }
    }
    return parts.join(QLatin1Char(' '));
}

QString GuidedPlaceText(const GuidedPlace& place) {
    // A finished path shows only the total. Otherwise it shows the current entry and its unit,
    // plus the following unit when there is one.
    if (place.finished) {
        return QStringLiteral("已全部完成（共 %1 项）").arg(place.entries);
    }
    QString text = QStringLiteral("第 %1/%2 项：%3").arg(place.entry).arg(place.entries).arg(UnitName(place.unit));
    if (place.nextUnit) {
        text += QStringLiteral("，接着%1").arg(UnitName(*place.nextUnit));
    }
    return text;
}

namespace {

QString dayText(QDate date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

QString HistoryText(const HistorySummary& s, const QList<BookNow>& books, int days) {
    QStringList out;
    const DayFigures today = s.todayFigures();
    out << QStringLiteral("学习记录（%1）").arg(dayText(s.today));
    out << QStringLiteral("今天：学习 %1 词，测验 %2 词，测验正确率 %3")
               .arg(today.learned)
               .arg(today.tested)
               .arg(PercentText(today.accuracy()));
    out << QStringLiteral("连续学习天数：%1 天").arg(s.streak);
    out << QStringLiteral("学习天数：%1 天").arg(s.daysStudied);
    out << QStringLiteral("累计测验：%1 词（累计学习 %2 词）").arg(s.wordsTestedInAll).arg(s.wordsLearnedInAll);

    // The calendar of the last twelve months, a month to a line.
    out << QString() << QStringLiteral("最近十二个月（练习的词数，学习天数）：");
    // Months run from the one holding CalendarStart through the current month. Each sum starts at
    // the later of the month's first day and CalendarStart and skips days after today. With today
    // on the 10th, the first line counts from the 11th of that month a year back, giving 13 lines;
    // today on a month's last day gives 12.
    const QDate start = CalendarStart(s.today);
    for (QDate month(start.year(), start.month(), 1); month <= s.today; month = month.addMonths(1)) {
        int words = 0;
        int studied = 0;
        for (auto it = s.days.lower_bound(std::max(month, start));
             it != s.days.end() && it->first < month.addMonths(1) && it->first <= s.today; ++it) {
            words += it->second.practised();
            studied += it->second.studied() ? 1 : 0;
        }
        out << QStringLiteral("%1  %2 词  %3 天")
                   .arg(month.toString(QStringLiteral("yyyy-MM")))
                   .arg(words)
                   .arg(studied);
    }

    if (days > 0) {
        out << QString() << QStringLiteral("最近 %1 天（学习词数，测验词数，测验正确率）：").arg(days);
        const QList<DayFigures> recent = s.lastDays(days);
        // lastDays gives the days oldest first, so index i is today minus (days - 1 - i): with
        // days 30, i 0 is 29 days ago and i 29 is today.
        for (int i = 0; i < recent.size(); ++i) {
            const DayFigures& d = recent.at(i);
            out << QStringLiteral("%1  学习 %2  测验 %3  正确率 %4")
                       .arg(dayText(s.today.addDays(i - days + 1)))
                       .arg(d.learned)
                       .arg(d.tested)
                       .arg(PercentText(d.accuracy()));
        }
    }

    out << QString() << QStringLiteral("各书：");
    const QList<BookRow> rows = BookRows(s, books);
    if (rows.isEmpty()) {
        out << QStringLiteral("（没有书）");
    }
    for (const BookRow& row : rows) {
        QString line = QStringLiteral("第 %1 本《%2》：").arg(row.bookNo).arg(row.title);
        // unitCount is set only for books in the current list, so its absence marks a book known
        // only from the record.
        if (row.unitCount) {
            line += QStringLiteral("共 %1 单元，").arg(*row.unitCount);
        }
        line += QStringLiteral("已学 %1 单元，已测 %2 单元，过关 %3 单元")
                    .arg(row.unitsLearned)
                    .arg(row.unitsTested)
                    .arg(row.unitsPassed);
        if (row.hardWords) {
            line += QStringLiteral("，难点 %1 词").arg(*row.hardWords);
        }
        if (!row.unitCount) {
            line += QStringLiteral("（这本书已不在书单中）");
        }
        out << line;
        if (row.guided) {
            out << QStringLiteral("  系统引导：%1").arg(GuidedPlaceText(*row.guided));
        }
        if (const QString scores = BestScoresText(row.units); !scores.isEmpty()) {
            out << QStringLiteral("  各单元最高分：%1").arg(scores);
        }
    }

    // The warnings come after the books, behind an empty line, and only when there is something to
    // warn of.
    if (s.damagedLines > 0 || s.cutShort) {
        out << QString();
        if (s.damagedLines > 0) {
            out << QStringLiteral("注意：%1 有 %2 行无法识别，已跳过。").arg(HistoryFileName).arg(s.damagedLines);
        }
        if (s.cutShort) {
            out << QStringLiteral("注意：%1 的最后一行不完整（程序曾意外中断），已跳过。").arg(HistoryFileName);
        }
    }
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// An unreadable summary fails the whole report, but unreadable books do not: the text is built
// with an empty book list, and a note with the error is appended.
Result<QString> HistoryReport(const QString& dataDir, QDate today, int days) {
    Result<HistorySummary> summary = ReadHistorySummary(dataDir, today);
    if (!summary.ok()) {
        return summary.error();
    }
    Result<QList<BookNow>> books = ReadBooksNow(dataDir);
    QString text = HistoryText(summary.value(), books.valueOr({}), days);
    if (!books.ok()) {
        text += QStringLiteral("注意：%1，各书的现况没有列出。\n").arg(books.error().text());
    }
    return text;
}

} // namespace xinghe
